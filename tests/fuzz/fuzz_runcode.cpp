// Run codes: any text is decoded within its bounds; a code that decodes encodes back
// to a code that decodes to the same header and frames.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "act/act.h"
#include "act/runcode.h"

static int32_t s_first[REPLAY_MAX];
static int32_t s_second[REPLAY_MAX];
static char s_text[RUNCODE_TEXT_MAX + 1];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunHeader h{};
  int frames = 0;
  const int n = static_cast<int>(size > 2 * RUNCODE_TEXT_MAX ? 2 * RUNCODE_TEXT_MAX : size);
  if (runcode_decode(reinterpret_cast<const char*>(data), n, &h, s_first, REPLAY_MAX, &frames) != RUNCODE_OK)
    return 0;
  const int len = runcode_encode(h, s_first, frames, s_text, sizeof s_text);
  if (len < 0) abort();
  RunHeader h2{};
  int frames2 = 0;
  if (runcode_decode(s_text, len, &h2, s_second, REPLAY_MAX, &frames2) != RUNCODE_OK) abort();
  if (memcmp(&h, &h2, sizeof h) != 0 || memcmp(s_first, s_second, sizeof s_first) != 0) abort();
  return 0;
}
