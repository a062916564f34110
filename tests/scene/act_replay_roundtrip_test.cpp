// Determinism over every stage the build produced: a run played with scripted keys in
// normal play and the same run played back from its replay file go through the same
// frames — same positions, sub-states, rotations and clear frame, and the same
// suspend record at the end. Stages with a written solution are cleared; the others
// are played with a long pseudo-random walk (jumps, turns, falls), whose recorded
// buffer is played back the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

// Scripts as segments "KEYS:FRAMES": L left, R right, D down, J jump, T rotate,
// "-" nothing. A J segment right after another one keeps the jump held. Every stage
// is played with the first shipped run of its stages/<w>/<n>.keys (the checker
// proves those clear); a stage without one gets a pseudo-random walk.
struct Script { int world, n; std::string keys; };

std::string StagesRoot() {
  const std::string file = __FILE__;
  return file.substr(0, file.rfind("/tests/scene/")) + "/stages";
}

// The first run of a stage's shipped-runs file, or "" when it has none.
std::string FirstShippedRun(int world, int n) {
  std::ifstream in(StagesRoot() + "/" + std::to_string(world) + "/" + std::to_string(n) + ".keys");
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find_first_not_of(" \t");
    if (a != std::string::npos && line[a] != '#') return line.substr(a);
  }
  return "";
}

std::string Wander(int seed, int frames) {
  static const char* const kMoves[] = {"R", "L", "RJ", "LJ", "J", "RT", "LT", "-", "R", "L"};
  uint32_t s = 2463534242u + static_cast<uint32_t>(seed) * 7919u;
  std::string out;
  int total = 0;
  while (total < frames) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    int n = 4 + static_cast<int>(s % 37);
    out += std::string(kMoves[(s >> 8) % 10]) + ":" + std::to_string(n) + " -:1 ";
    total += n + 1;
  }
  return out;
}

struct Step {
  int sn, x, y, rotations, view, snacks, time;
  bool operator==(const Step& o) const { return memcmp(this, &o, sizeof o) == 0; }
};

struct Recorded {
  std::vector<Step> steps;
  FlowResult result;
  std::vector<int32_t> buffer;  // the replay buffer as it stood when the run ended
  std::vector<int32_t> suspend;
};

Recorded Play(int world, int n, const std::vector<Press>& presses, bool playBack, int stopAt) {
  WriteSuspend(world, n);
  Recorded run;
  FlowRun fr;
  fr.presses = presses;
  fr.maxFrames = stopAt + 400;
  fr.setup = [playBack] {
    gameflag[GF_QUICK_START] = 1;
    gameflag[GF_REPLAY_PLAY] = playBack ? 1 : 0;
    gameflag[GF_REPLAY_KIND] = 0;
    gameflag[GF_REPLAY_MODE] = 1;
    gameflag[GF_FROM_SELECT] = 0;
    g_DebugStageProduction = 1;  // the clear confirms itself on its second frame
  };
  bool left = false;
  fr.each = [&](int f) {
    if (!left) {
      run.steps.push_back({sn, player[PLAYER_X], player[PLAYER_Y], Jump_counts, player[PLAYER_VIEW_ANGLE],
                           snack_count, replay_time});
      if (sn == SN_LEAVE || f >= stopAt) run.buffer.assign(replay, replay + REPLAY_MAX);
      left = sn == SN_LEAVE;
    }
    return f < stopAt;
  };
  run.result = RunFlow(fr);
  // The suspend record of the stage's own release, or of the quit that stopped it.
  run.suspend = run.result.suspendAfter.empty() ? ReadFileInts("save/work.sav") : run.result.suspendAfter;
  return run;
}

// Plays one script in normal play and its replay back, and compares the two runs.
// Returns whether the recorded run cleared the stage.
bool RoundTrip(const Script& sc) {
  std::vector<std::string> frames = KeyScriptFrames(sc.keys);
  const int stopAt = static_cast<int>(frames.size()) + 120;  // the idle frames the checker allows
  TestDir dir;
  Recorded rec = Play(sc.world, sc.n, KeyScriptPresses(frames), false, stopAt);
  const std::string folder = "replay/" + std::to_string(sc.world) + "/replay_data_";
  std::vector<int32_t> file = ReadFileInts(folder + "w_" + std::to_string(sc.n) + ".dat");
  const bool cleared = rec.result.clearFrame > 0;
  if (cleared) {
    EXPECT_EQ(file.size(), 36000u) << "a clear writes its replay";
    EXPECT_EQ(file, rec.buffer);
  } else {
    EXPECT_TRUE(file.empty());
    file = rec.buffer;  // what a clear would have written
  }
  if (file.size() != 36000u) return cleared;
  WriteFileBytes(folder + std::to_string(sc.n) + ".dat", file.data(), file.size() * 4);

  Recorded back = Play(sc.world, sc.n, {}, true, stopAt);
  EXPECT_EQ(back.result.clearFrame, rec.result.clearFrame);
  EXPECT_EQ(back.result.missFrame, rec.result.missFrame);
  EXPECT_EQ(back.result.leaveFrame, rec.result.leaveFrame);
  EXPECT_EQ(back.steps.size(), rec.steps.size());
  for (size_t i = 0; i < rec.steps.size() && i < back.steps.size(); i++) {
    if (back.steps[i] == rec.steps[i]) continue;
    const Step& a = rec.steps[i];
    const Step& b = back.steps[i];
    ADD_FAILURE() << "frame " << i + 1 << ": recorded sn " << a.sn << " (" << a.x << ", " << a.y << ") rot "
                  << a.rotations << ", played back sn " << b.sn << " (" << b.x << ", " << b.y << ") rot "
                  << b.rotations;
    break;
  }
  EXPECT_EQ(back.suspend.size(), 1024u);
  EXPECT_EQ(back.suspend, rec.suspend);
  return cleared;
}

// One area of ten stages of a world (the tutorial world has one stage), so that the
// areas run side by side.
struct Area { int world, area; };
class ActReplayRoundTrip : public ::testing::TestWithParam<Area> {};

TEST_P(ActReplayRoundTrip, PlayBackReproducesTheRecordedRun) {
  const Area a = GetParam();
  const int first = a.world == 0 ? 1 : 10 * (a.area - 1) + 1, last = a.world == 0 ? 1 : 10 * a.area;
  for (int n = first; n <= last; n++) {
    std::string map = std::string(TG_RUNTIME_DIR) + "/data/" + std::to_string(a.world) + "/1_" + std::to_string(n) + ".map";
    struct stat st;
    if (stat(map.c_str(), &st) != 0) continue;
    const std::string run = FirstShippedRun(a.world, n);
    if (!run.empty()) {
      SCOPED_TRACE(testing::Message() << "stage " << a.world << "-" << n << ": " << run);
      RoundTrip({a.world, n, run});
      continue;
    }
    const std::string wander = Wander(100 * a.world + n, 1200);
    SCOPED_TRACE(testing::Message() << "stage " << a.world << "-" << n << ", walk: " << wander);
    RoundTrip({a.world, n, wander});
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ActReplayRoundTrip,
                         ::testing::Values(Area{0, 1}, Area{1, 1}, Area{1, 2}, Area{1, 3}, Area{1, 4}, Area{1, 5},
                                           Area{2, 1}, Area{2, 2}, Area{2, 3}, Area{2, 4}, Area{2, 5}),
                         [](const ::testing::TestParamInfo<Area>& info) {
                           return "World" + std::to_string(info.param.world) + "Area" + std::to_string(info.param.area);
                         });

}  // namespace
