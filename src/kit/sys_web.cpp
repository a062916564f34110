// Browser platform seam (SDL2 under emscripten): keyboard by scan code, the browser's
// gamepad as joystick 0 (its d-pad as the stick), a clock that advances once per display frame, sleeps that
// wait for the next display frame, and no quit. Also what the page reads from the
// game (frame counter, scene, flag entries) and the save-folder sync.
#include "kit/sys.h"

#include <emscripten.h>

#include "kit/function.h"
#include "kit/sdl_web.h"
#include "kit/web.h"
#include "format/gameflag.h"

static const Uint8* s_keys;
static SDL_Joystick* s_joy;

// Escape has no key here: the browser build has no quit (the key is ignored).
static const SDL_Scancode kKeyMap[] = {
  SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
  SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_6,
  SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,
  SDL_SCANCODE_F1, SDL_SCANCODE_F2,
  SDL_SCANCODE_UNKNOWN,
};
static_assert(sizeof kKeyMap / sizeof kKeyMap[0] == SK_COUNT, "one scan code per kit key");

// A browser reports a gamepad only after its first button press, so joystick 0 is
// opened whenever it shows up, not only at start.
static void open_joystick() {
  if (s_joy && !SDL_JoystickGetAttached(s_joy)) {
    SDL_JoystickClose(s_joy);
    s_joy = nullptr;
  }
  if (!s_joy && SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0) s_joy = SDL_JoystickOpen(0);
}

void SysSampleInput() {
  s_keys = SDL_GetKeyboardState(nullptr);
  open_joystick();
  if (s_joy) SDL_JoystickUpdate();
}

int SysKeyDown(int sk) {
  if (!s_keys || sk < 0 || sk >= SK_COUNT || kKeyMap[sk] == SDL_SCANCODE_UNKNOWN) return 0;
  return s_keys[kKeyMap[sk]] != 0;
}

// A key of the key-map file: over SDL2 its number is a scan code.
int SysKeyCodeDown(int code) {
  if (!s_keys || code <= 0 || code >= SYS_KEYCODES || code >= SDL_NUM_SCANCODES) return 0;
  return s_keys[code] != 0;
}

int SysJoyButton(int b) { return s_joy ? SDL_JoystickGetButton(s_joy, b) != 0 : 0; }

// A browser gamepad in the standard layout has its d-pad on buttons 12-15 (up, down,
// left, right): they count as the stick pushed all the way.
int SysJoyAxis(int axis) {
  if (!s_joy) return 0;
  enum { PAD_UP = 12, PAD_DOWN, PAD_LEFT, PAD_RIGHT };
  const int low = axis == 0 ? PAD_LEFT : PAD_UP, high = axis == 0 ? PAD_RIGHT : PAD_DOWN;
  if (axis <= 1 && SysJoyButton(low)) return -32768;
  if (axis <= 1 && SysJoyButton(high)) return 32767;
  return SDL_JoystickGetAxis(s_joy, axis);
}
int SysJoyInit() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 ? 0 : 1; }

int SysJoyOpen() {
  open_joystick();
  return s_joy != nullptr;
}

// Checked every frame by the key sampling: a pad connected later still counts.
int SysJoyIsOpen() {
  open_joystick();
  return s_joy != nullptr;
}

void SysJoyClose() {
  if (s_joy) SDL_JoystickClose(s_joy);
  s_joy = nullptr;
}

// The clock reads the time of the display frame being drawn, so that it advances in
// whole display frames: frame pacing then ends each game frame on a display frame
// (60 per second on a 60 Hz display) instead of a millisecond late against the
// browser's timer clamp.
EM_JS(double, web_frame_time, (), {
  if (!Module.tgFrameTime) Module.tgFrameTime = performance.now();
  return Module.tgFrameTime;
});

EM_ASYNC_JS(void, web_next_frame, (), {
  await new Promise(function(resolve) {
    requestAnimationFrame(function(t) { Module.tgFrameTime = t; resolve(); });
  });
});

uint32_t SysTicks() { return static_cast<uint32_t>(static_cast<uint64_t>(web_frame_time())); }
void SysDelay(uint32_t) { web_next_frame(); }

// Every pending event is taken (SDL2 queues many more kinds than the game reads);
// none of them is a quit.
int SysPollEvent() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  return SYS_EVENT_NONE;
}

void SysExec(const char*, const char*) {}
void SysCatchTerm() {}  // a page gets no signals

void WebSavesWritten() {
  EM_ASM({ if (Module.tgSyncSaves) Module.tgSyncSaves(); });
}

extern "C" {
// Frames the game has counted (its play-time counter), for the page's frame rate.
EMSCRIPTEN_KEEPALIVE int tg_play_frames() {
  const int32_t* t = gameflag;
  return ((t[GF_PLAY_HOURS] * 60 + t[GF_PLAY_MINUTES]) * 60 + t[GF_PLAY_SECONDS]) * 60 + t[GF_PLAY_FRAMES];
}
EMSCRIPTEN_KEEPALIVE int tg_scene() { return g_scene; }
EMSCRIPTEN_KEEPALIVE int tg_flag(int i) { return i >= 0 && i < GAMEFLAG_SIZE ? gameflag[i] : 0; }
}
