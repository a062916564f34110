// Options' keys page: every action (the four directions, rotate, jump, pause, menu
// OK and cancel) rebound by pressing the key — two keyboard keys per action where
// the build has a keyboard, and a pad button — with the reset to the defaults.
// Keyboard keys are written to keys.conf and bindings to save/config through the
// same library code as the settings command; a change that would leave a menu
// unusable is refused with the reason on the page.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "kit/function.h"
#include "kit/keymap.h"
#include "kit/sys.h"
#include "kit/text.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "scenes/option_page.h"
#include "shell/init.h"

enum Action { A_UP, A_DOWN, A_LEFT, A_RIGHT, A_ROTATE, A_JUMP, A_PAUSE, A_OK, A_CANCEL, ACTIONS };
enum { ROW_RESET = ACTIONS, ROW_BACK = ACTIONS + 1, ROWS = ACTIONS + 2 };
// The handheld has buttons only; the other builds have a keyboard.
#ifdef TG_GP2X
#define KEYBOARD 0
enum { COL_PAD = 0, COLS = 1 };
#else
#define KEYBOARD 1
enum { COL_KEY1 = 0, COL_KEY2 = 1, COL_PAD = 2, COLS = 3 };
#endif
enum {
  WAIT_FRAMES = 300, NOTICE_FRAMES = 240,
  TITLE_Y = 24, HEAD_Y = 40, ROWS_Y = 52, ROWS_PITCH = 13, CURSOR_X = 20, LABEL_X = 40,
  COL_X0 = 104, COL_PITCH = 64, NAME_CHARS = 9, NOTICE_Y = 200, HELP_Y = 229, SCREEN_MID = 160,
};

static const char* const kActionNames[ACTIONS] = {
  "UP", "DOWN", "LEFT", "RIGHT", "ROTATE", "JUMP", "PAUSE", "OK", "CANCEL",
};
static const char kKeysFile[] = "keys.conf";
static const char kConfigFile[] = "save/config";

static int32_t s_row, s_col;
static int32_t s_wait;          // frames left to press the key for the chosen cell, 0 when not waiting
static int32_t s_noticeFrames;  // frames the notice stays
static char s_notice[64];

static void notice(const char* text) {
  snprintf(s_notice, sizeof s_notice, "%s", text);
  s_noticeFrames = NOTICE_FRAMES;
}

// The key index each action uses now.
static void current_bindings(int32_t* b) {
  for (int a = A_UP; a <= A_PAUSE; a++) b[a] = gameflag[GF_BIND_UP + a];
  b[A_OK] = MenuOKKey();
  b[A_CANCEL] = MenuCancelKey();
}

static bool reserved_key(int key) { return key == KEY_VOLUP || key == KEY_VOLDOWN || key == KEY_QUIT; }

// Keyboard table: keys.conf's rows, or the built-in table.
static int32_t s_table[KEYMAP_MAX][2];
static int s_rows;

static void read_table() {
#if KEYBOARD
  int fromFile = 0;
  s_rows = KeyMapCurrent(kKeysFile, s_table, &fromFile);
#else
  s_rows = 0;
#endif
}

// Keyboard keys feeding key index `key` in table t (at most `max`, in table order).
static int keys_of(const int32_t (*t)[2], int rows, int key, int* codes, int max) {
  int n = 0;
  for (int i = 0; i < rows && n < max; i++)
    if (t[i][1] == key) codes[n++] = t[i][0];
  return n;
}

// Why bindings b with keyboard table t would leave a menu (or the pause window)
// out of reach; nullptr when they would not.
static const char* lockout(const int32_t* b, const int32_t (*t)[2], int rows) {
  static char why[64];
  static const int kMenu[] = {A_UP, A_DOWN, A_LEFT, A_RIGHT, A_OK, A_CANCEL, A_PAUSE};
  for (int m : kMenu) {
    if (b[m] < 0 || b[m] >= KEY_COUNT || reserved_key(b[m])) {
      snprintf(why, sizeof why, "%s CANNOT USE THAT KEY", kActionNames[m]);
      return why;
    }
    int code;
    if (KEYBOARD && keys_of(t, rows, b[m], &code, 1) == 0) {
      snprintf(why, sizeof why, "%s WOULD HAVE NO KEY", kActionNames[m]);
      return why;
    }
  }
  // Menus need six different keys; the pause key must not also move, turn or jump.
  static const int kApart[][2] = {
    {A_UP, A_DOWN}, {A_UP, A_LEFT}, {A_UP, A_RIGHT}, {A_UP, A_OK}, {A_UP, A_CANCEL},
    {A_DOWN, A_LEFT}, {A_DOWN, A_RIGHT}, {A_DOWN, A_OK}, {A_DOWN, A_CANCEL},
    {A_LEFT, A_RIGHT}, {A_LEFT, A_OK}, {A_LEFT, A_CANCEL}, {A_RIGHT, A_OK}, {A_RIGHT, A_CANCEL},
    {A_OK, A_CANCEL},
    {A_PAUSE, A_UP}, {A_PAUSE, A_DOWN}, {A_PAUSE, A_LEFT}, {A_PAUSE, A_RIGHT}, {A_PAUSE, A_ROTATE},
    {A_PAUSE, A_JUMP},
  };
  for (const auto& p : kApart)
    if (b[p[0]] == b[p[1]]) {
      snprintf(why, sizeof why, "%s AND %s WOULD SHARE A KEY", kActionNames[p[0]], kActionNames[p[1]]);
      return why;
    }
  return nullptr;
}

