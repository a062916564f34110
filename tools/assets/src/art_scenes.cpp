// Full-screen pictures: area backgrounds, title and logo, the stage select and
// options layouts, demo cards, ending pages, the gallery, and the 50 stage icons.
#include <cmath>

#include "font.h"
#include "gen.h"
#include "palette.h"
#include "turn.h"

namespace {

const double kPi = 3.14159265358979;

void sky(Img& im, int ramp, double top, double bottom, int y0 = 0, int y1 = 240) {
  for (int y = y0; y < y1; ++y) {
    double lvl = top + (bottom - top) * (y - y0) / (double)(y1 - y0);
    for (int x = 0; x < im.w; ++x) put(im, x, y, dither_shade(ramp, lvl, x, y));
  }
}

// A ridge line filled below with a ramp shade; the top edge gets a lit rim.
void ridge(Img& im, double base, double amp, double freq, int seed, int ramp, int lvl, bool rim = true) {
  for (int x = 0; x < im.w; ++x) {
    double h = base - amp * (fbm(x * freq, 0.5, seed, 4) - 0.5) * 2;
    int top = (int)h;
    for (int y = std::max(0, top); y < im.h; ++y) put(im, x, y, R(ramp, lvl));
    if (rim) put(im, x, top, R(ramp, lvl + 2));
  }
}

void cloud(Img& im, double x, double y, double w, int ramp = CREAM, int base = 5) {
  for (int k = 0; k < 5; ++k) {
    double cx = x + (k - 2) * w * 0.2, r = w * (0.2 + 0.12 * (k == 2) + 0.05 * (k % 2));
    ball(im, cx, y - r * 0.4, r, r * 0.8, ramp, base, 2);
  }
  for (int i = (int)(x - w * 0.55); i < x + w * 0.55; ++i)
    for (int j = (int)y; j < y + w * 0.12; ++j) put(im, i, j, R(ramp, base - 1));
}

void tree(Img& im, double x, double ground, double h, int leaf) {
  capsule(im, x, ground, x, ground - h * 0.5, h * 0.08, WOOD, 3, 1);
  ball(im, x, ground - h * 0.65, h * 0.35, h * 0.32, leaf, 4, 3);
  ball(im, x - h * 0.2, ground - h * 0.5, h * 0.22, h * 0.2, leaf, 3, 3);
  ball(im, x + h * 0.2, ground - h * 0.52, h * 0.22, h * 0.2, leaf, 4, 3);
}

void twinkles(Img& im, int n, int seed, int ymax, uint8_t c, uint8_t c2) {
  for (int k = 0; k < n; ++k) {
    int x = (int)(hash01(k, 1, seed) * im.w), y = (int)(hash01(k, 2, seed) * ymax);
    put(im, x, y, c);
    if (k % 7 == 0) { put(im, x - 1, y, c2); put(im, x + 1, y, c2); put(im, x, y - 1, c2); put(im, x, y + 1, c2); }
  }
}

Img bg_meadow() {
  Img c = img_new(320, 240);
  sky(c, SKY, 5.2, 7.4, 0, 170);
  ball(c, 262, 46, 20, 20, GOLD, 6, 1);
  ball(c, 262, 46, 14, 14, CREAM, 7, 0);
  cloud(c, 70, 50, 70);
  cloud(c, 190, 80, 50);
  cloud(c, 300, 110, 40);
  ridge(c, 150, 24, 0.012, 3, TEAL, 4);
  ridge(c, 175, 18, 0.02, 8, LEAF, 4);
  for (int k = 0; k < 7; ++k) tree(c, 20 + k * 48 + hash01(k, 3, 5) * 20, 182 + hash01(k, 4, 5) * 10, 34, LEAF);
  ridge(c, 200, 10, 0.03, 13, LEAF, 3);
  for (int y = 200; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (hash01(x, y, 4) > 0.97) put(c, x, y, R(LEAF, 6));
  for (int k = 0; k < 14; ++k) {
    int x = (int)(hash01(k, 9, 2) * 320), y = 205 + (int)(hash01(k, 8, 2) * 30);
    ball(c, x, y, 1.6, 1.6, k % 2 ? PINK : GOLD, 6, 1);
  }
  return c;
}

Img bg_canyon() {
  Img c = img_new(320, 240);
  sky(c, DUSK, 1.5, 7.0, 0, 160);
  ball(c, 160, 150, 34, 34, GOLD, 6, 0);
  ball(c, 160, 150, 26, 26, GOLD, 7, 0);
  for (int k = 0; k < 4; ++k) fill_rect(c, 110, 128 + k * 8, 100, 2, R(DUSK, 5));
  cloud(c, 60, 40, 60, DUSK, 4);
  cloud(c, 250, 60, 50, DUSK, 4);
  // mesas: three layers of flat-topped buttes with striped cliff faces, lit
  // from the left, darker and nearer layer by layer
  const int base[3] = {150, 176, 204};
  for (int l = 0; l < 3; ++l) {
    int ramp = l == 2 ? PLUM : CORAL, lvl = 3 - l;
    int x = -(int)(hash01(l, 0, 41) * 40);
    int k = 0;
    while (x < 320) {
      int w = 30 + (int)(hash01(k, l, 43) * 60), gap = 10 + (int)(hash01(k, l, 47) * 40);
      int top = base[l] - 10 - (int)(hash01(k, l, 53) * (34 - 8 * l));
      for (int i = 0; i < w + 8; ++i) {
        int xx = x + i;
        // sloped scree at both feet
        int t = top;
        if (i < 4) t = top + (4 - i) * 3;
        if (i >= w + 4) t = top + (i - w - 3) * 3;
        for (int y = std::max(0, t); y < 240; ++y) {
          int v = lvl;
          if (i < 6) v += 1;                      // lit left face
          if (i > w) v -= 1;                      // shadowed right face
          if ((y - top) % 7 == 3 && y > top + 2) v -= 1;  // strata
          if (y == t) v += 2;                     // rim
          put(c, xx, y, R(ramp, v));
        }
      }
      x += w + gap;
      ++k;
    }
    // valley floor of this layer
    for (int xx = 0; xx < 320; ++xx)
      for (int y = base[l]; y < 240; ++y) put(c, xx, y, R(ramp, lvl - (y - base[l] > 20)));
  }
  for (int k = 0; k < 3; ++k) {
    int x = 40 + k * 25, y = 60 + k * 8;
    line(c, x - 4, y - 2, x, y, R(PLUM, 1));
    line(c, x, y, x + 4, y - 2, R(PLUM, 1));
  }
  return c;
}

Img bg_cave() {
  Img c = img_new(320, 240);
  sky(c, DEEP, 0.5, 2.6);
  for (int x = 0; x < 320; x += 1) {
    double n = fbm(x * 0.05, 1.0, 31, 3);
    int len = (int)(n * 60) + ((x * 7) % 13 == 0 ? 20 : 0);
    for (int y = 0; y < len; ++y) put(c, x, y, R(DEEP, 2 + (y > len - 3) * 2));
    int up = (int)(fbm(x * 0.04, 2.0, 33, 3) * 50);
    for (int y = 240 - up; y < 240; ++y) put(c, x, y, R(DEEP, 2 + (y < 242 - up) * 2));
  }
  // glowing crystal clusters
  for (int k = 0; k < 9; ++k) {
    double x = 20 + k * 36 + hash01(k, 1, 9) * 10, y = 200 + hash01(k, 2, 9) * 30, h = 14 + hash01(k, 3, 9) * 20;
    int ramp = k % 3 == 0 ? PINK : (k % 3 == 1 ? ICE : MINT);
    for (int s = -1; s <= 1; ++s) {
      double tri[] = {x + s * 6 - 4, y, x + s * 6 + s * 3, y - h * (s ? 0.7 : 1), x + s * 6 + 4, y};
      fill_poly(c, tri, 3, R(ramp, s == 0 ? 6 : 4));
    }
    for (int r = 16; r > 8; r -= 4)
      for (int a = 0; a < 24; ++a) put(c, (int)(x + std::cos(a * 0.26) * r), (int)(y - h * 0.5 + std::sin(a * 0.26) * r * 0.6), R(ramp, 2));
  }
  twinkles(c, 60, 5, 200, R(MINT, 5), R(MINT, 3));
  return c;
}

Img bg_ruins() {
  Img c = img_new(320, 240);
  sky(c, NAVY, 1.2, 4.2);
  twinkles(c, 120, 7, 150, R(CREAM, 7), R(LILAC, 4));
  ball(c, 70, 52, 18, 18, CREAM, 6, 1);
  ball(c, 78, 46, 16, 16, NAVY, 2, 0);  // crescent
  // castle silhouettes with lit windows
  for (int k = 0; k < 6; ++k) {
    int x = k * 58 + (int)(hash01(k, 1, 3) * 20), w = 26 + (int)(hash01(k, 2, 3) * 20);
    int top = 110 + (int)(hash01(k, 3, 3) * 50);
    fill_rect(c, x, top, w, 240 - top, R(NAVY, 0));
    for (int b = 0; b < w; b += 6) fill_rect(c, x + b, top - 4, 3, 4, R(NAVY, 0));
    double roof[] = {(double)x - 3, (double)top - 4, x + w / 2.0, (double)top - 24, (double)x + w + 3, (double)top - 4};
    if (k % 2) fill_poly(c, roof, 3, R(PLUM, 1));
    for (int wy = top + 10; wy < 220; wy += 16)
      for (int wx = x + 4; wx < x + w - 4; wx += 9)
        if (hash01(wx, wy, 1) > 0.55) fill_rect(c, wx, wy, 3, 5, R(GOLD, 5 + (hash01(wx, wy, 2) > 0.5)));
  }
  ridge(c, 222, 6, 0.04, 9, LILAC, 1);
  return c;
}

Img bg_sky() {
  Img c = img_new(320, 240);
  sky(c, DAWN, 2.5, 6.8);
  // rainbow arc
  const int bands[6] = {RED, ORANGE, GOLD, LIME, SKY, PURPLE};
  for (int b = 0; b < 6; ++b)
    for (int a = 0; a < 400; ++a) {
      double ang = kPi + a * kPi / 400, r = 170 - b * 4;
      for (int t = 0; t < 4; ++t) {
        int x = (int)(160 + std::cos(ang) * (r - t)), y = (int)(230 + std::sin(ang) * (r - t) * 0.8);
        if (bayer(x, y) < 0.6) put(c, x, y, R(bands[b], 6));
      }
    }
  cloud(c, 50, 190, 110, CREAM, 6);
  cloud(c, 260, 200, 120, CREAM, 6);
  cloud(c, 160, 225, 140, CREAM, 5);
  // floating islands
  for (int k = 0; k < 3; ++k) {
    double x = 60 + k * 105, y = 80 + (k % 2) * 30, w = 40 - k * 4;
    for (int j = 0; j < 20; ++j)
      for (int i = (int)(x - w / 2 + j * 0.9); i < x + w / 2 - j * 0.9; ++i) put(c, i, (int)y + j, R(EARTH, 3 - (j > 10)));
    fill_rect(c, (int)(x - w / 2), (int)y - 2, (int)w, 4, R(LEAF, 5));
    tree(c, x - 6, y - 1, 20, LEAF);
    tree(c, x + 8, y - 1, 14, LIME);
  }
  return c;
}

Img scaled_snack(int cat, int var, int levels) {
  Img one = img_new(32, 32);
  draw_snack(one, 0, 0, cat, var, 0);
  for (int l = 0; l < levels; ++l) one = scale2x(one);
  return one;
}

Img hero_sprite(int facing, const Pose& p, int levels) {
  Img one = img_new(32, 32);
  draw_hero(one, 0, -1, 1, facing, p);
  for (int l = 0; l < levels; ++l) one = scale2x(one);
  return one;
}

Pose cheer_pose() {
  Pose p;
  p.armF = 160;
  p.armB = 140;
  p.eye = 2;
  p.mouth = 1;
  p.legF = 10;
  p.legB = -10;
  p.scarf = 40;
  return p;
}

Img logo_sheet(bool mirror) {
  Img c = img_new(300, 160);
  // the logo is the 300x96 area at (0, 64): a plate, the tumbling letters
  // over it, and a subtitle ribbon underneath
  panel(c, 4, 80, 292, 40, mirror ? PURPLE : NAVY, 2);
  panel(c, 60, 122, 180, 16, mirror ? PINK : RED, 3);
  label_c(c, 150, 126, mirror ? "MIRROR WORLD" : "TURN THE WORLD AROUND");
  const char* word = "TUMBLEGATE";
  int ramp = mirror ? PINK : GOLD;
  int x = 14;
  for (int i = 0; word[i]; ++i) {
    std::string ch(1, word[i]);
    Img t = img_new(40, 44);
    big_text(t, 2, 6, ch, 2, ramp, OUTLINE, 2, 0);
    // letters tumble: every other one sits a little higher, the G lies on its side
    if (word[i] == 'G') t = rot_cw(crop(t, 0, 0, 40, 40), 3);
    int dy = (i % 2) ? -3 : 2;
    blit(c, t, x, 74 + dy);
    x += 27;
  }
  // a small emblem in the unused top part of the sheet
  label_c(c, 150, 28, mirror ? "- MIRROR -" : "- TUMBLEGATE -");
  return c;
}

Img title_art() {
  Img c = img_new(400, 240);
  // menu plate (screen x = picture x - 80)
  panel(c, 88, 106, 130, 120, NAVY, 2);
  const char* rows[7] = {"START", "MAP VIEW", "REPLAY", "STAGE SELECT", "TUTORIAL", "OPTIONS", "QUIT"};
  for (int r = 0; r < 7; ++r) label(c, 80 + 34, 116 + 16 * r, rows[r]);
  // stage number plate and replay-mode plate
  panel(c, 80 + 142, 100, 52, 32, NAVY, 2);
  text(c, 80 + 148, 106, "STAGE", R(SKY, 6), OUTLINE);
  panel(c, 80 + 144, 146, 72, 18, NAVY, 2);
  // bottom bar for the record line
  for (int x = 0; x < 400; ++x)
    for (int y = 226; y < 240; ++y) put(c, x, y, y == 226 ? OUTLINE : R(NAVY, 1 + ((x + y) % 2)));
  return c;
}

Img title_hero() {
  Img c = img_new(210, 240);
  Pose p;
  p.armF = 25;
  p.armB = 155;
  p.legF = 14;
  p.legB = -10;
  p.kneeF = 10;
  p.eye = 0;
  p.mouth = 1;
  p.scarf = 30;
  draw_hero(c, 30, 26, 6.2, 1, p, 3);
  // a snack friend at the hero's feet
  Img s = scaled_snack(1, 0, 2);
  blit(c, s, 150, 240 - 128 + 60);
  return c;
}

Img a_logo() {
  Img c = img_new(320, 240, BLACK);
  // pinwheel of four turned tiles
  const int ramps[4] = {RED, GOLD, LEAF, SKY};
  for (int q = 0; q < 4; ++q) {
    Img t = img_new(40, 40);
    bevel_box(t, 2, 2, 26, 14, ramps[q], 4, 2);
    t = rot_cw(t, q);
    int ox = 160 - 20 + (q == 1 || q == 2 ? 10 : -10), oy = 92 - 20 + (q >= 2 ? 10 : -10);
    blit(c, t, ox, oy);
  }
  heading(c, 160, 140, "TUMBLEGATE", GOLD);
  label_c(c, 160, 166, "A GAME MADE FROM SCRATCH");
  return c;
}

Img potion_bak() {
  Img c = img_new(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      bool dark = ((x / 25) + (y / 25)) % 2;
      put(c, x, y, R(NAVY, dark ? 2 : 3));
    }
  for (int k = 0; k < 4; ++k) {
    int cx = (k % 2) * 50 + 12, cy = (k / 2) * 50 + 12;
    put(c, cx, cy, R(LILAC, 6));
    put(c, cx - 1, cy, R(LILAC, 4)); put(c, cx + 1, cy, R(LILAC, 4));
    put(c, cx, cy - 1, R(LILAC, 4)); put(c, cx, cy + 1, R(LILAC, 4));
  }
  return c;
}

Img stageselect_layout() {
  Img c = img_new(320, 240);
  panel(c, 4, 2, 312, 118, NAVY, 1);
  heading(c, 160, 6, "STAGE SELECT", SKY);
  // the grid cells show through the plate
  for (int col = 0; col < 5; ++col) {
    text(c, 15 + 64 * col, 22, "AREA" + std::to_string(col + 1), R(GOLD, 6), OUTLINE);
    for (int r = 0; r < 10; ++r) {
      fill_rect(c, 15 + 64 * col, 32 + 8 * r, 41, 7, 0);
      char num[4];
      std::snprintf(num, sizeof num, "%02d", col * 10 + r + 1);
      tiny_number(c, 17 + 64 * col, 33 + 8 * r, num, R(CREAM, 6));
    }
    // room for the cursor left of the cells
    fill_rect(c, 64 * col, 28, 15, 88, 0);
  }
  label(c, 148, 116, "BACK");
  fill_rect(c, 128, 112, 16, 16, 0);
  // details panel
  panel(c, 36, 128, 280, 108, NAVY, 1);
  // "STAGE w-nn" at the panel's left; the stage's name is drawn right of it
  label(c, 44, 135, "STAGE");
  fill_rect(c, 85, 138, 4, 2, R(CREAM, 7));
  label(c, 44, 144, "TIME");
  label(c, 44, 176, "TURNS");
  label(c, 44, 208, "SECRET");
  label(c, 140, 148, "BEST");
  label(c, 140, 156, "TARGET");
  label(c, 140, 178, "BEST");
  label(c, 140, 186, "TARGET");
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 2; ++k) {
      fill_rect(c, 212 + 30 * k, 148 + 8 * row + 2, 2, 2, R(CREAM, 7));
      fill_rect(c, 212 + 30 * k, 148 + 8 * row + 5, 2, 2, R(CREAM, 7));
    }
  rect_frame(c, 249, 179, 34, 34, R(NAVY, 4));
  fill_rect(c, 250, 180, 32, 32, R(NAVY, 0));
  // medals sit on the left edge over the panel
  fill_rect(c, 0, 138, 32, 96, 0);
  return c;
}

// The cursor (x 40..55, y 52 + 8 row, EXIT row 15 at y 172) is drawn over this
// picture, so the panels stay solid under it. Labels start at x 60, clear of the
// cursor column. The second world's totals (y 160, 168) need the rows down to
// y 176, so there the EXIT row shares the main panel, set off on an inset band,
// instead of a panel of its own that the totals would run into.
// Options layout: rows 0..8 at a 10-pixel pitch (WORLD and EXIT are drawn by the
// scene, as their places depend on whether the ending has been seen), the totals
// in a panel of their own below.
Img option_layout(bool world2) {
  Img c = img_new(320, 240);
  panel(c, 24, 12, 272, 160, NAVY, 1);
  panel(c, 24, 174, 272, world2 ? 50 : 32, NAVY, 1);
  heading(c, 160, 18, "OPTIONS", SKY);
  const char* rows[9] = {"MUSIC TEST", "SOUND TEST", "UP KEY JUMPS", "QUICK START", "GALLERY", "ENDING",
                         "KEYS", "ASSIST", "WORKSHOP"};
  for (int r = 0; r < 9; ++r) label(c, 60, 56 + 10 * r, rows[r]);
  label(c, 60, 178, "PLAY TIME");
  label(c, 60, 187, world2 ? "WORLD 1 TOTAL" : "TOTAL TIME");
  label(c, 60, 196, "TOTAL TURNS");
  auto seps = [&](int y) {
    for (int k = 0; k < 2; ++k) {
      fill_rect(c, 222 + 30 * k, y + 2, 2, 2, R(CREAM, 7));
      fill_rect(c, 222 + 30 * k, y + 5, 2, 2, R(CREAM, 7));
    }
  };
  seps(178);
  seps(187);
  if (world2) {
    line(c, 40, 204, 279, 204, R(NAVY, 3));
    label(c, 60, 205, "WORLD 2 TOTAL");
    label(c, 60, 214, "TOTAL TURNS");
    seps(205);
  }
  label_c(c, 160, 229, "LEFT/RIGHT: CHANGE   OK: SELECT");
  return c;
}

// The plain panel of the options' own pages (keys, assists); the scene writes
// their texts.
Img option_page() {
  Img c = img_new(320, 240);
  panel(c, 16, 12, 288, 212, NAVY, 1);
  return c;
}

Img mesh_overlay() {
  Img c = img_new(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if ((x + y) % 2 == 0 || y % 4 == 0) put(c, x, y, R(NAVY, 0));
  return c;
}

const char* kAreaNames[5] = {"MEADOW PATH", "SUNSET CANYON", "CRYSTAL CAVE", "NIGHT RUINS", "SKY GARDEN"};
const int kAreaRamp[5] = {LIME, ORANGE, MINT, LILAC, SKY};

// ---- Demo cards: each area's new mechanic shown on a strip of real stage art ----

// A 32x32 cell of a sheet written earlier in this run (nothing when it is missing).
void sheet_cell(Img& c, const char* sheet, int sx, int sy, int x, int y) {
  if (const Img* s = emitted(sheet)) blit_rect(c, *s, x, y, sx, sy, 32, 32);
}

// Cell (i, j) of the diorama strip: 7 x 3 cells at (48, 84).
constexpr int kDioX = 48, kDioY = 84;
int dx_(double i) { return kDioX + (int)std::lround(32 * i); }
int dy_(double j) { return kDioY + (int)std::lround(32 * j); }

// Collision tiles of area b's style, as after q quarter turns: ground, block, wall pillar.
void d_ground(Img& c, int b, double i, double j, int q = 0) { sheet_cell(c, "image/map/map1_1.bmp", 32 * (2 * b - 2), 160 + 32 * q, dx_(i), dy_(j)); }
void d_block(Img& c, int b, double i, double j, int q = 0) { sheet_cell(c, "image/map/map1_1.bmp", 32 * (2 * b - 1), 160 + 32 * q, dx_(i), dy_(j)); }
void d_scenery(Img& c, int t, double i, double j) { sheet_cell(c, "image/map/map1_1.bmp", 32 * t, 288, dx_(i), dy_(j)); }
void d_deco(Img& c, int t, double i, double j) { sheet_cell(c, "image/map/map1_2.bmp", 32 * t, 160, dx_(i), dy_(j)); }
void d_item(Img& c, int cat, int v, double i, double j) { sheet_cell(c, "image/map/item1.bmp", 32 * v, 32 * cat, dx_(i), dy_(j)); }
void d_snack(Img& c, int cat, int v, double i, double j) { sheet_cell(c, "image/enm/e32.bmp", 128 * (cat - 1), 32 * v, dx_(i), dy_(j)); }
// The hero: sprite row (2 anim_row + facing), frame f.
void d_hero(Img& c, int anim_row, int f, double i, double j, int facing = 0) {
  sheet_cell(c, "image/player/ri0.bmp", 32 * f, 32 * (2 * anim_row + facing), dx_(i), dy_(j));
}
// A rope from an anchor cell down to the item hanging under it.
void d_rope(Img& c, double i, double j0, double j1) {
  int x = dx_(i) + 16;
  for (int y = dy_(j0) + 22; y < dy_(j1) + 4; ++y) { put(c, x, y, WHITE); put(c, x + 1, y, R(STONE, 3)); }
}
// A dotted path (the way the hero moves), dots every few pixels along a curve.
void d_dots(Img& c, double x0, double y0, double x1, double y1, double lift, int ramp) {
  for (int k = 0; k <= 10; ++k) {
    double t = k / 10.0, x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t - lift * 4 * t * (1 - t);
    ball(c, dx_(x), dy_(y), 1.6, 1.6, ramp, 6, 1);
  }
}
// A big quarter-turn arrow centred at (cx, cy), clockwise.
void turn_arrow(Img& c, double cx, double cy, double r) {
  for (int k = 0; k <= 30; ++k) {
    double a = (-200 + k * 7) * kPi / 180;
    ball(c, cx + r * std::cos(a), cy + r * std::sin(a), 2.6, 2.6, GOLD, 6, 1);
  }
  double a = 10 * kPi / 180, tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
  double tri[] = {tx - 6, ty - 2, tx + 6, ty - 2, tx, ty + 7};
  fill_poly(c, tri, 3, R(GOLD, 6));
}

void demo_scene(Img& c, int area) {
  // the area's own sky behind the strip, framed
  Img bg = make_background(area);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 224; ++x) put(c, kDioX + x, kDioY + y, get(bg, 48 + x, 90 + y));
  rect_frame(c, kDioX - 2, kDioY - 2, 228, 100, OUTLINE);
  rect_frame(c, kDioX - 1, kDioY - 1, 226, 98, R(CREAM, 6));
  int b = area;
  switch (area) {
    case 1:  // walk, jump onto a plank, slow water with a fish in it
      for (int i = 0; i < 5; ++i) d_ground(c, b, i, 2);
      d_scenery(c, 19, 5, 1); d_scenery(c, 19, 6, 1);
      d_scenery(c, 18, 5, 2); d_scenery(c, 18, 6, 2);
      d_deco(c, 0, 3, 1); d_deco(c, 0, 4, 1);
      d_deco(c, 4, 0, 1);
      d_snack(c, 1, 1, 4, 0);
      d_snack(c, 5, 2, 6, 1.35);
      d_dots(c, 0.9, 1.4, 3.0, 0.7, 0.8, GOLD);
      d_hero(c, 1, 2, 0.4, 1);
      break;
    case 2:  // before: the hero pushes a wall holding Z; after: the wall is the floor
      for (int i = 0; i < 2; ++i) d_ground(c, b, i, 2);
      d_block(c, b, 2, 0); d_block(c, b, 2, 1); d_block(c, b, 2, 2);
      d_snack(c, 2, 1, 2, -0.05);
      d_hero(c, 3, 0, 1, 1);
      sheet_cell(c, "image/player/atkf.bmp", 32, 80, dx_(1) + 32 - 12, dy_(1));
      turn_arrow(c, dx_(3.5), dy_(1.2), 13);
      // after one clockwise turn: the old floor stands on the left, the wall lies under foot
      d_ground(c, b, 4, 0, 1); d_ground(c, b, 4, 1, 1);
      for (int i = 4; i < 7; ++i) d_block(c, b, i, 2, 1);
      d_hero(c, 0, 0, 5, 1);
      d_snack(c, 2, 1, 6, 1);
      break;
    case 3:  // a launcher throws the hero up; a basket and a plank hang from rings
      for (int i = 0; i < 7; ++i) d_ground(c, b, i, 2);
      d_item(c, 10, 3, 1, 1);
      d_hero(c, 2, 5, 1, 0);
      for (int k = 0; k < 3; ++k) thick_line(c, dx_(1) + 9 + 7 * k, dy_(0.9), dx_(1) + 9 + 7 * k, dy_(0.9) + 10, 0.6, R(CREAM, 6));
      d_item(c, 1, 1, 3.5, 0); d_rope(c, 3.5, 0, 1); d_item(c, 2, 1, 3.5, 1);
      d_item(c, 1, 2, 5.5, 0); d_rope(c, 5.5, 0, 1); d_item(c, 4, 2, 5.5, 1);
      d_snack(c, 3, 3, 5.5, 1);
      break;
    case 4:  // the hero shoves a block onto the switch; the gate of its colour opens
      for (int i = 0; i < 7; ++i) d_ground(c, b, i, 2);
      d_hero(c, 1, 3, 0.3, 1);
      d_item(c, 10, 7, 1.3, 1);
      d_item(c, 5, 1, 3, 1);
      d_item(c, 6, 1, 5, 0); d_item(c, 6, 1, 5, 1);
      d_dots(c, 3.5, 1.85, 4.9, 1.2, 0.4, GOLD);
      d_snack(c, 6, 4, 6, 1);
      break;
    default:  // everything together: a panel, a launcher, a gate, a basket and the secret
      for (int i = 0; i < 7; ++i) d_ground(c, b, i, 2);
      d_item(c, 10, 1, 0, 1);
      d_hero(c, 2, 4, 1, 0.6);
      d_item(c, 10, 3, 2, 1);
      d_item(c, 7, 2, 3, 1);
      d_item(c, 1, 3, 4.5, 0); d_rope(c, 4.5, 0, 1); d_item(c, 4, 3, 4.5, 1); d_snack(c, 1, 5, 4.5, 1);
      d_snack(c, 4, 0, 6, 0.2);
      break;
  }
}

// A line of the 5x7 face in which each '@' is a blank key cap (19x11, 20 pixels of
// the line) that the demo scene letters with the key bound. The line is centred on
// column 160; the caps of the first two cards therefore sit at x 63 and 125 (card 1)
// and x 67 (card 2), rows 60..70, and the scene knows them so.
void text_with_caps(Img& c, int y, const std::string& s) {
  enum { CAP_W = 19, CAP_ADVANCE = 20, CAP_H = 11 };
  int w = 0;
  for (char ch : s) w += ch == '@' ? CAP_ADVANCE : 6;
  int x = 160 - (w - 1) / 2;
  for (char ch : s) {
    if (ch == '@') {
      fill_rect(c, x + 1, y - 1, CAP_W, CAP_H, R(SLATE, 2));
      bevel_box(c, x, y - 2, CAP_W, CAP_H, CREAM, 6, 1);
      x += CAP_ADVANCE;
    } else {
      text(c, x, y, std::string(1, ch), R(GOLD, 7), OUTLINE);
      x += 6;
    }
  }
}

Img demo_card(int area) {
  static const char* kWhat[5][2] = {
    {"JUMP @, HOLD @ AND PUSH A WALL TO TURN", "PLANKS HOLD YOU, WATER SLOWS YOUR FALL"},
    {"HOLD @ AND PUSH A WALL: THE STAGE TURNS", "THE WALL BECOMES THE FLOOR"},
    {"LAUNCHERS THROW YOU HIGH AND FAR", "THINGS ON RINGS SWING DOWN AFTER A TURN"},
    {"A SWITCH HOLDS ITS GATE OPEN", "SHOVE A BLOCK ONTO IT AND WALK ON"},
    {"EVERYTHING AT ONCE", "THE HARDEST PUZZLES, AND A SECRET IN EACH"},
  };
  Img c = img_new(320, 240);
  panel(c, 24, 20, 272, 192, NAVY, 2);
  heading(c, 160, 26, "AREA " + std::to_string(area), kAreaRamp[area - 1]);
  label_c(c, 160, 45, std::string(kAreaNames[area - 1]) + "  -  STAGES " + std::to_string(area * 10 - 9) + "-" +
                          std::to_string(area * 10));
  text_with_caps(c, 62, kWhat[area - 1][0]);
  demo_scene(c, area);
  label_c(c, 160, 188, kWhat[area - 1][1]);
  label_c(c, 160, 218, "PUSH OK");
  return c;
}

Img ending_page(int page) {
  Img c = img_new(320, 240);
  static const char* text_lines[5][4] = {
    {"THE LAST GATE TURNED", "AND THE WORLD", "STOOD STILL AT LAST.", ""},
    {"EVERY SECRET SNACK", "WAS FOUND.", "THE STARS CAME OUT", "TO CELEBRATE."},
    {"THE SECRET STARS", "LIT THE WAY HOME", "ACROSS ALL FIVE AREAS.", ""},
    {"THE SNACKS WENT HOME", "TO THEIR MEADOWS,", "CANYONS, CAVES, RUINS", "AND SKIES."},
    {"THANK YOU", "FOR PLAYING!", "", ""},
  };
  if (page == 5) {
    heading(c, 160, 70, "THE END", GOLD);
    label_c(c, 160, 100, "THANK YOU FOR PLAYING!");
    Img h = hero_sprite(0, cheer_pose(), 2);
    blit(c, h, 96, 118);
    for (int k = 0; k < 4; ++k) blit(c, scaled_snack(k == 3 ? 6 : k + 1, k, 1), 190 + (k % 2) * 40, 120 + (k / 2) * 50);
    return c;
  }
  panel(c, 30, 150, 260, 60, NAVY, 2);
  for (int l = 0; l < 4; ++l)
    if (text_lines[page - 1][l][0]) label_c(c, 160, 158 + l * 11, text_lines[page - 1][l]);
  Img h = hero_sprite(page % 2, page == 4 ? cheer_pose() : Pose(), 2);
  blit(c, h, 128, 20);
  for (int k = 0; k < 2; ++k)
    blit(c, scaled_snack(page == 2 || page == 3 ? 4 : k + 2, page + k, 1), k ? 220 : 40, 60 + 20 * k);
  return c;
}

Img gallery(int n) {
  Img c = make_background(n % 5 + 1);
  switch (n) {
    case 0: {
      Img h = img_new(320, 240);
      draw_hero(h, 90, 10, 7, 0, cheer_pose(), 3);
      blit(c, h, 0, 0);
      break;
    }
    case 1:
      // 64-pixel figures standing above the caption line
      for (int cat = 1; cat <= 6; ++cat) blit(c, scaled_snack(cat, cat, 1), 20 + (cat - 1) * 48, 136);
      label_c(c, 160, 210, "THE SNACK FAMILY");
      break;
    case 2:
      for (int k = 0; k < 5; ++k) {
        Img b = make_background(k + 1);
        Img small = img_new(96, 72);
        for (int y = 0; y < 72; ++y)
          for (int x = 0; x < 96; ++x) put(small, x, y, get(b, x * 10 / 3, y * 10 / 3));
        rect_frame(c, 10 + (k % 3) * 102 - 1, 20 + (k / 3) * 100 - 1, 98, 74, OUTLINE);
        blit_opaque(c, small, 10 + (k % 3) * 102, 20 + (k / 3) * 100);
        label(c, 12 + (k % 3) * 102, 96 + (k / 3) * 100, kAreaNames[k]);
      }
      break;
    case 3: {
      Img h = hero_sprite(1, Pose(), 2);
      blit(c, h, 180, 120);
      blit(c, scaled_snack(4, 0, 2), 40, 80);
      break;
    }
    default:
      for (int k = 0; k < 8; ++k) {
        Img h = hero_sprite(k % 2, k % 3 ? Pose() : cheer_pose(), 1);
        blit(c, h, 8 + k * 38, 150 + (k % 2) * 10);
      }
  }
  return c;
}

// ---- stage icons: one small picture per stage, of the stage's own idea ----

// A thick arc from angle a0 to a1 (degrees, clockwise on screen) with a head at a1.
void ic_arc(Img& c, double cx, double cy, double r, double a0, double a1, int ramp) {
  int n = (int)std::fabs(a1 - a0) / 6 + 1;
  for (int k = 0; k <= n; ++k) {
    double a = (a0 + (a1 - a0) * k / n) * kPi / 180;
    ball(c, cx + r * std::cos(a), cy + r * std::sin(a), 2.1, 2.1, ramp, 5, 1);
  }
  double a = a1 * kPi / 180, s = a1 > a0 ? 1 : -1;
  double tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
  double fx = -std::sin(a) * s, fy = std::cos(a) * s;  // along the arc
  double nx = std::cos(a), ny = std::sin(a);           // out of the circle
  double tri[] = {tx + fx * 6, ty + fy * 6, tx + nx * 5 - fx * 1, ty + ny * 5 - fy * 1, tx - nx * 5 - fx * 1, ty - ny * 5 - fy * 1};
  fill_poly(c, tri, 3, R(ramp, 6));
}

// A straight arrow from (x0, y0) to (x1, y1).
void ic_arrow(Img& c, double x0, double y0, double x1, double y1, int ramp, double w = 2) {
  double dx = x1 - x0, dy = y1 - y0, l = std::sqrt(dx * dx + dy * dy);
  dx /= l; dy /= l;
  thick_line(c, x0, y0, x1 - dx * 5, y1 - dy * 5, w, R(ramp, 5));
  double tri[] = {x1, y1, x1 - dx * 7 - dy * 6, y1 - dy * 7 + dx * 6, x1 - dx * 7 + dy * 6, y1 - dy * 7 - dx * 6};
  fill_poly(c, tri, 3, R(ramp, 6));
}

// A block of bricks or earth.
void ic_block(Img& c, int x, int y, int w, int h, int ramp, bool grass = false) {
  bevel_box(c, x, y, w, h, ramp, 4, 1);
  for (int j = y + 5; j < y + h - 1; j += 5) line(c, x + 1, j, x + w - 2, j, R(ramp, 2));
  for (int j = y; j < y + h - 1; j += 5)
    for (int i = x + ((j - y) / 5 % 2 ? 4 : 8); i < x + w - 1; i += 8) line(c, i, j + 1, i, j + 4, R(ramp, 2));
  if (grass) { fill_rect(c, x, y, w, 3, R(LEAF, 5)); line(c, x, y, x + w - 1, y, R(LEAF, 7)); }
}

void ic_basket(Img& c, double cx, double top, double w, int ramp) {
  ball(c, cx, top, w * 0.5, w * 0.45, ramp, 3, 1);
  for (int y = (int)top; y < top + w * 0.5; ++y)
    for (int x = (int)(cx - w / 2); x < cx + w / 2; ++x)
      if (get(c, x, y)) put(c, x, y, R(WOOD, 3 + ((x + y) % 3 == 0)));
  thick_line(c, cx - w / 2, top, cx + w / 2, top, 1, R(WOOD, 5));
}

void ic_ring(Img& c, double cx, double cy, double r) {
  ball(c, cx, cy, r, r, METAL, 5, 2);
  ball(c, cx, cy, r * 0.5, r * 0.5, METAL, 1, 0);
}

void ic_rope(Img& c, int x, int y0, int y1) {
  for (int y = y0; y < y1; ++y) { put(c, x, y, WHITE); put(c, x + 1, y, R(STONE, 3)); }
}

void ic_gate(Img& c, int x, int y, int w, int h, int ramp, bool open) {
  rect_frame(c, x, y, w, h, R(METAL, 3));
  rect_frame(c, x + 1, y + 1, w - 2, h - 2, R(METAL, 5));
  if (!open)
    for (int i = x + 4; i < x + w - 2; i += 4) line(c, i, y + 2, i, y + h - 3, R(METAL, 6));
  fill_rect(c, x + w / 2 - 3, y + h / 2 - 3, 6, 6, R(ramp, 5));
}

void ic_switch(Img& c, int x, int y, int ramp, bool pressed) {
  fill_rect(c, x, y + 6, 20, 4, R(METAL, 3));
  if (pressed) ball(c, x + 10, y + 6, 7, 2, ramp, 4);
  else ball(c, x + 10, y + 4, 7, 5, ramp, 5);
}

void ic_drop(Img& c, double cx, double cy, double r, int ramp) {
  ball(c, cx, cy, r, r, ramp, 5);
  double t[] = {cx - r * 0.75, cy - r * 0.6, cx, cy - r * 2.3, cx + r * 0.75, cy - r * 0.6};
  fill_poly(c, t, 3, R(ramp, 5));
  ball(c, cx - r * 0.35, cy - r * 0.2, r * 0.25, r * 0.35, ramp, 7, 0);
}

void ic_plank(Img& c, int x, int y, int w) {
  bevel_box(c, x, y, w, 5, WOOD, 5, 1);
  for (int i = x + 7; i < x + w - 2; i += 8) line(c, i, y + 1, i, y + 3, R(WOOD, 2));
}

// A launcher pointing along dir (0 up, 1 right, 2 down, 3 left): base, coil, pad, arrow.
void ic_spring(Img& c, int dir) {
  Img u = img_new(32, 32);
  bevel_box(u, 7, 24, 18, 5, METAL, 3, 1);
  for (int k = 0; k < 4; ++k) capsule(u, 9, 22 - 3 * k, 23, 22 - 3 * k, 1, SLATE, 4, 1);
  bevel_box(u, 6, 9, 20, 4, RED, 5, 1);
  double tri[] = {16, 2, 22, 8, 10, 8};
  fill_poly(u, tri, 3, R(GOLD, 6));
  blit(c, rot_cw(u, dir), 0, 0);
}

void stage_icon(Img& c, int k) {
  switch (k + 1) {
    // area 1: walking, jumping, ledges, ceilings, water, the first turns
    case 1:  // first steps: a sneaker
      capsule(c, 9, 20, 22, 20, 5, RED, 4);
      capsule(c, 10, 12, 12, 20, 4, RED, 4);
      fill_rect(c, 4, 24, 24, 4, R(CREAM, 6));
      for (int i = 0; i < 3; ++i) line(c, 12 + 3 * i, 14 + i, 16 + 3 * i, 14 + i, R(CREAM, 7));
      break;
    case 2:  // jumps: two steps and the arc over them
      ic_block(c, 4, 22, 10, 8, EARTH, true); ic_block(c, 14, 14, 14, 16, EARTH, true);
      ic_arc(c, 14, 16, 9, 180, 300, GOLD);
      break;
    case 3:  // first turn: a quarter-turn arrow round a wall
      ic_block(c, 12, 10, 8, 18, STONE); ic_arc(c, 16, 16, 11, 200, 340, GOLD);
      break;
    case 4:  // ledges: a plank you jump up through
      ic_plank(c, 3, 12, 26); ic_arrow(c, 16, 30, 16, 4, LIME);
      break;
    case 5:  // ceilings: a low roof with a gap, the way up through it
      ic_block(c, 2, 6, 10, 7, STONE); ic_block(c, 20, 6, 10, 7, STONE);
      ic_arrow(c, 16, 30, 16, 3, SKY);
      break;
    case 6: ic_drop(c, 16, 20, 8, SKY); break;  // water
    case 7:  // both ways: the two turning directions
      ic_arc(c, 16, 16, 11, 200, 330, GOLD); ic_arc(c, 16, 16, 11, 20, 150, LIME);
      break;
    case 8:  // over the wall: a tall wall laid down by a turn
      ic_block(c, 6, 3, 9, 27, CORAL); ic_arc(c, 15, 20, 10, 250, 360, GOLD);
      break;
    case 9:  // up the block: a big block and the way up
      ic_block(c, 4, 14, 18, 16, EARTH, true); ic_arrow(c, 26, 28, 26, 4, LIME);
      break;
    case 10:  // tumble: a block rolling over, wall by wall
      for (int q = 0; q < 3; ++q) { int x = 3 + 9 * q, y = 18 - 4 * q; bevel_box(c, x, y, 10, 10, CORAL, 3 + q, 1); }
      ic_arc(c, 22, 10, 6, 200, 330, GOLD);
      break;
    // area 2: turning as the main tool, turn panels, pits, doors out of the stage
    case 11:  // which wall leads where: a compass
      ball(c, 16, 16, 12, 12, SAND, 5); ball(c, 16, 16, 9, 9, CREAM, 6);
      { double n[] = {16, 6, 19, 16, 13, 16}, s2[] = {16, 26, 19, 16, 13, 16}; fill_poly(c, n, 3, R(RED, 5)); fill_poly(c, s2, 3, R(SLATE, 4)); }
      break;
    case 12:  // high turn: where you stand on the wall is where you land
      ic_block(c, 4, 4, 7, 24, SAND); ic_block(c, 4, 21, 24, 7, SAND, true);
      ic_arc(c, 19, 13, 6, 180, 330, GOLD);
      break;
    case 13:  // turn panels: the clockwise panel
      bevel_box(c, 5, 5, 22, 22, ORANGE, 4, 1); ic_arc(c, 16, 16, 6, 200, 420, GOLD);
      break;
    case 14:  // pits: ground with a hole and the fall
      ic_block(c, 2, 22, 10, 8, SAND, true); ic_block(c, 20, 22, 10, 8, SAND, true);
      ic_arrow(c, 16, 4, 16, 30, RED);
      break;
    case 15:  // over the pits: the other turn panel, counter-clockwise
      bevel_box(c, 5, 5, 22, 22, BLUE, 4, 1); ic_arc(c, 16, 16, 6, 340, 120, GOLD);
      break;
    case 16:  // long drop: a door that turns into a hole to the next room
      rect_frame(c, 6, 3, 20, 16, R(ORANGE, 5)); rect_frame(c, 7, 4, 18, 14, R(ORANGE, 3));
      ic_arrow(c, 16, 7, 16, 30, GOLD);
      break;
    case 17:  // the door: a gap in the roof becomes the way out
      rect_frame(c, 6, 13, 20, 16, R(ORANGE, 5)); rect_frame(c, 7, 14, 18, 14, R(ORANGE, 3));
      ic_arrow(c, 16, 24, 16, 2, GOLD);
      break;
    case 18:  // through the door: in from the stage before, out at the side
      rect_frame(c, 3, 6, 16, 20, R(ORANGE, 5)); rect_frame(c, 4, 7, 14, 18, R(ORANGE, 3));
      ic_arrow(c, 8, 16, 30, 16, GOLD);
      break;
    case 19:  // four rooms linked by holes and doors
      for (int q = 0; q < 4; ++q) { int x = 3 + 14 * (q % 2), y = 3 + 14 * (q / 2); rect_frame(c, x, y, 12, 12, R(CORAL, 4)); rect_frame(c, x + 1, y + 1, 10, 10, R(CORAL, 6)); }
      fill_rect(c, 14, 7, 4, 4, 0); fill_rect(c, 7, 14, 4, 4, 0); fill_rect(c, 21, 14, 4, 4, 0);
      break;
    case 20:  // tumbler: round and round
      for (int i = 0; i < 60; ++i) { double a = i * 0.22, r = 2 + i * 0.2; ball(c, 16 + r * std::cos(a), 16 + r * std::sin(a), 1.6, 1.6, CORAL, 5, 1); }
      break;
    // area 3: launchers, hanging items and carriers
    case 21: ic_spring(c, 0); break;  // spring
    case 22: ic_spring(c, 1); break;  // fling
    case 23: ic_spring(c, 2); break;  // the launcher pointing down, waiting for a turn
    case 24:  // plank: a stepping stone on a ring
      ic_ring(c, 16, 5, 3.5); ic_rope(c, 16, 8, 18); ic_plank(c, 4, 18, 24);
      break;
    case 25:  // basket: a snack inside
      ic_ring(c, 16, 5, 3.5); ic_rope(c, 16, 8, 16);
      ball(c, 16, 15, 5, 4, PINK, 5); ic_basket(c, 16, 18, 18, WOOD);
      break;
    case 26:  // block: solid on every side
      ic_ring(c, 16, 5, 3.5); ic_rope(c, 16, 8, 14); bevel_box(c, 8, 14, 16, 15, MINT, 4, 1);
      break;
    case 27:  // two baskets on one ring
      ic_ring(c, 16, 5, 3.5); line(c, 16, 8, 8, 16, WHITE); line(c, 16, 8, 24, 16, WHITE);
      ic_basket(c, 8, 17, 11, WOOD); ic_basket(c, 24, 17, 11, WOOD);
      break;
    case 28:  // door and basket
      ic_gate(c, 3, 6, 13, 24, MINT, false);
      ic_ring(c, 24, 5, 3); ic_rope(c, 24, 8, 15); ic_basket(c, 24, 16, 12, WOOD);
      break;
    case 29:  // round trip: all the way round
      ic_arc(c, 16, 16, 11, -60, 250, MINT); ic_ring(c, 16, 16, 4);
      break;
    case 30:  // workshop: the gear of a hall full of machines
      for (int i = 0; i < 8; ++i) ball(c, 16 + 11 * std::cos(i * 0.785), 16 + 11 * std::sin(i * 0.785), 3.2, 3.2, METAL, 4, 2);
      ball(c, 16, 16, 10, 10, METAL, 5); ball(c, 16, 16, 3.5, 3.5, METAL, 1, 1);
      break;
    // area 4: switches, gates and push blocks
    case 31:  // trapdoor: the floor gate is open only while its switch is pressed
      ic_switch(c, 6, 1, RED, true);
      ic_block(c, 1, 22, 8, 8, SLATE, true); ic_block(c, 23, 22, 8, 8, SLATE, true);
      ic_gate(c, 9, 21, 14, 6, RED, true); ic_arrow(c, 16, 12, 16, 31, RED, 1.5);
      break;
    case 32:  // push block: shove it, then climb on it
      bevel_box(c, 10, 12, 17, 17, WOOD, 4, 1); line(c, 10, 12, 26, 28, R(WOOD, 2)); line(c, 26, 12, 10, 28, R(WOOD, 2));
      ic_arrow(c, 1, 21, 10, 21, GOLD, 1.5); ic_arrow(c, 18, 11, 18, 1, LIME, 1.5);
      break;
    case 33:  // tumbling block: a turn drops it out of its nook
      ic_block(c, 2, 3, 18, 6, SLATE); bevel_box(c, 8, 11, 12, 12, WOOD, 4, 1);
      ic_arrow(c, 14, 22, 14, 31, GOLD, 1.5); ic_arc(c, 20, 16, 8, 280, 400, LILAC);
      break;
    case 34:  // paperweight: a block on the switch holds the gate open
      ic_switch(c, 0, 20, SKY, true); bevel_box(c, 3, 9, 14, 14, WOOD, 4, 1); line(c, 3, 9, 16, 22, R(WOOD, 2));
      ic_gate(c, 20, 3, 11, 27, SKY, true);
      break;
    case 35:  // drop it on the switch
      bevel_box(c, 9, 2, 14, 12, WOOD, 4, 1); ic_arrow(c, 16, 14, 16, 23, GOLD, 1.5);
      ic_switch(c, 6, 20, RED, false);
      break;
    case 36:  // gate bridge: a shut gate is a floor
      ic_block(c, 1, 20, 8, 10, SLATE, true); ic_block(c, 23, 20, 8, 10, SLATE, true);
      ic_gate(c, 8, 17, 16, 7, GOLD, false); ic_arrow(c, 4, 10, 28, 10, LIME, 1.5);
      break;
    case 37:  // pendulum: a hanging block swings onto a switch
      ic_ring(c, 10, 4, 3); line(c, 10, 7, 18, 15, WHITE); bevel_box(c, 14, 13, 11, 10, SLATE, 4, 1);
      ic_arc(c, 10, 6, 20, 60, 100, GOLD); ic_switch(c, 2, 21, RED, false);
      break;
    case 38:  // chain: one switch drops the block onto another
      ic_switch(c, 0, 4, GOLD, true); bevel_box(c, 19, 2, 11, 10, WOOD, 4, 1);
      ic_arrow(c, 24, 12, 24, 21, GOLD, 1.2); ic_switch(c, 12, 20, SKY, false);
      break;
    case 39:  // keep it pressed: a block in a hole stays on its switch
      ic_block(c, 1, 14, 8, 16, SLATE, true); ic_block(c, 23, 14, 8, 16, SLATE, true);
      ic_switch(c, 6, 20, RED, true); bevel_box(c, 10, 12, 12, 12, WOOD, 4, 1);
      ic_arc(c, 16, 10, 8, 200, 320, LILAC);
      break;
    case 40:  // clockwork: turned in order
      ball(c, 16, 16, 13, 13, GOLD, 5); ball(c, 16, 16, 10, 10, CREAM, 6);
      for (int i = 0; i < 12; ++i) put(c, (int)(16 + 8 * std::cos(i * kPi / 6)), (int)(16 + 8 * std::sin(i * kPi / 6)), R(INK, 2));
      thick_line(c, 16, 16, 16, 9, 0.9, R(INK, 1)); thick_line(c, 16, 16, 21, 18, 0.9, R(INK, 1));
      break;
    // area 5: everything together, the hardest puzzles last
    case 41:  // spring lock: a shut gate over the spring
      ic_spring(c, 0);
      for (int x = 6; x < 27; x += 4) line(c, x, 3, x, 14, R(METAL, 6));
      line(c, 4, 3, 27, 3, R(METAL, 4)); line(c, 4, 14, 27, 14, R(METAL, 4));
      break;
    case 42:  // counterweight: a block on its rope over the switch
      ic_ring(c, 16, 4, 3); ic_rope(c, 16, 7, 11); bevel_box(c, 10, 11, 12, 11, SLATE, 4, 1);
      ic_switch(c, 6, 20, RED, false);
      break;
    case 43:  // trap bridge: open gates over a hole
      ic_block(c, 1, 20, 8, 10, DAWN, true); ic_block(c, 23, 20, 8, 10, DAWN, true);
      ic_gate(c, 9, 18, 14, 6, LIME, true); ic_arrow(c, 16, 8, 16, 30, RED, 1.5);
      break;
    case 44:  // spring into a panel: thrown up into a turn
      ic_spring(c, 0); ic_arc(c, 16, 14, 12, 200, 320, SKY);
      break;
    case 45:  // basket over the pit
      ic_block(c, 1, 24, 9, 7, DAWN, true); ic_block(c, 22, 24, 9, 7, DAWN, true);
      ic_ring(c, 16, 4, 3); ic_rope(c, 16, 7, 12); ic_basket(c, 16, 13, 14, WOOD);
      break;
    case 46:  // heavy basket: a basket holding the switch down, the gate open
      ic_basket(c, 10, 14, 14, WOOD); ic_switch(c, 0, 20, GOLD, true);
      ic_gate(c, 20, 3, 11, 27, GOLD, true);
      break;
    case 47:  // two blocks: one holds the switch, the other is the step
      ic_switch(c, 0, 20, RED, true); bevel_box(c, 3, 10, 13, 12, WOOD, 4, 1);
      bevel_box(c, 18, 17, 12, 12, WOOD, 4, 1); ic_arrow(c, 24, 16, 24, 2, LIME, 1.5);
      break;
    case 48:  // gate spring: the spring on its side below a gate
      ic_spring(c, 1); ic_gate(c, 2, 1, 28, 8, SKY, false);
      break;
    case 49:  // panel drop: a turn panel over the pits
      bevel_box(c, 7, 2, 18, 18, ORANGE, 4, 1); ic_arc(c, 16, 11, 5, 200, 420, GOLD);
      ic_block(c, 1, 24, 7, 6, DAWN, true); ic_block(c, 24, 24, 7, 6, DAWN, true);
      ic_arrow(c, 16, 20, 16, 31, RED, 1.5);
      break;
    default:  // the last stage, Tumblegate: the last door out, under a turn
      bevel_box(c, 7, 10, 18, 20, SLATE, 4, 1); ball(c, 16, 11, 9, 6, SLATE, 4, 1);
      fill_rect(c, 11, 13, 10, 17, R(NAVY, 1)); ball(c, 16, 13, 5, 4, NAVY, 1, 0);
      ball(c, 18, 22, 1.2, 1.2, GOLD, 6, 0);
      ic_arc(c, 16, 13, 13, 200, 340, GOLD);
      break;
  }
}

// A world-1 icon turned by quarter turns (and mirrored first when flip is set): the
// second world's halls laid on their side show the first world's objects so.
void ic_turned(Img& c, int k1, int quarters, bool flip = false) {
  Img t = img_new(32, 32);
  stage_icon(t, k1 - 1);
  if (flip) t = flip_x(t);
  blit(c, rot_cw(t, quarters), 0, 0);
}

void ic_snack(Img& c, double cx, double cy, int ramp = PINK) {
  ball(c, cx, cy, 3.5, 3, ramp, 5);
  put(c, (int)cx - 1, (int)cy - 1, R(INK, 0));
  put(c, (int)cx + 1, (int)cy - 1, R(INK, 0));
}

void ic_panel(Img& c, int x, int y, int side, bool clockwise) {
  bevel_box(c, x, y, side, side, clockwise ? ORANGE : BLUE, 4, 1);
  const double cx = x + side / 2.0, cy = y + side / 2.0, r = side * 0.28;
  if (clockwise) ic_arc(c, cx, cy, r, 200, 420, GOLD);
  else ic_arc(c, cx, cy, r, 340, 120, GOLD);
}

// World 2, the mirror world: each icon says its stage's idea, often a first-world
// object seen from another side.
void stage_icon2(Img& c, int k) {
  switch (k + 1) {
    // area 1: turning to reach what walking cannot
    case 1:  // tower: too tall to climb, the snacks beyond it
      ic_block(c, 11, 2, 10, 28, LILAC); ic_snack(c, 26, 26); ic_arc(c, 16, 14, 12, 200, 340, GOLD);
      break;
    case 2:  // pockets: a pocket opening the wrong way
      ic_block(c, 4, 4, 24, 6, LILAC); ic_block(c, 4, 10, 6, 16, LILAC); ic_block(c, 22, 10, 6, 16, LILAC);
      ic_snack(c, 16, 14);
      break;
    case 3:  // ladder: planks on end
      for (int i = 0; i < 4; ++i) ic_plank(c, 8, 4 + 7 * i, 16);
      ic_arrow(c, 28, 29, 28, 3, LIME, 1.5);
      break;
    case 4:  // upside down: snacks on the ceiling
      ic_block(c, 2, 2, 28, 6, LILAC); ic_snack(c, 10, 11); ic_snack(c, 22, 11);
      ic_arc(c, 16, 20, 8, 0, 180, GOLD);
      break;
    case 5:  // high push: ride the hanging block up
      ic_ring(c, 16, 4, 3); ic_rope(c, 16, 7, 13); bevel_box(c, 10, 13, 12, 11, MINT, 4, 1);
      ic_arrow(c, 4, 30, 4, 8, LIME, 1.5); ic_arc(c, 16, 18, 12, 20, 100, GOLD);
      break;
    case 6:  // window: the only way through is high up
      ic_block(c, 8, 2, 16, 28, LILAC); fill_rect(c, 12, 5, 8, 7, R(SKY, 5)); rect_frame(c, 11, 4, 10, 9, R(WOOD, 5));
      ic_arrow(c, 2, 20, 30, 8, GOLD, 1.2);
      break;
    case 7:  // cloud bridge: glide over the trench
      ic_block(c, 1, 22, 9, 8, LILAC, true); ic_block(c, 22, 22, 9, 8, LILAC, true);
      ball(c, 12, 12, 6, 4, CREAM, 6); ball(c, 19, 11, 6, 5, CREAM, 6);
      break;
    case 8:  // crossroads: four arms
      fill_rect(c, 12, 2, 8, 28, R(LILAC, 4)); fill_rect(c, 2, 12, 28, 8, R(LILAC, 4));
      for (int q = 0; q < 4; ++q) ic_snack(c, q == 0 ? 16 : q == 1 ? 27 : q == 2 ? 16 : 5, q == 0 ? 5 : q == 2 ? 27 : 16);
      break;
    case 9:  // branches: the tunnel forks
      thick_line(c, 16, 30, 16, 16, 2.5, R(LILAC, 4)); thick_line(c, 16, 16, 5, 4, 2.5, R(LILAC, 4));
      thick_line(c, 16, 16, 27, 4, 2.5, R(LILAC, 4)); ic_snack(c, 5, 5); ic_snack(c, 27, 5);
      break;
    case 10:  // up and over: tunnel, ladder, cloud
      ic_plank(c, 3, 24, 10); ic_plank(c, 3, 17, 10); ball(c, 23, 8, 6, 4, CREAM, 6);
      ic_arc(c, 16, 18, 11, 190, 320, GOLD);
      break;
    // area 2: pits, panels and holes on every side
    case 11:  // bent tunnels: a corner inside the wall
      ic_block(c, 2, 2, 28, 28, LILAC); fill_rect(c, 6, 6, 6, 20, R(NAVY, 1)); fill_rect(c, 6, 20, 20, 6, R(NAVY, 1));
      ic_snack(c, 23, 23);
      break;
    case 12:  // stepping stones: one floating block
      bevel_box(c, 11, 12, 10, 10, LILAC, 4, 1); ic_arc(c, 16, 17, 11, 200, 340, GOLD);
      break;
    case 13:  // panel in the air: jump into it
      ic_panel(c, 9, 2, 14, true); ic_arrow(c, 16, 31, 16, 18, LIME, 1.5);
      break;
    case 14:  // holes all round
      rect_frame(c, 3, 3, 26, 26, R(LILAC, 5)); rect_frame(c, 4, 4, 24, 24, R(LILAC, 3));
      fill_rect(c, 13, 2, 6, 4, 0); fill_rect(c, 13, 27, 6, 4, 0); fill_rect(c, 2, 13, 4, 6, 0); fill_rect(c, 27, 13, 4, 6, 0);
      ic_arrow(c, 16, 12, 16, 31, RED, 1.2);
      break;
    case 15:  // panel pairs: a turn there and a turn back
      ic_panel(c, 1, 9, 14, true); ic_panel(c, 17, 9, 14, false);
      break;
    case 16:  // two drops
      ic_arrow(c, 9, 2, 9, 28, GOLD, 1.5); ic_arrow(c, 23, 6, 23, 30, SKY, 1.5);
      break;
    case 17:  // trapdoor: a hole in the wall becomes the way down
      rect_frame(c, 4, 6, 14, 20, R(ORANGE, 5)); rect_frame(c, 5, 7, 12, 18, R(ORANGE, 3));
      ic_arc(c, 11, 16, 9, 270, 360, GOLD); ic_arrow(c, 24, 10, 24, 31, GOLD, 1.5);
      break;
    case 18:  // fallen in: dropped into the room
      rect_frame(c, 3, 12, 26, 18, R(ORANGE, 5)); fill_rect(c, 12, 12, 8, 2, 0);
      ic_arrow(c, 16, 1, 16, 24, GOLD, 1.5);
      break;
    case 19:  // four rooms, three doors: plan the way round
      for (int q = 0; q < 4; ++q) { int x = 3 + 14 * (q % 2), y = 3 + 14 * (q / 2); rect_frame(c, x, y, 12, 12, R(LILAC, 4)); rect_frame(c, x + 1, y + 1, 10, 10, R(LILAC, 6)); }
      fill_rect(c, 14, 7, 4, 4, 0); fill_rect(c, 7, 14, 4, 4, 0); fill_rect(c, 14, 21, 4, 4, 0);
      ball(c, 23, 9, 2, 2, GOLD, 6);
      break;
    case 20:  // tumbler's end: round and round, holes on every side
      for (int i = 0; i < 60; ++i) { double a = -i * 0.22, r = 2 + i * 0.2; ball(c, 16 + r * std::cos(a), 16 + r * std::sin(a), 1.6, 1.6, LILAC, 5, 1); }
      ic_snack(c, 16, 16, GOLD);
      break;
    // area 3: the first world's machine halls seen from another side
    case 21:  // two burrows: a sleeping spring at each end
      { Img a = img_new(32, 32); ic_spring(a, 2); blit_rect(c, a, 1, 3, 6, 0, 20, 26); blit_rect(c, a, 15, 3, 6, 0, 20, 26); }
      break;
    case 22: ic_turned(c, 30, 0, true); ic_spring(c, 3); break;  // workshop mirrored
    case 23: ic_turned(c, 24, 0, true); ic_arrow(c, 18, 28, 31, 28, GOLD, 1.2); break;  // plank mirrored
    case 24: ic_turned(c, 26, 1); break;  // block on its side
    case 25: ic_turned(c, 25, 3); break;  // basket on its side
    case 26: ic_turned(c, 28, 1); break;  // door and basket on their side
    case 27: ic_turned(c, 29, 1, true); break;  // round trip on its side
    case 28: ic_turned(c, 30, 2); ic_spring(c, 3); break;  // workshop upside down
    case 29: ic_turned(c, 27, 1); break;  // two baskets on their side
    case 30: ic_turned(c, 21, 3); ic_turned(c, 21, 1); break;  // burrows on their side
    // area 4: weights, keys and gates
    case 31:  // doorstop: the block on the switch keeps the gate open
      ic_switch(c, 0, 20, MINT, true); bevel_box(c, 4, 9, 12, 12, WOOD, 4, 1);
      ic_gate(c, 20, 3, 11, 27, MINT, true); ic_arrow(c, 31, 24, 21, 24, LIME, 1);
      break;
    case 32:  // corner keeper: the switch in a corner, the block pushed in
      ic_block(c, 24, 2, 7, 28, SLATE); ic_switch(c, 4, 20, RED, false);
      bevel_box(c, 4, 8, 10, 10, WOOD, 4, 1); ic_arrow(c, 0, 13, 4, 13, GOLD, 1);
      break;
    case 33:  // pendulum key: the switch sunk in the wall, only the rope reaches it
      ic_block(c, 24, 2, 7, 28, SLATE); { Img sw = img_new(32, 32); ic_switch(sw, 6, 0, RED, false); blit(c, rot_cw(sw, 3), 12, 0); }
      ic_ring(c, 6, 4, 3); ic_arc(c, 6, 6, 14, 20, 80, GOLD); bevel_box(c, 9, 15, 9, 9, SLATE, 4, 1);
      break;
    case 34:  // floor latch: the snack under a gate in the floor
      ic_block(c, 1, 14, 9, 16, SLATE, true); ic_block(c, 22, 14, 9, 16, SLATE, true);
      ic_gate(c, 10, 13, 12, 6, GOLD, false); ic_snack(c, 16, 25);
      break;
    case 35:  // sideways spring: the spring reaches the gate high in the wall
      { Img a = img_new(32, 32); ic_spring(a, 1); blit_rect(c, a, 0, 8, 0, 6, 22, 20); }
      ic_gate(c, 22, 1, 9, 16, SKY, false);
      break;
    case 36:  // keyhole: the switch at the bottom of a narrow slot
      ic_block(c, 1, 8, 11, 22, SLATE, true); ic_block(c, 20, 8, 11, 22, SLATE, true);
      fill_rect(c, 12, 8, 8, 22, R(NAVY, 1)); { Img sw = img_new(32, 32); ic_switch(sw, 0, 0, RED, false); blit_rect(c, sw, 12, 20, 6, 0, 8, 10); }
      break;
    case 37:  // lantern: the key hangs in a lantern on a rope
      ic_ring(c, 16, 4, 3); ic_rope(c, 16, 7, 11); bevel_box(c, 10, 11, 12, 15, GOLD, 5, 1);
      fill_rect(c, 13, 14, 6, 9, R(CREAM, 7)); ball(c, 16, 18, 2, 3, ORANGE, 6, 0);
      break;
    case 38:  // over the drop: block, pit and switch
      ic_block(c, 1, 20, 10, 10, SLATE, true); ic_block(c, 21, 20, 10, 10, SLATE, true);
      bevel_box(c, 2, 9, 9, 11, WOOD, 4, 1); ic_switch(c, 17, 11, RED, false); ic_arc(c, 16, 16, 9, 200, 330, GOLD);
      break;
    case 39:  // two keys: two locked rooms
      ic_gate(c, 1, 3, 13, 26, RED, false); ic_gate(c, 18, 3, 13, 26, SKY, false);
      break;
    case 40:  // keystone: a block sunk in the slot holds the switch
      ic_block(c, 1, 8, 9, 22, SLATE, true); ic_block(c, 22, 8, 9, 22, SLATE, true);
      bevel_box(c, 10, 10, 12, 12, WOOD, 4, 1); ic_switch(c, 6, 20, GOLD, true);
      break;
    // area 5: the hardest halls
    case 41:  // dead weight: the only weight is a block on a rope
      ic_ring(c, 8, 4, 3); line(c, 8, 7, 16, 16, WHITE); bevel_box(c, 12, 13, 11, 10, SLATE, 4, 1);
      ic_switch(c, 10, 21, RED, false); ic_arc(c, 8, 6, 20, 30, 80, GOLD);
      break;
    case 42:  // head over heels: the chained block always hangs under the ring
      ic_ring(c, 16, 16, 3.5); ic_rope(c, 16, 19, 24); bevel_box(c, 11, 24, 10, 7, SLATE, 4, 1);
      ic_arc(c, 16, 16, 12, 200, 340, GOLD);
      break;
    case 43:  // panel stairs: three panels
      ic_panel(c, 1, 20, 10, true); ic_panel(c, 11, 11, 10, false); ic_panel(c, 21, 2, 10, true);
      break;
    case 44:  // relay: snacks in mid-air, out of reach
      ic_snack(c, 10, 10); ic_snack(c, 22, 14, GOLD); ic_snack(c, 14, 21, SKY);
      ic_arc(c, 16, 16, 13, 200, 330, GOLD);
      break;
    case 45:  // two baskets, two rings
      ic_ring(c, 8, 4, 3); ic_rope(c, 8, 7, 14); ic_basket(c, 8, 15, 12, WOOD);
      ic_ring(c, 24, 4, 3); ic_rope(c, 24, 7, 20); ic_basket(c, 24, 21, 12, WOOD);
      break;
    case 46:  // two weights: two blocks, two switches, two gates
      bevel_box(c, 2, 11, 11, 10, WOOD, 4, 1); ic_switch(c, 0, 20, RED, true);
      bevel_box(c, 19, 11, 11, 10, WOOD, 4, 1); ic_switch(c, 15, 20, SKY, true);
      break;
    case 47:  // open sky: a room hanging in nowhere, holes in every wall
      ball(c, 6, 26, 6, 3, CREAM, 6); ball(c, 26, 6, 5, 3, CREAM, 6);
      rect_frame(c, 8, 8, 16, 16, R(LILAC, 5)); fill_rect(c, 14, 7, 4, 3, 0); fill_rect(c, 7, 14, 3, 4, 0);
      fill_rect(c, 23, 14, 3, 4, 0); fill_rect(c, 14, 23, 4, 3, 0);
      break;
    case 48:  // basket key: the basket presses the switch while the room lies so
      ic_ring(c, 6, 4, 3); line(c, 6, 7, 12, 13, WHITE); ic_basket(c, 14, 13, 12, WOOD);
      ic_switch(c, 6, 20, GOLD, true); ic_gate(c, 24, 3, 7, 27, GOLD, true);
      break;
    case 49:  // switchback: back and forth
      thick_line(c, 4, 28, 26, 22, 1.5, R(GOLD, 5)); thick_line(c, 26, 22, 6, 14, 1.5, R(GOLD, 5));
      ic_arrow(c, 6, 14, 26, 6, GOLD, 1.5); ic_basket(c, 8, 24, 8, WOOD);
      break;
    default:  // the last gate: the chained block is the key
      ic_gate(c, 6, 6, 20, 24, GOLD, false); ic_ring(c, 16, 3, 2.5);
      ball(c, 16, 18, 3, 3, GOLD, 6, 1); ic_arc(c, 16, 16, 14, 200, 340, LILAC);
      break;
  }
}

}  // namespace

