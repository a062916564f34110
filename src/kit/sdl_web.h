// Browser build: the few SDL 1.2 calls and names the kit and the start-up use, over
// SDL2. Surfaces, blits, colour keys, palettes and BMP loading are SDL2's own (same
// names, same 8-bit pixels); what SDL2 lacks is made here: the 8-bit display surface
// and its page flip onto the window, the display-format conversion, palette setting.
#pragma once
#define SDL_MAIN_HANDLED
#include <SDL.h>

// Only a SDL_SetColorKey argument here: a test of surface flags against it (a SDL 1.2
// idiom that SDL2 answers wrongly) does not compile. SurfaceColorKey reads the key.
enum class Sdl12ColorKeyFlag { on };
#define SDL_SRCCOLORKEY Sdl12ColorKeyFlag::on
inline int SDL_SetColorKey(SDL_Surface* s, Sdl12ColorKeyFlag, Uint32 key) { return SDL_SetColorKey(s, SDL_TRUE, key); }
#define SDL_LOGPAL 0x01
#define SDL_PHYSPAL 0x02
#define SDL_HWSURFACE 0x00000001u
#define SDL_HWPALETTE 0x20000000u
#define SDL_DOUBLEBUF 0x40000000u
#define SDL_FULLSCREEN 0x80000000u

// Opens the window and returns the 8-bit (or other depth) display surface the game
// draws into; the window itself is presented by SDL_Flip.
SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
// A copy of the surface in the display surface's format, with a palette of its own.
SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface);
// Sets colours [first, first + n) of an 8-bit surface's palette; 1 on success.
int SDL_SetPalette(SDL_Surface* surface, int flags, const SDL_Color* colors, int first, int n);
// Presents the display surface in the window (through its palette); 0 on success.
int SDL_Flip(SDL_Surface* screen);
void SDL_WM_SetCaption(const char* title, const char* icon);
