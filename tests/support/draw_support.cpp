// Drawing fixtures (see draw_support.h).
#include "support/draw_support.h"

#include "kit/function.h"
#include "support/act_fixture.h"

// FNV-1a step: xor in the low byte of the index, then multiply by the 64-bit FNV prime, so indices
// count modulo 256.
static uint64_t fold(uint64_t h, int value) {
  h ^= static_cast<uint8_t>(value);
  return h * 1099511628211ull;
}

uint64_t FoldScreen(uint64_t h) {
  for (int y = 0; y < SCREEN_H; y++)
    for (int x = 0; x < SCREEN_W; x++) h = fold(h, ScreenPixel(x, y));
  return h;
}

uint64_t FoldSlot(uint64_t h, int slot) {
  for (int y = 0; y < BitmapHeight(slot); y++)
    for (int x = 0; x < BitmapWidth(slot); x++) h = fold(h, SlotPixel(slot, x, y));
  return h;
}

void WriteFrameOverlay(const std::string& path) {
  WriteSheet(path, 640, 480, [](int x, int y) {
    bool inside = x >= 160 && x < 480 && y >= 120 && y < 360;
    // Outside the middle 320x240 the bezel alternates indices 1 and 2 in 4x4 squares.
    if (!inside) return 1 + (x / 4 + y / 4) % 2;
    int cx = x - 160, cy = y - 120;
    // Opaque where a corner's coordinate sum stays under 4, and where 7 cx + 3 cy is a multiple of
    // 997, e.g. cx = 142, cy = 1 gives 997.
    return (cx + cy < 4 || (319 - cx) + (239 - cy) < 4 || (cx * 7 + cy * 3) % 997 == 0) ? 9 : 0;
  });
}
