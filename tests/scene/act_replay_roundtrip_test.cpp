// Determinism over every stage the build produced: a run played with scripted keys in
// normal play and the same run played back from its replay file go through the same
// frames — same positions, sub-states, rotations and clear frame, and the same
// suspend record at the end. Stages with a written solution are cleared; the others
// are played with a long pseudo-random walk (jumps, turns, falls), whose recorded
// buffer is played back the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

const int kJump = ACT_KEY_JUMP, kRotate = ACT_KEY_ROTATE;

// Scripts as segments "KEYS:FRAMES": L left, R right, D down, J jump, T rotate,
// "-" nothing. A J segment right after another one keeps the jump held. Every stage
// is played with each of its scripts; a stage without one gets a pseudo-random walk.
// endStage: the suspend record's stage number at the end (0: any); secret: a clear
// that records the secret snack.
struct Script { int world, n; const char* keys; bool clears; int endStage; bool secret = false; };
const Script kScripts[] = {
  {0, 1, "R:100 RJ:30 R:60 RT:60 R:100 RJ:40 R:10 LJ:20 L:20 -:30", true, 2},
  {1, 1, "R:165 RJ:25 R:40 J:10 RJ:12 -:20 R:200", true, 2},
  {1, 2, "R:70 RJ:30 R:40 RJ:30 R:60 RJ:30 R:60 RJ:30 R:200", true, 3},
  {1, 3, "R:40 RJ:30 R:48 RJ:30 R:10 LJ:30 L:60 R:45 RJ:30 R:180 L:25", true, 4},
  {1, 4, "R:88 RJ:200 R:80 L:165 -:150", true, 5},
  {1, 5, "R:175 RJ:30 R:80 L:24 J:14 LJ:30 L:134 LJ:40 L:30", true, 6},
  {1, 6, "R:200 RT:40 R:120 RJ:30 R:20 -:20 L:20", true, 7},
  {1, 7, "R:50 RJ:60 R:70 RJ:60 R:45 RJ:60 R:5 RJ:60 R:60", true, 8},
  {1, 8, "R:70 RJ:40 R:20 -:10", true, 9},
  {1, 9, "R:80 L:110 R:60 RJ:30 R:90 L:75 -:5 R:142 RJ:30 R:20 -:30", true, 10},  // spring and arrows
  {1, 10, "-:2 L:1 R:53 RJ:1 R:52 -:19 L:4 R:6 -:19 L:10 -:1 R:102 L:1 R:8 RJ:1 R:2 -:10", true, 11},  // two panel turns
  {1, 11, "R:160 RJ:16 J:30 R:30 RJ:30 R:150", true, 12},
  {1, 12, "R:85 J:40 -:2 RJ:40 -:20 R:80 L:200 LT:40 -:10 R:20 L:40 LJ:30 L:20 -:10 J:30 LJ:20 J:20 -:40", true, 13},
  {1, 13, "R:200 RT:40 R:140 RJ:30 -:30", true, 14},
  {1, 14, "R:86 -:20 L:25 -:10 R:150 RJ:30 R:5 -:25 RJ:40 R:30", true, 15},
  {1, 15, "R:85 RJ:30 R:20 RJ:30 R:20 RJ:60 R:20 -:20 LJ:40 L:10 R:200", true, 16, true},  // with the secret
  {1, 8, "L:200 R:80 RJ:30 L:60 LT:60 R:100", false, 9},  // out of the left edge into stage 9
};

// One frame of keys per play frame, in order.
std::vector<std::string> Frames(const std::string& script) {
  std::vector<std::string> out;
  std::istringstream in(script);
  std::string seg;
  while (in >> seg) {
    size_t colon = seg.find(':');
    int n = std::stoi(seg.substr(colon + 1));
    for (int i = 0; i < n; i++) out.push_back(seg.substr(0, colon));
  }
  return out;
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

// Frame i (0-based) of the script is sampled at the end of scene frame i + 2 and
// played by the control step of frame i + 3, the first play frame after the quick start.
std::vector<Press> ToPresses(const std::vector<std::string>& frames) {
  std::vector<Press> presses;
  const std::pair<char, int> keys[] = {{'L', KEY_LEFT}, {'R', KEY_RIGHT}, {'D', KEY_DOWN}, {'J', kJump}, {'T', kRotate}};
  for (const auto& k : keys) {
    int from = -1;
    for (size_t i = 0; i <= frames.size(); i++) {
      bool held = i < frames.size() && frames[i].find(k.first) != std::string::npos;
      if (held && from < 0) from = static_cast<int>(i);
      if (!held && from >= 0) {
        presses.push_back({from + 2, static_cast<int>(i) + 1, k.second});
        from = -1;
      }
    }
  }
  return presses;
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
  std::vector<std::string> frames = Frames(sc.keys);
  const int stopAt = static_cast<int>(frames.size()) + 60;
  TestDir dir;
  Recorded rec = Play(sc.world, sc.n, ToPresses(frames), false, stopAt);
  const std::string folder = "replay/" + std::to_string(sc.world) + "/replay_data_";
  std::vector<int32_t> file = ReadFileInts(folder + "w_" + std::to_string(sc.n) + ".dat");
  const bool cleared = rec.result.clearFrame > 0;
  if (cleared) {
    EXPECT_EQ(file.size(), 36000u) << "a clear writes its replay";
    EXPECT_EQ(file, rec.buffer);
    std::vector<int32_t> config = ReadFileInts("save/config");
    const int off = sc.world == 2 ? WORLD2_OFFSET : 0;
    if (config.size() == 1024u) {
      EXPECT_EQ(config[GF_SECRET + off + sc.n], sc.secret ? 1 : 0);
    }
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
  if (sc.endStage > 0 && rec.suspend.size() == 1024u) {
    EXPECT_EQ(rec.suspend[SAVE_STAGE], sc.endStage);
  }
  return cleared;
}

TEST(ActReplayRoundTrip, PlayBackReproducesTheRecordedRunOnEveryStage) {
  int stages = 0;
  for (int world = 0; world <= 2; world++) {
    for (int n = 1; n <= STAGES_PER_WORLD; n++) {
      std::string map = std::string(TG_RUNTIME_DIR) + "/data/" + std::to_string(world) + "/1_" + std::to_string(n) + ".map";
      struct stat st;
      if (stat(map.c_str(), &st) != 0) continue;
      stages++;
      int scripts = 0;
      for (const Script& sc : kScripts) {
        if (sc.world != world || sc.n != n) continue;
        scripts++;
        SCOPED_TRACE(testing::Message() << "stage " << world << "-" << n << ": " << sc.keys);
        EXPECT_EQ(RoundTrip(sc), sc.clears);
      }
      if (scripts > 0) continue;
      const std::string wander = Wander(100 * world + n, 1200);
      SCOPED_TRACE(testing::Message() << "stage " << world << "-" << n << ", walk: " << wander);
      RoundTrip({world, n, wander.c_str(), false, 0, false});
    }
  }
  EXPECT_GT(stages, 0) << "no stage in " << TG_RUNTIME_DIR << "/data";
}

}  // namespace
