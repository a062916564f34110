// Options scene on the real scene pattern: the base-60 totals, the rows and their
// values, the two switches kept only through the exit row, the gallery paging,
// the ending row and the sound test.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/front_fixture.h"

namespace {

using OptionScene = FrontTest;

// Place of the cursor frame at x 40 among the rows shown, counted from the top:
// rows 0..8, then WORLD (once the ending has been seen) and EXIT.
int CursorRow() {
  for (int r = 0; r < 16; r++) {
    const int c = ScreenPixel(42, 52 + 10 * r + 1);
    if (c >= FC_CURSOR0 && c < FC_CURSOR0 + 4) return r;
  }
  return -1;
}

struct Totals { int hi, mid, lo, rot; };

Totals ReadTotals(int y) {
  return Totals{ReadNumber(190, y, 3), ReadNumber(230, y, 2), ReadNumber(260, y, 2), ReadNumber(190, y + 9, 4)};
}
enum { PLAY_Y = 178, WORLD1_Y = 187, WORLD2_Y = 205, ROW_Y0 = 56, ROW_PITCH = 10 };
// Text y of the row at place p.
int RowY(int p) { return ROW_Y0 + ROW_PITCH * p; }

TEST_F(OptionScene, TotalsAddBestTimesInBaseSixty) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int32_t>> records;   // world-1 stage -> best time (others 0)
    int32_t all;                                    // value of the other stages
    int32_t rotations;                              // every fewest-rotations record
    Totals want;
  } cases[] = {
    {"cap", {}, 995959, 0, {999, 59, 59, 0}},
    {"only stages with a record count", {{1, 10159}, {2, 205}}, 1105959, 99, {1, 4, 4, -1}},
    {"carry", {{1, 10159}, {2, 205}}, 0, 1, {1, 4, 4, 50}},
    {"wild records", {{3, INT32_MIN}, {9, -1}}, INT32_MAX, INT32_MAX, {999, 59, 59, 9999}},
  };
  for (const auto& c : cases) {
    for (int m = 1; m <= 50; m++) {
      gameflag[200 + m] = c.all;
      gameflag[300 + m] = c.rotations;
    }
    for (const auto& r : c.records) gameflag[200 + r.first] = r.second;
    Totals t{};
    RunScene(option_main, SCENE_OPTION, {}, 2, [&](int f) { if (f == 1) t = ReadTotals(WORLD1_Y); });
    EXPECT_EQ(t.hi, c.want.hi) << c.name;
    EXPECT_EQ(t.mid, c.want.mid) << c.name;
    EXPECT_EQ(t.lo, c.want.lo) << c.name;
    EXPECT_EQ(t.rot, c.want.rot) << c.name;
  }
}

TEST_F(OptionScene, PlayTimeAndTheSecondWorldsTotals) {
  gameflag[107] = 0;
  gameflag[108] = 7;
  gameflag[109] = 8;
  gameflag[110] = 123;
  for (int m = 1; m <= 50; m++) gameflag[350 + m] = 2;
  gameflag[251] = 1020304;
  for (int world : {0, 1}) {
    gameflag[126] = world;
    Totals play{}, second{};
    int layout = -2;
    RunScene(option_main, SCENE_OPTION, {}, 2, [&](int f) {
      if (f != 1) return;
      play = ReadTotals(PLAY_Y);
      second = ReadTotals(WORLD2_Y);
      layout = ScreenPixel(MARK_LAYOUT_X, MARK_LAYOUT_Y);
    });
    EXPECT_EQ(play.hi, 123);
    EXPECT_EQ(play.mid, 8);
    EXPECT_EQ(play.lo, 7);
    EXPECT_EQ(layout, world ? FC_OPTION2 : FC_OPTION1);
    if (world) {
      // Only stage 1 has a time record; every stage has a turns record of 2.
      EXPECT_EQ(second.rot, 100);
      EXPECT_EQ(second.hi, 2);
      EXPECT_EQ(second.mid, 3);
      EXPECT_EQ(second.lo, 4);
    } else {
      EXPECT_EQ(second.rot, -1) << "world 2 totals only for world 2";
    }
  }
}

