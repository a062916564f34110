// Catch and clear effects: a catch into a nearly full spark table, full tables still
// drawing their random numbers, and the life and path of sparks and flying pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "act/act.h"
#include "kit/dconv.h"
#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/act_obj_support.h"

namespace {

int LiveSparks(int kind) {
  int n = 0;
  for (auto& p : pshotf2) n += p[PSF2_ALIVE] == 1 && p[PSF2_KIND] == kind;
  return n;
}

// Clear-screen sparks keep 75 records busy while the player walks into a snack.
TEST(ActEffect, CatchIntoSeventyFiveLiveSparksAddsFive) {
  TestDir dir(false);
  StageFile st;
  st.snacks[99] = 0;
  st.floor(74);
  st.start(5, 1);
  st.snacks[100 * 73 + 7] = 101;
  st.snacks[100 * 73 + 20] = 101;
  st.write(1, 1);
  WriteSuspend(1, 1);
  int before = -1, mapAfter = -1;
  RunAct({{5, 100, KEY_RIGHT}}, [&](int) {
    if (enemy[0][ENEMY_ALIVE] == 1) {
      while (LiveSparks(3) < 75) p_shot_f2_set(100, 100, 3);
      before = LiveSparks(3) + LiveSparks(0);
      return true;
    }
    mapAfter = LiveSparks(0);
    return false;
  });
  EXPECT_EQ(before, 75);
  EXPECT_EQ(mapAfter, 5);
}

TEST(ActEffect, FullTablesDropSilentlyButStillDrawRandomNumbers) {
  // Two free records: the first two of ten sparks take them, with the first two
  // drawn directions and speeds; the other eight are dropped after their draws.
  memset(pshotf2, 0, sizeof pshotf2);
  for (int i = 2; i < PSHOTF2_MAX; i++) pshotf2[i][PSF2_ALIVE] = 1;
  srand(1234);
  std::vector<int> draws;
  for (int i = 0; i < 21; i++) draws.push_back(rand());
  srand(1234);
  p_shot_f2_set(50, 60, 0);
  EXPECT_EQ(rand(), draws[20]);
  for (int k = 0; k < 2; k++) {
    int a = draws[2 * k] % 360, s = draws[2 * k + 1] % 5 + 1;
    EXPECT_EQ(pshotf2[k][PSF2_DX], s * funcSin(a)) << k;
    EXPECT_EQ(pshotf2[k][PSF2_DY], s * funcCos(a)) << k;
    EXPECT_EQ(pshotf2[k][PSF2_X], 50 * 65536);
    EXPECT_EQ(pshotf2[k][PSF2_Y], 60 * 65536);
    EXPECT_EQ(pshotf2[k][PSF2_HOLD], 10);
  }
  // A full table of flying pictures takes nothing.
  memset(pshotf, 0, sizeof pshotf);
  for (auto& p : pshotf) p[PSF_ALIVE] = 1;
  p_shot_f_set(160, 120, 101);
  for (auto& p : pshotf) EXPECT_EQ(p[PSF_KIND], 0);
}

// Sparks and flying pictures drawn into a blank screen: where they first show, how
// they move and how long they live.
TEST(ActEffect, SparksAndFlyingPicturesShowTheirFramesAndExpire) {
  TestDir dir(false);
  WriteTestPalette();
  WriteSnackSheet();
  WriteAtkfSheet();
  StartProgram();
  LoadBitmap("image/enm/e32.bmp", SLOT_ENEMY, 1);
  LoadBitmap("image/player/atkf.bmp", SLOT_ATKF, 1);
  memset(pshotf, 0, sizeof pshotf);
  memset(pshotf2, 0, sizeof pshotf2);
  d_x = 1000;
  d_y = 2000;

  // A map spark at map point (1100, 300): its cell's lower-left corner there, that is
  // screen (100, 2400 - 300 - 32 - 2000) = (100, 68) for the top-left.
  p_shot_f2_set(1100, 300, 0);
  for (int i = 1; i < 10; i++) pshotf2[i][PSF2_ALIVE] = 0;  // keep one of the ten
  pshotf2[0][PSF2_DX] = pshotf2[0][PSF2_DY] = 0;
  // A clear spark at screen (200, 150): top-left (200, 118).
  p_shot_f2_set(200, 150, 4);
  pshotf2[1][PSF2_DX] = pshotf2[1][PSF2_DY] = 0;
  std::vector<int> mapFrames, clearFrames;
  int mapLife = 0, clearLife = 0;
  for (int f = 0; f < 50; f++) {
    FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    p_shot_f2_disp();
    mapFrames.push_back(ScreenPixel(100, 68 + 31) - AtkfColour(0, 1));
    clearFrames.push_back(ScreenPixel(200, 118));
    mapLife += pshotf2[0][PSF2_ALIVE];
    clearLife += pshotf2[1][PSF2_ALIVE];
  }
  EXPECT_EQ(mapLife, 39);     // freed by its 40th pass
  EXPECT_EQ(clearLife, 19);   // freed by its 20th pass
  for (int f = 0; f < 40; f++) EXPECT_EQ(mapFrames[f], f / 10) << f;  // frames 0..3 of row 1
  EXPECT_NE(mapFrames[40], 4);
  for (int f = 0; f < 20; f++) EXPECT_EQ(clearFrames[f], AtkfColour(f / 10, 6)) << f;  // row 4 x 32 + 64
  EXPECT_NE(clearFrames[20], AtkfColour(2, 6));

  // A flying picture from the screen centre: 10 frames from (156, 111) to (264, 174).
  p_shot_f_set(160, 120, 203);
  int shown = 0;
  for (int f = 0; f < 12; f++) {
    FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    p_shot_f_disp();
    if (ScreenPixel(156 + 12 * f, 111 + 7 * f) == SnackColour(2, 0, 3)) shown++;
  }
  EXPECT_EQ(shown, 10);
  EXPECT_EQ(pshotf[0][PSF_ALIVE], 0);
  TearDownProgram();
}

}  // namespace
