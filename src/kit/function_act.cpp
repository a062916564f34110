// The drawing target's clip rectangle (the colour lookup of act_gfx.h lives beside
// the slots, in function_gfx.cpp).
#include "kit/act_gfx.h"

#include "kit/sdl_api.h"

#include "kit/function.h"

void SetDrawClip(int x, int y, int w, int h) {
  if (!g_screen) return;
  if (w <= 0 || h <= 0) {
    SDL_SetClipRect(g_screen, nullptr);
    return;
  }
  SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
  SDL_SetClipRect(g_screen, &r);
}

void GetDrawClip(int* x, int* y, int* w, int* h) {
  *x = *y = *w = *h = 0;
  if (!g_screen) return;
  const SDL_Rect& r = g_screen->clip_rect;
  *x = r.x, *y = r.y, *w = r.w, *h = r.h;
}
