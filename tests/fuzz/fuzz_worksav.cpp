// save/work.sav: the stage start reads the suspend record (world, stage number,
// edge lock) and plays on it.
#include "fuzz_support.h"
#include "shell/init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_PLAIN);
  FuzzBegin();
  FuzzWrite("save/work.sav", data, size);
  FuzzRun(SCENE_ACT, 80);
  return 0;
}
