// Title scene: the hub menu (stage starts, map viewer, replay and tutorial play-back,
// stage select, options, quit), the falling logo and the sliding character picture.
#include <cstdio>

#include "kit/dconv.h"
#include "kit/function.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "shell/init.h"
#include "shell/records.h"
#include "shell/scene.h"
#include "scenes/runlink.h"
#include "scenes/workshop.h"

// Menu rows in cursor order from top to bottom. mode holds one of them, and ROWS is the count that
// up and down wrap around.
enum TitleRow { ROW_START, ROW_MAPVIEW, ROW_REPLAY, ROW_SELECT, ROW_TUTORIAL, ROW_OPTION, ROW_QUIT, ROWS };

enum {
  SLOT_PIPI = 1, SLOT_ARTWORK = 2, SLOT_CURSOR = 3, SLOT_BACK = 5, SLOT_LOGO = 7, SLOT_FONT = 18,
  SLOT_FRAME = 109,
};

// Bouncing-sprite record fields (10 int32 each).
enum { KANE_ACTIVE, KANE_X, KANE_HEIGHT, KANE_R3, KANE_R4, KANE_TICK, KANE_VEL, KANE_R7, KANE_R8,
       KANE_BOUNCES, KANE_FIELDS };
// Constants for the bouncing logo. Heights are measured upward from KANE_BASELINE, so larger
// heights are drawn higher on the screen.
enum {
  KANE_MAX = 20,
  KANE_BASELINE = 144,     // drawn at y = baseline - height
  KANE_LANDED = 10,        // velocity value of the landed state
  KANE_FLOOR = 139,        // height at or below which the sprite lands
  KANE_TICKS = 10,
  KANE_START_BOUNCES = 6,
  KANE_VEL_MIN = -8,
  KANE_FALL_VEL = -3,
};
// The logo is the 300x96 strip at y 64 of the logo bitmap. A start height of 300 draws it at y =
// 144 - 300 = -156, fully above the screen, so it falls into view.
enum { LOGO_SRC_Y = 64, LOGO_W = 300, LOGO_H = 96, LOGO_START_HEIGHT = 300 };

enum {
  REPEAT_FRAMES = 11,      // a held key steps again when the counter passes this
  CURSOR_X = 16, CURSOR_Y = 112, ROW_PITCH = 16, CURSOR_SIZE = 16, CURSOR_FRAMES = 40, CURSOR_FRAME_LEN = 10,
  DIGIT_W = 10, DIGIT_H = 8, STRIP_W = 100, STRIP_H = 8,
  PIPI_X0 = 100, PIPI_Y0 = 200, PIPI_DX = 10, PIPI_DY = 20, PIPI_REST_X = 110,
  REPLAY_LABEL_Y = 56,
};

// Index of the selected TitleRow, from 0 to ROWS-1.
static int32_t mode;
// Frames that left or right has been held. It is zeroed on release and each time auto_repeat
// steps.
static int32_t b;
// Slide offsets of the character picture. They start at 100 and 200 and shrink by 10 and 20 per
// frame, so both reach 0 after 10 frames and the picture rests at x 110, y 0.
static int32_t a[2];
// Cursor animation counter from 0 to 39. Dividing by CURSOR_FRAME_LEN gives one of 4 cursor
// images.
static int32_t caslanm;
static int32_t kane[KANE_MAX][KANE_FIELDS];
// scene_frames keeps running frames while this is nonzero. Every branch that changes g_scene also
// sets it to 0.
static int32_t scene_exit;
static char string[1024];

