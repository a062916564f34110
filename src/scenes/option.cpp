// Options scene: music and effect test, the jump-with-up and quick-start switches,
// the picture gallery, the ending replay, the keys and assist pages, the workshop,
// the world choice once the ending has been seen, the play time and the per-world
// totals of best times and fewest rotations; its exit row stores the switches and
// writes config/config.fig.
#include <cstdio>

#include "kit/dconv.h"
#include "kit/function.h"
#include "kit/text.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "scenes/option_page.h"
#include "shell/init.h"
#include "shell/scene.h"

enum OptionRow { ROW_MUSIC = 0, ROW_EFFECT = 1, ROW_JUMP_UP = 2, ROW_QUICK = 3, ROW_GALLERY = 4, ROW_ENDING = 5,
                 ROW_KEYS = 6, ROW_ASSIST = 7, ROW_WORKSHOP = 8, ROW_WORLD = 9,
                 ROW_EXIT = 15 };

enum {
  SLOT_CURSOR = OPT_SLOT_CURSOR, SLOT_BACK = 5, SLOT_FONT = 6, SLOT_LAYOUT = 7, SLOT_SWITCH = 9, SLOT_PICTURE = 10,
  SLOT_TEXT = OPT_SLOT_TEXT, SLOT_PAGE = OPT_SLOT_PAGE,
};

enum {
  SELCT_SIZE = 16,
  MUSIC_LAST = 6, EFFECT_LAST = 18, SWITCH_LAST = 1, PICTURE_LAST = 99,
  SCROLL_LAST = 100, CURSOR_FRAMES = 40, CURSOR_FRAME_LEN = 10, CURSOR_SIZE = 16,
  CURSOR_X = 40, CURSOR_Y = 52, ROW_PITCH = 10, LABEL_X = 60, LABEL_DY = 4, VALUE_X = 200,
  TOTALS_PLAY_Y = 178, TOTALS_WORLD1_Y = 187, TOTALS_WORLD2_Y = 205, TOTALS_PITCH = 9,
  TILE_PITCH = 100, TILES_X = 5, TILES_Y = 4,
  DIGIT_W = 10, DIGIT_H = 8, SWITCH_W = 200, SWITCH_H = 8,
  TOTAL_LOW = 0, TOTAL_MID = 1, TOTAL_HIGH = 2, TOTAL_ROT = 3, TOTAL_COUNT = 4, TOTAL_ROT_COUNT = 5,
  BASE60 = 60, TOTAL_HIGH_CAP = 999, ROT_TOTAL_CAP = 9999,
  NO_TIME_RECORD = 1105959,
};

// Upper limit of each row's value for right; rows not listed have none.
static const struct { int row, last; } kRowLimits[] = {
  {ROW_MUSIC, MUSIC_LAST},
  {ROW_EFFECT, EFFECT_LAST},
  {ROW_JUMP_UP, SWITCH_LAST},
  {ROW_QUICK, SWITCH_LAST},
  {ROW_WORLD, SWITCH_LAST},
};

// The rows in cursor order; WORLD only once the ending has been seen.
static const int kRowOrder[] = {ROW_MUSIC, ROW_EFFECT, ROW_JUMP_UP, ROW_QUICK, ROW_GALLERY, ROW_ENDING,
                                ROW_KEYS, ROW_ASSIST, ROW_WORKSHOP, ROW_WORLD, ROW_EXIT};
enum { ROW_COUNT = sizeof kRowOrder / sizeof kRowOrder[0] };

static int32_t mode;
static int32_t selct[SELCT_SIZE];
static int32_t ag;
static int32_t a[2];
static int32_t scene_exit;
static int32_t tolal_time[6];   // [4] stages with a time record, [5] with a turns record
static int32_t tolal_time2[6];
static char string[1024];
static int32_t page;            // OPT_PAGE_MAIN, or the keys or assist page shown

static bool world_row_shown() { return gameflag[GF_ENDING_SEEN] == 1; }

static bool row_shown(int row) { return row != ROW_WORLD || world_row_shown(); }

// Place of a row counted from the top among the rows shown.
static int row_place(int row) {
  int p = 0;
  for (int r : kRowOrder) {
    if (r == row) return p;
    if (row_shown(r)) p++;
  }
  return 0;
}

