// Stage select scene: the 5 x 10 grid of one world's stages with each stage's goal
// count, the records, targets and medals of the stage under the cursor, the run code
// of its best-time replay on request, and starts in from-stage-select mode.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kit/dconv.h"
#include "act/runcode.h"
#include "kit/function.h"
#include "kit/text.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "shell/init.h"
#include "shell/records.h"
#include "shell/scene.h"
#include "shell/stagelook.h"

enum { SLOT_LAYOUT = 2, SLOT_SHEET = 3, SLOT_BACK = 5, SLOT_CUTIN = 6, SLOT_TEXT = 7, SLOT_LETTERS = 8, SLOT_FONT = 18,
       SLOT_FRAME = 109 };

// The run-code panel over the stage's details: a dark box with the code in lines.
enum {
  CODE_PANEL_X = 8, CODE_PANEL_Y = 128, CODE_PANEL_W = 304, CODE_PANEL_H = 96,
  CODE_LINE_CHARS = 48, CODE_LINE_PITCH = 10, CODE_LINES_MAX = 6,
  PANEL_INK = 249,          // the palette's black
};
// The code shown is also written here, for copying it out of the game folder (the
// browser page offers it as a link).
static const char kRunCodeFile[] = "run-code.txt";

enum {
  BACK_ROW = 10,            // cursor row of the back item
  ROWS = 11,
  TARGET_SIZE = 1024,
  SCROLL_WRAP = 101, CURSOR_FRAMES = 40, CURSOR_FRAME_LEN = 10, CURSOR_SIZE = 16,
  TILE_PITCH = 100, TILES_X = 5, TILES_Y = 4,
  DIGIT_W = 10, DIGIT_H = 8, LABEL_W = 200, LABEL_H = 8,
  GRID_X = 15, GRID_Y = 32, GRID_COL_PITCH = 64, GRID_ROW_PITCH = 8, GRID_STRIP_W = 41, GRID_STRIP_H = 7,
  GRID_STRIP_SRC_Y = 96,
  MEDAL_SIZE = 32, SPARKLE_W = 5, SPARKLE_H = 7, SPARKLE_SRC_X = 32, SPARKLE_SRC_Y = 37,
  CUTIN_SIZE = 32,
  NAME_X = 214,             // the stage's name, centred right of its number
};

// Medal pictures in the sheet (slot 3).
static const struct { int x, y; } kMedalUnearned = {0, 32};
static const struct { int x, y; } kMedalEarned[3] = {
  {0, 64},    // time
  {32, 64},   // rotations
  {64, 64},   // secret
};
// Screen rows of the three medals and their sparkles.
static const int kMedalY[3] = {138, 170, 202};

static int32_t csl[2];
static int32_t a[2];
static int32_t scene_exit;
static int32_t target_save[TARGET_SIZE];
static int32_t code_shown;                       // the run-code panel is open
static char code_text[RUNCODE_TEXT_MAX + 1];     // its code, "" when the stage has no replay

static int32_t cursor_stage() { return csl[0] + STAGES_PER_AREA * csl[1] + 1; }

static void stageselect_init_save_data() {
  gameflag[GF_STAGE] = cursor_stage();
  front_init_save_data(gameflag[GF_STAGE]);
}

// Goals of record index s (world offset + stage) that are reached.
static int time_goal(int s) { return target_save[GF_BEST_TIME + s] >= gameflag[GF_BEST_TIME + s]; }
static int rotation_goal(int s) { return target_save[GF_FEWEST_ROT + s] >= gameflag[GF_FEWEST_ROT + s]; }
static int secret_goal(int s) { return gameflag[GF_SECRET + s] != 0; }

static void stageselect_init() {
  a[0] = a[1] = 0;
  csl[0] = csl[1] = 0;
  scene_exit = 1;
  for (auto& t : target_save) t = 0;
  // A stored stage number outside 1..50 puts the cursor on the nearest stage.
  int32_t g = gameflag[GF_STAGE];
  if (g < 1) g = 1;
  if (g > STAGES_PER_WORLD) g = STAGES_PER_WORLD;
  if (g % STAGES_PER_AREA != 0) {
    csl[0] = g % STAGES_PER_AREA - 1;
    csl[1] = g / STAGES_PER_AREA;
  } else {
    csl[1] = g / STAGES_PER_AREA - 1;
    csl[0] = STAGES_PER_AREA - 1;
  }
  static const struct { int slot; const char* file; int keyed; } kSlots[] = {
    {SLOT_LAYOUT, "image/title/stageselect.bmp", 1},
    {SLOT_SHEET, "image/title/scl.bmp", 1},
    {SLOT_BACK, "image/title/potion_bak.bmp", 0},
    {SLOT_CUTIN, "image/player/cutin.bmp", 1},
    {SLOT_FONT, "image/sys/fonts2.bmp", 1},
    {SLOT_FRAME, "image/sys/waku.bmp", 1},
  };
  for (const auto& s : kSlots) LoadBitmap(s.file, s.slot, s.keyed);
  char text_sheet[32];
  snprintf(text_sheet, sizeof text_sheet, "image/sys/stagetext%d.bmp", static_cast<int>(front_world()));
  LoadBitmap(text_sheet, SLOT_TEXT, 1);
  LoadFile("save/target", target_save, sizeof target_save);
  TextLoad(SLOT_LETTERS);
  code_shown = 0;
  if (gameflag[GF_AREA_MUSIC] == 0) soundPlayBgm(BGM_TITLE);
  gameflag[GF_AREA_MUSIC] = 0;
}

