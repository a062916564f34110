// Key scripts: parsing and printing the segments of a run, and reading a file of runs.
#include "keyscript.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "act/act.h"

// Both tests read only the jump weight's decimal digit, dropping the digits above it, so a prev
// that already carries the push weight still counts as holding jump. The push is added only in the
// frame where jump goes from released to held, and never twice, because a code at or above
// SR_JUMP_PUSH is returned unchanged.
int32_t sr_with_push(int32_t code, int32_t prev) {
  const bool jump = code % (10 * SR_JUMP) >= SR_JUMP, was = prev % (10 * SR_JUMP) >= SR_JUMP;
  return jump && !was && code < SR_JUMP_PUSH ? code + SR_JUMP_PUSH : code;
}

// Within a segment, L wins over R and U wins over D, and '-' or empty keys give code 0. Each
// frame's push is decided against the code before it. So "J:3" pushes on its first frame only,
// "J:1 J:1" stays one held jump, and "J:1 -:1 J:1" pushes twice.
bool sr_parse_script(const std::string& script, std::vector<int32_t>* codes, std::string* why) {
  codes->clear();
  std::string reason;
  if (!why) why = &reason;
  const char* p = script.c_str();
  long segments = 0;
  while (*p) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p || *p == '\n' || *p == '\r') break;
    const char* colon = strchr(p, ':');
    if (!colon) return *why = "a segment without ':'", false;
    std::string keys(p, colon);
    if (keys.find_first_not_of("LRUDJT-") != std::string::npos) return *why = "keys other than L R U D J T -", false;
    char* end = nullptr;
    long n = strtol(colon + 1, &end, 10);
    if (end == colon + 1 || n < 0 || n > REPLAY_MAX) return *why = "a segment's frames are not 0.." + std::to_string(REPLAY_MAX), false;
    // Segments are bounded apart from frames because a zero-frame segment adds no codes yet still
    // costs parse time.
    if (static_cast<long>(codes->size()) + n > REPLAY_MAX || ++segments > REPLAY_MAX)
      return *why = "more than " + std::to_string(REPLAY_MAX) + " frames or segments (a replay's length)", false;
    p = end;
    auto has = [&keys](char k) { return keys.find(k) != std::string::npos; };
    int32_t c = has('L') ? SR_LEFT : has('R') ? SR_RIGHT : 0;
    c += has('U') ? SR_UP : has('D') ? SR_DOWN : 0;
    if (has('T')) c += SR_ROTATE;
    if (has('J')) c += SR_JUMP;
    for (long i = 0; i < n; i++) codes->push_back(sr_with_push(c, codes->empty() ? 0 : codes->back()));
  }
  return true;
}

// Runs of equal codes are grouped with the push weight still included, so a held jump prints as
// "J:1 J:2" and parses back to the same codes. The push is stripped only afterwards, and each key
// is then read from its own decimal digit.
std::string sr_format_script(const std::vector<int32_t>& codes) {
  std::string out;
  for (size_t i = 0; i < codes.size();) {
    size_t j = i;
    while (j < codes.size() && codes[j] == codes[i]) j++;
    int32_t c = codes[i] % SR_JUMP_PUSH;
    std::string keys;
    if (c % 10 >= SR_LEFT) keys += 'L';
    if (c / SR_RIGHT % 10) keys += 'R';
    if (c / SR_UP % 10) keys += 'U';
    if (c / SR_DOWN % 10) keys += 'D';
    if (c / SR_JUMP % 10) keys += 'J';
    if (c / SR_ROTATE % 10) keys += 'T';
    if (keys.empty()) keys = "-";
    if (!out.empty()) out += ' ';
    out += keys + ":" + std::to_string(j - i);
    i = j;
  }
  return out;
}

// Appends to *scripts, and the run limit counts what the vector already held. An empty file, or
// one of only blanks and comments, gives true with nothing added.
bool sr_read_keys(const std::string& path, std::vector<std::string>* scripts, std::string* why) {
  std::string reason;
  if (!why) why = &reason;
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return *why = "cannot be opened", false;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > SR_KEYS_MAX_BYTES) {
    fclose(f);
    return *why = "not a regular file of at most " + std::to_string(SR_KEYS_MAX_BYTES) + " bytes", false;
  }
  std::string s;
  bool ok = true;
  int c = 0;
  while (ok && c != EOF) {
    s.clear();
    while ((c = getc(f)) != EOF && c != '\n' && s.size() <= SR_KEYS_LINE_MAX) s.push_back(static_cast<char>(c));
    // The read above takes at most one byte past the limit, which is enough to catch an overlong
    // line; the loop then stops at that line.
    if (s.size() > SR_KEYS_LINE_MAX) {
      *why = "a line of more than " + std::to_string(SR_KEYS_LINE_MAX) + " bytes";
      ok = false;
    }
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t a = s.find_first_not_of(" \t");
    if (!ok || a == std::string::npos || s[a] == '#') continue;
    if (scripts->size() == SR_KEYS_MAX_RUNS) {
      *why = "more than " + std::to_string(SR_KEYS_MAX_RUNS) + " runs";
      ok = false;
      continue;
    }
    scripts->push_back(s.substr(a));
  }
  fclose(f);
  return ok;
}

