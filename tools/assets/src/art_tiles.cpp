// Tile sheets image/map/map%d_1.bmp (collision layer) and map%d_2.bmp
// (decoration layer) for worlds 0, 1 and 2.
//
// Block tiles are built as material maps (ramp, shade, region) in their
// upright orientation, turned by the quarter turns of the sheet row, and only
// then lit: a region's edges facing up/left are raised, down/right lowered, so
// a turned stage is still lit from the top-left. Props (plants, signs, water)
// are drawn with their geometry turned and the light fixed.
#include <cmath>
#include <functional>

#include "font.h"
#include "gen.h"
#include "palette.h"
#include "turn.h"

namespace {

constexpr int T = 32, P = T + 2;  // tile size; padded material size
const double kPiTiles = 3.14159265358979;

struct Mat {
  uint8_t ramp[P * P];
  int8_t lvl[P * P];
  uint16_t reg[P * P];  // 0 = empty
};

int at(int x, int y) { return (y + 1) * P + (x + 1); }  // tile coords -1..32

void mat_clear(Mat& m) {
  for (int i = 0; i < P * P; ++i) { m.ramp[i] = 0; m.lvl[i] = 0; m.reg[i] = 0; }
}

void mat_set(Mat& m, int x, int y, int ramp, int lvl, int reg) {
  if (x < 0 || y < 0 || x >= T || y >= T) return;
  int i = at(x, y);
  m.ramp[i] = (uint8_t)ramp;
  m.lvl[i] = (int8_t)lvl;
  m.reg[i] = (uint16_t)reg;
}

// Extends the tile's border into the padding on the sides that continue into
// the neighbouring tile (bit 0 top, 1 right, 2 bottom, 3 left set = exposed).
void mat_pad(Mat& m, int exposed) {
  for (int k = -1; k <= T; ++k) {
    int kk = k < 0 ? 0 : (k >= T ? T - 1 : k);
    m.reg[at(k, -1)] = (exposed & 1) ? 0 : m.reg[at(kk, 0)];
    m.reg[at(T, k)] = (exposed & 2) ? 0 : m.reg[at(T - 1, kk)];
    m.reg[at(k, T)] = (exposed & 4) ? 0 : m.reg[at(kk, T - 1)];
    m.reg[at(-1, k)] = (exposed & 8) ? 0 : m.reg[at(0, kk)];
  }
}

Mat mat_rot(const Mat& m, int q) {
  Mat cur = m;
  for (int r = 0; r < (q & 3); ++r) {
    Mat o;
    for (int y = 0; y < P; ++y)
      for (int x = 0; x < P; ++x) {
        int s = (P - 1 - x) * P + y;  // clockwise: the top row becomes the right column
        o.ramp[y * P + x] = cur.ramp[s];
        o.lvl[y * P + x] = cur.lvl[s];
        o.reg[y * P + x] = cur.reg[s];
      }
    cur = o;
  }
  return cur;
}

Img mat_light(const Mat& m) {
  Img o = img_new(T, T);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      int i = at(x, y);
      if (!m.reg[i]) continue;
      int r = m.reg[i], l = m.lvl[i];
      if (m.reg[at(x, y - 1)] != r) l += 2;
      else if (m.reg[at(x - 1, y)] != r) l += 1;
      if (m.reg[at(x, y + 1)] != r) l -= 2;
      else if (m.reg[at(x + 1, y)] != r) l -= 1;
      o.p[(size_t)y * T + x] = R(m.ramp[i], l);
    }
  return o;
}

// ---- Styles of the five areas and the ramps each world paints them with ----

struct Style {
  int soil, top, brick, mortar, accent;
};

// world 1 (and the tutorial world 0), then world 2
const Style kStyles[2][5] = {
  {{EARTH, LEAF, STONE, EARTH, GOLD},     // meadow
   {SAND, DUSK, CORAL, EARTH, ORANGE},    // canyon
   {DEEP, MINT, ICE, DEEP, TEAL},         // crystal cave
   {SLATE, LILAC, LILAC, NAVY, GOLD},     // night ruins
   {DAWN, CREAM, CREAM, SKY, GOLD}},      // sky garden
  {{CHOCO, ORANGE, SLATE, CHOCO, RED},    // autumn wood
   {EARTH, RED, PLUM, CHOCO, DUSK},       // ember canyon
   {PLUM, PINK, LILAC, PLUM, PURPLE},     // amethyst cave
   {NAVY, SKY, SLATE, NAVY, ICE},         // frozen ruins
   {LILAC, ROSE, ROSE, PURPLE, GOLD}},    // twilight garden
};

