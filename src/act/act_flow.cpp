// Stage start banner, miss and clear sequences (results panel, records, replay files,
// the next scene), and the in-stage reloads of an edge exit and a pit fall.
#include "act/act.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "act/act_assist.h"
#include "act/runcode.h"
#include "kit/dconv.h"
#include "kit/function.h"
#include "kit/text.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "shell/records.h"
#include "shell/stagelook.h"

enum {
  BANNER_FRAMES = 180,          // start banner length; also the clear's prompt frame
  BANNER_TEXT2 = 59,            // second banner text after this frame
  BANNER_TEXT3 = 119,           // third banner text after this frame
  SHORT_PRODUCTION = 1,         // short banner / debug clear: done once past this frame
  MISS_FRAMES = 60,             // the miss ends once past this frame
  MISS_MAX = 999,               // the miss counter holds here
  WIPE_COLS = 10, WIPE_ROWS = 8, WIPE_CELL = 32, WIPE_HALF = 16,
  CLEAR_WIPE_FROM = 139,        // the closing wipe starts after this frame
  ICON_ANGLE0 = 62, ICON_RADIUS0 = 148, ICON_STEP = 3, FULL_TURN = 360,
  ICON_X = 144, ICON_Y = 104, ICON_REST_X = 110, SPARK_X = 160, SPARK_Y = 120,
  CLEAR_MUSIC_VOLUME = 10,
  DIGIT_W = 10, DIGIT_H = 8, STRIP_W = 100, STRIP_H = 8, TEXT_W = 200, TEXT_H = 32,
  STAR = 20, STAR_SRC_Y = 128,
  ASSISTED_X = 160, ASSISTED_Y = 126,   // the results' "ASSISTED", above the rows
  RUN_CODE_Y = 196, RUN_CODE_PITCH = 10, RUN_CODE_LINE = 48, RUN_CODE_LINES = 3,  // under the rows
  NAME_X = 160, NAME_Y = 112,   // the stage's name, centred under STAGE START
  SPARK_KINDS = 3, SPARK_KIND0 = 2,
};
enum { EXIT_UP = 0, EXIT_DOWN = 1, EXIT_LEFT = 2, EXIT_RIGHT = 3 };
enum { ENTRY_BOTTOM = 0, ENTRY_LEFT = 0, ENTRY_TOP = 432, ENTRY_RIGHT = 608 };

// Stage numbers after which a title or normal-play clear opens a new area (demo scene).
static int opens_area(int n) { return n == 1 || n == 11 || n == 21 || n == 31 || n == 41; }

static int in_world(int n) { return n >= 1 && n <= STAGES_PER_WORLD; }

static void wipe(int size, int offset) {
  if (size <= 0) return;
  for (int i = 0; i < WIPE_COLS; i++)
    for (int j = 0; j < WIPE_ROWS; j++)
      BltRect(SLOT_WIPE, offset + WIPE_CELL * i, offset + WIPE_CELL * j, 0, 0, size, size);
}

static void text(int srcY, int x, int y) { BltRect(SLOT_STAGESTART, x, y, 0, srcY, TEXT_W, TEXT_H); }
static void strip(int srcY, int x, int y, int w = STRIP_W) { BltRect(SLOT_FONT, x, y, 0, srcY, w, STRIP_H); }
static void star(int x, int y) { BltRect(SLOT_STAR, x, y, 0, STAR_SRC_Y, STAR, STAR); }
static void digits(int32_t v, int x, int y) { BltNumericImage(v, 2, x, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H); }
static void digits2(int32_t v, int x, int y) { BltNumericImage2(v, 2, x, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H); }

// A packed time as minutes, seconds and frames at x, x + 30, x + 60.
static void packed_time(int32_t t, int x, int y) {
  digits(packed_minutes(t), x, y);
  digits(packed_seconds(t), x + 30, y);
  digits(packed_frames(t), x + 60, y);
}

