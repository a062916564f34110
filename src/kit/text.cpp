// Run-time text from the letter sheet: one 6x8 cell per character.
#include "kit/text.h"

#include <cctype>
#include <cstring>

#include "kit/function.h"

// Character c has cell k = c - 32 on the sheet, in column k % 16 and row k / 16; each colour band
// is 48 pixels tall.
enum { FIRST_CHAR = 32, LAST_CHAR = 127, SHEET_COLS = 16, BAND_H = 48, BANDS = 3 };

int TextLoad(int slot) { return LoadBitmap("image/sys/letters.bmp", slot, 1); }

void BltText(int slot, int x, int y, const char* s, int color) {
  if (color < 0 || color >= BANDS) color = TEXT_PLAIN;
  for (int i = 0; s[i]; i++) {
    const int ch = toupper(static_cast<unsigned char>(s[i]));
    // Spaces and codes outside the sheet draw nothing, but x still advances because it follows i.
    if (ch <= FIRST_CHAR || ch > LAST_CHAR) continue;
    const int k = ch - FIRST_CHAR;
    // Example: 'a' becomes 'A' (65), so k = 33 and the source is x 6, y 16 + 48 * color.
    BltRect(slot, x + TEXT_CHAR_W * i, y, TEXT_CHAR_W * (k % SHEET_COLS), BAND_H * color + TEXT_CHAR_H * (k / SHEET_COLS),
            TEXT_CHAR_W, TEXT_CHAR_H);
  }
}

// Counts every byte, skipped ones included, as BltText advances per byte.
int TextWidth(const char* s) { return TEXT_CHAR_W * static_cast<int>(strlen(s)); }

void BltTextCentred(int slot, int cx, int y, const char* s, int color) {
  BltText(slot, cx - TextWidth(s) / 2, y, s, color);
}
