// Stage solver: searches for key scripts that clear a stage by playing the real
// action stage (the game library, headless, through the stage runner). From each
// resting state it tries macro moves — walks of a few lengths, jumps with air
// control, turns against a wall, a jump into a turn, a wait — restoring the saved
// state before each, and keeps the cheapest way to every distinct state (player,
// orientation, items, snacks left). Whatever the game does, the search sees.
//
//   tg_stagesolve [--goal fast|turns|secret|all] [--states N] [--seconds S] [--memory MB]
//                 [--greedy W] [--no-turn] [--runtime DIR] [--write] stages/<w>/<n>.txt
//
// --goal: fast — the quickest clear found; turns — the fewest turns, then the
// quickest; secret — the quickest clear that also catches the secret snack; all
// (the default) — all three. Each clear found is printed as a '#' line saying what
// it is, then its key script (a goal not met is told on standard error) (segments "KEYS:FRAMES", the format of the stages'
// .keys files and of tg_replaycheck --script), so the last line of the output is
// a script. --write puts the scripts in stages/<w>/<n>.keys beside the source.
// --states, --seconds and --memory bound each search (default 200000 states,
// 300 s, 512 MB: the saved states, their key codes and the shared map grids);
// --greedy W (default 0) favours states with fewer snacks left, trading the
// quickest clear for a faster search on large stages. --no-turn leaves the turn
// moves out (turn panels still turn): whether a stage can be cleared without
// turning it. When a search gives up it
// says why and how many states it saw. Other stages of the same folder are
// compiled too, so exits lead where they should. Exit status 0 when every goal
// asked for was met, 1 when one was not, 2 on a usage or stage error.
// --naive plays naive runs instead — holding a direction, with and without hopping
// and the rotate button, and random walks, jumps and turns of fixed seeds — on each
// stage given and exits 1 when any of them clears one: a puzzle that naive play
// solves is no puzzle. --intent checks each stage given that has `intent` lines:
// its fastest and fewest-turns clears must make the stated turns and show the
// stated events (recorded while the clear is played again); exits 1 when one lacks.
// The two clears are stored in stages/<w>/<n>.intent with --write and replayed
// instead of searched while the stage and the stages its exits reach are unchanged;
// --fresh searches anyway. --naive --full gives every stage the full 90 s naive set,
// whether or not it states its intent.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "act/act.h"
#include "intentcache.h"
#include "stagerun.h"
#include "stagesearch.h"

namespace {

// Naive play: holding one direction, with or without jumping, and random walks of
// walks, jumps and turns (fixed seeds, so every run is the same). The full set (for
// a stage that states its intent) runs 90 s each and also holds a direction with the
// rotate button; the short set, 30 s without it, is what a stage not yet reworked
// must survive. Prints the naive runs that clear the stage (the script of the
// first); returns how many did.
int naive_play(int world, int stage, bool full) {
  enum { RANDOM_RUNS = 12, HOP_EVERY = 24, FULL_FRAMES = 90 * 60, SHORT_FRAMES = 30 * 60 };
  const int frames = full ? FULL_FRAMES : SHORT_FRAMES;
  const size_t length = static_cast<size_t>(frames);
  std::vector<std::pair<std::string, std::vector<int32_t>>> runs;
  for (int32_t dir : {SR_LEFT, SR_RIGHT}) {
    const std::string side = dir == SR_LEFT ? "left" : "right";
    for (int32_t rotate : {0, static_cast<int>(SR_ROTATE)}) {
      if (rotate && !full) continue;
      std::vector<int32_t> hold, hop;
      for (int f = 0; f < frames; f++) {
        hold.push_back(dir + rotate);
        hop.push_back(sr_with_push(f % HOP_EVERY == 0 ? dir + rotate + SR_JUMP : dir + rotate, hop.empty() ? 0 : hop.back()));
      }
      const std::string with = rotate ? " with rotate" : "";
      runs.push_back({"hold " + side + with, hold});
      runs.push_back({"hold " + side + with + " and hop", hop});
    }
  }
  static const int32_t kNaiveMoves[] = {SR_RIGHT, SR_LEFT, SR_RIGHT + SR_JUMP, SR_LEFT + SR_JUMP, SR_JUMP,
                                        SR_RIGHT + SR_ROTATE, SR_LEFT + SR_ROTATE, 0};
  for (int seed = 1; seed <= RANDOM_RUNS; seed++) {
    uint32_t x = 2463534242u ^ static_cast<uint32_t>(seed * 7919);
    std::vector<int32_t> codes;
    while (codes.size() < length) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      const int32_t c = kNaiveMoves[(x >> 8) % 8];
      const int n = 4 + static_cast<int>(x % 37);
      for (int i = 0; i < n; i++) codes.push_back(sr_with_push(c, codes.empty() ? 0 : codes.back()));
      codes.push_back(0);
    }
    runs.push_back({"random walk " + std::to_string(seed), codes});
  }
  int cleared = 0;
  for (const auto& run : runs) {
    SrResult r = sr_play(world, stage, run.second);
    if (!r.cleared) continue;
    printf("# naive play clears %d-%d: %s, in %d frames\n", world, stage, run.first.c_str(), r.clear_frame);
    if (cleared++ == 0)
      printf("%s\n", sr_format_script(std::vector<int32_t>(run.second.begin(), run.second.begin() + r.clear_frame)).c_str());
  }
  return cleared;
}