static void stageselect_start() {
  ResetGameFlag2();
  stageselect_init_save_data();
  gameflag[GF_TITLE_STAGE] = TITLE_STAGE_NONE;
  gameflag[GF_REPLAY_PLAY] = 0;
  gameflag[GF_AREA_MUSIC] = 1;
  gameflag[GF_MAP_VIEW] = 0;
  gameflag[GF_RUN_MODE] = 0;
  gameflag[GF_FROM_SELECT] = 1;
  front_write_start_files();
  gameflag[GF_SCENE_CODE] = SC_CODE_STAGE;
  g_scene = SCENE_ACT;
  scene_exit = 0;
}

static void to_title() {
  g_scene = SCENE_TITLE;
  scene_exit = 0;
}

// Opens or closes the run-code panel of the stage under the cursor.
static void toggle_code() {
  soundPlaySe(SE_CURSOR);
  code_shown = !code_shown;
  if (!code_shown) {
    remove(kRunCodeFile);
    return;
  }
  const int len = runcode_of_stored(front_world(), cursor_stage(), RUNCODE_KIND_TIME, code_text, sizeof code_text);
  if (len <= 0) {
    code_text[0] = 0;
    return;
  }
  code_text[len] = '\n';
  SaveFile(kRunCodeFile, code_text, len + 1);
  code_text[len] = 0;
}

static void stageselect_keys() {
  // The pause key shows the run code; while it shows, pause or cancel closes it.
  if (code_shown) {
    if (IsPushKey(gameflag[GF_BIND_PAUSE]) || IsPushCancelKey()) toggle_code();
    return;
  }
  if (IsPushKey(gameflag[GF_BIND_PAUSE]) && csl[0] != BACK_ROW) {
    toggle_code();
    return;
  }
  if (IsPushKey(gameflag[GF_BIND_UP])) {
    soundPlaySe(SE_CURSOR);
    csl[0] = csl[0] == 0 ? ROWS - 1 : csl[0] - 1;
  } else if (IsPushKey(gameflag[GF_BIND_DOWN])) {
    soundPlaySe(SE_CURSOR);
    csl[0] = csl[0] == ROWS - 1 ? 0 : csl[0] + 1;
  }
  if (IsPushKey(gameflag[GF_BIND_LEFT])) {
    soundPlaySe(SE_CURSOR);
    csl[1] = csl[1] == 0 ? AREAS - 1 : csl[1] - 1;
  } else if (IsPushKey(gameflag[GF_BIND_RIGHT])) {
    soundPlaySe(SE_CURSOR);
    csl[1] = csl[1] == AREAS - 1 ? 0 : csl[1] + 1;
  }
  if (IsPushOKKey()) {
    if (csl[0] == BACK_ROW) {
      to_title();
    } else {
      stageselect_start();
      return;
    }
  }
  if (IsPushCancelKey()) to_title();
}

static void draw_cursor(int x, int y) {
  BltRect(SLOT_SHEET, x, y, CURSOR_SIZE * (a[1] / CURSOR_FRAME_LEN), 0, CURSOR_SIZE, CURSOR_SIZE);
}

static void draw_sparkle(int x, int y) {
  BltRect(SLOT_SHEET, x, y, SPARKLE_SRC_X + SPARKLE_W * ((a[0] / 10) % 2), SPARKLE_SRC_Y, SPARKLE_W, SPARKLE_H);
}

// Medal m (0 time, 1 rotations, 2 secret): the earned picture with two sparkles,
// or the unearned one.
static void draw_medal(int m, int earned) {
  const int y = kMedalY[m];
  if (!earned) {
    BltRect(SLOT_SHEET, 0, y, kMedalUnearned.x, kMedalUnearned.y, MEDAL_SIZE, MEDAL_SIZE);
    return;
  }
  BltRect(SLOT_SHEET, 0, y, kMedalEarned[m].x, kMedalEarned[m].y, MEDAL_SIZE, MEDAL_SIZE);
  draw_sparkle(5, y + 4);
  draw_sparkle(20, y + 14);
}

