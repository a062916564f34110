// Front-end scenes' shared vocabulary: the world and record look-ups and the
// suspend files every stage start writes (flag-table names are in gameflag.h).
#pragma once
#include <cstdint>

#include "format/gameflag.h"
#include "format/packtime.h"
#include "format/suspend.h"

enum {
  STAGES_PER_AREA = 10,
  AREAS = 5,
  TITLE_STAGE_NONE = -1,
  NO_ROTATION_RECORD = 99,
};

// Scene-change codes written to gameflag[40].
enum { SC_CODE_NONE = 0, SC_CODE_TITLE = 1, SC_CODE_OPTION = 3, SC_CODE_STAGE = 4, SC_CODE_ENDING = 5,
       SC_CODE_QUIT = 10 };

// Sound numbers the front end plays.
enum { BGM_TITLE = 0, BGM_ENDING = 6, SE_MISSING = 4, SE_CURSOR = 5 };

int32_t front_world_offset();   // 50 when gameflag[126] is 1, else 0
int32_t front_world();          // 2 when gameflag[126] is 1, else 1
int front_stage_valid(int32_t stage);  // 1 for 1..50

// gameflag[base + world offset + stage] for a stage number 1..50; 0 for any other
// stage number, so a wild stored stage number never indexes outside the table.
int32_t front_record(int base, int32_t stage);

enum { TUTORIAL_WORLD = 0, TUTORIAL_STAGE = 1 };

// The initial suspend record of a start at `stage`: gameflag2 entries 0..43 as the
// action stage expects them (the rest of gameflag2 is left as it is).
void front_init_save_data(int32_t stage);

// Writes gameflag2 to save/work.sav, then clears gameflag2 and writes it as the
// all-zero save/item_wk.sav. Write failures are ignored.
void front_write_start_files();

// A packed time as three two-digit groups (high at x, middle at x + 30, low at
// x + 60) in 10x8 digits from the font sheet in `slot`.
void front_draw_time(int slot, int32_t t, int x, int y);
