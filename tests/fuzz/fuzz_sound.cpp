// Sounds through the kit's loaders: the input is loaded as an effect and as a
// music track (the mixer tells the kinds apart by their contents), played and
// stopped on the dummy audio device (which stays open from input to input).
#include "fuzz_support.h"
#include "kit/util_snd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_AUDIO);
  FuzzWrite("sound/se/fuzz.wav", data, size);
  FuzzWrite("sound/bgm/fuzz.ogg", data, size);
  soundReleaseBuffer(0);
  soundLoadBufferSE(0, "sound/se/fuzz.wav");
  soundLoadBuffer(0, "sound/bgm/fuzz.ogg", 0);
  soundPlaySe(0);
  soundPlayBgm(0);
  soundStopBgm(0);
  soundStopSeAll();
  return 0;
}
