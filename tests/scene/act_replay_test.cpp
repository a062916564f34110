// Replays and the suspend record: frame codes recorded from live keys in the real
// scene loop, decoding of any stored value, the 36000-frame buffer, play-back of
// short, long and wild files, and a missing file at a play-back start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

StageFile FloorStage(int startCol = 5) {
  StageFile st;
  st.floor(74);
  st.start(startCol, 1);
  return st;
}

const int kJump = ACT_KEY_JUMP, kRotate = ACT_KEY_ROTATE;  // default bindings 5 and 4

// The codes recorded by one run of stage 1-1 with these presses (frames 1..).
std::vector<int32_t> Record(const std::vector<Press>& presses, int frames, int jumpWithUp,
                            int setJumpWithUpAt = -1) {
  TestDir dir(false);
  FloorStage().write(1, 1);
  WriteSuspend(1, 1);
  std::vector<int32_t> codes;
  FlowRun run;
  run.presses = presses;
  run.setup = [jumpWithUp] {
    gameflag[GF_QUICK_START] = 1;
    gameflag[GF_JUMP_UP] = jumpWithUp;
  };
  run.each = [&](int f) {
    if (f == setJumpWithUpAt) gameflag[GF_JUMP_UP] = 1;
    if (f < frames) return true;
    codes.assign(replay + 1, replay + replay_time);
    return false;
  };
  RunFlow(run);
  return codes;
}

std::map<int32_t, int> Count(const std::vector<int32_t>& codes) {
  std::map<int32_t, int> m;
  for (int32_t c : codes) m[c]++;
  return m;
}

TEST(ActReplay, LiveKeysEncodeAsDecimalCodes) {
  // Five frames of each combination, apart from each other.
  std::vector<int32_t> codes = Record({
      {10, 14, KEY_LEFT}, {10, 14, KEY_RIGHT},   // left wins: 1
      {20, 24, KEY_UP}, {20, 24, KEY_DOWN},      // up wins: 100
      {30, 34, kJump},                           // pushed and held once, then held: 1100000, 100000
      {60, 64, kRotate}, {60, 64, KEY_RIGHT},    // 10010
      {70, 74, KEY_DOWN},                        // 1000
      {90, 94, KEY_UP},                          // with jump-with-up from frame 85: 1000100, then 100
  }, 110, 0, 85);
  std::map<int32_t, int> m = Count(codes);
  EXPECT_EQ(m[1], 5);
  EXPECT_EQ(m[100], 5 + 4);
  EXPECT_EQ(m[1100000], 1);
  EXPECT_EQ(m[100000], 4);
  EXPECT_EQ(m[10010], 5);
  EXPECT_EQ(m[1000], 5);
  EXPECT_EQ(m[1000100], 1);
  EXPECT_EQ(m[0] + 30, static_cast<int>(codes.size()));  // nothing else
  // The first code of each group sits where its keys were sampled: in order.
  auto first = [&](int32_t c) { return std::find(codes.begin(), codes.end(), c) - codes.begin(); };
  EXPECT_LT(first(1), first(100));
  EXPECT_LT(first(100), first(1100000));
  EXPECT_EQ(first(100000), first(1100000) + 1);
  EXPECT_LT(first(1000), first(1000100));
  // The pause binding is never recorded.
  std::vector<int32_t> paused = Record({{10, 10, ACT_KEY_PAUSE}}, 40, 0);
  EXPECT_FALSE(paused.empty());
  EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](int32_t c) { return c == 0; }));
}