TEST_F(OptionScene, RowsWrapAndValuesStayInTheirRanges) {
  std::vector<int> rows;
  std::vector<Press> p;
  int f = 1;
  auto push = [&](int key, int times) {
    for (int i = 0; i < times; i++, f += 2) p.push_back({f, f, key});
  };
  push(KEY_UP, 1);       // 0 -> EXIT
  push(KEY_UP, 1);       // EXIT -> WORKSHOP (no WORLD row before the ending)
  push(KEY_DOWN, 1);     // WORKSHOP -> EXIT
  push(KEY_DOWN, 1);     // EXIT -> 0
  push(KEY_RIGHT, 9);    // music 6
  push(KEY_DOWN, 1);
  push(KEY_RIGHT, 25);   // effect 18
  push(KEY_DOWN, 1);
  push(KEY_LEFT, 3);     // jump-with-up 0 (from the default 1)
  push(KEY_DOWN, 1);
  push(KEY_RIGHT, 3);    // quick start 1
  const int end = f + 2;
  int music = -2, effect = -2, jump = -2, quick = -2;
  RunScene(option_main, SCENE_OPTION, p, end, [&](int frame) {
    if (frame <= 9 && frame % 2 == 0) rows.push_back(CursorRow());
    if (frame == end - 1) {
      music = ReadNumber(200, RowY(0), 2);
      effect = ReadNumber(200, RowY(1), 2);
      jump = ScreenPixel(205, RowY(2) + 1);
      quick = ScreenPixel(205, RowY(3) + 1);
    }
  });
  EXPECT_EQ(rows, (std::vector<int>{9, 8, 9, 0}));
  EXPECT_EQ(music, 6);
  EXPECT_EQ(effect, 18);
  EXPECT_EQ(jump, FC_OFF);
  EXPECT_EQ(quick, FC_ON);
  EXPECT_EQ(g_scene, SCENE_QUIT);
  EXPECT_EQ(gameflag[133], 1) << "a quit keeps the switches as they were";
  EXPECT_EQ(gameflag[134], 0);
  EXPECT_TRUE(ReadFileBytes("config/config.fig").empty());
}

TEST_F(OptionScene, ExitRowStoresTheSwitchesAndWritesConfigFig) {
  gameflag[133] = 1;
  gameflag[134] = 0;
  // Row 2: Cancel clears the switch; row 3: right sets it; up four times to EXIT; OK.
  const int frames = RunScene(option_main, SCENE_OPTION,
                              {{1, 1, KEY_DOWN}, {3, 3, KEY_DOWN}, {5, 5, KEY_CANCEL}, {7, 7, KEY_DOWN},
                               {9, 9, KEY_RIGHT}, {11, 11, KEY_UP}, {13, 13, KEY_UP}, {15, 15, KEY_UP},
                               {17, 17, KEY_UP}, {19, 19, KEY_OK}},
                              100);
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(g_scene, SCENE_TITLE);
  EXPECT_EQ(gameflag[40], 1);
  EXPECT_EQ(gameflag[133], 0);
  EXPECT_EQ(gameflag[134], 1);
  auto fig = ReadInts("config/config.fig");
  ASSERT_EQ(fig.size(), 1024u);
  EXPECT_EQ(fig[133], 0);
  EXPECT_EQ(fig[134], 1);
  EXPECT_EQ(fig[201], 1105959);
  EXPECT_EQ(fig[4], gameflag[4]);
}

