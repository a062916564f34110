// The options scene's own pages, drawn over its scrolling background in place of
// the main rows: the keys page (option_keys.cpp) and the assist page
// (option_assist.cpp). Each page's keys step returns 0 when the page closes.
#pragma once
#include <cstdint>

enum OptionPage { OPT_PAGE_MAIN = 0, OPT_PAGE_KEYS = 1, OPT_PAGE_ASSIST = 2 };
// Slots of the options scene the pages draw from: cursor frames, letters, panel.
enum { OPT_SLOT_CURSOR = 3, OPT_SLOT_PAGE = 8, OPT_SLOT_TEXT = 11 };
enum { OPT_CURSOR_SIZE = 16 };

// The panel and the page's title.
void opt_page_frame(const char* title);
// Cursor animation frame 0..3 at (x, y).
void opt_cursor(int x, int y, int frame);
// Moves *v through 0..count-1, wrapping, with the cursor effect: back on a push of
// the binding in flag entry `back`, on on a push of `on`.
void opt_step(int32_t* v, int count, int back, int on);

// Assist page: game speed, rotate hold or toggle, the ghost switch. The values are
// copied from the flag table on entry to the scene and back only by the main
// page's EXIT row (assist_page_store), like the main page's switches.
void assist_page_init();
int assist_page_keys();
void assist_page_drow(int cursorFrame);
void assist_page_store();

// Keys page: rebinding by pressing keys, written at once to keys.conf and
// save/config as the settings command writes them.
void keys_page_open();
int keys_page_keys();
void keys_page_drow(int cursorFrame);
