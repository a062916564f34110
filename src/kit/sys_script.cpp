// Scripted platform seam for the tests: devices, quit and clock come from the script.
#include "kit/sys_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static ScriptDevices s_dev;       // what the script holds now
static ScriptDevices s_sample;    // what the last SysSampleInput saw
static ScriptFrameFn s_fn;
static void* s_user;
static int s_frame;
static int s_quitAt;
static int s_maxFrames;
static uint32_t s_clock;
static int s_joyPresent;
static int s_joyOpen;
static int s_execCount;
static char s_execDir[256];
static char s_execPath[256];

void ScriptReset() {
  memset(&s_dev, 0, sizeof s_dev);
  memset(&s_sample, 0, sizeof s_sample);
  s_fn = nullptr;
  s_user = nullptr;
  s_frame = 0;
  s_quitAt = -1;
  s_maxFrames = 200000;
  s_clock = 1000;
  s_joyPresent = 1;
  s_joyOpen = 0;
  s_execCount = 0;
  s_execDir[0] = s_execPath[0] = 0;
}

void ScriptSetJoystick(int present) { s_joyPresent = present; }
void ScriptOnFrame(ScriptFrameFn fn, void* user) { s_fn = fn; s_user = user; }
void ScriptQuitAt(int frame) { s_quitAt = frame; }
void ScriptMaxFrames(int frames) { s_maxFrames = frames; }
void ScriptAddWork(uint32_t ms) { s_clock += ms; }
int ScriptFrame() { return s_frame; }
uint32_t ScriptClock() { return s_clock; }
ScriptDevices* ScriptDevicesNow() { return &s_dev; }
int ScriptExecCount() { return s_execCount; }
const char* ScriptExecDir() { return s_execDir; }
const char* ScriptExecPath() { return s_execPath; }

void SysSampleInput() {
  s_sample = s_dev;
#ifdef TG_GP2X
  // The handheld has no window to close: from the quit frame on, the player holds
  // the quit chord START + L + R instead.
  if (s_quitAt >= 0 && s_frame >= s_quitAt) s_sample.button[8] = s_sample.button[10] = s_sample.button[11] = 1;
#endif
}
int SysKeyDown(int sk) { return sk >= 0 && sk < SK_COUNT ? s_sample.key[sk] != 0 : 0; }
int SysKeyCodeDown(int code) { return code >= 0 && code < SYS_KEYCODES ? s_sample.code[code] != 0 : 0; }
int SysJoyAxis(int axis) { return s_joyOpen && axis >= 0 && axis < SYS_JOY_AXES ? s_sample.axis[axis] : 0; }
int SysJoyButton(int b) { return s_joyOpen && b >= 0 && b < SYS_JOY_BUTTONS ? s_sample.button[b] != 0 : 0; }

int SysJoyInit() { return 1; }
int SysJoyOpen() { s_joyOpen = s_joyPresent; return s_joyOpen; }
int SysJoyIsOpen() { return s_joyOpen; }
void SysJoyClose() { s_joyOpen = 0; }

uint32_t SysTicks() { return s_clock; }
void SysDelay(uint32_t ms) { s_clock += ms; }

int SysPollEvent() {
  s_frame++;
  if (s_fn) s_fn(s_frame, &s_dev, s_user);
  if (s_frame >= s_maxFrames) {
    // A script that never ends its run is a failing test, on every build variant.
    fprintf(stderr, "script ran past %d frames without quitting\n", s_maxFrames);
    abort();
  }
  if (s_frame == s_quitAt) return SYS_EVENT_QUIT;
  return SYS_EVENT_NONE;
}

void SysCatchTerm() {}

void SysExec(const char* dir, const char* path) {
  s_execCount++;
  snprintf(s_execDir, sizeof s_execDir, "%s", dir);
  snprintf(s_execPath, sizeof s_execPath, "%s", path);
}
