// Run codes: a stage's replay as one line of URL-safe text (digits and capitals), stamped with the world,
// the stage, which record it was (best time or fewest turns), a hash of the compiled
// stage and the format version, and sealed with a checksum so that a damaged or stale
// code is refused instead of played wrong.
#pragma once
#include <cstdint>

enum {
  RUNCODE_VERSION = 1,
  RUNCODE_TEXT_MAX = 8192,   // longest code accepted or written, in characters
  RUNCODE_KIND_TIME = 0,     // the best-time replay
  RUNCODE_KIND_TURNS = 1,    // the fewest-turns replay
};

enum RunCodeError {
  RUNCODE_OK = 0,
  RUNCODE_NOT_A_CODE = -1,   // not our prefix, or characters outside the alphabet
  RUNCODE_DAMAGED = -2,      // checksum, length or a field out of range
  RUNCODE_NEWER = -3,        // made by a newer format version
  RUNCODE_TOO_LONG = -4,     // over RUNCODE_TEXT_MAX, or more frames than a replay holds
};

struct RunHeader {
  int32_t world;       // 0..2
  int32_t stage;       // 1..50
  int32_t kind;        // RUNCODE_KIND_*
  uint32_t stage_hash; // runcode_stage_hash of the stage it was recorded on
};

// Writes the code of replay entries [0, len) into out (NUL-terminated). Entries past
// the last non-zero one are left out. Returns the code's length, or a RunCodeError
// (RUNCODE_DAMAGED when an entry is not a frame code the stage records).
int runcode_encode(const RunHeader& h, const int32_t* replay, int len, char* out, int out_size);

// Reads a code (surrounding blanks ignored) into h and replay[0, replay_len): the
// entries it holds, zero after them. *frames gets one past the last entry it holds.
// Never reads outside text[0, text_len) and never writes outside replay.
int runcode_decode(const char* text, int text_len, RunHeader* h, int32_t* replay, int replay_len, int* frames);

// One line per RunCodeError, for messages.
const char* runcode_error_text(int err);

// Hash of stage n of world w as the game loads it: the four layer files under data/
// (the info block rides in the collision layer); a missing file hashes as missing.
uint32_t runcode_stage_hash(int w, int n);

// The code of stage n of world w's stored best-time (kind RUNCODE_KIND_TIME) or
// fewest-turns replay, stamped with the stage as this game folder has it: its length,
// RUNCODE_NO_REPLAY when there is none, or a RunCodeError.
enum { RUNCODE_NO_REPLAY = -10 };
int runcode_of_stored(int w, int n, int kind, char* out, int out_size);
