// The real program in a real X window (Xvfb): real key presses through the X server
// reach the title menu, and leaving through its quit row writes save/config.
// Skipped where Xvfb, xdotool or the built program are missing; desktop build only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/front_fixture.h"
#include "support/harness.h"

// The handheld build runs full screen and hands over to its menu program at exit.
#ifndef TG_GP2X
namespace {

bool OnPath(const char* tool) {
  const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return system(cmd.c_str()) == 0;
}

std::string ProgramPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  std::string dir(buf);
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../tumblegate";
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& display) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Waits up to `seconds` for pid; its exit status, or -1 when it is still running.
int WaitFor(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void Stop(pid_t pid) {
  if (pid <= 0 || WaitFor(pid, 0) != -1) return;
  kill(pid, SIGTERM);
  if (WaitFor(pid, 3) == -1) {
    kill(pid, SIGKILL);
    WaitFor(pid, 3);
  }
}

int X(const std::string& display, const std::string& args) {
  const std::string cmd = "export DISPLAY=" + display + "; " + args + " >/dev/null 2>&1 </dev/null";
  return system(cmd.c_str());
}

// One real key stroke: held long enough for the game's once-a-frame sampling to see it.
void Key(const std::string& display, const char* key) {
  X(display, std::string("xdotool keydown ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  X(display, std::string("xdotool keyup ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void Shot(const std::string& display, const char* name) {
  const char* dir = getenv("TG_SHOT_DIR");
  if (!dir || !OnPath("import")) return;
  // The window id is looked up first: import given no window waits for a mouse click.
  X(display, std::string("w=$(xdotool search --name Tumblegate | head -n 1) && [ -n \"$w\" ] && "
                         "timeout 10 import -window \"$w\" ") + dir + "/" + name + ".png");
}

TEST(RealWindow, KeysReachTheTitleMenuAndItsQuitRowWritesTheConfig) {
  const std::string program = ProgramPath();
  if (!OnPath("Xvfb") || !OnPath("xdotool") || access(program.c_str(), X_OK) != 0)
    GTEST_SKIP() << "needs Xvfb, xdotool and the built program";
  TestDir dir;
  const std::string display = ":" + std::to_string(200 + getpid() % 700);
  const pid_t xvfb = Spawn({"Xvfb", display, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, "");
  pid_t game = -1;
  bool windowSeen = false;
  for (int i = 0; i < 50 && X(display, "xdotool getmouselocation") != 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  game = Spawn({program}, display);
  windowSeen = X(display, "timeout 20 xdotool search --sync --name Tumblegate") == 0;
  if (windowSeen) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shot(display, "logo");
    Key(display, "z");                  // a bound key ends the logo
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Shot(display, "title");
    Key(display, "Up");                 // row 0 wraps to the quit row
    Shot(display, "title-quit-row");
    Key(display, "z");                  // OK on the quit row
  }
  const int status = game > 0 ? WaitFor(game, 10) : -1;
  Stop(game);
  Stop(xvfb);
  ASSERT_TRUE(windowSeen) << "the program's window never appeared";
  EXPECT_EQ(status, 0) << "the program did not end through the title's quit row";
  auto cfg = ReadInts("save/config");
  ASSERT_EQ(cfg.size(), 1024u);
  EXPECT_EQ(cfg[40], 10) << "scene-change code of the title's quit row";
  EXPECT_EQ(cfg[123], -1);
}

}  // namespace
#endif