// Each start of the menu and the flags it writes (KEEP leaves the entry as it is,
// STAGE_NUMBER writes the current stage number).
enum StartKind { START_GAME, START_MAPVIEW, START_REPLAY_BEST, START_REPLAY_FEWEST, START_TUTORIAL, START_SHARED };
// Negative markers that set_flag reads as instructions rather than stored values.
enum { KEEP = -2, STAGE_NUMBER = -3 };
// Indexed by StartKind, so the row order must match that enum.
static const struct {
  int32_t replay_play, replay_kind, map_view, run_mode, from_select, title_stage, area_music;
} kStarts[] = {
  // [132] [125] [128] [127] [129] [123]          [70]
  {0,    KEEP, 0,    0,    0,    TITLE_STAGE_NONE, 1},   // START_GAME
  {0,    KEEP, 1,    0,    0,    TITLE_STAGE_NONE, 1},   // START_MAPVIEW
  {1,    0,    0,    0,    0,    STAGE_NUMBER,     1},   // START_REPLAY_BEST
  {1,    1,    0,    0,    0,    STAGE_NUMBER,     1},   // START_REPLAY_FEWEST
  {1,    0,    0,    KEEP, 0,    STAGE_NUMBER,     1},   // START_TUTORIAL
  {1,    REPLAY_KIND_SHARED, 0, 0, 0, STAGE_NUMBER,   1},   // START_SHARED (a run from a link)
};
// World and stage of a shared run, filled by runlink_take and read only by START_SHARED.
static int32_t s_shared_world, s_shared_stage;

static void set_flag(int index, int32_t value) {
  if (value == KEEP) return;
  gameflag[index] = value == STAGE_NUMBER ? gameflag[GF_STAGE] : value;
}

// Smaller of the highest reached stage and 50: the wrap limit of the stage number.
static int32_t stage_limit() {
  return gameflag[GF_STAGE_REACHED] < STAGES_PER_WORLD ? gameflag[GF_STAGE_REACHED] : STAGES_PER_WORLD;
}

// Wraps the stage between 1 and stage_limit(). With 7 stages reached, stepping left from 1 gives 7
// and stepping right from 7 gives 1. The sum is taken in 64 bits so adding to a large stored value
// cannot overflow.
static void step_stage(int dir) {
  const int64_t g = static_cast<int64_t>(gameflag[GF_STAGE]) + dir;
  if (dir < 0) gameflag[GF_STAGE] = g <= 0 ? stage_limit() : static_cast<int32_t>(g);
  else gameflag[GF_STAGE] = (g > gameflag[GF_STAGE_REACHED] || g > STAGES_PER_WORLD) ? 1 : static_cast<int32_t>(g);
}

static void title_init_save_data() { front_init_save_data(gameflag[GF_STAGE]); }

// Formats the path with the current world and stage into the shared buffer, and treats a
// successful one-byte read as proof that the file exists.
static int replay_exists(const char* fmt) {
  snprintf(string, sizeof string, fmt, front_world(), gameflag[GF_STAGE]);
  char byte;
  return LoadFile(string, &byte, 1) == 0 ? 1 : 0;
}

// The plain file name backs the best-time replay; the "j" name backs the fewest-rotations replay.
static int replay_file_find() { return replay_exists("replay/%d/replay_data_%d.dat"); }
static int replay_file_find2() { return replay_exists("replay/%d/replay_data_j%d.dat"); }

// True for valid stages whose remainder by STAGES_PER_AREA is 1, the first stage of each area.
static int is_area_first_stage(int32_t g) {
  return front_stage_valid(g) && g % STAGES_PER_AREA == 1;
}

// The order of steps matters. Flags are reset and save data is initialised before the table's
// flags and the tutorial or shared stage overrides are written. The overrides must come before
// front_write_start_files, which writes them out.
static void title_start(StartKind kind) {
  ResetGameFlag2();
  title_init_save_data();
  const auto& s = kStarts[kind];
  set_flag(GF_REPLAY_PLAY, s.replay_play);
  set_flag(GF_REPLAY_KIND, s.replay_kind);
  set_flag(GF_MAP_VIEW, s.map_view);
  set_flag(GF_RUN_MODE, s.run_mode);
  set_flag(GF_FROM_SELECT, s.from_select);
  set_flag(GF_TITLE_STAGE, s.title_stage);
  set_flag(GF_AREA_MUSIC, s.area_music);
  if (kind == START_TUTORIAL) {
    gameflag2[SAVE_STAGE] = TUTORIAL_STAGE;
    gameflag2[SAVE_WORLD] = TUTORIAL_WORLD;
  }
  if (kind == START_SHARED) {
    gameflag2[SAVE_STAGE] = s_shared_stage;
    gameflag2[SAVE_WORLD] = s_shared_world;
  }
  front_write_start_files();
  gameflag[GF_SCENE_CODE] = SC_CODE_STAGE;
  scene_exit = 0;
  // A normal start on an area's first stage goes through the demo scene before the action stage.
  g_scene = (kind == START_GAME && is_area_first_stage(gameflag[GF_STAGE])) ? SCENE_DEMO : SCENE_ACT;
}

