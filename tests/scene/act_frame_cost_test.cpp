// The frames of play and of a turn: what they draw stays the same pixel for pixel (a
// fingerprint of every screen, taken before the drawing was made cheaper, with
// pictures made here so that it holds whatever the game's art), and none of them
// allocates from the heap.
#include <gtest/gtest.h>

#include <cstdint>

#include "act/act.h"
#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/act_obj_support.h"
#include "support/alloc_count.h"
#include "support/draw_support.h"

namespace {

// Pictures of every kind the stage draws: tile sheets with keyed holes, items,
// snacks, effects, the player, the font, a background and the frame overlay.
void WriteStageArt() {
  WriteTestPalette();
  WriteFontSheet();
  WriteItemSheet();
  WriteSnackSheet();
  WriteAtkfSheet();
  WriteFrameOverlay("image/sys/waku.bmp");
  for (const char* sheet : {"image/map/map1_1.bmp", "image/map/map1_2.bmp"})
    WriteSheet(sheet, 1024, 416, [](int x, int y) { return (x + 2 * y) % 7 == 0 ? 0 : 20 + (x / 32 + y / 32) % 60; });
  for (const char* sheet : {"image/player/ri0.bmp", "image/player/ri1.bmp"})
    WriteSheet(sheet, 256, 640, [](int x, int y) { return (x % 32 < 8) ? 0 : 100 + (x / 32 + y / 32) % 40; });
  WriteSheet("image/bak/1_256.bmp", 320, 240, [](int x, int y) { return 150 + (x / 16 + y / 16) % 30; });
}

// A walled stage with decoration, snacks out of reach and items on ropes beside the
// player, who walks into the wall on the left and turns the stage.
StageFile RopeStage() {
  StageFile st;
  st.floor(74);
  for (int r = 0; r < 75; r++) st.set(2, r, 105);
  for (int c = 3; c < 30; c += 4) st.set(c, 66, 301 + c % 5);
  // Decoration all over, so that the turning snapshot shows pixels out to its edges.
  for (int r = 0; r < 75; r++)
    for (int c = 0; c < 75; c++)
      if ((r + 2 * c) % 3 == 0) st.map2[100 * r + c] = (c % 2 ? 102 : 303);
  st.start(5, 1);
  st.info(INFO_BAK + 2, 1);
  const int hanging[] = {201, 301, 401, 202};
  for (int i = 0; i < 4; i++) {
    st.items[100 * 68 + 7 + 2 * i] = 101 + i;
    st.items[100 * 72 + 7 + 2 * i] = hanging[i];
  }
  for (int i = 0; i < 6; i++) st.snacks[100 * 40 + 4 + 3 * i] = 101 + 100 * (i % 3);
  return st;
}

TEST(ActFrameCost, PlayAndTurnFramesDrawTheSameScreensWithoutAllocating) {
  TestDir dir(false);
  WriteStageArt();
  RopeStage().write(1, 1);
  WriteSuspend(1, 1);

  // The count sees an allocation where there is one.
  void* (*volatile alloc)(size_t) = malloc;
  AllocCountStart();
  free(alloc(64));
  const bool counting = AllocCountStop() == 1;
  if (AllocCountAvailable()) {
    EXPECT_TRUE(counting);
  }

  uint64_t screens = kFingerprintStart;
  int turning = 0, roped = 0, finish = -1;
  long allocs = 0;
  RunAct({{10, 300, KEY_LEFT}, {60, 300, ACT_KEY_ROTATE}}, [&](int f) {
    if (f > 5) allocs += AllocCountStop();
    if (f >= 3) screens = FoldScreen(screens);
    if (sn == SN_ROTATE) turning++;
    for (auto& it : item) roped += it[ITEM_ALIVE] == 1 && it[ITEM_ANCHOR] >= 0;
    if (finish < 0 && Jump_counts == 1) finish = f;
    AllocCountStart();
    return finish < 0 ? f < 400 : f < finish + 30;
  }, [] { FillRect(0, 0, SCREEN_W, SCREEN_H, 0); });  // the stage leaves a few pixels undrawn
  AllocCountStop();
  ASSERT_GT(finish, 0);
  EXPECT_EQ(turning, 18);
  EXPECT_GT(roped, 0);
  EXPECT_EQ(allocs, 0);
  EXPECT_EQ(screens, 0xeda694ee8da3aeefull);
}

}  // namespace
