// Drawing primitives on the real display surface (dummy video driver): digit strips,
// the thick line walk, redirection, colour keys, loading.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "kit/function.h"
#include "shell/init.h"
#include "support/harness.h"

namespace {

const int kStrip = 20;   // slot holding the digit strip
const int kCellW = 4, kCellH = 3;

class Draw : public ::testing::Test {
 protected:
  TestDir dir{false};
  void SetUp() override {
    char arg0[] = "t";
    char* argv[] = {arg0, nullptr};
    ASSERT_EQ(VideoInit(1, argv), 0);
    FunctionInit();
    FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  }
  void TearDown() override {
    ReleaseAllBitmaps();
    SDL_Quit();
  }
  // A strip of ten cells; every pixel of digit d's cell holds the value 100 + d.
  void MakeStrip() {
    CreateSurface(kStrip, kCellW * 10, kCellH);
    SwapToSecondary(kStrip);
    for (int d = 0; d < 10; d++) FillRect(d * kCellW, 0, kCellW, kCellH, 100 + d);
    SwapToSecondary(kStrip);
  }
  // The digits drawn in `cells` cells from x, read back from the screen.
  std::string ReadDigits(int x, int y, int cells) {
    std::string s;
    for (int i = 0; i < cells; i++) {
      int v = ScreenPixel(x + i * kCellW, y);
      s += (v >= 100 && v <= 109) ? static_cast<char>('0' + v - 100) : '_';
    }
    return s;
  }
  std::set<std::pair<int, int>> Lit() {
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < SCREEN_H; y++)
      for (int x = 0; x < SCREEN_W; x++)
        if (ScreenPixel(x, y) == 9) lit.insert({x, y});
    return lit;
  }
};

TEST_F(Draw, DigitStripsPadTruncateAndDropTheSign) {
  MakeStrip();
  struct { int value, digits; const char* shown; } cases[] = {
    {7, 2, "07"}, {123, 2, "23"}, {-45, 3, "045"}, {0, 1, "0"}, {1105959, 7, "1105959"},
    {-2147483647 - 1, 9, "147483648"},
  };
  for (const auto& c : cases) {
    FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    BltNumericImage(c.value, c.digits, 10, 10, kStrip, 0, 0, kCellW, kCellH);
    EXPECT_EQ(ReadDigits(10, 10, c.digits), c.shown) << c.value;
    EXPECT_EQ(ScreenPixel(10 + c.digits * kCellW, 10), 0) << "drew past the last cell";
  }
  FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  BltNumericImage2(7, 3, 10, 10, kStrip, 0, 0, kCellW, kCellH);
  EXPECT_EQ(ReadDigits(10 + kCellW, 10, 3), "007");
  EXPECT_EQ(ScreenPixel(10, 10), 0);
  FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  BltNumericImage2(42, 2, 10, 10, kStrip, 0, 0, kCellW, kCellH);
  EXPECT_EQ(ReadDigits(10, 10, 2), "42");
}

TEST_F(Draw, LineWalk) {
  const int32_t F = 0x10000;
  drawGRPline(10 * F, 10 * F, 10 * F, 10 * F, 9);
  EXPECT_EQ(Lit(), (std::set<std::pair<int, int>>{{10, 10}}));

  FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  drawGRPline(10 * F, 10 * F, 20 * F, 10 * F, 9);
  std::set<std::pair<int, int>> expect = {{10, 10}};
  for (int cx = 11; cx <= 20; cx++)
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++) expect.insert({cx + dx, 10 + dy});
  EXPECT_EQ(Lit(), expect);

  // Swapped ends walk the same blocks; only the single first pixel moves.
  FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  drawGRPline(20 * F, 40 * F, 10 * F, 30 * F, 9);
  auto swapped = Lit();
  FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  drawGRPline(10 * F, 30 * F, 20 * F, 40 * F, 9);
  auto forward = Lit();
  EXPECT_TRUE(forward.count({20, 40}));  // the last block covers the far end point
  for (auto* set : {&swapped, &forward}) set->insert({{10, 30}, {20, 40}});
  EXPECT_EQ(swapped, forward);

  // Clipping: a line off the left edge plots exactly its on-screen blocks; a pixel
  // left of the edge must not wrap round to the right end of the row above.
  FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
  drawGRPline(-5 * F, 100 * F, 3 * F, 100 * F, 9);
  std::set<std::pair<int, int>> clipped;
  for (int cx = -4; cx <= 3; cx++)
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++)
        if (cx + dx >= 0) clipped.insert({cx + dx, 100 + dy});
  EXPECT_EQ(Lit(), clipped);
}