TEST_F(OptionScene, WildStoredSwitchesDrawNoStripAndStayInRange) {
  gameflag[133] = 1000000;
  gameflag[134] = INT32_MIN;
  int jump = -2, quick = -2;
  // Right on row 2 limits the value to 1.
  RunScene(option_main, SCENE_OPTION, {{1, 1, KEY_DOWN}, {3, 3, KEY_DOWN}, {5, 5, KEY_RIGHT}}, 8, [&](int f) {
    if (f == 2) {
      jump = ScreenPixel(205, RowY(2) + 1);
      quick = ScreenPixel(205, RowY(3) + 1);
    }
    if (f == 7) {
      EXPECT_EQ(ScreenPixel(205, RowY(2) + 1), FC_ON);
    }
  });
  EXPECT_EQ(jump, FC_POTION);
  EXPECT_EQ(quick, FC_POTION);
}

// Moves to row 4 (gallery) with presses from frame 1.
std::vector<Press> ToGallery() { return {{1, 1, KEY_DOWN}, {3, 3, KEY_DOWN}, {5, 5, KEY_DOWN}, {7, 7, KEY_DOWN}}; }

TEST_F(OptionScene, GalleryPagesToTheLastPictureThatLoads) {
  auto p = ToGallery();
  p.push_back({9, 9, KEY_OK});
  for (int i = 0; i < 4; i++) p.push_back({11 + 2 * i, 11 + 2 * i, KEY_RIGHT});
  p.push_back({19, 19, KEY_UP});       // the cursor cannot move while a picture is shown
  p.push_back({21, 21, KEY_LEFT});
  p.push_back({23, 23, KEY_CANCEL});
  p.push_back({25, 25, KEY_CANCEL});   // nothing more
  p.push_back({27, 27, KEY_OK});       // opens picture 2 again
  std::vector<int> shown, numbers;
  int layout = -2, row = -2;
  RunScene(option_main, SCENE_OPTION, p, 29, [&](int f) {
    if (f >= 10 && f % 2 == 0) {
      shown.push_back(ScreenPixel(100, 100) - FC_GALLERY0);
      numbers.push_back(ReadNumber(300, 230, 2));
    }
    if (f == 26) {
      layout = ScreenPixel(MARK_LAYOUT_X, MARK_LAYOUT_Y);
      row = CursorRow();
    }
  });
  // frames 10..28: open 0, right 1 2 3 3, up (still 3), left 2, closed, closed, open 2.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 3, 3, 2, FC_POTION - FC_GALLERY0, FC_POTION - FC_GALLERY0, 2}));
  EXPECT_EQ(numbers[4], 3);
  EXPECT_EQ(layout, FC_OPTION1);
  EXPECT_EQ(row, 4);
}

TEST_F(OptionScene, GalleryNumberPastNinetyNine) {
  auto p = ToGallery();
  int f = 9;
  for (int i = 0; i < 120; i++, f += 2) p.push_back({f, f, KEY_RIGHT});   // closed: no limit
  p.push_back({f, f, KEY_OK});
  const int opened = f + 1;
  p.push_back({f + 2, f + 2, KEY_RIGHT});   // open: limited to 99, fails, falls back to 98
  int number = -2, picture = -2, after = -2;
  RunScene(option_main, SCENE_OPTION, p, f + 5, [&](int frame) {
    if (frame == opened) {
      number = ReadNumber(300, 230, 2);
      picture = ScreenPixel(100, 100);
    }
    if (frame == opened + 2) after = ReadNumber(300, 230, 2);
  });
  EXPECT_EQ(number, 20) << "two digits of 120";
  EXPECT_EQ(picture, FC_POTION) << "no picture 120: the background only";
  EXPECT_EQ(after, 98);
}

TEST_F(OptionScene, EndingRowNeedsTheEndingSeen) {
  for (int seen : {0, 1}) {
    gameflag[100] = seen;
    gameflag[40] = 0;
    soundStopSeAll();
    std::vector<Press> p;
    for (int i = 0; i < 5; i++) p.push_back({1 + 2 * i, 1 + 2 * i, KEY_DOWN});
    p.push_back({11, 11, KEY_OK});
    bool refused = false;
    const int frames = RunScene(option_main, SCENE_OPTION, p, 20, [&](int f) {
      if (f == 12) refused = EffectPlaying(4);
    });
    EXPECT_EQ(refused, seen == 0);
    EXPECT_EQ(frames, seen ? 12 : 20);
    EXPECT_EQ(g_scene, seen ? SCENE_ENDING : SCENE_QUIT);
    EXPECT_EQ(gameflag[40], seen ? 5 : 0);
  }
}

