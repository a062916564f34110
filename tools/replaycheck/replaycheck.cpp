// tg_replaycheck: plays replays against their stages with the real action stage
// (headless, scripted seam, no audio device) and prints for each whether it
// clears, the clear time, the rotation count and whether the secret snack was
// caught. The engine is opened once; every check is a fresh start of its stage.
//
//   tg_replaycheck [--runtime DIR] [--repeat K] [--trace] [--draw] [--overlay]
//                  [--script] [--save-replay FILE] [--print-code] WORLD STAGE REPLAY [WORLD STAGE REPLAY]...
//   tg_replaycheck [--runtime DIR] [--draw] [--targets FILE] [--ways DIR] --keys stages/<w>/<n>.keys...
//
// REPLAY is a replay file, or with --script a key script of segments "KEYS:FRAMES"
// (L left, R right, U up, D down, J jump, T rotate, - nothing; a J segment right
// after another keeps the jump held), encoded as the stage records live keys.
// --keys plays every run of each shipped-runs file against its stage (world and
// stage from the path), compiled from the stage sources beside it (every .txt of
// that folder, so exits lead where they should), and also fails when no run of a
// stage with a secret snack catches it. DIR is the runtime tree holding image/
// (and data/ for the other forms); it is only read.
// Nothing is drawn unless --draw is given (--overlay adds the frame overlay);
// --trace prints one line per replay frame (frame, player x and y, sub-state,
// snacks left, rotations, push blocks), for writing a replay.
// --save-replay (one check only) writes the replay to FILE when it clears: how the
// build makes the tutorial's replay from its key script.
// --print-code prints the run code of each run that clears, as the settings command
// exports a stored replay: how the browser tests make a #run= link.
// --targets (with --keys, when every run clears) derives the target table FILE
// (save/target) from the runs: a stage's target time is its best run's time plus a
// margin a good player can meet, its target turns the fewest any run made. A
// target the stage source gives by hand may only loosen that; one that no run
// meets is refused (exit status 1).
// --ways (with --keys, when every run clears) writes each stage's quickest run as a
// run code to DIR/<w>/way_<n>.txt: the run the pause window's "show the way" plays.
// The last line gives the frames played and the whole process's speed as a
// multiple of real time (60 frames a second).
// Exit status: 0 when every replay clears its stage, 1 when one does not, 2 on a
// usage or setup error.
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "act/act.h"
#include "act/runcode.h"
#include "kit/function.h"
#include "stagefmt.h"
#include "stagerun.h"

namespace {

struct Check {
  int world, stage;
  std::string label;             // the file or script, as printed
  std::vector<int32_t> codes;
  int keys_file = -1;            // index of the shipped-runs file it came from
};

std::string absolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char cwd[4096];
  return std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + p;
}

bool load_replay(const std::string& path, std::vector<int32_t>* codes) {
  FILE* in = fopen(path.c_str(), "rb");
  if (!in) return false;
  std::vector<int32_t> all(REPLAY_MAX, 0);
  size_t got = fread(all.data(), sizeof(int32_t), all.size(), in);
  (void)got;  // a short replay leaves the rest zero, as the stage reads it
  fclose(in);
  // Entry 0 is never played; trailing idle frames are the same as none.
  size_t end = all.size();
  while (end > 1 && all[end - 1] == 0) end--;
  codes->assign(all.begin() + 1, all.begin() + static_cast<long>(end));
  return true;
}

bool save_replay(const std::vector<int32_t>& codes, const std::string& path) {
  std::vector<int32_t> all(REPLAY_MAX, 0);
  for (size_t i = 0; i < codes.size() && i + 1 < all.size(); i++) all[i + 1] = codes[i];
  const std::string tmp = path + ".tmp";
  FILE* out = fopen(tmp.c_str(), "wb");
  if (!out) return false;
  bool ok = fwrite(all.data(), sizeof(int32_t), all.size(), out) == all.size();
  ok = fclose(out) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    remove(tmp.c_str());
    return false;
  }
  return true;
}

