// Logo, demo and ending scenes on the real scene pattern: frame counts, what each
// frame shows, the keys that leave and the flags they leave behind.
#include <gtest/gtest.h>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/front_fixture.h"

namespace {

using LogoScene = FrontTest;
using DemoScene = FrontTest;
using EndingScene = FrontTest;

TEST_F(LogoScene, ShowsForHundredEightyTwoFramesOrUntilABoundKeyIsPushed) {
  struct Case { std::vector<Press> presses; int frames; } cases[] = {
    {{}, 182},
    {{{1, 1, KEY_RIGHT}}, 2},   // seen by the second frame's keys step
    {{{30, 30, KEY_Y}}, 31},    // binding 5 (jump) on the desktop
    {{{1, 1, KEY_X}}, 182},     // the pause binding is not one of bindings 0..5
  };
  for (const auto& c : cases) {
    // gameflag[40] starts at 99 in every case, so reading 0 afterwards shows that the scene itself
    // wrote it on the way out.
    gameflag[40] = 99;
    int drawn = 0;
    // The -1 asks for no quit request, so only the presses or the timer can end the scene. The
    // callback runs once per frame, and RunScene returns the number of frames that ran.
    const int frames = RunScene(logo_main, SCENE_LOGO, c.presses, -1, [&](int) {
      // Both opposite corners must show the logo colour, so a frame that draws only part of the
      // screen is not counted.
      if (ScreenPixel(5, 5) == FC_A_LOGO && ScreenPixel(315, 235) == FC_A_LOGO) drawn++;
    });
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(drawn, c.frames) << "the logo is drawn on every frame, the last one included";
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_EQ(gameflag[40], 0);
  }
}

// The quit request is made at frame 3, with no keys pressed.
TEST_F(LogoScene, QuitRequestEndsTheProgram) {
  RunScene(logo_main, SCENE_LOGO, {}, 3);
  EXPECT_EQ(g_scene, SCENE_QUIT);
}

// Stages 1..10 map to area 1, 11..20 to area 2, and so on up to 41..50 for area 5. For example,
// stage 31 falls in the fourth block of ten and gives area 4. Any stage outside 1..50, including
// 0, negatives and INT32_MIN, draws nothing, so every sample stays 0.
TEST_F(DemoScene, DrawsTheAreaOfTheStageNumber) {
  struct Case { int32_t stage; int area; } cases[] = {
    {1, 1}, {10, 1}, {11, 2}, {31, 4}, {40, 4}, {41, 5}, {50, 5}, {0, 0}, {51, 0}, {-5, 0}, {INT32_MIN, 0},
  };
  for (const auto& c : cases) {
    gameflag[120] = c.stage;
    int back = -2, mesh = -2, picture = -2, overlap = -2;
    // OK at frame 3 ends the scene, and frame 2 is sampled while the scene is still drawing.
    RunScene(demo_main, SCENE_DEMO, {{3, 3, KEY_OK}}, -1, [&](int f) {
      if (f != 2) return;
      back = ScreenPixel(5, 5);
      mesh = ScreenPixel(MARK_MESH, MARK_MESH);
      picture = ScreenPixel(MARK_DEMO, MARK_DEMO);
      overlap = ScreenPixel(130, 130);
    });
    EXPECT_EQ(g_scene, SCENE_ACT) << c.stage;
    if (c.area == 0) {
      EXPECT_EQ(back, 0) << c.stage;
      EXPECT_EQ(mesh, 0) << c.stage;
      EXPECT_EQ(picture, 0) << c.stage;
    } else {
      EXPECT_EQ(back, FC_BACK0 + c.area) << c.stage;
      EXPECT_EQ(mesh, FC_MESH) << c.stage;
      EXPECT_EQ(picture, FC_DEMO0 + c.area) << c.stage;
      EXPECT_EQ(overlap, FC_DEMO0 + c.area) << "the picture lies over the mesh";
    }
  }
}

// A press made at frame n is seen in frame n + 1. So up at 2 and down at 5 play effect 5 in frames
// 3 and 6. Left at 8 and right at 11 play nothing and do not leave. Cancel at 14 leaves, so 15
// frames run.
TEST_F(DemoScene, UpAndDownOnlyPlayTheCursorEffectAndCancelAlsoStarts) {
  gameflag[120] = 21;
  std::vector<int> effectFrames;
  const int frames = RunScene(demo_main, SCENE_DEMO,
                              {{2, 2, KEY_UP}, {5, 5, KEY_DOWN}, {8, 8, KEY_LEFT}, {11, 11, KEY_RIGHT},
                               {14, 14, KEY_CANCEL}},
                              -1, [&](int f) {
                                if (EffectPlaying(5)) effectFrames.push_back(f);
                                // Stopping every effect after each sample means EffectPlaying sees
                                // only effects started in the next frame.
                                soundStopSeAll();
                              });
  EXPECT_EQ(effectFrames, (std::vector<int>{3, 6}));
  EXPECT_EQ(frames, 15);
  EXPECT_EQ(g_scene, SCENE_ACT);
}

TEST_F(DemoScene, StartsTheTitleMusicOnlyAfterAStageClear) {
  ASSERT_TRUE(soundMusicLoaded(0)) << "the built music tracks are missing";
  // Entered with no music playing: request 1 (from the title) starts none, request 0
  // (after a clear) starts music 0.
  for (int request : {1, 0}) {
    // The music is stopped first, so any track playing in frame 2 was started by the demo itself.
    soundStopBgm(0);
    gameflag[70] = request;
    gameflag[120] = 11;
    bool playing = false;
    RunScene(demo_main, SCENE_DEMO, {{3, 3, KEY_OK}}, -1, [&](int f) {
      if (f == 2) playing = soundMusicPlaying();
    });
    EXPECT_EQ(playing, request == 0) << request;
    EXPECT_FALSE(soundMusicPlaying()) << "the release stops the music";
  }
  // Music 0 is already playing on entry with request 1, which checks that the demo keeps a track
  // it did not start.
  soundPlayBgm(0);
  gameflag[70] = 1;
  bool kept = false;
  RunScene(demo_main, SCENE_DEMO, {{3, 3, KEY_OK}}, -1, [&](int f) {
    if (f == 2) kept = soundMusicPlaying();
  });
  EXPECT_TRUE(kept) << "the title's music goes on through the demo";
}

// Page shown in a frame: the picture's colour, or the background seen through its hole.
struct Shown { int picture, back; };

std::vector<Shown> RunEnding(const std::vector<Press>& presses, int quitFrame, int* frames) {
  // Entry 0 is a placeholder, so shown[f] holds the sample taken in frame f.
  std::vector<Shown> shown(1, Shown{-1, -1});
  *frames = RunScene(ending_main, SCENE_ENDING, presses, quitFrame, [&](int) {
    shown.push_back(Shown{ScreenPixel(100, 100), ScreenPixel(END_HOLE, END_HOLE)});
  });
  return shown;
}

// The pages change every 751 frames, at frames 1, 762, 1513 and 2264. Picture 2 and background 2
// appear only when all 50 secrets of the current world are found. For world 2 those are entries
// 451..500, so world 1's secrets are not enough.
TEST_F(EndingScene, PagesAdvanceByTimeAndTheLastWaitsForAKey) {
  struct Case {
    const char* name;
    int world;                  // gameflag[126]
    int secretBase;             // secrets found at secretBase + 1 .. secretBase + count
    int count;
    std::vector<int> pages;     // end/k.bmp of each page
    std::vector<int> firstFrames;
    int back;
  } cases[] = {
    {"49 secrets", 0, 400, 49, {1, 4, 5}, {1, 762, 1513}, FC_END_BACK1},
    {"all secrets", 0, 400, 50, {2, 3, 4, 5}, {1, 762, 1513, 2264}, FC_END_BACK2},
    {"world 2, all its secrets", 1, 450, 50, {2, 3, 4, 5}, {1, 762, 1513, 2264}, FC_END_BACK2},
    {"world 2, only world 1's secrets", 1, 400, 50, {1, 4, 5}, {1, 762, 1513}, FC_END_BACK1},
  };
  for (const auto& c : cases) {
    // Entries 401..500 are cleared for both worlds before each case, so flags from an earlier case
    // do not carry over.
    for (int i = 401; i <= 500; i++) gameflag[i] = 0;
    for (int s = 1; s <= c.count; s++) gameflag[c.secretBase + s] = 1;
    gameflag[126] = c.world;
    // The entry is preset to 1, yet the first frame that sees 1 must be the last page's. So the
    // scene clears it on entry and sets it again only when the last page is shown.
    gameflag[100] = 1;
    int seenFrame = -1;
    const int last = c.firstFrames.back();
    std::vector<Shown> shown(1, Shown{-1, -1});
    // The key is pressed 100 frames after the last page appears, so the scene runs last + 101
    // frames.
    const int frames = RunScene(ending_main, SCENE_ENDING, {{last + 100, last + 100, KEY_UP}}, -1, [&](int f) {
      shown.push_back(Shown{ScreenPixel(100, 100), ScreenPixel(END_HOLE, END_HOLE)});
      if (seenFrame < 0 && gameflag[100] == 1) seenFrame = f;
    });
    EXPECT_EQ(frames, last + 101) << c.name;
    EXPECT_EQ(seenFrame, last) << c.name;
    EXPECT_EQ(g_scene, SCENE_TITLE) << c.name;
    EXPECT_EQ(gameflag[40], 0) << c.name;
    for (size_t p = 0; p < c.pages.size(); p++) {
      const int first = c.firstFrames[p];
      EXPECT_EQ(shown[first].picture, FC_END_PAGE0 + c.pages[p]) << c.name << " page " << p;
      EXPECT_EQ(shown[first].back, c.back) << c.name << " page " << p;
      // The frame just before each change still shows the previous page, which pins every change
      // to its exact frame.
      if (first > 1) {
        EXPECT_EQ(shown[first - 1].picture, FC_END_PAGE0 + c.pages[p - 1]) << c.name << " page " << p;
      }
    }
    EXPECT_EQ(shown[last + 100].picture, FC_END_PAGE0 + 5) << c.name;
  }
}

// With no secrets set, the pages are pictures 1, 4 and 5. Up at 2 leaves page 0 in place, shown in
// frame 5. Each Y push advances one page in the next frame, and up on the last page leaves at
// frame 31.
TEST_F(EndingScene, KeysTurnPagesBeforeTheLastAndLeaveAfterIt) {
  int frames = 0;
  // Up on page 0 does nothing; binding 5 twice brings the last page; up then leaves.
  auto shown = RunEnding({{2, 2, KEY_UP}, {10, 10, KEY_Y}, {20, 20, KEY_Y}, {30, 30, KEY_UP}}, -1, &frames);
  EXPECT_EQ(frames, 31);
  EXPECT_EQ(shown[5].picture, FC_END_PAGE0 + 1);
  EXPECT_EQ(shown[11].picture, FC_END_PAGE0 + 4);
  EXPECT_EQ(shown[21].picture, FC_END_PAGE0 + 5);
  EXPECT_EQ(g_scene, SCENE_TITLE);
  EXPECT_EQ(gameflag[100], 1);
}

// The quit request at 1600 ends the run, since the last page only waits for a key.
TEST_F(EndingScene, APushAsTheTimerReachesTheLastPageStaysOnIt) {
  int frames = 0;
  // The timer moves to the last page at frame 1512; the push reaches the keys of 1513.
  auto shown = RunEnding({{1512, 1512, KEY_OK}}, 1600, &frames);
  EXPECT_EQ(frames, 1600);
  EXPECT_EQ(shown[1512].picture, FC_END_PAGE0 + 4);
  EXPECT_EQ(shown[1514].picture, FC_END_PAGE0 + 5);
  EXPECT_EQ(shown[1599].picture, FC_END_PAGE0 + 5);
  EXPECT_EQ(gameflag[100], 1);
}

// The entry is preset to 1 and still reads 0 after a quit at frame 100, before the last page at
// 1513 is reached.
TEST_F(EndingScene, QuitBeforeTheLastPageLeavesTheEndingUnseen) {
  gameflag[100] = 1;
  int frames = 0;
  RunEnding({}, 100, &frames);
  EXPECT_EQ(g_scene, SCENE_QUIT);
  EXPECT_EQ(gameflag[100], 0);
}

}  // namespace
