// The ghost of the best-time run: it is drawn while the stage is played, and it never
// touches the run — the same input plays the same frames and writes the same files
// with the ghost on or off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "shell/gameflag.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

// Line `which` (0-based, comments skipped) of a stage's shipped runs.
std::string ShippedRunLine(int world, int n, int which) {
  const std::string file = __FILE__;
  std::ifstream in(file.substr(0, file.rfind("/tests/scene/")) + "/stages/" + std::to_string(world) + "/" +
                   std::to_string(n) + ".keys");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#' && which-- == 0) return line;
  return "";
}

struct Played {
  std::vector<std::vector<int32_t>> frames;  // sn, x, y, rotations, replay_time per frame
  std::vector<std::vector<int>> screens;     // the screen at the frames asked for
  int ghost = 0;                             // ghost_frames() during the run
  std::vector<char> config, best, fewest, latest;
};

// Plays a key script in normal play until the scene after the stage, or until frame
// `stop` when given.
Played Play(int world, int n, const std::string& script, bool ghost, const std::vector<int>& shots = {},
            int stop = -1) {
  WriteSuspend(world, n);
  Played p;
  FlowRun fr;
  const std::vector<std::string> frames = KeyScriptFrames(script);
  fr.presses = KeyScriptPresses(frames);
  fr.maxFrames = static_cast<int>(frames.size()) + 400;
  fr.setup = [ghost] {
    gameflag[GF_QUICK_START] = 1;
    gameflag[GF_REPLAY_PLAY] = 0;
    gameflag[GF_FROM_SELECT] = 0;
    gameflag[GF_GHOST] = ghost ? 1 : 0;
    g_DebugStageProduction = 1;
  };
  fr.each = [&](int f) {
    p.frames.push_back({sn, player[PLAYER_X], player[PLAYER_Y], Jump_counts, replay_time});
    if (sn == SN_PLAY) p.ghost = ghost_frames();
    for (int s : shots)
      if (s == f) {
        std::vector<int> px;
        for (int y = 0; y < 240; y++)
          for (int x = 0; x < 320; x++) px.push_back(ScreenPixel(x, y));
        p.screens.push_back(px);
      }
    return f != stop;
  };
  RunFlow(fr);
  const std::string r = "replay/" + std::to_string(world) + "/replay_data_";
  p.config = ReadFileBytes("save/config");
  p.best = ReadFileBytes(r + std::to_string(n) + ".dat");
  p.fewest = ReadFileBytes(r + "j" + std::to_string(n) + ".dat");
  p.latest = ReadFileBytes(r + "w_" + std::to_string(n) + ".dat");
  return p;
}

// The folder's save and replay files, to start two runs from the same place.
struct Saved {
  std::vector<std::pair<std::string, std::vector<char>>> files;
  explicit Saved(int world, int n) {
    const std::string r = "replay/" + std::to_string(world) + "/replay_data_";
    for (const std::string& f : {std::string("save/config"), r + std::to_string(n) + ".dat",
                                 r + "j" + std::to_string(n) + ".dat", r + "w_" + std::to_string(n) + ".dat"})
      files.push_back({f, ReadFileBytes(f)});
  }
  void restore() const {
    for (const auto& f : files) {
      remove(f.first.c_str());
      if (!f.second.empty()) WriteFileBytes(f.first, f.second.data(), f.second.size());
    }
  }
};

TEST(Ghost, OnOrOffTheSameInputPlaysTheSameRunAndWritesTheSameFiles) {
  TestDir dir;
  const std::string best = ShippedRunLine(1, 3, 0), other = ShippedRunLine(1, 3, 2);
  ASSERT_FALSE(best.empty());
  ASSERT_FALSE(other.empty());
  Play(1, 3, best, false);  // the best-time replay the ghost will follow
  const Saved start(1, 3);
  ASSERT_FALSE(start.files[1].second.empty());

  const Played off = Play(1, 3, other, false);
  start.restore();
  const Played on = Play(1, 3, other, true);
  EXPECT_EQ(off.ghost, 0);
  EXPECT_GT(on.ghost, 100) << "the ghost's path was found";
  EXPECT_EQ(on.frames, off.frames);
  // The config differs in the ghost switch alone.
  std::vector<char> config = on.config;
  ASSERT_EQ(config.size(), 4096u);
  config[4 * GF_GHOST] = 0;
  EXPECT_EQ(config, off.config);
  EXPECT_EQ(on.best, off.best);
  EXPECT_EQ(on.fewest, off.fewest);
  EXPECT_EQ(on.latest, off.latest);
}

TEST(Ghost, IsDrawnWhereTheBestRunWentAndOnlyWhenSwitchedOn) {
  TestDir dir;
  const std::string best = ShippedRunLine(1, 3, 0);
  ASSERT_FALSE(best.empty());
  Play(1, 3, best, false);
  const Saved start(1, 3);
  // The player stands still while the best run walks away: frame 60 shows it.
  const std::vector<int> shots = {60};
  const Played off = Play(1, 3, "-:100", false, shots, 80);
  start.restore();
  const Played on = Play(1, 3, "-:100", true, shots, 80);
  ASSERT_EQ(off.screens.size(), 1u);
  ASSERT_EQ(on.screens.size(), 1u);
  int differ = 0, left = 320, right = 0;
  for (size_t i = 0; i < off.screens[0].size(); i++)
    if (off.screens[0][i] != on.screens[0][i]) {
      differ++;
      left = std::min(left, static_cast<int>(i % 320));
      right = std::max(right, static_cast<int>(i % 320));
    }
  // About half the pixels of one 32x32 picture, to the right of the player (the
  // best run walks right).
  EXPECT_GT(differ, 40);
  EXPECT_LT(differ, 32 * 32 / 2 + 1);
  EXPECT_GT(left, PLAYER_SCREEN_X);
  EXPECT_LE(right - left, 32);
}

}  // namespace
