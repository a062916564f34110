// Workshop share codes: any text is unpacked within its bounds; what unpacks packs
// back to a code that unpacks to the same share file, and the stage text it carries
// compiles or is refused with a line number, within the workshop's bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scenes/workshop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string code(reinterpret_cast<const char*>(data), size);
  std::string file;
  if (!ws_unpack_code(code, &file)) return 0;
  if (file.size() > WS_CODE_MAX) abort();
  std::string again;
  if (!ws_unpack_code(ws_pack_code(file), &again) || again != file) abort();
  const size_t l2 = file.find('\n', file.find('\n') + 1);
  if (l2 == std::string::npos) return 0;
  static StageData st;
  std::string err;
  if (ws_compile(file.substr(l2 + 1), &st, &err) != 0 && err.compare(0, 5, "line ") != 0) abort();
  return 0;
}