int32_t packed_clock() {
  return pack_time(play_time[PT_MINUTES], play_time[PT_SECONDS], play_time[PT_FRAMES]);
}

void stage_start() {
  KeyInput();
  int t = ++demo[0];
  int s = WIPE_CELL - 2 * t;
  wipe(s < 0 ? 0 : s, t > WIPE_HALF ? WIPE_HALF : t);
  text(0, 90, 80);
  act_drow_stage_name(NAME_X, NAME_Y);
  if (t > BANNER_TEXT3) text(64, 150, 140);
  else if (t > BANNER_TEXT2) text(32, 130, 140);
  int quick = g_DebugStageProduction != 0 || gameflag[GF_QUICK_START] != 0;
  if (t >= BANNER_FRAMES || (t > SHORT_PRODUCTION && quick)) {
    demo[0] = 0;
    sn = SN_PLAY;
  }
}

void stage_endj() {
  if (player[PLAYER_HP] > 0) return;
  player[PLAYER_STATE] = PS_DOWN;
  player[PLAYER_ANIM_TICK] = player[PLAYER_ANIM_FRAME] = 0;
  sn = SN_MISS;
  demo[0] = 0;
}

void stage_end() {
  if (++demo[0] <= MISS_FRAMES) return;
  if (player[PLAYER_HP] <= 0) {
    int32_t& m = gameflag[GF_MISSES];
    m = m >= MISS_MAX ? MISS_MAX : m + 1;
    assist_note_miss();
  }
  gameflag[GF_KEEP_MUSIC] = 1;
  sn = SN_LEAVE;
}

// Record entries of the current stage; -1 when the suspend record names a stage
// outside 1..50, which then neither shows nor keeps records.
struct Records { int time, rot, secret; };
static Records records() {
  return {stage_flag_index(GF_BEST_TIME), stage_flag_index(GF_FEWEST_ROT), stage_flag_index(GF_SECRET)};
}

// Clear screen: the new-record pictures in normal play, else the plain one; the
// jingle of the stage's area on the first frame.
static void clear_screen(int n, const Records& r) {
  int record = 0;
  if (gameflag[GF_REPLAY_PLAY] == 0 && r.time >= 0 && !act_assisted) {
    if (gameflag[r.rot] > Jump_counts) {
      Blt(SLOT_NEW2, 0, 0);
      record = 1;
    }
    if (gameflag[r.time] > play_time[PT_PACKED]) {
      Blt(SLOT_NEW, 0, 0);
      record = 1;
    }
  }
  if (!record) {
    Blt(SLOT_NEW3, 0, 0);
    text(96, 90, 180);
  }
  if (demo[0] == 1) {
    soundSetVolumeMasterBgm(CLEAR_MUSIC_VOLUME);
    if (in_world(n)) soundPlaySe((n - 1) / 10 + (record ? SE_CLEAR_RECORD : SE_CLEAR_PLAIN));
  }
}

// After a new best time the results show the run's code (its lines under the rows),
// made once when the clear begins from the run just recorded.
static char run_code[RUNCODE_TEXT_MAX + 1];

static void run_code_disp(int n, const Records& r) {
  if (demo[0] == 1) {
    run_code[0] = 0;
    const bool best = gameflag[GF_REPLAY_PLAY] == 0 && !act_assisted && r.time >= 0 &&
                      gameflag[r.time] > play_time[PT_PACKED];
    const RunHeader h{stage, n, RUNCODE_KIND_TIME, best ? runcode_stage_hash(stage, n) : 0};
    if (!best || runcode_encode(h, replay, REPLAY_MAX, run_code, sizeof run_code) > RUN_CODE_LINE * RUN_CODE_LINES)
      run_code[0] = 0;
  }
  const int len = static_cast<int>(strlen(run_code));
  for (int line = 0; line < RUN_CODE_LINES && RUN_CODE_LINE * line < len; line++) {
    char part[RUN_CODE_LINE + 1] = {0};
    memcpy(part, run_code + RUN_CODE_LINE * line, static_cast<size_t>(std::min<int>(RUN_CODE_LINE, len - RUN_CODE_LINE * line)));
    BltTextCentred(SLOT_LETTERS, SCREEN_W / 2, RUN_CODE_Y + RUN_CODE_PITCH * line, part, TEXT_PLAIN);
  }
}

