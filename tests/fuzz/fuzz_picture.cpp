// Pictures through the kit's loader: the input is loaded into a slot, keyed, drawn
// whole, in part and as digits, then used as the player sheet of a short stage run
// drawn into the headless screen.
#include <unistd.h>

#include "fuzz_support.h"
#include "kit/function.h"
#include "shell/gameflag.h"
#include "shell/init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_VIDEO);
  FuzzBegin();
  FuzzWrite("image/player/ri0.bmp", data, size);
  if (LoadBitmap("image/player/ri0.bmp", 5, 1) == 0) {
    Blt(5, -3, 7);
    BltRect(5, 10, 10, 2, 3, 40, 30);
    BltNumericImage(1234, 4, 0, 0, 5, 0, 0, 8, 8);
    SetPalette(5, 5);
    SetColorKey(5, 0);
    if (BitmapWidth(5) * BitmapHeight(5) <= 64 * 64) BltRectRotZoom(5, 160, 120, 0, 0, 0, 0, 30.0, 1.0, 0);
    ReleaseBitmap(5);
  }
  gameflag[GF_PLAYER_SHEET] = 0;
  FuzzRun(SCENE_ACT, 12);
  return 0;
}
