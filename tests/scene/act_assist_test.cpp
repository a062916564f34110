// Assists on the real scene loop with the built stages: a clear in toggle mode, a
// slower clear that keeps no record beside the same clear at full speed, an undo
// that puts back the stage as it was before the turn, showing the way and coming
// back, and the skip after repeated misses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "act/act.h"
#include "act/act_assist.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

// Stage 1-3's quickest shipped run: a walk, one turn against a wall, a walk.
const char kRun13[] = "R:80 RJT:1 RT:21 -:19 R:32 RJ:1 R:56";

FlowRun Play13(const std::vector<std::string>& frames, const std::function<void()>& more = nullptr) {
  WriteSuspend(1, 3);
  FlowRun fr;
  fr.presses = KeyScriptPresses(frames);
  fr.maxFrames = static_cast<int>(frames.size()) + 600;
  fr.setup = [more] {
    gameflag[GF_QUICK_START] = 1;
    gameflag[GF_FROM_SELECT] = 0;
    g_DebugStageProduction = 1;  // the clear confirms itself
    if (more) more();
  };
  return fr;
}

// The run without rotate, but rotate pushed once on frame `at`.
std::vector<std::string> PushOnlyAt(std::vector<std::string> frames, size_t at) {
  for (std::string& f : frames)
    if (f.find('T') != std::string::npos) f.erase(f.find('T'), 1);
  frames[at] += 'T';
  return frames;
}

// Toggle mode: one push while walking, well before the wall, arms the turn, shown
// on the HUD, and the turn starts at the wall; the same push in hold mode turns
// nothing and the stage stays uncleared.
TEST(ActAssist, ToggleModeClearsWithOnePushPerTurn) {
  TestDir dir;
  const std::vector<std::string> frames = PushOnlyAt(KeyScriptFrames(kRun13), 60);
  std::vector<int> hud[2];
  for (int toggle : {1, 0}) {
    FlowRun fr = Play13(frames, [toggle] { gameflag[GF_ROTATE_TOGGLE] = toggle; });
    fr.each = [&](int f) {
      // Between the push (seen on frame 63) and the turn: the HUD's corner.
      if (f == 70)
        for (int y = 20; y < 28; y++)
          for (int x = 240; x < 300; x++) hud[toggle].push_back(ScreenPixel(x, y));
      return f < static_cast<int>(frames.size()) + 200;
    };
    FlowResult r = RunFlow(fr);
    EXPECT_EQ(r.clearFrame >= 0, toggle == 1) << "toggle " << toggle;
  }
  EXPECT_NE(hud[1], hud[0]) << "the armed turn is shown on the HUD";
}

// At 50 % every play frame takes 32 ms and the clear keeps no record and writes no
// replay; the same clear at 100 % keeps both.
TEST(ActAssist, AClearAtHalfSpeedKeepsNoRecord) {
  for (int speed : {50, 100}) {
    TestDir dir;
    FlowRun fr = Play13(KeyScriptFrames(kRun13), [speed] { gameflag[GF_SPEED] = speed; });
    uint32_t before = 0, frameMs = 0;
    int assisted = -1;
    fr.each = [&](int f) {
      if (f == 40) before = ScriptClock();
      if (f == 41) frameMs = ScriptClock() - before;
      if (sn == SN_CLEAR) assisted = act_assisted;
      return true;
    };
    FlowResult r = RunFlow(fr);
    ASSERT_GE(r.clearFrame, 0) << speed;
    EXPECT_EQ(frameMs, speed == 50 ? 32u : 16u);
    EXPECT_EQ(assisted, speed == 50 ? 1 : 0);
    const std::vector<int32_t> config = ReadFileInts("save/config");
    ASSERT_EQ(config.size(), 1024u);
    EXPECT_EQ(config[GF_BEST_TIME + 3] == 1105959, speed == 50) << speed;
    EXPECT_EQ(config[GF_FEWEST_ROT + 3] == 99, speed == 50) << speed;
    EXPECT_EQ(ReadFileBytes("replay/1/replay_data_3.dat").empty(), speed == 50) << speed;
    EXPECT_EQ(ReadFileBytes("replay/1/replay_data_w_3.dat").empty(), speed == 50) << speed;
  }
}

