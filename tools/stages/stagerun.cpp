// Stage runner: opens the game library once, headless, and plays the action stage
// as a replay play-back whose frame codes come from the caller, with the run's
// state saved and restored through the stage's own state image.
#include "stagerun.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "act/act.h"
#include "act/act_state.h"
#include "headless/headless.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "stagefmt.h"

namespace {

// Set by sr_open. sr_home_path resolves relative paths against it, and sr_close passes it to
// hl_folder_remove.
std::string s_home;  // working folder before sr_open
// Made by hl_folder_make in sr_open, then removed and cleared in sr_close.
std::string s_dir;   // the throw-away folder
// The screen hl_boot left in g_screen. sr_start points g_screen at it or at null according to
// s_drawing, and sr_close puts it back before shutdown.
SDL_Surface* s_screen;

// fclose runs even after a short write, and both the write and the close must succeed.
bool write_ints(const std::string& path, const int32_t* v, size_t count) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(v, sizeof *v, count, f) == count;
  return fclose(f) == 0 && ok;
}

// The map grids a search has met: a stage has few (one per orientation), so a
// saved run refers to them by index.
std::vector<std::vector<int32_t>> s_maps;
// Maps a grid's hash to its index in s_maps. It is a multimap because different grids may share a
// hash; pool_maps settles that with memcmp.
std::unordered_multimap<uint64_t, int> s_mapIndex;

// Each value is xored in as an unsigned 32-bit word and then multiplied, so the hash works word by
// word rather than byte by byte.
uint64_t hash_ints(const int32_t* v, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; i++) h = (h ^ static_cast<uint32_t>(v[i])) * 1099511628211ull;
  return h;
}

// The image act_state_save writes; its grids are pooled, the rest packed.
std::vector<uint8_t> s_image;
// Reused by each sr_load, so its storage is allocated only once.
std::vector<int32_t> s_rest;  // the image after the grids, as sr_load unpacks it

// The pool index of the grids at the head of s_image, added when new.
int pool_maps() {
  // The grids are the first ACT_STATE_GRID_BYTES of the image. The pool only grows in this file,
  // so an index already handed out stays valid for later sr_load calls, and states with equal
  // grids share one copy.
  const int32_t* grids = reinterpret_cast<const int32_t*>(s_image.data());
  const size_t cells = ACT_STATE_GRID_BYTES / sizeof(int32_t);
  const uint64_t h = hash_ints(grids, cells);
  auto range = s_mapIndex.equal_range(h);
  for (auto it = range.first; it != range.second; ++it)
    if (!memcmp(s_maps[it->second].data(), grids, ACT_STATE_GRID_BYTES)) return it->second;
  s_maps.emplace_back(grids, grids + cells);
  s_mapIndex.emplace(h, static_cast<int>(s_maps.size() - 1));
  return static_cast<int>(s_maps.size() - 1);
}

}  // namespace

// An estimate from the number of pooled grids, not a measurement of allocated memory.
size_t sr_pool_bytes() {
  // The grids, and about a hash entry each in the index.
  return s_maps.size() * (2 * MAP_CELLS * sizeof(int32_t) + sizeof(std::vector<int32_t>) + 48);
}

namespace {

// Both flags are read only by sr_start, so a change takes effect from the next stage start.
int s_overlay;     // the frame overlay is drawn
int s_drawing = 1; // later runs draw (when sr_open gave a screen)

}  // namespace

// Takes the executable's folder and adds ../../runtime. For example, "bin/x/tool" gives
// "bin/x/../../runtime" and a bare "tool" gives "./../../runtime"; both are relative to the
// working folder.
std::string sr_build_runtime(const char* argv0) {
  const std::string self = argv0;
  const size_t slash = self.rfind('/');
  return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/../../runtime";
}

// Before sr_open, s_home is empty, so a relative path resolves against ".".
std::string sr_home_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return (s_home.empty() ? std::string(".") : s_home) + "/" + path;
}

// The last two path parts must be all digits. "stages/3/12.txt" gives world 3 and stage 12, and
// "3/12.txt" works too. "/12.txt", "stages/a/12.txt", or a path whose last dot comes before its
// last slash give false and leave the outputs untouched.
bool sr_path_stage(const std::string& path, int* world, int* n) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot < slash) return false;
  size_t slash2 = path.rfind('/', slash - 1);
  std::string w = path.substr(slash2 == std::string::npos ? 0 : slash2 + 1, slash - (slash2 == std::string::npos ? 0 : slash2 + 1));
  std::string s = path.substr(slash + 1, dot - slash - 1);
  if (w.empty() || s.empty() || w.find_first_not_of("0123456789") != std::string::npos ||
      s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *world = atoi(w.c_str());
  *n = atoi(s.c_str());
  return true;
}

