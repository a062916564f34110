// Scene 2 on scripted input: the jump profile, walls, slow cells, pits, rotation
// against a wall, the map viewer and a missing stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/act_fixture.h"

namespace {

const int kJump = ACT_KEY_JUMP, kRotate = ACT_KEY_ROTATE;

struct Trace {
  std::vector<int> x, y, sn, wall, view;
};

// Plays stage 1 of world 1 and records the player from the first play frame on.
Trace Play(const StageFile& st, const std::vector<Press>& presses, int frames,
           const std::function<void()>& setup = nullptr) {
  TestDir dir(false);
  st.write(1, 1);
  WriteSuspend(1, 1);
  Trace t;
  RunAct(presses, [&](int f) {
    if (f >= 3) {
      t.x.push_back(player[PLAYER_X]);
      t.y.push_back(player[PLAYER_Y]);
      t.sn.push_back(sn);
      t.wall.push_back(player[PLAYER_WALL_SIDE]);
      t.view.push_back(player[PLAYER_VIEW_ANGLE]);
    }
    return f < frames;
  }, setup);
  return t;
}

StageFile FloorStage(int startCol = 5) {
  StageFile st;
  st.floor(74);
  st.start(startCol, 1);
  return st;
}

// Heights from the frame of the jump push on, until the first landing.
std::vector<int> JumpHeights(const Trace& t) {
  size_t i = 0;
  while (i + 1 < t.y.size() && t.y[i + 1] == t.y[i]) i++;
  std::vector<int> h;
  for (; i < t.y.size(); i++) {
    h.push_back(t.y[i]);
    if (h.size() > 2 && t.y[i] == 32) break;
  }
  return h;
}

TEST(ActPlay, JumpRisesSixtyFourPixelsWithTheListedSteps) {
  Trace t = Play(FloorStage(), {{10, 11, kJump}}, 120);
  std::vector<int> h = JumpHeights(t);
  std::vector<int> want{32};
  auto run = [&](int n, int d) { for (int i = 0; i < n; i++) want.push_back(want.back() + d); };
  run(9, 6);
  run(10, 1);
  run(10, 0);
  run(10, -1);
  run(17, -3);
  want.push_back(32);  // lands on the top of the floor row
  EXPECT_EQ(h, want);
  EXPECT_EQ(*std::max_element(h.begin(), h.end()), 96);
}

TEST(ActPlay, CeilingsCutTheJumpAndOneWayFloorsLetItThrough) {
  struct Case { int row, value, peak, end; } cases[] = {
    {72, 101, 38, 32},  // ceiling right above the head: one 6-pixel step, then back down
    {71, 101, 68, 32},  // one free cell: cut when the head probe reaches it, after 36 pixels
    {72, 600, 96, 96},  // a one-way floor above: passed on the way up, landed on at the top
  };
  for (const Case& c : cases) {
    StageFile st = FloorStage();
    st.set(5, c.row, c.value);
    Trace t = Play(st, {{10, 11, kJump}}, 100);
    EXPECT_EQ(*std::max_element(t.y.begin(), t.y.end()), c.peak) << "row " << c.row << " value " << c.value;
    EXPECT_EQ(t.y.back(), c.end) << "row " << c.row << " value " << c.value;
  }
}

TEST(ActPlay, SlowCellsChangeTheVerticalSteps) {
  StageFile st = FloorStage();
  for (int r = 50; r < 74; r++) st.set(5, r, 318);
  Trace t = Play(st, {{10, 11, kJump}}, 200);
  std::vector<int> h = JumpHeights(t);
  ASSERT_GT(h.size(), 30u);
  EXPECT_EQ(h[1] - h[0], 6);       // the feet still stand on the floor row
  for (int i = 2; i <= 9; i++) EXPECT_EQ(h[i] - h[i - 1], 8) << i;  // level 5, slow: 8
  // Falling at level -4 through slow cells sinks 1 pixel a frame, never 3 (the last
  // step is the landing snap onto the floor row).
  int ones = 0;
  for (size_t i = 1; i + 1 < h.size(); i++) {
    EXPECT_GE(h[i] - h[i - 1], -1) << i;
    if (h[i] - h[i - 1] == -1) ones++;
  }
  EXPECT_GT(ones, 30);
}

TEST(ActPlay, WalkingSnapsAgainstWalls) {
  struct Case { int startCol, wallCol, key, snapX, side; } cases[] = {
    {5, 8, KEY_RIGHT, 233, WALL_RIGHT},
    {5, 2, KEY_LEFT, 86, WALL_LEFT},
    {76, 79, KEY_RIGHT, 2505, WALL_RIGHT},  // columns 75..99 are outside the play field but still block
  };
  for (const Case& c : cases) {
    StageFile st = FloorStage(c.startCol);
    st.set(c.wallCol, 73, 101);
    Trace t = Play(st, {{10, 80, c.key}}, 90);
    // The first frame with the key only turns the player; then 2 pixels a frame.
    size_t first = 0;
    while (first < t.x.size() && t.x[first] == c.startCol * 32) first++;
    ASSERT_LT(first + 1, t.x.size());
    EXPECT_EQ(std::abs(t.x[first] - c.startCol * 32), 2);
    EXPECT_EQ(t.x[70], c.snapX);
    EXPECT_EQ(t.wall[70], c.side);
    EXPECT_EQ(t.wall.back(), 0);  // released
  }
}

TEST(ActPlay, ClosedGatesAndHangingBlocksAreWallsButHangingPlatformsAreNot) {
  struct Case { int kind, x; } cases[] = {{601, 233}, {305, 233}, {201, -1}};
  for (const Case& c : cases) {
    TestDir dir(false);
    FloorStage().write(1, 1);
    WriteSuspend(1, 1);
    int x = -1, side = -1;
    RunAct({{10, 89, KEY_RIGHT}}, [&](int f) {
      if (f == 4) {
        item[7][ITEM_ALIVE] = 1;
        item[7][ITEM_KIND] = c.kind;
        item[7][ITEM_X] = 256;  // column 8, standing on the floor
        item[7][ITEM_Y] = 32;
        item[7][ITEM_ANCHOR] = -2;
      }
      if (f == 89) {
        x = player[PLAYER_X];
        side = player[PLAYER_WALL_SIDE];
      }
      return f < 89;
    });
    if (c.x < 0) {
      EXPECT_GT(x, 256) << c.kind;  // walked through
    } else {
      EXPECT_EQ(x, c.x) << c.kind;
      EXPECT_EQ(side, WALL_RIGHT) << c.kind;
    }
  }
}

TEST(ActPlay, RightEdgeExitLoadsTheNextStageUnlessLocked) {
  for (int lock : {0, 1}) {
    TestDir dir(false);
    StageFile a = FloorStage(97);
    a.info(INFO_RIGHT, 1);
    a.info(INFO_RIGHT_STAGE, 2);
    a.write(1, 1);
    StageFile b;
    b.floor(74, 102);
    b.start(3, 1);
    b.write(1, 2);
    std::vector<int32_t> rec(1024, 0);
    rec[SAVE_WORLD] = 1;
    rec[SAVE_STAGE] = 1;
    rec[SAVE_EDGE_LOCK] = lock;
    WriteFileBytes("save/work.sav", rec.data(), rec.size() * 4);
    int x = -1, n = -1, floorCell = -1;
    RunAct({{5, 100, KEY_RIGHT}}, [&](int f) {
      if (f == 80) {
        x = player[PLAYER_X];
        n = save_data[SAVE_STAGE];
        floorCell = map_cell(map1, 10, 74);
        return false;
      }
      return true;
    });
    if (lock) {
      EXPECT_EQ(x, 3168);   // held at the edge
      EXPECT_EQ(n, 1);
      EXPECT_EQ(floorCell, 101);
    } else {
      EXPECT_LT(x, 100);    // entered stage 2 at its left edge and walked on
      EXPECT_EQ(n, 2);
      EXPECT_EQ(floorCell, 102);
    }
  }
}

TEST(ActPlay, PitFallWithOneHitPointEndsInTheMissSequence) {
  StageFile st;
  st.start(5, 3);
  int hp = -1, inv = -1, missFrame = -1, frames = 0;
  TestDir dir(false);
  st.write(1, 1);
  WriteSuspend(1, 1);
  std::vector<int> ys;
  RunAct({}, [&](int f) {
    frames = f;
    if (f >= 3) ys.push_back(player[PLAYER_Y]);
    if (player[PLAYER_Y] == -14 && hp < 0) {
      hp = player[PLAYER_HP];
      inv = player[PLAYER_INVINCIBLE];
    }
    if (sn == SN_MISS && missFrame < 0) missFrame = f;
    return f < 400;
  });
  EXPECT_EQ(hp, 0);
  EXPECT_EQ(inv, 120);
  ASSERT_GT(missFrame, 0);
  // 61 frames of the miss with the player held below the stage, then the leaving
  // frame (which puts the player at (0, 0)); the scene stays 2 to play the stage again.
  EXPECT_EQ(frames, missFrame + 62);
  EXPECT_EQ(ys[ys.size() - 2], -14);
  EXPECT_EQ(g_scene, SCENE_ACT);
}

TEST(ActPlay, ReplayPlaybackMovesByTheReplayedKeysAndShowsThePad) {
  TestDir dir(false);
  WriteTestPalette();
  WriteFontSheet();
  WriteSheet("image/sys/input.bmp", 320, 192, [](int x, int y) {
    return y < 128 ? 160 + x / 64 + 5 * (y / 64) : 200 + x / 32 + 2 * ((y - 128) / 32);
  });
  StageFile st = FloorStage();
  st.write(1, 1);
  WriteSuspend(1, 1);
  std::vector<int32_t> codes(36000, 0);
  for (int i = 1; i <= 100; i++) codes[i] = 1 + 100 + 10000;  // left, up, rotate held
  WriteFileBytes("replay/1/replay_data_1.dat", codes.data(), codes.size() * 4);
  int x = -1, pad = -1, rot = -1, jump = -1, label = -1;
  RunAct({{3, 60, KEY_RIGHT}}, [&](int f) {
    if (f == 20) {
      x = player[PLAYER_X];
      pad = ScreenPixel(10 + 32, 150 + 32);
      rot = ScreenPixel(90 + 16, 190 + 16);
      jump = ScreenPixel(130 + 16, 190 + 16);
      label = ScreenPixel(12, 17);
      return false;
    }
    return true;
  }, [] {
    gameflag[GF_REPLAY_PLAY] = 1;
    gameflag[GF_REPLAY_KIND] = 0;
  });
  EXPECT_LT(x, 160);       // walks left; the live right key does nothing
  EXPECT_EQ(pad, 164);     // left with up: source (256, 0)
  EXPECT_EQ(rot, 201);     // rotate held: source (32, 128)
  EXPECT_EQ(jump, 202);    // jump not held: its own picture, source (0, 160)
  EXPECT_EQ(label, 104);   // the replay strip (0, 32)
}

TEST(ActPlay, RotationAgainstALeftWallTurnsItIntoTheFloor) {
  StageFile st = FloorStage();
  for (int r = 0; r < 75; r++) st.set(2, r, 105);  // a full-height wall, column 2
  int finishFrame = -1, rotInfo = -1, counts = -1, under = -1, landedY = -1;
  std::vector<int> views;
  TestDir dir(false);
  st.write(1, 1);
  WriteSuspend(1, 1);
  RunAct({{10, 200, KEY_LEFT}, {50, 200, kRotate}}, [&](int f) {
    if (sn == SN_ROTATE) views.push_back(player[PLAYER_VIEW_ANGLE]);
    if (finishFrame < 0 && Jump_counts == 1) {
      finishFrame = f;
      rotInfo = map_rot_info;
    }
    if (finishFrame > 0 && f == finishFrame + 40) {
      counts = Jump_counts;
      landedY = player[PLAYER_Y];
      under = map1_pixel(player[PLAYER_X] + 16, player[PLAYER_Y] - 5);
      return false;
    }
    return f < 400;
  });
  ASSERT_GT(finishFrame, 0);
  std::vector<int> want;
  for (int a = 5; a <= 90; a += 5) want.push_back(a);
  EXPECT_EQ(views, want);       // counter-clockwise, 5 degrees a frame, 18 frames
  EXPECT_EQ(rotInfo, 3);
  EXPECT_EQ(counts, 1);         // the held rotate binding starts no second rotation
  EXPECT_EQ(under, 105);        // the wall is under the player now
  EXPECT_EQ(landedY, 96);       // on top of the rotated wall column (now row 72)
}

TEST(ActPlay, PauseOpensFromPlayButNotDuringARotation) {
  const int kPause = ACT_KEY_PAUSE;
  {
    Trace t = Play(FloorStage(), {{10, 10, kPause}}, 20);
    EXPECT_EQ(t.sn.back(), SN_PAUSE);
  }
  StageFile st = FloorStage();
  for (int r = 0; r < 75; r++) st.set(2, r, 105);
  Trace t = Play(st, {{10, 200, KEY_LEFT}, {50, 200, kRotate}}, 120, nullptr);
  size_t first = std::find(t.sn.begin(), t.sn.end(), SN_ROTATE) - t.sn.begin();
  ASSERT_LT(first, t.sn.size());
  // Pushes of the pause binding during the turn change nothing.
  TestDir dir(false);
  st.write(1, 1);
  WriteSuspend(1, 1);
  std::vector<int> sns;
  int from = static_cast<int>(first) + 3 + 3;
  RunAct({{10, 200, KEY_LEFT}, {50, 200, kRotate}, {from, from, kPause}, {from + 4, from + 4, kPause}},
         [&](int f) {
           sns.push_back(sn);
           return f < from + 30;
         });
  EXPECT_EQ(std::count(sns.begin(), sns.end(), SN_PAUSE), 0);
  EXPECT_EQ(Jump_counts, 1);
}

TEST(ActPlay, MapViewerMovesAFreeCameraInsideTheStage) {
  StageFile st;
  st.start(0, 0);
  TestDir dir(false);
  st.write(1, 1);
  WriteSuspend(1, 1);
  int yAfterDown = -1, x = -1, y = -1, timer = -1, scene = -1;
  RunAct({{3, 12, KEY_DOWN}, {13, 112, KEY_UP}, {13, 112, KEY_RIGHT}, {120, 120, KEY_OK}}, [&](int f) {
    if (f == 12) yAfterDown = player[PLAYER_Y];
    if (f == 113) {
      x = player[PLAYER_X];
      y = player[PLAYER_Y];
      timer = play_time[PT_FRAMES];
    }
    scene = g_scene;
    return f < 200;
  }, [] { gameflag[GF_MAP_VIEW] = 1; });
  EXPECT_EQ(yAfterDown, 0);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(timer, 0);  // no control step runs in the viewer
  EXPECT_EQ(scene, SCENE_TITLE);
}

// A played run without stage files goes on to the ending; the map viewer and the
// replay play-back go back to the title, their own exit.
TEST(ActPlay, MissingCollisionLayerEndsTheRunOnItsFirstFrame) {
  struct Case { int viewer, replay, scene; } cases[] = {
    {0, 0, SCENE_ENDING}, {1, 0, SCENE_TITLE}, {0, 1, SCENE_TITLE},
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    WriteSuspend(1, 51);
    int frames = 0;
    RunAct({}, [&](int) { frames++; return true; }, [&c] {
      gameflag[GF_MAP_VIEW] = c.viewer;
      gameflag[GF_REPLAY_PLAY] = c.replay;
    });
    SCOPED_TRACE(c.scene);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(g_scene, c.scene);
  }
}

}  // namespace