static void results_panel(const Records& r) {
  if (stage == 0) return;
  Blt(SLOT_SCORE, 0, 0);
  if (act_assisted) BltTextCentred(SLOT_LETTERS, ASSISTED_X, ASSISTED_Y, "ASSISTED", TEXT_LIGHT);
  int32_t target_time = r.time >= 0 ? target_save[r.time] : 0;
  int32_t target_rot = r.rot >= 0 ? target_save[r.rot] : 0;
  packed_time(play_time[PT_PACKED], 190, 138);
  packed_time(target_time, 190, 146);
  digits2(Jump_counts, 190, 154);
  digits2(target_rot, 190, 162);
  if (target_time >= play_time[PT_PACKED]) star(20, 138);
  if (target_rot >= Jump_counts) star(20, 154);
  if (secretitemget == 1) {
    strip(176, 190, 170, TEXT_W);
    star(20, 170);
  } else {
    strip(168, 190, 170, TEXT_W);
  }
  strip(8, 200, 230);
  strip(24, 155, 230);
  record_draw_time(SLOT_FONT, r.time >= 0 ? gameflag[r.time] : RECORD_TIME_NONE, 200, 230);
}

// The stage icon spirals in onto the player's sprite, trailing coloured sparks.
static void stage_icon(int n) {
  int sx, sy;
  stage_icon_source(stage, n, &sx, &sy);
  if (demo[2] > 0) {
    demo[2]--;
    demo[1] += ICON_STEP;
    if (demo[1] > FULL_TURN) demo[1] -= FULL_TURN;
    int dx = (funcSin(demo[1]) * demo[2]) >> 16;
    int dy = (funcCos(demo[1]) * demo[2]) >> 16;
    BltRect(SLOT_CUTIN, ICON_X + dx, ICON_Y + dy, sx, sy, WIPE_CELL, WIPE_CELL);
    for (int i = 0; i < 2; i++) p_shot_f2_set(SPARK_X + dx, SPARK_Y + dy, rand() % SPARK_KINDS + SPARK_KIND0);
  } else {
    BltRect(SLOT_CUTIN, ICON_REST_X, ICON_Y, sx, sy, WIPE_CELL, WIPE_CELL);
  }
}

// A confirmed clear: records and replay files in normal play, then the next scene.
static void finish_clear(int n, Records r) {
  if (gameflag[GF_REPLAY_PLAY] != 0) {
    if (gameflag[GF_FROM_SELECT] != 0) {
      gameflag[GF_SCENE_CODE] = 1;
      g_scene = SCENE_STAGESELECT;
    } else if (n < INT32_MAX) {
      save_data[SAVE_STAGE] = n + 1;
    }
    if (gameflag[GF_REPLAY_MODE] == 1 || stage == 0 || gameflag[GF_REPLAY_KIND] == REPLAY_KIND_SHARED) {
      gameflag[GF_SCENE_CODE] = 1;
      g_scene = SCENE_TITLE;
    }
    sn = SN_LEAVE;
    return;
  }
  assist_note_clear();
  // A clear made with an assist keeps no record and writes no replay.
  if (act_assisted) r = Records{-1, -1, -1};
  else replay_file_save_w();
  if (r.time >= 0 && play_time[PT_PACKED] < gameflag[r.time]) {
    gameflag[r.time] = play_time[PT_PACKED];
    replay_file_save(0);
  }
  if (r.rot >= 0 && Jump_counts < gameflag[r.rot]) {
    gameflag[r.rot] = Jump_counts;
    replay_file_save(1);
  }
  if (r.secret >= 0 && secretitemget == 1) gameflag[r.secret] = 1;
  if (stage == WORKSHOP_WORLD) {  // the workshop's stages lead nowhere but back to it
    g_scene = SCENE_WORKSHOP;
    sn = SN_LEAVE;
    return;
  }
  if (gameflag[GF_FROM_SELECT] != 0) {
    gameflag[GF_SCENE_CODE] = 1;
    g_scene = SCENE_STAGESELECT;
  } else if (n < INT32_MAX) {
    save_data[SAVE_STAGE] = n + 1;
    gameflag[GF_STAGE] = n + 1;
    if (opens_area(n + 1)) g_scene = SCENE_DEMO;
  }
  if (save_data[SAVE_STAGE] > gameflag[GF_STAGE_REACHED]) gameflag[GF_STAGE_REACHED] = save_data[SAVE_STAGE];
  sn = SN_LEAVE;
}