// Takes the first inactive record. If all 20 are active, the call does nothing.
static void title_kane_set(int32_t x, int32_t height) {
  for (int i = 0; i < KANE_MAX; i++) {
    if (kane[i][KANE_ACTIVE] != 0) continue;
    for (int f = 0; f < KANE_FIELDS; f++) kane[i][f] = 0;
    kane[i][KANE_ACTIVE] = 1;
    kane[i][KANE_X] = x;
    kane[i][KANE_HEIGHT] = height;
    kane[i][KANE_BOUNCES] = KANE_START_BOUNCES;
    return;
  }
}

// One physics step of record i: falls, accelerating every tenth frame, and bounces
// on the baseline with ever smaller bounces until it rests.
static void title_k_jmp(int i) {
  // Example from rest: velocity is 0 for nine frames, then -3 (drop 27/25 = 1 per frame), then -6
  // (drop 8), then -9 clamped to -8 (drop 20). A bounce at velocity 6 gives 36*(-6)/25 = -8, a
  // rise of 8.
  int32_t* k = kane[i];
  // A landed record waits one call: it takes the next bounce velocity (6, 5, ... 1) without
  // moving, and rests once the bounces run out.
  if (k[KANE_VEL] == KANE_LANDED) {
    if (k[KANE_BOUNCES] > 0) {
      k[KANE_VEL] = k[KANE_BOUNCES];
      k[KANE_BOUNCES] -= 1;
    }
    return;
  }
  k[KANE_TICK] = (k[KANE_TICK] + 1) % KANE_TICKS;
  if (k[KANE_TICK] == 0) {
    // Small upward velocities from 2 to 5 turn straight into the fall velocity instead of slowing
    // by 3.
    if (k[KANE_VEL] >= 2 && k[KANE_VEL] <= 5) k[KANE_VEL] = KANE_FALL_VEL;
    else k[KANE_VEL] -= 3;
    if (k[KANE_VEL] < KANE_VEL_MIN) k[KANE_VEL] = KANE_VEL_MIN;
  }
  const int32_t v = k[KANE_VEL];
  k[KANE_HEIGHT] -= v * v * (-v) / 25;
  // Height is not clamped, so a fast fall can end a few pixels below the floor height.
  if (k[KANE_HEIGHT] <= KANE_FLOOR) k[KANE_VEL] = KANE_LANDED;
}

// Each record is drawn before it is stepped, so the picture always shows its height from before
// the step.
static void title_kane_disp() {
  for (int i = 0; i < KANE_MAX; i++) {
    if (kane[i][KANE_ACTIVE] == 0) continue;
    BltRect(SLOT_LOGO, kane[i][KANE_X], KANE_BASELINE - kane[i][KANE_HEIGHT], 0, LOGO_SRC_Y, LOGO_W, LOGO_H);
    title_k_jmp(i);
  }
}

