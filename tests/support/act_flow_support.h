// Stage-flow test support: scene 2 started from a prepared suspend record and run by
// the real scene loop on scripted input until the test stops it, with the scene that
// follows the stage captured; reading the int32 files the stage writes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"

struct FlowRun {
  std::vector<Press> presses;           // key indices held, frames inclusive
  std::function<void()> setup;          // after start-up, before the scene loop (gameflag here)
  // After each frame; returning false quits the program at this frame (the stage
  // release still writes its files).
  std::function<bool(int frame)> each;
  int maxFrames = 3000;
};

struct FlowResult {
  int frames = 0;          // frames run
  int leaveFrame = -1;     // first frame after which sn was 10
  int nextScene = -1;      // g_scene when the stage run ended (before any quit)
  int clearFrame = -1;     // first frame after which sn was 2
  int clearReplayTime = -1;// replay_time then
  int missFrame = -1;      // first frame after which sn was 3
  // save/work.sav as the stage release left it, read on the first frame of the
  // following scene (empty when the run was stopped before).
  std::vector<int32_t> suspendAfter;
};

// Resets the scripted seam, starts the program headless, runs setup, sets g_scene 2 and runs the scene loop.
// Unless `each` stops it earlier, the run quits on the first frame of the scene that
// follows the stage (whatever it is, a new run of scene 2 included).
FlowResult RunFlow(const FlowRun& run);

// Replaces the snack pass in tests that do not need real snacks: the clear begins
// after the frame on which the callback calls it, as the snack pass would start it.
void StartClear();

// Whole file as int32 values (empty when missing).
std::vector<int32_t> ReadFileInts(const std::string& path);

// Links the built sounds into the current folder so effects and music can be
// checked. The test build always has them: use as ASSERT_TRUE(LinkSounds()), so a
// missing sound folder fails the test instead of skipping its sound checks.
bool LinkSounds();

// Writes a 320x240 sheet of one palette index (the test palette of act_fixture.h).
void WriteFlat(const std::string& path, int index, int w = 320, int h = 240);

// Key scripts as the shipped runs write them, segments "KEYS:FRAMES" (L left,
// R right, D down, J jump, T rotate, "-" nothing): one entry of keys per play frame.
std::vector<std::string> KeyScriptFrames(const std::string& script);
// The presses that play those frames in normal play after the quick start: frame i
// (0-based) is sampled at the end of scene frame i + 2 and played by the control step
// of frame i + 3, the first play frame.
std::vector<Press> KeyScriptPresses(const std::vector<std::string>& frames);
