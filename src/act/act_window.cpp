// Pause window of sub-state 4: resume, retry and quit, and, when they apply, undo a
// turn, show the way and skip the stage; its keys, its animated cursor drawn under
// the menu picture, and the stage's idea line under the window.
#include "act/act.h"

#include <cstdio>

#include "act/act_assist.h"
#include "kit/function.h"
#include "kit/text.h"
#include "kit/util_snd.h"
#include "shell/init.h"

enum WindowRow { ROW_RESUME, ROW_RETRY, ROW_QUIT, ROW_UNDO, ROW_WAY, ROW_SKIP, ROWS_MAX };
enum { BASE_ROWS = 3 };
enum {
  CURSOR_X = 100, CURSOR_Y = 72, ROW_H = 32, CURSOR_SIZE = 16,
  CURSOR_TICKS = 10, CURSOR_FRAMES = 4,
  // The longer window (menu2.bmp): rows 20 pixels apart, drawn here with the
  // cursor over the picture, and the idea inside the panel under them.
  LONG_Y = 56, LONG_H = 20, LABEL_X = 126, LABEL_DY = 4,
  IDEA_X = 160, IDEA_Y = 184, LONG_IDEA_Y = 182,
};

// The rows shown now, in order: the three of every window, then the assists that
// apply (a turn to undo, a shipped run to show, the skip after repeated misses).
static int rows_shown(int* rows) {
  int n = 0;
  rows[n++] = ROW_RESUME;
  rows[n++] = ROW_RETRY;
  rows[n++] = ROW_QUIT;
  if (assist_undo_count() > 0) rows[n++] = ROW_UNDO;
  if (assist_way_available()) rows[n++] = ROW_WAY;
  if (assist_skip_offered()) rows[n++] = ROW_SKIP;
  return n;
}

// demo[0] is the place of the cursor among the rows shown, demo[1] the cursor
// animation counter; both are set to 0 when the window opens.
void window_keys() {
  int rows[ROWS_MAX];
  const int n = rows_shown(rows);
  int& place = demo[0];
  if (place < 0 || place >= n) place = 0;
  if (IsPushKey(gameflag[GF_BIND_UP])) {
    soundPlaySe(SE_CURSOR);
    place = place <= 0 ? n - 1 : place - 1;
  } else if (IsPushKey(gameflag[GF_BIND_DOWN])) {
    soundPlaySe(SE_CURSOR);
    place = place >= n - 1 ? 0 : place + 1;
  }
  // Cancel decides a frame with OK and Cancel both pushed: the window then closes
  // with nothing else changed (no retry music flag, no next scene).
  if (IsPushCancelKey()) {
    sn = SN_PLAY;
    return;
  }
  if (!IsPushOKKey()) return;
  switch (rows[place]) {
    case ROW_RESUME:
      sn = SN_PLAY;
      break;
    case ROW_RETRY:
      assist_note_miss();
      gameflag[GF_KEEP_MUSIC] = 1;
      sn = SN_LEAVE;
      break;
    case ROW_UNDO:
      assist_undo();
      break;
    case ROW_WAY:
      assist_way_start();
      break;
    case ROW_SKIP:
      assist_skip();
      break;
    default:
      g_scene = gameflag[GF_FROM_SELECT] == 1 ? SCENE_STAGESELECT : SCENE_TITLE;
      sn = SN_LEAVE;
      break;
  }
}

static const char* row_label(int row, char* buf, int size) {
  switch (row) {
    case ROW_RESUME: return "CONTINUE";
    case ROW_RETRY: return "RETRY";
    case ROW_QUIT: return "QUIT";
    case ROW_UNDO:
      snprintf(buf, size, "UNDO TURN (%d)", assist_undo_count());
      return buf;
    case ROW_WAY: return "SHOW THE WAY";
    default: return "SKIP STAGE";
  }
}

void window_disp() {
  int frame = demo[1] / CURSOR_TICKS;
  if (frame < 0 || frame >= CURSOR_FRAMES) frame = 0;
  int rows[ROWS_MAX];
  const int n = rows_shown(rows);
  const int place = demo[0] >= 0 && demo[0] < n ? demo[0] : 0;
  if (n == BASE_ROWS) {
    BltRect(SLOT_STAR, CURSOR_X, CURSOR_Y + ROW_H * place, CURSOR_SIZE * frame, 0, CURSOR_SIZE, CURSOR_SIZE);
    Blt(SLOT_MENU, 0, 0);
    act_drow_stage_idea(IDEA_X, IDEA_Y);
  } else {
    Blt(SLOT_MENU2, 0, 0);
    BltRect(SLOT_STAR, CURSOR_X, LONG_Y + LONG_H * place, CURSOR_SIZE * frame, 0, CURSOR_SIZE, CURSOR_SIZE);
    char buf[32];
    for (int i = 0; i < n; i++)
      BltText(SLOT_LETTERS, LABEL_X, LONG_Y + LONG_H * i + LABEL_DY, row_label(rows[i], buf, sizeof buf),
              rows[i] >= ROW_UNDO ? TEXT_LIGHT : TEXT_PLAIN);
    act_drow_stage_idea(IDEA_X, LONG_IDEA_Y);
  }
  demo[1] = demo[1] >= CURSOR_TICKS * CURSOR_FRAMES - 1 ? 0 : demo[1] + 1;
}
