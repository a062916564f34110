// Stage flow through the real scene loop: the start banner, a clear with its records,
// replay files, suspend record and next scene, the clear screen and jingle, the miss,
// and the in-stage reloads of an edge exit and a pit fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

const int kClearAt = 20;  // frame after which the tests start the clear

StageFile FloorStage(int startCol = 5) {
  StageFile st;
  st.floor(74);
  st.start(startCol, 1);
  return st;
}

// Walks right from frame 5, starts the clear after frame kClearAt and confirms it
// with OK once the prompt shows.
FlowRun ClearRun(const std::function<void()>& setup = nullptr) {
  FlowRun run;
  run.presses = {{5, 15, KEY_RIGHT}, {kClearAt + 190, kClearAt + 190, KEY_OK}};
  run.setup = [setup] {
    gameflag[GF_QUICK_START] = 1;
    if (setup) setup();
  };
  run.each = [](int f) {
    if (f == kClearAt) StartClear();
    return true;
  };
  return run;
}

// A plain background (index 30) drawn first in every frame, so nothing of an earlier
// frame stays on the screen; needs the test palette.
StageFile Backdrop(StageFile st) {
  WriteFlat("image/bak/1_256.bmp", 30);
  st.info(INFO_TILESET, 1);
  return st;
}

bool Exists(const std::string& path) { return !ReadFileBytes(path).empty(); }

// A real clear: the player walks into the stage's only snack; OK is pushed every few
// frames from well after the clear on, and the first push after the prompt ends it.
TEST(ActFlow, ClearWritesRecordsReplaysAndTheNextStage) {
  TestDir dir(false);
  StageFile st = FloorStage();
  st.snacks[99] = 0;                 // no snack out of reach
  st.snacks[100 * 73 + 8] = 101;     // one in the way, at x 256
  st.write(1, 12);
  WriteSuspend(1, 12);
  int32_t packed = 0;
  FlowRun run;
  run.presses = {{5, 15, KEY_RIGHT}, {16, 60, KEY_RIGHT}};
  for (int f = 100; f < 400; f += 4) run.presses.push_back({f, f, KEY_OK});
  run.setup = [] { gameflag[GF_QUICK_START] = 1; };
  int promptFrame = -1;
  run.each = [&](int f) {
    if (sn == SN_CLEAR && demo[0] == 180 && promptFrame < 0) promptFrame = f;
    if (sn == SN_LEAVE) packed = play_time[PT_PACKED];
    return true;
  };
  FlowResult r = RunFlow(run);
  ASSERT_GT(r.clearFrame, 0);
  ASSERT_GT(r.leaveFrame, 0);
  EXPECT_EQ(promptFrame, r.clearFrame + 180);
  EXPECT_GT(r.leaveFrame, promptFrame);       // not before the prompt
  EXPECT_LE(r.leaveFrame, promptFrame + 4);   // the first push after it
  EXPECT_EQ(r.nextScene, SCENE_ACT);

  // Frames of play (from the quick start to the clear) as the stage timer saw them.
  const int played = r.clearReplayTime - 1;
  EXPECT_EQ(packed, 1000000 + played);
  std::vector<int32_t> config = ReadFileInts("save/config");
  ASSERT_EQ(config.size(), 1024u);
  EXPECT_EQ(config[GF_BEST_TIME + 12], packed);
  EXPECT_EQ(config[GF_FEWEST_ROT + 12], 0);
  EXPECT_EQ(config[GF_STAGE], 13);
  EXPECT_EQ(ReadFileInts("save/work.sav")[SAVE_STAGE], 13);

  for (const char* name : {"replay/1/replay_data_12.dat", "replay/1/replay_data_j12.dat",
                           "replay/1/replay_data_w_12.dat"}) {
    std::vector<int32_t> codes = ReadFileInts(name);
    ASSERT_EQ(codes.size(), 36000u) << name;
    EXPECT_EQ(codes[0], 0) << name;
    int rights = static_cast<int>(std::count(codes.begin(), codes.begin() + played + 1, 10));
    EXPECT_EQ(rights, played - 3) << name;  // right from the first play frame, but for 3
    EXPECT_TRUE(std::all_of(codes.begin() + played + 1, codes.end(), [](int32_t c) { return c == 0; })) << name;
  }
}

