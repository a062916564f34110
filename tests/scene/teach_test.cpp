// What the game teaches on screen, with the built data: the stage's name under the
// start banner and on the stage select, both from the stage text sheets the build
// draws from the stage sources, and world 2's own stage icons on the stage select.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "shell/keylabel.h"
#include "shell/scene.h"
#include "support/act_fixture.h"
#include "support/front_fixture.h"

namespace {

constexpr int kBand = 58;           // rows of one stage's band on a stage text sheet
constexpr int kSmallNameRow = 20;   // the small name's rows in the band

bool HaveStageText() {
  return !ReadFileBytes(std::string(TG_RUNTIME_DIR) + "/image/sys/stagetext1.bmp").empty();
}

// Share of the sheet's inked pixels in the w x h block at (sx, sy) of `slot` that the
// screen shows at (x, y); -1 when the block has too little ink to judge.
int Shown(int slot, int sx, int sy, int x, int y, int w, int h) {
  int inked = 0, same = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      const int p = SlotPixel(slot, sx + i, sy + j);
      if (p <= 0) continue;
      inked++;
      same += ScreenPixel(x + i, y + j) == p;
    }
  return inked < 50 ? -1 : 100 * same / inked;
}

// Where two stages' name bands differ, how many screen pixels at (x, y) agree with
// band a and how many with band b.
void Agreement(int a, int b, int x, int y, int* withA, int* withB) {
  *withA = *withB = 0;
  for (int j = 0; j < 20; j++)
    for (int i = 0; i < 320; i++) {
      const int pa = SlotPixel(SLOT_STAGETEXT, i, kBand * a + j), pb = SlotPixel(SLOT_STAGETEXT, i, kBand * b + j);
      if (pa == pb) continue;
      const int s = ScreenPixel(x + i, y + j);
      *withA += s == pa && pa > 0;
      *withB += s == pb && pb > 0;
    }
}

TEST(StageTeach, StartBannerShowsTheStageNameOfEachWorld) {
  if (!HaveStageText()) GTEST_SKIP() << "no stage text sheets in the data tree";
  struct Case { int world, n; } cases[] = {{1, 3}, {1, 50}, {2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world << "-" << c.n);
    TestDir dir;
    WriteSuspend(c.world, c.n);
    int own = -2, withOwn = -1, withOther = -1, during = -1, after = -1;
    RunAct({}, [&](int f) {
      if (f == 1) {
        during = sn;
        // the name's band is drawn centred under STAGE START, rows 112..131
        own = Shown(SLOT_STAGETEXT, 0, kBand * c.n, 0, 112, 320, 20);
        Agreement(c.n, c.n == 50 ? 49 : c.n + 1, 0, 112, &withOwn, &withOther);
      }
      if (f == 4) after = Shown(SLOT_STAGETEXT, 0, kBand * c.n, 0, 112, 320, 20);
      return f < 4;
    });
    EXPECT_EQ(during, SN_START);
    EXPECT_GE(own, 90) << "the stage's own name";
    EXPECT_GT(withOwn, 100);
    EXPECT_LT(withOther * 5, withOwn) << "not another stage's";
    EXPECT_LT(after, 50) << "the name goes with the banner";
  }
}

TEST(StageTeach, StageSelectShowsTheNameAndWorldTwoItsOwnIcons) {
  if (!HaveStageText()) GTEST_SKIP() << "no stage text sheets in the data tree";
  enum { SLOT_CUTIN = 6, SLOT_TEXT = 7, ICON_X = 250, ICON_Y = 180, NAME_X = 214, NAME_Y = 135 };
  struct Case { int32_t world_flag; int n, icon_y; } cases[] = {{0, 17, 160}, {1, 17, 320}, {1, 42, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world_flag << " " << c.n);
    TestDir dir;
    StartProgram();
    gameflag[GF_WORLD] = c.world_flag;
    gameflag[GF_STAGE] = c.n;
    gameflag[GF_FEWEST_ROT + (c.world_flag ? WORLD2_OFFSET : 0) + c.n] = 3;  // a clear shows the icon
    int icon = -2, otherWorld = -2, name = -2;
    RunScene(stageselect_main, SCENE_STAGESELECT, {}, 3, [&](int f) {
      if (f != 2) return;
      const int sx = 32 * ((c.n - 1) % 10), sy = 32 * ((c.n - 1) / 10);
      icon = Shown(SLOT_CUTIN, sx, c.icon_y + sy, ICON_X, ICON_Y, 32, 32);
      otherWorld = Shown(SLOT_CUTIN, sx, (c.icon_y == 160 ? 320 : 160) + sy, ICON_X, ICON_Y, 32, 32);
      name = Shown(SLOT_TEXT, 0, kBand * c.n + kSmallNameRow, NAME_X - 160, NAME_Y, 320, 10);
    });
    TearDownProgram();
    EXPECT_GE(icon, 95) << "the icon of the stage in its own world";
    EXPECT_LT(otherWorld, 60) << "not the other world's icon";
    EXPECT_GE(name, 95) << "the name of the stage under the cursor";
  }
}

// The jump sign of the tutorial names the key that jumps: the built-in X, or the key
// keys.conf binds instead, in the key font's large face for one letter and its small
// face for a longer name.
TEST(StageTeach, SignsNameTheKeysBound) {
  if (ReadFileBytes(std::string(TG_RUNTIME_DIR) + "/image/sys/keyfont.bmp").empty()) GTEST_SKIP() << "no key font";
  struct Case { const char* keys; const char* label; } cases[] = {
#ifdef TG_GP2X
    {nullptr, "B"},  // the handheld has no keyboard to rebind: its jump button
#else
    {nullptr, "X"},
    {"left = left\nright = right\nz = a\nw = y\n", "W"},
    {"left = left\nright = right\nz = a\nspace = y\n", "SPC"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestDir dir;
    if (c.keys) WriteFileBytes("keys.conf", c.keys, strlen(c.keys));
    WriteSuspend(0, 1);
    int checked = 0, wrong = 0;
    RunAct({}, [&](int f) {
      if (f != 3) return true;
      for (int r = 0; r < 75; r++)
        for (int col = 0; col < 75; col++) {
          if (map2[100 * r + col] != 134) continue;
          const int x = 32 * col - d_x, y = 32 * r - d_y;
          if (x < 0 || x + 32 > 320 || y < 12 || y + 32 > 140) continue;  // on screen, clear of the HUD
          // the glyphs as key_label_draw places them about the cap's centre (16, 10)
          const int n = static_cast<int>(strlen(c.label));
          for (int i = 0; i < n; i++) {
            const int g = c.label[i] - 32;
            const bool big = n == 1;
            const int w = big ? 14 : 6, h = big ? 14 : 8, sy = big ? 0 : 28;
            const int gx = big ? x + 16 - 7 : x + 16 - (6 * n - 1) / 2 + 6 * i, gy = big ? y + 10 - 7 : y + 10 - 4;
            for (int j = 0; j < h; j++)
              for (int k = 0; k < w; k++) {
                const int p = SlotPixel(SLOT_KEYFONT, w * g + k, sy + j);
                if (p <= 0) continue;
                checked++;
                wrong += ScreenPixel(gx + k, gy + j) != p;
              }
          }
        }
      return false;
    });
    EXPECT_GT(checked, 10);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
