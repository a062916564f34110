// How the per-stage records of the flag table read on screen: a record that was
// set shows its digits, one never set (the start-up default) a row of dashes.
// Only the drawing differs; the stored values stay the defaults.
#pragma once
#include <cstdint>

#include "format/packtime.h"

enum {
  RECORD_TIME_NONE = 1105959,   // best time of a stage never cleared (10:59:59)
  RECORD_ROT_NONE = 99,         // fewest rotations of a stage never cleared
  RECORD_DASH = 10,             // the dash is the cell after digit 9 in a digit row
};

// 1 when a stored best time / fewest-rotations value is a real record.
int record_time_set(int32_t t);
int record_rot_set(int32_t r);

// A best time as three two-digit groups at x, x + 30, x + 60 in the 10x8 digits of
// the font sheet in `slot`, or six dashes in the same cells when it is not set.
void record_draw_time(int slot, int32_t t, int x, int y);
// A fewest-rotations count as two digits at x (leading zero kept as the scenes
// draw it), or two dashes when it is not set.
void record_draw_rot(int slot, int32_t r, int x, int y);