void stage_claer() {
  int n = stage_no();
  Records r = records();
  int t = demo[0];
  if (t == 0) {
    demo[1] = ICON_ANGLE0;
    demo[2] = ICON_RADIUS0;
  }
  demo[0] = t + 1;
  play_time[PT_PACKED] = packed_clock();

  int d = t - CLEAR_WIPE_FROM;
  if (d < 0) d = 0;
  int size = 2 * d > WIPE_CELL ? WIPE_CELL : 2 * d;
  wipe(size, WIPE_HALF - d < 0 ? 0 : WIPE_HALF - d);

  clear_screen(n, r);
  results_panel(r);
  if (stage != 0) run_code_disp(n, r);
  stage_icon(n);

  if (demo[0] >= BANNER_FRAMES) {
    demo[0] = BANNER_FRAMES;
    BltRect(SLOT_FONT, 180, 114, 0, 144, STRIP_W, 2 * STRIP_H);
    if (IsPushOKKey()) finish_clear(n, r);
  } else if (g_DebugStageProduction != 0 && demo[0] > SHORT_PRODUCTION) {
    finish_clear(n, r);
  }
  if (player[PLAYER_STATE] != PS_CLEAR) {
    player[PLAYER_ANIM_TICK] = player[PLAYER_ANIM_FRAME] = 0;
    player[PLAYER_STATE] = PS_CLEAR;
  }
}

// Reloads stage n for an edge exit or a pit. A stage whose collision layer cannot be
// opened is not entered (the player stays where the caller left it), so a bad exit
// number cannot strand the run on an empty map. Returns 0 when the stage was loaded.
static int reload(int n) {
  stage_layer_path(string, sizeof string, stage_data_dir(stage), stage, LAYER_COLLISION, n);
  if (LoadFile(string, nullptr, 0) != 0) return -1;
  return stage_reload(n);
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

static void place(int x, int y) {
  player[PLAYER_X] = player[PLAYER_SAFE_X] = clamp(x, 0, MapInfo[MI_XMAX] - CELL);
  player[PLAYER_Y] = player[PLAYER_SAFE_Y] = clamp(y, 0, MapInfo[MI_HEIGHT] - CELL);
}

void wait_scl(int direction, int n) {
  if (reload(n) != 0) return;
  save_data[SAVE_STAGE] = n;
  int x = player[PLAYER_X], y = player[PLAYER_Y];
  switch (direction) {
    case EXIT_UP: y = ENTRY_BOTTOM; break;
    case EXIT_RIGHT: x = ENTRY_LEFT; break;
    case EXIT_DOWN: y = ENTRY_TOP; break;
    case EXIT_LEFT: x = ENTRY_RIGHT; break;
    default: break;
  }
  player[PLAYER_ROTATING] = 0;
  place(x, y);
}

void wait_scl2(int n, int x, int y) {
  reload(n);
  place(x, y);
}