// Compiles the other stages of a source's folder (best effort), so that exits lead
// where they should; once per folder.
void compile_folder_once(const std::string& source) {
  static std::string done;
  const size_t slash = source.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : source.substr(0, slash);
  if (folder == done) return;
  done = folder;
  std::string err;
  sr_compile_folder(source, 0, &err);
}

// The intent check of one stage: its fastest and its fewest-turns clears, as the
// search finds them, must each make the stated turns and show every stated event.
// The search's answer is stored beside the stage (stages/<w>/<n>.intent, written
// with --write) and used again while its stamp holds, so the two runs are only
// replayed; a stale or missing answer, or --fresh, means searching again.
bool check_intent(Search s, const StageData& st, const std::string& source, int write, int fresh) {
  bool ok = true;
  const uint32_t stamp = ic_stamp(source, s);
  std::vector<int32_t> stored[2];
  const bool cached = !fresh && ic_load(source, stamp, &stored[0], &stored[1]);
  std::vector<int32_t> found[2];
  const Goal goals[2] = {GOAL_FAST, GOAL_TURNS};
  for (int k = 0; k < 2; k++) {
    const Goal g = goals[k];
    s.goal = g;
    long states = 0;
    if (cached) {
      found[k] = stored[k];
    } else {
      const char* why = "";
      Found f = ss_search(s, &states, &why);
      if (!f.ok) {
        printf("# %d-%d %s: none found (%s; %ld states): the intent cannot be checked\n", s.world, s.stage,
               kGoalName[g], why, states);
        ok = false;
        continue;
      }
      found[k] = f.codes;
    }
    SrEvents ev;
    const SrResult r = sr_play_events(s.world, s.stage, found[k], &ev);
    std::string lacks = sr_intent_lacks(st, r, ev);
    if (!r.cleared && lacks.empty()) lacks = "a clear (the stored run no longer clears: search again with --fresh --write)";
    char how[64];
    if (cached) snprintf(how, sizeof how, "stored answer");
    else snprintf(how, sizeof how, "%ld states", states);
    printf("# %d-%d %s: %d turns, events %s (%s)%s%s\n", s.world, s.stage, kGoalName[g], r.rotations,
           sr_events_text(ev).c_str(), how, lacks.empty() ? "" : ": LACKS ", lacks.c_str());
    if (!lacks.empty()) {
      printf("%s\n", sr_format_script(found[k]).c_str());
      ok = false;
    }
  }
  if (!cached && ok && write && !ic_save(source, stamp, found[0], found[1]))
    fprintf(stderr, "tg_stagesolve: cannot write the stored answer of %s\n", source.c_str());
  if (!cached && ok && !write)
    printf("# %d-%d: searched (no stored answer for this stage as it is; --write stores one)\n", s.world, s.stage);
  fflush(stdout);
  return ok;
}

