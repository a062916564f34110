// Stage runner: the real action stage, headless on the scripted seam, driven one
// replay frame at a time. Shared by the replay checker, the stage solver and the
// stage atlas so that every tool plays the game's own rules. A run is the stage
// played back from a replay whose codes the caller supplies frame by frame; the
// run's whole state (the stage's own state image) can be saved and restored.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/packtime.h"
#include "keyscript.h"
#include "stagefmt.h"


// Opens the engine once per process in a throw-away folder: image/ and sound/
// linked from the runtime tree, data/ linked too unless stages are compiled into
// the folder (sr_compile), save/target copied when present. With draw the dummy
// video driver gives the stage a screen to draw into; without it every drawing
// call of the kit returns at once. No audio device is opened. Returns 0 or -1.
int sr_open(const std::string& runtime, int draw, int own_data);
// Leaves the folder and removes it.
void sr_close();
// Compiles a stage source into the folder's data/ (sr_open with own_data).
// World and stage come from the path (.../<w>/<n>.txt) unless given. Returns 0,
// or -1 with the compiler's message in *err.
int sr_compile(const std::string& path, int* world, int* n, std::string* err);
// The build's runtime tree seen from a tool's own path (build/tools/<tool>/x ->
// build/runtime): where a tool looks when no --runtime is given.
std::string sr_build_runtime(const char* argv0);
// A path given relative to the folder the process started in.
std::string sr_home_path(const std::string& path);
// Compiles every stage source (<n>.txt) in the folder of `path` (a stage source or
// a shipped-runs file), so that exits lead where they should. With `strict` the
// first source that does not compile fails the call (its message in *err); else
// such sources are skipped. Returns 0 or -1.
int sr_compile_folder(const std::string& path, int strict, std::string* err);
// World and stage number of a stages/<w>/<n>.<ext> path; false when it has none.
bool sr_path_stage(const std::string& path, int* world, int* n);

// Starts stage n of world w as a replay play-back from the title and runs the
// start banner. Returns 0 when play has begun, -1 when the stage ends the run.
int sr_start(int world, int n);
// Draws the full-screen frame overlay in later runs (off by default).
void sr_set_overlay(int on);
// Later runs draw into the screen sr_open made (on by default); a search that
// draws nothing runs many times faster.
void sr_set_drawing(int on);
// Plays frames until one replay frame (code, recorded weights as they are) has been consumed, or the run has
// left play. Returns the scene frames run.
int sr_step(int32_t code);
// Whether the run is in play (or turning) and can take another code.
int sr_playing();
int sr_cleared();      // the clear sequence has begun
int sr_grounded();     // in play, standing, not turning
int sr_replay_frame(); // replay frames consumed so far

// A saved run: the play state without the maps, which live in a shared pool.
struct SrState {
  std::vector<int32_t> packed;  // zero runs packed
  int maps;                     // index into the pool of map grids
};
void sr_save(SrState* s);
void sr_load(const SrState& s);
// Bytes held by the pool of map grids that saved runs share.
size_t sr_pool_bytes();


struct SrResult {
  int cleared = 0, missed = 0;
  int clear_frame = 0;   // replay frames before the clear began
  int rotations = 0;
  int secret = 0;
  int32_t clear_time = 0;  // packed, as the clear screen shows it
  long frames = 0;         // scene frames run
};
// Called after every replay frame sr_play plays (the run's state is the game's).
typedef void (*SrStepFn)(void* user);
// Plays a whole code list from the stage start; stops at the clear, a miss, the
// end of the codes (plus a few idle frames) or when the run leaves.
SrResult sr_play(int world, int n, const std::vector<int32_t>& codes, SrStepFn each = nullptr,
                 void* user = nullptr);

// The events of one run (the intent events of the stage format), recorded frame
// by frame from the game's own state: sr_events_begin after the stage starts,
// sr_events_step after every replay frame.
enum { SR_ITEMS = 50, SR_SNACKS = 30 };
struct SrEvents {
  int32_t turns_at[SF_EVENTS];  // the most turns made when the event was seen; -1 never
  // The previous frame, for events that are changes.
  int32_t stage, secret, sub;
  int32_t block_on[SR_ITEMS], hang_on[SR_ITEMS], gate_kind[SR_ITEMS];
  int32_t snack_alive[SR_SNACKS];
};
void sr_events_begin(SrEvents* ev);
void sr_events_step(SrEvents* ev);
// Plays a code list as sr_play does, recording its events.
SrResult sr_play_events(int world, int n, const std::vector<int32_t>& codes, SrEvents* ev);
// The events as text: "launcher@0 block-on-switch@1" (name@turns), or "none".
std::string sr_events_text(const SrEvents& ev);
// Checks a cleared run against a stage's intent; returns "" or what it lacks.
std::string sr_intent_lacks(const StageData& st, const SrResult& r, const SrEvents& ev);
// Reads and parses a stage source (a path relative to the starting folder).
int sr_read_stage(const std::string& path, StageData* st, std::string* err);
