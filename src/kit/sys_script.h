// Control of the scripted platform seam used by the tests: the frame count, the
// device states seen by the next KeyInput, a quit event on a chosen frame, the fake
// clock and the record of a process hand-over.
#pragma once
#include <cstdint>
#include "kit/sys.h"

struct ScriptDevices {
  uint8_t key[SK_COUNT];            // keyboard keys held
  uint8_t code[SYS_KEYCODES];       // keyboard keys held, by SDL key number (keys.conf)
  int16_t axis[SYS_JOY_AXES];       // joystick 0 axes
  uint8_t button[SYS_JOY_BUTTONS];  // joystick 0 buttons
};

// Called once per frame from the event poll, after the frame number has advanced:
// the callback sets the devices for the frames that follow and may inspect the
// frame that was just drawn.
typedef void (*ScriptFrameFn)(int frame, ScriptDevices* dev, void* user);

void ScriptReset();                          // frame 0, clock 1000 ms, nothing held, joystick 0 present
void ScriptSetJoystick(int present);         // whether joystick 0 exists for SysJoyOpen
void ScriptOnFrame(ScriptFrameFn fn, void* user);
void ScriptQuitAt(int frame);                // the poll of this frame returns a quit event (handheld: the quit chord is held from then on)
void ScriptMaxFrames(int frames);            // safety net: abort the test past this many frames
void ScriptAddWork(uint32_t ms);             // the clock jumps as if the frame worked that long
int ScriptFrame();                           // polls so far
uint32_t ScriptClock();
ScriptDevices* ScriptDevicesNow();
int ScriptExecCount();                       // SysExec calls so far
const char* ScriptExecDir();
const char* ScriptExecPath();
