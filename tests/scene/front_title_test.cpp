// Title scene on the real scene pattern: the stage number and its wrap, auto-repeat,
// the rows and their starts (files and flags handed to the action stage), replay
// look-ups, the animations and the records shown.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/front_fixture.h"

namespace {

using TitleScene = FrontTest;

// Reads the two-digit stage number drawn at x 150, y 120, which is the value the title shows for
// gameflag[120].
int ShownStage() { return ReadNumber(150, 120, 2); }

// Row under the cursor, from the cursor frame drawn at x 16.
int CursorRow() {
  // Scans all seven menu rows, which are 16 pixels apart from y 112, sampling 4 pixels into each
  // row. The first row whose sample is one of the four cursor colours wins, and -1 means no cursor
  // was found.
  for (int r = 0; r < 7; r++) {
    const int c = ScreenPixel(20, 112 + 16 * r + 4);
    if (c >= FC_CURSOR0 && c < FC_CURSOR0 + 4) return r;
  }
  return -1;
}

// Presses that move the cursor down to row r, from frame 1 on every third frame.
std::vector<Press> ToRow(int r, int* next) {
  std::vector<Press> p;
  int f = 1;
  // Each step is a one-frame press, spaced three frames apart so each is a fresh press. For r = 2
  // the presses land on frames 1 and 4 and *next becomes 7. For r = 0 there are no presses and
  // *next is 1.
  for (int i = 0; i < r; i++, f += 3) p.push_back({f, f, KEY_DOWN});
  *next = f;
  return p;
}

TEST_F(TitleScene, StageNumberWrapsAtTheHighestReachedStage) {
  // The highest reached stage is capped at 50 for wrapping: with 80, stepping right from 50 gives
  // 1 and stepping left from 1 gives 50. A stage below 1 wraps on Left, as INT32_MIN goes to 50,
  // but steps normally on Right, as -5 goes to -4.
  struct Case { int32_t highest, stage; int key; int32_t after; } cases[] = {
    {50, 1, KEY_LEFT, 50}, {50, 50, KEY_RIGHT, 1}, {50, 49, KEY_RIGHT, 50},
    {7, 7, KEY_RIGHT, 1}, {7, 1, KEY_LEFT, 7}, {7, 6, KEY_RIGHT, 7},
    {80, 50, KEY_RIGHT, 1}, {80, 1, KEY_LEFT, 50},
    {50, INT32_MIN, KEY_LEFT, 50}, {50, -5, KEY_RIGHT, -4},
  };
  for (const auto& c : cases) {
    gameflag[121] = c.highest;
    gameflag[120] = c.stage;
    int shown = -2;
    // The key goes down on frame 2 and the number is read on frame 3, after the step is drawn.
    RunScene(title_main, SCENE_TITLE, {{2, 2, c.key}}, 5, [&](int f) {
      if (f == 3) shown = ShownStage();
    });
    EXPECT_EQ(gameflag[120], c.after) << c.highest << " " << c.stage;
    // Only results of 1 or more are compared with the screen, since a negative stage has no
    // two-digit rendering to match.
    if (c.after > 0) {
      EXPECT_EQ(shown, c.after) << c.highest << " " << c.stage;
    }
  }
  // Seven steps right from 1 with the highest stage at 7 come back to 1.
  gameflag[121] = 7;
  gameflag[120] = 1;
  std::vector<int> seen;
  std::vector<Press> presses;
  // Presses fall on even frames 2 to 14 and readings on odd frames 3 to 17, giving eight readings.
  // The seventh press wraps 7 back to 1, and the last reading, with no further press, stays at 1.
  for (int i = 0; i < 7; i++) presses.push_back({2 + 2 * i, 2 + 2 * i, KEY_RIGHT});
  RunScene(title_main, SCENE_TITLE, presses, 18, [&](int f) {
    if (f % 2 == 1 && f > 1) seen.push_back(ShownStage());
  });
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 1, 1}));
}

