// keys.conf: start-up reads the player's keyboard table (bad lines skipped and told,
// NUL bytes and overlong lines among them), then the title and a stage run with
// whatever table it made.
#include <unistd.h>

#include "fuzz_support.h"
#include "kit/function.h"
#include "kit/keymap.h"
#include "shell/init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_PLAIN);
  FuzzBegin();
  FuzzWrite("keys.conf", data, size);
  int32_t table[KEYMAP_MAX][2];
  const int rows = KeyMapRead("keys.conf", table, 0);
  if (rows < 0 || rows > KEYMAP_MAX) abort();
  for (int i = 0; i < rows; i++)
    if (table[i][0] <= 0 || table[i][1] < 0 || table[i][1] >= KEY_COUNT) abort();
  KeyMapLoad("keys.conf");
  FuzzRun(SCENE_TITLE, 120);
  unlink("keys.conf");
  KeyMapLoad("keys.conf");  // back to the built-in table for the next input
  return 0;
}
