// Front-end helpers shared by the title and the stage select: world selection,
// guarded record look-ups and the suspend files written by every stage start.
#include "scenes/front.h"

#include "kit/function.h"

// Start values of the suspend record.

// Entry ranges of the record that start at zero.
static const struct { int first, last; } kZeroRanges[] = {
  {SAVE_FACING, SAVE_FACING},
  {7, 10},
  {20, 22},
  {30, 34},
  {40, 43},
};

int32_t front_world_offset() { return gameflag[GF_WORLD] == 1 ? WORLD2_OFFSET : 0; }
int32_t front_world() { return gameflag[GF_WORLD] == 1 ? 2 : 1; }
int front_stage_valid(int32_t stage) { return stage >= 1 && stage <= STAGES_PER_WORLD ? 1 : 0; }

int32_t front_record(int base, int32_t stage) {
  if (!front_stage_valid(stage)) return 0;
  return gameflag[base + front_world_offset() + stage];
}

void front_init_save_data(int32_t stage) {
  gameflag2[SAVE_X] = SAVE_START_X;
  gameflag2[SAVE_Y] = SAVE_START_Y;
  gameflag2[SAVE_WORLD] = front_world();
  gameflag2[SAVE_STAGE] = stage;
  gameflag2[SAVE_HP] = SAVE_START_HP;
  gameflag2[SAVE_HP2] = SAVE_START_HP;
  for (const auto& r : kZeroRanges)
    for (int i = r.first; i <= r.last; i++) gameflag2[i] = 0;
}

void front_write_start_files() {
  SaveGameFlag2("save/work.sav");
  ResetGameFlag2();
  SaveGameFlag2("save/item_wk.sav");
}

void front_draw_time(int slot, int32_t t, int x, int y) {
  enum { GROUP_PITCH = 30, DIGIT_W = 10, DIGIT_H = 8 };
  BltNumericImage(packed_minutes(t), 2, x, y, slot, 0, 0, DIGIT_W, DIGIT_H);
  BltNumericImage(packed_seconds(t), 2, x + GROUP_PITCH, y, slot, 0, 0, DIGIT_W, DIGIT_H);
  BltNumericImage(packed_frames(t), 2, x + 2 * GROUP_PITCH, y, slot, 0, 0, DIGIT_W, DIGIT_H);
}
