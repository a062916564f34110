// Thick lines drawn straight into 8-bit targets: the screens they draw are compared with
// fingerprints taken from the point-by-point drawing they replaced (every point of
// every 3x3 block clipped to columns 0-319 and rows 0-239 of the target).
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/draw_support.h"

namespace {

// Lines with ends on and off the screen, steep and shallow, in every direction, with
// fractional parts, and the ones ending in their first pixel.
void DrawLines() {
  uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < 300; i++) {
    int32_t x1 = next(520 << 16) - (100 << 16), y1 = next(440 << 16) - (100 << 16);
    int32_t x2 = next(520 << 16) - (100 << 16), y2 = next(440 << 16) - (100 << 16);
    if (i % 10 == 0) x2 = x1 + next(3 << 16), y2 = y1 + next(3 << 16);   // short or single-pixel
    if (i % 10 == 1) y2 = y1;                                            // level
    if (i % 10 == 2) x2 = x1 + (1 << 16);                                // steep, one column over
    drawGRPline(x1, y1, x2, y2, 1 + i % 250);
  }
  for (int32_t edge : {-1, 0, 1, 238, 239, 240, 318, 319, 320}) {
    const int32_t e = edge * 65536, lo = -5 * 65536;
    drawGRPline(lo, e, 330 * 65536, e, 251);
    drawGRPline(e, lo, e, 250 * 65536, 252);
  }
}

TEST(KitLine, ScreensMatchThePointByPointDrawing) {
  TestDir dir(false);
  WriteTestPalette();
  StartProgram();
  FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  DrawLines();
  uint64_t screen = FoldScreen(kFingerprintStart);
  // Into a larger slot the same bounds hold: nothing lands beyond column 319 or row 239.
  CreateSurface(125, 640, 640);
  SwapToSecondary(125);
  FillRect(0, 0, 640, 640, 0);
  DrawLines();
  SwapToSecondary(125);
  uint64_t slot = FoldSlot(kFingerprintStart, 125);
  EXPECT_EQ(screen, 0x340bf5e791c615dcull);
  EXPECT_EQ(slot, 0xd6ae34dc349886dcull);
  TearDownProgram();
}

}  // namespace
