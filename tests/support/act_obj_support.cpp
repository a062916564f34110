/*
 * Writes the three picture sheets the item, snack and effect tests read back, giving each 32x32
 * cell its own palette index by a formula, and reports whether an effect started while clearing
 * every channel's record.
 */
#include "support/act_obj_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kit/util_snd.h"
#include "support/act_fixture.h"

// Category 2, variant 3 gives 1 + 32 + 3 = 36; the sheet's 16 columns and 11 rows keep indices in
// 1..176.
int ItemColour(int category, int variant) { return 1 + 16 * category + variant; }
int SnackColour(int category, int column, int row) { return 20 + 24 * row + 4 * (category - 1) + column; }
int AtkfColour(int column, int row) { return 200 + 8 * row + column; }

void WriteItemSheet() {
  WriteSheet("image/map/item1.bmp", 512, 352, [](int x, int y) { return ItemColour(y / 32, x / 32); });
}

void WriteSnackSheet() {
  // Each 128-pixel band is one category (x / 128 + 1) of four columns: x = 300, y = 70 is category
  // 3, column 1, row 2, index 20 + 48 + 8 + 1 = 77.
  WriteSheet("image/enm/e32.bmp", 768, 256,
             [](int x, int y) { return SnackColour(x / 128 + 1, (x % 128) / 32, y / 32); });
}

void WriteAtkfSheet() {
  WriteSheet("image/player/atkf.bmp", 256, 224, [](int x, int y) { return AtkfColour(x / 32, y / 32); });
}

bool EffectStarted(int n) {
  bool seen = false;
  for (int c = 0; c < SOUND_CHANNELS; c++) {
    if (chunkChannel[c] == n) seen = true;
    chunkChannel[c] = -1;
  }
  return seen;
}
