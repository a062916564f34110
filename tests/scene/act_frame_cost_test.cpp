// The frames of play and of a turn, with the generated art: what they draw stays the
// same pixel for pixel (a fingerprint of every screen, taken before the drawing was
// made cheaper), and none of them allocates from the heap.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "act/act.h"
#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/alloc_count.h"

namespace {

uint64_t Fold(uint64_t h) {
  for (int y = 0; y < SCREEN_H; y++)
    for (int x = 0; x < SCREEN_W; x++) {
      h ^= static_cast<uint8_t>(ScreenPixel(x, y));
      h *= 1099511628211ull;
    }
  return h;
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
  const int hanging[] = {201, 301, 401, 202};
  for (int i = 0; i < 4; i++) {
    st.items[100 * 68 + 7 + 2 * i] = 101 + i;
    st.items[100 * 72 + 7 + 2 * i] = hanging[i];
  }
  for (int i = 0; i < 6; i++) st.snacks[100 * 40 + 4 + 3 * i] = 101 + 100 * (i % 3);
  return st;
}

TEST(ActFrameCost, PlayAndTurnFramesDrawTheSameScreensWithoutAllocating) {
  std::string image = std::string(TG_RUNTIME_DIR) + "/image";
  struct stat sb;
  if (stat((image + "/sys/waku.bmp").c_str(), &sb) != 0) GTEST_SKIP() << "the generated art was not built";
  TestDir dir(false);
  ASSERT_EQ(symlink(image.c_str(), "image"), 0);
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

  uint64_t screens = 14695981039346656037ull;
  int turning = 0, roped = 0, finish = -1;
  long allocs = 0;
  RunAct({{10, 300, KEY_LEFT}, {60, 300, ACT_KEY_ROTATE}}, [&](int f) {
    if (f > 5) allocs += AllocCountStop();
    if (f >= 3) screens = Fold(screens);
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
  // Depends on the art too: taken again when the HUD portrait window became plain.
  EXPECT_EQ(screens, 0xf7ebf72f8a280320ull);
}

}  // namespace
