// Workshop stages: the files of the game folder's workshop/ (stage text <n>.txt and
// its proving run <n>.keys, n = 1..50), their compilation with the bounds every
// file the workshop reads is held to, the rules a stage is checked against before
// test-play, the proof of a run on the real action stage, and the share file and
// code. Used by the workshop scene and by the settings command.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stagefmt.h"

enum {
  WS_STAGES = 50,            // workshop stages 1..50
  WS_TEXT_MAX = 64 * 1024,   // bytes of a stage file
  WS_LINES_MAX = 400,        // lines of a stage file
  WS_LINE_MAX = 1200,        // characters of one line (a layer row of 100 numbers fits)
  WS_SECTIONS_MAX = 100,     // map, room and layer sections of a stage file
  WS_RUN_FRAMES_MAX = 36000, // replay frames of a proving run (the replay buffer)
  WS_KEYS_MAX = 256 * 1024,  // bytes of a run file
  WS_CODE_MAX = 128 * 1024,  // characters of a share code or share file
  WS_PROBLEMS_MAX = 8,       // problems a rule check reports
};

// State of a workshop slot.
enum WsStatus { WS_EMPTY = 0, WS_ERROR = 1, WS_UNPROVEN = 2, WS_PROVEN = 3 };

std::string ws_stage_path(int n);   // workshop/<n>.txt
std::string ws_keys_path(int n);    // workshop/<n>.keys

// Creates workshop/ when it is missing (the folder a fresh game folder lacks).
void ws_make_folder();

// Reads a file of at most max bytes; false when it cannot be read or is longer.
bool ws_read_file(const std::string& path, size_t max, std::string* out);
// Writes a file whole (temporary file, then rename); false on failure.
bool ws_write_file(const std::string& path, const std::string& text);

// Compiles stage text within the workshop's bounds. Returns 0, or -1 with
// "line N: message" in *err.
int ws_compile(const std::string& text, StageData* st, std::string* err);
// The stage's name: the text of its first line after "# ", or "" when it has none.
std::string ws_stage_name(const std::string& text);
// The text the workshop stores: the name line, then the stage as the decompiler prints it.
std::string ws_stage_text(const std::string& name, const StageData* st);

// One thing wrong with a stage, in words, and the cell it is about (-1 when none).
struct WsProblem {
  std::string text;
  int col, row;
};
// The rules a stage must keep before it is played: a start out of the walls, a
// snack, rings with their hanging items, gates with their switches, the item and
// snack limits. Returns the number of problems (at most WS_PROBLEMS_MAX listed).
int ws_check(const StageData* st, std::vector<WsProblem>* problems);

// Writes the layer files the action stage loads for workshop stage n.
int ws_install(int n, const StageData* st, std::string* err);

// Writes the suspend files of a start of workshop stage n (save/work.sav, save/item_wk.sav).
void ws_write_start(int n);

// Plays codes (replay frame codes, from frame 1) on stage n as installed, on the
// real action stage without drawing or sound, and leaves the flag table, the scene
// and the suspend file as they were. Returns 1 when the run clears the stage.
int ws_run_clears(int n, const std::vector<int32_t>& codes);

// The codes of the latest clear of stage n (the clear replay the action stage
// wrote), or false when there is none. Removing it before a test-play tells
// whether that test-play was cleared.
bool ws_latest_clear(int n, std::vector<int32_t>* codes);
void ws_forget_latest_clear(int n);

// Stores codes as the proving run of stage n when they clear it; false otherwise.
bool ws_prove(int n, const StageData* st, const std::vector<int32_t>& codes);
// Removes the proof of stage n (every edit does).
void ws_unprove(int n);

// The state of slot n: compiles its file and, when it has a run file, plays that
// run. name gets the stage's name, err the compile error with its line.
int ws_status(int n, std::string* name, std::string* err);

// Share file and code of a proven stage: the stage text and its run in one text;
// the code is the same packed into letters, digits, '-' and '_'.
bool ws_export(int n, std::string* file, std::string* code, std::string* err);
// Imports a share file or code into the first free slot (or slot *n when it is
// 1..50): the stage must compile and its run must clear it on the real engine.
// Nothing is written when it is refused. Returns true with *n set, or false with *err.
bool ws_import(const std::string& file_or_code, int* n, std::string* err);
// A shared stage handed in from outside the game (the browser page's #stage= link or
// its import button) as the file stage-link.txt in the game folder. The title asks
// whether one waits and then runs the workshop, which imports it and plays it; when it
// is refused the reason goes to stage-link.why, for the page to show.
extern const char kStageLinkFile[];
extern const char kStageLinkWhyFile[];
extern const char kStageShareFile[];   // the last share the game wrote (the page downloads it)
int ws_link_waiting();
// Takes the waiting link file and imports it: true with *n, or false with *err
// (also written to the why file). False with an empty *err when none waits.
bool ws_link_take(int* n, std::string* err);

// The share code of a share file, and back (false when the code is malformed or too long).
std::string ws_pack_code(const std::string& file);
bool ws_unpack_code(const std::string& code, std::string* file);
