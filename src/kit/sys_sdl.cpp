// SDL platform seam: keyboard and joystick state, the millisecond clock, the event
// queue, and the process hand-over used by the handheld build at exit.
#include "kit/sys.h"

#include <SDL.h>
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

int SysPollEvent() {
  if (s_termRequested) return SYS_EVENT_TERM;
  event.type = SDL_NOEVENT;
  SDL_PollEvent(&event);
  return event.type;
}

void SysExec(const char* dir, const char* path) {
  // The menu program is started even when the folder change fails: it finds its
  // own files by absolute path.
  int changed = chdir(dir);
  (void)changed;
  execl(path, path, static_cast<char*>(nullptr));
}