TEST(ActFlow, NextSceneAfterAClear) {
  struct Case { int n, fromSelect, replay, single, scene, savedStage, code; } cases[] = {
    {10, 0, 0, 0, SCENE_DEMO, 11, 0},          // a new area opens with the demo scene
    {12, 0, 0, 0, SCENE_ACT, 13, 0},           // straight on to the next stage
    {7, 1, 0, 0, SCENE_STAGESELECT, 7, 1},     // back to the stage select, same stage
    {7, 1, 1, 0, SCENE_STAGESELECT, 7, 1},     // play-back from the stage select
    {7, 0, 1, 0, SCENE_ACT, 8, 0},             // play-back goes on with the next replay
    {7, 0, 1, 1, SCENE_TITLE, 8, 1},           // a single play-back returns to the title
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    FloorStage().write(1, c.n);
    WriteSuspend(1, c.n);
    if (c.replay) {
      std::vector<int32_t> none(36000, 0);
      WriteFileBytes("replay/1/replay_data_" + std::to_string(c.n) + ".dat", none.data(), none.size() * 4);
    }
    int code = -1;
    FlowRun run = ClearRun([&c] {
      gameflag[GF_FROM_SELECT] = c.fromSelect;
      gameflag[GF_REPLAY_PLAY] = c.replay;
      gameflag[GF_REPLAY_MODE] = c.single;
      gameflag[GF_SCENE_CODE] = 4;
      gameflag[GF_STAGE_REACHED] = 0;
    });
    int reached = -1;
    run.each = [&](int f) {
      if (f == kClearAt) StartClear();
      if (sn == SN_LEAVE && code < 0) {
        code = gameflag[GF_SCENE_CODE];
        reached = gameflag[GF_STAGE_REACHED];
      }
      return true;
    };
    FlowResult r = RunFlow(run);
    SCOPED_TRACE(testing::Message() << "stage " << c.n << " select " << c.fromSelect << " replay " << c.replay << " clear " << r.clearFrame << " leave " << r.leaveFrame << " miss " << r.missFrame << " frames " << r.frames);
    EXPECT_EQ(r.nextScene, c.scene);
    EXPECT_EQ(code, c.code ? 1 : 4);
    // The suspend record as the stage release wrote it (the next run, if any, has
    // not rewritten it: it quits on its first frame, before any move).
    std::vector<int32_t> rec = ReadFileInts("save/work.sav");
    ASSERT_EQ(rec.size(), 1024u);
    EXPECT_EQ(rec[SAVE_STAGE], c.savedStage);
    EXPECT_EQ(rec[SAVE_WORLD], 1);
    if (!c.replay) {
      EXPECT_EQ(reached, c.savedStage);  // raised to the stage now named
    } else {
      EXPECT_FALSE(Exists("replay/1/replay_data_w_" + std::to_string(c.n) + ".dat"));  // play-back writes no replay
      EXPECT_EQ(ReadFileInts("save/config")[GF_BEST_TIME + c.n], 1105959);
    }
  }
}

// Equal is not better: a record and its replay file are written only for a strictly
// smaller time or rotation count. The clear screen and jingle follow the same test.
TEST(ActFlow, RecordsNeedStrictlyBetterRuns) {
  // The clear time of this scripted run, from a first run.
  int32_t t = 0;
  {
    TestDir dir(false);
    FloorStage().write(1, 23);
    WriteSuspend(1, 23);
    RunFlow(ClearRun());
    t = ReadFileInts("save/config")[GF_BEST_TIME + 23];
    ASSERT_LT(t, 1105959);
  }
  struct Case { int32_t best, fewest; bool bestFile, rotFile; int screen, effect; } cases[] = {
    {t, 0, false, false, 203, 16},       // equal time, equal rotations: plain clear, effect 16
    {t + 1, 0, true, false, 201, 11},    // one frame less: new time record, effect 11
    {t, 1, false, true, 202, 11},        // one rotation less
    {t + 1, 1, true, true, 201, 11},     // both: the time picture is drawn over the other
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    ASSERT_TRUE(LinkSounds());
    WriteTestPalette();
    WriteFlat("image/sys/new.bmp", 201);
    WriteFlat("image/sys/new2.bmp", 202);
    WriteFlat("image/sys/new3.bmp", 203);
    Backdrop(FloorStage()).write(1, 23);
    WriteSuspend(1, 23);
    int screen = -1, effect = -1;
    FlowRun run = ClearRun([&c] {
      gameflag[GF_BEST_TIME + 23] = c.best;
      gameflag[GF_FEWEST_ROT + 23] = c.fewest;
    });
    run.each = [&](int f) {
      if (f == kClearAt) StartClear();
      if (f == kClearAt + 1) {
        screen = ScreenPixel(300, 20);
        for (int ch = 0; ch < SOUND_CHANNELS; ch++)
          if (chunkChannel[ch] >= 9) effect = chunkChannel[ch];
      }
      return true;
    };
    RunFlow(run);
    SCOPED_TRACE(testing::Message() << "best " << c.best << " fewest " << c.fewest);
    std::vector<int32_t> config = ReadFileInts("save/config");
    EXPECT_EQ(config[GF_BEST_TIME + 23], t);
    EXPECT_EQ(config[GF_FEWEST_ROT + 23], 0);
    EXPECT_EQ(Exists("replay/1/replay_data_23.dat"), c.bestFile);
    EXPECT_EQ(Exists("replay/1/replay_data_j23.dat"), c.rotFile);
    EXPECT_TRUE(Exists("replay/1/replay_data_w_23.dat"));
    EXPECT_EQ(screen, c.screen);
    EXPECT_EQ(effect, c.effect);
  }
}

