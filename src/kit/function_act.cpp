// Colour lookup in an image slot's pixel format.
#include "kit/act_gfx.h"

#include <SDL.h>

#include "kit/function.h"

int MapSlotColor(int slot, int r, int g, int b) {
  if (slot < 0 || slot >= BITMAP_SLOTS || !bitmap[slot]) return -1;
  return static_cast<int>(SDL_MapRGB(bitmap[slot]->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                                     static_cast<Uint8>(b)));
}
