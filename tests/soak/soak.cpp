// tg_soak: the whole program on random input for a long time, headless (SDL's dummy
// drivers, the scripted seam), restarting it whenever the random keys reach the
// title's quit entry. Samples the process's memory and checks, after every run,
// that the save files are whole. Exit status 1 when a check fails or memory grew.
//
//   tg_soak [--frames N] [--seconds S] [--sample S] [--seed N] [--max-growth MB]
//
// Stops after N frames or S seconds of wall time, whichever comes first; prints one
// line every S seconds of --sample (and one at the end) with frames, program runs,
// stage frames and the resident memory.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "headless/headless.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"

// AddressSanitizer holds freed memory back in its quarantine (a few hundred MB), so
// resident memory says nothing about leaks there: such builds report it unjudged.
#if defined(__SANITIZE_ADDRESS__)
#define TG_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TG_SOAK_ASAN 1
#endif
#endif
#ifndef TG_SOAK_ASAN
#define TG_SOAK_ASAN 0
#endif

namespace {

typedef std::chrono::steady_clock Clock;

long s_maxFrames = 30000;
double s_maxSeconds = 1e9, s_sampleSeconds = 10;
long s_maxGrowthMb = 64;
uint64_t s_rng = 0x9e3779b97f4a7c15ull;

long s_frames, s_stageFrames, s_runs;
bool s_stopping;
Clock::time_point s_start, s_lastSample;
long s_firstRss = -1, s_peakRss, s_lastRss;

uint32_t next_random() {
  s_rng ^= s_rng << 13;
  s_rng ^= s_rng >> 7;
  s_rng ^= s_rng << 17;
  return static_cast<uint32_t>(s_rng >> 16);
}

long rss_mb() {
  long pages = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

void sample(const char* what) {
  long rss = rss_mb();
  if (rss > s_peakRss) s_peakRss = rss;
  s_lastRss = rss;
  double t = std::chrono::duration<double>(Clock::now() - s_start).count();
  printf("soak %s: %.0f s, %ld frames, %ld runs, %ld stage frames, rss %ld MB\n", what, t, s_frames, s_runs,
         s_stageFrames, rss);
  fflush(stdout);
}

// The keys a player could press, as the build reads them; the quit key and the
// handheld's quit chord are left out (the title's quit entry ends runs instead).
#ifdef TG_GP2X
const int kButtons[] = {0, 2, 4, 6, 12, 13, 14, 15, 16, 17};
#else
const int kKeys[] = {SK_UP, SK_DOWN, SK_LEFT, SK_RIGHT, SK_Z, SK_X, SK_C, SK_F1, SK_F2};
#endif

void frame(int scriptFrame, ScriptDevices* dev, void*) {
  s_frames++;
  if (g_scene == SCENE_ACT) s_stageFrames++;
  // Each frame one key may change: held keys last a few frames, as a player's do.
  uint32_t r = next_random();
  if (r % 4 == 0) {
#ifdef TG_GP2X
    int b = kButtons[(r >> 4) % (sizeof kButtons / sizeof kButtons[0])];
    dev->button[b] = !dev->button[b];
#else
    int k = kKeys[(r >> 4) % (sizeof kKeys / sizeof kKeys[0])];
    if ((k != SK_F1 && k != SK_F2) || (r >> 12) % 64 == 0) dev->key[k] = !dev->key[k];
#endif
  }
  if (s_frames % 1024 == 0) {
    Clock::time_point now = Clock::now();
    if (std::chrono::duration<double>(now - s_lastSample).count() >= s_sampleSeconds) {
      s_lastSample = now;
      sample("sample");
    }
    if (std::chrono::duration<double>(now - s_start).count() >= s_maxSeconds) s_stopping = true;
  }
  if (s_frames >= s_maxFrames) s_stopping = true;
  if (s_stopping) ScriptQuitAt(scriptFrame + 1);
}

long file_size(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "--frames")) s_maxFrames = atol(argv[i + 1]);
    else if (!strcmp(argv[i], "--seconds")) s_maxSeconds = atof(argv[i + 1]);
    else if (!strcmp(argv[i], "--sample")) s_sampleSeconds = atof(argv[i + 1]);
    else if (!strcmp(argv[i], "--seed")) s_rng ^= strtoull(argv[i + 1], nullptr, 10) * 0x2545f4914f6cdd1dull;
    else if (!strcmp(argv[i], "--max-growth")) s_maxGrowthMb = atol(argv[i + 1]);
    else {
      fprintf(stderr, "usage: tg_soak [--frames N] [--seconds S] [--sample S] [--seed N] [--max-growth MB]\n");
      return 2;
    }
  }
  hl_drivers("dummy", false);
  const std::string dir = hl_folder_make("tg_soak", TG_RUNTIME_DIR, HF_RUNTIME | HF_TARGET_LINK);
  if (dir.empty()) return 2;

  s_start = s_lastSample = Clock::now();
  int failures = 0;
  while (!s_stopping) {
    ScriptReset();
    ScriptMaxFrames(2000000000);
    ScriptOnFrame(frame, nullptr);
    char arg0[] = "tumblegate";
    char* args[] = {arg0, nullptr};
    if (SDL_main(1, args) != 0) {
      fprintf(stderr, "soak: the program failed to start\n");
      failures++;
      break;
    }
    s_runs++;
    if (file_size("save/config") != 4096) {
      fprintf(stderr, "soak: save/config is %ld bytes after run %ld\n", file_size("save/config"), s_runs);
      failures++;
    }
    long work = file_size("save/work.sav");
    if (work != -1 && work != 4096) {
      fprintf(stderr, "soak: save/work.sav is %ld bytes after run %ld\n", work, s_runs);
      failures++;
    }
    if (s_firstRss < 0) s_firstRss = rss_mb();  // after the first run: everything has been loaded once
  }
  sample("end");
  printf("soak memory: %ld MB after the first run, %ld MB peak, %ld MB at the end\n", s_firstRss, s_peakRss,
         s_lastRss);
  if (!TG_SOAK_ASAN && s_runs > 1 && s_lastRss - s_firstRss > s_maxGrowthMb) {
    fprintf(stderr, "soak: memory grew by %ld MB\n", s_lastRss - s_firstRss);
    failures++;
  }
  if (!hl_folder_remove(dir, "")) fprintf(stderr, "soak: could not remove %s\n", dir.c_str());
  return failures ? 1 : 0;
}