// The next row shown after (step 1) or before (step -1) row, wrapping.
static int row_step(int row, int step) {
  int i = 0;
  while (i < ROW_COUNT && kRowOrder[i] != row) i++;
  do i = (i + step + ROW_COUNT) % ROW_COUNT;
  while (!row_shown(kRowOrder[i]));
  return kRowOrder[i];
}

// Adds packed time v to the total T group by group in base 60, capping the total
// at 999 59 59.
static void add_time(int32_t* T, int32_t v) {
  const int32_t x = get2keta(v, 1) + T[TOTAL_LOW];
  if (x > BASE60 - 1) {
    T[TOTAL_MID] += 1;
    T[TOTAL_LOW] = x - BASE60;
  } else {
    T[TOTAL_LOW] = x;
  }
  const int32_t y = get2keta(v, 100) + T[TOTAL_MID];
  if (y > BASE60 - 1) {
    T[TOTAL_HIGH] += 1;
    T[TOTAL_MID] = y - BASE60;
  } else {
    T[TOTAL_MID] = y;
  }
  const int32_t z = get2keta(v, 10000) + T[TOTAL_HIGH];
  if (z > TOTAL_HIGH_CAP - 1) {
    T[TOTAL_HIGH] = TOTAL_HIGH_CAP;
    T[TOTAL_MID] = BASE60 - 1;
    T[TOTAL_LOW] = BASE60 - 1;
  } else {
    T[TOTAL_HIGH] = z;
  }
}

// Sum of the fewest-rotation records base+1..base+50 of the stages that have one.
// Summed wide and held to -9999..9999 (the four digits shown) so wild stored
// records cannot overflow.
static int32_t rotation_total(int base) {
  int64_t sum = 0;
  for (int m = 1; m <= STAGES_PER_WORLD; m++)
    if (gameflag[base + m] != NO_ROTATION_RECORD) sum += gameflag[base + m];
  if (sum > ROT_TOTAL_CAP) sum = ROT_TOTAL_CAP;
  if (sum < -ROT_TOTAL_CAP) sum = -ROT_TOTAL_CAP;
  return static_cast<int32_t>(sum);
}

// Loads gallery picture n into slot 10; 0 on success, -1 when it does not exist.
static int load_picture(int32_t n) {
  snprintf(string, sizeof string, "image/option/%d.bmp", n);
  return LoadBitmap(string, SLOT_PICTURE, 0);
}

static void option_init() {
  mode = ROW_MUSIC;
  scene_exit = 1;
  ag = 0;
  for (int i = 0; i < SELCT_SIZE - 1; i++) selct[i] = 0;
  a[0] = a[1] = 0;
  for (int i = 0; i < 6; i++) tolal_time[i] = tolal_time2[i] = 0;
  string[0] = '\0';
  page = OPT_PAGE_MAIN;
  static const struct { int slot; const char* file; int keyed; } kSlots[] = {
    {SLOT_CURSOR, "image/title/scl.bmp", 1},
    {SLOT_BACK, "image/title/potion_bak.bmp", 0},
    {SLOT_FONT, "image/sys/fonts2.bmp", 1},
    {SLOT_SWITCH, "image/title/on_off.bmp", 1},
  };
  for (const auto& s : kSlots) LoadBitmap(s.file, s.slot, s.keyed);
  TextLoad(SLOT_TEXT);
  LoadBitmap("image/title/option3.bmp", SLOT_PAGE, 1);
  LoadBitmap(gameflag[GF_WORLD] == 1 ? "image/title/option2.bmp" : "image/title/option1.bmp", SLOT_LAYOUT, 1);
  // Only stages that have a record count; the counts decide between sums and dashes.
  int32_t* totals[2] = {tolal_time, tolal_time2};
  for (int w = 0; w < 2; w++)
    for (int m = 1; m <= STAGES_PER_WORLD; m++) {
      const int32_t t = gameflag[GF_BEST_TIME + WORLD2_OFFSET * w + m];
      if (t != NO_TIME_RECORD) {
        add_time(totals[w], t);
        totals[w][TOTAL_COUNT]++;
      }
      if (gameflag[GF_FEWEST_ROT + WORLD2_OFFSET * w + m] != NO_ROTATION_RECORD) totals[w][TOTAL_ROT_COUNT]++;
    }
  tolal_time[TOTAL_ROT] = rotation_total(GF_FEWEST_ROT);
  tolal_time2[TOTAL_ROT] = rotation_total(GF_FEWEST_ROT + WORLD2_OFFSET);
  selct[ROW_JUMP_UP] = gameflag[GF_JUMP_UP];
  selct[ROW_QUICK] = gameflag[GF_QUICK_START];
  selct[ROW_WORLD] = gameflag[GF_WORLD] == 1 ? 1 : 0;
  assist_page_init();
}

