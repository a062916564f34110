// The ghost: a see-through figure of the player's best-time run of the stage, drawn
// frame by frame beside the live player. Its path is found when the stage starts by
// playing the stored replay on the stage itself, silently and without drawing, from a
// saved image of the run's state that is then put back, so the run never notices.
#include "act/act.h"

#include <cstring>
#include <vector>

#include "act/act_state.h"
#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"

namespace {

// One replay frame of the ghost's path, packed in two words: its position, and the
// orientation of the stage, the stage number (edge exits change it) and the sprite cell.
enum {
  GH_ROT_BITS = 2, GH_STAGE_SHIFT = 2, GH_STAGE_BITS = 6, GH_FRAME_SHIFT = 8, GH_FRAME_BITS = 8,
  GH_ROW_SHIFT = 16, GH_ROW_BITS = 8, GH_SEEN = 1 << 30,
  GHOST_FRAMES_MAX = 4 * REPLAY_MAX,  // scene frames the path may take, banner and turns included
  GHOST_IDLE_FRAMES = 120,            // frames played after the last code, for a last landing
};
int32_t ghost_pos[REPLAY_MAX][2];   // x | y << 16 as unsigned halves; info word
int32_t ghost_last;                 // highest replay frame with a path entry, 0 none

int32_t field(int32_t w, int shift, int bits) { return (w >> shift) & ((1 << bits) - 1); }

// The quarter turn that takes a point of a stage turned `from` times to one turned
// `to` times, as an angle the stage's own turn takes.
int turn_between(int from, int to) {
  static const int kAngle[4] = {0, 270, 180, 90};  // a 270 turn counts +1, a 90 turn -1
  return kAngle[((to - from) % 4 + 4) % 4];
}

void record_frame() {
  const int t = replay_time;
  if (t < 0 || t >= REPLAY_MAX) return;
  const int n = stage_no();
  ghost_pos[t][0] = static_cast<int32_t>((static_cast<uint32_t>(player[PLAYER_X]) & 0xffff) |
                                         (static_cast<uint32_t>(player[PLAYER_Y]) << 16));
  ghost_pos[t][1] = GH_SEEN | (map_rot_info & 3) | ((n & 63) << GH_STAGE_SHIFT) |
                    ((player[PLAYER_ANIM_FRAME] & 255) << GH_FRAME_SHIFT) |
                    (((player[PLAYER_FACING] == 1 ? 1 : 0) + 2 * player[PLAYER_ANIM_ROW]) & 255) << GH_ROW_SHIFT;
  if (t > ghost_last) ghost_last = t;
}

}  // namespace

void ghost_prepare() {
  ghost_last = 0;
  if (gameflag[GF_GHOST] != 1 || gameflag[GF_REPLAY_PLAY] == 1 || gameflag[GF_MAP_VIEW] != 0 || sn != SN_START)
    return;
  char path[64];
  replay_file_path(stage, stage_no(), 0, path, sizeof path);
  memset(replay, 0, sizeof replay);
  if (LoadFilePart(path, replay, sizeof replay) <= 0) {
    memset(replay, 0, sizeof replay);
    return;
  }
  int last_code = REPLAY_MAX - 1;
  while (last_code > 0 && replay[last_code] == 0) last_code--;
  memset(ghost_pos, 0, sizeof ghost_pos);

  // Everything the silent run may change is kept aside: the run's state, the sampled
  // keys (the run reads the replay, never the devices), the sound switch, the screen.
  static std::vector<uint8_t> saved;
  saved.resize(act_state_size());
  act_state_save(saved.data());
  int32_t press[KEY_COUNT], push[KEY_COUNT], old[KEY_COUNT];
  memcpy(press, key_eventPress, sizeof press);
  memcpy(push, key_eventPush, sizeof push);
  memcpy(old, key_eventPress_old, sizeof old);
  memset(key_eventPress, 0, sizeof press);
  memset(key_eventPush, 0, sizeof push);
  const int32_t sound = sound_use, scene = g_scene, first_stage = stage_no();
  // With no screen the stage's redirect into its snapshot picture does not pair up,
  // so the redirect is put back as well.
  SDL_Surface* const screen = g_screen;
  SDL_Surface* const redirect = g_surface_bakup;
  sound_use = 0;
  g_screen = nullptr;
  gameflag[GF_REPLAY_PLAY] = 1;
  gameflag[GF_QUICK_START] = 1;
  bool left_stage = false;
  // The run ends at its clear, a miss or a pause, or once its codes are spent.
  for (int k = 0; k < GHOST_FRAMES_MAX && scene_exit && replay_time <= last_code + GHOST_IDLE_FRAMES; k++) {
    act_frame();
    if (sn != SN_PLAY && sn != SN_ROTATE && sn != SN_START) break;
    if (sn != SN_START) record_frame();
    left_stage = left_stage || stage_no() != first_stage;
  }
  g_screen = screen;
  g_surface_bakup = redirect;
  sound_use = sound;
  g_scene = scene;
  memcpy(key_eventPress, press, sizeof press);
  memcpy(key_eventPush, push, sizeof push);
  memcpy(key_eventPress_old, old, sizeof old);
  act_state_load(saved.data());
  memset(replay, 0, sizeof replay);
  if (left_stage) stage_backgrounds_load();  // an edge exit loaded another stage's pictures
}

int ghost_frames() { return ghost_last; }

void ghost_disp() {
  int t = replay_time;
  if (ghost_last == 0 || sn != SN_PLAY) return;
  if (t > ghost_last) t = ghost_last;  // the ghost stays where its run ended
  if (t < 0) return;
  const int32_t info = ghost_pos[t][1];
  if (!(info & GH_SEEN) || field(info, GH_STAGE_SHIFT, GH_STAGE_BITS) != (stage_no() & 63)) return;
  int x = static_cast<int16_t>(ghost_pos[t][0] & 0xffff), y = static_cast<int16_t>((ghost_pos[t][0] >> 16) & 0xffff);
  const int angle = turn_between(field(info, 0, GH_ROT_BITS), map_rot_info & 3);
  if (angle != 0) {
    // Where the ghost would stand had its run turned the stage as the player has.
    int X, Y;
    rotchange(x + CELL / 2, y + CELL / 2, angle, &X, &Y);
    x = X - CELL / 2 - 1;
    y = Y - CELL / 2;
  }
  const int sx = PLAYER_SCREEN_X + x - player[PLAYER_X], sy = PLAYER_SCREEN_Y - (y - player[PLAYER_Y]);
  BltRectHalf(SLOT_PLAYER, sx, sy, CELL * field(info, GH_FRAME_SHIFT, GH_FRAME_BITS),
              CELL * field(info, GH_ROW_SHIFT, GH_ROW_BITS), CELL, CELL);
}
