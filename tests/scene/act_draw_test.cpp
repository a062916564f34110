// Scene 2 drawing read back from the screen: camera, tile sheet rows and tile-set
// shift, HUD digit cells for the stage number, timer and best time, the timer hold,
// and a hostile suspend record and info block.
#include <gtest/gtest.h>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "kit/util_snd.h"
#include "support/act_fixture.h"
#include "support/front_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Collision sheet: backing tile index 50; from row 160 on, the tile at (32t, 160 + 32b)
// has index 60 + 12b + t.
void WriteTileSheet() {
  WriteSheet("image/map/map1_1.bmp", 384, 416, [](int x, int y) {
    if (y < 32) return x < 32 ? 50 : 0;
    if (y < 160) return 0;
    return 60 + 12 * ((y - 160) / 32) + x / 32;
  });
}

// The digit drawn in the 10x8 cell at (x, y), 10 for the dash of a missing record,
// or -1.
int DigitAt(int x, int y) {
  int p = ScreenPixel(x + 4, y + 4);
  return p >= 10 && p <= 20 ? p - 10 : -1;
}

int Number2(int x, int y) { return DigitAt(x, y) * 10 + DigitAt(x + 10, y); }
constexpr int kDashes = 110;  // Number2 of two dash cells

TEST(ActDraw, CameraPutsTheStageCornerUnderThePlayer) {
  TestDir dir(false);
  WriteTestPalette();
  WriteTileSheet();
  StageFile st;
  st.set(0, 74, 200);  // backing tile only
  st.start(0, 0);
  st.write(1, 1);
  WriteSuspend(1, 1);
  int dx = 0, dy = 0, inside = -1, left = -1, below = -1;
  RunAct({}, [&](int f) {
    dx = d_x;
    dy = d_y;
    inside = ScreenPixel(144, 135);
    left = ScreenPixel(143, 135);
    below = ScreenPixel(144, 136);
    return f < 4;
  });
  EXPECT_EQ(dx, -144);
  EXPECT_EQ(dy, 2264);
  EXPECT_EQ(inside, 50);
  EXPECT_NE(left, 50);
  EXPECT_NE(below, 50);
}

TEST(ActDraw, TileSheetRowsFollowTheTileSetAndTheQuarterTurns) {
  struct Case { int tileset, value, quarter, want; } cases[] = {
    {1, 105, 0, 60 + 5},            // class 1, tile set 1: x 160
    {2, 105, 0, 60 + 7},            // tile set 2: x 224
    {1, 105, 1, 60 + 12 + 5},       // one quarter turn: row 192
    {1, 303, 0, 60 + 12 * 4 + 3},   // class 3: row 288
    {1, 303, 1, 60 + 12 * 5 + 3},   // row 320
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    WriteTestPalette();
    WriteTileSheet();
    StageFile st;
    st.floor(74, 200);
    st.set(6, 73, c.value);  // screen (144 + 32, 104)
    st.info(INFO_TILESET, c.tileset);
    st.start(5, 1);
    st.write(1, 1);
    WriteSuspend(1, 1);
    int got = -1;
    RunAct({}, [&](int f) {
      if (f == 3) map_rot_info = c.quarter;
      got = ScreenPixel(176 + 16, 104 + 16);
      return f < 5;
    });
    EXPECT_EQ(got, c.want) << c.tileset << " " << c.value << " " << c.quarter;
  }
}

