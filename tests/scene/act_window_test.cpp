// Pause window through the real scene loop: resume, retry and quit with the files the
// stage release writes, the cursor wrap and its sound, Cancel deciding over OK, the
// stopped replay counter, and the cursor drawn under the menu picture.
#include <gtest/gtest.h>

#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"

namespace {

const int kPause = ACT_KEY_PAUSE;  // default pause binding 6
const int kOpen = 10;      // the window opens on the frame after this push

StageFile FloorStage() {
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  return st;
}

// Opens the window and then pushes the given keys one every four frames.
FlowRun PauseRun(const std::vector<int>& keys) {
  FlowRun run;
  run.presses = {{kOpen, kOpen, kPause}};
  int f = kOpen + 4;
  for (int k : keys) {
    run.presses.push_back({f, f, k});
    f += 4;
  }
  run.setup = [] { gameflag[GF_QUICK_START] = 1; };
  return run;
}

TEST(ActWindow, RetryAndQuitEndTheStageAndWriteTheSaveFiles) {
  struct Case { std::vector<int> keys; int fromSelect, scene, keep; } cases[] = {
    {{KEY_DOWN, KEY_OK}, 0, SCENE_ACT, 1},                   // retry keeps the music
    {{KEY_DOWN, KEY_DOWN, KEY_OK}, 0, SCENE_TITLE, 0},       // quit to the title
    {{KEY_UP, KEY_OK}, 1, SCENE_STAGESELECT, 0},             // up wraps to quit
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    FloorStage().write(1, 3);
    WriteSuspend(1, 3);
    FlowRun run = PauseRun(c.keys);
    run.setup = [&c] {
      gameflag[GF_QUICK_START] = 1;
      gameflag[GF_FROM_SELECT] = c.fromSelect;
      gameflag[GF_KEEP_MUSIC] = 0;
      gameflag[GF_BEST_TIME + 3] = 1234567;  // a value the defaults do not hold
    };
    int keep = -1;
    run.each = [&](int) {
      if (sn == SN_LEAVE) keep = gameflag[GF_KEEP_MUSIC];
      return true;
    };
    FlowResult r = RunFlow(run);
    SCOPED_TRACE(c.scene);
    EXPECT_EQ(r.nextScene, c.scene);
    EXPECT_EQ(keep, c.keep);
    std::vector<int32_t> config = ReadFileInts("save/config");
    std::vector<int32_t> rec = ReadFileInts("save/work.sav");
    std::vector<int32_t> items = ReadFileInts("save/item_wk.sav");
    ASSERT_EQ(config.size(), 1024u);
    ASSERT_EQ(rec.size(), 1024u);
    ASSERT_EQ(items.size(), 1024u);
    EXPECT_EQ(config[GF_BEST_TIME + 3], 1234567);
    EXPECT_EQ(rec[SAVE_STAGE], 3);
    EXPECT_EQ(rec[SAVE_WORLD], 1);
    EXPECT_EQ(rec[SAVE_HP], 1);
    EXPECT_EQ(rec[6], 3);  // entries the stage does not own are written back as read
    for (int32_t v : items) EXPECT_EQ(v, 0);
  }
}

TEST(ActWindow, CursorWrapsWithASoundAndCancelDecidesOverOk) {
  TestDir dir(false);
  ASSERT_TRUE(LinkSounds());
  FloorStage().write(1, 3);
  WriteSuspend(1, 3);
  // Up from row 0, down from row 2, then OK and Cancel together on the retry row.
  FlowRun run;
  run.presses = {{kOpen, kOpen, kPause}, {14, 14, KEY_UP}, {18, 18, KEY_DOWN},
                 {22, 22, KEY_DOWN}, {26, 26, KEY_OK}, {26, 26, KEY_CANCEL}};
  run.setup = [] { gameflag[GF_QUICK_START] = 1; };
  std::vector<int> rows, sns;
  int cursorSound = 0, timeAtOpen = -1, timeAtClose = -1;
  run.each = [&](int f) {
    rows.push_back(demo[0]);
    sns.push_back(sn);
    for (int ch = 0; ch < SOUND_CHANNELS; ch++)
      if (chunkChannel[ch] == SE_CURSOR) cursorSound++;
    if (f == kOpen + 1) timeAtOpen = replay_time;
    if (f == 26) timeAtClose = replay_time;
    return f < 30;
  };
  FlowResult r = RunFlow(run);
  EXPECT_EQ(sns[kOpen], SN_PAUSE);  // frame kOpen + 1
  EXPECT_EQ(rows[15 - 1], 2);       // up on row 0: row 2
  EXPECT_EQ(rows[19 - 1], 0);       // down on row 2: row 0
  EXPECT_EQ(rows[23 - 1], 1);
  EXPECT_EQ(sns[26], SN_PLAY);      // OK on retry with Cancel: back to play
  EXPECT_EQ(r.leaveFrame, -1);
  EXPECT_EQ(timeAtOpen, timeAtClose);  // the replay counter stands still
  EXPECT_GT(cursorSound, 0);
}

// OK and Cancel in one frame on the retry or quit row: the window closes and leaves
// nothing behind, so a later choice in the window ends the stage its own way.
TEST(ActWindow, CancelWithOkLeavesNoRetryOrQuitBehind) {
  struct Case { int okRow, laterRow, scene, keep; } cases[] = {
    {2, 1, SCENE_ACT, 1},    // quit row cancelled, later retry: the stage restarts
    {1, 2, SCENE_TITLE, 0},  // retry row cancelled, later quit: no music flag left
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    FloorStage().write(1, 3);
    WriteSuspend(1, 3);
    FlowRun run;
    run.presses = {{kOpen, kOpen, kPause}};
    int f = kOpen + 4;
    for (int i = 0; i < c.okRow; i++, f += 4) run.presses.push_back({f, f, KEY_DOWN});
    run.presses.push_back({f, f, KEY_OK});
    run.presses.push_back({f, f, KEY_CANCEL});
    const int cancelAt = f;
    f += 4;
    run.presses.push_back({f, f, kPause});
    f += 4;
    for (int i = 0; i < c.laterRow; i++, f += 4) run.presses.push_back({f, f, KEY_DOWN});
    run.presses.push_back({f, f, KEY_OK});
    run.setup = [] {
      gameflag[GF_QUICK_START] = 1;
      gameflag[GF_FROM_SELECT] = 0;
      gameflag[GF_KEEP_MUSIC] = 0;
    };
    int snAfterCancel = -1, sceneAfterCancel = -1, keepAfterCancel = -1, keep = -1;
    run.each = [&](int frame) {
      if (frame == cancelAt + 1) {
        snAfterCancel = sn;
        sceneAfterCancel = g_scene;
        keepAfterCancel = gameflag[GF_KEEP_MUSIC];
      }
      if (sn == SN_LEAVE) keep = gameflag[GF_KEEP_MUSIC];
      return true;
    };
    FlowResult r = RunFlow(run);
    SCOPED_TRACE(c.okRow);
    EXPECT_EQ(snAfterCancel, SN_PLAY);
    EXPECT_EQ(sceneAfterCancel, SCENE_ACT);
    EXPECT_EQ(keepAfterCancel, 0);
    EXPECT_EQ(r.nextScene, c.scene);
    EXPECT_EQ(keep, c.keep);
  }
}

TEST(ActWindow, CursorShowsThroughTheMenuAndAnimates) {
  TestDir dir(false);
  WriteTestPalette();
  WriteFlat("image/bak/1_256.bmp", 30);
  // Four 16x16 cursor frames of index 50..53; the menu is transparent (index 0)
  // except a band at the top.
  WriteSheet("image/title/scl.bmp", 64, 16, [](int x, int) { return 50 + x / 16; });
  WriteSheet("image/sys/menu.bmp", 320, 240, [](int, int y) { return y < 40 ? 90 : 0; });
  StageFile st = FloorStage();
  st.info(INFO_TILESET, 1);
  st.write(1, 3);
  WriteSuspend(1, 3);
  FlowRun run = PauseRun({KEY_DOWN});
  std::vector<int> row0, row1, band;
  run.each = [&](int f) {
    row0.push_back(ScreenPixel(108, 80));
    row1.push_back(ScreenPixel(108, 112));
    band.push_back(ScreenPixel(108, 10));
    return f < 60;
  };
  RunFlow(run);
  // Opened by frame 11's control step, drawn from frame 12 on: cursor counter 0..9
  // shows frame 0, 10..19 frame 1, ...
  EXPECT_EQ(row0[12 - 1], 50);
  EXPECT_EQ(row0[14 - 1], 50);
  EXPECT_EQ(row1[14 - 1], 30);       // not yet moved
  EXPECT_EQ(row1[15 - 1], 50);       // the down push: row 1, counter 3
  EXPECT_EQ(row1[21 - 1], 50);       // counter 9
  EXPECT_EQ(row1[22 - 1], 51);       // counter 10
  EXPECT_EQ(row1[42 - 1], 53);       // counter 30
  EXPECT_EQ(row1[51 - 1], 53);       // counter 39
  EXPECT_EQ(row1[52 - 1], 50);       // back to 0
  EXPECT_EQ(band[20 - 1], 90);       // the menu is drawn over everything
}

}  // namespace