// Ground block: soil with a surface layer along the top.
Mat ground(const Style& s, int style, int seed) {
  Mat m;
  mat_clear(m);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      double n = fbm(x * 0.22, y * 0.22, seed, 3);
      int l = 3 + (n > 0.62) - (n < 0.38);
      if (y > 24) l -= 1;
      mat_set(m, x, y, s.soil, l, 100);
    }
  // embedded stones
  for (int k = 0; k < 4; ++k) {
    double cx = 4 + hash01(k, 1, seed) * 24, cy = 12 + hash01(k, 2, seed) * 16, r = 1.6 + hash01(k, 3, seed) * 1.8;
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        double dx = (x + 0.5 - cx) / (r * 1.3), dy = (y + 0.5 - cy) / r;
        if (dx * dx + dy * dy <= 1) mat_set(m, x, y, style == 2 ? TEAL : STONE, 4, 10 + k);
      }
  }
  // surface layer with a wavy lower edge
  for (int x = 0; x < T; ++x) {
    int depth = 6 + (int)std::lround(2 * std::sin(x * 0.55 + seed) + hash01(x, 9, seed));
    for (int y = 0; y < depth; ++y) {
      int l = 4 + (y < 2) - (y >= depth - 2);
      if (style == 0 && (x % 4 == 1) && y == 1) l = 6;  // grass blades catch the light
      mat_set(m, x, y, s.top, l, 101);
    }
    // drips below the layer
    if (hash01(x, 5, seed) > 0.8) mat_set(m, x, depth, s.top, 3, 101);
  }
  mat_pad(m, 1);
  return m;
}

// Block: bricks of the style, or a faceted crystal / trimmed marble block.
Mat block(const Style& s, int style, int seed) {
  Mat m;
  mat_clear(m);
  if (style == 2) {  // crystal block: four facets
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        int reg = (x < y ? 1 : 2) + (x + y < T ? 0 : 2);
        int l = reg == 1 ? 5 : reg == 2 ? 6 : reg == 3 ? 3 : 4;
        if (x <= 1 || y <= 1 || x >= T - 2 || y >= T - 2) { reg = 9; l = 2; }
        mat_set(m, x, y, s.brick, l, reg);
      }
    mat_pad(m, 15);
    return m;
  }
  if (style == 4) {  // marble block with a gold band
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        double v = fbm(x * 0.15 + y * 0.1, y * 0.3, seed, 3);
        int l = 5 + (std::fabs(v - 0.5) < 0.04 ? -2 : 0);
        int reg = 1;
        if (y >= 13 && y <= 17) { reg = 2; l = 5 + (y == 13); mat_set(m, x, y, s.accent, l, reg); continue; }
        if (x == 0 || x == T - 1) l -= 1;
        mat_set(m, x, y, s.brick, l, reg);
      }
    mat_pad(m, 15);
    return m;
  }
  // bricks: two courses per tile, the second offset by half a brick
  int rows = style == 3 ? 4 : 2, h = T / rows;
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      int row = y / h, off = (row & 1) ? (style == 3 ? 8 : 16) : 0;
      int bw = style == 3 ? 16 : 32;
      int col = ((x + off) % T) / bw;
      bool mortar = (y % h == h - 1) || ((x + off) % bw == bw - 1);
      if (mortar) { mat_set(m, x, y, s.mortar, 2, 50); continue; }
      double n = hash01(x / 2, y / 2, seed + row * 7 + col);
      int l = 4 + (n > 0.8) - (n < 0.15);
      mat_set(m, x, y, s.brick, l, 1 + row * 4 + col);
    }
  mat_pad(m, 15);
  return m;
}

