// Replay files: the stage plays back the best-time replay of world 1 stage 1 for a
// while (a short file plays the rest as no keys).
#include "fuzz_support.h"
#include "kit/function.h"
#include "shell/gameflag.h"
#include "shell/init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_PLAIN);
  FuzzBegin();
  FuzzWrite("replay/1/replay_data_1.dat", data, size);
  gameflag[GF_REPLAY_PLAY] = 1;
  gameflag[GF_REPLAY_KIND] = 0;
  gameflag[GF_REPLAY_MODE] = 1;
  FuzzRun(SCENE_ACT, 150);
  return 0;
}