TEST_F(TitleScene, HeldKeyRepeatsOnTheTwelfthFrameAndEveryTwelveAfter) {
  gameflag[120] = 1;
  // The placeholder at index 0 makes shown[f] the number after frame f. The first held frame is
  // frame 2, so the 12th held frame is frame 13 and the 24th is frame 25.
  std::vector<int> shown(1, -1);
  // Held from frame 1, so the keys step sees it from frame 2 (the first held frame).
  RunScene(title_main, SCENE_TITLE, {{1, 40, KEY_RIGHT}}, 40, [&](int) { shown.push_back(ShownStage()); });
  const int first = 2;
  EXPECT_EQ(shown[first - 1], 1);
  EXPECT_EQ(shown[first], 2);
  EXPECT_EQ(shown[first + 10], 2);
  EXPECT_EQ(shown[first + 11], 3) << "12th held frame";
  EXPECT_EQ(shown[first + 22], 3);
  EXPECT_EQ(shown[first + 23], 4) << "24th held frame";
  EXPECT_EQ(shown[first + 35], 5) << "36th held frame";
  // On row 2 a held key toggles the replay mode once and repeats nothing.
  gameflag[124] = 0;
  int next = 0;
  auto presses = ToRow(2, &next);
  // Left is held for 31 frames on row 2. The stage left at 5 by the run above is carried into this
  // run and must not move.
  presses.push_back({next, next + 30, KEY_LEFT});
  RunScene(title_main, SCENE_TITLE, presses, next + 32);
  EXPECT_EQ(gameflag[124], 1);
  EXPECT_EQ(gameflag[120], 5);
}

TEST_F(TitleScene, EntryRestoresAndLimitsTheStageNumber) {
  // Stages above 50 are clamped to 50. A restore entry other than -1 replaces the stage and is
  // clamped the same way, so 1000 becomes 50.
  struct Case { int32_t stage, restore; int32_t after; int shown; } cases[] = {
    {63, -1, 50, 50}, {12, -1, 12, 12}, {3, 12, 12, 12}, {3, 1000, 50, 50}, {INT32_MAX, -1, 50, 50},
    {-5, -1, -5, 5},   // no lower limit: the digits show 05
  };
  for (const auto& c : cases) {
    gameflag[120] = c.stage;
    gameflag[123] = c.restore;
    int shown = -2;
    bool timeDashes = false, rotDashes = false;
    RunScene(title_main, SCENE_TITLE, {}, 2, [&](int f) {
      if (f != 1) return;
      shown = ShownStage();
      timeDashes = TimeDashes(50, 230);
      rotDashes = Dashes(240, 230, 2);
    });
    EXPECT_EQ(gameflag[120], c.after) << c.stage << " " << c.restore;
    EXPECT_EQ(gameflag[123], c.restore) << "the restore entry itself is kept";
    EXPECT_EQ(shown, c.shown) << c.stage << " " << c.restore;
    // Stored defaults (10:59:59, 99) and a stage number with no record both read as
    // no record.
    EXPECT_TRUE(timeDashes) << c.stage << " " << c.restore;
    EXPECT_TRUE(rotDashes) << c.stage << " " << c.restore;
  }
}

// World 1 keeps its time at gameflag[200 + stage] and its rotations at gameflag[300 + stage].
// World 2 uses 250 + stage and 350 + stage. The time is shown as digit pairs after the leading 1,
// so 1023456 reads 02, 34, 56.
TEST_F(TitleScene, ShowsTheRecordsOfTheSelectedWorld) {
  gameflag[120] = 12;
  gameflag[212] = 1023456;
  gameflag[312] = 7;
  gameflag[262] = 1013344;
  gameflag[362] = 42;
  for (int world : {0, 1}) {
    gameflag[126] = world;
    int hi = -2, mid = -2, lo = -2, rot = -2;
    RunScene(title_main, SCENE_TITLE, {}, 2, [&](int f) {
      if (f != 1) return;
      hi = ReadNumber(50, 230, 2);
      mid = ReadNumber(80, 230, 2);
      lo = ReadNumber(110, 230, 2);
      rot = ReadNumber(240, 230, 2);
    });
    EXPECT_EQ(hi, world ? 1 : 2);
    EXPECT_EQ(mid, world ? 33 : 34);
    EXPECT_EQ(lo, world ? 44 : 56);
    EXPECT_EQ(rot, world ? 42 : 7);
  }
}

