// Replay files and replay codes: a replay holds one code a frame, the sum of the
// decimal weights of the keys held in that frame (and of a jump pressed in it).
// The stage records and plays them, the run codes and the stage tools write them.
#pragma once
#include <cstdint>

enum { REPLAY_MAX = 36000 };  // codes a replay file holds

enum ReplayCode {
  RC_LEFT = 1, RC_RIGHT = 10, RC_UP = 100, RC_DOWN = 1000,
  RC_ROTATE = 10000, RC_JUMP_HELD = 100000, RC_JUMP_PUSH = 1000000,
};
enum { REPLAY_CODE_KEYS = 7 };
// The weights in key order: left, right, up, down, rotate, jump held, jump pushed.
inline constexpr int32_t kReplayWeight[REPLAY_CODE_KEYS] = {
  RC_LEFT, RC_RIGHT, RC_UP, RC_DOWN, RC_ROTATE, RC_JUMP_HELD, RC_JUMP_PUSH,
};