static void title_init() {
  mode = 0;
  scene_exit = 1;
  // The pool is cleared before title_kane_set so that the logo takes record 0 on every entry.
  for (auto& k : kane)
    for (auto& f : k) f = 0;
  caslanm = 0;
  b = 0;
  string[0] = '\0';
  static const struct { int slot; const char* file; int keyed; } kSlots[] = {
    {SLOT_PIPI, "image/title/title_pipi.bmp", 1},
    {SLOT_ARTWORK, "image/title/title2.bmp", 1},
    {SLOT_CURSOR, "image/title/scl.bmp", 1},
    {SLOT_BACK, "image/bak/1_256.bmp", 0},
    {SLOT_FONT, "image/sys/fonts2.bmp", 1},
    {SLOT_FRAME, "image/sys/waku.bmp", 1},
  };
  for (const auto& s : kSlots) LoadBitmap(s.file, s.slot, s.keyed);
  LoadBitmap(gameflag[GF_WORLD] != 0 ? "image/title/title5_ura.bmp" : "image/title/title5.bmp", SLOT_LOGO, 1);
  a[0] = PIPI_X0;
  a[1] = PIPI_Y0;
  title_kane_set(0, LOGO_START_HEIGHT);
  // Returns to the stage remembered from the last start, then caps it at a world's stage count.
  if (gameflag[GF_TITLE_STAGE] != TITLE_STAGE_NONE) gameflag[GF_STAGE] = gameflag[GF_TITLE_STAGE];
  if (gameflag[GF_STAGE] > STAGES_PER_WORLD) gameflag[GF_STAGE] = STAGES_PER_WORLD;
  soundPlayBgm(BGM_TITLE);
}

static int stage_row() { return mode == ROW_START || mode == ROW_MAPVIEW; }

// Left (-1) or right (+1) pushed: steps the stage number or toggles the replay mode.
static void horizontal_push(int dir) {
  if (stage_row()) {
    soundPlaySe(SE_CURSOR);
    step_stage(dir);
  } else if (mode == ROW_REPLAY) {
    soundPlaySe(SE_CURSOR);
    gameflag[GF_REPLAY_MODE] = gameflag[GF_REPLAY_MODE] == 0 ? 1 : 0;
  }
}

// A held left or right key steps the stage number again every 12 frames.
static void auto_repeat(int dir) {
  // The counter grows on every row, but it only steps on stage rows; the first repeat comes on the
  // twelfth held frame.
  b += 1;
  if (stage_row() && b > REPEAT_FRAMES) {
    b = 0;
    soundPlaySe(SE_CURSOR);
    step_stage(dir);
  }
}

// The link checks run first and return at once, so keys pressed on that frame are ignored.
static void title_keys() {
  // A shared run handed in from outside (a page link) plays before anything else.
  runlink_poll();
  if (runlink_take(&s_shared_world, &s_shared_stage)) {
    title_start(START_SHARED);
    return;
  }
  if (ws_link_waiting()) {  // a shared stage handed in: the workshop imports and plays it
    g_scene = SCENE_WORKSHOP;
    scene_exit = 0;
    return;
  }
  if (IsPushKey(gameflag[GF_BIND_UP])) {
    soundPlaySe(SE_CURSOR);
    // Moving up from row 0 goes to the quit row, and moving down from the quit row goes to row 0.
    mode = mode == 0 ? ROWS - 1 : mode - 1;
  } else if (IsPushKey(gameflag[GF_BIND_DOWN])) {
    soundPlaySe(SE_CURSOR);
    mode = mode == ROWS - 1 ? 0 : mode + 1;
  }

  if (IsPushKey(gameflag[GF_BIND_LEFT])) horizontal_push(-1);
  else if (IsPushKey(gameflag[GF_BIND_RIGHT])) horizontal_push(1);

  if (IsPressKey(gameflag[GF_BIND_LEFT])) auto_repeat(-1);
  else if (IsPressKey(gameflag[GF_BIND_RIGHT])) auto_repeat(1);
  else b = 0;

  // Stops cancel from starting a second replay on the same frame OK started one, since mode is
  // still ROW_REPLAY.
  bool started = false;
  if (IsPushOKKey()) {
    switch (mode) {
      case ROW_START: title_start(START_GAME); break;
      case ROW_MAPVIEW: title_start(START_MAPVIEW); break;
      case ROW_REPLAY:
        if (replay_file_find()) {
          title_start(START_REPLAY_BEST);
          started = true;
        } else {
          soundPlaySe(SE_MISSING);
        }
        break;
      case ROW_SELECT:
        // Stage select leaves directly, without title_start, so no flags are reset or start files
        // written.
        gameflag[GF_AREA_MUSIC] = 1;
        g_scene = SCENE_STAGESELECT;
        scene_exit = 0;
        break;
      case ROW_TUTORIAL: title_start(START_TUTORIAL); break;
      case ROW_OPTION:
        gameflag[GF_TITLE_STAGE] = TITLE_STAGE_NONE;
        gameflag[GF_SCENE_CODE] = SC_CODE_OPTION;
        g_scene = SCENE_OPTION;
        scene_exit = 0;
        break;
      case ROW_QUIT:
        gameflag[GF_TITLE_STAGE] = TITLE_STAGE_NONE;
        gameflag[GF_SCENE_CODE] = SC_CODE_QUIT;
        g_scene = SCENE_QUIT;
        scene_exit = 0;
        break;
      default: break;
    }
  }

  // Cancel on the replay row plays the fewest-rotations run, unless OK already started.
  if (!started && mode == ROW_REPLAY && IsPushCancelKey()) {
    if (replay_file_find2()) title_start(START_REPLAY_FEWEST);
    else soundPlaySe(SE_MISSING);
  }
}