TEST(ActDraw, HudShowsStageNumberTimerAndBestTime) {
  TestDir dir(false);
  WriteTestPalette();
  WriteFontSheet();
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  st.write(1, 37);
  WriteSuspend(1, 37);
  int stageNo = -1, rot = -1, mm = -1, ss = -1, ff = -1, b1 = -1, b2 = -1, b3 = -1;
  int hold[3] = {-1, -1, -1};
  RunAct({}, [&](int f) {
    if (f == 5) {
      play_time[PT_FRAMES] = 57;
      play_time[PT_SECONDS] = 34;
      play_time[PT_MINUTES] = 12;
    }
    if (f == 6) {
      stageNo = Number2(70, 2);
      rot = Number2(280, 2);
      mm = Number2(50, 230);
      ss = Number2(80, 230);
      ff = Number2(110, 230);
      b1 = Number2(200, 230);
      b2 = Number2(230, 230);
      b3 = Number2(260, 230);
      play_time[PT_FRAMES] = 58;
      play_time[PT_SECONDS] = 59;
      play_time[PT_MINUTES] = 59;
    }
    if (f == 9) {
      hold[0] = Number2(50, 230);
      hold[1] = Number2(80, 230);
      hold[2] = Number2(110, 230);
    }
    return f < 9;
  });
  EXPECT_EQ(stageNo, 37);
  EXPECT_EQ(rot, 0);
  EXPECT_EQ(mm, 12);
  EXPECT_EQ(ss, 34);
  EXPECT_EQ(ff, 58);
  EXPECT_EQ(b1, kDashes);  // the default best time 10:59:59 is no record: dashes
  EXPECT_EQ(b2, kDashes);
  EXPECT_EQ(b3, kDashes);
  // A record that was set shows its digits.
  int set[3] = {-1, -1, -1};
  RunAct({}, [&](int f) {
    set[0] = Number2(200, 230);
    set[1] = Number2(230, 230);
    set[2] = Number2(260, 230);
    return f < 3;
  }, [] { gameflag[GF_BEST_TIME + 37] = 1012345; });
  EXPECT_EQ(set[0], 1);
  EXPECT_EQ(set[1], 23);
  EXPECT_EQ(set[2], 45);
  // Past 59 minutes the timer holds at 59:59:59.
  EXPECT_EQ(hold[0], 59);
  EXPECT_EQ(hold[1], 59);
  EXPECT_EQ(hold[2], 59);
}

TEST(ActDraw, HostileSuspendRecordAndInfoBlockStayInsideTheTables) {
  TestDir dir(false);
  WriteTestPalette();
  WriteFontSheet();
  WriteTileSheet();
  StageFile st;
  st.floor(74);
  st.info(INFO_TILESET, 0x40000000);
  st.info(INFO_START_COL, 0x7fffffff);
  st.info(INFO_START_ROW, -0x7fffffff);
  st.write(2, 1000000);
  WriteSuspend(2, 1000000);
  int best = -1, x = -1, y = -1, scene = -1;
  RunAct({}, [&](int f) {
    best = Number2(200, 230);
    if (f == 1) {
      x = player[PLAYER_X];
      y = player[PLAYER_Y];
    }
    scene = g_scene;
    return f < 6;
  });
  EXPECT_EQ(best, kDashes);  // no record exists for stage 1000000: dashes
  EXPECT_EQ(x, 99 * 32);    // start cell held inside the grid
  EXPECT_EQ(y, 0);
  EXPECT_EQ(scene, SCENE_ACT);
}

// Stage icons on the portrait sheet: stage k's icon has index 150 + k - 1 in world 1
// (from y 160), 200 + k - 1 in world 2 (from y 320).
void WriteCutinSheet() {
  WriteSheet("image/player/cutin.bmp", 320, 480, [](int x, int y) {
    return y >= 160 ? 150 + x / 32 + 10 * ((y - 160) / 32) : 0;
  });
}

void SetLiveSnacks(int n) {
  for (int i = 0; i < ENEMY_MAX; i++) {
    enemy[i][ENEMY_ALIVE] = i < n ? 1 : 0;
    enemy[i][ENEMY_CATEGORY] = 1;
    enemy[i][ENEMY_X] = 3000;
    enemy[i][ENEMY_Y] = 2000;
  }
}

