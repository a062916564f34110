/*
 * Sets up the per-test runtime folder and feeds scripted key presses to the headless program.
 * TestDir makes and later removes the folder through the headless folder helpers and resets the
 * scripted seam. HoldPresses turns a press list into device state for the frame after the one
 * given, one key index at a time through HoldKey. ScriptPresses keeps its list in file-level state
 * and hooks press_frame as the per-frame callback; RunProgram calls it before entering SDL_main.
 */
#include "support/harness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "headless/headless.h"
#include "kit/function.h"
#include "shell/init.h"

TestDir::TestDir(bool withData) {
  char buf[4096];
  // If getcwd fails the folder to go back to is ".".
  old_ = getcwd(buf, sizeof buf) ? buf : ".";
  path_ = hl_folder_make("tg_test", TG_RUNTIME_DIR, withData ? HF_RUNTIME : 0);
  // An empty path means the folder could not be made; the whole run aborts rather than testing in
  // the wrong folder.
  if (path_.empty()) std::abort();
  ScriptReset();
}

TestDir::~TestDir() {
  if (!hl_folder_remove(path_, old_)) fprintf(stderr, "could not remove %s\n", path_.c_str());
}

void HoldKey(ScriptDevices* dev, int key, bool held) {
  const uint8_t v = held ? 1 : 0;
#ifdef TG_GP2X
  // On the handheld a key index is the button number itself; indices outside the button range are
  // ignored.
  if (key >= 0 && key < SYS_JOY_BUTTONS) dev->button[key] = v;
#else
  switch (key) {
    case KEY_UP: dev->key[SK_UP] = v; break;
    case KEY_DOWN: dev->key[SK_DOWN] = v; break;
    case KEY_LEFT: dev->key[SK_LEFT] = v; break;
    case KEY_RIGHT: dev->key[SK_RIGHT] = v; break;
    // Face keys map to Z, X and C; B, R, L, Select and Start exist only as joystick buttons 3, 4,
    // 5, 8 and 9.
    case KEY_A: dev->key[SK_Z] = v; break;
    case KEY_Y: dev->key[SK_X] = v; break;
    case KEY_X: dev->key[SK_C] = v; break;
    case KEY_VOLUP: dev->key[SK_F2] = v; break;
    case KEY_VOLDOWN: dev->key[SK_F1] = v; break;
    case KEY_QUIT: dev->key[SK_ESCAPE] = v; break;
    case KEY_B: dev->button[3] = v; break;
    case KEY_R: dev->button[4] = v; break;
    case KEY_L: dev->button[5] = v; break;
    case KEY_SELECT: dev->button[8] = v; break;
    case KEY_START: dev->button[9] = v; break;
    default: break;
  }
#endif
}

static std::vector<Press> s_presses;

void HoldPresses(const std::vector<Press>& presses, int frame, ScriptDevices* dev) {
  // The devices set now are read by the next frame's KeyInput: a press {5, 7, k} holds k when
  // called with frames 4..6.
  const int next = frame + 1;
  for (int k = 0; k < KEY_COUNT; k++) {
    bool held = false;
    for (const Press& p : presses)
      if (p.key == k && next >= p.from && next <= p.to) held = true;
    HoldKey(dev, k, held);
  }
}

static void press_frame(int frame, ScriptDevices* dev, void*) { HoldPresses(s_presses, frame, dev); }

void ScriptPresses(const std::vector<Press>& presses) {
  s_presses = presses;
  bool joystick = false;
#ifdef TG_GP2X
  joystick = true;
#else
  for (const Press& p : presses)
    if (p.key == KEY_B || p.key == KEY_L || p.key == KEY_R || p.key == KEY_START || p.key == KEY_SELECT) joystick = true;
#endif
  if (joystick) ScriptSetJoystick(1);
  ScriptOnFrame(press_frame, nullptr);
  // Frame 0 is set up front so the program's first frame already sees presses starting at frame 1.
  press_frame(0, ScriptDevicesNow(), nullptr);
}

int RunProgram(const std::vector<Press>& presses, int quitFrame, int argc) {
  ScriptPresses(presses);
  ScriptQuitAt(quitFrame);
  char arg0[] = "tumblegate";
  char arg1[] = "";
  char* argv[] = {arg0, arg1, nullptr};
  // argc = 1 hides the empty second argument from SDL_main; argc = 2 passes it.
  return SDL_main(argc, argv);
}

void StartProgram() { ASSERT_EQ(hl_boot(HB_VIDEO), 0); }

void TearDownProgram() { hl_shutdown(); }

std::vector<char> ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const void* data, size_t len) {
  std::ofstream f(path, std::ios::binary);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(len));
}
