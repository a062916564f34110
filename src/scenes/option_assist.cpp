// Options' assist page: game speed 100..50 %, rotate hold or toggle, and the
// ghost switch; plus the page frame and cursor the options' pages share.
#include <cstdio>

#include "kit/function.h"
#include "kit/text.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "scenes/option_page.h"

// Runs the options scene's assist page: init copies speed, rotate toggle and ghost from the flag
// table into file statics, the keys step edits them, drow shows them, and store writes them back.
// The frame, cursor and wrapping step helpers here are shared with the keys page. The keys step
// returns 0 when OK is pushed on BACK or cancel is pushed. Nothing reaches the flag table until
// store runs.
enum AssistRow { AR_SPEED = 0, AR_ROTATE = 1, AR_GHOST = 2, AR_BACK = 3, AR_COUNT = 4 };
enum {
  SPEED_MIN = 50, SPEED_MAX = 100, SPEED_STEP = 10,
  ROWS_Y = 60, ROWS_PITCH = 16, CURSOR_X = 40, LABEL_X = 60, VALUE_X = 180, LABEL_DY = 4,
  TITLE_Y = 24, NOTE_Y = 150, NOTE_PITCH = 10, HELP_Y = 229, SCREEN_MID = 160,
};

static int32_t s_row;
static int32_t s_speed, s_toggle, s_ghost;

void opt_page_frame(const char* title) {
  Blt(OPT_SLOT_PAGE, 0, 0);
  BltTextCentred(OPT_SLOT_TEXT, SCREEN_MID, TITLE_Y, title, TEXT_LIGHT);
}

void opt_cursor(int x, int y, int frame) {
  BltRect(OPT_SLOT_CURSOR, x, y, OPT_CURSOR_SIZE * frame, 0, OPT_CURSOR_SIZE, OPT_CURSOR_SIZE);
}

void opt_step(int32_t* v, int count, int back, int on) {
  // Back wraps by adding count - 1, so the modulo never sees a negative value: with count 4, 0
  // goes to 3, and forward from 3 goes to 0.
  if (IsPushKey(gameflag[back])) {
    soundPlaySe(SE_CURSOR);
    *v = (*v + count - 1) % count;
  } else if (IsPushKey(gameflag[on])) {
    soundPlaySe(SE_CURSOR);
    *v = (*v + 1) % count;
  }
}

// The stored speed as the game uses it: anything outside 50..100 is full speed.
static int32_t stored_speed() {
  const int32_t v = gameflag[GF_SPEED];
  // Rounds down to a step of 10: 75 gives 70, while 49 or 120 give 100.
  return v >= SPEED_MIN && v <= SPEED_MAX ? v - v % SPEED_STEP : SPEED_MAX;
}

void assist_page_init() {
  s_row = AR_SPEED;
  s_speed = stored_speed();
  // Any flag value other than 1 reads as off, so store writes back only 0 or 1.
  s_toggle = gameflag[GF_ROTATE_TOGGLE] == 1;
  s_ghost = gameflag[GF_GHOST] == 1;
}

void assist_page_store() {
  gameflag[GF_SPEED] = s_speed;
  gameflag[GF_ROTATE_TOGGLE] = s_toggle;
  gameflag[GF_GHOST] = s_ghost;
}

// Left (-1) or right (+1) on the row under the cursor.
static void change(int step) {
  soundPlaySe(SE_CURSOR);
  switch (s_row) {
    case AR_SPEED:
      // Speed clamps instead of wrapping: left at 50 stays 50, right at 100 stays 100.
      s_speed += step * SPEED_STEP;
      if (s_speed < SPEED_MIN) s_speed = SPEED_MIN;
      if (s_speed > SPEED_MAX) s_speed = SPEED_MAX;
      break;
    // Left always sets hold or off and right toggle or on, whatever the current value.
    case AR_ROTATE: s_toggle = step > 0; break;
    case AR_GHOST: s_ghost = step > 0; break;
    default: break;
  }
}

int assist_page_keys() {
  opt_step(&s_row, AR_COUNT, GF_BIND_UP, GF_BIND_DOWN);
  if (IsPushKey(gameflag[GF_BIND_LEFT])) change(-1);
  else if (IsPushKey(gameflag[GF_BIND_RIGHT])) change(1);
  // OK closes the page only on the BACK row, and cancel closes it from any row. The row is reset
  // so the page reopens on speed.
  if ((IsPushOKKey() && s_row == AR_BACK) || IsPushCancelKey()) {
    soundPlaySe(SE_CURSOR);
    s_row = AR_SPEED;
    return 0;
  }
  return 1;
}

void assist_page_drow(int cursorFrame) {
  opt_page_frame("ASSIST");
  char speed[16];
  snprintf(speed, sizeof speed, "%d %%", s_speed);
  // Only the speed value can be drawn light, and only while it is below 100.
  const struct { const char* label; const char* value; int assist; } rows[AR_COUNT] = {
    {"GAME SPEED", speed, s_speed < SPEED_MAX},
    {"ROTATE", s_toggle ? "TOGGLE" : "HOLD", 0},
    {"GHOST", s_ghost ? "ON" : "OFF", 0},
    {"BACK", "", 0},
  };
  for (int r = 0; r < AR_COUNT; r++) {
    const int y = ROWS_Y + ROWS_PITCH * r;
    BltText(OPT_SLOT_TEXT, LABEL_X, y + LABEL_DY, rows[r].label, TEXT_PLAIN);
    BltText(OPT_SLOT_TEXT, VALUE_X, y + LABEL_DY, rows[r].value, rows[r].assist ? TEXT_LIGHT : TEXT_PLAIN);
  }
  // The cursor sits at the row's top, and labels are drawn LABEL_DY lower.
  opt_cursor(CURSOR_X, ROWS_Y + ROWS_PITCH * s_row, cursorFrame);
  static const char* const kNotes[] = {
    "TOGGLE: PUSH ROTATE ONCE, THEN PUSH A WALL.",
    "GHOST: YOUR BEST RUN PLAYS BESIDE YOU.",
    "A SLOWER SPEED, AN UNDO OR SHOWING THE WAY",
    "MARK A CLEAR \"ASSISTED\": IT KEEPS NO RECORD.",
  };
  for (int i = 0; i < 4; i++) BltText(OPT_SLOT_TEXT, 34, NOTE_Y + NOTE_PITCH * i, kNotes[i], TEXT_GREY);
  BltTextCentred(OPT_SLOT_TEXT, SCREEN_MID, HELP_Y, "LEFT/RIGHT: CHANGE   CANCEL: BACK", TEXT_PLAIN);
}
