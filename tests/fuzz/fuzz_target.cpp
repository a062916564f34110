// save/target: target times and rotations, read at the stage start and shown by the
// clear sequence, which each run reaches after a short stretch of play.
#include <unistd.h>

#include "act/act.h"
#include "fuzz_support.h"
#include "shell/init.h"

static void clear_at(int frame) {
  if (frame == 12 && sn == SN_PLAY) sn = SN_CLEAR;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_PLAIN);
  FuzzBegin();
  unlink("save/target");
  FuzzWrite("save/target", data, size);
  FuzzRun(SCENE_ACT, 90, clear_at);
  return 0;
}