// Walk-blocking wall tiles (values 120 and up): a pillar, or a lattice screen.
Mat wall(const Style& s, int kind, int seed) {
  Mat m;
  mat_clear(m);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      if (kind == 0) {  // pillar: shaft with fluting, capital and base blocks
        bool cap = y < 5 || y >= T - 5;
        if (!cap && (x < 5 || x >= T - 5)) continue;
        int l = cap ? 4 : 4 + ((x - 5) % 6 == 1) - ((x - 5) % 6 == 4);
        l += hash01(x, y, seed) > 0.9;
        mat_set(m, x, y, cap ? s.mortar : s.brick, l, cap ? (y < 5 ? 1 : 2) : 3);
      } else {          // lattice: crossed slats in a frame
        bool frame = x < 3 || y < 3 || x >= T - 3 || y >= T - 3;
        bool slat = ((x + y) % 10 < 3) || ((x - y + 40) % 10 < 3);
        if (!frame && !slat) continue;
        mat_set(m, x, y, frame ? s.mortar : s.brick, frame ? 3 : 5, frame ? 1 : 2 + ((x + y) % 10 < 3));
      }
    }
  mat_pad(m, 15);
  return m;
}

// ---- Props: geometry turned by quarter turns, light fixed ----

using PropFn = std::function<void(Img&, const Turn&, const Style&, int seed)>;

void p_backwall(Img& im, const Turn& t, const Style& s, int seed) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      double n = fbm(x * 0.2, y * 0.2, seed, 2);
      put(im, x, y, R(s.soil, 1 + (n > 0.55)));
    }
  (void)t;
}

void p_backbrick(Img& im, const Turn& t, const Style& s, int seed) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      int row = y / 8, off = (row & 1) * 8;
      bool mortar = (y % 8 == 7) || ((x + off) % 16 == 15);
      put(im, x, y, R(s.mortar, mortar ? 0 : 1 + (hash01((x + off) / 16, row, seed) > 0.6)));
    }
  (void)t;
}

void p_window(Img& im, const Turn& t, const Style& s, int) {
  t_slab(im, t, 6, 4, 20, 24, s.brick, 3);
  t_rect(im, t, 9, 7, 14, 18, R(NAVY, 1));
  t_rect(im, t, 9, 7, 14, 2, R(NAVY, 3));
  t_rect(im, t, 15, 7, 2, 18, R(s.brick, 2));
  t_rect(im, t, 9, 15, 14, 2, R(s.brick, 2));
  t_rect(im, t, 11, 9, 2, 2, R(GOLD, 6));
}

void p_fence(Img& im, const Turn& t, const Style&, int) {
  for (int k = 0; k < 3; ++k) t_slab(im, t, 3 + k * 10, 10, 5, 22, WOOD, 4);
  t_slab(im, t, 0, 14, 32, 4, WOOD, 3);
  t_slab(im, t, 0, 24, 32, 4, WOOD, 3);
}

void p_bush(Img& im, const Turn& t, const Style& s, int) {
  int leaf = s.top == CREAM ? LEAF : s.top;
  t_ball(im, t, 10, 22, 9, 8, leaf, 3);
  t_ball(im, t, 22, 22, 9, 8, leaf, 3);
  t_ball(im, t, 16, 16, 9, 9, leaf, 4);
  t_ball(im, t, 20, 18, 2, 2, RED, 5, 2);
  t_ball(im, t, 11, 20, 2, 2, RED, 5, 2);
}

void p_flowers(Img& im, const Turn& t, const Style& s, int seed) {
  for (int k = 0; k < 3; ++k) {
    double x = 6 + k * 10 + hash01(k, 0, seed) * 3, h = 10 + hash01(k, 1, seed) * 8;
    t_capsule(im, t, x, 32, x, 32 - h, 0.8, LEAF, 3);
    t_ball(im, t, x + 2, 32 - h * 0.5, 2, 1.2, LEAF, 4, 2);
    int pr = k == 1 ? GOLD : (s.accent == GOLD ? PINK : s.accent);
    for (int a = 0; a < 5; ++a)
      t_ball(im, t, x + 2.6 * std::cos(a * 1.256), 32 - h + 2.6 * std::sin(a * 1.256), 1.7, 1.7, pr, 5, 2);
    t_ball(im, t, x, 32 - h, 1.3, 1.3, GOLD, 6, 1);
  }
}

void p_vines(Img& im, const Turn& t, const Style&, int seed) {
  for (int k = 0; k < 3; ++k) {
    double x = 5 + k * 11, len = 16 + hash01(k, 4, seed) * 14;
    for (double y = 0; y < len; y += 1) {
      double xx = x + 1.5 * std::sin(y * 0.4 + k);
      t_ball(im, t, xx, y, 1.1, 1.1, LEAF, 3, 1);
      if ((int)y % 6 == 3) t_ball(im, t, xx + 2, y, 2, 1.4, LEAF, 5, 2);
    }
  }
}

