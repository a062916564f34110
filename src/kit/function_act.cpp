// Colour lookup in an image slot's pixel format, and the turned blit of a part of a
// slot without copying it: the part is a view sharing the slot's pixels.
#include "kit/act_gfx.h"

#include <SDL.h>
#include <SDL_rotozoom.h>

#include "kit/function.h"

int MapSlotColor(int slot, int r, int g, int b) {
  if (slot < 0 || slot >= BITMAP_SLOTS || !bitmap[slot]) return -1;
  return static_cast<int>(SDL_MapRGB(bitmap[slot]->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                                     static_cast<Uint8>(b)));
}

void BltRectRotPart(int slot, int centreX, int centreY, int srcX, int srcY, int w, int h, double angle) {
  if (slot < 0 || slot >= BITMAP_SLOTS || !bitmap[slot] || !g_screen) return;
  SDL_Surface* s = bitmap[slot];
  if (s->format->BytesPerPixel != 1 || !s->format->palette) return;
  if (srcX < 0) w += srcX, srcX = 0;
  if (srcY < 0) h += srcY, srcY = 0;
  if (srcX + w > s->w) w = s->w - srcX;
  if (srcY + h > s->h) h = s->h - srcY;
  if (w <= 0 || h <= 0) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) return;
  Uint8* pixels = static_cast<Uint8*>(s->pixels) + srcY * s->pitch + srcX;
  SDL_Surface* view = SDL_CreateRGBSurfaceFrom(pixels, w, h, 8, s->pitch, 0, 0, 0, 0);
  SDL_Surface* r = nullptr;
  if (view) {
    SDL_Palette* p = s->format->palette;
    int n = p->ncolors < 256 ? p->ncolors : 256;
    SDL_SetPalette(view, SDL_LOGPAL | SDL_PHYSPAL, p->colors, 0, n);
    r = rotozoomSurface(view, angle, 1.0, 0);
    SDL_FreeSurface(view);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!r) return;
  if (r->format->palette) {
    SDL_Palette* p = s->format->palette;
    int n = p->ncolors < 256 ? p->ncolors : 256;
    SDL_SetPalette(r, SDL_LOGPAL | SDL_PHYSPAL, p->colors, 0, n);
    const SDL_Color c = p->colors[0];
    SDL_SetColorKey(r, SDL_SRCCOLORKEY, SDL_MapRGB(g_screen->format, c.r, c.g, c.b));
  }
  SDL_Rect dst = {static_cast<Sint16>(centreX - r->w / 2), static_cast<Sint16>(centreY - r->h / 2), 0, 0};
  SDL_BlitSurface(r, nullptr, g_screen, &dst);
  SDL_FreeSurface(r);
}
