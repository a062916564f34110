// tg_replaycheck: plays replays against their stages with the real action stage
// (scripted seam, SDL's dummy drivers, drawing into the headless screen) as fast as
// the machine allows, and prints for each whether it clears, the clear time, the
// rotation count, whether the secret snack was caught, and the frames simulated per
// second (the frame loop alone, start-up and shutdown left out).
//
//   tg_replaycheck [--runtime DIR] [--repeat K] [--trace] [--overlay] [--no-draw]
//                  [--script] [--save-replay FILE] WORLD STAGE REPLAY [WORLD STAGE REPLAY]...
//
// REPLAY is a replay file, or with --script a key script of segments "KEYS:FRAMES"
// (L left, R right, U up, D down, J jump, T rotate, - nothing; a J segment right
// after another keeps the jump held), encoded as the stage records live keys.
// DIR is the runtime tree holding data/ (and image/, sound/, save/target); it is only
// read: each check runs in a throw-away folder with links to it.
// --overlay draws the full-screen frame overlay (a picture setting with no part in
// play, left out by default); --no-draw runs with no screen at all, so the kit's
// drawing calls do nothing while the passes still run their logic; --trace prints
// one line per play frame (replay frame, player x and y, sub-state, snacks left,
// rotations, push blocks), for writing a replay.
// --save-replay (one check only) writes the replay to FILE when it clears: how the
// build makes the tutorial's replay from its key script.
// Exit status: 0 when every replay clears its stage, 1 when one does not, 2 on a
// usage or setup error.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"
#include "shell/scene.h"

namespace {

struct Check { int world, stage; std::string file; };

struct Result {
  int cleared = 0, missed = 0;
  int clear_frame = 0;     // play frames (control steps) before the clear began
  int32_t clear_time = 0;  // packed clear time
  int rotations = 0;
  int secret = 0;          // the secret snack was caught
  long frames = 0;         // scene frames simulated, banner and clear included
  // Clock at the end of the first and of the last frame: the frame loop alone,
  // without start-up (video, sound loading) and shutdown.
  std::chrono::steady_clock::time_point first, last;
};

Result* s_result;
int s_limit;
int s_trace;
int s_overlay;
int s_nodraw;
int s_script;
std::string s_saveReplay;  // --save-replay: where a cleared replay is written
int s_lastTraced;

// Runs after every frame: notes the clear or the miss and ends a run whose replay
// has run out.
void on_frame(int, ScriptDevices*, void*) {
  Result& r = *s_result;
  r.last = std::chrono::steady_clock::now();
  if (r.frames++ == 0) r.first = r.last;
  if (sn == SN_CLEAR && !r.cleared) {
    r.cleared = 1;
    r.clear_frame = replay_time - 1;
    r.rotations = Jump_counts;
    r.secret = secretitemget;
  }
  if (sn == SN_MISS) r.missed = 1;
  if (s_trace && replay_time != s_lastTraced) {
    s_lastTraced = replay_time;
    printf("%5d x %4d y %4d sn %d snacks %2d rot %d", replay_time - 1, player[PLAYER_X], player[PLAYER_Y], sn,
           snack_count, Jump_counts);
    for (const auto& it : item)
      if (it[ITEM_ALIVE] == 1 && it[ITEM_KIND] == ITEM_PUSH_BLOCK) printf(" block %d %d", it[ITEM_X], it[ITEM_Y]);
    printf("\n");
  }
  if (sn == SN_LEAVE && r.cleared) r.clear_time = play_time[PT_PACKED];
  if (replay_time >= replay_time_MAX && (sn == SN_PLAY || sn == SN_ROTATE)) scene_exit = 0;
  if (r.frames > s_limit) scene_exit = 0;
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

bool copy_file(const std::string& from, const std::string& to) {
  FILE* in = fopen(from.c_str(), "rb");
  if (!in) return false;
  FILE* out = fopen(to.c_str(), "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  char buf[65536];
  size_t n;
  bool ok = true;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) ok = ok && fwrite(buf, 1, n, out) == n;
  fclose(in);
  return fclose(out) == 0 && ok;
}

std::string absolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char cwd[4096];
  return std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + p;
}

// A folder with the runtime tree linked in, the suspend record naming the stage as
// a front-end start writes it, and the replay in place of the best-time file.
// Frame codes of a key script, entry 0 unused, as the stage would record the keys.
bool encode_script(const std::string& script, std::vector<int32_t>* codes) {
  codes->assign(REPLAY_MAX, 0);
  size_t f = 1;
  bool jump_before = false;
  const char* p = script.c_str();
  while (*p) {
    while (*p == ' ') p++;
    if (!*p) break;
    const char* colon = strchr(p, ':');
    if (!colon) return false;
    std::string keys(p, colon);
    char* end = nullptr;
    long n = strtol(colon + 1, &end, 10);
    if (end == colon + 1 || n < 0) return false;
    p = end;
    auto has = [&keys](char k) { return keys.find(k) != std::string::npos; };
    for (long i = 0; i < n && f < REPLAY_MAX; i++, f++) {
      int32_t c = has('L') ? 1 : has('R') ? 10 : 0;
      c += has('U') ? 100 : has('D') ? 1000 : 0;
      if (has('T')) c += 10000;
      bool jump = has('J');
      if (jump) c += 100000;
      if (jump && !jump_before) c += 1000000;
      jump_before = jump;
      (*codes)[f] = c;
    }
  }
  return true;
}

// Writes the replay of a check that cleared (the encoded script, or the replay file
// itself) whole to path: a temporary file beside it, then a rename.
bool save_replay(const Check& c, const std::string& path) {
  std::vector<int32_t> codes(REPLAY_MAX, 0);
  if (s_script) {
    if (!encode_script(c.file, &codes)) return false;
  } else {
    FILE* in = fopen(c.file.c_str(), "rb");
    if (!in) return false;
    size_t got = fread(codes.data(), sizeof(int32_t), codes.size(), in);
    (void)got;  // a short replay leaves the rest zero, as the stage reads it
    fclose(in);
  }
  const std::string tmp = path + ".tmp";
  FILE* out = fopen(tmp.c_str(), "wb");
  if (!out) return false;
  bool ok = fwrite(codes.data(), sizeof(int32_t), codes.size(), out) == codes.size();
  ok = fclose(out) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    remove(tmp.c_str());
    return false;
  }
  return true;
}

