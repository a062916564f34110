// Key scripts, the text form of a run kept beside a stage: the replay frame codes
// written as segments. Part of the game library (the workshop stores its proving
// runs in this form) and used by every stage tool.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/replay.h"

// Key weights of a replay frame code, by the names the stage tools use.
enum {
  SR_LEFT = RC_LEFT, SR_RIGHT = RC_RIGHT, SR_UP = RC_UP, SR_DOWN = RC_DOWN,
  SR_ROTATE = RC_ROTATE, SR_JUMP = RC_JUMP_HELD, SR_JUMP_PUSH = RC_JUMP_PUSH,
};

// The code with the push weight added when it holds jump and prev did not, as
// the stage records a jump pressed in that frame.
int32_t sr_with_push(int32_t code, int32_t prev);

// Key scripts: segments "KEYS:FRAMES" (L R U D J T, '-' nothing); a J segment
// right after another keeps the jump held. The codes carry the push weight. A run
// holds at most REPLAY_MAX frames in at most REPLAY_MAX segments, what a replay
// file holds, so no script costs more memory or time than a recorded run. Returns
// false on a malformed or overlong script, with the reason in *why when given.
bool sr_parse_script(const std::string& script, std::vector<int32_t>* codes, std::string* why = nullptr);
// The segments of a code list (the inverse of sr_parse_script).
std::string sr_format_script(const std::vector<int32_t>& codes);

// Reads the runs of a stages/<w>/<n>.keys file: one script a line, read whole,
// '#' comments. A file of more than SR_KEYS_MAX_BYTES or SR_KEYS_MAX_RUNS runs, or
// a line of more than SR_KEYS_LINE_MAX (room for a run of REPLAY_MAX one-frame
// segments), is refused: false, with the reason in *why when given. With the
// length bound of a run, a file costs at most a few seconds and megabytes.
enum { SR_KEYS_MAX_BYTES = 4 << 20, SR_KEYS_LINE_MAX = 1 << 20, SR_KEYS_MAX_RUNS = 16 };
bool sr_read_keys(const std::string& path, std::vector<std::string>* scripts, std::string* why = nullptr);
