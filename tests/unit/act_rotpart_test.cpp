// The turned blit of the snapshot's centre square draws the same screen as turning
// the whole 640x640 snapshot: only a disc of radius 200 about the centre can reach
// the 320x240 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/act_gfx.h"
#include "kit/function.h"
#include "support/act_fixture.h"

namespace {

std::vector<int> Screen() {
  std::vector<int> px;
  for (int y = 0; y < SCREEN_H; y++)
    for (int x = 0; x < SCREEN_W; x++) px.push_back(ScreenPixel(x, y));
  return px;
}

TEST(ActRotPart, CentreSquareDrawsTheSameScreenAsTheWholeSnapshot) {
  TestDir dir(false);
  WriteTestPalette();
  WriteSheet("image/snap.bmp", 640, 640, [](int x, int y) { return (x / 7 + y / 5) % 9 == 0 ? 0 : 1 + (x * 3 + y) % 200; });
  StartProgram();
  ASSERT_EQ(LoadBitmap("image/snap.bmp", 125, 1), 0);
  for (int angle : {0, 5, 45, 90, 135, 270, 355}) {
    FillRect(0, 0, SCREEN_W, SCREEN_H, 250);
    BltRectRotZoom(125, 160, 120, 0, 0, 640, 640, angle, 1.0, 0);
    std::vector<int> whole = Screen();
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](int v) { return v != 250; }), 50000) << angle;
    FillRect(0, 0, SCREEN_W, SCREEN_H, 250);
    BltRectRotPart(125, 160, 120, 120, 120, 400, 400, angle);
    EXPECT_EQ(Screen(), whole) << angle;
  }
  TearDownProgram();
}

}  // namespace
