// Text composed at run time (menu rows, key names, short notices) from the letter
// sheet image/sys/letters.bmp: 6x8 cells, ASCII 32..127, three colour bands.
#pragma once

enum TextColor { TEXT_PLAIN = 0, TEXT_LIGHT = 1, TEXT_GREY = 2 };
enum { TEXT_CHAR_W = 6, TEXT_CHAR_H = 8 };

// Loads the letter sheet into slot (keyed); 0, or -1 when it is missing (text
// then draws nothing).
int TextLoad(int slot);
// Draws s with its top-left at (x, y) from the sheet in slot; lower-case letters are
// drawn as capitals, characters outside the sheet as blanks.
void BltText(int slot, int x, int y, const char* s, int color);
// The same, centred on cx.
void BltTextCentred(int slot, int cx, int y, const char* s, int color);
int TextWidth(const char* s);