struct Look {
  std::vector<int32_t> map, items, snacks;
  int32_t x = 0, y = 0, turns = 0, rot = 0, snacksLeft = 0;
};
Look LookNow() {
  Look l;
  l.map.assign(map1, map1 + MAP_CELLS);
  l.items.assign(&item[0][0], &item[0][0] + ITEM_MAX * ITEM_STRIDE);
  l.snacks.assign(&enemy[0][0], &enemy[0][0] + ENEMY_MAX * ENEMY_STRIDE);
  l.x = player[PLAYER_X];
  l.y = player[PLAYER_Y];
  l.turns = Jump_counts;
  l.rot = map_rot_info;
  l.snacksLeft = snack_count;
  return l;
}

// Presses of the script up to frame `last` only.
std::vector<Press> Until(std::vector<Press> p, int last) {
  std::vector<Press> out;
  for (Press q : p)
    if (q.from <= last) {
      if (q.to > last) q.to = last;
      out.push_back(q);
    }
  return out;
}

// Undo from the pause window (its fourth row): the turn is taken back — grids,
// items, snacks, turn count and orientation as before the turn, the player where
// the turn began.
TEST(ActAssist, UndoPutsTheStageBackAsBeforeTheTurn) {
  TestDir dir;
  const std::vector<std::string> frames = KeyScriptFrames(kRun13);
  int turnFrame = -1;
  {
    FlowRun fr = Play13(frames);
    fr.each = [&](int f) {
      if (sn == SN_ROTATE && turnFrame < 0) turnFrame = f;
      return turnFrame < 0;
    };
    RunFlow(fr);
  }
  ASSERT_GT(turnFrame, 0);
  const int pause = turnFrame + 40;
  FlowRun fr = Play13(frames);
  fr.presses = Until(fr.presses, turnFrame + 30);
  fr.presses.push_back({pause, pause, ACT_KEY_PAUSE});
  for (int i = 0; i < 3; i++) fr.presses.push_back({pause + 3 + 2 * i, pause + 3 + 2 * i, KEY_DOWN});
  fr.presses.push_back({pause + 10, pause + 10, KEY_OK});
  Look before, after, turned;
  int undoneAt = -1;
  fr.each = [&](int f) {
    if (f == turnFrame - 1) before = LookNow();
    if (f == pause - 1) turned = LookNow();
    if (undoneAt < 0 && f > pause && assist_undo_count() == 0) {
      undoneAt = f;
      after = LookNow();
    }
    return f < pause + 20;
  };
  RunFlow(fr);
  ASSERT_GT(undoneAt, 0) << "the undo row was chosen";
  EXPECT_EQ(turned.turns, 1);
  EXPECT_NE(turned.map, before.map) << "the turn changed the grid";
  EXPECT_EQ(after.map, before.map);
  EXPECT_EQ(after.items, before.items);
  EXPECT_EQ(after.snacks, before.snacks);
  EXPECT_EQ(after.turns, before.turns);
  EXPECT_EQ(after.rot, before.rot);
  EXPECT_EQ(after.snacksLeft, before.snacksLeft);
  EXPECT_NEAR(after.x, before.x, 8);
  EXPECT_NEAR(after.y, before.y, 8);
}

