// The saved state of a run: the list of the stage's globals a frame of play can
// change, and their copy into and out of one byte image.
//
// Left out on purpose, each named so that the check of this list (every writable
// global of the stage's objects must be named in this file) sees them:
//   replay      the run's input codes: a frame only writes or reads the entry at
//               replay_time, so the entries before a saved frame are the same after
//               it, and the ones after it are written again as play goes on;
//   mapfile     scratch grid of the stage loader;
//   string      scratch buffer file names are formatted into;
//   kSlots, kReplayPath   constant tables of file names;
//   run_code    the results' code of the run just cleared, made as the clear begins;
//   ghost_pos, ghost_last the ghost's path, found from the stored best-time replay
//               when the stage starts; play never changes it.
//   act_assisted, s_armed, s_runStage, s_wayState, s_wayShowing, s_wayFrames, s_wayScene,
//   s_undoCount, s_undoFirst, s_wayText, s_undo, s_beforeWay, probe, flags
//               the assists' own bookkeeping (act_assist.cpp): the undo ring and
//               the state before showing the way hold saved images themselves, and
//               the assisted mark must outlive the loads that put a state back.
#include "act/act_state.h"

#include <algorithm>
#include <cstring>

#include "kit/function.h"

namespace {

struct Part {
  void* p;
  size_t bytes;
};

#define PART(v) {&(v), sizeof(v)}
// The grids first, as ACT_STATE_GRID_BYTES promises.
const Part kParts[] = {
  PART(map1), PART(map2),
  // act.cpp
  PART(sn), PART(scene_exit), PART(stage), PART(demo), PART(next_px), PART(next_py), PART(play_time),
  // act_map.cpp
  PART(map_data), PART(target_save),
  // act_player.cpp
  PART(player), PART(pjumpf),
  // act_rotate.cpp
  PART(map_rot_info), PART(Jump_counts), PART(bak_alldrow),
  // act_draw.cpp
  PART(d_x), PART(d_y), PART(dp_x), PART(dp_y),
  // act_item.cpp
  PART(item), PART(one_event),
  // act_enemy.cpp
  PART(enemy), PART(snack_count), PART(all_snack_count), PART(secretitemget),
  // act_effect.cpp
  PART(pshotf), PART(pshotf2),
  // act_replay.cpp
  PART(replay_time), PART(replay_time_MAX), PART(replay_load_key), PART(save_data), PART(item_wk),
  // the flag table: misses, play time, the current stage and the records
  PART(gameflag),
};
#undef PART

static_assert(sizeof(map1) + sizeof(map2) == ACT_STATE_GRID_BYTES, "the grids lead the image");

size_t total_bytes() {
  size_t n = 0;
  for (const Part& part : kParts) n += part.bytes;
  return n;
}

}  // namespace

size_t act_state_size() {
  static const size_t bytes = total_bytes();
  return bytes;
}

void act_state_read(void* buf, size_t from, size_t bytes) {
  uint8_t* out = static_cast<uint8_t*>(buf);
  size_t at = 0;  // image offset of the part
  for (const Part& part : kParts) {
    const size_t lo = std::max(at, from), hi = std::min(at + part.bytes, from + bytes);
    if (lo < hi) memcpy(out + (lo - from), static_cast<const uint8_t*>(part.p) + (lo - at), hi - lo);
    at += part.bytes;
  }
}

void act_state_write(const void* buf, size_t from, size_t bytes) {
  const uint8_t* in = static_cast<const uint8_t*>(buf);
  size_t at = 0;
  for (const Part& part : kParts) {
    const size_t lo = std::max(at, from), hi = std::min(at + part.bytes, from + bytes);
    if (lo < hi) memcpy(static_cast<uint8_t*>(part.p) + (lo - at), in + (lo - from), hi - lo);
    at += part.bytes;
  }
}

void act_state_save(void* buf) { act_state_read(buf, 0, act_state_size()); }
void act_state_load(const void* buf) { act_state_write(buf, 0, act_state_size()); }