int usage() {
  fprintf(stderr, "usage: tg_stagesolve [--goal fast|turns|secret|all] [--states N] [--seconds S] [--memory MB] [--greedy W] "
                  "[--no-turn] [--runtime DIR] [--write] stages/<w>/<n>.txt\n"
                  "       tg_stagesolve --naive [--full] [--runtime DIR] stages/<w>/<n>.txt...\n"
                  "       tg_stagesolve --intent [--fresh] [--write] [--states N] [--seconds S] [--memory MB] [--runtime DIR] "
                  "stages/<w>/<n>.txt...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string runtime, source;
  std::string goal = "all";
  Search s{GOAL_FAST, 200000, 300.0, kDefaultMegabytes, 0.0, 0, -1, -1};
  int write = 0, naive = 0, intent = 0, fresh = 0, full = 0;
  std::vector<std::string> more;  // further stages, for --naive
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--goal") && i + 1 < argc) goal = argv[++i];
    else if (!strcmp(argv[i], "--states") && i + 1 < argc) s.max_states = atol(argv[++i]);
    else if (!strcmp(argv[i], "--seconds") && i + 1 < argc) s.max_seconds = atof(argv[++i]);
    else if (!strcmp(argv[i], "--memory") && i + 1 < argc) s.max_megabytes = atol(argv[++i]);
    else if (!strcmp(argv[i], "--greedy") && i + 1 < argc) s.greedy = atof(argv[++i]);
    else if (!strcmp(argv[i], "--runtime") && i + 1 < argc) runtime = argv[++i];
    else if (!strcmp(argv[i], "--write")) write = 1;
    else if (!strcmp(argv[i], "--no-turn")) s.no_turn = 1;
    else if (!strcmp(argv[i], "--naive")) naive = 1;
    else if (!strcmp(argv[i], "--intent")) intent = 1;
    else if (!strcmp(argv[i], "--fresh")) fresh = 1;
    else if (!strcmp(argv[i], "--full")) full = 1;
    else if (argv[i][0] == '-') return usage();
    else if (source.empty()) source = argv[i];
    else more.push_back(argv[i]);
  }
  std::vector<Goal> goals;
  for (int g = 0; g < GOALS; g++) {
    static const char* const kArg[GOALS] = {"fast", "turns", "secret"};
    if (goal == "all" || goal == kArg[g]) goals.push_back(static_cast<Goal>(g));
  }
  if (goals.empty()) return usage();
  if (source.empty() || s.max_states < 1 || s.max_megabytes < 1 || (!more.empty() && !naive && !intent)) return usage();
  if (runtime.empty()) runtime = sr_build_runtime(argv[0]);
  if (sr_open(runtime, 0, 1) != 0) {
    fprintf(stderr, "tg_stagesolve: cannot open the engine on the runtime tree %s\n", runtime.c_str());
    return 2;
  }
  std::string err;
  if (sr_compile(source, &s.world, &s.stage, &err) != 0) {
    fprintf(stderr, "tg_stagesolve: %s\n", err.c_str());
    sr_close();
    return 2;
  }
  compile_folder_once(source);
  if (naive) {
    // Stages that state their intent get the full set of runs; the others (not yet
    // reworked) only the short one, and are named so that nobody takes them for checked.
    int solved = 0;
    more.insert(more.begin(), source);
    for (const std::string& other : more) {
      int w = -1, n = -1;
      static StageData st;
      if (sr_read_stage(other, &st, &err) != 0 || sr_compile(other, &w, &n, &err) != 0) {
        fprintf(stderr, "tg_stagesolve: %s\n", err.c_str());
        sr_close();
        return 2;
      }
      compile_folder_once(other);
      if (!st.has_intent && !full) printf("# %d-%d: no intent stated, short naive runs only\n", w, n);
      solved += naive_play(w, n, st.has_intent || full) > 0;
    }
    sr_close();
    printf("naive play clears %d of %zu stages\n", solved, more.size());
    return solved == 0 ? 0 : 1;
  }

  if (intent) {
    int failed = 0, checked = 0;
    more.insert(more.begin(), source);
    for (const std::string& one : more) {
      static StageData st;
      s.world = s.stage = -1;
      if (sr_read_stage(one, &st, &err) != 0) {
        fprintf(stderr, "tg_stagesolve: %s\n", err.c_str());
        sr_close();
        return 2;
      }
      if (!st.has_intent) {
        printf("# %s: no intent stated, not checked\n", one.c_str());
        continue;
      }
      if (sr_compile(one, &s.world, &s.stage, &err) != 0) {
        fprintf(stderr, "tg_stagesolve: %s\n", err.c_str());
        sr_close();
        return 2;
      }
      compile_folder_once(one);
      checked++;
      failed += check_intent(s, st, one, write, fresh) ? 0 : 1;
    }
    sr_close();
    printf("intent: %d of %d stages checked fall short\n", failed, checked);
    return failed == 0 ? 0 : 1;
  }

  int status = 0;
  std::string keys;
  std::vector<int32_t> last;
  for (Goal g : goals) {
    s.goal = g;
    long states = 0;
    const char* why = "";
    const auto t0 = std::chrono::steady_clock::now();
    Found f = ss_search(s, &states, &why);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!f.ok) {
      // To standard error, so that the last line of the output stays a script.
      fprintf(stderr, "# %s: none found (%s; %ld states, %.1f s)\n", kGoalName[g], why, states, secs);
      if (g != GOAL_SECRET || strcmp(why, "the stage has no secret snack") != 0) status = 1;
      continue;
    }
    // Played once more from the start, as the checker will play it.
    SrEvents ev;
    SrResult r = sr_play_events(s.world, s.stage, f.codes, &ev);
    if (!r.cleared) {
      fprintf(stderr, "# %s: the run found does not clear when played again (%ld states)\n", kGoalName[g], states);
      status = 1;
      continue;
    }
    const std::string script = sr_format_script(f.codes);
    char head[512];
    snprintf(head, sizeof head, "# %s: time %s, %d turn%s%s (%ld states, %.1f s), events %s", kGoalName[g],
             packed_text(r.clear_time).s, r.rotations, r.rotations == 1 ? "" : "s",
             r.secret ? ", secret caught" : "", states, secs, sr_events_text(ev).c_str());
    printf("%s\n%s\n", head, script.c_str());
    fflush(stdout);
    keys += std::string(head) + "\n" + script + "\n";
  }
  sr_close();
  if (write && !keys.empty()) {
    const std::string out = sr_home_path(source.substr(0, source.size() - 4) + ".keys");
    FILE* f = fopen(out.c_str(), "w");
    if (!f || fputs(keys.c_str(), f) < 0 || fclose(f) != 0) {
      fprintf(stderr, "tg_stagesolve: cannot write %s\n", out.c_str());
      return 2;
    }
  }
  return status;
}
