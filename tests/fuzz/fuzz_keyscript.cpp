// A stage's .keys file of runs: read within its bounds (whole lines, at most a few
// runs), each run parsed within a replay's length, and what parses prints back as
// a script that parses to the same codes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "act/act.h"
#include "keyscript.h"

static char path[] = "/tmp/tg_fuzz_keys_XXXXXX";

static void remove_file() { unlink(path); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int fd = -1;
  if (fd < 0) {
    if ((fd = mkstemp(path)) < 0) abort();
    atexit(remove_file);
  }
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();
  std::vector<std::string> scripts;
  std::string why;
  if (!sr_read_keys(path, &scripts, &why) && why.empty()) abort();
  if (scripts.size() > SR_KEYS_MAX_RUNS) abort();
  std::vector<int32_t> codes, again;
  for (const std::string& s : scripts) {
    if (!sr_parse_script(s, &codes, &why)) continue;
    if (codes.size() > REPLAY_MAX) abort();
    const std::string printed = sr_format_script(codes);
    if (!sr_parse_script(printed, &again, &why) || again != codes) abort();
  }
  return 0;
}
