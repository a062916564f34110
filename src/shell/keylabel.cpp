// Key hints: the bound key's name on a pictured key cap.
#include "shell/keylabel.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "kit/function.h"

// Key font sheet: printable ASCII 32..95 in four rows of cells.
enum {
  // Font cells are indexed by character code minus 32, so 'A' (65) is cell 33.
  FIRST_CHAR = 32, LAST_CHAR = 95,
  // Each large cell is 14 px wide, so 'A' starts at x 462; the unlit row is at y 0 and the lit row
  // below it at y 14.
  BIG_W = 14, BIG_H = 14, BIG_Y = 0, BIG_HELD_Y = 14,
  SMALL_W = 6, SMALL_H = 8, SMALL_Y = 28, SMALL_HELD_Y = 36,
  LABEL_MAX = 3,
};

// Names too long for a key cap, as a keyboard prints them.
static const struct { const char* name; const char* label; } kShort[] = {
  {"SPACE", "SPC"}, {"RETURN", "RET"}, {"ENTER", "RET"}, {"BACKSPACE", "BS"}, {"ESCAPE", "ESC"},
  {"LEFT CTRL", "CTL"}, {"RIGHT CTRL", "CTL"}, {"LEFT SHIFT", "SHF"}, {"RIGHT SHIFT", "SHF"},
  {"LEFT ALT", "ALT"}, {"RIGHT ALT", "ALT"}, {"UP", "UP"}, {"DOWN", "DN"}, {"LEFT", "LT"}, {"RIGHT", "RT"},
  {"START", "STA"}, {"SELECT", "SEL"}, {"VOLUP", "V+"}, {"VOLDOWN", "V-"},
};

// Brackets are dropped and the rest upper-cased (at most 31 characters), so "[left shift]" becomes
// "LEFT SHIFT" and then "SHF". An unlisted name is cut to three characters, so "F10" stays "F10".
// out is cut further when size is below 4.
void key_label_text(const char* name, char* out, int size) {
  char up[32];
  int n = 0;
  for (const char* p = name; *p && n < static_cast<int>(sizeof up) - 1; p++)
    if (*p != '[' && *p != ']') up[n++] = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
  up[n] = 0;
  const char* label = up;
  for (const auto& s : kShort)
    if (strcmp(up, s.name) == 0) label = s.label;
  snprintf(out, size, "%.*s", LABEL_MAX, label);
}

// Any character outside 32..95, lower case included, draws as the '?' cell.
static int glyph(char c) { return c >= FIRST_CHAR && c <= LAST_CHAR ? c - FIRST_CHAR : '?' - FIRST_CHAR; }

void key_label_draw(int slot, int key, int cx, int cy, int held) { key_label_draw_face(slot, key, cx, cy, held, 0); }

void key_label_draw_face(int slot, int key, int cx, int cy, int held, int small_only) {
  char label[LABEL_MAX + 1];
  key_label_text(KeyBoundName(key), label, sizeof label);
  const int n = static_cast<int>(strlen(label));
  // An empty name gives n = 0, and the loop below draws nothing.
  if (n == 1 && !small_only) {
    BltRect(slot, cx - BIG_W / 2, cy - BIG_H / 2, BIG_W * glyph(label[0]), held ? BIG_HELD_Y : BIG_Y, BIG_W, BIG_H);
    return;
  }
  // The row is centred on cx: with three letters, (18 - 1) / 2 = 8, so x starts at cx - 8.
  int x = cx - (SMALL_W * n - 1) / 2;
  for (int i = 0; i < n; i++, x += SMALL_W)
    BltRect(slot, x, cy - SMALL_H / 2, SMALL_W * glyph(label[i]), held ? SMALL_HELD_Y : SMALL_Y, SMALL_W, SMALL_H);
}
