// Keys, frame pacing, play time and system keys through the scripted seam.
#include <gtest/gtest.h>

#include <SDL.h>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "kit/sys_script.h"
#include "shell/init.h"
#include "support/harness.h"

namespace {

class Input : public ::testing::Test {
 protected:
  TestDir dir{false};
  ScriptDevices* dev = nullptr;
  void SetUp() override {
    ResetGameFlag();
    // The scripted joystick is configured before FunctionInit runs, and the device state is
    // fetched after it.
    ScriptSetJoystick(1);
    FunctionInit();
    dev = ScriptDevicesNow();
  }
  // The audio device is open (FunctionInit): close it before the process ends, so
  // the mixer thread never runs during exit.
  void TearDown() override {
    soundRelease();
    SDL_Quit();
  }
};

TEST_F(Input, PushOnlyOnTheFirstOfThreeSamples) {
  HoldKey(dev, KEY_A, true);
  int push[3], press[3];
  for (int i = 0; i < 3; i++) {
    // Each KeyInput call takes one sample: push is 1 only on the sample where the key goes from up
    // to down, while press stays 1 on all three samples.
    KeyInput();
    push[i] = IsPushKey(KEY_A);
    press[i] = IsPressKey(KEY_A);
  }
  EXPECT_EQ(push[0], 1);
  EXPECT_EQ(push[1], 0);
  EXPECT_EQ(push[2], 0);
  EXPECT_EQ(press[0] + press[1] + press[2], 3);
  HoldKey(dev, KEY_A, false);
  KeyInput();
  EXPECT_EQ(IsPressKey(KEY_A), 0);
  // Out-of-range indices, whether negative or far past the table, return 0.
  EXPECT_EQ(IsPushKey(-1), 0);
  EXPECT_EQ(IsPressKey(20), 0);
  EXPECT_EQ(IsPressKey(1000000), 0);
}

#ifndef TG_GP2X
TEST_F(Input, DesktopKeyboardAndJoystickShareKeys) {
  dev->key[SK_Z] = 1;
  dev->button[0] = 1;
  KeyInput();
  EXPECT_EQ(IsPushKey(KEY_A), 1);
  // Z and joystick button 0 both feed KEY_A: releasing Z while the button is still held keeps A
  // pressed but gives no new push.
  dev->key[SK_Z] = 0;
  KeyInput();
  EXPECT_EQ(IsPressKey(KEY_A), 1);
  EXPECT_EQ(IsPushKey(KEY_A), 0);

  // Diagonal past both thresholds; exactly the threshold is not pressed.
  dev->axis[0] = 20000;
  dev->axis[1] = -20000;
  KeyInput();
  EXPECT_EQ(IsPressKey(KEY_RIGHT), 1);
  EXPECT_EQ(IsPressKey(KEY_UP), 1);
  EXPECT_EQ(IsPressKey(KEY_LEFT) + IsPressKey(KEY_DOWN), 0);
  // 16384 is exactly the threshold, so an axis must go strictly past it to press a direction.
  dev->axis[0] = 16384;
  dev->axis[1] = -16384;
  KeyInput();
  EXPECT_EQ(IsPressKey(KEY_RIGHT) + IsPressKey(KEY_UP), 0);

  // Keyboard table: each source reaches its key index.
  struct { int sk, key; } keyboard[] = {
    {SK_KP8, KEY_UP}, {SK_KP2, KEY_DOWN}, {SK_KP4, KEY_LEFT}, {SK_KP6, KEY_RIGHT},
    {SK_X, KEY_Y}, {SK_C, KEY_X}, {SK_F1, KEY_VOLDOWN}, {SK_F2, KEY_VOLUP}, {SK_ESCAPE, KEY_QUIT},
  };
  for (const auto& k : keyboard) {
    *dev = ScriptDevices{};
    dev->key[k.sk] = 1;
    KeyInput();
    EXPECT_EQ(IsPressKey(k.key), 1) << k.sk;
  }
  // buttonKey[b] is the key index that button b feeds; button 0 feeds 12, which the last check
  // confirms is KEY_OK.
  const int buttonKey[10] = {12, 15, 14, 13, 11, 10, 17, 16, 9, 8};
  for (int b = 0; b < 10; b++) {
    *dev = ScriptDevices{};
    dev->button[b] = 1;
    KeyInput();
    EXPECT_EQ(IsPressKey(buttonKey[b]), 1) << b;
  }
  EXPECT_EQ(KEY_OK, 12);
}
#else
TEST_F(Input, HandheldButtonsDiagonalsAndOkKey) {
  dev->button[1] = 1;  // up-left
  KeyInput();
  EXPECT_EQ(IsPressKey(KEY_UP), 1);
  EXPECT_EQ(IsPressKey(KEY_LEFT), 1);
  EXPECT_EQ(IsPressKey(KEY_RIGHT) + IsPressKey(KEY_DOWN), 0);
  // Buttons 0 to 7 are the eight directions; each row holds the one or two key indices a button
  // sets, and a repeated index such as {0, 0} means a single key.
  const int diag[8][2] = {{0, 0}, {0, 2}, {2, 2}, {4, 2}, {4, 4}, {4, 6}, {6, 6}, {0, 6}};
  for (int b = 0; b < 8; b++) {
    *dev = ScriptDevices{};
    dev->button[b] = 1;
    KeyInput();
    for (int k = 0; k < 8; k++)
      EXPECT_EQ(IsPressKey(k), k == diag[b][0] || k == diag[b][1] ? 1 : 0) << b << " " << k;
  }
  // Buttons 8 to 18 each feed the key with the same index.
  for (int b = 8; b <= 18; b++) {
    *dev = ScriptDevices{};
    dev->button[b] = 1;
    KeyInput();
    EXPECT_EQ(IsPressKey(b), 1);
  }
  *dev = ScriptDevices{};
  dev->button[KEY_B] = 1;
  KeyInput();
  EXPECT_EQ(IsPushOKKey(), 1);
  EXPECT_EQ(KEY_OK, 13);
}

TEST_F(Input, HandheldQuitChordNeedsStartLAndR) {
  dev->button[KEY_START] = 1;
  dev->button[KEY_L] = 1;
  KeyInput();
  g_scene = SCENE_TITLE;
  // Start with L alone is not the quit chord: system_keys returns 1 and the scene stays unchanged.
  EXPECT_EQ(system_keys(), 1);
  EXPECT_EQ(g_scene, SCENE_TITLE);
  dev->button[KEY_R] = 1;
  KeyInput();
  EXPECT_EQ(system_keys(), 0);
  EXPECT_EQ(g_scene, SCENE_QUIT);
}
#endif

TEST_F(Input, PacingHoldsSixteenMillisecondsWithoutCatchUp) {
  // Later calls measure from the end of the previous wait on the scripted clock, not from this
  // first call.
  FPSWait();  // first frame sets the reference
  uint32_t t0 = ScriptClock();
  FPSWait();
  EXPECT_EQ(ScriptClock() - t0, 16u);
  ScriptAddWork(40);  // a slow frame
  uint32_t t1 = ScriptClock();
  // 40 ms of work overruns the 16 ms frame, so the call returns at once, and the next frame is
  // timed from then rather than shortened to catch up.
  FPSWait();
  EXPECT_EQ(ScriptClock(), t1) << "a late frame must not wait";
  FPSWait();
  EXPECT_EQ(ScriptClock() - t1, 16u) << "no catch-up after a late frame";
  ScriptAddWork(10);
  uint32_t t2 = ScriptClock();
  FPSWait();
  // 10 ms of work leaves 6 ms to wait.
  EXPECT_EQ(ScriptClock() - t2, 6u);
}

TEST_F(Input, PlayTimeCountsFramesAndStopsAtNineHundredNinetyNineHours) {
  // 3600 frames at 60 a second is one minute, so only the minutes entry becomes 1.
  for (int i = 0; i < 3600; i++) FPSWait();
  EXPECT_EQ(gameflag[107], 0);
  EXPECT_EQ(gameflag[108], 0);
  EXPECT_EQ(gameflag[109], 1);
  // One frame from the given frames, seconds, minutes, hours (entries 107..110).
  // Wild stored values (a damaged config) carry like 59 does and never overflow.
  struct { int32_t before[4], after[4]; } cases[] = {
    {{59, 59, 59, 999}, {0, 0, 0, 999}},
    {{2147483647, 0, 0, 0}, {0, 1, 0, 0}},
    {{59, 2147483647, 2147483647, 5}, {0, 0, 0, 6}},
  };
  for (const auto& c : cases) {
    // FPSWait adds one frame and carries upward, and each entry is checked after that single
    // frame.
    for (int k = 0; k < 4; k++) gameflag[107 + k] = c.before[k];
    FPSWait();
    for (int k = 0; k < 4; k++) EXPECT_EQ(gameflag[107 + k], c.after[k]) << "entry " << 107 + k;
  }
}

TEST_F(Input, VolumeKeysStepByTenWithinBounds) {
  struct { int start, key, end; } cases[] = {
    {125, KEY_VOLUP, 128}, {5, KEY_VOLDOWN, 0}, {128, KEY_VOLUP, 128}, {60, KEY_VOLDOWN, 50},
    {2147483647, KEY_VOLUP, 128}, {-2147483647 - 1, KEY_VOLDOWN, 0},
  };
  // Each case starts from a sample with nothing held, so the held volume key counts as a fresh
  // push; entry 60 steps by 10 and is clamped to 0..128, and even the int extremes clamp without
  // overflow.
  for (const auto& c : cases) {
    *dev = ScriptDevices{};
    KeyInput();
    gameflag[60] = c.start;
    HoldKey(dev, c.key, true);
    KeyInput();
    EXPECT_EQ(system_keys(), 1);
    EXPECT_EQ(gameflag[60], c.end) << c.start;
  }
}

#ifndef TG_GP2X
TEST_F(Input, QuitFromTheEscapeKeyOrTheWindowClose) {
  g_scene = SCENE_TITLE;
  HoldKey(dev, KEY_QUIT, true);
  KeyInput();
  // The quit key makes system_keys return 0 and sets the scene to SCENE_QUIT.
  EXPECT_EQ(system_keys(), 0);
  EXPECT_EQ(g_scene, SCENE_QUIT);

  *dev = ScriptDevices{};
  KeyInput();
  g_scene = SCENE_TITLE;
  // A window close is scheduled for the next frame; FPSWait advances to it, and system_keys then
  // reports the quit just as the key does.
  ScriptQuitAt(ScriptFrame() + 1);
  FPSWait();
  EXPECT_EQ(system_keys(), 0);
  EXPECT_EQ(g_scene, SCENE_QUIT);
}
#endif

}  // namespace
