// The twenty numbered keys (push and press states from keyboard, joystick or the
// handheld's buttons), frame pacing, the play-time counter and the system keys.
#include "kit/function.h"

#include <cstdio>

#include "kit/keymap.h"
#include "kit/sys.h"
#include "kit/util_snd.h"
#include "format/gameflag.h"

int32_t key_eventPress[KEY_COUNT];
int32_t key_eventPress_old[KEY_COUNT];
int32_t key_eventPush[KEY_COUNT];
uint32_t prvTickCount;
uint32_t nowTick;
int32_t g_scene;

enum {
  AXIS_THRESHOLD = 16384,
  FRAME_MS = 16,
  SPEED_SLOWEST = 50,       // FPSSetSpeed's lowest percent
  PLAY_HOURS_MAX = 999,
  VOLUME_STEP = 10, VOLUME_MAX = 128,
};

static void clear_keys() {
  for (int i = 0; i < KEY_COUNT; i++) key_eventPress[i] = key_eventPress_old[i] = key_eventPush[i] = 0;
}

void KeyInit() {
  clear_keys();
  initPAD();
#ifndef TG_GP2X
  KeyMapLoad("keys.conf");
#endif
}

int initPAD() {
  if (!SysJoyInit()) return 0;
  SysJoyOpen();
  return 1;
}

void closePAD() { SysJoyClose(); }

#ifdef TG_GP2X
// The handheld has no keyboard: its built-in keyboard table is empty.
int KeyBuiltinCount() { return 0; }
void KeyBuiltinEntry(int, int*, int*) {}

// Handheld: joystick 0 buttons 0-7 are the pad's eight directions (a diagonal sets
// both of its keys); buttons 8-18 are keys 8-18 one to one. No keyboard.
static void sample_devices() {
  if (!SysJoyIsOpen()) return;
  static const int kDirKeys[8][2] = {
    {KEY_UP, KEY_UP},     {KEY_UP, KEY_LEFT},   {KEY_LEFT, KEY_LEFT},   {KEY_DOWN, KEY_LEFT},
    {KEY_DOWN, KEY_DOWN}, {KEY_DOWN, KEY_RIGHT}, {KEY_RIGHT, KEY_RIGHT}, {KEY_UP, KEY_RIGHT},
  };
  for (int b = 0; b < 8; b++)
    if (SysJoyButton(b)) key_eventPress[kDirKeys[b][0]] = key_eventPress[kDirKeys[b][1]] = 1;
  for (int b = KEY_START; b <= KEY_CLICK; b++)
    if (SysJoyButton(b)) key_eventPress[b] = 1;
}
#else
static bool sample_keymap();

// Desktop: cursor keys, keypad, Z X C, F1 F2, Escape (or the keys of keys.conf) and
// joystick 0 (two axes, buttons 0-9) all feed the same key indices; any one source
// holds the key.
static const struct { int key, sk; } kKeyboard[] = {
  {KEY_UP, SK_UP},       {KEY_UP, SK_KP8},
  {KEY_LEFT, SK_LEFT},   {KEY_LEFT, SK_KP4},
  {KEY_DOWN, SK_DOWN},   {KEY_DOWN, SK_KP2},
  {KEY_RIGHT, SK_RIGHT}, {KEY_RIGHT, SK_KP6},
  {KEY_A, SK_Z},         {KEY_X, SK_C},       {KEY_Y, SK_X},
  {KEY_VOLUP, SK_F2},    {KEY_VOLDOWN, SK_F1},
  {KEY_QUIT, SK_ESCAPE},
};

static void sample_devices() {
  if (!sample_keymap())
    for (const auto& m : kKeyboard)
      if (SysKeyDown(m.sk)) key_eventPress[m.key] = 1;
  if (!SysJoyIsOpen()) return;
  const int ax = SysJoyAxis(0), ay = SysJoyAxis(1);
  if (ay < -AXIS_THRESHOLD) key_eventPress[KEY_UP] = 1;
  if (ay > AXIS_THRESHOLD) key_eventPress[KEY_DOWN] = 1;
  if (ax < -AXIS_THRESHOLD) key_eventPress[KEY_LEFT] = 1;
  if (ax > AXIS_THRESHOLD) key_eventPress[KEY_RIGHT] = 1;
  for (int b = 0; b < 10; b++)
    if (SysJoyButton(b)) key_eventPress[PadButtonKey(b)] = 1;
}