// The run code of codes (replay frames 1..) up to the clear frame; the stage's files
// are those of the run's folder.
void print_run_code(int world, int stage, const std::vector<int32_t>& codes, int clear_frame) {
  std::vector<int32_t> all(REPLAY_MAX, 0);
  for (int i = 0; i < clear_frame && static_cast<size_t>(i) < codes.size() && i + 1 < REPLAY_MAX; i++)
    all[i + 1] = codes[i];
  static char code[RUNCODE_TEXT_MAX + 1];
  const RunHeader h{world, stage, RUNCODE_KIND_TIME, runcode_stage_hash(world, stage)};
  if (runcode_encode(h, all.data(), REPLAY_MAX, code, sizeof code) > 0) printf("run code: %s\n", code);
}

// --trace: a line after every replay frame.
void trace_frame(void*) {
  printf("%5d x %4d y %4d sn %d snacks %2d rot %d", sr_replay_frame(), player[PLAYER_X], player[PLAYER_Y], sn,
         snack_count, Jump_counts);
  for (const auto& it : item)
    if (it[ITEM_ALIVE] == 1 && it[ITEM_KIND] == ITEM_PUSH_BLOCK) printf(" block %d %d", it[ITEM_X], it[ITEM_Y]);
  printf("\n");
}

// Compiles every stage source in the folders of the shipped-runs files.
bool compile_sources(const std::vector<std::string>& keys_files) {
  std::set<std::string> folders;
  for (const std::string& f : keys_files) {
    size_t slash = f.rfind('/');
    folders.insert(slash == std::string::npos ? std::string(".") : f.substr(0, slash));
  }
  for (const std::string& folder : folders) {
    std::string err;
    if (sr_compile_folder(folder + "/", 1, &err) != 0) {
      fprintf(stderr, "tg_replaycheck: %s\n", err.c_str());
      return false;
    }
  }
  return true;
}

enum { FPS = 60 };

// Best time plus a quarter, rounded up to whole seconds, and at least five seconds
// more: room for a player who knows the way but not every frame of it.
int target_frames(int best) {
  int t = best + best / 4;
  if (t < best + 5 * FPS) t = best + 5 * FPS;
  return (t + FPS - 1) / FPS * FPS;
}

struct StageBest {
  int world = 0, stage = 0, frames = -1, turns = -1;
  std::string file;
  std::vector<int32_t> quickest;   // codes of the quickest clear
};

// Writes the quickest run of every stage as a run code to dir/<w>/way_<n>.txt; the
// stage hash is of the stage as compiled in the working folder, from the same
// sources as the runtime tree's. Returns false when a file cannot be written.
bool write_ways(const std::string& dir, const std::vector<StageBest>& bests) {
  static char text[RUNCODE_TEXT_MAX + 1];
  for (const StageBest& b : bests) {
    if (b.frames < 0) continue;
    std::vector<int32_t> all(REPLAY_MAX, 0);
    for (size_t i = 0; i < b.quickest.size() && i + 1 < all.size(); i++) all[i + 1] = b.quickest[i];
    const RunHeader h{b.world, b.stage, RUNCODE_KIND_TIME, runcode_stage_hash(b.world, b.stage)};
    const int len = runcode_encode(h, all.data(), REPLAY_MAX, text, sizeof text);
    if (len < 0) {
      fprintf(stderr, "tg_replaycheck: %d-%d: the quickest run has no run code (%s)\n", b.world, b.stage,
              runcode_error_text(len));
      return false;
    }
    const std::string folder = dir + "/" + std::to_string(b.world);
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/way_" + std::to_string(b.stage) + ".txt";
    std::string line(text, static_cast<size_t>(len));
    line += "\n";
    if (SaveFile(path.c_str(), line.data(), static_cast<int>(line.size())) != 0) return false;
  }
  return true;
}

