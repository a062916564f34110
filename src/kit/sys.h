// The platform seam: every contact with the outside world at run time that is not
// drawing or sound — input devices, the millisecond clock, the event queue and the
// handheld's process hand-over. The program links the SDL variant (sys_sdl.cpp);
// the tests link a scripted variant (sys_script.cpp) with per-frame device states,
// a chosen quit frame and a clock that advances only when the code sleeps.
#pragma once
#include <cstdint>

// Keyboard keys the desktop build reads, in the kit's own numbering.
enum SysKey {
  SK_UP, SK_DOWN, SK_LEFT, SK_RIGHT,
  SK_KP8, SK_KP2, SK_KP4, SK_KP6,
  SK_Z, SK_X, SK_C,
  SK_F1, SK_F2,
  SK_ESCAPE,
  SK_COUNT
};

enum { SYS_EVENT_NONE = 0, SYS_EVENT_QUIT = 12 };  // 12 is SDL_QUIT's type number
// Not an SDL event: the system asked the process to stop (SIGTERM, e.g. at power-off).
// Every poll after the request returns it; both builds quit on it.
enum { SYS_EVENT_TERM = 1000 };
enum { SYS_JOY_BUTTONS = 19, SYS_JOY_AXES = 2 };

// Called by KeyInput once per frame before any of the reads below: takes a fresh
// snapshot of the keyboard (desktop) and of joystick 0 when it is open.
void SysSampleInput();
int SysKeyDown(int sk);          // 1 while keyboard key sk is held in the snapshot
// Any keyboard key by its SDL key number 0..SYS_KEYCODES-1 (the keys.conf table).
enum { SYS_KEYCODES = 512 };
int SysKeyCodeDown(int code);    // 1 while that key is held in the snapshot
int SysJoyAxis(int axis);        // signed 16-bit axis value of joystick 0
int SysJoyButton(int button);    // 1 while button 0..18 of joystick 0 is held

// Joystick subsystem (initPAD / closePAD). SysJoyInit returns 0 when the subsystem
// cannot start; SysJoyOpen opens joystick 0 when one exists and returns 1, else 0.
int SysJoyInit();
int SysJoyOpen();
int SysJoyIsOpen();
void SysJoyClose();

uint32_t SysTicks();             // milliseconds since start (wraps at 2^32)
void SysDelay(uint32_t ms);      // sleeps; the scripted clock advances instead
int SysPollEvent();              // takes at most one pending event; returns its type
// Called by start-up once the video is initialised (after SDL has set its own signal
// handlers): from then on SIGTERM only marks the request that SysPollEvent reports.
void SysCatchTerm();

// Changes to dir and replaces the process with path (argv[0] = path). Returns only
// when that fails.
void SysExec(const char* dir, const char* path);