void p_pillar(Img& im, const Turn& t, const Style& s, int) {
  t_slab(im, t, 8, 0, 16, 32, s.brick, 3);
  t_rect(im, t, 12, 0, 2, 32, R(s.brick, 5));
  t_rect(im, t, 19, 0, 2, 32, R(s.brick, 1));
}

void p_chain(Img& im, const Turn& t, const Style&, int) {
  for (int k = 0; k < 4; ++k) {
    double y = 4 + k * 8;
    if (k & 1) t_ball(im, t, 16, y, 1.5, 4, METAL, 4, 2);
    else {
      t_ball(im, t, 16, y, 3.5, 4.5, METAL, 4, 2);
      t_ball(im, t, 16, y, 1.6, 2.6, METAL, 0, 0);
    }
  }
}

void p_crystal(Img& im, const Turn& t, const Style& s, int) {
  int c = s.accent == GOLD ? ICE : s.accent;
  const double a[] = {10, 32, 6, 16, 12, 6, 16, 14, 16, 32};
  t_poly(im, t, a, 5, R(c, 5));
  const double b[] = {16, 32, 16, 14, 22, 6, 26, 18, 24, 32};
  t_poly(im, t, b, 5, R(c, 3));
  const double d[] = {12, 6, 16, 14, 12, 28};
  t_poly(im, t, d, 3, R(c, 7));
}

void p_lamp(Img& im, const Turn& t, const Style&, int) {
  t_capsule(im, t, 16, 32, 16, 10, 1.2, METAL, 3);
  t_ball(im, t, 16, 8, 5, 5, GOLD, 6, 2);
  t_ball(im, t, 16, 8, 2.5, 2.5, GOLD, 7, 0);
  t_slab(im, t, 11, 2, 10, 2, METAL, 3);
}

void p_cloud(Img& im, const Turn& t, const Style&, int) {
  t_ball(im, t, 10, 18, 8, 6, CREAM, 5);
  t_ball(im, t, 22, 18, 8, 6, CREAM, 5);
  t_ball(im, t, 16, 13, 8, 7, CREAM, 6);
}

void p_sign(Img& im, const Turn& t, const Style&, int dir) {
  t_slab(im, t, 14, 16, 4, 16, WOOD, 3);
  t_slab(im, t, 4, 4, 24, 14, WOOD, 5);
  double ax[] = {10, 11, 20, 11, 20, 8, 26, 11, 20, 14, 20, 11};
  if (dir == 0) {  // up arrow
    double u[] = {16, 6, 22, 12, 18, 12, 18, 16, 14, 16, 14, 12, 10, 12};
    t_poly(im, t, u, 7, R(RED, 4));
  } else if (dir == 1) {
    double r[] = {24, 11, 18, 6, 18, 9, 8, 9, 8, 13, 18, 13, 18, 16};
    t_poly(im, t, r, 7, R(RED, 4));
  } else {
    t_rect(im, t, 15, 6, 3, 6, R(RED, 4));
    t_rect(im, t, 15, 13, 3, 2, R(RED, 4));
  }
  (void)ax;
}

void p_tuft(Img& im, const Turn& t, const Style& s, int seed) {
  int leaf = s.top == CREAM ? LEAF : s.top;
  for (int k = 0; k < 7; ++k) {
    double x = 3 + k * 4.2 + hash01(k, 3, seed) * 2, h = 5 + hash01(k, 4, seed) * 6;
    t_capsule(im, t, x, 32, x + (k % 2 ? 1.5 : -1.5), 32 - h, 0.9, leaf, 4);
  }
}

void p_mushroom(Img& im, const Turn& t, const Style&, int) {
  t_capsule(im, t, 12, 32, 12, 24, 2, CREAM, 5);
  t_ball(im, t, 12, 23, 6, 4, RED, 4);
  t_ball(im, t, 10, 21, 1.3, 1, CREAM, 7, 0);
  t_capsule(im, t, 23, 32, 23, 27, 1.5, CREAM, 5);
  t_ball(im, t, 23, 26, 4, 3, ORANGE, 4);
}