TEST(ActFlow, ClearRecordsTheSecretAndKeepsRecordsOfWorldTwoApart) {
  TestDir dir(false);
  FloorStage().write(2, 5);
  WriteSuspend(2, 5);
  FlowRun run = ClearRun();
  run.each = [](int f) {
    if (f == kClearAt) {
      StartClear();
      secretitemget = 1;
    }
    return true;
  };
  RunFlow(run);
  std::vector<int32_t> config = ReadFileInts("save/config");
  EXPECT_EQ(config[GF_SECRET + 55], 1);
  EXPECT_EQ(config[GF_SECRET + 5], 0);
  EXPECT_LT(config[GF_BEST_TIME + 55], 1105959);
  EXPECT_EQ(config[GF_BEST_TIME + 5], 1105959);
  EXPECT_TRUE(Exists("replay/2/replay_data_w_5.dat"));
}

// A suspend record naming a stage outside 1..50 (its files present) still plays and
// clears, but shows and keeps no record: nothing is read or written outside the
// record ranges of the flag table and the target table.
TEST(ActFlow, ClearOfAStageOutsideTheRecordRangeKeepsNoRecord) {
  for (int n : {0, 60, 1000}) {
    TestDir dir(false);
    WriteTestPalette();
    WriteFontSheet();
    FloorStage().write(1, n);
    WriteSuspend(1, n);
    std::vector<int32_t> before;
    FlowRun run = ClearRun([&before] {
      gameflag[GF_SCENE_CODE] = 0;
      before.assign(gameflag, gameflag + GAMEFLAG_SIZE);
    });
    FlowResult r = RunFlow(run);
    SCOPED_TRACE(n);
    EXPECT_EQ(r.nextScene, n == 0 ? SCENE_DEMO : SCENE_ACT);  // stage 1 opens an area
    std::vector<int32_t> config = ReadFileInts("save/config");
    ASSERT_EQ(config.size(), 1024u);
    for (int i = GF_BEST_TIME; i < GF_SECRET + 2 * STAGES_PER_WORLD + 1; i++) EXPECT_EQ(config[i], before[i]) << i;
    EXPECT_EQ(ReadFileInts("save/work.sav")[SAVE_STAGE], n + 1);
    EXPECT_EQ(ReadFileInts("replay/1/replay_data_w_" + std::to_string(n) + ".dat").size(), 36000u);
    EXPECT_TRUE(ReadFileInts("replay/1/replay_data_" + std::to_string(n) + ".dat").empty());
  }
}

TEST(ActFlow, ResultsPanelStarsAgainstTheTargets) {
  // Font sheet rows: digits in the top row, label strips below; star sheet index 77.
  struct Case { int rotations, targetRot; bool star; } cases[] = {{3, 3, true}, {4, 3, false}};
  for (const Case& c : cases) {
    TestDir dir(false);
    WriteTestPalette();
    WriteFontSheet();
    WriteFlat("image/title/scl.bmp", 77, 64, 160);
    Backdrop(FloorStage()).write(1, 4);
    WriteSuspend(1, 4);
    std::vector<int32_t> target(1024, 0);
    target[TARGET_ROT + 4] = c.targetRot;
    target[TARGET_TIME + 4] = 1000000;  // never met
    WriteFileBytes("save/target", target.data(), target.size() * 4);
    int rotStar = -1, timeStar = -1, rotDigit = -1;
    FlowRun run = ClearRun();
    run.each = [&](int f) {
      if (f == kClearAt) {
        StartClear();
        Jump_counts = c.rotations;
      }
      if (f == kClearAt + 5) {
        rotStar = ScreenPixel(25, 159);
        timeStar = ScreenPixel(25, 143);
        rotDigit = ScreenPixel(200 + 4, 154 + 4);  // the ones digit of the count
      }
      return true;
    };
    RunFlow(run);
    EXPECT_EQ(rotStar == 77, c.star) << c.rotations;
    EXPECT_NE(timeStar, 77);
    EXPECT_EQ(rotDigit, 10 + c.rotations);
  }
}