// The working folder is recorded first because later paths are resolved against it. own_data
// leaves HF_DATA out of the folder's flags. Every failure returns -1, and g_screen is captured
// only after hl_boot succeeds.
int sr_open(const std::string& runtime, int draw, int own_data) {
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return -1;
  s_home = cwd;
  s_dir = hl_folder_make("tg_stagerun", runtime, HF_IMAGE | HF_SOUND | HF_TARGET_COPY | (own_data ? 0 : HF_DATA));
  if (s_dir.empty()) return -1;
  hl_drivers("dummy", false);
  ScriptMaxFrames(INT32_MAX);
  // With draw the frames go into the headless screen, where nobody looks at them.
  if (hl_boot((draw ? HB_VIDEO | HB_NO_PRESENT : 0) | HB_NO_SOUND | HB_CONFIG_ONLY) != 0) return -1;
  s_screen = g_screen;
  return 0;
}

// g_screen is restored first because sr_start may have set it to null. A folder that cannot be
// removed is only reported, through perror.
void sr_close() {
  g_screen = s_screen;
  ReleaseAllBitmaps();
  hl_shutdown();
  if (!hl_folder_remove(s_dir, s_home)) perror(s_dir.c_str());
  s_dir.clear();
}

// Reads the whole file, then parses it. The error names the path as given, not as resolved.
int sr_read_stage(const std::string& path, StageData* st, std::string* err) {
  FILE* f = fopen(sr_home_path(path).c_str(), "rb");
  if (!f) {
    *err = path + ": cannot be read";
    return -1;
  }
  std::string text;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  fclose(f);
  std::string e;
  if (sf_parse(text, st, &e) != 0) {
    *err = path + ": " + e;
    return -1;
  }
  return 0;
}

// A negative *world means world and stage are taken from the path; otherwise *world and *n are
// used as given. The outputs are written only on success. st is static, so all calls share it.
int sr_compile(const std::string& path, int* world, int* n, std::string* err) {
  int w = *world, s = *n;
  if (w < 0 && !sr_path_stage(path, &w, &s)) {
    *err = path + ": the path names no world and stage (stages/<w>/<n>.txt)";
    return -1;
  }
  static StageData st;
  if (sr_read_stage(path, &st, err) != 0) return -1;
  std::string e;
  if (sf_write(&st, "data", w, s, &e) != 0) {
    *err = path + ": " + e;
    return -1;
  }
  *world = w;
  *n = s;
  return 0;
}

// Only .txt names with a digit world folder and a digit stage name are compiled, in readdir order.
// In strict mode the first failure stops the loop; otherwise every stage is tried, 0 is returned,
// and *err keeps the last failure's text.
int sr_compile_folder(const std::string& path, int strict, std::string* err) {
  size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  DIR* d = opendir(sr_home_path(folder).c_str());
  if (!d) {
    *err = folder + ": cannot be read";
    return -1;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(folder + "/" + name);
  }
  closedir(d);
  for (const std::string& name : names) {
    int w = -1, n = -1;
    if (!sr_path_stage(name, &w, &n)) continue;  // notes and the like
    if (sr_compile(name, &w, &n, err) != 0 && strict) return -1;
  }
  return 0;
}

// The stage starts as a replay play-back. A fresh save record with the start position and hit
// points is written, along with an all-zero replay of REPLAY_MAX codes; sr_step later fills
// replay[] frame by frame. The start is then run for up to 600 frames until play begins, and the
// return is 0 only if it does.
int sr_start(int world, int n) {
  int32_t rec[GAMEFLAG_SIZE] = {0};
  rec[SAVE_X] = SAVE_START_X;
  rec[SAVE_Y] = SAVE_START_Y;
  rec[SAVE_WORLD] = world;
  rec[SAVE_STAGE] = n;
  rec[SAVE_HP] = SAVE_START_HP;
  rec[SAVE_HP2] = SAVE_START_HP;
  // Static, so it stays all zero and is kept off the stack.
  static int32_t empty[REPLAY_MAX];
  char path[64];
  snprintf(path, sizeof path, "replay/%d/replay_data_%d.dat", world, n);
  if (!write_ints("save/work.sav", rec, GAMEFLAG_SIZE) || !write_ints(path, empty, REPLAY_MAX)) return -1;
  replay_playback_flags();
  gameflag[GF_NO_OVERLAY] = s_overlay ? 0 : 1;
  g_DebugStageProduction = 1;  // the clear confirms itself
  g_scene = SCENE_ACT;
  g_screen = s_drawing ? s_screen : nullptr;
  ReleaseAllBitmaps();
  act_init();
  for (int k = 0; k < 600 && scene_exit && sn == SN_START; k++) {
    act_drow();
    FPSWait();
    if (!system_keys()) scene_exit = 0;
  }
  return sr_playing() ? 0 : -1;
}

