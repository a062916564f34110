// Runs frames of one kind for counting: `tg_frame_cost KIND FRAMES` runs FRAMES frames
// (play, turn, turn45, snapshot or crowded) and prints how many heap allocations they
// made. Under callgrind with --toggle-collect on the frame's function
// (scripts/bench.sh) the collected instructions divided by FRAMES are the cost of one
// frame. A turn runs the eighteen frames of a quarter turn over and over.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "act/act.h"
#include "bench_scenes.h"
#include "support/alloc_count.h"

int main(int argc, char** argv) {
  if (argc != 3 || atoi(argv[2]) <= 0) {
    fprintf(stderr, "usage: %s play|turn|turn45|snapshot|crowded FRAMES\n", argv[0]);
    return 2;
  }
  const char* kind = argv[1];
  const int frames = atoi(argv[2]);
  enum { TURN_STEPS = 18, TURN_STEP = 5 };
  void (*frame)(int) = nullptr;
  if (strcmp(kind, "crowded") == 0) {
    UseCrowdedStage();
    frame = [](int) { CrowdedFrame(); };
  } else {
    UseTypicalStage();
    if (strcmp(kind, "play") == 0) frame = [](int) { PlayFrame(); };
    else if (strcmp(kind, "snapshot") == 0) frame = [](int) { SnapshotFrame(); };
    else if (strcmp(kind, "turn") == 0) frame = [](int i) { TurnFrame(TURN_STEP * (i % TURN_STEPS)); };
    else if (strcmp(kind, "turn45") == 0) frame = [](int) { TurnFrame(45 - TURN_STEP); };
    if (strncmp(kind, "turn", 4) == 0) bak_make();
  }
  if (!frame) {
    fprintf(stderr, "unknown frame kind: %s\n", kind);
    return 2;
  }
  frame(0);  // one frame first, as a running game would have drawn before
  AllocCountStart();
  for (int i = 0; i < frames; i++) frame(i);
  long allocs = AllocCountStop();
  if (AllocCountAvailable()) printf("%s: %d frames, %ld allocations\n", kind, frames, allocs);
  else printf("%s: %d frames (allocations not counted in this build)\n", kind, frames);
  return 0;
}