// ---- keys.conf: the player's keyboard table (desktop) -------------------------
// Replaces the built-in keyboard table when the file has at least one usable line;
// the joystick keeps its own table either way.
static int32_t s_keymap[KEYMAP_MAX][2];  // SDL key number, key index
static int s_keymapCount = -1;           // -1: the built-in table is in use

void KeyMapLoad(const char* path) {
  const int count = KeyMapRead(path, s_keymap, 1);
  if (count == 0) fprintf(stderr, "%s: no usable line; the built-in keys stay in use\n", path);
  s_keymapCount = count > 0 ? count : -1;
}

int KeyBuiltinCount() { return static_cast<int>(sizeof kKeyboard / sizeof kKeyboard[0]); }
void KeyBuiltinEntry(int i, int* sk, int* key) {
  *sk = kKeyboard[i].sk;
  *key = kKeyboard[i].key;
}

// Holds the keys of the keys.conf table; false when the built-in table is in use.
static bool sample_keymap() {
  if (s_keymapCount < 0) return false;
  for (int i = 0; i < s_keymapCount; i++)
    if (SysKeyCodeDown(s_keymap[i][0])) key_eventPress[s_keymap[i][1]] = 1;
  return true;
}
#endif

// Raw devices for the keys page: which keyboard key or pad button went down in this
// frame's snapshot, whatever game key (if any) it feeds.
static uint8_t s_codeOld[SYS_KEYCODES], s_buttonOld[SYS_JOY_BUTTONS];
static int s_codePushed = -1, s_buttonPushed = -1;

static void sample_raw() {
  s_codePushed = s_buttonPushed = -1;
  for (int c = 1; c < SYS_KEYCODES; c++) {
    const uint8_t down = SysKeyCodeDown(c) ? 1 : 0;
    if (down && !s_codeOld[c] && s_codePushed < 0) s_codePushed = c;
    s_codeOld[c] = down;
  }
  const int open = SysJoyIsOpen();
  for (int b = 0; b < SYS_JOY_BUTTONS; b++) {
    const uint8_t down = open && SysJoyButton(b) ? 1 : 0;
    if (down && !s_buttonOld[b] && s_buttonPushed < 0) s_buttonPushed = b;
    s_buttonOld[b] = down;
  }
}

int KeyCodePushed() { return s_codePushed; }
int PadButtonPushed() { return s_buttonPushed; }

int PadButtonKey(int button) {
#ifdef TG_GP2X
  static const int kDirKey[8] = {KEY_UP, -1, KEY_LEFT, -1, KEY_DOWN, -1, KEY_RIGHT, -1};
  if (button >= 0 && button < 8) return kDirKey[button];
  return button >= KEY_START && button <= KEY_CLICK ? button : -1;
#else
  static const int kJoyButtonKey[10] = {
    KEY_A, KEY_Y, KEY_X, KEY_B, KEY_R, KEY_L, KEY_VOLDOWN, KEY_VOLUP, KEY_SELECT, KEY_START,
  };
  return button >= 0 && button < 10 ? kJoyButtonKey[button] : -1;
#endif
}

void KeyInput() {
  SysSampleInput();
  sample_raw();
  for (int i = 0; i < KEY_COUNT; i++) key_eventPress[i] = 0;
  sample_devices();
  for (int i = 0; i < KEY_COUNT; i++) {
    key_eventPush[i] = (key_eventPress_old[i] == 0 && key_eventPress[i] != 0) ? 1 : 0;
    key_eventPress_old[i] = key_eventPress[i];
  }
}

int IsPressKey(int i) { return i >= 0 && i < KEY_COUNT && key_eventPress[i] == 1 ? 1 : 0; }
int IsPushKey(int i) { return i >= 0 && i < KEY_COUNT && key_eventPush[i] == 1 ? 1 : 0; }
// Menu OK and cancel: the build's own keys unless the keys page bound others.
static int menu_key(int entry, int builtin) {
  const int32_t v = gameflag[entry];
  return v >= 1 && v <= KEY_COUNT ? v - 1 : builtin;
}
int MenuOKKey() { return menu_key(GF_BIND_OK, KEY_OK); }
int MenuCancelKey() { return menu_key(GF_BIND_CANCEL, KEY_CANCEL); }
int IsPushOKKey() { return IsPushKey(MenuOKKey()); }
int IsPushCancelKey() { return IsPushKey(MenuCancelKey()); }

