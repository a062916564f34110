// Shared ground of the fuzz targets: a throw-away runtime folder in memory (stage
// data linked from the build, no pictures or sounds unless a target writes one),
// the program brought up once on the scripted seam with no screen, and a short run
// of the real scene loop on a fixed key pattern for each input.
#pragma once
#include <cstddef>
#include <cstdint>

enum FuzzNeeds { FUZZ_PLAIN = 0, FUZZ_VIDEO = 1, FUZZ_AUDIO = 2 };

// Once per process: the folder, SDL's dummy drivers as asked, FunctionInit and
// main_init. Drawing is off (no screen) unless FUZZ_VIDEO is asked.
void FuzzSetUp(int needs);

// Before each input: the flag table as start-up left it, the scripted seam reset,
// save/work.sav naming world 1 stage 1 and no replay play-back.
void FuzzBegin();

// Writes bytes to path (a folder-relative file); size 0 leaves an empty file.
void FuzzWrite(const char* path, const uint8_t* data, size_t size);

// Runs the scene loop from scene for `frames` frames on a pattern of walking,
// jumping, rotating and menu presses, then quits. at(frame) runs after each frame.
void FuzzRun(int scene, int frames, void (*at)(int frame) = nullptr);
