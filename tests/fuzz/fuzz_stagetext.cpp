// A stage source: the parser takes any text; a source it accepts prints as text
// that parses back to the very same stage, and its compiled layer files are played.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "act/act.h"
#include "fuzz_support.h"
#include "shell/init.h"
#include "stagefmt.h"

static StageData s_first, s_second;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp(FUZZ_PLAIN);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  if (sf_parse(text, &s_first, &err) != 0) {
    if (err.compare(0, 5, "line ") != 0) abort();  // every refusal names its line
    return 0;
  }
  std::string printed;
  sf_format(&s_first, &printed);
  if (sf_parse(printed, &s_second, &err) != 0) abort();
  if (memcmp(&s_first, &s_second, sizeof s_first) != 0) abort();
  if (sf_write(&s_first, "data", 9, 1, &err) != 0) abort();
  FuzzBegin();
  int32_t rec[1024] = {256, 48, 9, 1, 0, 3, 3};
  FuzzWrite("save/work.sav", reinterpret_cast<const uint8_t*>(rec), sizeof rec);
  FuzzRun(SCENE_ACT, 90);
  return 0;
}
