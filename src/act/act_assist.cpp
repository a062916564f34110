// Comfort and assists of the action stage: the speed the stage runs at, rotate in
// toggle mode, the ring of states before the last turns (undo), showing the way
// from a shipped run, the skip after repeated misses, and the run's assisted mark.
#include "act/act_assist.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

#include "act/act.h"
#include "act/act_state.h"
#include "act/runcode.h"
#include "kit/function.h"
#include "kit/text.h"
#include "shell/init.h"

enum {
  SPEED_MIN = 50, SPEED_STEP = 10,
  WAY_TAIL_FRAMES = 120,      // idle frames after the way's last code before it ends anyway
  WAY_CLEAR_FRAMES = 100,     // frames of the way's clear shown before the stage comes back
  WAY_BANNER_Y = 30, ARMED_X = 240, ARMED_Y = 20, SCREEN_MID = 160, BLINK = 16,
  SKIP_KEY_WORLD = 100, SKIP_COUNT_MAX = 999,
};

int32_t act_assisted;

static int32_t s_armed;           // toggle mode: the turn is armed for the next wall
static int32_t s_runStage;        // stage number the run started on
static int32_t s_wayState;        // -1 not looked up yet, 0 none, 1 the stage has a way
static int32_t s_wayShowing;      // 1 while the way plays
static int32_t s_wayFrames;       // replay frames the way holds
static int32_t s_wayScene;        // g_scene when the way began (a clear may change it)
static int32_t s_undoCount;       // states held, newest last
static int32_t s_undoFirst;       // ring index of the oldest
static char s_wayText[RUNCODE_TEXT_MAX + 1];

// A saved state with the stage number it stood on (whose pictures a load needs).
struct Saved {
  std::vector<uint8_t> image;
  int32_t stageNo = 0;
};
static Saved s_undo[UNDO_TURNS];
static Saved s_beforeWay;

static void save(Saved* s) {
  act_state_save(s->image.data());
  s->stageNo = stage_no();
}

// Puts a saved state back. The flag table stays as it is now (settings, records,
// counters), except the replay play-back switch and the current stage, which belong
// to the run. The stage is loaded first when the state stood on another one, so the
// backgrounds drawn are its own.
static void restore(const Saved& s) {
  static int32_t flags[GAMEFLAG_SIZE];
  memcpy(flags, gameflag, sizeof flags);
  const int32_t replayPlay = gameflag[GF_REPLAY_PLAY];
  if (s.stageNo != stage_no()) stage_reload(s.stageNo);
  act_state_load(s.image.data());
  const int32_t savedPlay = gameflag[GF_REPLAY_PLAY];
  memcpy(gameflag, flags, sizeof flags);
  gameflag[GF_REPLAY_PLAY] = s_wayShowing ? savedPlay : replayPlay;
  gameflag[GF_STAGE] = stage_no();
  s_armed = 0;
}

static int stored_speed() {
  const int32_t v = gameflag[GF_SPEED];
  return v >= SPEED_MIN && v <= SPEED_FULL ? v - v % SPEED_STEP : SPEED_FULL;
}

void assist_run_start() {
  act_assisted = stored_speed() < SPEED_FULL ? 1 : 0;
  s_armed = 0;
  s_runStage = stage_no();
  s_wayState = -1;
  s_wayShowing = 0;
  s_undoCount = s_undoFirst = 0;
  // World and stage come from the suspend record: a wild stored value must not overflow.
  const int64_t wide = static_cast<int64_t>(SKIP_KEY_WORLD) * stage + s_runStage;
  const int32_t key = wide >= 0 && wide <= INT32_MAX ? static_cast<int32_t>(wide) : -1;
  if (gameflag[GF_SKIP_STAGE] != key) {
    gameflag[GF_SKIP_STAGE] = key;
    gameflag[GF_SKIP_COUNT] = 0;
  }
  // The images are sized once, so that play never allocates.
  if (s_beforeWay.image.size() != act_state_size()) {
    for (Saved& u : s_undo) u.image.resize(act_state_size());
    s_beforeWay.image.resize(act_state_size());
  }
  TextLoad(SLOT_LETTERS);
  LoadBitmap("image/sys/menu2.bmp", SLOT_MENU2, 1);
}

int assist_speed() {
  const bool play = sn == SN_PLAY || sn == SN_ROTATE || sn == SN_MISS;
  if (!play || (gameflag[GF_REPLAY_PLAY] != 0 && !s_wayShowing)) return SPEED_FULL;
  return stored_speed();
}

// ---- rotate toggle --------------------------------------------------------------
static int toggle_mode() { return gameflag[GF_ROTATE_TOGGLE] == 1 && gameflag[GF_REPLAY_PLAY] == 0; }

void assist_rotate_step() {
  if (!toggle_mode()) {
    s_armed = 0;
    return;
  }
  if (IsPushKey(gameflag[GF_BIND_ROTATE])) s_armed = !s_armed;
}

int assist_rotate_down() { return toggle_mode() ? s_armed : IsPressKey(gameflag[GF_BIND_ROTATE]); }

void assist_rotate_used() { s_armed = 0; }

// ---- undo -------------------------------------------------------------------------
void assist_note_turn() {
  if (gameflag[GF_REPLAY_PLAY] != 0 || gameflag[GF_MAP_VIEW] != 0) return;
  int slot;
  if (s_undoCount < UNDO_TURNS) {
    slot = (s_undoFirst + s_undoCount) % UNDO_TURNS;
    s_undoCount++;
  } else {
    slot = s_undoFirst;  // the oldest goes
    s_undoFirst = (s_undoFirst + 1) % UNDO_TURNS;
  }
  save(&s_undo[slot]);
}

