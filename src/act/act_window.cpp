// Pause window of sub-state 4: the three-row menu (resume, retry, quit), its keys and
// its animated cursor drawn under the menu picture.
#include "act/act.h"

#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"

enum { ROW_RESUME = 0, ROW_RETRY = 1, ROW_QUIT = 2, ROWS = 3 };
enum {
  CURSOR_X = 100, CURSOR_Y = 72, ROW_H = 32, CURSOR_SIZE = 16,
  CURSOR_TICKS = 10, CURSOR_FRAMES = 4,
};

// demo[0] is the row, demo[1] the cursor animation counter; both are set to 0 when
// the window opens.
void window_keys() {
  int& row = demo[0];
  if (IsPushKey(gameflag[GF_BIND_UP])) {
    soundPlaySe(SE_CURSOR);
    row = row <= 0 ? ROWS - 1 : row - 1;
  } else if (IsPushKey(gameflag[GF_BIND_DOWN])) {
    soundPlaySe(SE_CURSOR);
    row = row >= ROWS - 1 ? 0 : row + 1;
  }
  // Cancel decides a frame with OK and Cancel both pushed: the window then closes
  // with nothing else changed (no retry music flag, no next scene).
  if (IsPushCancelKey()) {
    sn = SN_PLAY;
    return;
  }
  if (IsPushOKKey()) {
    switch (row) {
      case ROW_RESUME:
        sn = SN_PLAY;
        break;
      case ROW_RETRY:
        gameflag[GF_KEEP_MUSIC] = 1;
        sn = SN_LEAVE;
        break;
      default:
        g_scene = gameflag[GF_FROM_SELECT] == 1 ? SCENE_STAGESELECT : SCENE_TITLE;
        sn = SN_LEAVE;
        break;
    }
  }
}

void window_disp() {
  int frame = demo[1] / CURSOR_TICKS;
  if (frame < 0 || frame >= CURSOR_FRAMES) frame = 0;
  BltRect(SLOT_STAR, CURSOR_X, CURSOR_Y + ROW_H * demo[0], CURSOR_SIZE * frame, 0, CURSOR_SIZE, CURSOR_SIZE);
  Blt(SLOT_MENU, 0, 0);
  demo[1] = demo[1] >= CURSOR_TICKS * CURSOR_FRAMES - 1 ? 0 : demo[1] + 1;
}
