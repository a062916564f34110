// The debug switches of debug.txt in scene 2: the overlay of internal numbers in every
// sub-state of the stage, and the shortened start and clear productions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

StageFile WallStage() {
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  for (int r = 0; r < 75; r++) st.set(2, r, 105);  // a wall to turn the stage against
  st.info(INFO_TILESET, 1);
  return st;
}

void WriteDebug(const std::string& text) { WriteFileBytes("debug.txt", text.data(), text.size()); }

// The number drawn as 8 digits at (10, y), or -1 when a cell holds no digit.
int OverlayNumber(int y) {
  int v = 0;
  for (int i = 0; i < 8; i++) {
    int p = ScreenPixel(10 + 10 * i + 4, y + 4);
    if (p < 10 || p > 19) return -1;
    v = 10 * v + (p - 10);
  }
  return v;
}

TEST(ActDebug, OverlayShowsTheNumbersInEverySubState) {
  TestDir dir(false);
  WriteTestPalette();
  WriteFontSheet();
  WriteFlat("image/bak/1_256.bmp", 30);
  WriteDebug("DebugDisp=1\n");
  WallStage().write(1, 1);
  WriteSuspend(1, 1);
  const int kPause = ACT_KEY_PAUSE, kRotate = ACT_KEY_ROTATE;
  // Banner frames 1..179, then turning the stage, then the pause window.
  std::vector<int> snacks(400, -1), cutin(400, -1), view(400, -1), sns(400, -1);
  FlowRun run;
  run.presses = {{185, 300, KEY_LEFT}, {230, 300, kRotate}, {330, 330, kPause}};
  run.setup = [] { gameflag[GF_QUICK_START] = 0; };
  run.each = [&](int f) {
    if (f == 100) player[PLAYER_CUTIN_KIND] = -5;  // shown without its sign
    snacks[f] = OverlayNumber(20);
    cutin[f] = OverlayNumber(10);
    view[f] = OverlayNumber(30);
    sns[f] = sn;
    return f < 360;
  };
  RunFlow(run);
  int seen[7] = {0};
  for (int f = 1; f <= 360; f++) {
    if (sns[f] < 0 || sns[f] > 6) continue;
    EXPECT_EQ(snacks[f], 1) << "frame " << f << " sub-state " << sns[f];
    seen[sns[f]]++;
    if (sns[f] == SN_ROTATE) {
      EXPECT_GT(view[f], 0) << f;
      EXPECT_LE(view[f], 90) << f;
    }
  }
  EXPECT_GT(seen[SN_START], 0);
  EXPECT_GT(seen[SN_PLAY], 0);
  EXPECT_GT(seen[SN_ROTATE], 0);
  EXPECT_GT(seen[SN_PAUSE], 0);
  EXPECT_EQ(cutin[101], 5);
}

TEST(ActDebug, NoOverlayWithoutTheKey) {
  for (const char* text : {"", "DebugDisp=0\n"}) {
    TestDir dir(false);
    WriteTestPalette();
    WriteFontSheet();
    WriteFlat("image/bak/1_256.bmp", 30);
    if (*text) WriteDebug(text);
    WallStage().write(1, 1);
    WriteSuspend(1, 1);
    int shown = -2;
    FlowRun run;
    run.setup = [] { gameflag[GF_QUICK_START] = 1; };
    run.each = [&](int f) {
      shown = OverlayNumber(20);
      return f < 10;
    };
    RunFlow(run);
    EXPECT_EQ(shown, -1) << text;
  }
}

// DebugStageProduction: play from the second frame, and a clear that confirms itself
// on its second frame with everything a confirmed clear does.
TEST(ActDebug, StageProductionShortensStartAndClear) {
  struct Case { const char* text; int playFrom; bool shortClear; } cases[] = {
    {"DebugStageProduction=1\n", 2, true},
    {"DebugStageProduction=0\n", 180, false},
    {"DebugStageProduction=-1\n", 180, false},
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    WriteDebug(c.text);
    WallStage().write(1, 10);
    WriteSuspend(1, 10);
    int playFrom = -1;
    FlowRun run;
    run.setup = [] { gameflag[GF_QUICK_START] = 0; };
    run.each = [&](int f) {
      if (sn == SN_PLAY && playFrom < 0) {
        playFrom = f;
        StartClear();
      }
      return f < 500;
    };
    FlowResult r = RunFlow(run);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(playFrom, c.playFrom);
    if (c.shortClear) {
      EXPECT_EQ(r.leaveFrame, r.clearFrame + 1);  // clear frames 1 and 2
      EXPECT_EQ(r.nextScene, SCENE_DEMO);          // 10 -> 11 opens an area: an ordinary confirmed clear
      EXPECT_EQ(ReadFileInts("save/work.sav")[SAVE_STAGE], 11);
      EXPECT_EQ(ReadFileInts("replay/1/replay_data_w_10.dat").size(), 36000u);
    } else {
      EXPECT_EQ(r.leaveFrame, -1);  // waits for OK
    }
  }
}

}  // namespace