// Reads, derives and writes the target table. Returns false when a hand target
// is stricter than every run, or the file cannot be written.
bool derive_targets(const std::string& path, const std::vector<StageBest>& bests) {
  std::vector<int32_t> table(SF_TARGET_CELLS, 0);
  if (FILE* f = fopen(path.c_str(), "rb")) {
    size_t got = fread(table.data(), sizeof(int32_t), table.size(), f);
    (void)got;  // a short or missing table counts as no hand targets
    fclose(f);
  }
  bool ok = true;
  for (const StageBest& b : bests) {
    const int ti = sf_target_time_index(b.world, b.stage), ri = sf_target_rot_index(b.world, b.stage);
    if (b.frames < 0 || ti < 0) continue;
    int time = target_frames(b.frames), turns = b.turns;
    if (table[ti] != 0) {  // written by hand in the stage source
      const int hand = packed_to_frames(table[ti]), hand_turns = table[ri];
      if (hand < b.frames || hand_turns < b.turns) {
        printf("%s: the hand-written target (%02d:%02d:%02d, %d turns) is met by no shipped run "
               "(best %02d:%02d:%02d, fewest turns %d)\n",
               b.file.c_str(), hand / 3600, hand / 60 % 60, hand % 60, hand_turns, b.frames / 3600,
               b.frames / 60 % 60, b.frames % 60, b.turns);
        ok = false;
        continue;
      }
      if (hand > time) time = hand;
      if (hand_turns > turns) turns = hand_turns;
    }
    table[ti] = packed_from_frames(time);
    table[ri] = turns;
  }
  if (!ok) return false;
  const std::string tmp = path + ".tmp";
  FILE* out = fopen(tmp.c_str(), "wb");
  bool written = out && fwrite(table.data(), sizeof(int32_t), table.size(), out) == table.size();
  if (out) written = fclose(out) == 0 && written;
  if (!written || rename(tmp.c_str(), path.c_str()) != 0) {
    remove(tmp.c_str());
    fprintf(stderr, "tg_replaycheck: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int usage() {
  fprintf(stderr,
          "usage: tg_replaycheck [--runtime DIR] [--repeat K] [--trace] [--draw] [--overlay] [--script] "
          "[--save-replay FILE] [--print-code] WORLD STAGE REPLAY...\n"
          "       tg_replaycheck [--runtime DIR] [--draw] [--targets FILE] [--ways DIR] --keys stages/<w>/<n>.keys...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const auto t0 = std::chrono::steady_clock::now();
  std::string runtime = ".", save_to, targets, ways;
  bool print_code = false;
  int repeat = 1, tracing = 0, draw = 0, overlay = 0, script = 0, keys = 0;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--runtime") && i + 1 < argc) runtime = argv[++i];
    else if (!strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--trace")) tracing = 1;
    else if (!strcmp(argv[i], "--draw")) draw = 1;
    else if (!strcmp(argv[i], "--overlay")) draw = overlay = 1;
    else if (!strcmp(argv[i], "--no-draw")) draw = 0;
    else if (!strcmp(argv[i], "--script")) script = 1;
    else if (!strcmp(argv[i], "--keys")) keys = 1;
    else if (!strcmp(argv[i], "--save-replay") && i + 1 < argc) save_to = argv[++i];
    else if (!strcmp(argv[i], "--print-code")) print_code = true;
    else if (!strcmp(argv[i], "--targets") && i + 1 < argc) targets = argv[++i];
    else if (!strcmp(argv[i], "--ways") && i + 1 < argc) ways = argv[++i];
    else rest.push_back(argv[i]);
  }
  if (rest.empty() || repeat < 1) return usage();

  std::vector<Check> checks;
  std::vector<std::string> keys_files;
  if (keys) {
    for (const std::string& path : rest) {
      Check c;
      std::vector<std::string> scripts;
      std::string why;
      if (!sr_path_stage(path, &c.world, &c.stage) || !sr_read_keys(path, &scripts, &why)) {
        fprintf(stderr, "tg_replaycheck: %s: cannot be read as stages/<w>/<n>.keys%s%s\n", path.c_str(),
                why.empty() ? "" : ": ", why.c_str());
        return 2;
      }
      if (scripts.empty()) {
        fprintf(stderr, "tg_replaycheck: %s: holds no run\n", path.c_str());
        return 2;
      }
      c.keys_file = static_cast<int>(keys_files.size());
      keys_files.push_back(path);
      for (size_t k = 0; k < scripts.size(); k++) {
        if (!sr_parse_script(scripts[k], &c.codes, &why)) {
          fprintf(stderr, "tg_replaycheck: %s: run %zu is not a key script: %s\n", path.c_str(), k + 1, why.c_str());
          return 2;
        }
        c.label = path + " run " + std::to_string(k + 1);
        checks.push_back(c);
      }
    }
  } else {
    if (rest.size() % 3 != 0) return usage();
    for (size_t i = 0; i < rest.size(); i += 3) {
      Check c{atoi(rest[i].c_str()), atoi(rest[i + 1].c_str()), rest[i + 2], {}};
      bool ok = script ? sr_parse_script(rest[i + 2], &c.codes) : load_replay(absolute(rest[i + 2]), &c.codes);
      if (!ok) {
        fprintf(stderr, "tg_replaycheck: %s: cannot be read\n", rest[i + 2].c_str());
        return 2;
      }
      checks.push_back(c);
    }
  }
  if (!save_to.empty() && checks.size() != 1) return usage();
  if (!targets.empty() && !keys) return usage();
  if (!targets.empty()) targets = absolute(targets);
  if (!ways.empty() && !keys) return usage();
  if (!ways.empty()) ways = absolute(ways);
  if (!save_to.empty()) save_to = absolute(save_to);

  sr_set_overlay(overlay);
  if (sr_open(runtime, draw, keys) != 0) {
    fprintf(stderr, "tg_replaycheck: cannot prepare a folder for the runtime tree %s\n", runtime.c_str());
    return 2;
  }
  if (keys && !compile_sources(keys_files)) {
    sr_close();
    return 2;
  }
  int status = 0;
  long total_frames = 0;
  std::vector<int> secret_caught(keys_files.size(), 0), has_secret(keys_files.size(), 0);
  std::vector<StageBest> bests(keys_files.size());
  for (const Check& c : checks) {
    SrResult r;
    for (int k = 0; k < repeat; k++) r = sr_play(c.world, c.stage, c.codes, tracing ? trace_frame : nullptr);
    total_frames += r.frames * repeat;
    if (c.keys_file >= 0) {
      for (const auto& e : enemy)
        if (e[ENEMY_CATEGORY] == SECRET_CATEGORY && (e[ENEMY_ALIVE] == 1 || r.secret)) has_secret[c.keys_file] = 1;
      if (r.secret) secret_caught[c.keys_file] = 1;
      StageBest& b = bests[c.keys_file];
      b.world = c.world;
      b.stage = c.stage;
      b.file = keys_files[c.keys_file];
      const int frames = packed_to_frames(r.clear_time);
      if (r.cleared && (b.frames < 0 || frames < b.frames)) {
        b.frames = frames;
        b.quickest = c.codes;
      }
      if (r.cleared && (b.turns < 0 || r.rotations < b.turns)) b.turns = r.rotations;
    }
    if (r.cleared) {
      printf("%d-%d %s: clear at play frame %d, time %s, rotations %d", c.world, c.stage,
             c.label.c_str(), r.clear_frame, packed_text(r.clear_time).s, r.rotations);
      if (r.secret) printf(", secret caught");
      printf("\n");
      if (print_code) print_run_code(c.world, c.stage, c.codes, r.clear_frame);
      if (!save_to.empty() && !save_replay(c.codes, save_to)) {
        fprintf(stderr, "tg_replaycheck: cannot write %s\n", save_to.c_str());
        status = 2;
      }
    } else {
      printf("%d-%d %s: no clear (%s)\n", c.world, c.stage, c.label.c_str(),
             r.missed ? "miss" : r.frames <= 1 ? "stage or replay missing" : "replay ran out");
      if (status == 0) status = 1;
    }
  }
  for (size_t f = 0; f < keys_files.size(); f++)
    if (has_secret[f] && !secret_caught[f]) {
      printf("%s: no run catches the secret snack\n", keys_files[f].c_str());
      if (status == 0) status = 1;
    }
  if (!ways.empty() && status == 0 && !write_ways(ways, bests)) status = 1;
  sr_close();
  if (!targets.empty() && status == 0 && !derive_targets(targets, bests)) status = 1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  printf("%zu runs, %ld frames in %.3f s: %.0fx real time\n", checks.size() * repeat, total_frames, seconds,
         seconds > 0 ? total_frames / 60.0 / seconds : 0.0);
  return status;
}