// The stage icon spirals in from radius 148 at 65 degrees, two coloured sparks a
// frame, and rests at (110, 104) once the radius is spent.
TEST(ActFlow, StageIconSpiralsInWithSparks) {
  TestDir dir(false);
  WriteTestPalette();
  // Icon cells from y 160: index 100 + column + 10 x row.
  WriteSheet("image/player/cutin.bmp", 320, 320, [](int x, int y) { return y < 160 ? 0 : 100 + x / 32 + 10 * ((y - 160) / 32); });
  Backdrop(FloorStage()).write(1, 12);
  WriteSuspend(1, 12);
  int first = -1, rest = -1, restBefore = -1, sparks = -1;
  FlowRun run = ClearRun();
  run.each = [&](int f) {
    if (f == kClearAt) StartClear();
    if (f == kClearAt + 1) {
      first = ScreenPixel(144 + 133 + 16, 104 + 62 + 16);  // sin 65 x 147, cos 65 x 147
      sparks = 0;
      for (const auto& p : pshotf2) sparks += p[PSF2_ALIVE] == 1 && p[PSF2_KIND] >= 2 && p[PSF2_KIND] <= 4;
    }
    if (f == kClearAt + 148) restBefore = ScreenPixel(126, 120);
    if (f == kClearAt + 149) rest = ScreenPixel(126, 120);
    return true;
  };
  RunFlow(run);
  EXPECT_EQ(first, 111);  // stage 12: column 1, row 1 of the icons
  EXPECT_EQ(sparks, 2);
  EXPECT_NE(restBefore, 111);
  EXPECT_EQ(rest, 111);
}

TEST(ActFlow, StartBannerRunsItsLengthOrTwoFrames) {
  struct Case { int quick, playFrom; } cases[] = {{0, 180}, {1, 2}};
  for (const Case& c : cases) {
    TestDir dir(false);
    WriteTestPalette();
    WriteSheet("image/sys/stagestart.bmp", 200, 128, [](int, int y) { return 150 + y / 32; });
    WriteFlat("image/bak/0.bmp", 160, 32, 32);
    Backdrop(FloorStage()).write(1, 1);
    WriteSuspend(1, 1);
    int playFrom = -1;
    std::vector<int> at(200, -1), line2(200, -1), line3(200, -1), corner(200, -1), centre(200, -1);
    FlowRun run;
    run.setup = [&c] { gameflag[GF_QUICK_START] = c.quick; };
    run.each = [&](int f) {
      if (sn == SN_PLAY && playFrom < 0) playFrom = f;
      if (f < 200) {
        at[f] = ScreenPixel(95, 85);
        line2[f] = ScreenPixel(135, 145);
        line3[f] = ScreenPixel(155, 145);
        corner[f] = ScreenPixel(5, 5);
        centre[f] = ScreenPixel(16, 16);
      }
      return f < 190;
    };
    FlowResult r = RunFlow(run);
    EXPECT_EQ(r.frames, 190 + QUIT_LAG);
    EXPECT_EQ(playFrom, c.playFrom);
    if (c.quick) continue;
    EXPECT_EQ(at[30], 150);
    EXPECT_EQ(corner[1], 160);        // the wipe covers the screen at first
    EXPECT_NE(corner[8], 160);        // and shrinks toward the cell centres
    EXPECT_EQ(centre[8], 160);
    EXPECT_NE(centre[16], 160);       // gone after 16 frames
    EXPECT_NE(line2[59], 151);        // the second text from frame 60
    EXPECT_EQ(line2[60], 151);
    EXPECT_NE(line3[119], 152);       // the third from frame 120
    EXPECT_EQ(line3[120], 152);
  }
}