// Show the way (fourth row before any turn): the stage's shipped run plays from the
// start as a replay to its clear, then the stage is back where the player left it,
// in the pause window, and the run keeps no record.
TEST(ActAssist, ShowTheWayAndComeBack) {
  TestDir dir;
  const std::vector<std::string> frames = KeyScriptFrames(kRun13);
  const int pause = 40;
  FlowRun fr = Play13(frames);
  fr.presses = Until(fr.presses, pause - 5);
  fr.presses.push_back({pause, pause, ACT_KEY_PAUSE});
  for (int i = 0; i < 3; i++) fr.presses.push_back({pause + 3 + 2 * i, pause + 3 + 2 * i, KEY_DOWN});
  fr.presses.push_back({pause + 10, pause + 10, KEY_OK});
  Look left, back;
  bool showed = false, cleared = false;
  int backAt = -1, backSn = -1, replayPlay = -1;
  fr.each = [&](int f) {
    if (f == pause - 1) left = LookNow();
    if (assist_way_showing()) {
      showed = true;
      if (sn == SN_CLEAR) cleared = true;
    } else if (showed && backAt < 0) {
      backAt = f;
      back = LookNow();
      backSn = sn;
      replayPlay = gameflag[GF_REPLAY_PLAY];
    }
    return backAt < 0 || f < backAt + 5;
  };
  FlowResult r = RunFlow(fr);
  ASSERT_TRUE(showed);
  EXPECT_TRUE(cleared) << "the way clears the stage";
  ASSERT_GT(backAt, 0);
  EXPECT_EQ(backSn, SN_PAUSE);
  EXPECT_EQ(replayPlay, 0);
  EXPECT_EQ(back.x, left.x);
  EXPECT_EQ(back.y, left.y);
  EXPECT_EQ(back.map, left.map);
  EXPECT_EQ(back.items, left.items);
  EXPECT_EQ(back.snacks, left.snacks);
  EXPECT_EQ(r.leaveFrame, -1) << "the stage goes on";
  EXPECT_EQ(act_assisted, 1);
}

// A retry counts toward the skip; from 5 misses or retries the window offers it, and
// it starts the next stage with the progress moved on.
TEST(ActAssist, SkipAfterFiveMisses) {
  TestDir dir;
  for (int misses : {4, 5}) {
    FlowRun fr = Play13({});
    fr.setup = [misses] {
      gameflag[GF_QUICK_START] = 1;
      gameflag[GF_FROM_SELECT] = 0;
      gameflag[GF_SKIP_STAGE] = 103;
      gameflag[GF_SKIP_COUNT] = misses;
    };
    // pause, down four times (resume, retry, quit, way, skip when offered), OK
    fr.presses = {{10, 10, ACT_KEY_PAUSE}};
    for (int i = 0; i < 4; i++) fr.presses.push_back({13 + 2 * i, 13 + 2 * i, KEY_DOWN});
    fr.presses.push_back({22, 22, KEY_OK});
    fr.each = [](int f) { return f < 100; };
    FlowResult r = RunFlow(fr);
    if (misses == 4) {
      // four rows: the fourth press wraps to CONTINUE
      EXPECT_EQ(r.leaveFrame, -1);
    } else {
      ASSERT_GE(r.leaveFrame, 0);
      EXPECT_EQ(r.nextScene, SCENE_ACT);
      ASSERT_GT(r.suspendAfter.size(), 3u);
      EXPECT_EQ(r.suspendAfter[3], 4);
    }
  }
  // Retry from the window counts one more.
  FlowRun fr = Play13({});
  int32_t count = -1;
  fr.setup = [] {
    gameflag[GF_QUICK_START] = 1;
    gameflag[GF_SKIP_STAGE] = 103;
    gameflag[GF_SKIP_COUNT] = 2;
  };
  fr.presses = {{10, 10, ACT_KEY_PAUSE}, {13, 13, KEY_DOWN}, {16, 16, KEY_OK}};
  fr.each = [&](int) {
    if (sn == SN_LEAVE) count = gameflag[GF_SKIP_COUNT];
    return true;
  };
  RunFlow(fr);
  EXPECT_EQ(count, 3);
}

}  // namespace