TEST_F(Draw, RedirectionAndClearOfALargeSlot) {
  CreateSurface(125, 640, 640);
  SwapToSecondary(125);
  FillRect(0, 0, 640, 640, 5);
  ClearSecondary();
  SwapToSecondary(125);
  EXPECT_EQ(SlotPixel(125, 319, 239), 0);      // black is palette entry 0 on SDL's default palette
  EXPECT_EQ(SlotPixel(125, 320, 0), 5);
  EXPECT_EQ(SlotPixel(125, 0, 240), 5);
  EXPECT_EQ(SlotPixel(125, 639, 639), 5);
  // Back on the display: drawing lands on the screen, not the slot.
  FillRect(0, 0, 1, 1, 7);
  EXPECT_EQ(ScreenPixel(0, 0), 7);
  EXPECT_EQ(SlotPixel(125, 0, 0), 0);
  // Points use the fixed bounds of the display even on a larger target.
  SwapToSecondary(125);
  pointSDLsurface(400 << 16, 10 << 16, 3);
  pointSDLsurface(300 << 16, 10 << 16, 3);
  SwapToSecondary(125);
  EXPECT_EQ(SlotPixel(125, 400, 10), 5);
  EXPECT_EQ(SlotPixel(125, 300, 10), 3);
}

TEST_F(Draw, EmptySlotsDrawNothingAndMissingFilesFail) {
  EXPECT_EQ(LoadBitmap("image/none.bmp", 3, 1), -1);
  EXPECT_EQ(BitmapWidth(3), 0);
  Blt(3, 0, 0);
  BltRect(3, 0, 0, 0, 0, 10, 10);
  BltRectRotZoom(3, 160, 120, 0, 0, 0, 0, 45.0, 1.0, 0);
  SetColorKey(3, 1);
  SetPalette(3, 4);
  Blt(-1, 0, 0);
  Blt(BITMAP_SLOTS, 0, 0);
  EXPECT_EQ(ScreenPixel(0, 0), 0);
  EXPECT_EQ(LoadBitmap("image/none.bmp", 500, 1), -1);
}

// An 8-bit BMP whose palette entry 0 is a colour other than black: with the key on,
// its index-0 pixels are transparent; without, they are drawn.
TEST_F(Draw, KeyedPicturesUseTheirPaletteEntryZero) {
  SDL_Surface* pic = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 8, 0, 0, 0, 0);
  ASSERT_NE(pic, nullptr);
  SDL_Color cols[256];
  for (int i = 0; i < 256; i++) cols[i] = g_screen->format->palette->colors[i];
  SDL_SetColors(pic, cols, 0, 256);
  static_cast<Uint8*>(pic->pixels)[0] = 0;
  static_cast<Uint8*>(pic->pixels)[1] = 12;
  static_cast<Uint8*>(pic->pixels)[2] = 0;
  static_cast<Uint8*>(pic->pixels)[3] = 12;
  ASSERT_EQ(SDL_SaveBMP(pic, "pic.bmp"), 0);
  SDL_FreeSurface(pic);

  FillRect(0, 0, SCREEN_W, SCREEN_H, 200);
  ASSERT_EQ(LoadBitmap("pic.bmp", 1, 1), 0);
  ASSERT_EQ(LoadBitmap("pic.bmp", 2, 0), 0);
  Blt(1, 0, 0);
  Blt(2, 0, 1);
  EXPECT_EQ(ScreenPixel(0, 0), 200);
  EXPECT_EQ(ScreenPixel(1, 0), 12);
  EXPECT_EQ(ScreenPixel(0, 1), 0);
  SetColorKey(1, 0);
  Blt(1, 0, 2);
  EXPECT_EQ(ScreenPixel(0, 2), 0);

  // The rotated blit keys entry 0 whether or not the slot is keyed.
  FillRect(0, 0, SCREEN_W, SCREEN_H, 200);
  CreateSurface(7, 20, 20);
  SwapToSecondary(7);
  FillRect(0, 0, 20, 20, 0);
  FillRect(5, 5, 10, 10, 12);
  SwapToSecondary(7);
  BltRectRotZoom(7, 160, 120, 0, 0, 20, 20, 90.0, 1.0, 0);
  EXPECT_EQ(ScreenPixel(160, 120), 12);
  EXPECT_EQ(ScreenPixel(152, 112), 200);
}

}  // namespace
