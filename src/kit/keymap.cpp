// Key names for keys.conf and the settings tool: SDL's own names of keyboard keys,
// the names of the twenty game keys, and the parsing of one keys.conf line.
#include "kit/keymap.h"

#include "kit/sdl_api.h"
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/function.h"
#include "kit/sys.h"

// Game key names after the handheld's buttons; 1, 3, 5 and 7 have none.
static const char* const kKeyIndexNames[KEY_COUNT] = {
  "up", "1", "left", "3", "down", "5", "right", "7",
  "start", "select", "l", "r", "a", "b", "x", "y",
  "volup", "voldown", "click", "quit",
};

// SDL's names of the keyboard keys of the built-in table, in SysKey order.
static const char* const kSysKeyNames[SK_COUNT] = {
  "up", "down", "left", "right", "[8]", "[2]", "[4]", "[6]",
  "z", "x", "c", "f1", "f2", "escape",
};

#if SDL_MAJOR_VERSION >= 2
// Over SDL 2 (the browser build) a key number is a scancode, named by SDL 2.
enum { KEY_CODES = SDL_NUM_SCANCODES };
static const char* sdl_key_name(int code) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(code)); }
#else
enum { KEY_CODES = SDLK_LAST };
static const char* sdl_key_name(int code) {
  const char* n = SDL_GetKeyName(static_cast<SDLKey>(code));
  return n && strcmp(n, "unknown key") != 0 ? n : "";
}
#endif

int KeyCodeFromName(const char* name) {
  if (!name || !*name) return -1;
  for (int code = 1; code < KEY_CODES; code++) {
    const char* n = sdl_key_name(code);
    if (n && *n && strcasecmp(n, name) == 0) return code;
  }
  return -1;
}

const char* KeyCodeName(int code) {
  if (code <= 0 || code >= KEY_CODES) return "";
  const char* n = sdl_key_name(code);
  return n ? n : "";
}

int KeyIndexFromName(const char* s) {
  if (!s || !*s) return -1;
  if (isdigit(static_cast<unsigned char>(s[0]))) {
    int v = 0;
    for (const char* p = s; *p; p++) {
      if (!isdigit(static_cast<unsigned char>(*p)) || v >= KEY_COUNT) return -1;
      v = v * 10 + (*p - '0');
    }
    return v < KEY_COUNT ? v : -1;
  }
  for (int k = 0; k < KEY_COUNT; k++)
    if (strcasecmp(kKeyIndexNames[k], s) == 0) return k;
  return -1;
}

const char* KeyIndexName(int key) { return key >= 0 && key < KEY_COUNT ? kKeyIndexNames[key] : "?"; }
const char* SysKeyName(int sk) { return sk >= 0 && sk < SK_COUNT ? kSysKeyNames[sk] : ""; }

// Copies s[0..n) without surrounding blanks into out (size 64); false when too long.
static bool trimmed(const char* s, size_t n, char* out) {
  while (n > 0 && isspace(static_cast<unsigned char>(*s))) { s++; n--; }
  while (n > 0 && isspace(static_cast<unsigned char>(s[n - 1]))) n--;
  if (n >= 64) return false;
  memcpy(out, s, n);
  out[n] = 0;
  return true;
}

int KeyMapParseLine(const char* line, int* code, int* key, const char** why) {
  size_t len = strcspn(line, "#\r\n");
  char name[64], target[64];
  if (!trimmed(line, len, name)) { *why = "line too long"; return -1; }
  if (!name[0]) return 0;
  const char* eq = static_cast<const char*>(memchr(line, '=', len));
  if (!eq) { *why = "no '=' between key and game key"; return -1; }
  // The key name ends at the last '=' so that the '=' key itself can be named.
  const char* last = eq;
  for (const char* p = eq + 1; p < line + len; p++)
    if (*p == '=') last = p;
  if (!trimmed(line, static_cast<size_t>(last - line), name) ||
      !trimmed(last + 1, len - static_cast<size_t>(last + 1 - line), target)) {
    *why = "line too long";
    return -1;
  }
  *code = KeyCodeFromName(name);
  if (*code < 0) { *why = "unknown key name"; return -1; }
  *key = KeyIndexFromName(target);
  if (*key < 0) { *why = "game key must be 0-19 or a game key name"; return -1; }
  return 1;
}

bool KeyMapNextLine(FILE* f, std::string* line, size_t max, size_t* len) {
  line->clear();
  *len = 0;
  int c;
  while ((c = getc(f)) != EOF && c != '\n') {
    if (*len < max) line->push_back(static_cast<char>(c));
    (*len)++;
  }
  return c != EOF || *len > 0;
}

