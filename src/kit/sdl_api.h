// The SDL API as the kit and the start-up use it: SDL 1.2 itself on the desktop and
// the handheld, or in the browser the thin layer over SDL2 declared in sdl_web.h.
#pragma once
#ifdef TG_WEB
#include "kit/sdl_web.h"
#else
#include <SDL.h>
#endif