TEST_F(TitleScene, CursorWrapsAndTheReplayLabelToggles) {
  std::vector<int> rows, labels;
  gameflag[124] = 0;
  // Up on row 0 wraps to row 6, Down on row 6 wraps to row 0, and Left or Right on row 2 only
  // toggles the replay label. Three toggles starting from 0 leave gameflag[124] at 1.
  RunScene(title_main, SCENE_TITLE,
           {{2, 2, KEY_UP}, {5, 5, KEY_DOWN}, {8, 8, KEY_DOWN}, {11, 11, KEY_DOWN},
            {14, 14, KEY_RIGHT}, {17, 17, KEY_LEFT}, {20, 20, KEY_LEFT}},
           22, [&](int f) {
             if (f % 3 == 0) {
               rows.push_back(CursorRow());
               // y 153 falls inside row 2 (y 144 to 159), the row that carries the replay label
               // strip.
               labels.push_back(ScreenPixel(160, 153) - FC_STRIP0);
             }
           });
  EXPECT_EQ(rows, (std::vector<int>{6, 0, 1, 2, 2, 2, 2}));
  // Strips of source rows 56 and 64 are the font rows 7 and 8.
  EXPECT_EQ(labels, (std::vector<int>{7, 7, 7, 7, 8, 7, 8}));
  EXPECT_EQ(gameflag[124], 1);
}

TEST_F(TitleScene, LogoFallsAndBouncesAndThePictureSlidesIn) {
  for (int world : {0, 1}) {
    gameflag[126] = world;
    const int logo = world ? FC_LOGO_URA : FC_LOGO;
    // Index 0 is a placeholder so that top[f] and pipi[f] belong to frame f. A top of -999 means
    // no logo pixel was in column 290.
    std::vector<int> top(1, -999), pipi(1, 0);
    RunScene(title_main, SCENE_TITLE, {}, 101, [&](int) {
      int bottom = -1;
      for (int y = 0; y < 240; y++)
        if (ScreenPixel(290, y) == logo) bottom = y;
      // The top is taken as the lowest logo pixel in column 290 minus 95.
      top.push_back(bottom < 0 ? -999 : bottom - 95);
      int at = -1;  // x of the sliding picture's 10x10 block, found on row y + 5
      for (int y = 0; y <= 200; y += 20)
        for (int x = 10; x <= 110; x += 10)
          if (ScreenPixel(x + 5, y + 5) == FC_PIPI && ScreenPixel(x, y) == FC_PIPI) at = x * 1000 + y;
      pipi.push_back(at);
    });
    for (int f = 1; f <= 10; f++) EXPECT_EQ(top[f], -999) << f;
    int firstAt14 = -1;
    for (int f = 1; f <= 100 && firstAt14 < 0; f++)
      if (top[f] >= 14) firstAt14 = f;
    EXPECT_EQ(firstAt14, 34);
    EXPECT_NE(top[70], 5);
    for (int f = 71; f <= 100; f++) EXPECT_EQ(top[f], 5) << f;
    // The picture moves 10 pixels right and 20 up per frame: (10, 200) on frame 1, (60, 100) on
    // frame 6, (110, 0) on frame 11.
    EXPECT_EQ(pipi[1], 10 * 1000 + 200);
    EXPECT_EQ(pipi[6], 60 * 1000 + 100);
    EXPECT_EQ(pipi[11], 110 * 1000 + 0);
  }
}

TEST_F(TitleScene, FrameOverlayUnlessSuppressed) {
  for (int off : {0, 1}) {
    gameflag[61] = off;
    int corner = -2;
    RunScene(title_main, SCENE_TITLE, {}, 2, [&](int f) { if (f == 1) corner = ScreenPixel(MARK_FRAME, MARK_FRAME); });
    // A non-zero gameflag[61] leaves the background colour at the marked corner instead of the
    // frame overlay.
    EXPECT_EQ(corner, off ? FC_BACK0 + 1 : FC_FRAME);
  }
}

// ---- starts -------------------------------------------------------------------

struct StartCase {
  const char* name;
  int row;
  int key;            // KEY_OK or KEY_CANCEL
  int32_t stage;
  int world;          // gameflag[126]
  const char* replay; // file that must exist, or nullptr
  int scene;
  // These are the expected values of the gameflag entries with those numbers after the start.
  // kStale means the start left the entry untouched.
  int32_t f132, f125, f128, f127, f129, f123, f70;
  // These are the expected entries 2 and 3 of save/work.sav: the world and the stage handed to the
  // action stage.
  int32_t svWorld, svStage;
};

const int32_t kStale = 77;   // value the flags hold before a start