static void value_down() {
  soundPlaySe(SE_CURSOR);
  if (selct[mode] > 0) selct[mode] -= 1;
  if (mode == ROW_GALLERY && ag) load_picture(selct[mode]);
}

static void value_up() {
  soundPlaySe(SE_CURSOR);
  if (selct[mode] < INT32_MAX) selct[mode] += 1;
  for (const auto& l : kRowLimits)
    if (l.row == mode && selct[mode] > l.last) selct[mode] = l.last;
  if (mode == ROW_GALLERY && ag) {
    if (selct[mode] > PICTURE_LAST) selct[mode] = PICTURE_LAST;
    if (load_picture(selct[mode]) != 0) {
      selct[mode] -= 1;
      load_picture(selct[mode]);
    }
  }
}

static void option_keys() {
  if (page == OPT_PAGE_KEYS) {
    if (!keys_page_keys()) page = OPT_PAGE_MAIN;
    return;
  }
  if (page == OPT_PAGE_ASSIST) {
    if (!assist_page_keys()) page = OPT_PAGE_MAIN;
    return;
  }
  if (!ag) {
    if (IsPushKey(gameflag[GF_BIND_UP])) {
      soundPlaySe(SE_CURSOR);
      mode = row_step(mode, -1);
    } else if (IsPushKey(gameflag[GF_BIND_DOWN])) {
      soundPlaySe(SE_CURSOR);
      mode = row_step(mode, 1);
    }
  }
  if (IsPushKey(gameflag[GF_BIND_LEFT])) value_down();
  else if (IsPushKey(gameflag[GF_BIND_RIGHT])) value_up();

  if (IsPushOKKey()) {
    switch (mode) {
      case ROW_MUSIC:
        soundStopBgm(0);
        soundPlayBgm(selct[ROW_MUSIC]);
        break;
      case ROW_EFFECT: soundPlaySe(selct[ROW_EFFECT]); break;
      case ROW_GALLERY:
        ag = 1;
        load_picture(selct[ROW_GALLERY]);
        break;
      case ROW_ENDING:
        if (gameflag[GF_ENDING_SEEN] == 1) {
          gameflag[GF_SCENE_CODE] = SC_CODE_ENDING;
          g_scene = SCENE_ENDING;
          scene_exit = 0;
        } else {
          soundPlaySe(SE_MISSING);
        }
        break;
      case ROW_KEYS:
        keys_page_open();
        page = OPT_PAGE_KEYS;
        break;
      case ROW_ASSIST:
        page = OPT_PAGE_ASSIST;
        break;
      case ROW_WORKSHOP:
        g_scene = SCENE_WORKSHOP;
        scene_exit = 0;
        break;
      case ROW_EXIT:
        gameflag[GF_JUMP_UP] = selct[ROW_JUMP_UP];
        gameflag[GF_QUICK_START] = selct[ROW_QUICK];
        if (world_row_shown()) gameflag[GF_WORLD] = selct[ROW_WORLD];
        assist_page_store();
        SaveGameFlag("config/config.fig");
        gameflag[GF_SCENE_CODE] = SC_CODE_TITLE;
        g_scene = SCENE_TITLE;
        scene_exit = 0;
        break;
      default: break;
    }
  }

  if (IsPushCancelKey()) {
    switch (mode) {
      case ROW_MUSIC: soundStopBgm(0); break;
      case ROW_EFFECT: soundStopSeAll(); break;
      case ROW_JUMP_UP:
      case ROW_QUICK: selct[mode] = 0; break;
      default: break;
    }
    ag = 0;
  }
}

