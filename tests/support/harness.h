// Test harness: a throw-away runtime folder per test, the scripted seam, key
// presses by key index on either build, and the whole program or one scene run
// headless.
#pragma once
#include <string>
#include <vector>

#include "kit/sys_script.h"

// A fresh folder with save/, config/, replay/0..2 and the built data linked in
// (image/, sound/, data/ when the build produced them); the process works there.
class TestDir {
 public:
  explicit TestDir(bool withData = true);
  ~TestDir();
  const std::string& path() const { return path_; }
 private:
  std::string path_;
  std::string old_;
};

// Sets the devices so that key index k (0..19) is held or released, through the
// device the build reads (keyboard or joystick button on the desktop, handheld button).
void HoldKey(ScriptDevices* dev, int key, bool held);

// Frames between a scripted quit and the end of the run: the window's close ends
// the frame it arrives in, the handheld's quit chord is seen by the next frame.
#ifdef TG_GP2X
enum { QUIT_LAG = 1 };
#else
enum { QUIT_LAG = 0 };
#endif

// One scripted key press: key index held from frame `from` to frame `to` inclusive.
struct Press { int from, to, key; };

// Sets the devices for the frames after `frame`: every key index a press holds on
// frame + 1 (the next KeyInput) is held, every other key released.
void HoldPresses(const std::vector<Press>& presses, int frame, ScriptDevices* dev);

// Runs the whole program (SDL_main) on scripted input; quits at quitFrame.
int RunProgram(const std::vector<Press>& presses, int quitFrame, int argc = 1);

// Brings up video, kit, flag table and sounds as the program does, without the
// scene loop; TearDownProgram is the orderly shutdown.
void StartProgram();
void TearDownProgram();

// Feeds a press list to the scripted seam (used by RunProgram; usable with any loop).
void ScriptPresses(const std::vector<Press>& presses);

std::vector<char> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const void* data, size_t len);