TEST_F(TitleScene, StartsWriteTheSuspendFilesAndTheModeFlags) {
  const StartCase cases[] = {
    {"start 21", 0, KEY_OK, 21, 0, nullptr, SCENE_DEMO, 0, kStale, 0, 0, 0, -1, 1, 1, 21},
    {"start 22", 0, KEY_OK, 22, 0, nullptr, SCENE_ACT, 0, kStale, 0, 0, 0, -1, 1, 1, 22},
    {"start 1", 0, KEY_OK, 1, 0, nullptr, SCENE_DEMO, 0, kStale, 0, 0, 0, -1, 1, 1, 1},
    {"start 41 world 2", 0, KEY_OK, 41, 1, nullptr, SCENE_DEMO, 0, kStale, 0, 0, 0, -1, 1, 2, 41},
    {"map view 11", 1, KEY_OK, 11, 0, nullptr, SCENE_ACT, 0, kStale, 1, 0, 0, -1, 1, 1, 11},
    {"best replay", 2, KEY_OK, 8, 0, "replay/1/replay_data_8.dat", SCENE_ACT, 1, 0, 0, 0, 0, 8, 1, 1, 8},
    {"fewest replay", 2, KEY_CANCEL, 9, 0, "replay/1/replay_data_j9.dat", SCENE_ACT, 1, 1, 0, 0, 0, 9, 1, 1, 9},
    {"fewest replay world 2", 2, KEY_CANCEL, 9, 1, "replay/2/replay_data_j9.dat", SCENE_ACT, 1, 1, 0, 0, 0, 9, 1, 2, 9},
    {"tutorial", 4, KEY_OK, 30, 0, nullptr, SCENE_ACT, 1, 0, 0, kStale, 0, 30, 1, 0, 1},
  };
  for (const auto& c : cases) {
    // Removing the suspend files first makes the reads below prove that this start wrote them.
    remove("save/work.sav");
    remove("save/item_wk.sav");
    // A single byte is enough, because the title only needs the replay file to exist.
    if (c.replay) WriteFileBytes(c.replay, "x", 1);
    for (int i : {125, 127, 128, 129, 132, 70}) gameflag[i] = kStale;
    gameflag[123] = -1;
    gameflag[120] = c.stage;
    gameflag[126] = c.world;
    gameflag[40] = 0;
    // Non-zero work values make the all-zero entries read back from work.sav show that none of
    // them were written out.
    for (int i = 0; i < 1024; i++) gameflag2[i] = 1000 + i;   // stale work area
    int next = 0;
    auto presses = ToRow(c.row, &next);
    presses.push_back({next, next, c.key});
    const int frames = RunScene(title_main, SCENE_TITLE, presses, 200);
    // The scene ends on the frame after the starting press. 200 is only an upper bound on the run.
    EXPECT_EQ(frames, next + 1) << c.name;
    EXPECT_EQ(g_scene, c.scene) << c.name;
    EXPECT_EQ(gameflag[40], 4) << c.name;
    const int32_t want[][2] = {{132, c.f132}, {125, c.f125}, {128, c.f128}, {127, c.f127},
                               {129, c.f129}, {123, c.f123}, {70, c.f70}};
    for (const auto& w : want) EXPECT_EQ(gameflag[w[0]], w[1]) << c.name << " gameflag[" << w[0] << "]";
    auto work = ReadInts("save/work.sav");
    ASSERT_EQ(work.size(), 1024u) << c.name;
    EXPECT_EQ(work[0], 256);
    EXPECT_EQ(work[1], 48);
    EXPECT_EQ(work[2], c.svWorld) << c.name;
    EXPECT_EQ(work[3], c.svStage) << c.name;
    EXPECT_EQ(work[5], 3);
    EXPECT_EQ(work[6], 3);
    // Apart from the header values 256, 48, 3, 3 and the world and stage, every one of the 1024
    // entries must be zero.
    for (int i = 0; i < 1024; i++)
      if (i != 0 && i != 1 && i != 2 && i != 3 && i != 5 && i != 6) {
        ASSERT_EQ(work[i], 0) << c.name << " entry " << i;
      }
    auto items = ReadInts("save/item_wk.sav");
    ASSERT_EQ(items.size(), 1024u) << c.name;
    for (int32_t v : items) ASSERT_EQ(v, 0) << c.name;
    if (c.replay) remove(c.replay);
  }
}

