// Stored flag values outside their ranges across the front end: a world selector
// other than 1 means world 1 everywhere (only the title's logo sheet asks for any
// non-zero value), and wild stage numbers and records stay inside the tables.
#include <gtest/gtest.h>

#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/front_fixture.h"

namespace {

using WildValues = FrontTest;

TEST_F(WildValues, AnyWorldSelectorButOneIsWorldOne) {
  gameflag[120] = 4;
  gameflag[204] = 1020304;
  gameflag[254] = 1090909;
  gameflag[404] = 1;
  for (int m = 401; m <= 450; m++) gameflag[m] = 1;   // world 1 has every secret
  for (int32_t world : {2, -1, INT32_MIN, INT32_MAX}) {
    gameflag[126] = world;
    int titleTime = -2, logo = -2;
    RunScene(title_main, SCENE_TITLE, {}, 101, [&](int f) {
      if (f == 1) titleTime = ReadNumber(50, 230, 2) * 10000 + ReadNumber(80, 230, 2) * 100 + ReadNumber(110, 230, 2);
      if (f == 100) logo = ScreenPixel(290, 60);
    });
    EXPECT_EQ(titleTime, 20304) << world;
    EXPECT_EQ(logo, FC_LOGO_URA) << "the logo sheet follows any non-zero selector";

    int selectTime = -2, secret = -2;
    RunScene(stageselect_main, SCENE_STAGESELECT, {}, 2, [&](int f) {
      if (f != 1) return;
      selectTime = ReadNumber(190, 148, 2) * 10000 + ReadNumber(220, 148, 2) * 100 + ReadNumber(250, 148, 2);
      secret = ScreenPixel(28, 204);
    });
    EXPECT_EQ(selectTime, 20304) << world;
    EXPECT_EQ(secret, FC_MEDAL_SECRET) << world;

    int layout = -2, second = -2;
    RunScene(option_main, SCENE_OPTION, {}, 2, [&](int f) {
      if (f != 1) return;
      layout = ScreenPixel(MARK_LAYOUT_X, MARK_LAYOUT_Y);
      second = ReadNumber(190, 168, 4);
    });
    EXPECT_EQ(layout, FC_OPTION1) << world;
    EXPECT_EQ(second, -1) << "no world-2 totals";

    int back = -2;
    RunScene(ending_main, SCENE_ENDING, {}, 2, [&](int f) { if (f == 1) back = ScreenPixel(END_HOLE, END_HOLE); });
    EXPECT_EQ(back, FC_END_BACK2) << "world 1's fifty secrets give the long ending";

    remove("save/work.sav");
    gameflag[123] = -1;
    RunScene(title_main, SCENE_TITLE, {{2, 2, KEY_OK}}, 10);
    auto work = ReadInts("save/work.sav");
    ASSERT_EQ(work.size(), 1024u);
    EXPECT_EQ(work[2], 1) << world;
  }
}

}  // namespace
