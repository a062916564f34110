// The four stage layers of one stage: the input is cut into the collision layer,
// the decoration layer, the item layer and the snack layer, each as long as the
// stage compiler makes it, in that order (a short input leaves the later files
// short or empty), and the stage is played for a while.
#include <unistd.h>

#include <cstdint>

#include "act/act.h"
#include "fuzz_support.h"
#include "shell/init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The layers as the stage compiler writes them: the collision layer carries the
  // info block after its cells.
  static const struct { const char* path; size_t bytes; } kLayers[] = {
    {"data/9/1_1.map", 4 * (7500 + MAP_DATA_SIZE)}, {"data/9/2_1.map", 4 * 7500},
    {"data/9/i1_1.map", 4 * 7500}, {"data/9/e1_1.map", 4 * 7500},
  };
  FuzzSetUp(FUZZ_PLAIN);
  FuzzBegin();
  for (const auto& layer : kLayers) {
    size_t n = size < layer.bytes ? size : layer.bytes;
    FuzzWrite(layer.path, data, n);
    data += n;
    size -= n;
  }
  int32_t rec[1024] = {256, 48, 9, 1, 0, 3, 3};
  FuzzWrite("save/work.sav", reinterpret_cast<const uint8_t*>(rec), sizeof rec);
  FuzzRun(SCENE_ACT, 150);
  return 0;
}
