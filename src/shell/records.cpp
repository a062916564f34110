// Records on screen: digits for a set record, dashes for one never set.
#include "shell/records.h"

#include "kit/function.h"

enum { DIGIT_W = 10, DIGIT_H = 8, GROUP_PITCH = 30, GROUPS = 3, GROUP_DIGITS = 2 };

// The start-up default, or anything outside the packed times below it (a wild
// stored value), is no record.
int record_time_set(int32_t t) { return t >= PACKED_TIME_ZERO && t < RECORD_TIME_NONE ? 1 : 0; }
int record_rot_set(int32_t r) { return r < RECORD_ROT_NONE ? 1 : 0; }

static void dashes(int slot, int count, int x, int y) {
  for (int i = 0; i < count; i++) BltRect(slot, x + DIGIT_W * i, y, DIGIT_W * RECORD_DASH, 0, DIGIT_W, DIGIT_H);
}

void record_draw_time(int slot, int32_t t, int x, int y) {
  static const int32_t kPlace[GROUPS] = {PACKED_MINUTE, PACKED_SECOND, 1};
  for (int g = 0; g < GROUPS; g++) {
    const int gx = x + GROUP_PITCH * g;
    if (record_time_set(t)) BltNumericImage(packed_group(t, kPlace[g]), GROUP_DIGITS, gx, y, slot, 0, 0, DIGIT_W, DIGIT_H);
    else dashes(slot, GROUP_DIGITS, gx, y);
  }
}

void record_draw_rot(int slot, int32_t r, int x, int y) {
  if (record_rot_set(r)) BltNumericImage2(r, GROUP_DIGITS, x, y, slot, 0, 0, DIGIT_W, DIGIT_H);
  else dashes(slot, GROUP_DIGITS, x, y);
}