// A turn in progress counts as play.
int sr_playing() { return scene_exit && (sn == SN_PLAY || sn == SN_ROTATE); }
// Leaving the stage with snack_count at zero also counts as a clear.
int sr_cleared() { return sn == SN_CLEAR || (sn == SN_LEAVE && snack_count == 0); }
int sr_grounded() { return sn == SN_PLAY && player[PLAYER_VSTATE] == VSTATE_GROUND && player[PLAYER_ROTATING] == 0; }
// One less than replay_time, which is the index sr_step writes the next code to.
int sr_replay_frame() { return replay_time - 1; }

void sr_set_overlay(int on) { s_overlay = on; }
void sr_set_drawing(int on) { s_drawing = on; }

// The code is written at replay[replay_time] before every frame, so a frame that stalls reads the
// same code again. The loop ends once replay_time moves, play stops, or 100 frames pass. It
// returns the number of frames run, which is 0 when the scene has already exited.
int sr_step(int32_t code) {
  const int before = replay_time;
  int frames = 0;
  // A pause or a banner can hold play for a while; a frame that consumes no code is
  // run until one does, within a bound.
  while (scene_exit && frames < 100) {
    if (replay_time >= 0 && replay_time < REPLAY_MAX) replay[replay_time] = code;
    act_drow();
    FPSWait();
    if (!system_keys()) scene_exit = 0;
    frames++;
    if (replay_time != before || !sr_playing()) break;
  }
  return frames;
}

// The grids go to the pool by index, and the rest is run-length coded on zeros only. For example,
// words [5, 0, 0, 0, 7] become [5, 0, 3, 7], and a lone zero costs two words.
void sr_save(SrState* s) {
  s_image.resize(act_state_size());
  act_state_save(s_image.data());
  s->maps = pool_maps();
  std::vector<int32_t>& out = s->packed;
  out.clear();
  // The words after the grids, with each run of zeros written as 0 and its length.
  const int32_t* v = reinterpret_cast<const int32_t*>(s_image.data() + ACT_STATE_GRID_BYTES);
  const size_t n = (s_image.size() - ACT_STATE_GRID_BYTES) / sizeof(int32_t);
  for (size_t i = 0; i < n;) {
    if (v[i] != 0) {
      out.push_back(v[i++]);
      continue;
    }
    size_t j = i;
    while (j < n && v[j] == 0) j++;
    out.push_back(0);
    out.push_back(static_cast<int32_t>(j - i));
    i = j;
  }
}

// The inverse of sr_save: a nonzero word is copied, and a zero is followed by the length of its
// run. This expects act_state_size to be the same as at the save. The grids are written at offset
// 0, and the rest right after them.
void sr_load(const SrState& s) {
  const size_t rest = act_state_size() - ACT_STATE_GRID_BYTES;
  const size_t n = rest / sizeof(int32_t);
  s_rest.resize(n);
  int32_t* v = s_rest.data();
  for (size_t i = 0, k = 0; i < n;) {
    if (s.packed[k] != 0) {
      v[i++] = s.packed[k++];
      continue;
    }
    const size_t run = static_cast<size_t>(s.packed[k + 1]);
    memset(v + i, 0, run * sizeof(int32_t));
    i += run;
    k += 2;
  }
  act_state_write(s_maps[s.maps].data(), 0, ACT_STATE_GRID_BYTES);
  act_state_write(v, ACT_STATE_GRID_BYTES, rest);
}