int assist_undo_count() { return s_undoCount; }

int assist_undo() {
  if (s_undoCount == 0) return 0;
  s_undoCount--;
  restore(s_undo[(s_undoFirst + s_undoCount) % UNDO_TURNS]);
  act_assisted = 1;
  return 1;
}

// ---- show the way -------------------------------------------------------------------
// The stage's way: data/<w>/way_<n>.txt, the run code of its quickest shipped run,
// used only when it was recorded on the stage as installed.
static int load_way(int32_t* codes, int len, int* frames) {
  char path[64];
  snprintf(path, sizeof path, "data/%d/way_%d.txt", stage, s_runStage);
  const int got = LoadFilePart(path, s_wayText, RUNCODE_TEXT_MAX);
  if (got <= 0) return 0;
  RunHeader h;
  if (runcode_decode(s_wayText, got, &h, codes, len, frames) != RUNCODE_OK) return 0;
  return h.world == stage && h.stage == s_runStage && h.stage_hash == runcode_stage_hash(stage, s_runStage);
}

static int32_t probe[REPLAY_MAX];  // the way's codes, read before they replace the player's

int assist_way_available() {
  if (gameflag[GF_REPLAY_PLAY] != 0 || gameflag[GF_MAP_VIEW] != 0) return 0;
  if (s_wayState < 0) {
    int frames = 0;
    s_wayState = load_way(probe, REPLAY_MAX, &frames);
  }
  return s_wayState;
}

void assist_way_start() {
  int frames = 0;
  if (!load_way(probe, REPLAY_MAX, &frames)) return;
  save(&s_beforeWay);
  // The player's own codes are not needed again: an assisted run writes no replay.
  memcpy(replay, probe, sizeof replay);
  s_wayFrames = frames;
  snack_count = all_snack_count = 0;
  stage_reload(s_runStage);
  save_data[SAVE_STAGE] = s_runStage;
  gameflag[GF_STAGE] = s_runStage;
  memset(player, 0, sizeof player);
  memset(pjumpf, 0, sizeof pjumpf);
  memset(pshotf2, 0, sizeof pshotf2);
  memset(play_time, 0, sizeof play_time);
  memset(replay_load_key, 0, sizeof replay_load_key);
  memset(demo, 0, sizeof demo);
  map_rot_info = Jump_counts = one_event = secretitemget = bak_alldrow = 0;
  replay_time = 1;
  player[PLAYER_HP] = 1;
  player[PLAYER_X] = player[PLAYER_SAFE_X] = stage_start_x();
  player[PLAYER_Y] = player[PLAYER_SAFE_Y] = stage_start_y();
  player[PLAYER_VSTATE] = VSTATE_GROUND;
  player[PLAYER_STATE] = PS_STAND;
  gameflag[GF_REPLAY_PLAY] = 1;
  sn = SN_PLAY;
  s_wayScene = g_scene;
  s_wayShowing = 1;
  act_assisted = 1;
}

int assist_way_showing() { return s_wayShowing; }

static void way_end() {
  restore(s_beforeWay);
  s_wayShowing = 0;
  gameflag[GF_REPLAY_PLAY] = 0;
  g_scene = s_wayScene;
}

void assist_way_step() {
  if (!s_wayShowing) return;
  const bool pushed = IsPushKey(gameflag[GF_BIND_PAUSE]) || IsPushOKKey() || IsPushCancelKey();
  // The clear is shown for a while but never confirmed (that would end the run):
  // with the debug clear, which confirms itself on its second frame, it ends at once.
  const int clearShown = g_DebugStageProduction != 0 ? 1 : WAY_CLEAR_FRAMES;
  const bool done = sn == SN_MISS || sn >= SN_LEAVE || (sn == SN_CLEAR && demo[0] >= clearShown) ||
                    replay_time > s_wayFrames + WAY_TAIL_FRAMES;
  if (pushed || done) way_end();
}

// ---- skip -----------------------------------------------------------------------------
void assist_note_miss() {
  if (gameflag[GF_REPLAY_PLAY] != 0) return;
  int32_t& n = gameflag[GF_SKIP_COUNT];
  if (n < 0 || n >= SKIP_COUNT_MAX) n = SKIP_COUNT_MAX;
  else n++;
}

void assist_note_clear() { gameflag[GF_SKIP_COUNT] = 0; }

int assist_skip_offered() {
  const bool world = stage == 1 || stage == 2;  // not the tutorial, not a workshop stage
  return gameflag[GF_REPLAY_PLAY] == 0 && gameflag[GF_MAP_VIEW] == 0 && world &&
         s_runStage >= 1 && s_runStage < STAGES_PER_WORLD && gameflag[GF_SKIP_COUNT] >= SKIP_AFTER;
}

void assist_skip() {
  const int next = s_runStage + 1;
  save_data[SAVE_STAGE] = next;
  gameflag[GF_STAGE] = next;
  if (next > gameflag[GF_STAGE_REACHED]) gameflag[GF_STAGE_REACHED] = next;
  gameflag[GF_SKIP_COUNT] = 0;
  sn = SN_LEAVE;
}

// ---- HUD ------------------------------------------------------------------------------
void assist_drow() {
  if (s_wayShowing) {
    if ((replay_time / BLINK) % 2 == 0) BltTextCentred(SLOT_LETTERS, SCREEN_MID, WAY_BANNER_Y, "SHOWING THE WAY", TEXT_LIGHT);
    return;
  }
  if (s_armed && (sn == SN_PLAY || sn == SN_PAUSE)) BltText(SLOT_LETTERS, ARMED_X, ARMED_Y, "TURN ARMED", TEXT_LIGHT);
}
