// What the screens show of a stage besides its records: its name and idea from the
// stage text sheets image/sys/stagetext<world>.bmp (per stage number one band with
// the name in large letters, the name in small letters and the idea in up to three
// lines, each centred on the sheet's middle column), and where its icon sits on the
// portrait sheet image/player/cutin.bmp.
#pragma once
#include <cstdint>

enum StageTextPart { STAGE_TEXT_NAME = 0, STAGE_TEXT_NAME_SMALL = 1, STAGE_TEXT_IDEA = 2 };

// Draws one part of stage n's band from the sheet in `slot`, centred on x with its
// top at y. Nothing for a stage number outside 1..50.
void stage_text_draw(int slot, int32_t n, int part, int x, int y);

enum { STAGE_ICON = 32 };   // side of a stage icon

// Cell of stage n's icon of world w on the portrait sheet: world 2 has icons of its
// own below world 1's; worlds 0 and 1 use world 1's. A stage number outside 1..50
// gives stage 1's cell.
void stage_icon_source(int world, int32_t n, int* sx, int* sy);