bool prepare(const std::string& dir, const std::string& runtime, const Check& c, const std::string& file) {
  for (const char* sub : {"image", "sound", "data"})
    if (symlink((runtime + "/" + sub).c_str(), (dir + "/" + sub).c_str()) != 0) return false;
  std::string rdir = dir + "/replay/" + std::to_string(c.world);
  if (mkdir((dir + "/save").c_str(), 0755) != 0 || mkdir((dir + "/replay").c_str(), 0755) != 0 ||
      mkdir(rdir.c_str(), 0755) != 0)
    return false;
  copy_file(runtime + "/save/target", dir + "/save/target");
  const std::string target = rdir + "/replay_data_" + std::to_string(c.stage) + ".dat";
  if (s_script) {
    std::vector<int32_t> codes;
    if (!encode_script(file, &codes)) return false;
    FILE* out = fopen(target.c_str(), "wb");
    if (!out) return false;
    bool ok = fwrite(codes.data(), sizeof(int32_t), codes.size(), out) == codes.size();
    if (fclose(out) != 0 || !ok) return false;
  } else if (!copy_file(file, target)) {
    return false;
  }
  int32_t rec[GAMEFLAG_SIZE] = {0};
  rec[SAVE_X] = 256;
  rec[SAVE_Y] = 48;
  rec[SAVE_WORLD] = c.world;
  rec[SAVE_STAGE] = c.stage;
  rec[SAVE_HP] = 3;
  rec[6] = 3;
  FILE* f = fopen((dir + "/save/work.sav").c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(rec, sizeof rec, 1, f) == 1;
  return fclose(f) == 0 && ok;
}

// One play-back of scene 2 on the scripted seam, in the current folder.
void play(Result* r) {
  char arg0[] = "tg_replaycheck";
  char* argv[] = {arg0, nullptr};
  ScriptReset();
  ScriptMaxFrames(INT32_MAX);
  if (VideoInit(1, argv) != 0) return;
  FunctionInit();
  main_init();
  gameflag[GF_REPLAY_PLAY] = 1;
  gameflag[GF_REPLAY_KIND] = 0;
  gameflag[GF_REPLAY_MODE] = 1;
  gameflag[GF_FROM_SELECT] = 0;
  gameflag[GF_MAP_VIEW] = 0;
  gameflag[GF_QUICK_START] = 1;
  gameflag[GF_NO_OVERLAY] = s_overlay ? 0 : 1;
  g_DebugStageProduction = 1;  // the clear confirms itself
  g_scene = SCENE_ACT;
  s_result = r;
  // Without a screen every blit, fill and flip of the kit returns at once, while
  // the passes still run their logic.
  SDL_Surface* screen = g_screen;
  if (s_nodraw) g_screen = nullptr;
  SetPresenting(0);  // frames are drawn into the headless screen; nobody looks at them
  ScriptOnFrame(on_frame, nullptr);
  act_main();
  ScriptOnFrame(nullptr, nullptr);
  g_screen = screen;
  ExitProgram();
}

int usage() {
  fprintf(stderr, "usage: tg_replaycheck [--runtime DIR] [--repeat K] [--trace] [--overlay] [--no-draw] [--script] [--save-replay FILE] "
                  "WORLD STAGE REPLAY...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string runtime = ".";
  int repeat = 1;
  std::vector<Check> checks;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--runtime") && i + 1 < argc) runtime = argv[++i];
    else if (!strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--trace")) s_trace = 1;
    else if (!strcmp(argv[i], "--overlay")) s_overlay = 1;
    else if (!strcmp(argv[i], "--no-draw")) s_nodraw = 1;
    else if (!strcmp(argv[i], "--script")) s_script = 1;
    else if (!strcmp(argv[i], "--save-replay") && i + 1 < argc) s_saveReplay = argv[++i];
    else rest.push_back(argv[i]);
  }
  if (rest.empty() || rest.size() % 3 != 0 || repeat < 1) return usage();
  if (!s_saveReplay.empty() && rest.size() != 3) return usage();
  if (!s_saveReplay.empty()) s_saveReplay = absolute(s_saveReplay);
  for (size_t i = 0; i < rest.size(); i += 3)
    checks.push_back({atoi(rest[i].c_str()), atoi(rest[i + 1].c_str()), s_script ? rest[i + 2] : absolute(rest[i + 2])});
  runtime = absolute(runtime);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  s_limit = REPLAY_MAX + 1000;  // a run past its replay by more than the productions

  char home[4096];
  if (!getcwd(home, sizeof home)) return 2;
  int status = 0;
  for (const Check& c : checks) {
    Result r;
    long frames = 0;
    double seconds = 0;  // frame loops only
    for (int k = 0; k < repeat; k++) {
      char tmpl[] = "/tmp/tg_replaycheck_XXXXXX";
      const char* dir = mkdtemp(tmpl);
      if (!dir || !prepare(dir, runtime, c, c.file) || chdir(dir) != 0) {
        fprintf(stderr, "tg_replaycheck: cannot prepare a folder for %s\n", c.file.c_str());
        if (dir) nftw(dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
        return 2;
      }
      r = Result();
      s_lastTraced = -1;
      play(&r);
      if (r.frames > 1) {
        seconds += std::chrono::duration<double>(r.last - r.first).count();
        frames += r.frames - 1;
      }
      if (chdir(home) != 0) return 2;
      nftw(dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    }
    if (r.cleared) {
      printf("%d-%d %s: clear at play frame %d, time %02d:%02d:%02d, rotations %d",
             c.world, c.stage, c.file.c_str(), r.clear_frame, (r.clear_time / 10000) % 100,
             (r.clear_time / 100) % 100, r.clear_time % 100, r.rotations);
      if (r.secret) printf(", secret caught");
      if (!s_saveReplay.empty() && !save_replay(c, s_saveReplay)) {
        fprintf(stderr, "tg_replaycheck: cannot write %s\n", s_saveReplay.c_str());
        status = 2;
      }
    } else {
      printf("%d-%d %s: no clear (%s)", c.world, c.stage, c.file.c_str(),
             r.missed ? "miss" : r.frames <= 1 ? "stage or replay missing" : "replay ran out");
      status = 1;
    }
    printf("; %ld frames in %.3f s, %.0f frames/s\n", frames, seconds, seconds > 0 ? frames / seconds : 0.0);
  }
  return status;
}
