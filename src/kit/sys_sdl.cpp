// SDL platform seam: keyboard and joystick state, the millisecond clock, the event
// queue, and the process hand-over used by the handheld build at exit.
#include "kit/sys.h"

#include "kit/sdl_api.h"
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>

Uint8* keys;            // SDL's keyboard state array, refreshed by SysSampleInput
SDL_Joystick* joys;     // joystick 0 when open
SDL_Event event;        // the event taken by the last SysPollEvent

static const SDLKey kKeyMap[SK_COUNT] = {
  SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
  SDLK_KP8, SDLK_KP2, SDLK_KP4, SDLK_KP6,
  SDLK_z, SDLK_x, SDLK_c,
  SDLK_F1, SDLK_F2,
  SDLK_ESCAPE,
};

void SysSampleInput() {
  keys = SDL_GetKeyState(nullptr);
  if (joys) SDL_JoystickUpdate();
}

int SysKeyDown(int sk) {
  if (!keys || sk < 0 || sk >= SK_COUNT) return 0;
  return keys[kKeyMap[sk]] != 0;
}

int SysKeyCodeDown(int code) {
  if (!keys || code <= 0 || code >= SDLK_LAST) return 0;
  return keys[code] != 0;
}

int SysJoyAxis(int axis) { return joys ? SDL_JoystickGetAxis(joys, axis) : 0; }
int SysJoyButton(int b) { return joys ? SDL_JoystickGetButton(joys, b) != 0 : 0; }

int SysJoyInit() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 ? 0 : 1; }

int SysJoyOpen() {
  if (SDL_NumJoysticks() > 0) {
    joys = SDL_JoystickOpen(0);
    SDL_JoystickEventState(SDL_ENABLE);
  } else {
    joys = nullptr;
  }
  return joys != nullptr;
}

int SysJoyIsOpen() { return joys != nullptr && SDL_JoystickOpened(0); }

void SysJoyClose() {
  if (joys && SDL_JoystickOpened(0)) SDL_JoystickClose(joys);
  joys = nullptr;
}

uint32_t SysTicks() { return SDL_GetTicks(); }
void SysDelay(uint32_t ms) { SDL_Delay(ms); }

static volatile sig_atomic_t s_termRequested;

static void on_term(int) { s_termRequested = 1; }

void SysCatchTerm() {
  struct sigaction sa = {};
  sa.sa_handler = on_term;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
}

// ---- Alt+Enter: full screen and back (desktop) ---------------------------------
// Under the SDL 1.2 compatibility layer the picture is scaled by its SDL 2 renderer;
// asking that renderer for whole-number factors keeps full screen as sharp as the
// window (4x on a 1400x1050 screen, with black borders, not a blurred 4.375x).
// Classic SDL 1.2 has no such renderer, and then nothing is changed.
static void keep_whole_number_scaling() {
#ifndef TG_GP2X
  typedef void* (*GetWindowFn)();
  typedef void* (*GetRendererFn)(void*);
  typedef int (*IntegerScaleFn)(void*, int);
  GetWindowFn getWindow = reinterpret_cast<GetWindowFn>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
  void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!sdl2) return;
  GetRendererFn getRenderer = reinterpret_cast<GetRendererFn>(dlsym(sdl2, "SDL_GetRenderer"));
  IntegerScaleFn integerScale = reinterpret_cast<IntegerScaleFn>(dlsym(sdl2, "SDL_RenderSetIntegerScale"));
  void* window = getWindow ? getWindow() : nullptr;
  void* renderer = window && getRenderer ? getRenderer(window) : nullptr;
  if (renderer && integerScale) integerScale(renderer, 1);
  dlclose(sdl2);
#endif
}

static void toggle_full_screen_keys() {
#ifndef TG_GP2X
  if (event.type != SDL_KEYDOWN || event.key.keysym.sym != SDLK_RETURN || !(event.key.keysym.mod & KMOD_ALT)) return;
  if (SDL_Surface* screen = SDL_GetVideoSurface()) SDL_WM_ToggleFullScreen(screen);
#endif
}

int SysPollEvent() {
  if (s_termRequested) return SYS_EVENT_TERM;
  static bool scaled = false;
  if (!scaled) {
    keep_whole_number_scaling();
    scaled = true;
  }
  event.type = SDL_NOEVENT;
  SDL_PollEvent(&event);
  toggle_full_screen_keys();
  return event.type;
}

void SysExec(const char* dir, const char* path) {
  // The menu program is started even when the folder change fails: it finds its
  // own files by absolute path.
  int changed = chdir(dir);
  (void)changed;
  execl(path, path, static_cast<char*>(nullptr));
}