static int s_lastEvent;  // type of the event taken by this frame's FPSWait

// Adds one to a play-time unit and reports whether it carried into the next one.
// A wild stored value (a damaged config) must not overflow: the largest int carries
// like 59 does.
static bool tick_unit(int32_t& unit) {
  if (unit == INT32_MAX) unit = 59;
  if (++unit < 60) return false;
  unit = 0;
  return true;
}

static void count_play_time() {
  int32_t* t = gameflag;
  if (!tick_unit(t[GF_PLAY_FRAMES])) return;
  if (!tick_unit(t[GF_PLAY_SECONDS])) return;
  if (!tick_unit(t[GF_PLAY_MINUTES])) return;
  if (t[GF_PLAY_HOURS] < PLAY_HOURS_MAX) t[GF_PLAY_HOURS]++;
}

static uint32_t s_frameMs = FRAME_MS;

void FPSSetSpeed(int percent) {
  const uint32_t normal = FRAME_MS;
  s_frameMs = percent >= SPEED_SLOWEST && percent < 100 ? normal * 100 / static_cast<uint32_t>(percent) : normal;
}

void FPSWait() {
  soundPlayCtrl();
  s_lastEvent = SysPollEvent();
  if (prvTickCount == 0) prvTickCount = SysTicks();
  uint32_t now = SysTicks();
  nowTick = now;
  // Unsigned arithmetic: a clock that jumped far behind prvTickCount ends the wait.
  while (prvTickCount + (s_frameMs - 1) - now <= 9998u) {
    SysDelay(1);
    now = SysTicks();
    nowTick = now;
  }
  prvTickCount = now;
  count_play_time();
}

int system_keys() {
  int result = 1;
#ifdef TG_GP2X
  bool quit = IsPressKey(KEY_START) && IsPressKey(KEY_L) && IsPressKey(KEY_R);
#else
  bool quit = s_lastEvent == SYS_EVENT_QUIT || IsPressKey(KEY_QUIT);
#endif
  // A stop request from the system (power-off) quits the normal way on both builds,
  // so the shutdown still stores the play time and settings.
  if (s_lastEvent == SYS_EVENT_TERM) quit = true;
  if (quit) {
    g_scene = 0;
    result = 0;
  }
  // 64-bit sums: a stored volume near the 32-bit limits must not overflow.
  if (IsPushKey(KEY_VOLUP)) {
    const int64_t v = static_cast<int64_t>(gameflag[GF_VOLUME]) + VOLUME_STEP;
    gameflag[GF_VOLUME] = static_cast<int32_t>(v > VOLUME_MAX ? int64_t{VOLUME_MAX} : v);
    Set_Volume(gameflag[GF_VOLUME]);
  }
  if (IsPushKey(KEY_VOLDOWN)) {
    const int64_t v = static_cast<int64_t>(gameflag[GF_VOLUME]) - VOLUME_STEP;
    gameflag[GF_VOLUME] = static_cast<int32_t>(v < 0 ? int64_t{0} : v);
    Set_Volume(gameflag[GF_VOLUME]);
  }
  return result;
}

int Set_Volume(int v) {
  soundSetVolumeBgm(v);
  soundSetVolumeAll(v);
  return 0;
}

// ---- the key bound to a key index, for the key hints the screens draw ----------
const char* KeyBoundName(int key) {
#ifdef TG_GP2X
  return key >= 0 && key < KEY_COUNT ? KeyIndexName(key) : "";
#else
  if (s_keymapCount >= 0) {
    for (int i = 0; i < s_keymapCount; i++)
      if (s_keymap[i][1] == key) return KeyCodeName(s_keymap[i][0]);
    return "";
  }
  for (const auto& m : kKeyboard)
    if (m.key == key) return SysKeyName(m.sk);
  return "";
#endif
}
