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
  label(c, 144, 135, "AREA");
  fill_rect(c, 185, 138, 4, 2, R(CREAM, 7));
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
Img option_layout(bool world2) {
  Img c = img_new(320, 240);
  if (world2) {
    panel(c, 24, 12, 272, 184, NAVY, 1);
    line(c, 40, 148, 279, 148, R(NAVY, 3));
    fill_rect(c, 30, 176, 260, 16, R(NAVY, 0));
    line(c, 30, 176, 289, 176, R(NAVY, 3));
  } else {
    panel(c, 24, 12, 272, 132, NAVY, 1);
    panel(c, 24, 170, 272, 20, NAVY, 1);
  }
  heading(c, 160, 18, "OPTIONS", SKY);
  const char* rows[6] = {"MUSIC TEST", "SOUND TEST", "UP KEY JUMPS", "QUICK START", "GALLERY", "ENDING"};
  for (int r = 0; r < 6; ++r) label(c, 60, 56 + 8 * r, rows[r]);
  label(c, 60, world2 ? 177 : 176, "EXIT");
  label(c, 60, 112, "PLAY TIME");
  label(c, 60, 120, world2 ? "WORLD 1 TOTAL" : "TOTAL TIME");
  label(c, 60, 128, "TOTAL TURNS");
  auto seps = [&](int y) {
    for (int k = 0; k < 2; ++k) {
      fill_rect(c, 222 + 30 * k, y + 2, 2, 2, R(CREAM, 7));
      fill_rect(c, 222 + 30 * k, y + 5, 2, 2, R(CREAM, 7));
    }
  };
  seps(112);
  seps(120);
  if (world2) {
    label(c, 60, 160, "WORLD 2 TOTAL");
    label(c, 60, 168, "TOTAL TURNS");
    seps(160);
  }
  label_c(c, 160, 226, "LEFT/RIGHT: CHANGE   OK: SELECT");
  return c;
}

