// Stage files for the action-stage benchmarks.
#include "bench_stage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "act/act.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"

// Forces the dummy video and audio drivers, overriding any already set, then enters a new /tmp
// folder; mkdtemp rewrites the XXXXXX in place, so the string's own buffer is passed, and a folder
// that can't be made or entered aborts.
void EnterBenchFolder(const char* prefix) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
  const char* d = mkdtemp(&tmpl[0]);
  if (!d || chdir(d) != 0) abort();
  mkdir("save", 0755);
  // A link that fails is only reported with perror, and setup goes on.
  for (const char* sub : {"image", "sound"})
    if (symlink((std::string(TG_RUNTIME_DIR) + "/" + sub).c_str(), sub) != 0) perror(sub);
}

void BenchProgramUp() {
  // An existing screen means the program is already up, so later calls do nothing.
  if (g_screen) return;
  ScriptReset();
  ScriptMaxFrames(1 << 30);
  char arg0[] = "tumblegate";
  char* argv[] = {arg0, nullptr};
  VideoInit(1, argv);
  FunctionInit();
  main_init();
}

static void put(const char* name, const void* data, size_t bytes) {
  FILE* f = fopen(name, "wb");
  if (!f) return;
  fwrite(data, 1, bytes, f);
  fclose(f);
}

// The paths are relative, so this must run inside the folder that EnterBenchFolder entered.
void WriteBenchStage(const int32_t* map1, const int32_t* map2, const int32_t* items, const int32_t* snacks) {
  mkdir("data", 0755);
  mkdir("data/1", 0755);
  const size_t layer = sizeof(int32_t) * MAP_CELLS;
  put("data/1/1_1.map", map1, layer);
  put("data/1/2_1.map", map2, layer);
  if (items) put("data/1/i1_1.map", items, layer);
  put("data/1/e1_1.map", snacks, layer);
  int32_t rec[1024] = {};
  rec[SAVE_WORLD] = 1;
  rec[SAVE_STAGE] = 1;
  put("save/work.sav", rec, sizeof rec);
}