// Plays the codes, then 120 zero codes while play lasts, calling each after every step. missed is
// set if hit points reach zero or a miss shows in any frame or at the end, even when the run still
// clears. The clear fields are filled only when the stage ends cleared, and on a failed start r
// comes back as constructed.
SrResult sr_play(int world, int n, const std::vector<int32_t>& codes, SrStepFn each, void* user) {
  SrResult r;
  if (sr_start(world, n) != 0) return r;
  // A run ends at its last code; a few idle frames more let a jump land or a
  // catch that the last code reached register.
  const size_t idle = 120;
  for (size_t i = 0; i < codes.size() + idle && sr_playing(); i++) {
    r.frames += sr_step(i < codes.size() ? codes[i] : 0);
    if (each) each(user);
    if (player[PLAYER_HP] <= 0 || sn == SN_MISS) r.missed = 1;
  }
  if (sr_cleared()) {
    r.cleared = 1;
    r.clear_frame = sr_replay_frame();
    r.rotations = Jump_counts;
    r.secret = secretitemget;
    r.clear_time = packed_clock();
  }
  if (sn == SN_MISS) r.missed = 1;
  return r;
}

// ---- events ---------------------------------------------------------------------

static_assert(int(SR_ITEMS) == int(ITEM_MAX) && int(SR_SNACKS) == int(ENEMY_MAX), "the event record follows the tables");

namespace {

// An item's category is its kind divided by CAT_UNIT. Categories 2 to 4 count as hanging, so
// carriers are hanging items too.
enum { CAT_UNIT = 100, CAT_HANGING_FIRST = 2, CAT_HANGING_LAST = 4, CAT_CARRIER = 4, CAT_SWITCH = 5,
       CAT_GATE_CLOSED = 6, CAT_GATE_OPEN = 7 };

int cat_of(const int32_t* it) { return it[ITEM_KIND] / CAT_UNIT; }
bool hanging_item(const int32_t* it) { return cat_of(it) >= CAT_HANGING_FIRST && cat_of(it) <= CAT_HANGING_LAST; }
// Compares two CELL-sized boxes. The comparisons are strict, so boxes that only touch do not
// overlap.
bool overlap(const int32_t* a, const int32_t* b) {
  return a[ITEM_X] < b[ITEM_X] + CELL && b[ITEM_X] < a[ITEM_X] + CELL && a[ITEM_Y] < b[ITEM_Y] + CELL &&
         b[ITEM_Y] < a[ITEM_Y] + CELL;
}

// Whether a resting push block (hanging item) lies on switch item i.
bool held_by(int i, bool hanging) {
  // With hanging, any live hanging item overlapping switch i holds it; without it, only a live
  // push block in its resting state does.
  for (const auto& o : item) {
    if (o[ITEM_ALIVE] != 1 || !overlap(o, item[i])) continue;
    if (hanging ? hanging_item(o) : o[ITEM_KIND] == ITEM_PUSH_BLOCK && o[ITEM_STATE] == ITEM_PUSH_RESTING) return true;
  }
  return false;
}

// Keeps the highest turn count at which event e was seen. The value -1 means never, so an event
// seen before any turn records 0.
void seen(SrEvents* ev, int e) {
  if (Jump_counts > ev->turns_at[e]) ev->turns_at[e] = Jump_counts;
}

// Records this frame's state so the next sr_events_step can tell what changed: which switches are
// held and by what, each live item's category, and which snacks are alive.
void snapshot(SrEvents* ev) {
  ev->stage = stage_no();
  ev->secret = secretitemget;
  ev->sub = sn;
  for (int i = 0; i < ITEM_MAX; i++) {
    const int32_t* it = item[i];
    const bool sw = it[ITEM_ALIVE] == 1 && cat_of(it) == CAT_SWITCH;
    ev->block_on[i] = sw && held_by(i, false);
    ev->hang_on[i] = sw && held_by(i, true);
    ev->gate_kind[i] = it[ITEM_ALIVE] == 1 ? cat_of(it) : 0;
  }
  for (int e = 0; e < ENEMY_MAX; e++) ev->snack_alive[e] = enemy[e][ENEMY_ALIVE] == 1;
}

}  // namespace

// Clears every event, then takes the first snapshot.
void sr_events_begin(SrEvents* ev) {
  for (int32_t& t : ev->turns_at) t = -1;
  snapshot(ev);
}

