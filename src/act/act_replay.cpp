// Replay recording and play-back (one decimal code per frame of play), the three
// replay files of a stage, and the suspend files read at run start and written at run end.
#include "act/act.h"

#include <cstdio>
#include <cstring>

#include "act/act_assist.h"
#include "kit/function.h"

int32_t replay[REPLAY_MAX];
int32_t replay_time;
int32_t replay_time_MAX;
int32_t replay_load_key[REPLAY_KEYS];
int32_t save_data[SAVE_DATA_SIZE];
int32_t item_wk[ITEM_WK_SIZE];

enum { DECODED_KEYS = 10 };

// The slot of the current frame, or -1 once the counter has left the buffer (at
// 36000 and beyond, or a counter below 0): such a frame records nothing and plays
// back as no key.
static int replay_slot() {
  return replay_time >= 0 && replay_time < REPLAY_MAX ? replay_time : -1;
}

void replay_input_save() {
  int c = 0;
  if (IsPressKey(gameflag[GF_BIND_LEFT])) c = RC_LEFT;
  else if (IsPressKey(gameflag[GF_BIND_RIGHT])) c = RC_RIGHT;
  if (IsPressKey(gameflag[GF_BIND_UP])) c += RC_UP;
  else if (IsPressKey(gameflag[GF_BIND_DOWN])) c += RC_DOWN;
  if (assist_rotate_down()) c += RC_ROTATE;  // held, or armed in toggle mode
  if (IsPressKey(gameflag[GF_BIND_JUMP])) c += RC_JUMP_HELD;
  if (IsPushKey(gameflag[GF_BIND_JUMP]) || (IsPushKey(gameflag[GF_BIND_UP]) && gameflag[GF_JUMP_UP] == 1))
    c += RC_JUMP_PUSH;
  int slot = replay_slot();
  if (slot >= 0) replay[slot] = c;
}

// Decodes by comparisons and subtractions only, so any stored value (negative,
// above 1111111, digits other than 0 and 1) yields keys of 0 or 1 and no overflow.
void replay_input_load() {
  for (int i = 0; i < DECODED_KEYS; i++) replay_load_key[i] = 0;
  int slot = replay_slot();
  int32_t c = slot >= 0 ? replay[slot] : 0;
  if (c >= RC_JUMP_PUSH) { replay_load_key[RK_JUMP_PUSH] = 1; c -= RC_JUMP_PUSH; }
  if (c >= RC_JUMP_HELD) { replay_load_key[RK_JUMP_HELD] = 1; c -= RC_JUMP_HELD; }
  if (c >= RC_ROTATE) { replay_load_key[RK_ROTATE] = 1; c -= RC_ROTATE; }
  if (c >= RC_DOWN) { replay_load_key[RK_DOWN] = 1; c -= RC_DOWN; }
  if (c >= RC_UP) { replay_load_key[RK_UP] = 1; c -= RC_UP; }
  if (c >= RC_RIGHT) { replay_load_key[RK_RIGHT] = 1; c -= RC_RIGHT; }
  if (c >= RC_LEFT) replay_load_key[RK_LEFT] = 1;
}

// Best-time, fewest-rotations and latest-clear files of the current world and stage.
static const char* const kReplayPath[] = {
  "%s/%d/replay_data_%d.dat",
  "%s/%d/replay_data_j%d.dat",
  "%s/%d/replay_data_w_%d.dat",
};
enum { REPLAY_BEST = 0, REPLAY_FEWEST = 1, REPLAY_LATEST = 2 };
const char kSharedReplayPath[] = "replay/shared.dat";

void replay_file_path(int world, int n, int which, char* out, int size) {
  snprintf(out, static_cast<size_t>(size), kReplayPath[which == REPLAY_FEWEST ? REPLAY_FEWEST : REPLAY_BEST],
           stage_replay_dir(world), world, n);
}

static int replay_file(int which, int save) {
  snprintf(string, sizeof string, kReplayPath[which], stage_replay_dir(stage), stage, stage_no());
  if (save) return SaveFile(string, replay, sizeof replay);
  return LoadFile(string, replay, sizeof replay);
}

void replay_playback_flags() {
  gameflag[GF_REPLAY_PLAY] = 1;
  gameflag[GF_REPLAY_KIND] = 0;
  gameflag[GF_REPLAY_MODE] = 1;
  gameflag[GF_FROM_SELECT] = 0;
  gameflag[GF_MAP_VIEW] = 0;
  gameflag[GF_QUICK_START] = 1;
}

int replay_file_save(int kind) { return replay_file(kind == 0 ? REPLAY_BEST : REPLAY_FEWEST, 1); }

int replay_file_save_w() { return replay_file(REPLAY_LATEST, 1); }

// A file shorter than the buffer fills only its first entries (the rest stays as
// zeroed by the run start); a longer one is read up to the buffer's size.
int replay_file_load() {
  if (gameflag[GF_REPLAY_KIND] == REPLAY_KIND_SHARED) return LoadFile(kSharedReplayPath, replay, sizeof replay) == 0 ? 1 : 0;
  int which = gameflag[GF_REPLAY_KIND] == 0 ? REPLAY_BEST : REPLAY_FEWEST;
  return replay_file(which, 0) == 0 ? 1 : 0;
}

// Writes the flag table, the suspend record with the player's last state and the
// (all-zero) item work table. Each file goes to a temporary file that then replaces
// the old one, so an interrupted write leaves the previous file whole.
int save_file_w() {
  SaveGameFlag("save/config");
  ResetGameFlag2();
  save_data[SAVE_HP] = player[PLAYER_HP];
  save_data[SAVE_WORLD] = stage;
  save_data[SAVE_X] = player[PLAYER_X];
  save_data[SAVE_Y] = player[PLAYER_Y];
  save_data[SAVE_FACING] = player[PLAYER_FACING];
  memcpy(gameflag2, save_data, sizeof save_data);
  SaveGameFlag2("save/work.sav");
  ResetGameFlag2();
  memcpy(gameflag2, item_wk, sizeof item_wk);
  return SaveGameFlag2("save/item_wk.sav");
}