void p_water(Img& im, const Turn& t, const Style&, int surface) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      double ux, uy;
      // design coordinates of this pixel: invert the turn
      ux = x; uy = y;
      for (int i = 0; i < ((4 - t.q) & 3); ++i) { double a = ux; ux = T - 1 - uy; uy = a; }
      double wave = surface ? 4 + 1.5 * std::sin(ux * 0.4) : -1;
      if (uy < wave) continue;
      int l = 3 + ((int)(ux + uy * 2) % 11 == 0) + (surface && uy < wave + 2 ? 2 : 0);
      put(im, x, y, bayer(x, y) > 0.5 ? R(SKY, l) : R(BLUE, l + 1));
    }
  if (!surface) {
    t_ball(im, t, 10, 20, 1.5, 1.5, ICE, 6, 1);
    t_ball(im, t, 20, 10, 1, 1, ICE, 6, 1);
  }
}

void p_rock(Img& im, const Turn& t, const Style&, int) {
  t_ball(im, t, 14, 24, 11, 8, STONE, 4);
  t_ball(im, t, 24, 27, 6, 5, STONE, 3);
}

void p_pipe(Img& im, const Turn& t, const Style&, int vertical) {
  if (vertical) {
    t_capsule(im, t, 16, 0, 16, 32, 6, METAL, 4);
    t_slab(im, t, 8, 12, 16, 5, METAL, 3);
  } else {
    t_capsule(im, t, 0, 16, 32, 16, 6, METAL, 4);
    t_slab(im, t, 13, 8, 5, 16, METAL, 3);
  }
}

void p_stars(Img& im, const Turn& t, const Style&, int seed) {
  for (int k = 0; k < 5; ++k) {
    double x = 3 + hash01(k, 7, seed) * 26, y = 3 + hash01(k, 8, seed) * 26;
    t_rect(im, t, x, y, 1, 1, R(GOLD, 7));
    if (k < 2) { t_rect(im, t, x - 1, y, 3, 1, R(GOLD, 5)); t_rect(im, t, x, y - 1, 1, 3, R(GOLD, 5)); }
  }
}

void p_gear(Img& im, const Turn& t, const Style&, int) {
  for (int k = 0; k < 8; ++k) {
    double a = k * 0.785;
    t_ball(im, t, 16 + 10 * std::cos(a), 16 + 10 * std::sin(a), 3, 3, METAL, 3, 2);
  }
  t_ball(im, t, 16, 16, 10, 10, METAL, 4);
  t_ball(im, t, 16, 16, 3.5, 3.5, METAL, 1, 1);
}

void p_plank(Img& im, const Turn& t, const Style&, int kind) {
  // one-way platforms: a thin top surface the player lands on
  int ramp = kind == 0 ? WOOD : kind == 1 ? METAL : kind == 2 ? CREAM : STONE;
  if (kind == 2) {
    t_ball(im, t, 8, 6, 8, 5, CREAM, 6);
    t_ball(im, t, 24, 6, 8, 5, CREAM, 6);
    t_ball(im, t, 16, 5, 8, 5, CREAM, 6);
    return;
  }
  t_slab(im, t, 0, 0, 32, 7, ramp, 4);
  if (kind == 0) {
    t_rect(im, t, 10, 1, 1, 5, R(WOOD, 2));
    t_rect(im, t, 26, 1, 1, 5, R(WOOD, 2));
    t_slab(im, t, 3, 7, 3, 6, WOOD, 3);
    t_slab(im, t, 26, 7, 3, 6, WOOD, 3);
  } else if (kind == 1) {
    for (int k = 2; k < 32; k += 4) t_rect(im, t, k, 2, 2, 3, R(METAL, 1));
  }
}

struct PropDef { PropFn fn; int arg; };  // arg > 0: the prop's own variant number, else a seed is passed

std::vector<PropDef> props() {
  return {
    {p_backwall, 0}, {p_backbrick, 0}, {p_window, 0}, {p_fence, 0}, {p_bush, 0}, {p_flowers, 0},
    {p_vines, 0}, {p_pillar, 0}, {p_chain, 0}, {p_crystal, 0}, {p_lamp, 0}, {p_cloud, 0},
    {p_stars, 0}, {p_sign, 100}, {p_sign, 101}, {p_sign, 102}, {p_tuft, 0}, {p_mushroom, 0},
    {p_water, 100}, {p_water, 101}, {p_rock, 0}, {p_pipe, 100}, {p_pipe, 101}, {p_gear, 0},
    {p_plank, 100}, {p_plank, 101}, {p_plank, 102}, {p_plank, 103}, {p_flowers, 1}, {p_tuft, 1},
    {p_bush, 1}, {p_crystal, 1},
  };
}