static void draw_hms(const int32_t* t, int y) {
  BltNumericImage2(t[TOTAL_HIGH], 3, 180, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  BltNumericImage(t[TOTAL_MID], 2, 230, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  BltNumericImage(t[TOTAL_LOW], 2, 260, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
}

// A dash in each of n digit cells from x.
static void dashes(int x, int n, int y) {
  for (int i = 0; i < n; i++) BltText(SLOT_TEXT, x + DIGIT_W * i + 2, y, "-", TEXT_PLAIN);
}

// A world's totals, or dashes where no stage has a record.
static void draw_totals(const int32_t* t, int y) {
  if (t[TOTAL_COUNT] > 0) {
    draw_hms(t, y);
  } else {
    dashes(180, 3, y);
    dashes(230, 2, y);
    dashes(260, 2, y);
  }
  if (t[TOTAL_ROT_COUNT] > 0) BltNumericImage2(t[TOTAL_ROT], 4, 170, y + TOTALS_PITCH, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  else dashes(170, 4, y + TOTALS_PITCH);
}

static int row_y(int row) { return CURSOR_Y + ROW_PITCH * row_place(row); }

// A switch state strip; a stored value other than 0 or 1 has no strip.
static void draw_switch(int32_t value, int y) {
  if (value == 0 || value == 1) BltRect(SLOT_SWITCH, VALUE_X, y, 0, SWITCH_H * value, SWITCH_W, SWITCH_H);
}

static void option_drow() {
  ClearSecondary();
  a[0] = a[0] + 1 > SCROLL_LAST ? 0 : a[0] + 1;
  a[1] = (a[1] + 1) % CURSOR_FRAMES;
  for (int i = 0; i < TILES_X; i++)
    for (int j = 0; j < TILES_Y; j++) Blt(SLOT_BACK, TILE_PITCH * i - a[0], TILE_PITCH * j - a[0]);
  if (ag) {
    Blt(SLOT_PICTURE, 0, 0);
    BltNumericImage(selct[ROW_GALLERY], 2, 300, 230, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  } else if (page == OPT_PAGE_KEYS) {
    keys_page_drow(a[1] / CURSOR_FRAME_LEN);
  } else if (page == OPT_PAGE_ASSIST) {
    assist_page_drow(a[1] / CURSOR_FRAME_LEN);
  } else {
    Blt(SLOT_LAYOUT, 0, 0);
    BltRect(SLOT_CURSOR, CURSOR_X, row_y(mode), CURSOR_SIZE * (a[1] / CURSOR_FRAME_LEN), 0, CURSOR_SIZE,
            CURSOR_SIZE);
    BltNumericImage(selct[ROW_MUSIC], 2, VALUE_X, row_y(ROW_MUSIC) + LABEL_DY, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
    BltNumericImage(selct[ROW_EFFECT], 2, VALUE_X, row_y(ROW_EFFECT) + LABEL_DY, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
    draw_switch(selct[ROW_JUMP_UP], row_y(ROW_JUMP_UP) + LABEL_DY);
    draw_switch(selct[ROW_QUICK], row_y(ROW_QUICK) + LABEL_DY);
    if (world_row_shown()) {
      BltText(SLOT_TEXT, LABEL_X, row_y(ROW_WORLD) + LABEL_DY, "WORLD", TEXT_PLAIN);
      BltNumericImage(selct[ROW_WORLD] + 1, 1, VALUE_X, row_y(ROW_WORLD) + LABEL_DY, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
    }
    BltText(SLOT_TEXT, LABEL_X, row_y(ROW_EXIT) + LABEL_DY, "EXIT", TEXT_PLAIN);
    const int32_t play[3] = {gameflag[GF_PLAY_SECONDS], gameflag[GF_PLAY_MINUTES], gameflag[GF_PLAY_HOURS]};
    draw_hms(play, TOTALS_PLAY_Y);
    draw_totals(tolal_time, TOTALS_WORLD1_Y);
    if (gameflag[GF_WORLD] == 1) draw_totals(tolal_time2, TOTALS_WORLD2_Y);
  }
  KeyInput();
}

static void option_relese() {
  ReleaseAllBitmaps();
  soundStopBgm(0);  // stops whatever music plays
}

void option_main() {
  option_init();
  scene_frames(option_keys, option_drow, &scene_exit);
  option_relese();
}
