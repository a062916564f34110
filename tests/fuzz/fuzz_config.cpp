// save/config: start-up reads the table over its defaults, then the title runs and
// starts a stage with whatever the table holds (stage number, bindings, world).
#include "fuzz_support.h"
#include "kit/function.h"
#include "shell/init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_PLAIN);
  FuzzBegin();
  FuzzWrite("save/config", data, size);
  main_init_config();
  Set_Volume(gameflag[60]);
  FuzzRun(SCENE_TITLE, 150);
  return 0;
}