// Decoration sheet, class-1 row: platforms first (they dress one-way floors).
std::vector<PropDef> deco_props() {
  return {
    {p_plank, 100}, {p_plank, 101}, {p_plank, 102}, {p_plank, 103}, {p_tuft, 0}, {p_flowers, 0},
    {p_vines, 0}, {p_mushroom, 0}, {p_crystal, 0}, {p_lamp, 0}, {p_fence, 0}, {p_sign, 0},
    {p_sign, 1}, {p_sign, 2}, {p_window, 0}, {p_chain, 0}, {p_pipe, 100}, {p_pipe, 101},
    {p_bush, 0}, {p_rock, 0}, {p_cloud, 0}, {p_stars, 0}, {p_gear, 0}, {p_pillar, 0},
    {p_water, 101}, {p_water, 100}, {p_backbrick, 0}, {p_backwall, 0}, {p_tuft, 1}, {p_flowers, 1},
    {p_bush, 1}, {p_crystal, 1},
  };
}

Img prop_tile(const PropDef& d, int q, const Style& s, int seed) {
  Img c = img_new(T, T);
  Turn t{q};
  d.fn(c, t, s, d.arg >= 100 ? d.arg - 100 : seed + d.arg * 13);
  bool full = d.fn.target<void (*)(Img&, const Turn&, const Style&, int)>() &&
              (*d.fn.target<void (*)(Img&, const Turn&, const Style&, int)>() == p_backwall ||
               *d.fn.target<void (*)(Img&, const Turn&, const Style&, int)>() == p_backbrick ||
               *d.fn.target<void (*)(Img&, const Turn&, const Style&, int)>() == p_water);
  if (!full) outline(c, OUTLINE);
  return c;
}

// ---- Sign tiles: pictures of the keys, hung in the air where a move is shown ----
//
// They are hints to the player, not things of the stage: every quarter-turn row
// holds the same upright picture, so a sign still reads after the stage turns.

enum SignKind {
  SIGN_RIGHT, SIGN_LEFT, SIGN_JUMP, SIGN_HOLD_Z, SIGN_PLUS, SIGN_WALL, SIGN_TURN, SIGN_CATCH,
  // the mechanisms, each where it first appears (values 140..148)
  SIGN_PLANK, SIGN_PANEL, SIGN_PIT, SIGN_EXIT, SIGN_SPRING, SIGN_SWING, SIGN_BASKET, SIGN_SWITCH, SIGN_PUSH,
  SIGN_COUNT
};

// A key cap 24x19 at (4, 1): light top, dark rim, a darker base edge below.
void key_cap(Img& c) {
  fill_rect(c, 5, 3, 22, 18, R(SLATE, 2));             // the key's side, seen below its top
  bevel_box(c, 4, 1, 24, 17, CREAM, 6, 1);
  fill_rect(c, 6, 3, 20, 2, R(CREAM, 7));
}

void caption(Img& c, const std::string& s) {
  int x = 16 - text_w(s) / 2;
  Img t = img_new(32, 9);
  text(t, x, 1, s, R(GOLD, 7));
  outline(t, OUTLINE, true);
  blit(c, t, 0, 22);
}

// Arrow along +x from x0 to x1 at height y (shaft half-width 2, head 5).
void arrow(Img& c, double x0, double x1, double y, int dir, uint8_t col) {
  double s = dir > 0 ? 1 : -1, a = dir > 0 ? x0 : x1, b = dir > 0 ? x1 : x0;
  double head = b - s * 6;
  double pts[] = {a, y - 2, head, y - 2, head, y - 5, b, y, head, y + 5, head, y + 2, a, y + 2};
  fill_poly(c, pts, 7, col);
}

