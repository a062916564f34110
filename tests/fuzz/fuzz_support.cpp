/*
 * Brings the program up once per process in a fresh temporary folder, then gives each fuzz input a
 * fresh start and a short scripted run. FuzzSetUp must run first: it makes the folder and its
 * sub-folders, links the built stage data, picks SDL drivers, initialises the program and
 * snapshots the flag table. FuzzBegin restores that snapshot and writes the suspend record.
 * FuzzRun installs the key pattern as the per-frame hook and runs the scene loop.
 */
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"
#include "shell/scene.h"

// Flag table as it stood right after main_init; FuzzBegin copies it back so each input starts from
// the same flags.
static int32_t s_flags[GAMEFLAG_SIZE];
static void (*s_at)(int);
static std::string s_dir;

// The folder goes when the fuzzer exits normally; a crash leaves it for a look.
static void remove_folder() {
  if (chdir("/") == 0) {
    std::string cmd = "rm -rf '" + s_dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", s_dir.c_str());
  }
}

void FuzzSetUp(int needs) {
  // Later calls return at once, so the first call's needs decide the drivers for the whole
  // process.
  static bool done = false;
  if (done) return;
  done = true;
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string dir = std::string(base) + "/tg_fuzz_XXXXXX";
  // All later paths are relative to this folder, so failing to make or enter it aborts.
  if (!mkdtemp(&dir[0]) || chdir(dir.c_str()) != 0) abort();
  s_dir = dir;
  atexit(remove_folder);
  for (const char* sub : {"save", "config", "replay", "replay/0", "replay/1", "replay/2", "data", "image",
                          "image/player", "sound", "sound/se", "sound/bgm", "data/9"})
    mkdir(sub, 0755);
  for (const char* w : {"0", "1", "2"}) {
    std::string src = std::string(TG_RUNTIME_DIR) + "/data/" + w;
    symlink(src.c_str(), (std::string("data/") + w).c_str());
  }
  FILE* t = fopen((std::string(TG_RUNTIME_DIR) + "/save/target").c_str(), "rb");
  if (t) fclose(t), symlink((std::string(TG_RUNTIME_DIR) + "/save/target").c_str(), "save/target");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", (needs & FUZZ_AUDIO) ? "dummy" : "none-for-fuzzing", 1);
  if (needs & FUZZ_VIDEO) {
    char arg0[] = "tumblegate";
    char* argv[] = {arg0, nullptr};
    if (VideoInit(1, argv) != 0) abort();
  }
  FunctionInit();
  main_init();
  SetPresenting(0);
  memcpy(s_flags, gameflag, sizeof s_flags);
}

void FuzzWrite(const char* path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path, "wb");
  if (!f) abort();
  if (size) fwrite(data, 1, size, f);
  fclose(f);
}

void FuzzBegin() {
  memcpy(gameflag, s_flags, sizeof gameflag);
  gameflag[134] = 1;  // quick start: the banner ends at once
  ScriptReset();
  int32_t rec[1024] = {256, 48, 1, 1, 0, 3, 3};
  FuzzWrite("save/work.sav", reinterpret_cast<const uint8_t*>(rec), sizeof rec);
}

// Walk right and left in turns, jump every 17 frames, hold rotate now and then,
// push OK (title and menus) every 40 frames.
static void keys(int frame, ScriptDevices* dev, void*) {
  memset(dev->key, 0, sizeof dev->key);
  // With f = frame + 1, frames 0..58 walk right and 59..118 walk left; jump is held 6 of every 17
  // frames.
  const int f = frame + 1;
  dev->key[(f / 60) % 2 ? SK_LEFT : SK_RIGHT] = 1;
  dev->key[SK_X] = f % 17 < 6;
  dev->key[SK_Z] = f % 50 < 12 || f % 40 == 0;
  dev->key[SK_DOWN] = f % 90 == 45;
  if (s_at) s_at(frame);
}

void FuzzRun(int scene, int frames, void (*at)(int)) {
  s_at = at;
  g_scene = scene;
  ScriptQuitAt(frames);
  ScriptMaxFrames(frames + 600);
  ScriptOnFrame(keys, nullptr);
  // Fills the devices for frame 0 before the loop starts, since the hook covers the frames after
  // it.
  keys(0, ScriptDevicesNow(), nullptr);
  scenemanager();
  ScriptOnFrame(nullptr, nullptr);
  ReleaseAllBitmaps();
}