void sr_events_step(SrEvents* ev) {
  // After an exit, the item and enemy slots belong to the new stage, so comparing them with the
  // old snapshot would report changes that never happened. Only the exit is recorded in that
  // frame.
  if (stage_no() != ev->stage) {
    // A new stage's tables: nothing of the old one carries over.
    seen(ev, SF_EV_EDGE_EXIT);
    snapshot(ev);
    return;
  }
  // Each check below looks for a change since the last snapshot. The launcher is the exception: it
  // counts on every frame the player is inside one during play.
  if (secretitemget && !ev->secret) seen(ev, SF_EV_SECRET);
  for (int e = 0; e < ENEMY_MAX; e++) {
    // A snack that was alive last frame and is gone now counts as caught only when a live carrier
    // item names it in ITEM_CARRIED.
    if (!ev->snack_alive[e] || enemy[e][ENEMY_ALIVE] == 1) continue;
    for (const auto& it : item)
      if (it[ITEM_ALIVE] == 1 && cat_of(it) == CAT_CARRIER && it[ITEM_CARRIED] == e) seen(ev, SF_EV_CARRIED_CAUGHT);
  }
  for (int i = 0; i < ITEM_MAX; i++) {
    const int32_t* it = item[i];
    if (it[ITEM_ALIVE] != 1) continue;
    const int kind = it[ITEM_KIND];
    const bool inside = item_player_inside(i);
    if (sn == SN_PLAY && inside && (kind == ITEM_LAUNCH_UP || kind == ITEM_LAUNCH_RIGHT || kind == ITEM_LAUNCH_LEFT))
      seen(ev, SF_EV_LAUNCHER);
    // A panel counts only in the frame a turn begins while the player is inside it.
    if (sn == SN_ROTATE && ev->sub != SN_ROTATE && inside && (kind == ITEM_TURN_CW || kind == ITEM_TURN_CCW))
      seen(ev, SF_EV_PANEL);
    if (cat_of(it) == CAT_GATE_OPEN && ev->gate_kind[i] == CAT_GATE_CLOSED) seen(ev, SF_EV_GATE_OPENS);
    // Triggered by a sliding hanging item that overlaps any live gate, open or closed.
    if (hanging_item(it) && it[ITEM_SLIDE] > 0)
      for (const auto& g : item)
        if (g[ITEM_ALIVE] == 1 && (cat_of(g) == CAT_GATE_OPEN || cat_of(g) == CAT_GATE_CLOSED) && overlap(it, g))
          seen(ev, SF_EV_HANGING_THROUGH_GATE);
    if (cat_of(it) == CAT_SWITCH) {
      if (held_by(i, false) && !ev->block_on[i]) seen(ev, SF_EV_BLOCK_ON_SWITCH);
      if (held_by(i, true) && !ev->hang_on[i]) seen(ev, SF_EV_HANGING_ON_SWITCH);
    }
  }
  snapshot(ev);
}

// turns_at is cleared here as well because sr_play returns before any callback when the stage
// cannot start. The first callback takes the starting snapshot instead of comparing against one.
SrResult sr_play_events(int world, int n, const std::vector<int32_t>& codes, SrEvents* ev) {
  struct Rec {
    SrEvents* ev;
    bool begun;
  } rec = {ev, false};
  for (int32_t& t : ev->turns_at) t = -1;
  return sr_play(world, n, codes,
                 [](void* user) {
                   // The first frame only takes the stage as it starts (nothing moves in it).
                   Rec* r = static_cast<Rec*>(user);
                   if (r->begun) sr_events_step(r->ev);
                   else sr_events_begin(r->ev);
                   r->begun = true;
                 },
                 &rec);
}

// Lists the seen events as name@turns separated by spaces, or "none" when no event was seen.
std::string sr_events_text(const SrEvents& ev) {
  std::string out;
  for (int e = 0; e < SF_EVENTS; e++) {
    if (ev.turns_at[e] < 0) continue;
    if (!out.empty()) out += ' ';
    out += std::string(sf_event_name(e)) + "@" + std::to_string(ev.turns_at[e]);
  }
  return out.empty() ? "none" : out;
}

// Empty when the run meets the stage's stated intent: a clear, at least intent_turns turns, and
// each listed event seen at a turn count of at least its after value. An after of 0 asks only that
// the event was seen at all, since any sighting records 0 or more.
std::string sr_intent_lacks(const StageData& st, const SrResult& r, const SrEvents& ev) {
  std::string out;
  if (!r.cleared) return "no clear";
  if (r.rotations < st.intent_turns)
    out += std::to_string(r.rotations) + " turns where " + std::to_string(st.intent_turns) + " are stated";
  for (int k = 0; k < st.intent_count; k++) {
    const int e = st.intent_event[k], after = st.intent_after[k];
    if (ev.turns_at[e] >= after) continue;
    if (!out.empty()) out += "; ";
    out += std::string("no ") + sf_event_name(e);
    if (after) out += " after turn " + std::to_string(after);
  }
  return out;
}
