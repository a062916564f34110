// The options' keys page on the real scene loop: a keyboard key rebound by pressing
// it is written to keys.conf and then plays the stage; a binding that would leave
// a menu without a key is refused with the file untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "kit/keymap.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/act_fixture.h"
#include "support/front_fixture.h"

namespace {

#ifndef TG_GP2X
// From the main page: down to KEYS and open it, then down to `row` on the keys page
// and right to `col`, and OK: the page waits for the key. Returns the frame the
// waiting starts on.
int ToKeyCell(std::vector<Press>* p, int row, int col) {
  int f = 1;
  for (int i = 0; i < 6; i++, f += 2) p->push_back({f, f, KEY_DOWN});
  p->push_back({f, f, KEY_OK});
  f += 2;
  for (int i = 0; i < row; i++, f += 2) p->push_back({f, f, KEY_DOWN});
  for (int i = 0; i < col; i++, f += 2) p->push_back({f, f, KEY_RIGHT});
  p->push_back({f, f, KEY_OK});
  return f + 2;
}

// Runs the options with the presses, pressing keyboard key `code` on frame `at`.
void RunWithRawKey(const std::vector<Press>& p, int at, int code, int quit, const FrameCheck& check = nullptr) {
  RunScene(option_main, SCENE_OPTION, p, quit, [&](int f) {
    ScriptDevicesNow()->code[code] = f == at ? 1 : 0;
    if (check) check(f);
  });
}

std::string ReadText(const std::string& path) {
  auto b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

TEST(OptionKeys, AReboundKeyboardKeyJumpsInTheStage) {
  TestDir dir(false);
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  st.write(1, 3);
  WriteSuspend(1, 3);
  const int space = KeyCodeFromName("space"), x = KeyCodeFromName("x");
  for (bool viaSpace : {true, false}) {
    int highest = -1, start = -1, first = -1;
    RunAct({}, [&](int frame) {
      if (first < 0) first = frame;
      const int f = frame - first;
      ScriptDevices* dev = ScriptDevicesNow();
      dev->code[space] = viaSpace && f >= 20 && f < 30;
      dev->code[x] = !viaSpace && f >= 20 && f < 30;
      if (f == 19) start = player[PLAYER_Y];
      if (f > 19 && player[PLAYER_Y] > highest) highest = player[PLAYER_Y];   // y counts upward
      return f < 60;
    }, [&] {
      // Jump's first key (X) becomes Space through the keys page.
      WriteFrontFixture();
      std::vector<Press> p;
      const int at = ToKeyCell(&p, 5, 0);
      RunWithRawKey(p, at, space, at + 4);
      gameflag[GF_QUICK_START] = 1;
    });
    const std::string conf = ReadText("keys.conf");
    EXPECT_NE(conf.find("space = y\n"), std::string::npos) << conf;
    EXPECT_EQ(conf.find("\nx = "), std::string::npos) << conf;
    EXPECT_EQ(highest > start, viaSpace) << "Space jumps, X no longer does";
  }
}

// Taking Z (menu OK's only key) for the up action would leave OK without a key;
// binding OK's pad button to cancel's would make them one key. Both are refused.
TEST(OptionKeys, ALockOutIsRefusedAndExplained) {
  TestDir dir(false);
  WriteFrontFixture();
  ScriptSetJoystick(1);
  StartProgram();
  {
    std::vector<Press> p;
    const int at = ToKeyCell(&p, 0, 0);
    bool refused = false, noticed = false;
    RunWithRawKey(p, at, KeyCodeFromName("z"), at + 6, [&](int f) {
      if (f >= at && f <= at + 2 && EffectPlaying(4)) refused = true;
      if (f == at + 3)
        for (int xx = 40; xx < 280 && !noticed; xx++) noticed = ScreenPixel(xx, 203) == FC_TEXT0 + 1;
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(noticed) << "the reason is written on the page";
    EXPECT_TRUE(ReadFileBytes("keys.conf").empty());
  }
  {
    std::vector<Press> p;
    const int at = ToKeyCell(&p, 7, 2);   // OK, pad column
    RunScene(option_main, SCENE_OPTION, p, at + 6, [&](int f) {
      ScriptDevicesNow()->button[1] = f == at ? 1 : 0;   // joystick button 1 feeds cancel's key
    });
    EXPECT_EQ(gameflag[GF_BIND_OK], 0);
    EXPECT_EQ(MenuOKKey(), KEY_OK);
  }
  TearDownProgram();
}
#endif

}  // namespace
