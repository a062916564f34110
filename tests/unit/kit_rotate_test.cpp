// The turned blit: the screens it draws are compared with fingerprints taken from the
// screens the earlier surface-allocating rotation drew, so the picture of a turning
// stage stays the same pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/draw_support.h"

namespace {

TEST(KitRotate, ScreensMatchTheEarlierRotation) {
  TestDir dir(false);
  WriteTestPalette();
  // A snapshot-sized picture with keyed holes, and a small odd-sized sprite.
  WriteSheet("image/snap.bmp", 640, 640, [](int x, int y) { return (x / 7 + y / 5) % 9 == 0 ? 0 : 1 + (x * 3 + y) % 200; });
  WriteSheet("image/odd.bmp", 21, 13, [](int x, int y) { return (x + y) % 4 == 0 ? 0 : 30 + x + 21 * y % 90; });
  StartProgram();
  ASSERT_EQ(LoadBitmap("image/snap.bmp", 125, 1), 0);
  ASSERT_EQ(LoadBitmap("image/odd.bmp", 3, 1), 0);
  ASSERT_EQ(LoadBitmap("image/odd.bmp", 4, 0), 0);

  // Every angle a turning stage shows, centred on the screen.
  uint64_t turning = kFingerprintStart;
  for (int angle = 0; angle < 360; angle += 5) {
    FillRect(0, 0, SCREEN_W, SCREEN_H, 250);
    BltRectRotZoom(125, 160, 120, 0, 0, 640, 640, angle, 1.0, 0);
    turning = FoldScreen(turning);
  }
  // Odd sizes, keyed and unkeyed (entry 0 is transparent either way), placed across
  // the screen's edges and inside it.
  uint64_t sprites = kFingerprintStart;
  const int places[][2] = {{3, 2}, {318, 237}, {160, 120}, {-4, 100}};
  for (int slot : {3, 4})
    for (const auto& at : places)
      for (double angle : {0.0, 30.0, 90.0, 200.0, 359.0}) {
        FillRect(0, 0, SCREEN_W, SCREEN_H, 250);
        BltRectRotZoom(slot, at[0], at[1], 0, 0, 21, 13, angle, 1.0, 0);
        sprites = FoldScreen(sprites);
      }
  EXPECT_EQ(turning, 0x7dac3bd70488aaedull);
  EXPECT_EQ(sprites, 0x11b4bcf6bdc4d0f5ull);
  TearDownProgram();
}

// A 640x640 snapshot turned about the screen's centre shows, at every angle, only
// its middle 400x400 square (the turn's snapshot draws nothing else): paint outside
// the square and the screens stay the same; paint outside a square one pixel smaller
// on each side and some screen changes.
TEST(KitRotate, TheScreenShowsOnlyTheSnapshotsMiddleSquare) {
  TestDir dir(false);
  WriteTestPalette();
  WriteSheet("image/snap.bmp", 640, 640, [](int x, int y) { return 1 + (x * 5 + y * 3) % 200; });
  StartProgram();
  auto screens = [] {
    uint64_t h = kFingerprintStart;
    for (int angle = 0; angle < 360; angle += 5) {
      FillRect(0, 0, SCREEN_W, SCREEN_H, 250);
      BltRectRotZoom(125, 160, 120, 0, 0, 640, 640, angle, 1.0, 0);
      h = FoldScreen(h);
    }
    return h;
  };
  auto paintOutside = [](int at, int side) {
    SwapToSecondary(125);
    FillRect(0, 0, 640, at, 240);
    FillRect(0, at + side, 640, 640, 240);
    FillRect(0, 0, at, 640, 240);
    FillRect(at + side, 0, 640, 640, 240);
    SwapToSecondary(125);
  };
  ASSERT_EQ(LoadBitmap("image/snap.bmp", 125, 1), 0);
  const uint64_t whole = screens();
  paintOutside(120, 400);
  EXPECT_EQ(screens(), whole);
  paintOutside(121, 398);
  EXPECT_NE(screens(), whole);
  TearDownProgram();
}

}  // namespace