Img mesh_overlay() {
  Img c = img_new(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if ((x + y) % 2 == 0 || y % 4 == 0) put(c, x, y, R(NAVY, 0));
  return c;
}

const char* kAreaNames[5] = {"GREEN MEADOW", "SUNSET CANYON", "CRYSTAL CAVE", "NIGHT RUINS", "SKY GARDEN"};
const int kAreaRamp[5] = {LIME, ORANGE, MINT, LILAC, SKY};

Img demo_card(int area) {
  Img c = img_new(320, 240);
  panel(c, 40, 40, 240, 150, NAVY, 2);
  heading(c, 160, 52, "AREA " + std::to_string(area), kAreaRamp[area - 1]);
  label_c(c, 160, 76, kAreaNames[area - 1]);
  label_c(c, 160, 88, "STAGES " + std::to_string(area * 10 - 9) + " - " + std::to_string(area * 10));
  // the hero meets the area's snacks
  Img h = hero_sprite(0, Pose(), 1);
  blit(c, h, 70, 110);
  for (int k = 0; k < 3; ++k) {
    int cat = (area + k) % 3 + (k == 2 ? 5 : 1);
    if (cat == 4) cat = 6;
    Img s = scaled_snack(cat, area + k, 1);
    blit(c, s, 140 + k * 40, 112 + (k % 2) * 6);
  }
  label_c(c, 160, 196, "PUSH OK");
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

// ---- stage icons: ten small pictures per area ----

void icon_fruit(Img& c, int k) {
  static const int ramps[10] = {RED, LIME, GOLD, ORANGE, PURPLE, PINK, RED, LEAF, CORAL, GOLD};
  int r = ramps[k];
  switch (k % 5) {
    case 0: ball(c, 16, 18, 9, 8.5, r, 4); capsule(c, 16, 10, 17, 5, 1, WOOD, 3, 1); ball(c, 20, 7, 3, 1.6, LEAF, 5, 1); break;
    case 1: ball(c, 11, 21, 5, 5, r, 4); ball(c, 21, 22, 5, 5, r, 4); thick_line(c, 11, 16, 17, 5, 0.8, R(LEAF, 3)); thick_line(c, 21, 17, 17, 5, 0.8, R(LEAF, 3)); break;
    case 2: ball(c, 16, 21, 8, 8, r, 4); ball(c, 16, 12, 5, 6, r, 4); capsule(c, 16, 7, 17, 3, 1, WOOD, 3, 1); break;
    case 3: for (int i = 0; i < 6; ++i) ball(c, 11 + (i % 3) * 5, 12 + (i / 3) * 6 + (i % 3 == 1) * 2, 3.4, 3.4, r, 4, 2); ball(c, 16, 26, 3.2, 3.2, r, 4, 2); break;
    default: { double t[] = {6, 12, 26, 12, 16, 28}; fill_poly(c, t, 3, R(r, 5)); ball(c, 16, 11, 10, 3, LEAF, 4, 1); break; }
  }
}

void icon_sweet(Img& c, int k) {
  static const int ramps[10] = {PINK, CHOCO, MINT, GOLD, CORAL, SKY, LILAC, RED, CREAM, ORANGE};
  int r = ramps[k];
  switch (k % 5) {
    case 0: ball(c, 16, 16, 11, 10, SAND, 5); ball(c, 16, 14, 10, 8, r, 5); ball(c, 16, 16, 3.5, 3, SAND, 2, 0); break;  // donut
    case 1: { double t[] = {4, 24, 28, 24, 28, 14, 8, 10}; fill_poly(c, t, 4, R(SAND, 5)); double f[] = {4, 14, 28, 14, 8, 10}; fill_poly(c, f, 3, R(r, 6)); ball(c, 8, 9, 2.5, 2.5, RED, 5, 1); break; }
    case 2: capsule(c, 16, 16, 16, 30, 1, CREAM, 6, 1); ball(c, 16, 12, 9, 9, r, 5); for (int a = 0; a < 10; ++a) put(c, (int)(16 + std::cos(a) * (a % 8)), (int)(12 + std::sin(a) * (a % 8)), R(CREAM, 7)); break;
    case 3: { double t[] = {10, 16, 22, 16, 16, 30}; fill_poly(c, t, 3, R(SAND, 5)); ball(c, 16, 13, 7, 6, r, 5); ball(c, 16, 7, 2, 2, RED, 5, 1); break; }
    default: bevel_box(c, 7, 16, 18, 12, SAND, 5, 1); ball(c, 16, 14, 10, 6, r, 5); ball(c, 16, 8, 2, 2, RED, 5, 1); break;
  }
}

void icon_gem(Img& c, int k) {
  static const int ramps[10] = {ICE, PINK, MINT, GOLD, PURPLE, RED, SKY, LIME, CORAL, LILAC};
  int r = ramps[k];
  double sz = 9 + (k % 3);
  double pts[12];
  int n = 4 + k % 3;
  for (int i = 0; i < n; ++i) {
    double a = -kPi / 2 + i * 2 * kPi / n;
    pts[2 * i] = 16 + std::cos(a) * sz;
    pts[2 * i + 1] = 16 + std::sin(a) * sz;
  }
  fill_poly(c, pts, n, R(r, 4));
  for (int i = 0; i < n; ++i) {
    double tri[] = {16, 16, pts[2 * i], pts[2 * i + 1], pts[(2 * i + 2) % (2 * n)], pts[(2 * i + 3) % (2 * n)]};
    fill_poly(c, tri, 3, R(r, 3 + (i * 2 + 1) % 5));
  }
  put(c, 12, 11, WHITE);
}

void icon_night(Img& c, int k) {
  static const int ramps[10] = {CREAM, GOLD, ORANGE, LILAC, SKY, RED, GOLD, PINK, MINT, CREAM};
  int r = ramps[k];
  switch (k % 5) {
    case 0: {  // crescent moon: the disc with a bite taken out (left transparent)
      ball(c, 16, 16, 10, 10, r, 6);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if ((x + 0.5 - 21) * (x + 0.5 - 21) + (y + 0.5 - 12) * (y + 0.5 - 12) < 81) put(c, x, y, 0);
      break;
    }
    case 1: { double p[20]; for (int i = 0; i < 10; ++i) { double a = -kPi / 2 + i * kPi / 5, rr = (i & 1) ? 4.5 : 11; p[2 * i] = 16 + std::cos(a) * rr; p[2 * i + 1] = 17 + std::sin(a) * rr; } fill_poly(c, p, 10, R(r, 5)); break; }
    case 2: bevel_box(c, 10, 8, 12, 18, METAL, 3, 1); fill_rect(c, 12, 10, 8, 14, R(r, 6)); capsule(c, 16, 3, 16, 8, 1, METAL, 4, 1); break;  // lantern
    case 3: capsule(c, 16, 10, 16, 26, 5, r, 5, 2); ball(c, 16, 8, 2, 3, GOLD, 6, 1); break;  // candle
    default: ball(c, 16, 20, 9, 7, r, 4); bevel_box(c, 10, 6, 12, 8, r, 4, 1); ball(c, 16, 27, 2, 2, GOLD, 5, 1); break;  // bell
  }
}

void icon_sky(Img& c, int k) {
  static const int ramps[10] = {RED, SKY, GOLD, PINK, LIME, ORANGE, PURPLE, TEAL, CORAL, BLUE};
  int r = ramps[k];
  switch (k % 5) {
    case 0: ball(c, 16, 13, 9, 10, r, 5); thick_line(c, 16, 23, 14, 31, 0.5, R(INK, 2)); break;  // balloon
    case 1: { double t[] = {16, 3, 27, 14, 16, 25, 5, 14}; fill_poly(c, t, 4, R(r, 5)); line(c, 16, 25, 20, 31, R(INK, 3)); line(c, 16, 3, 16, 25, R(r, 3)); break; }
    case 2: ball(c, 16, 16, 8, 8, GOLD, 6); for (int i = 0; i < 8; ++i) thick_line(c, 16 + std::cos(i * 0.785) * 10, 16 + std::sin(i * 0.785) * 10, 16 + std::cos(i * 0.785) * 13, 16 + std::sin(i * 0.785) * 13, 1, R(GOLD, 5)); break;
    case 3: ball(c, 10, 19, 6, 5, CREAM, 6); ball(c, 21, 19, 7, 5, CREAM, 6); ball(c, 15, 14, 6, 6, CREAM, 6); break;  // cloud
    default: ball(c, 16, 12, 10, 8, r, 5); capsule(c, 12, 20, 14, 25, 0.6, INK, 3, 1); capsule(c, 20, 20, 18, 25, 0.6, INK, 3, 1); bevel_box(c, 12, 25, 8, 5, WOOD, 4, 1); break;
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
  int area = k / 10, i = k % 10;
  Img art = img_new(32, 32);
  switch (area) {
    case 0: icon_fruit(art, i); break;
    case 1: icon_sweet(art, i); break;
    case 2: icon_gem(art, i); break;
    case 3: icon_night(art, i); break;
    default: icon_sky(art, i); break;
  }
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