Img sign_tile(int kind) {
  Img c = img_new(T, T);
  switch (kind) {
    case SIGN_RIGHT: key_cap(c); arrow(c, 9, 24, 9, 1, R(NAVY, 1)); caption(c, "WALK"); break;
    case SIGN_LEFT: key_cap(c); arrow(c, 8, 23, 9, -1, R(NAVY, 1)); caption(c, "WALK"); break;
    // blank caps: the game writes the name of the key bound on them
    case SIGN_JUMP: key_cap(c); caption(c, "JUMP"); break;
    case SIGN_HOLD_Z: key_cap(c); caption(c, "HOLD"); break;
    case SIGN_PLUS:
      fill_rect(c, 13, 4, 6, 18, R(GOLD, 6));
      fill_rect(c, 7, 10, 18, 6, R(GOLD, 6));
      fill_rect(c, 13, 4, 6, 2, R(GOLD, 7));
      break;
    case SIGN_WALL: {  // a push arrow into a brick wall
      for (int y = 2; y < 20; ++y)
        for (int x = 21; x < 30; ++x) {
          bool mortar = y % 6 == 1 || (x + (y / 6) * 4) % 8 == 0;
          put(c, x, y, R(mortar ? EARTH : CORAL, mortar ? 2 : 4 + (x == 21)));
        }
      arrow(c, 1, 20, 11, 1, R(RED, 5));
      caption(c, "WALL");
      break;
    }
    case SIGN_TURN:  // a quarter-turn arrow round a small stage
      bevel_box(c, 11, 6, 10, 10, STONE, 4, 1);
      for (int k = 0; k <= 24; ++k) {
        double a = (-170 + k * 10) * kPiTiles / 180;
        thick_line(c, 16 + 11 * std::cos(a), 11 + 9 * std::sin(a), 16 + 11 * std::cos(a), 11 + 9 * std::sin(a), 1.4, R(GOLD, 6));
      }
      { double tip[] = {20, 18, 28, 14, 28, 22}; fill_poly(c, tip, 3, R(GOLD, 6)); }
      caption(c, "TURN");
      break;
    case SIGN_CATCH: {  // a bouncing arrow down onto the snack below
      double d[] = {12, 2, 20, 2, 20, 10, 25, 10, 16, 19, 7, 10, 12, 10};
      fill_poly(c, d, 7, R(LIME, 6));
      caption(c, "CATCH");
      break;
    }
    case SIGN_PLANK: {  // jump up through a plank, stand on it from above
      bevel_box(c, 3, 11, 26, 5, WOOD, 5, 1);
      double up[] = {14, 20, 14, 8, 10, 8, 16, 1, 22, 8, 18, 8, 18, 20};
      fill_poly(c, up, 7, R(LIME, 6));
      caption(c, "THRU");
      break;
    }
    case SIGN_PANEL:  // the turn panel: step in and the stage turns
      bevel_box(c, 7, 2, 18, 18, ORANGE, 4, 1);
      for (int k = 0; k <= 20; ++k) {
        double a = (-160 + k * 12) * kPiTiles / 180;
        thick_line(c, 16 + 5 * std::cos(a), 11 + 5 * std::sin(a), 16 + 5 * std::cos(a), 11 + 5 * std::sin(a), 1.1, R(GOLD, 7));
      }
      caption(c, "PANEL");
      break;
    case SIGN_PIT: {  // ground with a gap: a fall out of the stage
      fill_rect(c, 1, 13, 10, 8, R(EARTH, 4)); fill_rect(c, 21, 13, 10, 8, R(EARTH, 4));
      fill_rect(c, 1, 13, 10, 2, R(LEAF, 6)); fill_rect(c, 21, 13, 10, 2, R(LEAF, 6));
      double d[] = {14, 1, 18, 1, 18, 10, 22, 10, 16, 20, 10, 10, 14, 10};
      fill_poly(c, d, 7, R(RED, 5));
      caption(c, "PIT");
      break;
    }
    case SIGN_EXIT:  // a door at the stage's edge leads on
      rect_frame(c, 3, 2, 14, 18, R(ORANGE, 5)); rect_frame(c, 4, 3, 12, 16, R(ORANGE, 3));
      arrow(c, 10, 30, 11, 1, R(GOLD, 6));
      caption(c, "EXIT");
      break;
    case SIGN_SPRING:  // the launcher throws you along its arrow
      fill_rect(c, 8, 17, 16, 3, R(SLATE, 3));
      for (int k = 0; k < 3; ++k) fill_rect(c, 10, 14 - 3 * k, 12, 1, R(SLATE, 5));
      fill_rect(c, 7, 6, 18, 3, R(RED, 5));
      { double tip[] = {16, 0, 21, 5, 11, 5}; fill_poly(c, tip, 3, R(GOLD, 6)); }
      caption(c, "FLING");
      break;
    case SIGN_SWING:  // a hanging plank swings back under its ring after a turn
    case SIGN_BASKET:
      fill_rect(c, 14, 1, 4, 4, R(STONE, 6));
      line(c, 16, 5, 16, 11, R(CREAM, 7));
      if (kind == SIGN_SWING) bevel_box(c, 6, 11, 20, 5, WOOD, 5, 1);
      else {
        fill_rect(c, 8, 12, 16, 7, R(WOOD, 4)); fill_rect(c, 9, 19, 14, 1, R(WOOD, 3));
        fill_rect(c, 12, 9, 8, 4, R(PINK, 6));
      }
      for (int k = 0; k <= 8; ++k) {
        double a = (20 + k * 10) * kPiTiles / 180;
        put(c, (int)(16 + 13 * std::cos(a)), (int)(4 + 13 * std::sin(a)), R(GOLD, 7));
      }
      caption(c, kind == SIGN_SWING ? "SWING" : "RIDE");
      break;
    case SIGN_SWITCH:  // step on the switch and its gate opens
      fill_rect(c, 2, 16, 14, 3, R(SLATE, 3)); fill_rect(c, 4, 12, 10, 4, R(RED, 5));
      for (int x = 20; x < 30; x += 3) fill_rect(c, x, 2, 1, 18, R(STONE, 6));
      fill_rect(c, 19, 2, 11, 1, R(STONE, 5));
      caption(c, "OPEN");
      break;
    default:  // a crate pushed along the floor
      bevel_box(c, 13, 4, 16, 16, WOOD, 4, 1);
      line(c, 13, 4, 28, 19, R(WOOD, 2)); line(c, 28, 4, 13, 19, R(WOOD, 2));
      arrow(c, 1, 12, 12, 1, R(RED, 5));
      caption(c, "PUSH");
      break;
  }
  outline(c, OUTLINE);
  return c;
}

