// Stage select scene on the real scene pattern: the cursor rebuilt from the stage
// number, moving and wrapping, starts in from-stage-select mode, and the goal
// counts, records, targets, medals and pictures drawn from save/target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "act/runcode.h"

#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/gameflag.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/front_fixture.h"

namespace {

using StageSelectScene = FrontTest;

// Cursor cell drawn this frame: column * 100 + row, 10 for the back item, -1 none.
int CursorCell() {
  // The cursor is drawn in any of four consecutive colours, so all four count as a hit.
  const auto isCursor = [](int c) { return c >= FC_CURSOR0 && c < FC_CURSOR0 + 4; };
  // The back item is tested before the grid, so it wins if both showed the cursor colour.
  if (isCursor(ScreenPixel(130, 114))) return 10;
  for (int c = 0; c < 5; c++)
    for (int r = 0; r < 10; r++)
      if (isCursor(ScreenPixel(64 * c + 2, 28 + 8 * r + 2))) return c * 100 + r;
  return -1;
}

// Stage s in 1..50 sits at column (s - 1) / 10, row (s - 1) % 10. Stage 20 gives column 1, row 9,
// so 109. Stages above 50 are treated as 50 (409), and stages below 1 as 1 (0).
TEST_F(StageSelectScene, CursorStartsOnTheStageNumber) {
  struct Case { int32_t stage; int cell; int shown; } cases[] = {
    {20, 109, 20}, {21, 200, 21}, {10, 9, 10}, {11, 100, 11}, {1, 0, 1}, {50, 409, 50}, {35, 304, 35},
    {63, 409, 50}, {1000, 409, 50}, {INT32_MAX, 409, 50}, {0, 0, 1}, {-5, 0, 1}, {INT32_MIN, 0, 1},
  };
  for (const auto& c : cases) {
    gameflag[120] = c.stage;
    // stage & 1 alternates the world between cases. INT32_MIN & 1 is 0, so that case shows world
    // 1.
    gameflag[126] = c.stage & 1;  // the label's first number is the world's
    int cell = -2, world = -2, shown = -2;
    RunScene(stageselect_main, SCENE_STAGESELECT, {}, 2, [&](int f) {
      if (f != 1) return;
      cell = CursorCell();
      world = ReadNumber(74, 135, 1);
      shown = ReadNumber(92, 135, 2);
    });
    EXPECT_EQ(cell, c.cell) << c.stage;
    EXPECT_EQ(shown, c.shown) << c.stage;
    EXPECT_EQ(world, (c.stage & 1) ? 2 : 1) << c.stage;
  }
}

// The walk starts at stage 41, column 4 row 0, and each press is sampled one frame later at a
// multiple of 3. Up from row 0 goes to the back item. Up from the back item goes to row 9.
TEST_F(StageSelectScene, CursorWrapsThroughTheBackItem) {
  gameflag[120] = 41;
  std::vector<int> cells;
  RunScene(stageselect_main, SCENE_STAGESELECT,
           {{2, 2, KEY_UP}, {5, 5, KEY_RIGHT}, {8, 8, KEY_DOWN}, {11, 11, KEY_LEFT}, {14, 14, KEY_LEFT},
            {17, 17, KEY_UP}, {20, 20, KEY_UP}},
           22, [&](int f) { if (f % 3 == 0) cells.push_back(CursorCell()); });
  // back item, column wraps to 0 while on it, row 0, column 4, column 3, back, row 9.
  EXPECT_EQ(cells, (std::vector<int>{10, 10, 0, 400, 300, 10, 309}));
}

// From 31 (column 3, row 0), four downs reach row 4, which is stage 35. From 50, right wraps
// column 4 to column 0 at row 9, giving stage 10. OK alone starts the stage under the cursor.
TEST_F(StageSelectScene, OkStartsTheCursorStageFromStageSelect) {
  struct Case { int32_t from; std::vector<Press> moves; int32_t stage; int world; } cases[] = {
    {31, {{2, 2, KEY_DOWN}, {4, 4, KEY_DOWN}, {6, 6, KEY_DOWN}, {8, 8, KEY_DOWN}}, 35, 0},  // column 3, row 4
    {31, {}, 31, 0},                                                                          // never the demo
    {50, {{2, 2, KEY_RIGHT}}, 10, 1},
  };
  for (const auto& c : cases) {
    remove("save/work.sav");
    // The item work file must still hold only zeros, whatever gameflag2 was filled with.
    for (int i = 0; i < 1024; i++) gameflag2[i] = 5;
    gameflag[120] = c.from;
    gameflag[126] = c.world;
    gameflag[125] = 33;
    gameflag[123] = 12;
    gameflag[132] = gameflag[128] = gameflag[127] = 1;
    gameflag[129] = 0;
    gameflag[70] = 1;
    auto presses = c.moves;
    presses.push_back({10, 10, KEY_OK});
    const int frames = RunScene(stageselect_main, SCENE_STAGESELECT, presses, 100);
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(g_scene, SCENE_ACT);
    EXPECT_EQ(gameflag[40], 4);
    EXPECT_EQ(gameflag[120], c.stage);
    // Each pair is a flag index and the value it must hold after OK. Entry 125 must keep its
    // preset 33, and entry 70 ends at 1.
    const int32_t want[][2] = {{123, -1}, {132, 0}, {70, 1}, {128, 0}, {127, 0}, {129, 1}, {125, 33}};
    for (const auto& w : want) EXPECT_EQ(gameflag[w[0]], w[1]) << c.stage << " gameflag[" << w[0] << "]";
    auto work = ReadInts("save/work.sav");
    ASSERT_EQ(work.size(), 1024u);
    // work.sav stores the world counted from 1 in entry 2, the stage in entry 3, and 256 in entry
    // 0.
    EXPECT_EQ(work[2], c.world + 1);
    EXPECT_EQ(work[3], c.stage);
    EXPECT_EQ(work[0], 256);
    EXPECT_EQ(work[100], 0) << "the work area was cleared before the record";
    auto items = ReadInts("save/item_wk.sav");
    ASSERT_EQ(items.size(), 1024u);
    for (int32_t v : items) ASSERT_EQ(v, 0);
  }
}

// Each way out leaves in the frame after its press and writes no work.sav.
TEST_F(StageSelectScene, BackItemAndCancelReturnToTheTitle) {
  struct Case { std::vector<Press> presses; int frames; } cases[] = {
    {{{2, 2, KEY_UP}, {4, 4, KEY_OK}}, 5},
    {{{2, 2, KEY_CANCEL}}, 3},
    {{{2, 2, KEY_DOWN}, {4, 4, KEY_CANCEL}}, 5},
  };
  for (const auto& c : cases) {
    // Stage 11 puts the cursor on column 1, row 0, so a single up reaches the back item.
    gameflag[120] = 11;   // row 0: up reaches the back item
    gameflag[70] = 1;
    remove("save/work.sav");
    EXPECT_EQ(RunScene(stageselect_main, SCENE_STAGESELECT, c.presses, 100), c.frames);
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_EQ(gameflag[70], 0) << "the area-music request is used up on entry";
    EXPECT_TRUE(ReadFileBytes("save/work.sav").empty());
  }
}

// Each grid value is a stage's colour minus FC_GRID0, which the tests read as the number of goals
// reached, 0 to 3.
struct Details {
  int grid[50];
  int timeMedal, timeSparkle, rotMedal, rotSparkle, secretMedal, secretSparkle, secretLabel;
  int best, bestRot, target, targetRot, picture, frame;
  bool bestDashes, rotDashes;
};

// Frame 1 is read and the run ends at frame 2. The save and target data are whatever the caller
// set up beforehand.
Details Look(int32_t stage) {
  Details d{};
  gameflag[120] = stage;
  RunScene(stageselect_main, SCENE_STAGESELECT, {}, 2, [&](int f) {
    if (f != 1) return;
    for (int c = 0; c < 5; c++)
      for (int r = 0; r < 10; r++) d.grid[10 * c + r] = ScreenPixel(15 + 64 * c + 20, 32 + 8 * r + 3) - FC_GRID0;
    d.timeMedal = ScreenPixel(28, 140);
    d.timeSparkle = ScreenPixel(6, 143);
    d.rotMedal = ScreenPixel(28, 172);
    d.rotSparkle = ScreenPixel(21, 185);
    d.secretMedal = ScreenPixel(28, 204);
    d.secretSparkle = ScreenPixel(6, 207);
    d.secretLabel = ScreenPixel(195, 215) - FC_STRIP0;
    // The three two-digit fields are joined into one number, so fields 00 30 00 give 3000.
    d.best = ReadNumber(190, 148, 2) * 10000 + ReadNumber(220, 148, 2) * 100 + ReadNumber(250, 148, 2);
    d.bestRot = ReadNumber(190, 178, 2);
    d.bestDashes = TimeDashes(190, 148);
    d.rotDashes = Dashes(190, 178, 2);
    d.target = ReadNumber(190, 156, 2) * 10000 + ReadNumber(220, 156, 2) * 100 + ReadNumber(250, 156, 2);
    d.targetRot = ReadNumber(190, 186, 2);
    d.picture = ScreenPixel(265, 195);
    d.frame = ScreenPixel(MARK_FRAME, MARK_FRAME);
  });
  return d;
}

// Stage 1 time equals its target, which counts as reached, while 5 rotations exceed the target of
// 4. That gives one goal. Stage 2 meets all three. Stage 3 meets none.
TEST_F(StageSelectScene, GoalsAgainstTheTargetsOfSaveTarget) {
  int32_t target[1024] = {};
  // Stage 1: time equal to the target (reached), rotations over it, no secret.
  target[201] = 1003000; gameflag[201] = 1003000; target[301] = 4; gameflag[301] = 5;
  // Stage 2: all three goals.
  target[202] = 1010000; gameflag[202] = 1005000; target[302] = 6; gameflag[302] = 6; gameflag[402] = 1;
  // Stage 3: none (defaults 10 59 59 and 99 against zero targets... and a target set lower).
  target[203] = 1000500;
  // World 2, stage 2: secret only.
  gameflag[452] = 1;
  // The target table is written as 1024 raw ints, indexed like gameflag.
  WriteFileBytes("save/target", target, sizeof target);

  Details one = Look(1);
  EXPECT_EQ(one.grid[0], 1);
  EXPECT_EQ(one.grid[1], 3);
  EXPECT_EQ(one.grid[2], 0);
  EXPECT_EQ(one.grid[49], 0);
  EXPECT_EQ(one.timeMedal, FC_MEDAL_TIME);
  EXPECT_TRUE(one.timeSparkle == FC_SPARKLE0) << one.timeSparkle;
  EXPECT_EQ(one.rotMedal, FC_MEDAL_NONE);
  EXPECT_EQ(one.rotSparkle, FC_MEDAL_NONE);
  EXPECT_EQ(one.secretMedal, FC_MEDAL_NONE);
  EXPECT_EQ(one.secretLabel, 21);
  EXPECT_EQ(one.best, 3000);
  EXPECT_EQ(one.bestRot, 5);
  EXPECT_EQ(one.target, 3000);
  EXPECT_EQ(one.targetRot, 4);
  EXPECT_EQ(one.picture, FC_CUTIN0 + 0);
  EXPECT_EQ(one.frame, FC_FRAME);

  Details two = Look(2);
  EXPECT_EQ(two.rotMedal, FC_MEDAL_ROT);
  EXPECT_EQ(two.rotSparkle, FC_SPARKLE0);
  EXPECT_EQ(two.secretMedal, FC_MEDAL_SECRET);
  EXPECT_EQ(two.secretSparkle, FC_SPARKLE0);
  EXPECT_EQ(two.secretLabel, 22);
  EXPECT_EQ(two.picture, FC_CUTIN0 + 1);

  Details three = Look(3);
  EXPECT_EQ(three.timeMedal, FC_MEDAL_NONE);
  EXPECT_TRUE(three.bestDashes) << "the default best time is no record";
  EXPECT_TRUE(three.rotDashes) << "99 rotations is no record";
  EXPECT_EQ(three.picture, FC_POTION) << "no picture without a rotation record";

  // In world 2, stage 2 counts only its own secret (entry 452), and its rotations come from entry
  // 352.
  gameflag[126] = 1;
  gameflag[61] = 1;
  gameflag[352] = 3;
  Details w2 = Look(2);
  EXPECT_EQ(w2.grid[1], 1) << "world 2 counts its own records";
  EXPECT_EQ(w2.grid[0], 0);
  EXPECT_EQ(w2.secretMedal, FC_MEDAL_SECRET);
  EXPECT_TRUE(w2.bestDashes) << "world 2 stage 2 has no best time";
  EXPECT_EQ(w2.bestRot, 3);
  EXPECT_EQ(w2.picture, FC_CUTIN2_0 + 1) << "world 2 shows its own pictures";
  EXPECT_NE(w2.frame, FC_FRAME);
}

// With no target file every target reads 0. A rotation record of 0 therefore reaches its goal,
// while stage 5's default time does not.
TEST_F(StageSelectScene, WithoutTargetsOnlyZeroRecordsReachAGoal) {
  gameflag[305] = 0;   // a clear without any rotation
  Details d = Look(5);
  EXPECT_EQ(d.grid[4], 1);
  EXPECT_EQ(d.grid[3], 0);
  EXPECT_EQ(d.rotMedal, FC_MEDAL_ROT);
  EXPECT_EQ(d.timeMedal, FC_MEDAL_NONE);
  EXPECT_EQ(d.target, 0);
  EXPECT_EQ(d.targetRot, 0);
}

TEST_F(StageSelectScene, SparklesAlternateEveryTenFrames) {
  gameflag[120] = 1;
  gameflag[301] = 0;
  // Entry 0 is a placeholder, so sparkle[f] is the sample from frame f. The sparkle switches
  // between frames 9 and 10, and again between 19 and 20.
  std::vector<int> sparkle(1, -1);
  RunScene(stageselect_main, SCENE_STAGESELECT, {}, 31,
           [&](int) { sparkle.push_back(ScreenPixel(21, 185)); });
  EXPECT_EQ(sparkle[9], FC_SPARKLE0);
  EXPECT_EQ(sparkle[10], FC_SPARKLE1);
  EXPECT_EQ(sparkle[19], FC_SPARKLE1);
  EXPECT_EQ(sparkle[20], FC_SPARKLE0);
}

// The grid reads the bound keys, not fixed key numbers (the default bindings equal
// the direction keys), and each cursor move plays effect 5.
TEST_F(StageSelectScene, BoundKeysMoveTheCursorWithTheCursorEffect) {
  // Under these bindings, down acts as right, left as down, right as up, and up as left. Starting
  // from 41, the cursor reaches 0, then 1, then 0, then 400.
  BindDirectionsAskew();
  gameflag[120] = 41;
  std::vector<int> cells, effects;
  RunScene(stageselect_main, SCENE_STAGESELECT,
           {{2, 2, KEY_DOWN}, {5, 5, KEY_LEFT}, {8, 8, KEY_RIGHT}, {11, 11, KEY_UP}}, 14, [&](int f) {
             if (EffectPlaying(5)) effects.push_back(f);
             soundStopSeAll();
             // The samples at frames 4, 7, 10 and 13 each follow a press by two frames.
             if (f > 1 && f % 3 == 1) cells.push_back(CursorCell());
           });
  EXPECT_EQ(effects, (std::vector<int>{3, 6, 9, 12}));
  EXPECT_EQ(cells, (std::vector<int>{0, 1, 0, 400}));  // right wraps, down, up, left wraps
}

}  // namespace