// Draws back to front. KeyInput comes last, so the next title_keys reads input sampled at the end
// of this frame.
static void title_drow() {
  ClearSecondary();
  Blt(SLOT_BACK, 0, 0);
  Blt(SLOT_PIPI, PIPI_REST_X - a[0], a[1]);
  a[0] = a[0] - PIPI_DX < 0 ? 0 : a[0] - PIPI_DX;
  a[1] = a[1] - PIPI_DY < 0 ? 0 : a[1] - PIPI_DY;
  Blt(SLOT_ARTWORK, -80, 0);
  title_kane_disp();
  caslanm = (caslanm + 1) % CURSOR_FRAMES;
  // The cursor follows the row: row 3 draws at y 112 + 16*3 = 160.
  BltRect(SLOT_CURSOR, CURSOR_X, CURSOR_Y + ROW_PITCH * mode, CURSOR_SIZE * (caslanm / CURSOR_FRAME_LEN), 0,
          CURSOR_SIZE, CURSOR_SIZE);
  BltNumericImage2(gameflag[GF_STAGE], 2, 150, 120, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
  const int32_t replay_mode = gameflag[GF_REPLAY_MODE];
  // Values other than 0 or 1 draw no label. Modes 0 and 1 pick the strips at font y 56 and 64.
  if (replay_mode == 0 || replay_mode == 1)
    BltRect(SLOT_FONT, 150, 152, 0, REPLAY_LABEL_Y + STRIP_H * replay_mode, STRIP_W, STRIP_H);
  BltRect(SLOT_FONT, 5, 230, 0, 24, STRIP_W, STRIP_H);
  BltRect(SLOT_FONT, 50, 230, 0, 8, STRIP_W, STRIP_H);
  // Records are read only for a valid stage; otherwise the "none" values are drawn.
  const int has_record = front_stage_valid(gameflag[GF_STAGE]);
  record_draw_time(SLOT_FONT, has_record ? front_record(GF_BEST_TIME, gameflag[GF_STAGE]) : RECORD_TIME_NONE, 50, 230);
  BltRect(SLOT_FONT, 150, 230, 0, 80, STRIP_W, STRIP_H);
  record_draw_rot(SLOT_FONT, has_record ? front_record(GF_FEWEST_ROT, gameflag[GF_STAGE]) : RECORD_ROT_NONE, 240, 230);
  if (gameflag[GF_NO_OVERLAY] == 0) Blt(SLOT_FRAME, -160, -120);
  KeyInput();
}

static void title_relese() { ReleaseAllBitmaps(); }

// Assets are loaded once, frames run until a branch clears scene_exit, then every bitmap is
// released.
void title_main() {
  title_init();
  scene_frames(title_keys, title_drow, &scene_exit);
  title_relese();
}