Img backing_tile(int world) {
  Img c = img_new(T, T);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      double n = fbm(x * 0.18, y * 0.18, 77 + world, 3);
      int ramp = world == 2 ? PLUM : EARTH;
      int l = 1 + (n > 0.5) + (n > 0.68);
      if ((x + y) % 8 == 0 && n > 0.45) l = 0;
      put(c, x, y, R(ramp, l));
    }
  return c;
}

}  // namespace

void gen_tiles() {
  for (int world = 0; world <= 2; ++world) {
    int ws = world == 2 ? 1 : 0;
    // the decoration sheet's class-1 row goes on past the 32 props with the signs
    Img col = img_new(1024, 416), deco = img_new(32 * (32 + SIGN_COUNT), 416);
    blit(col, backing_tile(world), 0, 0);
    for (int q = 0; q < 4; ++q) {
      // columns 0..19: ground and block of each area's style in turn, so a
      // tile set b (shifted by 2b - 2) starts on its own area's pair;
      // columns 20..31: that area's wall pillar and lattice (tiles 20, 21)
      for (int j = 0; j < 32; ++j) {
        int style = (j < 20 ? j / 2 : (j - 20) / 2) % 5, kind = j % 2;
        const Style& s = kStyles[ws][style];
        Mat m = j >= 20 ? wall(s, kind, 23 + j + world)
                        : kind == 0 ? ground(s, style, 11 + style * 5 + world) : block(s, style, 17 + style * 3 + world);
        blit(col, mat_light(mat_rot(m, q)), 32 * j, 160 + 32 * q);
      }
      auto pl = props();
      auto dl = deco_props();
      for (int t = 0; t < 32; ++t) {
        const Style& s = kStyles[ws][t % 5];
        blit(col, prop_tile(pl[t], q, s, 3 + t), 32 * t, 288 + 32 * q);
        const Style& s1 = kStyles[ws][0];
        blit(deco, prop_tile(dl[t], q, s1, 5 + t), 32 * t, 160 + 32 * q);
        // class-3 row of the decoration sheet: the props in every area's colours
        const Style& s3 = kStyles[ws][(t / 6) % 5];
        blit(deco, prop_tile(pl[(t + 2) % 32], q, s3, 9 + t), 32 * t, 288 + 32 * q);
      }
    }
    for (int k = 0; k < SIGN_COUNT; ++k)
      for (int q = 0; q < 4; ++q) blit(deco, sign_tile(k), 32 * (32 + k), 160 + 32 * q);
    emit("image/map/map" + std::to_string(world) + "_1.bmp", col);
    emit("image/map/map" + std::to_string(world) + "_2.bmp", deco);
  }
}