namespace {

// Letter pixels (any colour band of the letter sheet) inside a box of the screen.
int LetterPixels(int x0, int y0, int x1, int y1) {
  // Only the three colour bands of the letter sheet are counted.
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (ScreenPixel(x, y) >= FC_TEXT0 && ScreenPixel(x, y) < FC_TEXT0 + 3) n++;
  return n;
}

TEST_F(StageSelectScene, PauseShowsTheRunCodeOfTheBestTimeReplayAndWritesItOut) {
  gameflag[120] = 3;
  // A best-time replay of 1-3: walk right, jump, walk on.
  std::vector<int32_t> replay(36000, 0);
  // Entries 0 and 200 onward stay 0, and the decoded copy must match all 36000 entries.
  for (int i = 1; i < 200; i++) replay[i] = i == 60 ? 1100010 : i > 60 && i < 70 ? 100010 : 10;
  // The file holds 36000 four-byte ints and is placed under world 1 for stage 3.
  WriteFileBytes("replay/1/replay_data_3.dat", replay.data(), replay.size() * 4);
  // The pause key is taken from its binding, not from a fixed key.
  const int pause = gameflag[GF_BIND_PAUSE];
  std::string shown;
  int letters_before = -1, letters_open = -1, letters_after = -1;
  // Pause at 3 opens the panel and pause at 12 closes it. Frames 2, 8 and 15 sample the screen
  // before, during and after.
  RunScene(stageselect_main, SCENE_STAGESELECT, {{3, 3, pause}, {12, 12, pause}}, 16, [&](int f) {
    if (f == 2) letters_before = LetterPixels(8, 128, 312, 224);
    if (f == 8) {
      letters_open = LetterPixels(8, 128, 312, 224);
      // run-code.txt exists only while the panel is open, so it is read in frame 8.
      const std::vector<char> file = ReadFileBytes("run-code.txt");
      shown.assign(file.begin(), file.end());
    }
    if (f == 15) letters_after = LetterPixels(8, 128, 312, 224);
  });
  EXPECT_GT(letters_open, letters_before + 200) << "the panel's lines of letters";
  EXPECT_EQ(letters_after, letters_before);
  EXPECT_TRUE(ReadFileBytes("run-code.txt").empty()) << "closing the panel takes the file away";
  ASSERT_FALSE(shown.empty());
  RunHeader h{};
  std::vector<int32_t> back(36000, -1);
  int frames = 0;
  // Decoding the shown text must give back the header's world and stage and every replay entry.
  ASSERT_EQ(runcode_decode(shown.data(), static_cast<int>(shown.size()), &h, back.data(), 36000, &frames), RUNCODE_OK);
  EXPECT_EQ(h.world, 1);
  EXPECT_EQ(h.stage, 3);
  EXPECT_EQ(back, replay);
}

}  // namespace
