// Snack sheet image/enm/e32.bmp: category t owns the 128-pixel band at
// x = (t - 1) * 128, one column per quarter turn of the stage, one row per
// variant. Each category is its own creature; variants change its colours.
// A turned column shows the creature clinging to what is now its floor,
// still lit from the top-left.
#include <cmath>

#include "gen.h"
#include "palette.h"
#include "turn.h"

namespace {

const double kPi = 3.14159265358979;

// Each variant holds three palette ramps: body for the main shapes, belly for lighter patches
// (used only by the bird, bunny, fish and cat), and accent for small details such as mouths,
// beaks, noses and fins.
struct Colours { int body, belly, accent; };

// This table is indexed [category - 1][variant]. Its row order matches the switch in draw_snack,
// so reordering the rows changes which creature wears which colours.
const Colours kVar[6][8] = {
  // 1 jelly blob
  {{LIME, CREAM, LEAF}, {PINK, CREAM, RED}, {SKY, CREAM, BLUE}, {ORANGE, CREAM, RED},
   {PURPLE, LILAC, PINK}, {MINT, CREAM, TEAL}, {GOLD, CREAM, ORANGE}, {CORAL, CREAM, RED}},
  // 2 round bird
  {{SKY, CREAM, GOLD}, {RED, CREAM, GOLD}, {GOLD, CREAM, ORANGE}, {LEAF, CREAM, GOLD},
   {PURPLE, LILAC, GOLD}, {PINK, CREAM, ORANGE}, {TEAL, MINT, GOLD}, {STONE, CREAM, ORANGE}},
  // 3 bunny
  {{CREAM, PINK, ROSE}, {SAND, CREAM, ROSE}, {STONE, CREAM, PINK}, {CHOCO, SAND, ROSE},
   {LILAC, CREAM, PINK}, {ICE, CREAM, PINK}, {ROSE, CREAM, RED}, {MINT, CREAM, PINK}},
  // 4 secret star
  {{GOLD, CREAM, ORANGE}, {ICE, CREAM, SKY}, {PINK, CREAM, RED}, {MINT, CREAM, TEAL},
   {LILAC, CREAM, PURPLE}, {CORAL, CREAM, RED}, {LIME, CREAM, LEAF}, {SAND, CREAM, GOLD}},
  // 5 fish
  {{ORANGE, CREAM, RED}, {BLUE, ICE, SKY}, {PINK, CREAM, PURPLE}, {GOLD, CREAM, ORANGE},
   {TEAL, MINT, BLUE}, {RED, CREAM, GOLD}, {LILAC, CREAM, PURPLE}, {LIME, CREAM, LEAF}},
  // 6 cat
  {{ORANGE, CREAM, PINK}, {STONE, CREAM, PINK}, {CHOCO, SAND, PINK}, {INK, STONE, PINK},
   {SAND, CREAM, ROSE}, {SLATE, ICE, PINK}, {CREAM, CREAM, ROSE}, {GOLD, CREAM, PINK}},
};

// Places two equal eyes gap pixels either side of (x, y) in upright design coordinates. The Turn
// then carries them round with the rest of the body.
void face(Img& c, const Turn& t, double x, double y, double gap) {
  t_eye(c, t, x - gap, y, 3.2);
  t_eye(c, t, x + gap, y, 3.2);
}

void blob(Img& c, const Turn& t, const Colours& k) {
  t_ball(c, t, 16, 21, 12, 10, k.body, 4);
  t_rect(c, t, 5, 28, 22, 3, R(k.body, 2));
  t_ball(c, t, 16, 28, 11, 3, k.body, 3, 1);
  t_ball(c, t, 10, 15, 2.5, 1.8, k.body, 7, 0);  // wet shine
  face(c, t, 16, 21, 4);
  t_rect(c, t, 15, 25, 3, 1, R(k.accent, 1));
  t_ball(c, t, 9, 24, 1.6, 1, ROSE, 5, 0);
  t_ball(c, t, 23, 24, 1.6, 1, ROSE, 5, 0);
}

// The legs are drawn first so the body ball covers their tops. The beak tip sits at x = 30, so the
// upright bird faces +x.
void bird(Img& c, const Turn& t, const Colours& k) {
  t_capsule(c, t, 13, 27, 12, 31, 0.8, ORANGE, 4);
  t_capsule(c, t, 19, 27, 20, 31, 0.8, ORANGE, 4);
  t_ball(c, t, 16, 19, 10, 9.5, k.body, 4);
  t_ball(c, t, 17, 23, 6, 5, k.belly, 5, 2);
  t_ball(c, t, 9, 20, 4, 5, k.body, 3, 2);  // wing
  const double beak[] = {24, 15, 30, 17.5, 24, 20};
  t_poly(c, t, beak, 3, R(k.accent, 5));
  t_eye(c, t, 20, 15, 3);
  t_capsule(c, t, 14, 10, 12, 5, 1.2, k.body, 5);  // crest
  t_capsule(c, t, 16, 10, 17, 5, 1.0, k.body, 5);
}

// The ears come before the body and head, so the head overlaps their bases. The inner ears use the
// belly colour.
void bunny(Img& c, const Turn& t, const Colours& k) {
  t_capsule(c, t, 12, 12, 10, 2, 2.6, k.body, 4);
  t_capsule(c, t, 20, 12, 22, 2, 2.6, k.body, 4);
  t_capsule(c, t, 12, 11, 10.5, 4, 1.1, k.belly, 5);
  t_capsule(c, t, 20, 11, 21.5, 4, 1.1, k.belly, 5);
  t_ball(c, t, 16, 25, 9, 6.5, k.body, 4);
  t_ball(c, t, 16, 16, 8, 7, k.body, 5);
  t_ball(c, t, 24, 27, 2.5, 2.5, CREAM, 6, 1);  // tail
  face(c, t, 16, 16, 3.5);
  t_rect(c, t, 15, 19, 2, 1, R(k.accent, 4));
  t_ball(c, t, 10, 19, 1.6, 1, ROSE, 5, 0);
  t_ball(c, t, 22, 19, 1.6, 1, ROSE, 5, 0);
}

void star(Img& c, const Turn& t, const Colours& k) {
  double pts[20];
  for (int i = 0; i < 10; ++i) {
    // Even i takes the outer radius 14 and odd i the inner radius 6, stepping 36 degrees from
    // straight up. For example, i = 0 gives (16, 4) and i = 1 gives about (19.5, 13.2).
    double a = -kPi / 2 + i * kPi / 5, r = (i & 1) ? 6 : 14;
    pts[2 * i] = 16 + std::cos(a) * r;
    pts[2 * i + 1] = 18 + std::sin(a) * r;
  }
  t_poly(c, t, pts, 10, R(k.body, 5));
  // inner glow: a smaller star, brighter
  for (int i = 0; i < 10; ++i) {
    // This repeats the same ten-point walk about (15, 17) with radii 8 and 3.5, one pixel up and
    // left of the outer star. It is filled afterwards so it sits on top.
    double a = -kPi / 2 + i * kPi / 5, r = (i & 1) ? 3.5 : 8;
    pts[2 * i] = 15 + std::cos(a) * r;
    pts[2 * i + 1] = 17 + std::sin(a) * r;
  }
  t_poly(c, t, pts, 10, R(k.body, 7));
  face(c, t, 16, 19, 3);
  t_rect(c, t, 15, 23, 3, 1, R(k.accent, 2));
  // These are loose sparkle pixels near the tile's corners.
  t_rect(c, t, 3, 5, 1, 1, WHITE);
  t_rect(c, t, 28, 9, 1, 1, WHITE);
  t_rect(c, t, 27, 27, 1, 1, R(k.body, 7));
}

// The tail spans x 2..9 and the eye sits at x 23, so the upright fish faces +x. The tail and fin
// go down before the body so it covers their roots.
void fish(Img& c, const Turn& t, const Colours& k) {
  const double tail[] = {9, 18, 2, 11, 4, 18, 2, 25};
  t_poly(c, t, tail, 4, R(k.accent, 4));
  const double fin[] = {12, 11, 18, 5, 22, 11};
  t_poly(c, t, fin, 3, R(k.accent, 5));
  t_ball(c, t, 17, 18, 11, 8, k.body, 4);
  t_ball(c, t, 18, 21, 7, 4, k.belly, 5, 2);
  t_capsule(c, t, 13, 12, 13, 24, 1.2, k.accent, 4);
  t_eye(c, t, 23, 16, 3.2);
  t_rect(c, t, 26, 20, 2, 1, R(k.accent, 1));
  t_ball(c, t, 28, 6, 1.8, 1.8, ICE, 6, 1);  // bubble
  t_ball(c, t, 25, 3, 1.2, 1.2, ICE, 6, 1);
}

// The tail and ears are drawn before the body and head balls, so only their outer ends show.
void cat(Img& c, const Turn& t, const Colours& k) {
  t_capsule(c, t, 24, 26, 28, 18, 1.6, k.body, 4);  // tail
  t_ball(c, t, 16, 25, 9, 6.5, k.body, 4);
  const double e1[] = {8, 13, 9, 4, 14, 9};
  const double e2[] = {24, 13, 23, 4, 18, 9};
  t_poly(c, t, e1, 3, R(k.body, 4));
  t_poly(c, t, e2, 3, R(k.body, 3));
  t_ball(c, t, 16, 14, 8.5, 7, k.body, 5);
  t_ball(c, t, 16, 18, 4, 2.5, k.belly, 6, 1);
  face(c, t, 16, 13, 3.5);
  t_rect(c, t, 15, 17, 2, 1, R(k.accent, 3));
  t_rect(c, t, 5, 16, 4, 1, R(INK, 2));
  t_rect(c, t, 23, 16, 4, 1, R(INK, 2));
  t_ball(c, t, 12, 30, 2.5, 1.5, k.belly, 6, 1);
  t_ball(c, t, 20, 30, 2.5, 1.5, k.belly, 6, 1);
}

}  // namespace