TEST(ActDraw, StageIconUncoversAsSnacksAreCaughtAndTheLastOneIsAnnounced) {
  // Each world shows its own icon of stage 3.
  struct Case { int world, icon; } cases[] = {{1, 152}, {2, 202}};
  for (const Case& c : cases) {
  SCOPED_TRACE(c.world);
  TestDir dir(false);
  WriteTestPalette();
  WriteFontSheet();
  WriteCutinSheet();
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  st.write(c.world, 3);
  WriteSuspend(c.world, 3);
  int edgeIn = -1, edgeOut = -1, timerAtOne = -1, message = -1, timerAtZero = -1;
  RunAct({}, [&](int f) {
    if (f == 3) {
      SetLiveSnacks(4);
      all_snack_count = 10;
    }
    if (f == 4) {  // 32 - 400 / 31 = 20 pixels of the icon of stage 3
      edgeIn = ScreenPixel(272 + 19, 180);
      edgeOut = ScreenPixel(272 + 20, 180);
      SetLiveSnacks(1);
    }
    if (f == 6) {
      timerAtOne = player[PLAYER_LAST_SNACK_TIMER];
      message = ScreenPixel(120, 144);
      SetLiveSnacks(0);
    }
    if (f == 7) timerAtZero = player[PLAYER_LAST_SNACK_TIMER];
    return f < 7;
  });
  EXPECT_EQ(edgeIn, c.icon);
  EXPECT_NE(edgeOut, c.icon);
  EXPECT_EQ(timerAtOne, 179);   // set to 180 by the count becoming 1, then shown once
  EXPECT_EQ(message, 100 + 160 / 8);
  EXPECT_EQ(timerAtZero, 0);    // catching the last one clears it at once
  }
}

// A sign tile is drawn where it is clear of the HUD and left out where it would run
// under the top strips, the bottom strips or the portrait frame; other decoration
// is drawn everywhere.
TEST(ActDraw, SignsKeepClearOfTheHud) {
  TestDir dir(false);
  WriteTestPalette();
  WriteFontSheet();
  // decoration sheet: sign 133 is index 77, plain decoration 105 index 78
  WriteSheet("image/map/map1_2.bmp", 1600, 416, [](int x, int y) {
    if (y < 160) return 0;
    return x / 32 == 33 ? 77 : x / 32 == 5 ? 78 : 0;
  });
  StageFile st;
  st.floor(66);
  st.start(9, 9);  // standing on row 66: signs above and below the player's row
  for (int r = 55; r < 75; r++) {
    if (r == 66) continue;
    st.map2[100 * r + 4] = 133;   // a column of signs left of the player
    st.map2[100 * r + 13] = 133;  // and one under the portrait frame's column
    st.map2[100 * r + 6] = 105;   // plain decoration
  }
  st.write(1, 1);
  WriteSuspend(1, 1);
  int drawn = 0, hidden = 0, wrong = 0, plainHidden = 0;
  RunAct({}, [&](int f) {
    if (f != 3) return true;
    for (int r = 55; r < 75; r++) {
      if (r == 66) continue;
      for (int c : {4, 13}) {
        const int x = 32 * c - d_x, y = 32 * r - d_y;
        if (x < 0 || x + 32 > 320 || y < 0 || y + 32 > 240) continue;
        const bool underHud = y < 12 || y + 32 > 218 || (x + 32 > 256 && y + 32 > 160);
        const bool shown = ScreenPixel(x + 16, y + 16) == 77;
        (underHud ? hidden : drawn)++;
        wrong += shown == underHud;
      }
      const int x = 32 * 6 - d_x, y = 32 * r - d_y;
      if (y >= 0 && y < 12 && ScreenPixel(x + 16, y + 16) != 78) plainHidden++;
    }
    return false;
  });
  EXPECT_GT(drawn, 2);
  EXPECT_GT(hidden, 2);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(plainHidden, 0);
}

TEST(ActDraw, InvinciblePlayerBlinksOnOddCounts) {
  TestDir dir(false);
  WriteTestPalette();
  WriteSheet("image/player/ri0.bmp", 256, 576, [](int, int) { return 200; });
  WriteSheet("image/bak/1_256.bmp", 320, 240, [](int, int) { return 30; });
  StageFile st;
  st.info(INFO_TILESET, 1);  // background picture 1 in slot 112
  st.floor(74);
  st.start(5, 1);
  st.write(1, 1);
  WriteSuspend(1, 1);
  int shown = 0;
  RunAct({}, [&](int f) {
    if (f == 4) player[PLAYER_INVINCIBLE] = 120;
    if (f > 4 && f <= 124 && ScreenPixel(160, 120) == 200) shown++;
    return f < 124;
  }, [] { gameflag[GF_PLAYER_SHEET] = 0; });
  EXPECT_EQ(shown, 60);
}

