// Scene 2 on scripted input with snacks: catching and its counters and effects, the
// clear one pass after the last catch, the secret snack, stages without snacks,
// catches held off, turning with the map near the screen, and hostile categories.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"
#include "support/act_obj_support.h"

namespace {

int X(int col) { return 32 * col; }

void RunStage(const StageFile& st, const std::vector<Press>& presses, const std::function<bool(int)>& each,
              const std::function<void()>& setup = nullptr) {
  st.write(1, 1);
  WriteSuspend(1, 1);
  RunAct(presses, each, setup);
}

StageFile FloorStage(int startCol) {
  StageFile st;
  st.snacks[99] = 0;
  st.floor(74);
  st.start(startCol, 1);
  return st;
}

int LiveSparks(int kind) {
  int n = 0;
  for (auto& p : pshotf2) n += p[PSF2_ALIVE] == 1 && p[PSF2_KIND] == kind;
  return n;
}

// Three snacks on the floor ahead of the player, caught in walking order.
TEST(ActEnemy, CatchingCountsDownAndClearsOnThePassAfterTheLast) {
  TestDir dir(false);
  WriteTestPalette();
  WriteSnackSheet();
  WriteAtkfSheet();
  ASSERT_TRUE(LinkSounds());
  StageFile st = FloorStage(5);
  st.snacks[100 * 73 + 7] = 101;
  st.snacks[100 * 73 + 9] = 102;
  st.snacks[100 * 73 + 11] = 201;
  std::vector<int> catchFrames, countAfter;
  int all = -1, lastCatch = -1, snAtLast = -1, snAfter = -1;
  int sparks = -1, flying = -1, flyKind = -1, cutin = -1, flyPixel = -1, sparkPixel = -1;
  std::vector<int> alive(3, 1);
  int catchSounds = 0, soundFrames = 0;
  RunStage(st, {{5, 200, KEY_RIGHT}}, [&](int f) {
    all = all_snack_count;
    bool caughtNow = false;
    for (int i = 0; i < 3; i++) caughtNow = caughtNow || (alive[i] == 1 && enemy[i][ENEMY_ALIVE] == 0);
    if (EffectStarted(SE_CATCH)) {
      soundFrames++;
      catchSounds += caughtNow;
    }
    for (int i = 0; i < 3; i++) {
      if (alive[i] == 1 && enemy[i][ENEMY_ALIVE] == 0) {
        catchFrames.push_back(i);
        countAfter.push_back(snack_count);
        lastCatch = f;
        snAtLast = sn;
        if (i == 0) {
          sparks = LiveSparks(0);
          flying = 0;
          for (auto& p : pshotf) flying += p[PSF_ALIVE];
          flyKind = pshotf[0][PSF_KIND];
          cutin = player[PLAYER_CUTIN_TIMER];
          flyPixel = ScreenPixel(156 + 20, 111 + 20);
          // The burst starts at the snack's cell: screen (160, 104) with the
          // player at x 208.
          sparkPixel = ScreenPixel(160 + 1, 104 + 1);
        }
      }
      alive[i] = enemy[i][ENEMY_ALIVE];
    }
    if (lastCatch >= 0 && f == lastCatch + 1) snAfter = sn;
    return f < 200 && sn != SN_CLEAR;
  });
  EXPECT_EQ(all, 3);
  EXPECT_EQ(catchFrames, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(countAfter, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(snAtLast, SN_PLAY);   // the last one caught still counts in its own pass
  EXPECT_EQ(snAfter, SN_CLEAR);
  EXPECT_EQ(sparks, 10);
  EXPECT_EQ(flying, 1);
  EXPECT_EQ(flyKind, 101);
  EXPECT_EQ(cutin, 69);           // 70, shown once
  EXPECT_EQ(flyPixel, SnackColour(1, 0, 1));
  EXPECT_EQ(sparkPixel, AtkfColour(0, 1));
  EXPECT_EQ(catchSounds, 3);  // effect 2 on each catch frame and no other
  EXPECT_EQ(soundFrames, 3);
}

// The secret snack sits under the player's start; one normal snack is near, one far.
TEST(ActEnemy, SecretSnackShowsAndIsCaughtOnlyWithOneNormalSnackLeft) {
  for (bool goBack : {true, false}) {
    TestDir dir(false);
    WriteTestPalette();
    WriteSnackSheet();
    StageFile st = FloorStage(5);
    st.snacks[100 * 73 + 5] = 400;
    st.snacks[100 * 73 + 8] = 101;
    st.snacks[100 * 73 + 20] = 102;
    std::vector<Press> presses = {{20, 65, KEY_RIGHT}};
    if (goBack) presses.push_back({70, 130, KEY_LEFT});
    else presses.push_back({61, 400, KEY_RIGHT});
    int all = -1, hiddenPixel = -1, secretAliveEarly = -1, shownPixel = -1, got = -1, timer = -1;
    int secretAlive = -1, finalSn = -1;
    RunStage(st, presses, [&](int f) {
      if (f == 14) FillRect(0, 0, SCREEN_W, SCREEN_H, 0);  // the stage draws no background
      if (f == 15) {
        all = all_snack_count;
        hiddenPixel = ScreenPixel(144 + 8, 104 + 8);
        secretAliveEarly = enemy[0][ENEMY_ALIVE];
      }
      // Walking back, 80 pixels right of the secret snack.
      if (goBack && f > 70 && shownPixel < 0 && player[PLAYER_X] == X(5) + 80)
        shownPixel = ScreenPixel(144 - 80 + 8, 104 + 8);
      if (got < 0 && secretitemget == 1) {
        got = f;
        timer = player[PLAYER_SECRET_TIMER];
      }
      secretAlive = enemy[0][ENEMY_ALIVE];
      finalSn = sn;
      return f < 400 && sn != SN_CLEAR;
    });
    EXPECT_EQ(all, 2);               // the secret snack is not counted
    EXPECT_EQ(secretAliveEarly, 1);  // stood on, but two normal snacks are left
    EXPECT_NE(hiddenPixel, SnackColour(4, 0, 0));
    if (goBack) {
      EXPECT_EQ(shownPixel, SnackColour(4, 0, 0));
      EXPECT_GT(got, 70);
      EXPECT_EQ(timer, 179);
      EXPECT_EQ(secretAlive, 0);
      EXPECT_EQ(finalSn, SN_PLAY);   // the far normal snack is still there
    } else {
      EXPECT_EQ(got, -1);
      EXPECT_EQ(secretAlive, 1);
      EXPECT_EQ(finalSn, SN_CLEAR);  // cleared without the secret snack
    }
  }
}

TEST(ActEnemy, StageWithoutNormalSnacksClearsDuringTheStartBanner) {
  struct Case { bool layer; int32_t kind; } cases[] = {{false, 0}, {true, 0}, {true, 401}};
  for (const Case& c : cases) {
    TestDir dir(false);
    StageFile st = FloorStage(5);
    if (c.kind) st.snacks[100 * 10 + 10] = c.kind;
    st.write(1, 1, c.layer);
    WriteSuspend(1, 1);
    int first = -1;
    RunAct({}, [&](int) {
      first = sn;
      return false;
    }, [] { gameflag[GF_QUICK_START] = 0; });
    EXPECT_EQ(first, SN_CLEAR) << c.layer << " " << c.kind;
  }
}

TEST(ActEnemy, NoCatchWhileInvincibleOrInTheMapViewer) {
  struct Case { bool viewer, invincible, caught; } cases[] = {
    {false, false, true}, {true, false, false}, {false, true, false},
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    StageFile st = FloorStage(5);
    st.snacks[100 * 73 + 7] = 101;
    st.snacks[100 * 73 + 30] = 101;
    int alive = -1;
    RunStage(st, {{5, 60, KEY_RIGHT}}, [&](int f) {
      if (f == 2 && c.invincible) player[PLAYER_INVINCIBLE] = 120;
      alive = enemy[0][ENEMY_ALIVE];
      return f < 60;
    }, [&] { gameflag[GF_MAP_VIEW] = c.viewer ? 1 : 0; });
    EXPECT_EQ(alive, c.caught ? 0 : 1) << c.viewer << c.invincible;
  }
}

// A clockwise panel at the centre cell turns the stage; one snack is three cells left
// of the player, one far to the right. A map spark shows the sparks turning too.
TEST(ActEnemy, OnlySnacksNearTheScreenTakeTheNewColumn) {
  TestDir dir(false);
  WriteTestPalette();
  WriteSnackSheet();
  StageFile st;
  st.snacks[99] = 0;
  st.start(37, 37);
  st.set(37, 38, 101);
  for (int r = 36; r <= 38; r++) st.set(39, r, 101);
  st.items[100 * 37 + 37] = ITEM_TURN_CW;
  st.snacks[100 * 37 + 34] = 101;
  st.snacks[100 * 37 + 70] = 102;
  int finish = -1, pixelAtFinish = -1, pixelAfter = -1, nearOrient = -1, farOrient = -1;
  int sparkX = -1, sparkY = -1;
  RunStage(st, {}, [&](int f) {
    if (f == 3) {
      memset(pshotf2, 0, sizeof pshotf2);
      pshotf2[0][PSF2_ALIVE] = 1;
      pshotf2[0][PSF2_X] = 1088 * 65536;
      pshotf2[0][PSF2_Y] = 1184 * 65536;
      pshotf2[0][PSF2_HOLD] = 1000;
    }
    if (f > 3 && finish < 0 && sn == SN_PLAY) {
      finish = f;
      sparkX = pshotf2[0][PSF2_X];
      sparkY = pshotf2[0][PSF2_Y];
    }
    // The finish frame shows the snapshot; the snack pass runs again on the next one.
    // The near snack turned to (1184, 1280): screen (145, 16) with the camera on the
    // player at (1183, 1192).
    if (finish > 0 && f == finish + 1) pixelAtFinish = ScreenPixel(145 + 8, 16 + 8);
    if (finish > 0 && f == finish + 2) pixelAfter = ScreenPixel(145 + 8, 16 + 8);
    nearOrient = enemy[0][ENEMY_ORIENT];
    farOrient = enemy[1][ENEMY_ORIENT];
    return f < 60;
  });
  ASSERT_GT(finish, 0);
  EXPECT_EQ(pixelAtFinish, SnackColour(1, 0, 1));  // drawn once more in its old column
  EXPECT_EQ(pixelAfter, SnackColour(1, 1, 1));
  EXPECT_EQ(nearOrient, 1);
  EXPECT_EQ(farOrient, 0);
  EXPECT_EQ(sparkX, 1184 * 65536);  // (1088, 1184) turned about the centre
  EXPECT_EQ(sparkY, 1280 * 65536);
}

// Categories outside the snack sheet are placed and counted but drawn from nothing;
// catching them starts flying pictures drawn from nothing as well. One row of them is
// out of reach and watched on the screen, one row is walked through.
TEST(ActEnemy, HostileCategoriesAreCountedButNotDrawn) {
  // 51300: the band of category 513 starts 65536 pixels in, which the blitter's
  // 16-bit source position would wrap round to the first band.
  const int32_t kinds[] = {700, INT32_MAX, INT32_MIN, -150, 199, 51300};
  std::vector<int> pixels[2];
  int all = -1, caught = -1, unreached = -1;
  for (int hostile = 0; hostile < 2; hostile++) {
    TestDir dir(false);
    WriteTestPalette();
    WriteSnackSheet();
    StageFile st = FloorStage(5);
    st.snacks[100 * 60 + 60] = 101;  // far away: keeps the stage going
    if (hostile) {
      for (int i = 0; i < 6; i++) st.snacks[100 * 71 + 2 + i] = kinds[i];
      for (int i = 0; i < 6; i++) st.snacks[100 * 73 + 8 + i] = kinds[i];
    }
    RunStage(st, {{30, 200, KEY_RIGHT}}, [&](int f) {
      if (f == 4) FillRect(0, 0, SCREEN_W, SCREEN_H, 0);  // the stage draws no background
      if (f == 5)
        for (int i = 0; i < 6; i++) pixels[hostile].push_back(ScreenPixel(32 * (2 + i) - 16 + 8, 40 + 8));
      if (hostile) {
        all = all_snack_count;
        unreached = caught = 0;
        for (int i = 0; i < 6; i++) unreached += enemy[i][ENEMY_ALIVE];
        for (int i = 6; i < 12; i++) caught += enemy[i][ENEMY_ALIVE] == 0;
      }
      return f < 200;
    });
  }
  EXPECT_EQ(all, 13);
  EXPECT_EQ(pixels[1], pixels[0]);
  EXPECT_EQ(unreached, 6);
  EXPECT_EQ(caught, 6);
}

}  // namespace
