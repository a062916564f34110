// Palette ramps: each is given by a dark, a middle and a light key colour with
// hue shifted toward cool shadows and warm highlights; the eight shades are
// interpolated between them.
#include "palette.h"

namespace {

// Three key colours for one ramp. shade() interpolates the eight entries between them.
struct RampDef { const char* name; Rgb dark, mid, light; };

// The order must match the Ramp enum. Ramp r occupies palette entries 1 + r*8 to 8 + r*8, which
// R() relies on.
const RampDef kRamps[RAMP_COUNT] = {
  {"ink",    {14, 12, 28},   {98, 96, 122},  {246, 244, 236}},
  {"skin",   {96, 40, 44},   {226, 142, 108},{255, 238, 214}},
  {"red",    {62, 10, 34},   {214, 52, 52},  {255, 196, 168}},
  {"orange", {86, 30, 22},   {236, 118, 36}, {255, 222, 150}},
  {"gold",   {92, 52, 16},   {236, 184, 40}, {255, 250, 190}},
  {"lime",   {26, 62, 30},   {140, 202, 44}, {236, 255, 170}},
  {"leaf",   {12, 40, 38},   {52, 146, 64},  {188, 236, 120}},
  {"teal",   {8, 34, 48},    {28, 140, 130}, {160, 240, 210}},
  {"sky",    {24, 48, 110},  {72, 160, 232}, {214, 246, 255}},
  {"blue",   {18, 18, 78},   {52, 88, 214},  {170, 200, 255}},
  {"navy",   {8, 8, 26},     {34, 40, 92},   {112, 126, 190}},
  {"purple", {30, 12, 56},   {126, 60, 184}, {230, 188, 255}},
  {"pink",   {70, 14, 60},   {226, 80, 160}, {255, 208, 232}},
  {"wood",   {48, 22, 20},   {150, 90, 48},  {240, 200, 140}},
  {"earth",  {36, 20, 26},   {120, 72, 52},  {214, 168, 120}},
  {"sand",   {90, 60, 50},   {214, 178, 112},{255, 244, 206}},
  {"stone",  {36, 30, 40},   {132, 120, 112},{232, 226, 210}},
  {"slate",  {20, 24, 42},   {88, 104, 136}, {204, 220, 236}},
  {"metal",  {30, 34, 52},   {138, 150, 172},{250, 252, 255}},
  {"ice",    {40, 70, 130},  {140, 210, 240},{240, 255, 255}},
  {"mint",   {14, 56, 54},   {90, 210, 160}, {226, 255, 236}},
  {"plum",   {22, 8, 24},    {94, 34, 72},   {200, 120, 160}},
  {"dawn",   {118, 150, 214},{188, 214, 244},{255, 246, 226}},
  {"dusk",   {64, 26, 84},   {228, 100, 96}, {255, 214, 128}},
  {"deep",   {4, 18, 28},    {16, 70, 84},   {74, 170, 170}},
  {"lilac",  {60, 44, 96},   {156, 134, 206},{240, 230, 255}},
  {"olive",  {34, 36, 14},   {120, 128, 48}, {222, 226, 150}},
  {"coral",  {80, 20, 30},   {246, 112, 102},{255, 222, 200}},
  {"choco",  {34, 14, 12},   {110, 56, 36},  {206, 140, 96}},
  {"cream",  {140, 110, 96}, {236, 220, 186},{255, 254, 246}},
  {"rose",   {74, 24, 44},   {210, 110, 130},{255, 220, 226}},
};

// Filled on the first palette() call. g_built makes later calls return the table without
// rebuilding it.
Rgb g_pal[256];
bool g_built = false;

// Integer division truncates. Dark 14 to mid 98 at step 2 of 4 gives 14 + 84*2/4 = 56.
uint8_t lerp8(int a, int b, int num, int den) { return (uint8_t)(a + (b - a) * num / den); }

// Shade 4 is exactly the mid colour and shade 7 exactly the light one. Shade 5 lies one third of
// the way from mid to light.
Rgb shade(const RampDef& d, int i) {
  // shades 0..4 run dark -> mid, 4..7 run mid -> light
  if (i <= 4) return {lerp8(d.dark.r, d.mid.r, i, 4), lerp8(d.dark.g, d.mid.g, i, 4), lerp8(d.dark.b, d.mid.b, i, 4)};
  return {lerp8(d.mid.r, d.light.r, i - 4, 3), lerp8(d.mid.g, d.light.g, i - 4, 3), lerp8(d.mid.b, d.light.b, i - 4, 3)};
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

void build() {
  // Entry 0 is the key colour and is never returned by nearest().
  g_pal[0] = {16, 99, 62};
  for (int r = 0; r < RAMP_COUNT; ++r)
    for (int i = 0; i < kRampLen; ++i) g_pal[1 + r * kRampLen + i] = shade(kRamps[r], i);
  for (int i = 1 + RAMP_COUNT * kRampLen; i < 256; ++i) g_pal[i] = {(uint8_t)(i - 200), (uint8_t)(i - 200), (uint8_t)(i - 190)};
  g_pal[BLACK] = {0, 0, 0};
  g_pal[WHITE] = {255, 255, 255};
  g_pal[OUTLINE] = {20, 12, 30};
  g_pal[252] = {255, 255, 160};   // spark core
  g_pal[253] = {120, 255, 255};   // spark core, cool
  g_pal[254] = {255, 120, 220};   // spark core, hot
  g_pal[255] = {40, 20, 60};      // shadow violet
  // Every entry must be distinct so that nearest-colour mapping is the identity.
  for (int i = 1; i < 256; ++i)
    for (int j = 0; j < i; ++j)
      if (same(g_pal[i], g_pal[j])) { g_pal[i].b = (uint8_t)(g_pal[i].b ^ 1); j = -1; }
  // Set only after the distinctness pass. On a clash that pass flips the later entry's lowest blue
  // bit and starts that entry's check over from entry 0.
  g_built = true;
}

}  // namespace

const Rgb* palette() {
  if (!g_built) build();
  return g_pal;
}

// level is clamped to 0 to 7, but ramp is used unchecked. R(GOLD, 7) gives 1 + 4*8 + 7 = 40.
uint8_t R(int ramp, int level) {
  if (level < 0) level = 0;
  if (level > kRampLen - 1) level = kRampLen - 1;
  return (uint8_t)(1 + ramp * kRampLen + level);
}

uint8_t nearest(int r, int g, int b) {
  const Rgb* p = palette();
  // Starting at entry 1 keeps the key colour out of every result. The starting distance exceeds
  // the largest possible weighted distance.
  int best = 1, bd = 1 << 30;
  for (int i = 1; i < 256; ++i) {
    int dr = p[i].r - r, dg = p[i].g - g, db = p[i].b - b;
    // Squared differences are weighted 3, 4 and 2 for red, green and blue. Strict < keeps the
    // lowest index on ties, and an exact palette colour scores 0 and wins.
    int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    if (d < bd) { bd = d; best = i; }
  }
  return (uint8_t)best;
}
