// The game's own pixel fonts: a 5x7 face, a 3x5 face for tiny numbers, and
// large title lettering built from the 5x7 face.
#pragma once
#include <cstdint>
#include <string>

#include "canvas.h"

// Width in pixels of a string in the 5x7 face (6 pixels per character).
int text_w(const std::string& s);
// Draws text with its top-left at (x, y); shadow 0 means none (drawn at +1,+1).
void text(Img& im, int x, int y, const std::string& s, uint8_t col, uint8_t shadow = 0);
// The same, with a vertical two-ramp gradient (top light) and a dark outline.
void text_fancy(Img& im, int x, int y, const std::string& s, int ramp, uint8_t out);
// Bold digits for the 10x8 digit cells: 6x7 glyph with a drop shadow.
void digit_bold(Img& im, int x, int y, int d, int ramp, uint8_t shadow);
// 3x5 digits.
void tiny_number(Img& im, int x, int y, const std::string& s, uint8_t col);
// Large lettering: the 5x7 face smoothed up `scale2x` times (1 = 10x14,
// 2 = 20x28), filled with a gradient of `ramp` from top (light) to bottom,
// with a dark outline of `thick` pixels and a drop shadow. Returns its width.
int big_text(Img& im, int x, int y, const std::string& s, int levels, int ramp, uint8_t out, int thick = 1, int spacing = 1);
int big_text_w(const std::string& s, int levels, int thick = 1, int spacing = 1);
