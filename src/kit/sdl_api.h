// The SDL API as the kit and the start-up use it: SDL 1.2 itself on the desktop and
// the handheld, or in the browser the thin layer over SDL2 declared in sdl_web.h;
// and SDL_mixer. The one header of the game that includes SDL.
#pragma once
#ifdef TG_WEB
#include "kit/sdl_web.h"
#else
#include <SDL.h>
#endif
#include <SDL_mixer.h>

// 1 and the surface's colour key in *key when it has one, else 0 (*key unchanged).
// SDL 1.2 keeps the key in the pixel format, SDL2 behind a call.
inline int SurfaceColorKey(SDL_Surface* s, Uint32* key) {
#ifdef TG_WEB
  return SDL_GetColorKey(s, key) == 0 ? 1 : 0;
#else
  if (!(s->flags & SDL_SRCCOLORKEY)) return 0;
  *key = s->format->colorkey;
  return 1;
#endif
}
