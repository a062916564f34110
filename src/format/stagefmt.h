// Stage source format: text <-> the binary layer files the action stage loads.
// Shared by the stage compiler, the decompiler and the test fixtures; no SDL.
#pragma once
#include <cstdint>
#include <string>

#include "format/stage.h"

// The stage files' names as the source format says them (format/stage.h).
enum {
  SF_COLLISION = LAYER_COLLISION, SF_DECORATION = LAYER_DECORATION,
  SF_ITEMS = LAYER_ITEMS, SF_SNACKS = LAYER_SNACKS, SF_LAYERS = STAGE_LAYERS,
};
enum {
  SF_COLS = MAP_STRIDE, SF_ROWS = MAP_ROWS, SF_FIELD = MAP_ROWS, SF_GRID = MAP_GRID,
  SF_INFO_AT = MAP_INFO_AT, SF_INFO = MAP_DATA_SIZE, SF_FILE_CELLS = MAP_CELLS,
  SF_TARGET_CELLS = TARGET_SIZE,
};
enum {
  SF_INFO_UP_ON = INFO_UP, SF_INFO_UP_STAGE = INFO_UP_STAGE,
  SF_INFO_DOWN_ON = INFO_DOWN, SF_INFO_DOWN_STAGE = INFO_DOWN_STAGE,
  SF_INFO_LEFT_ON = INFO_LEFT, SF_INFO_LEFT_STAGE = INFO_LEFT_STAGE,
  SF_INFO_RIGHT_ON = INFO_RIGHT, SF_INFO_RIGHT_STAGE = INFO_RIGHT_STAGE,
  SF_INFO_START_COL = INFO_START_COL, SF_INFO_START_HEIGHT = INFO_START_ROW,
  SF_INFO_BG = INFO_BAK, SF_INFO_BG_MAIN = INFO_TILESET,
};

// Events a clear can be asked to show (`intent event NAME` lines). The stage tools
// record them while they play; the layer files do not hold them.
enum {
  SF_EV_BLOCK_ON_SWITCH = 0,  // a push block comes to rest on a switch
  SF_EV_HANGING_ON_SWITCH,    // a hanging item presses a switch
  SF_EV_HANGING_THROUGH_GATE, // a hanging item swings through a gate's cell
  SF_EV_LAUNCHER,             // a launcher throws the player
  SF_EV_PANEL,                // a turn panel turns the stage
  SF_EV_GATE_OPENS,           // a closed gate opens
  SF_EV_EDGE_EXIT,            // the player leaves over an edge into another stage
  SF_EV_CARRIED_CAUGHT,       // a snack a hanging carrier holds is caught
  SF_EV_SECRET,               // the secret snack is caught
  SF_EVENTS
};
enum { SF_INTENT_MAX = 8 };  // event lines a stage may state

// The name of event e in `intent event` lines, or 0; and the event of a name, or -1.
const char* sf_event_name(int e);
int sf_event_by_name(const std::string& name);

// One stage as the layer files hold it.
struct StageData {
  int32_t cell[SF_LAYERS][SF_GRID];  // row-major, stored row 0 at the top
  int32_t info[SF_INFO];             // the info block (collision file cells 7500..7520)
  int32_t present[SF_LAYERS];        // 1 when the layer has a file
  int32_t has_target;                // 1 when target_time / target_rot are given
  int32_t target_time;               // packed 1000000 + 10000 m + 100 s + f
  int32_t target_rot;                // target number of rotations
  // What a clear must involve (source only): at least intent_turns turns, and each
  // event intent_event[k] seen once intent_after[k] turns had been made.
  int32_t has_intent;                // 1 when an intent line is given
  int32_t intent_turns;
  int32_t intent_count;
  int32_t intent_event[SF_INTENT_MAX];
  int32_t intent_after[SF_INTENT_MAX];
};

// Empties a stage: all cells 0, every layer present, no target.
void sf_clear(StageData* st);

// Parses stage source text. Returns 0, or -1 with "line N: message" in *err.
int sf_parse(const std::string& text, StageData* st, std::string* err);

// Writes the canonical source text of a stage (the decompiler's output).
void sf_format(const StageData* st, std::string* out);

// Writes the layer files of world w, stage n under datadir/<w>/ (folders are
// created). Layers not present are removed. Returns 0 or -1 with *err.
int sf_write(const StageData* st, const std::string& datadir, int w, int n, std::string* err);

// Reads the layer files of world w, stage n; a missing file is a missing layer.
// Fails when no file exists or a file holds data the source format has no place for.
int sf_read(const std::string& datadir, int w, int n, StageData* st, std::string* err);

// Target table entries of world w, stage n (-1 when the world has none).
int sf_target_time_index(int w, int n);
int sf_target_rot_index(int w, int n);

// The command-line tools; return the process exit code and print to stderr.
//   compile:   --data DIR [--target FILE] [--clean] stages/<world>/<n>.txt ...
//              (--clean removes layer files under DIR that no source wrote)
//   decompile: --data DIR --world W --stage N [--target FILE] [-o OUT]
int sf_compile_main(int argc, char** argv);
int sf_decompile_main(int argc, char** argv);
