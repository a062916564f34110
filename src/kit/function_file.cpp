// Flag tables, raw memory-image files and the debug key file. Files are raw dumps
// of little-endian 32-bit arrays with no header. Writes go to a temporary file in
// the same folder which then replaces the target, so a crash never leaves a torn file.
#include "kit/function.h"

#include <cctype>
#include <cstdio>
#include <cstring>

int32_t gameflag[GAMEFLAG_SIZE];
int32_t gameflag2[GAMEFLAG_SIZE];

int LoadFile(const char* path, void* buf, int len) {
  FILE* f = fopen(path, "rb");
  if (!f) return -1;
  if (len > 0) {
    size_t got = fread(buf, 1, static_cast<size_t>(len), f);
    (void)got;  // a short file leaves the rest of the buffer as it was
  }
  fclose(f);
  return 0;
}

int SaveFile(const char* path, const void* data, int len) {
  char tmp[1024];
  if (snprintf(tmp, sizeof tmp, "%s.tmp", path) >= static_cast<int>(sizeof tmp)) return -1;
  FILE* f = fopen(tmp, "wb");
  if (!f) return -1;
  bool ok = len <= 0 || fwrite(data, 1, static_cast<size_t>(len), f) == static_cast<size_t>(len);
  ok = (fflush(f) == 0) && ok;
  ok = (fclose(f) == 0) && ok;
  if (!ok || rename(tmp, path) != 0) {
    remove(tmp);
    return -1;
  }
  return 0;
}

void ResetGameFlag() { memset(gameflag, 0, sizeof gameflag); }
int LoadGameFlag(const char* path) { return LoadFile(path, gameflag, sizeof gameflag); }
int SaveGameFlag(const char* path) { return SaveFile(path, gameflag, sizeof gameflag); }
void ResetGameFlag2() { memset(gameflag2, 0, sizeof gameflag2); }
int LoadGameFlag2(const char* path) { return LoadFile(path, gameflag2, sizeof gameflag2); }
int SaveGameFlag2(const char* path) { return SaveFile(path, gameflag2, sizeof gameflag2); }

// The first line (or 255-byte piece of a longer line) containing key decides: the
// digits right after its first '=' are the value; anything else gives 0. Values past
// the 32-bit range stop growing at INT32_MAX.
int GetConfig(const char* path, const char* key) {
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  char line[256];
  int result = 0;
  while (fgets(line, sizeof line, f)) {
    if (!strstr(line, key)) continue;
    const char* eq = strchr(line, '=');
    if (eq) {
      int64_t v = 0;
      for (const char* p = eq + 1; isdigit(static_cast<unsigned char>(*p)); p++) {
        v = v * 10 + (*p - '0');
        if (v > INT32_MAX) { v = INT32_MAX; }
      }
      result = static_cast<int>(v);
    }
    break;
  }
  fclose(f);
  return result;
}