// Draws one 32x32 creature with its top-left corner at (x, y) in im. The quarter turn reaches
// every shape through the Turn.
void draw_snack(Img& im, int x, int y, int category, int variant, int quarter) {
  // A private canvas means the outline traces only this creature and not its neighbours on the
  // sheet.
  Img c = img_new(32, 32);
  Turn t{quarter};
  const Colours& k = kVar[(category - 1) % 6][variant % 8];
  switch (category) {
    case 1: blob(c, t, k); break;
    case 2: bird(c, t, k); break;
    case 3: bunny(c, t, k); break;
    case 4: star(c, t, k); break;
    case 5: fish(c, t, k); break;
    // The default branch catches category 6 and any other value, so those all draw the cat.
    default: cat(c, t, k); break;
  }
  // The outline runs once, after every part is drawn, so it follows the combined silhouette.
  outline(c, OUTLINE);
  blit(im, c, x, y);
}

void gen_snacks() {
  // The sheet is 6 category bands of 128 pixels wide and 8 variant rows of 32 pixels high.
  Img s = img_new(768, 256);
  // For example, category 3, variant 2, quarter 1 lands at x = 2*128 + 32 = 288, y = 64.
  for (int cat = 1; cat <= 6; ++cat)
    for (int v = 0; v < 8; ++v)
      for (int q = 0; q < 4; ++q) draw_snack(s, (cat - 1) * 128 + q * 32, v * 32, cat, v, q);
  emit("image/enm/e32.bmp", s);
  // Larger sheets the stage loads but does not draw: the same creatures, scaled.
  Img s48 = img_new(288, 48), s64 = img_new(384, 64);
  // Only variant 0, in its upright quarter, is enlarged for each category.
  for (int cat = 1; cat <= 6; ++cat) {
    Img one = img_new(32, 32);
    draw_snack(one, 0, 0, cat, 0, 0);
    Img big = scale2x(one);
    // The doubled frame fills one 64-pixel cell. Six cells give s64 its width of 384.
    blit(s64, big, (cat - 1) * 64, 0);
    // crop keeps the central 48x48 of the 64-pixel image, trimming 8 pixels from each side rather
    // than rescaling it.
    blit(s48, crop(big, 8, 8, 48, 48), (cat - 1) * 48, 0);
  }
  emit("image/enm/e48.bmp", s48);
  emit("image/enm/e64.bmp", s64);
}