static void draw_details() {
  const int32_t n = cursor_stage();
  const int s = front_world_offset() + n;
  BltNumericImage(front_world(), 1, 74, 135, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  BltNumericImage(n, 2, 92, 135, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  stage_text_draw(SLOT_TEXT, n, STAGE_TEXT_NAME_SMALL, NAME_X, 135);
  draw_cursor(GRID_COL_PITCH * csl[1], 28 + GRID_ROW_PITCH * csl[0]);
  record_draw_time(SLOT_FONT, gameflag[GF_BEST_TIME + s], 190, 148);
  record_draw_rot(SLOT_FONT, gameflag[GF_FEWEST_ROT + s], 190, 178);
  if (gameflag[GF_FEWEST_ROT + s] != NO_ROTATION_RECORD) {
    int sx, sy;
    stage_icon_source(front_world(), n, &sx, &sy);
    BltRect(SLOT_CUTIN, 250, 180, sx, sy, CUTIN_SIZE, CUTIN_SIZE);
  }
  front_draw_time(SLOT_FONT, target_save[GF_BEST_TIME + s], 190, 156);
  BltNumericImage2(target_save[GF_FEWEST_ROT + s], 2, 190, 186, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  draw_medal(0, time_goal(s));
  draw_medal(1, rotation_goal(s));
  BltRect(SLOT_FONT, 190, 214, 0, secret_goal(s) ? 176 : 168, LABEL_W, LABEL_H);
  draw_medal(2, secret_goal(s));
}

static void draw_code_panel() {
  FillRect(CODE_PANEL_X, CODE_PANEL_Y, CODE_PANEL_W, CODE_PANEL_H, PANEL_INK);
  char title[64];
  snprintf(title, sizeof title, "RUN CODE OF STAGE %d-%d, BEST TIME", static_cast<int>(front_world()),
           static_cast<int>(cursor_stage()));
  BltTextCentred(SLOT_LETTERS, SCREEN_W / 2, CODE_PANEL_Y + 6, title, TEXT_LIGHT);
  const int len = static_cast<int>(strlen(code_text));
  if (len == 0) {
    BltTextCentred(SLOT_LETTERS, SCREEN_W / 2, CODE_PANEL_Y + 36, "NO REPLAY YET: CLEAR THE STAGE FIRST", TEXT_PLAIN);
  }
  for (int line = 0; line < CODE_LINES_MAX && CODE_LINE_CHARS * line < len; line++) {
    char part[CODE_LINE_CHARS + 1] = {0};
    memcpy(part, code_text + CODE_LINE_CHARS * line, static_cast<size_t>(std::min<int>(CODE_LINE_CHARS, len - CODE_LINE_CHARS * line)));
    BltText(SLOT_LETTERS, CODE_PANEL_X + 8, CODE_PANEL_Y + 20 + CODE_LINE_PITCH * line, part, TEXT_PLAIN);
  }
  if (len > CODE_LINE_CHARS * CODE_LINES_MAX)
    BltTextCentred(SLOT_LETTERS, SCREEN_W / 2, CODE_PANEL_Y + CODE_PANEL_H - 20, "(WHOLE CODE IN RUN-CODE.TXT)", TEXT_GREY);
  BltTextCentred(SLOT_LETTERS, SCREEN_W / 2, CODE_PANEL_Y + CODE_PANEL_H - 10, "PAUSE OR CANCEL: CLOSE", TEXT_GREY);
}

static void stageselect_drow() {
  ClearSecondary();
  a[0] = (a[0] + 1) % SCROLL_WRAP;
  a[1] = (a[1] + 1) % CURSOR_FRAMES;
  for (int i = 0; i < TILES_X; i++)
    for (int j = 0; j < TILES_Y; j++) Blt(SLOT_BACK, TILE_PITCH * i - a[0], TILE_PITCH * j - a[0]);
  const int off = front_world_offset();
  for (int c = 0; c < AREAS; c++)
    for (int r = 0; r < STAGES_PER_AREA; r++) {
      const int s = off + STAGES_PER_AREA * c + r + 1;
      const int count = time_goal(s) + rotation_goal(s) + secret_goal(s);
      BltRect(SLOT_SHEET, GRID_X + GRID_COL_PITCH * c, GRID_Y + GRID_ROW_PITCH * r, 0,
              GRID_STRIP_SRC_Y + GRID_STRIP_H * count, GRID_STRIP_W, GRID_STRIP_H);
    }
  Blt(SLOT_LAYOUT, 0, 0);
  if (csl[0] == BACK_ROW) draw_cursor(128, 112);
  else draw_details();
  if (code_shown) draw_code_panel();
  if (gameflag[GF_NO_OVERLAY] == 0) Blt(SLOT_FRAME, -160, -120);
  KeyInput();
}

static void stageselect_relese() {
  if (code_shown) remove(kRunCodeFile);
  ReleaseAllBitmaps();
  soundStopBgm(0);  // stops whatever music plays
}

void stageselect_main() {
  stageselect_init();
  scene_frames(stageselect_keys, stageselect_drow, &scene_exit);
  stageselect_relese();
}