TEST(ActFlow, MissCountsAfterSixtyOneFramesAndReplaysTheStageWithItsMusic) {
  struct Case { int32_t misses, want; } cases[] = {{0, 1}, {998, 999}, {999, 999}, {INT32_MAX, 999}};
  for (const Case& c : cases) {
    TestDir dir(false);
    ASSERT_TRUE(LinkSounds());
    StageFile st;  // no floor: the player falls out of the stage with its one hit point
    st.start(5, 3);
    st.write(1, 11);
    WriteSuspend(1, 11);
    int keep = -1, nextStage = -1, music = -1;
    FlowRun run;
    run.setup = [&c] {
      gameflag[GF_QUICK_START] = 1;
      gameflag[GF_AREA_MUSIC] = 1;
      gameflag[GF_MISSES] = c.misses;
    };
    run.each = [&](int) {
      if (sn == SN_LEAVE) keep = gameflag[GF_KEEP_MUSIC];
      if (sn == SN_START) {  // the next run
        nextStage = stage_no();
        music = soundMusicPlaying();
      }
      return true;
    };
    FlowResult r = RunFlow(run);
    SCOPED_TRACE(c.misses);
    ASSERT_GT(r.missFrame, 0);
    EXPECT_EQ(r.leaveFrame - r.missFrame, 61);
    EXPECT_EQ(r.nextScene, SCENE_ACT);
    EXPECT_EQ(keep, 1);
    EXPECT_EQ(nextStage, 11);
    EXPECT_EQ(ReadFileInts("save/config")[GF_MISSES], c.want);
    EXPECT_EQ(music, 1);  // still playing in the restarted run
  }
}

// An edge exit reloads the stage it names and puts the player at the opposite edge;
// an exit to a stage that has no collision layer is not taken.
TEST(ActFlow, EdgeExitEntersTheNamedStage) {
  struct Case { int target, x, stage; } cases[] = {{2, 608, 2}, {3, 0, 1}};
  for (const Case& c : cases) {
    TestDir dir(false);
    StageFile one = FloorStage(2);
    one.info(INFO_LEFT, 1);
    one.info(INFO_LEFT_STAGE, c.target);
    one.write(1, 1);
    StageFile two = FloorStage(30);
    two.set(10, 73, 101);  // marks stage 2
    two.write(1, 2);
    WriteSuspend(1, 1);
    int x = -1, y = -1, safeX = -1, cell = -1;
    FlowRun run;
    run.presses = {{5, 60, KEY_LEFT}};
    run.setup = [] { gameflag[GF_QUICK_START] = 1; };
    // The position on the first frame in the new stage (or at the end).
    run.each = [&](int f) {
      if (stage_no() == 1 && f < 80) return true;
      x = player[PLAYER_X];
      y = player[PLAYER_Y];
      safeX = player[PLAYER_SAFE_X];
      cell = map_cell(map1, 10, 73);
      return false;
    };
    RunFlow(run);
    SCOPED_TRACE(c.target);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, 32);
    EXPECT_EQ(safeX, c.x == 0 ? 64 : c.x);  // a walk without jumps keeps the start as safe point
    EXPECT_EQ(cell, c.stage == 2 ? 101 : 0);
    EXPECT_EQ(ReadFileInts("save/work.sav")[SAVE_STAGE], c.stage);
  }
}

TEST(ActFlow, PitFallWithHitPointsLeftReloadsTheStageAtTheSafePoint) {
  TestDir dir(false);
  StageFile st = FloorStage(2);
  for (int col = 8; col < 12; col++) st.set(col, 74, 0);  // a hole in the floor
  st.write(1, 1);
  WriteSuspend(1, 1);
  int hp = -1, x = -1, y = -1, fellAt = -1;
  FlowRun run;
  run.presses = {{5, 200, KEY_RIGHT}};
  run.setup = [] { gameflag[GF_QUICK_START] = 1; };
  run.each = [&](int f) {
    if (f == 3) player[PLAYER_HP] = 3;
    if (f > 3 && fellAt < 0 && player[PLAYER_HP] == 2) {
      fellAt = f;
      hp = player[PLAYER_HP];
      x = player[PLAYER_SAFE_X];
      y = player[PLAYER_SAFE_Y];
    }
    return f < 150;
  };
  FlowResult r = RunFlow(run);
  ASSERT_GT(fellAt, 0);
  EXPECT_EQ(hp, 2);
  EXPECT_EQ(x, 64);  // the start: no jump has moved the safe point
  EXPECT_EQ(y, 32);
  EXPECT_EQ(map_cell(map1, 9, 74), 0);  // the reloaded stage, hole and all
  EXPECT_EQ(r.missFrame, -1);
  EXPECT_EQ(ReadFileInts("save/work.sav")[SAVE_STAGE], 1);
}

}  // namespace
