// Test build of the handheld program: the real start-up, scene loop, shutdown and SDL
// seam, except that joystick 0 is a script instead of the handheld's buttons, which the
// emulator cannot provide. Linked with -Wl,--wrap for the three functions below.
//
//   TG_PAD_QUIT_FRAME=N   hold START+L+R from the N-th presented frame on (default 3)
//   TG_FIRST_FRAME_LOG=F  append "first_frame_us <microseconds since the epoch>" to F
//                         when the first frame is presented
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "kit/function.h"

// The mangled names of SysJoyIsOpen(), SysJoyButton(int) and FlipScreen().
extern "C" {
int __real__Z12SysJoyIsOpenv();
int __real__Z12SysJoyButtoni(int button);
void __real__Z10FlipScreenv();
int __wrap__Z12SysJoyIsOpenv();
int __wrap__Z12SysJoyButtoni(int button);
void __wrap__Z10FlipScreenv();
}

static long s_frames;  // frames presented so far

static long quit_frame() {
  const char* v = std::getenv("TG_PAD_QUIT_FRAME");
  return v && *v ? std::strtol(v, nullptr, 10) : 3;
}

int __wrap__Z12SysJoyIsOpenv() { return 1; }

// On the handheld, buttons 8-18 are keys 8-18 one to one.
int __wrap__Z12SysJoyButtoni(int button) {
  const bool chord = button == KEY_START || button == KEY_L || button == KEY_R;
  return chord && s_frames >= quit_frame() ? 1 : 0;
}

void __wrap__Z10FlipScreenv() {
  __real__Z10FlipScreenv();
  if (s_frames++ != 0) return;
  const char* log = std::getenv("TG_FIRST_FRAME_LOG");
  if (!log || !*log) return;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "first_frame_us %lld\n",
                 static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000);
    std::fclose(f);
  }
}