TEST_F(OptionScene, EffectTestPlaysAndStopsTheChosenEffect) {
  bool played = false, stopped = false;
  RunScene(option_main, SCENE_OPTION,
           {{1, 1, KEY_DOWN}, {3, 3, KEY_RIGHT}, {5, 5, KEY_RIGHT}, {7, 7, KEY_RIGHT}, {9, 9, KEY_OK},
            {11, 11, KEY_CANCEL}},
           14, [&](int f) {
             if (f == 10) played = EffectPlaying(3);
             if (f == 12) stopped = !EffectPlaying(3) && !EffectPlaying(5);
           });
  EXPECT_TRUE(played);
  EXPECT_TRUE(stopped);
}

TEST_F(OptionScene, MusicTestPlaysAndStopsTheMusic) {
  ASSERT_TRUE(soundMusicLoaded(0)) << "the built music tracks are missing";
  soundStopBgm(0);
  bool played = false, stopped = false;
  RunScene(option_main, SCENE_OPTION, {{1, 1, KEY_RIGHT}, {3, 3, KEY_OK}, {5, 5, KEY_CANCEL}}, 8, [&](int f) {
    if (f == 4) played = soundMusicPlaying();
    if (f == 6) stopped = !soundMusicPlaying();
  });
  EXPECT_TRUE(played);
  EXPECT_TRUE(stopped);
}

// The menu reads the bound keys, not fixed key numbers (the default bindings equal
// the direction keys), and each cursor move or value change plays effect 5.
TEST_F(OptionScene, BoundKeysMoveTheCursorWithTheCursorEffect) {
  BindDirectionsAskew();
  std::vector<int> rows, music, effects;
  RunScene(option_main, SCENE_OPTION, {{2, 2, KEY_LEFT}, {5, 5, KEY_RIGHT}, {8, 8, KEY_DOWN}, {11, 11, KEY_UP}},
           14, [&](int f) {
             if (EffectPlaying(5)) effects.push_back(f);
             soundStopSeAll();
             if (f > 1 && f % 3 == 1) {
               rows.push_back(CursorRow());
               music.push_back(ReadNumber(200, RowY(0), 2));
             }
           });
  EXPECT_EQ(effects, (std::vector<int>{3, 6, 9, 12}));
  EXPECT_EQ(rows, (std::vector<int>{1, 0, 0, 0}));    // down, up, then right and left
  EXPECT_EQ(music, (std::vector<int>{0, 0, 1, 0}));
}

// A fresh save has no records: the totals show dashes (letters where the digits
// go), and the stored records stay as they were.
TEST_F(OptionScene, TotalsWithoutRecordsShowDashes) {
  int time = -2, turns = -2, dashTime = -2, dashTurns = -2;
  RunScene(option_main, SCENE_OPTION, {}, 2, [&](int f) {
    if (f != 1) return;
    const Totals t = ReadTotals(WORLD1_Y);
    time = t.hi;
    turns = t.rot;
    dashTime = ScreenPixel(205, WORLD1_Y + 1);
    dashTurns = ScreenPixel(195, WORLD1_Y + 10);
  });
  EXPECT_EQ(time, -1);
  EXPECT_EQ(turns, -1);
  EXPECT_EQ(dashTime, FC_TEXT0);
  EXPECT_EQ(dashTurns, FC_TEXT0);
  EXPECT_EQ(gameflag[201], 1105959);
  EXPECT_EQ(gameflag[301], 99);
}

