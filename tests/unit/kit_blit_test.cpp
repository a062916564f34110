// The kit's own blits draw what SDL's blitter draws: the same screen after every blit
// of a table of placements and source rectangles (clipped on every side, keyed and
// not), and for a large keyed frame picture drawn from its recorded opaque runs. The
// colour lookup the stage repeats every frame follows a slot filled anew.
#include <SDL.h>
#include <gtest/gtest.h>

#include "kit/act_gfx.h"
#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/draw_support.h"

namespace {

class KitBlit : public ::testing::Test {
 protected:
  TestDir dir{false};
  SDL_Surface* ref = nullptr;
  void SetUp() override {
    WriteTestPalette();
    StartProgram();
    ref = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_W, SCREEN_H, 8, 0, 0, 0, 0);
    SDL_SetPalette(ref, SDL_LOGPAL, g_screen->format->palette->colors, 0, 256);
  }
  void TearDown() override {
    SDL_FreeSurface(ref);
    TearDownProgram();
  }
  // Both the screen and the reference get the same background.
  void Clear() {
    for (int y = 0; y < SCREEN_H; y++)
      for (int x = 0; x < SCREEN_W; x++) {
        Uint8 v = static_cast<Uint8>(200 + (x + 3 * y) % 50);
        static_cast<Uint8*>(g_screen->pixels)[y * g_screen->pitch + x] = v;
        static_cast<Uint8*>(ref->pixels)[y * ref->pitch + x] = v;
      }
  }
  int Differing() {
    int n = 0;
    for (int y = 0; y < SCREEN_H; y++)
      for (int x = 0; x < SCREEN_W; x++)
        n += ScreenPixel(x, y) != static_cast<Uint8*>(ref->pixels)[y * ref->pitch + x];
    return n;
  }
};

TEST_F(KitBlit, RectanglesMatchSdl) {
  WriteSheet("image/sprite.bmp", 45, 37, [](int x, int y) { return (x * y + x) % 5 == 0 ? 0 : 1 + (x + 7 * y) % 150; });
  ASSERT_EQ(LoadBitmap("image/sprite.bmp", 3, 1), 0);
  ASSERT_EQ(LoadBitmap("image/sprite.bmp", 4, 0), 0);
  struct { int dx, dy, sx, sy, w, h; } cases[] = {
    {10, 10, 0, 0, 45, 37},    {10, 10, 3, 4, 17, 9},     {-20, -7, 0, 0, 45, 37},  {300, 220, 0, 0, 45, 37},
    {-44, 239, 0, 0, 45, 37},  {100, 50, -5, -9, 30, 30}, {100, 50, 30, 20, 40, 40}, {5, 5, 44, 36, 1, 1},
    {-400, 10, 0, 0, 45, 37},  {10, 10, 50, 0, 10, 10},   {319, 0, 0, 0, 45, 37},   {0, 0, -60, 0, 45, 37},
  };
  for (int slot : {3, 4})
    for (const auto& c : cases) {
      Clear();
      BltRect(slot, c.dx, c.dy, c.sx, c.sy, c.w, c.h);
      SDL_Rect src = {static_cast<Sint16>(c.sx), static_cast<Sint16>(c.sy), static_cast<Uint16>(c.w),
                      static_cast<Uint16>(c.h)};
      SDL_Rect dst = {static_cast<Sint16>(c.dx), static_cast<Sint16>(c.dy), 0, 0};
      SDL_BlitSurface(bitmap[slot], &src, ref, &dst);
      EXPECT_EQ(Differing(), 0) << slot << " at " << c.dx << "," << c.dy << " from " << c.sx << "," << c.sy;
    }
}

// A screen-covering frame overlay drawn whole, at the place the stage draws it and elsewhere,
// then again after its key was switched off (every pixel drawn).
TEST_F(KitBlit, LargeKeyedFrameMatchesSdl) {
  WriteFrameOverlay("image/frame.bmp");
  ASSERT_EQ(LoadBitmap("image/frame.bmp", 109, 1), 0);
  for (int pass = 0; pass < 2; pass++) {
    if (pass == 1) SetColorKey(109, 0);
    for (const auto& at : {std::pair<int, int>{-160, -120}, {-150, -125}, {0, 0}, {-639, -100}}) {
      Clear();
      Blt(109, at.first, at.second);
      SDL_Rect dst = {static_cast<Sint16>(at.first), static_cast<Sint16>(at.second), 0, 0};
      SDL_BlitSurface(bitmap[109], nullptr, ref, &dst);
      EXPECT_EQ(Differing(), 0) << pass << " at " << at.first << "," << at.second;
    }
  }
}

// A colour asked of a slot again after the slot was filled anew with another palette
// is looked up in the new one.
TEST_F(KitBlit, ColourLookupFollowsAReloadedPalette) {
  SDL_Color cols[256];
  for (int i = 0; i < 256; i++) cols[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 0};
  auto save = [&](const char* path, int white) {
    SDL_Surface* pic = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
    cols[white] = {255, 255, 255, 0};
    SDL_SetColors(pic, cols, 0, 256);
    cols[white] = {static_cast<Uint8>(white), static_cast<Uint8>(white), static_cast<Uint8>(white), 0};
    ASSERT_EQ(SDL_SaveBMP(pic, path), 0);
    SDL_FreeSurface(pic);
  };
  save("a.bmp", 40);
  save("b.bmp", 90);
  // A new surface in the slot takes the screen's palette of the moment.
  SDL_Surface* a = SDL_LoadBMP("a.bmp");
  SDL_Surface* b = SDL_LoadBMP("b.bmp");
  ASSERT_TRUE(a && b);
  SetGscreenPalette(a);
  CreateSurface(127, 4, 4);
  EXPECT_EQ(MapSlotColor(127, 255, 255, 255), 40);
  SetGscreenPalette(b);
  CreateSurface(127, 4, 4);
  EXPECT_EQ(MapSlotColor(127, 255, 255, 255), 90);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

}  // namespace
