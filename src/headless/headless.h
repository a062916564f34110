// Headless boot: the game brought up without a window or a sound device, as the
// tools, the tests, the benchmarks, the fuzzers and the soak run it. A throw-away
// game folder with the runtime tree linked in, SDL's dummy drivers, the scripted
// platform seam, and the program's own video, kit and flag-table start-up and
// shutdown.
#pragma once
#include <string>

// What a throw-away folder holds besides save/, config/ and replay/0..2.
enum HeadlessFolder {
  HF_IMAGE = 1,          // image/ linked from the runtime tree (when it has one)
  HF_SOUND = 2,          // sound/ linked
  HF_DATA = 4,           // data/ linked (else an empty data/)
  HF_TARGET_LINK = 8,    // save/target linked, when the runtime tree has one
  HF_TARGET_COPY = 16,   // save/target copied, when the runtime tree has one
  HF_TUTORIAL = 32,      // the shipped tutorial replay copied into replay/0
  HF_SHM = 64,           // under /dev/shm when it is writable (else /tmp)
  HF_RUNTIME = HF_IMAGE | HF_SOUND | HF_DATA,
};

// Makes <base>/<prefix>_XXXXXX holding what `what` asks for from `runtime` and makes
// it the working folder. Returns the folder, or "" when it cannot be made (then
// the working folder is unchanged).
std::string hl_folder_make(const char* prefix, const std::string& runtime, unsigned what);
// Leaves `dir` for `home` (or for / when home is empty) and removes it with all it
// holds; links are removed, not followed. TG_KEEP_TEST_DIRS keeps it. False when
// something could not be removed.
bool hl_folder_remove(const std::string& dir, const std::string& home);

// SDL's dummy video driver and the given audio driver (a name no SDL knows keeps
// sound off), set over what the environment says when `force`; and a fresh scripted
// seam.
void hl_drivers(const char* audio, bool force);

// How hl_boot brings the program up.
enum HeadlessBoot {
  HB_VIDEO = 1,        // open the dummy display (else every drawing call returns at once)
  HB_NO_PRESENT = 2,   // frames are drawn but not handed to the display
  HB_NO_SOUND = 4,     // no audio device is asked for
  HB_CONFIG_ONLY = 8,  // the flag table without the sounds (main_init_config, not main_init)
};
// Video, kit, flag table and sounds as the program starts them. 0, or -1 when the
// display cannot be opened.
int hl_boot(unsigned how);
// The program's orderly shutdown (the flag table stored, everything released).
void hl_shutdown();