TEST_F(TitleScene, MissingReplayPlaysEffectFourAndStays) {
  gameflag[120] = 5;
  // For world 1 only the best-time file exists, so Cancel (fewest rotations) finds nothing. The
  // world-2 file with the same stage number must not be taken for it.
  WriteFileBytes("replay/1/replay_data_5.dat", "x", 1);   // only the best-time run exists
  WriteFileBytes("replay/2/replay_data_j5.dat", "x", 1);  // a fewest-rotations run of the other world
  for (int key : {static_cast<int>(KEY_CANCEL), static_cast<int>(KEY_OK)}) {
    // For the second pass the best-time file is removed too, so OK also finds no replay.
    if (key == KEY_OK) remove("replay/1/replay_data_5.dat");
    remove("save/work.sav");
    gameflag[40] = 0;
    int next = 0;
    auto presses = ToRow(2, &next);
    presses.push_back({next, next, key});
    bool missing = false;
    // The run lasts its full frame limit because the title does not leave. Effect 4 is checked on
    // the frame right after the key.
    const int frames = RunScene(title_main, SCENE_TITLE, presses, next + 10, [&](int f) {
      if (f == next + 1) missing = EffectPlaying(4);
    });
    EXPECT_TRUE(missing) << key;
    EXPECT_EQ(frames, next + 10) << "the title stays";
    EXPECT_EQ(g_scene, SCENE_QUIT);
    EXPECT_EQ(gameflag[40], 0);
    EXPECT_TRUE(ReadFileBytes("save/work.sav").empty());
  }
}

TEST_F(TitleScene, OkAndCancelTogetherPlayTheBestTimeRun) {
  gameflag[120] = 6;
  WriteFileBytes("replay/1/replay_data_6.dat", "x", 1);
  WriteFileBytes("replay/1/replay_data_j6.dat", "x", 1);
  int next = 0;
  auto presses = ToRow(2, &next);
  presses.push_back({next, next, KEY_OK});
  // OK and Cancel go down on the same frame. The result shows OK is handled first and the title
  // leaves at once.
  presses.push_back({next, next, KEY_CANCEL});
  EXPECT_EQ(RunScene(title_main, SCENE_TITLE, presses, 200), next + 1);
  EXPECT_EQ(g_scene, SCENE_ACT);
  EXPECT_EQ(gameflag[125], 0) << "Cancel is not examined once OK started";
}

TEST_F(TitleScene, OtherRowsChangeScene) {
  // Row 3 keeps the restore entry and sets gameflag[70]. Options and quit reset gameflag[123] to
  // -1, and each row writes its own scene-change code to gameflag[40].
  struct Case { int row; int scene; int32_t code; int32_t f123, f70; } cases[] = {
    {3, SCENE_STAGESELECT, 0, 12, 1},
    {5, SCENE_OPTION, 3, -1, 0},
    {6, SCENE_QUIT, 10, -1, 0},
  };
  for (const auto& c : cases) {
    gameflag[40] = 0;
    gameflag[123] = 12;
    gameflag[70] = 0;
    int next = 0;
    auto presses = ToRow(c.row, &next);
    presses.push_back({next, next, KEY_OK});
    const int frames = RunScene(title_main, SCENE_TITLE, presses, 200);
    EXPECT_EQ(frames, next + 1) << c.row;
    EXPECT_EQ(g_scene, c.scene) << c.row;
    EXPECT_EQ(gameflag[40], c.code) << c.row;
    EXPECT_EQ(gameflag[123], c.f123) << c.row;
    EXPECT_EQ(gameflag[70], c.f70) << c.row;
  }
}

// The menu reads the bound keys, not fixed key numbers (the default bindings equal
// the direction keys), and each cursor move or stage step plays effect 5.
TEST_F(TitleScene, BoundKeysMoveTheCursorWithTheCursorEffect) {
  BindDirectionsAskew();
  std::vector<int> rows, stages, effects;
  RunScene(title_main, SCENE_TITLE, {{2, 2, KEY_DOWN}, {5, 5, KEY_LEFT}, {8, 8, KEY_RIGHT}, {11, 11, KEY_UP}},
           14, [&](int f) {
             // Stopping all effects after each check means a frame only sees an effect started
             // since the last frame. Each press on frames 2, 5, 8 and 11 shows up one frame later.
             if (EffectPlaying(5)) effects.push_back(f);
             soundStopSeAll();
             // Readings are taken on frames 4, 7, 10 and 13, two frames after each press.
             if (f > 1 && f % 3 == 1) {
               rows.push_back(CursorRow());
               stages.push_back(ShownStage());
             }
           });
  EXPECT_EQ(effects, (std::vector<int>{3, 6, 9, 12}));
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 0, 0}));    // right, down, up, left
  // The bound Down stepped the stage from 1 to 2, and the bound Up brought it back to 1.
  EXPECT_EQ(stages, (std::vector<int>{2, 2, 2, 1}));
}

}  // namespace