// The WORLD row: absent before the ending has been seen (EXIT follows WORKSHOP),
// directly above EXIT after; right chooses world 2, EXIT stores it in entry 126 and
// config.fig, and the next visit draws world 2's layout and totals.
TEST_F(OptionScene, WorldRowOnceTheEndingHasBeenSeen) {
  for (int seen : {0, 1}) {
    gameflag[100] = seen;
    gameflag[126] = 0;
    std::vector<int> rows;
    // Up to the last row but one (WORLD, or WORKSHOP), right, down to EXIT, OK.
    RunScene(option_main, SCENE_OPTION, {{1, 1, KEY_UP}, {3, 3, KEY_UP}, {5, 5, KEY_RIGHT}, {7, 7, KEY_DOWN},
                                          {9, 9, KEY_OK}},
             30, [&](int f) {
               if (f == 2 || f == 4 || f == 8) rows.push_back(CursorRow());
             });
    EXPECT_EQ(rows, seen ? (std::vector<int>{10, 9, 10}) : (std::vector<int>{9, 8, 9})) << seen;
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_EQ(gameflag[126], seen) << "the world is stored only through the WORLD row";
    auto fig = ReadInts("config/config.fig");
    ASSERT_EQ(fig.size(), 1024u);
    EXPECT_EQ(fig[126], seen);
  }
  int layout = -2, world = -2;
  Totals second{};
  gameflag[251] = 1020304;
  RunScene(option_main, SCENE_OPTION, {}, 2, [&](int f) {
    if (f != 1) return;
    layout = ScreenPixel(MARK_LAYOUT_X, MARK_LAYOUT_Y);
    world = ReadNumber(200, RowY(9), 1);
    second = ReadTotals(WORLD2_Y);
  });
  EXPECT_EQ(layout, FC_OPTION2);
  EXPECT_EQ(world, 2);
  EXPECT_EQ(second.hi, 2);
}

TEST_F(OptionScene, WorkshopRowOpensTheWorkshop) {
  const int frames = RunScene(option_main, SCENE_OPTION, {{1, 1, KEY_UP}, {3, 3, KEY_UP}, {5, 5, KEY_OK}}, 30);
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(g_scene, SCENE_WORKSHOP);
}

// The assist page: speed down to 50 and no lower, toggle, ghost; the values reach
// the flag table only through the main page's EXIT.
TEST_F(OptionScene, AssistPageValuesAreStoredByExit) {
  for (bool exit : {false, true}) {
    gameflag[140] = 0;
    gameflag[141] = 0;
    gameflag[150] = 0;
    std::vector<Press> p = {{1, 1, KEY_UP}, {3, 3, KEY_UP}, {5, 5, KEY_UP}, {7, 7, KEY_OK}};  // ASSIST
    int f = 9;
    for (int i = 0; i < 7; i++, f += 2) p.push_back({f, f, KEY_LEFT});
    p.push_back({f, f, KEY_DOWN});
    p.push_back({f + 2, f + 2, KEY_RIGHT});
    p.push_back({f + 4, f + 4, KEY_DOWN});
    p.push_back({f + 6, f + 6, KEY_RIGHT});
    p.push_back({f + 8, f + 8, KEY_CANCEL});
    const int shown = f + 7;
    int page = -2, speedText = -2;
    if (exit) {
      p.push_back({f + 10, f + 10, KEY_DOWN});
      p.push_back({f + 12, f + 12, KEY_DOWN});
      p.push_back({f + 14, f + 14, KEY_OK});
    }
    RunScene(option_main, SCENE_OPTION, p, f + 40, [&](int fr) {
      if (fr == shown) {
        page = ScreenPixel(MARK_LAYOUT_X, MARK_LAYOUT_Y);
        speedText = ScreenPixel(181, 65);   // the speed drawn highlighted: an assist
      }
    });
    EXPECT_EQ(page, FC_OPTION3);
    EXPECT_EQ(speedText, FC_TEXT0 + 1);
    EXPECT_EQ(gameflag[140], exit ? 50 : 0);
    EXPECT_EQ(gameflag[141], exit ? 1 : 0);
    EXPECT_EQ(gameflag[150], exit ? 1 : 0);
  }
}

}  // namespace
