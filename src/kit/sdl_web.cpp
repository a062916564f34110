// Browser build: the SDL 1.2 display calls the kit makes, over SDL2 (see sdl_web.h).
#include "kit/sdl_web.h"

static SDL_Window* s_window;
static SDL_Surface* s_display;  // the surface SDL_SetVideoMode handed out

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32) {
  if (!s_window) {
    s_window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    if (!s_window) return nullptr;
  }
  if (s_display) SDL_FreeSurface(s_display);
  s_display = SDL_CreateRGBSurface(0, width, height, bpp, 0, 0, 0, 0);
  return s_display;
}

// The palette is copied, not shared: changing a slot's palette must leave the
// display's alone, as each surface owned its palette in SDL 1.2.
SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface) {
  if (!s_display || !surface) return nullptr;
  SDL_Surface* conv = SDL_ConvertSurface(surface, s_display->format, 0);
  if (!conv || !s_display->format->palette) return conv;
  const SDL_Palette* from = s_display->format->palette;
  SDL_Palette* own = SDL_AllocPalette(from->ncolors);
  if (!own) {
    SDL_FreeSurface(conv);
    return nullptr;
  }
  SDL_SetPaletteColors(own, from->colors, 0, from->ncolors);
  SDL_SetSurfacePalette(conv, own);
  SDL_FreePalette(own);  // the surface keeps its own reference
  return conv;
}

int SDL_SetPalette(SDL_Surface* surface, int, const SDL_Color* colors, int first, int n) {
  if (!surface || !surface->format->palette) return 0;
  return SDL_SetPaletteColors(surface->format->palette, colors, first, n) == 0 ? 1 : 0;
}

int SDL_Flip(SDL_Surface* screen) {
  if (!s_window || !screen) return -1;
  SDL_Surface* window = SDL_GetWindowSurface(s_window);
  if (!window || SDL_BlitSurface(screen, nullptr, window, nullptr) < 0) return -1;
  return SDL_UpdateWindowSurface(s_window);
}

void SDL_WM_SetCaption(const char* title, const char*) {
  if (s_window) SDL_SetWindowTitle(s_window, title);
}