Img make_background(int area) {
  switch (area) {
    case 1: return bg_meadow();
    case 2: return bg_canyon();
    case 3: return bg_cave();
    case 4: return bg_ruins();
    default: return bg_sky();
  }
}

// The icon is the object alone on a transparent cell: the HUD uncovers it from the
// left as snacks are caught, and the clear flies it across the banners, so an
// opaque card would show as a coloured strip and hide the banner text.
Img make_stage_icon(int k) {
  Img art = img_new(32, 32);
  if (k < 50) stage_icon(art, k);
  else stage_icon2(art, k - 50);
  outline(art, OUTLINE);
  return art;
}

void gen_scenes() {
  for (int a = 1; a <= 5; ++a) {
    Img b = make_background(a);
    for (auto& v : b.p)
      if (v == 0) v = R(NAVY, 0);  // backgrounds are also loaded keyed: no holes
    emit("image/bak/" + std::to_string(a) + "_256.bmp", b);
  }
  emit("image/title/title_pipi.bmp", title_hero());
  emit("image/title/title2.bmp", title_art());
  emit("image/title/title5.bmp", logo_sheet(false));
  emit("image/title/title5_ura.bmp", logo_sheet(true));
  emit("image/a_logo.bmp", a_logo());
  emit("image/title/potion_bak.bmp", potion_bak());
  emit("image/title/stageselect.bmp", stageselect_layout());
  emit("image/title/option1.bmp", option_layout(false));
  emit("image/title/option2.bmp", option_layout(true));
  emit("image/title/option3.bmp", option_page());
  emit("image/demo/mesh.bmp", mesh_overlay());
  for (int a = 1; a <= 5; ++a) emit("image/demo/demo" + std::to_string(a) + ".bmp", demo_card(a));
  Img e1 = make_background(1), e2 = make_background(4);
  for (auto& v : e1.p) if (!v) v = R(NAVY, 0);
  for (auto& v : e2.p) if (!v) v = R(NAVY, 0);
  emit("image/end/end1.bmp", e1);
  emit("image/end/end2.bmp", e2);
  for (int p = 1; p <= 5; ++p) emit("image/end/" + std::to_string(p) + ".bmp", ending_page(p));
  for (int n = 0; n < 6; ++n) emit("image/option/" + std::to_string(n) + ".bmp", gallery(n));
}