static void store_bindings(const int32_t* b) {
  for (int a = A_UP; a <= A_PAUSE; a++) gameflag[GF_BIND_UP + a] = b[a];
  gameflag[GF_BIND_OK] = b[A_OK] == KEY_OK ? 0 : b[A_OK] + 1;
  gameflag[GF_BIND_CANCEL] = b[A_CANCEL] == KEY_CANCEL ? 0 : b[A_CANCEL] + 1;
  SaveGameFlag(kConfigFile);
}

// Pad button `button` for the chosen action: the action takes the key index the
// button feeds.
static void bind_button(int action, int button) {
  const int key = PadButtonKey(button);
  if (key < 0 || reserved_key(key) || key == KEY_CLICK) {
    notice("THAT BUTTON CANNOT BE BOUND");
    return;
  }
  int32_t b[ACTIONS];
  current_bindings(b);
  b[action] = key;
  if (const char* why = lockout(b, s_table, s_rows)) {
    soundPlaySe(SE_MISSING);
    notice(why);
    return;
  }
  store_bindings(b);
  notice("BOUND");
}

#if KEYBOARD
// Keyboard key `code` as the chosen action's key in `slot` (0 or 1): it feeds the
// action's key index from now on, and the key that held the slot feeds nothing.
static void bind_keyboard(int action, int slot, int code) {
  int32_t b[ACTIONS];
  current_bindings(b);
  const int key = b[action];
  int codes[2] = {-1, -1};
  keys_of(s_table, s_rows, key, codes, 2);
  const int old = codes[slot];
  if (old == code || codes[1 - slot] == code) {
    notice("ALREADY BOUND");
    return;
  }
  int32_t next[KEYMAP_MAX][2];
  int rows = 0;
  for (int i = 0; i < s_rows; i++) {
    if (s_table[i][0] == code && reserved_key(s_table[i][1])) {
      soundPlaySe(SE_MISSING);
      notice("THAT KEY IS FOR VOLUME OR QUIT");
      return;
    }
    if (s_table[i][0] == code || s_table[i][0] == old) continue;
    next[rows][0] = s_table[i][0];
    next[rows][1] = s_table[i][1];
    rows++;
  }
  if (rows == KEYMAP_MAX) {
    notice("TOO MANY KEYS");
    return;
  }
  next[rows][0] = code;
  next[rows][1] = key;
  rows++;
  if (const char* why = lockout(b, next, rows)) {
    soundPlaySe(SE_MISSING);
    notice(why);
    return;
  }
  if (KeyMapWrite(kKeysFile, code, key) != 0 || (old > 0 && KeyMapWrite(kKeysFile, old, -1) != 0)) {
    notice("KEYS.CONF CANNOT BE WRITTEN");
  } else {
    notice("BOUND");
  }
  KeyMapLoad(kKeysFile);
  read_table();
}
#endif

static void reset_keys() {
  int32_t b[ACTIONS];
  for (int a = A_UP; a <= A_PAUSE; a++) b[a] = config_default(GF_BIND_UP + a);
  b[A_OK] = KEY_OK;
  b[A_CANCEL] = KEY_CANCEL;
  store_bindings(b);
#if KEYBOARD
  KeyMapReset(kKeysFile);
  KeyMapLoad(kKeysFile);
  read_table();
#endif
  notice("KEYS RESET");
}

void keys_page_open() {
  s_row = s_col = 0;
  s_wait = s_noticeFrames = 0;
  s_notice[0] = '\0';
  read_table();
}

// While waiting: the first key (keyboard column) or button (pad column) pressed.
static void wait_step() {
  if (--s_wait <= 0) {
    notice("NOTHING PRESSED");
    return;
  }
  if (s_col == COL_PAD) {
    const int button = PadButtonPushed();
    if (button < 0) return;
    s_wait = 0;
    bind_button(s_row, button);
    return;
  }
#if KEYBOARD
  const int code = KeyCodePushed();
  if (code <= 0) return;
  s_wait = 0;
  bind_keyboard(s_row, s_col, code);
#endif
}