TEST(ActReplay, AnyStoredCodeDecodesToKeysOfZeroOrOne) {
  struct Case { int32_t code; int keys[7]; } cases[] = {
    {0, {0, 0, 0, 0, 0, 0, 0}},
    {1111111, {1, 1, 1, 1, 1, 1, 1}},
    {1, {1, 0, 0, 0, 0, 0, 0}},
    {10, {0, 1, 0, 0, 0, 0, 0}},
    {1100000, {0, 0, 0, 0, 0, 1, 1}},
    {1000100, {0, 0, 1, 0, 0, 0, 1}},
    {20, {1, 1, 0, 0, 0, 0, 0}},                  // 20: right, then 10 left over counts as left
    {9, {1, 0, 0, 0, 0, 0, 0}},
    {-5, {0, 0, 0, 0, 0, 0, 0}},                  // negative: no key
    {INT32_MIN, {0, 0, 0, 0, 0, 0, 0}},
    {INT32_MAX, {1, 1, 1, 1, 1, 1, 1}},
    {5000000, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    memset(replay, 0, sizeof replay);
    replay_time = 7;
    replay[7] = c.code;
    for (int i = 0; i < REPLAY_KEYS; i++) replay_load_key[i] = 9;
    replay_input_load();
    for (int k = 0; k < 7; k++) EXPECT_EQ(replay_load_key[k], c.keys[k]) << c.code << " key " << k;
    for (int k = 7; k < 10; k++) EXPECT_EQ(replay_load_key[k], 0) << c.code;
  }
  // A counter at the end of the buffer (or outside it) decodes as no key and records nothing.
  for (int32_t t : {int32_t{REPLAY_MAX}, int32_t{REPLAY_MAX + 5}, int32_t{-1}}) {
    replay_time = t;
    replay_input_load();
    for (int k = 0; k < 7; k++) EXPECT_EQ(replay_load_key[k], 0) << t;
    replay_input_save();
  }
}

// Plays stage 1-1 back from a replay file of the given bytes; returns the player's
// x per play frame (at most `frames` frames).
std::vector<int> PlayBack(const std::vector<int32_t>& file, size_t bytes, int frames,
                          const std::function<void(int)>& each = nullptr) {
  TestDir dir(false);
  FloorStage().write(1, 1);
  WriteSuspend(1, 1);
  WriteFileBytes("replay/1/replay_data_1.dat", file.data(), bytes);
  std::vector<int> xs;
  FlowRun run;
  run.setup = [] {
    gameflag[GF_QUICK_START] = 1;
    gameflag[GF_REPLAY_PLAY] = 1;
    gameflag[GF_REPLAY_KIND] = 0;
  };
  run.each = [&](int f) {
    if (each) each(f);
    if (sn == SN_PLAY) xs.push_back(player[PLAYER_X]);
    return static_cast<int>(xs.size()) < frames;
  };
  run.maxFrames = 40000;
  RunFlow(run);
  return xs;
}

TEST(ActReplay, ShortLongAndWildFilesPlayBackInsideTheBuffer) {
  // Short: nine frames of right, then the file ends: no key from then on.
  // The file also ends in the middle of entry 10, whose low half (the half on disk)
  // is 0: the rest of the entry stays as zeroed, no key.
  std::vector<int32_t> shortFile(11, 10);
  shortFile[0] = 0;
  shortFile[10] = 0x10000;
  std::vector<int> xs = PlayBack(shortFile, 10 * 4 + 2, 30);
  ASSERT_EQ(xs.size(), 30u);
  EXPECT_EQ(xs[0], 160);
  EXPECT_EQ(xs.back(), 160 + 2 * 8);  // the first frame of the key only turns the player

  // Long: 50000 entries of left; only the buffer's 36000 are read.
  std::vector<int32_t> longFile(50000, 1);
  xs = PlayBack(longFile, longFile.size() * 4, 20);
  EXPECT_EQ(xs[19], 160 - 2 * 18);

  // Wild: every kind of value; the run goes on and the decoded keys stay 0 or 1.
  std::vector<int32_t> wild(36000);
  for (size_t i = 0; i < wild.size(); i++) wild[i] = static_cast<int32_t>(i * 2654435761u);
  bool keysOk = true;
  xs = PlayBack(wild, wild.size() * 4, 300, [&](int) {
    for (int k = 0; k < REPLAY_KEYS; k++) keysOk = keysOk && (replay_load_key[k] == 0 || replay_load_key[k] == 1);
  });
  EXPECT_EQ(xs.size(), 300u);
  EXPECT_TRUE(keysOk);
}

// The buffer holds frames 1..35999; from 36000 on nothing is recorded and play-back
// holds no key. (The counter is moved near the end instead of playing ten minutes.)
TEST(ActReplay, BufferKeepsTheFirst35999Frames) {
  TestDir dir(false);
  FloorStage().write(1, 1);
  WriteSuspend(1, 1);
  int32_t last = -1, timeAfter = -1;
  FlowRun run;
  run.presses = {{3, 100, KEY_RIGHT}};
  run.setup = [] { gameflag[GF_QUICK_START] = 1; };
  run.each = [&](int f) {
    if (f == 10) replay_time = REPLAY_MAX - 5;
    if (f < 30) return true;
    last = replay[REPLAY_MAX - 1];
    timeAfter = replay_time;
    return false;
  };
  RunFlow(run);
  EXPECT_EQ(last, 10);
  EXPECT_EQ(timeAfter, REPLAY_MAX);

  // Play-back: right in every entry; from frame 36000 on the player stands.
  std::vector<int32_t> file(36000, 10);
  std::vector<int> xs = PlayBack(file, file.size() * 4, 40, [](int f) {
    if (f == 10) replay_time = REPLAY_MAX - 5;
  });
  ASSERT_EQ(xs.size(), 40u);
  EXPECT_GT(xs[15], xs[5]);
  EXPECT_EQ(xs[39], xs[20]);
}

TEST(ActReplay, MissingReplayAtAPlayBackStartReturnsToTheTitleAndSaves) {
  TestDir dir(false);
  FloorStage().write(1, 4);
  WriteSuspend(1, 4);
  FlowRun run;
  run.setup = [] {
    gameflag[GF_REPLAY_PLAY] = 1;
    gameflag[GF_BEST_TIME + 4] = 1234567;
  };
  FlowResult r = RunFlow(run);
  EXPECT_EQ(r.leaveFrame, 1);
  EXPECT_EQ(r.nextScene, SCENE_TITLE);
  EXPECT_EQ(ReadFileInts("save/config")[GF_BEST_TIME + 4], 1234567);
  EXPECT_EQ(ReadFileInts("save/work.sav")[SAVE_STAGE], 4);
  EXPECT_EQ(ReadFileInts("save/item_wk.sav").size(), 1024u);
}

// Replay and suspend files are replaced through a temporary file in the same folder:
// when that cannot be made the file is written in place, and the stage goes on.
TEST(ActReplay, ABlockedTemporaryFileIsWrittenInPlace) {
  TestDir dir(false);
  FloorStage().write(1, 12);
  WriteSuspend(1, 12);
  std::vector<int32_t> old(36000, 7);
  WriteFileBytes("replay/1/replay_data_w_12.dat", old.data(), old.size() * 4);
  ASSERT_EQ(mkdir("replay/1/replay_data_w_12.dat.tmp", 0755), 0);  // a folder in the way of a temporary name
  std::vector<int32_t> oldRecord(1024, 5);
  WriteFileBytes("save/item_wk.sav", oldRecord.data(), oldRecord.size() * 4);
  ASSERT_EQ(mkdir("save/item_wk.sav.tmp", 0755), 0);
  FlowRun run;
  run.presses = {{5, 15, KEY_RIGHT}};
  run.each = [](int f) {
    if (f == 20) StartClear();
    return true;
  };
  run.setup = [] {
    gameflag[GF_QUICK_START] = 1;
    g_DebugStageProduction = 1;
  };
  FlowResult r = RunFlow(run);
  EXPECT_EQ(r.nextScene, SCENE_ACT);
  std::vector<int32_t> latest = ReadFileInts("replay/1/replay_data_w_12.dat");
  EXPECT_EQ(latest.size(), 36000u);
  EXPECT_NE(latest, old);
  EXPECT_EQ(latest, ReadFileInts("replay/1/replay_data_12.dat"));  // the same run, written normally
  EXPECT_EQ(ReadFileInts("save/item_wk.sav"), std::vector<int32_t>(1024, 0));
  EXPECT_EQ(ReadFileInts("save/work.sav")[SAVE_STAGE], 13);
  EXPECT_LT(ReadFileInts("save/config")[GF_BEST_TIME + 12], 1105959);
}

}  // namespace
