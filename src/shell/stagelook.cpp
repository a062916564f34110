// Stage names, ideas and icons: where each sits on its sheet.
#include "shell/stagelook.h"

#include "kit/function.h"
#include "shell/gameflag.h"

enum { SHEET_W = 320, BAND_H = 58 };

// Rows of each part within a band.
static const struct { int y, h; } kPart[] = {
  {0, 20},    // STAGE_TEXT_NAME
  {20, 10},   // STAGE_TEXT_NAME_SMALL
  {30, 28},   // STAGE_TEXT_IDEA
};

void stage_text_draw(int slot, int32_t n, int part, int x, int y) {
  if (n < 1 || n > STAGES_PER_WORLD || part < STAGE_TEXT_NAME || part > STAGE_TEXT_IDEA) return;
  BltRect(slot, x - SHEET_W / 2, y, 0, BAND_H * n + kPart[part].y, SHEET_W, kPart[part].h);
}

enum { ICONS_Y = 160, ICONS_PER_ROW = 10, WORLD2_ICONS_Y = 320 };

void stage_icon_source(int world, int32_t n, int* sx, int* sy) {
  const int k = n >= 1 && n <= STAGES_PER_WORLD ? n - 1 : 0;
  *sx = STAGE_ICON * (k % ICONS_PER_ROW);
  *sy = (world == 2 ? WORLD2_ICONS_Y : ICONS_Y) + STAGE_ICON * (k / ICONS_PER_ROW);
}
