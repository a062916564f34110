// The music of every front-end scene on the real scene pattern: which track plays
// once the scene has started, given what played when it was entered, and what is
// left playing after its release.
#include <gtest/gtest.h>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/front_fixture.h"

namespace {

using FrontMusic = FrontTest;

TEST_F(FrontMusic, EachSceneStartsKeepsOrStopsItsMusic) {
  ASSERT_TRUE(soundMusicLoaded(0) && soundMusicLoaded(6)) << "the built music tracks are missing";
  struct Case {
    const char* name;
    void (*main)();
    int scene;
    int request;  // gameflag[70], the area-music request
    int stage;    // gameflag[120]
    int before;   // track playing on entry, -1 none
    int during;   // track playing in the scene's second frame
    int after;    // track playing after its release
  } cases[] = {
    {"logo", logo_main, SCENE_LOGO, 0, 1, 3, -1, -1},
    {"title", title_main, SCENE_TITLE, 0, 1, -1, 0, 0},          // the release leaves it on
    {"title over another", title_main, SCENE_TITLE, 1, 1, 3, 0, 0},
    {"select after a stage", stageselect_main, SCENE_STAGESELECT, 0, 1, 3, 0, -1},
    {"select from the title", stageselect_main, SCENE_STAGESELECT, 1, 1, 3, 3, -1},
    {"options", option_main, SCENE_OPTION, 0, 1, 0, 0, -1},      // the title's music goes on
    {"options in silence", option_main, SCENE_OPTION, 0, 1, -1, -1, -1},
    {"ending", ending_main, SCENE_ENDING, 0, 1, 0, 6, -1},
    {"demo after a clear", demo_main, SCENE_DEMO, 0, 11, 3, 0, -1},
    {"demo from the title", demo_main, SCENE_DEMO, 1, 11, 3, 3, -1},
    {"demo of no area", demo_main, SCENE_DEMO, 0, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    soundStopBgm(0);
    if (c.before >= 0) soundPlayBgm(c.before);
    ASSERT_EQ(soundMusicTrack(), c.before);
    gameflag[70] = c.request;
    gameflag[120] = c.stage;
    int during = -2;
    RunScene(c.main, c.scene, {}, 4, [&](int f) {
      if (f == 2) during = soundMusicTrack();
    });
    EXPECT_EQ(during, c.during);
    EXPECT_EQ(soundMusicTrack(), c.after);
  }
}

}  // namespace