int keys_page_keys() {
  if (s_noticeFrames > 0) s_noticeFrames--;
  if (s_wait > 0) {
    wait_step();
    return 1;
  }
  opt_step(&s_row, ROWS, GF_BIND_UP, GF_BIND_DOWN);
  opt_step(&s_col, COLS, GF_BIND_LEFT, GF_BIND_RIGHT);
  if (IsPushCancelKey()) {
    soundPlaySe(SE_CURSOR);
    return 0;
  }
  if (IsPushOKKey()) {
    soundPlaySe(SE_CURSOR);
    if (s_row == ROW_BACK) return 0;
    if (s_row == ROW_RESET) {
      reset_keys();
    } else {
      s_wait = WAIT_FRAMES;
      s_noticeFrames = 0;
    }
  }
  return 1;
}

// A key name as the page shows it: capitals, cut to the column; keypad keys ("[8]")
// as "KP 8".
static void cell_text(char* out, size_t size, const char* name) {
  char kp[16];
  const size_t len = name ? strlen(name) : 0;
  if (len > 2 && len < sizeof kp - 3 && name[0] == '[' && name[len - 1] == ']') {
    snprintf(kp, sizeof kp, "KP %.*s", static_cast<int>(len - 2), name + 1);
    name = kp;
  }
  snprintf(out, size, "%.*s", NAME_CHARS, name && *name ? name : "-");
  for (char* p = out; *p; p++) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
}

// What feeds key index `key` on the pad: the handheld's button of that name; on the
// other builds the stick for the four directions, else the gamepad's button number.
static void pad_text(char* out, size_t size, int key) {
#if KEYBOARD
  if (key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT || key == KEY_RIGHT) {
    snprintf(out, size, "STICK");
    return;
  }
  for (int b = 0; b < SYS_JOY_BUTTONS; b++)
    if (PadButtonKey(b) == key) {
      snprintf(out, size, "BUTTON %d", b + 1);
      return;
    }
  snprintf(out, size, "-");
#else
  cell_text(out, size, KeyIndexName(key));
#endif
}

void keys_page_drow(int cursorFrame) {
  opt_page_frame("KEYS");
  static const char* const kHeads[COLS] = {
#if KEYBOARD
    "KEY 1", "KEY 2",
#endif
    "PAD",
  };
  for (int c = 0; c < COLS; c++) BltText(OPT_SLOT_TEXT, COL_X0 + COL_PITCH * c, HEAD_Y, kHeads[c], TEXT_GREY);
  int32_t b[ACTIONS];
  current_bindings(b);
  char cell[16];
  for (int r = 0; r < ROWS; r++) {
    const int y = ROWS_Y + ROWS_PITCH * r;
    const char* label = r < ACTIONS ? kActionNames[r] : r == ROW_RESET ? "RESET TO DEFAULTS" : "BACK";
    BltText(OPT_SLOT_TEXT, LABEL_X, y, label, r == s_row && r >= ACTIONS ? TEXT_LIGHT : TEXT_PLAIN);
    if (r >= ACTIONS) continue;
    for (int c = 0; c < COLS; c++) {
      const bool chosen = r == s_row && c == s_col;
      if (chosen && s_wait > 0) {
        if ((s_wait / 15) % 2 == 0) BltText(OPT_SLOT_TEXT, COL_X0 + COL_PITCH * c, y, "PRESS", TEXT_LIGHT);
        continue;
      }
      if (c == COL_PAD) {
        pad_text(cell, sizeof cell, b[r]);
      } else {
#if KEYBOARD
        int codes[2] = {-1, -1};
        keys_of(s_table, s_rows, b[r], codes, 2);
        cell_text(cell, sizeof cell, codes[c] > 0 ? KeyCodeName(codes[c]) : "");
#endif
      }
      BltText(OPT_SLOT_TEXT, COL_X0 + COL_PITCH * c, y, cell, chosen ? TEXT_LIGHT : TEXT_PLAIN);
    }
  }
  opt_cursor(CURSOR_X, ROWS_Y + ROWS_PITCH * s_row - 4, cursorFrame);
  if (s_wait > 0)
    BltTextCentred(OPT_SLOT_TEXT, SCREEN_MID, NOTICE_Y, "PRESS THE NEW KEY", TEXT_LIGHT);
  else if (s_noticeFrames > 0)
    BltTextCentred(OPT_SLOT_TEXT, SCREEN_MID, NOTICE_Y, s_notice, TEXT_LIGHT);
  BltTextCentred(OPT_SLOT_TEXT, SCREEN_MID, HELP_Y, "OK: PRESS A NEW KEY   CANCEL: BACK", TEXT_PLAIN);
}