TEST(ActDraw, MusicChoiceAtRunStart) {
  struct Case { int area, keep, stage, track; bool plays; } cases[] = {
    {1, 0, 17, 2, true},    // area music: stages 11..20 play track 2
    {1, 0, 17, 1, false},   // ... and not track 1
    {0, 0, 17, -1, false},  // no area request: only the first stage of an area starts music
    {0, 0, 21, 3, true},
    {1, 1, 21, 3, true},
    {0, 1, 21, -1, false},  // keep: nothing starts
  };
  FILE* built = fopen(TG_RUNTIME_DIR "/sound/bgm/01.ogg", "rb");
  ASSERT_TRUE(built) << "the built music tracks are missing";
  fclose(built);
  for (const Case& c : cases) {
    TestDir dir(false);
    WriteFrontFixture();
    for (int t = 0; t < 7; t++)
      if (t != c.track) remove(("sound/bgm/0" + std::to_string(t + 1) + ".ogg").c_str());
    StageFile st;
    st.floor(74);
    st.start(5, 1);
    st.write(1, c.stage);
    WriteSuspend(1, c.stage);
    int playing = -1, area = -1, keep = -1;
    RunAct({}, [&](int) {
      playing = soundMusicPlaying();
      area = gameflag[GF_AREA_MUSIC];
      keep = gameflag[GF_KEEP_MUSIC];
      return false;
    }, [&] {
      gameflag[GF_AREA_MUSIC] = c.area;
      gameflag[GF_KEEP_MUSIC] = c.keep;
    });
    EXPECT_EQ(playing == 1, c.plays) << c.area << c.keep << " stage " << c.stage << " track " << c.track;
    EXPECT_EQ(area, 0);
    EXPECT_EQ(keep, 0);
  }
}

TEST(ActDraw, LandingPuffShowsFourFramesOfFiveTicksAndWallMarks) {
  TestDir dir(false);
  WriteTestPalette();
  // atkf: puff frame f at (128 + 32f, 0) is index 170 + f; wall marks at (0, 80) and
  // (32, 80) are 180 and 181.
  WriteSheet("image/player/atkf.bmp", 256, 224, [](int x, int y) {
    if (y < 32 && x >= 128) return 170 + (x - 128) / 32;
    if (y >= 80 && y < 112 && x < 64) return 180 + x / 32;
    return 0;
  });
  WriteSheet("image/bak/1_256.bmp", 320, 240, [](int, int) { return 30; });
  StageFile st;
  st.info(INFO_TILESET, 1);
  st.floor(74);
  st.set(8, 73, 101);
  st.start(5, 1);
  st.write(1, 1);
  WriteSuspend(1, 1);
  std::vector<int> seen;
  int landed = -1, mark = -1;
  RunAct({{10, 11, ACT_KEY_JUMP}, {120, 160, KEY_RIGHT}}, [&](int f) {
    if (landed < 0 && f > 20 && player[PLAYER_VSTATE] == VSTATE_GROUND) landed = f;
    if (landed > 0 && f >= landed && f < landed + 25) seen.push_back(ScreenPixel(160, 120));
    if (f == 160) mark = ScreenPixel(176 + 16, 104 + 16);
    return f < 160;
  });
  std::vector<int> want;
  for (int fr = 0; fr < 4; fr++)
    for (int t = 0; t < 5; t++) want.push_back(170 + fr);
  ASSERT_EQ(seen.size(), 25u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 20), want);
  EXPECT_NE(seen[20], 173);
  EXPECT_EQ(mark, 181);  // pressed against the wall on the right
}

}  // namespace