int KeyMapRead(const char* path, int32_t (*table)[2], int report) {
  const int fd = OpenRegularFile(path);
  if (fd == FILE_NOT_REGULAR) fprintf(stderr, "%s: not a regular file; not read\n", path);
  FILE* f = fd < 0 ? nullptr : fdopen(fd, "r");
  if (!f) {
    if (fd >= 0) close(fd);
    return -1;
  }
  enum { LINE_MAX_BYTES = 255 };
  std::string line;
  size_t len;
  int lineNo = 0, count = 0, skipped = 0;
  while (KeyMapNextLine(f, &line, LINE_MAX_BYTES, &len)) {
    lineNo++;
    const char* why = nullptr;
    int code = 0, key = 0, r;
    if (len > LINE_MAX_BYTES) {
      r = -1;
      why = "line too long";
    } else if (line.find('\0') != std::string::npos) {
      r = -1;
      why = "a NUL byte in the line";
    } else {
      r = KeyMapParseLine(line.c_str(), &code, &key, &why);
    }
    if (r == 0) continue;
    if (r > 0 && count == KEYMAP_MAX) { r = -1; why = "too many keys"; }
    if (r < 0) {
      if (report && skipped < KEYMAP_REPORTED) fprintf(stderr, "%s:%d: %s; line skipped\n", path, lineNo, why);
      skipped++;
      continue;
    }
    table[count][0] = code;
    table[count][1] = key;
    count++;
  }
  fclose(f);
  if (report && skipped > KEYMAP_REPORTED)
    fprintf(stderr, "%s: %d more lines skipped (%d in all)\n", path, skipped - KEYMAP_REPORTED, skipped);
  return count;
}

int KeyMapCurrent(const char* path, int32_t (*table)[2], int* fromFile) {
  int rows = KeyMapRead(path, table, 0);
  *fromFile = rows > 0;
  if (rows > 0) return rows;
  rows = 0;
  for (int i = 0; i < KeyBuiltinCount() && rows < KEYMAP_MAX; i++) {
    int sk, key;
    KeyBuiltinEntry(i, &sk, &key);
    table[rows][0] = KeyCodeFromName(SysKeyName(sk));
    table[rows][1] = key;
    rows++;
  }
  return rows;
}

static const char kKeysHeader[] =
    "# Tumblegate keyboard keys: one \"KEY = GAME-KEY\" line per keyboard key.\n"
    "# KEY is an SDL key name (up, w, space, left shift, [8] for keypad 8, ...);\n"
    "# GAME-KEY is 0-19 or a name: up left down right start select l r a b x y\n"
    "# volup voldown click quit. Several keyboard keys may feed one game key.\n"
    "# Which game key rotates, jumps or pauses is kept in save/config: see\n"
    "# \"tumblegate-settings keys\". Without this file the game uses its built-in keys.\n";

int KeyMapWrite(const char* path, int code, int key) {
  // The lines are kept byte for byte (NUL bytes too) and written back as they were.
  std::vector<std::string> lines;
  const int fd = OpenRegularFile(path);
  struct stat st;
  if (fd == FILE_NOT_REGULAR) return KEYMAP_NOT_REGULAR;
  if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_size > KEYMAP_WRITE_MAX_BYTES)) {
    close(fd);
    return KEYMAP_TOO_BIG;
  }
  if (FILE* f = fd >= 0 ? fdopen(fd, "r") : nullptr) {
    std::string line;
    size_t len;
    while (KeyMapNextLine(f, &line, KEYMAP_WRITE_MAX_BYTES, &len)) lines.push_back(line + "\n");
    fclose(f);
  } else if (fd >= 0) {
    close(fd);
  }
  // While the game uses its built-in table (no file, or no usable line in it), the
  // table is written out first, so that the change adds to the keys the player has.
  int32_t now[KEYMAP_MAX][2];
  int fromFile = 0;
  const int rows = KeyMapCurrent(path, now, &fromFile);
  if (!fromFile) {
    if (lines.empty()) lines.push_back(kKeysHeader);
    for (int i = 0; i < rows; i++) lines.push_back(std::string(KeyCodeName(now[i][0])) + " = " + KeyIndexName(now[i][1]) + "\n");
  }
  // Every line for this key goes; the new one takes the place of the first.
  const bool remove = key < 0;
  std::string text;
  bool placed = false;
  const std::string entry = std::string(KeyCodeName(code)) + " = " + (remove ? "" : KeyIndexName(key)) + "\n";
  for (const std::string& l : lines) {
    int c, k;
    const char* why;
    if (l.find('\0') == std::string::npos && KeyMapParseLine(l.c_str(), &c, &k, &why) == 1 && c == code) {
      if (!placed && !remove) text += entry;
      placed = true;
      continue;
    }
    text += l;
  }
  if (!placed && !remove) text += entry;
  return SaveFile(path, text.data(), static_cast<int>(text.size()));
}

int KeyMapReset(const char* path) {
  std::string text = kKeysHeader;
  for (int i = 0; i < KeyBuiltinCount(); i++) {
    int sk, key;
    KeyBuiltinEntry(i, &sk, &key);
    text += std::string(SysKeyName(sk)) + " = " + KeyIndexName(key) + "\n";
  }
  return SaveFile(path, text.data(), static_cast<int>(text.size()));
}
