// debug.txt: start-up reads the two debug switches, then a stage runs with them
// (the overlay and the short banner and clear).
#include "fuzz_support.h"
#include "kit/function.h"
#include "shell/init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_PLAIN);
  FuzzBegin();
  FuzzWrite("debug.txt", data, size);
  main_init_config();
  FuzzRun(SCENE_ACT, 40);
  return 0;
}
