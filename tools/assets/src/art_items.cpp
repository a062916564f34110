// Item sheets image/map/item%d.bmp: one 32x32 cell per kind at
// (variant * 32, category * 32). Hanging items, switches and gates carry the
// colour of their variant so a player can see which belong together.
#include <cmath>

#include "gen.h"
#include "palette.h"
#include "turn.h"

namespace {

// One ramp per variant 0..15. Anchors, hanging items, carriers, switches and gates of one variant
// all read this entry, so v must stay in that range.
const int kVariantRamp[16] = {STONE, RED, BLUE, GOLD, LEAF, PURPLE, ORANGE, SKY,
                              PINK, TEAL, LIME, CORAL, LILAC, MINT, ROSE, ICE};

const Turn kUp{0};

// A shaded ball with one white glint pixel up and to the left of its centre.
void gem(Img& c, double x, double y, double r, int ramp) {
  ball(c, x, y, r, r, ramp, 5, 2);
  put(c, (int)(x - r * 0.4), (int)(y - r * 0.4), WHITE);
}

Img start_marker() {
  Img c = img_new(32, 32);
  capsule(c, 9, 31, 9, 4, 1.2, METAL, 4, 2);
  double flag[] = {10, 4, 27, 8, 10, 13};
  fill_poly(c, flag, 3, R(RED, 4));
  double hi[] = {10, 4, 27, 8, 10, 7};
  fill_poly(c, hi, 3, R(RED, 6));
  ball(c, 9, 4, 2, 2, GOLD, 5, 2);
  ball(c, 16, 30, 9, 2, SAND, 4, 1);
  outline(c, OUTLINE);
  return c;
}

// v % 8 picks one of eight props, so any non-negative v is accepted. Wooden props use the wood
// ramp passed in, so each world's sheet sets their wood.
Img decoration(int v, int wood) {
  Img c = img_new(32, 32);
  switch (v % 8) {
    case 0: {  // flower pot
      double pot[] = {9, 20, 23, 20, 21, 31, 11, 31};
      fill_poly(c, pot, 4, R(CORAL, 4));
      fill_rect(c, 8, 19, 16, 3, R(CORAL, 6));
      ball(c, 16, 13, 6, 6, LEAF, 4);
      ball(c, 13, 11, 2, 2, PINK, 6, 1);
      ball(c, 19, 14, 2, 2, GOLD, 6, 1);
      break;
    }
    case 1:  // barrel
      ball(c, 16, 22, 9, 9, wood, 4);
      fill_rect(c, 7, 16, 18, 2, R(METAL, 3));
      fill_rect(c, 7, 27, 18, 2, R(METAL, 3));
      break;
    case 2:  // lantern
      capsule(c, 16, 4, 16, 9, 0.8, METAL, 3, 1);
      bevel_box(c, 10, 10, 12, 16, METAL, 3, 1);
      fill_rect(c, 12, 12, 8, 12, R(GOLD, 6));
      fill_rect(c, 14, 14, 3, 6, R(GOLD, 7));
      break;
    case 3:  // signpost
      capsule(c, 16, 14, 16, 31, 1.5, wood, 3, 1);
      bevel_box(c, 5, 6, 22, 10, wood, 5, 1);
      fill_rect(c, 9, 10, 14, 2, R(wood, 2));
      break;
    case 4:  // stump
      ball(c, 16, 26, 11, 6, wood, 3);
      ball(c, 16, 22, 10, 3, SAND, 5, 1);
      ball(c, 16, 22, 5, 1.5, SAND, 3, 1);
      break;
    case 5:  // gem stand
      bevel_box(c, 10, 24, 12, 7, STONE, 4, 1);
      gem(c, 16, 17, 5, PURPLE);
      break;
    case 6:  // heart block
      ball(c, 12, 14, 5, 5, RED, 5);
      ball(c, 20, 14, 5, 5, RED, 5);
      {
        double tri[] = {7.5, 16, 24.5, 16, 16, 27};
        fill_poly(c, tri, 3, R(RED, 4));
      }
      break;
    default:  // statue bust
      bevel_box(c, 9, 24, 14, 7, STONE, 4, 1);
      ball(c, 16, 16, 6, 7, STONE, 5);
      ball(c, 16, 10, 5, 5, STONE, 5);
  }
  outline(c, OUTLINE);
  return c;
}

Img anchor(int v) {
  Img c = img_new(32, 32);
  bevel_box(c, 8, 2, 16, 8, METAL, 3, 1);         // plate fixed in the ceiling
  ball(c, 16, 17, 7, 7, METAL, 4);                // ring
  // The ring is a filled ball with an inner ball painted at shade 0. The loop then clears every
  // pixel of exactly that index, which turns the inner disc into a hole.
  ball(c, 16, 17, 3.5, 3.5, METAL, 0, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (get(c, x, y) == R(METAL, 0)) put(c, x, y, 0);
  gem(c, 16, 6, 2.5, kVariantRamp[v]);
  outline(c, OUTLINE);
  return c;
}

Img hang_platform(int v, int wood) {
  Img c = img_new(32, 32);
  capsule(c, 16, 4, 16, 14, 1.0, METAL, 4, 1);
  ball(c, 16, 4, 2.5, 2.5, METAL, 4, 2);
  bevel_box(c, 1, 14, 30, 8, wood, 5, 1);
  fill_rect(c, 11, 15, 1, 6, R(wood, 3));
  fill_rect(c, 21, 15, 1, 6, R(wood, 3));
  gem(c, 16, 18, 2, kVariantRamp[v]);
  outline(c, OUTLINE);
  return c;
}

Img hang_block(int v) {
  Img c = img_new(32, 32);
  bevel_box(c, 1, 1, 30, 30, STONE, 4, 2);
  // Mortar lines at rows 10, 18 and 26.
  for (int y = 4; y < 28; y += 8) fill_rect(c, 4, y + 6, 24, 1, R(STONE, 2));
  bevel_box(c, 1, 1, 30, 4, METAL, 4, 1);
  bevel_box(c, 1, 27, 30, 4, METAL, 3, 1);
  for (int k = 0; k < 4; ++k) ball(c, 4 + k * 8 + 0.5, 3, 1.2, 1.2, METAL, 6, 1);
  gem(c, 16, 16, 4, kVariantRamp[v]);
  outline(c, OUTLINE);
  return c;
}

Img carrier(int v, int wood) {
  Img c = img_new(32, 32);
  capsule(c, 16, 1, 16, 6, 0.8, METAL, 4, 1);
  ball(c, 16, 9, 12, 5, METAL, 4, 2);
  ball(c, 16, 9, 10, 3, METAL, 0, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (get(c, x, y) == R(METAL, 0)) put(c, x, y, 0);
  // basket: a woven bowl under the hoop
  for (int y = 20; y < 31; ++y)
    for (int x = 3; x < 29; ++x) {
      // Distance from (16, 19) with radii 13 and 12. Rows start at 20, so only the lower part of
      // the ellipse is filled, giving a bowl.
      double dx = (x + 0.5 - 16) / 13.0, dy = (y + 0.5 - 19) / 12.0;
      if (dx * dx + dy * dy > 1) continue;
      // Shade 4, plus 1 on a checker of 3-pixel columns and 2-pixel rows for the weave, minus 1
      // below row 27, plus 1 on the rim row 20. For x 3, y 28: (1 + 14) % 2 is 1, so 4 + 1 - 1
      // gives 4.
      int l = 4 + (((x / 3) + (y / 2)) % 2) - (y > 27) + (y == 20);
      put(c, x, y, R(wood, l));
    }
  capsule(c, 4, 9, 4, 20, 0.8, METAL, 3, 1);
  capsule(c, 28, 9, 28, 20, 0.8, METAL, 3, 1);
  fill_rect(c, 3, 21, 26, 2, R(kVariantRamp[v], 5));
  outline(c, OUTLINE);
  return c;
}

Img floor_switch(int v, bool pressed) {
  Img c = img_new(32, 32);
  bevel_box(c, 3, 27, 26, 5, METAL, 3, 1);
  // Pressed gives a low slab on the base; raised gives a dome with a dark band at its foot.
  if (pressed) bevel_box(c, 7, 25, 18, 3, kVariantRamp[v], 3, 1);
  else {
    ball(c, 16, 24, 9, 6, kVariantRamp[v], 5);
    fill_rect(c, 7, 26, 18, 2, R(kVariantRamp[v], 2));
  }
  outline(c, OUTLINE);
  return c;
}

Img gate(int v, bool open) {
  Img c = img_new(32, 32);
  if (open) {
    // bars drawn back into the frame: only stubs at top and bottom
    bevel_box(c, 0, 0, 32, 4, METAL, 3, 1);
    bevel_box(c, 0, 28, 32, 4, METAL, 3, 1);
    for (int k = 0; k < 4; ++k) {
      fill_rect(c, 4 + k * 7, 4, 3, 2, R(METAL, 2));
      fill_rect(c, 4 + k * 7, 26, 3, 2, R(METAL, 2));
    }
    // Only a faint grid of variant-coloured dots remains, placed where x and y are both 1 mod 4.
    for (int y = 6; y < 26; ++y)
      for (int x = 2; x < 30; ++x)
        if (x % 4 == 1 && y % 4 == 1) put(c, x, y, R(kVariantRamp[v], 3));
  } else {
    bevel_box(c, 0, 0, 32, 4, METAL, 3, 1);
    bevel_box(c, 0, 28, 32, 4, METAL, 3, 1);
    // Four bars at x 5.5, 12.5, 19.5 and 26.5, then a lock plate in the variant colour with an ink
    // keyhole drawn over them.
    for (int k = 0; k < 4; ++k) capsule(c, 5.5 + k * 7, 4, 5.5 + k * 7, 28, 1.6, METAL, 4, 2);
    bevel_box(c, 10, 11, 12, 10, kVariantRamp[v], 4, 1);
    fill_rect(c, 15, 14, 2, 4, R(INK, 0));
  }
  outline(c, OUTLINE);
  return c;
}

Img turn_panel(bool clockwise) {
  Img c = img_new(32, 32);
  bevel_box(c, 1, 1, 30, 30, clockwise ? ORANGE : SKY, 3, 2);
  fill_rect(c, 4, 4, 24, 24, R(clockwise ? ORANGE : SKY, 2));
  const double kPi = 3.14159265;
  // Seventeen dots from -60 to 196 degrees, with angle 0 at the top. With clockwise set, a rising
  // angle runs clockwise on screen; otherwise x is mirrored.
  for (int k = 0; k <= 16; ++k) {
    double a = (-60 + k * 16) * kPi / 180;
    double x = 16 + (clockwise ? 1 : -1) * std::sin(a) * 8, y = 16 - std::cos(a) * 8;
    ball(c, x, y, 1.8, 1.8, GOLD, 5, 1);
  }
  // The head sits at the last dot, -60 + 16 * 16 = 196 degrees, and d turns the triangle to follow
  // the arc's direction.
  double a = (-60 + 16 * 16) * kPi / 180;
  double ex = 16 + (clockwise ? 1 : -1) * std::sin(a) * 8, ey = 16 - std::cos(a) * 8;
  double d = clockwise ? -1 : 1;
  double tri[] = {ex - 4 * d, ey - 4, ex + 4 * d, ey - 1, ex - 3 * d, ey + 4};
  fill_poly(c, tri, 3, R(GOLD, 6));
  outline(c, OUTLINE);
  return c;
}

// Spring launcher pointing up (quarter 0), then turned with fixed light.
Img launcher(int q) {
  Img c = img_new(32, 32);
  Turn t{q};
  t_slab(c, t, 2, 26, 28, 6, METAL, 3);
  for (int k = 0; k < 3; ++k) t_capsule(c, t, 8, 23 - k * 4, 24, 23 - k * 4, 1.3, METAL, 4);
  t_slab(c, t, 3, 8, 26, 5, RED, 4);
  const double arrow[] = {16, 0, 23, 7, 9, 7};
  t_poly(c, t, arrow, 3, R(GOLD, 6));
  outline(c, OUTLINE);
  return c;
}

// tone 0 or 1 raises every shade by that much; gen_items passes v & 1, so neighbouring crates
// alternate.
Img crate(int wood, int tone) {
  Img c = img_new(32, 32);
  bevel_box(c, 0, 0, 32, 32, wood, 4 + tone, 2);
  for (int k = 0; k < 3; ++k) fill_rect(c, 3, 3 + k * 9 + 8, 26, 1, R(wood, 2 + tone));
  thick_line(c, 4, 4, 27, 27, 1.4, R(wood, 3 + tone));
  // k < 2 picks x 4 and odd k picks y 27, which puts rivets at all four corners.
  for (int k = 0; k < 4; ++k) ball(c, k < 2 ? 4 : 27, (k & 1) ? 27 : 4, 1.3, 1.3, METAL, 5, 1);
  outline(c, OUTLINE);
  return c;
}

}  // namespace

// Writes one sheet per world 0..2, each 16 columns by 11 rows of 32-pixel cells, with world 2
// taking CHOCO for its wood. Row 0 holds the start marker at column 1 and props from column 2.
// Rows 1..9 hold one kind each, with the variant as the column. Row 10 holds the two panels, the
// four launchers and the crates. Column 0 of rows 0 and 10 stays empty.
void gen_items() {
  for (int world = 0; world <= 2; ++world) {
    int wood = world == 2 ? CHOCO : WOOD;
    Img s = img_new(512, 352);
    blit(s, start_marker(), 32, 0);
    // Adding world shifts v % 8, so each world lists the props in a different order.
    for (int v = 2; v < 16; ++v) blit(s, decoration(v + world, wood), 32 * v, 0);
    for (int v = 0; v < 16; ++v) {
      blit(s, anchor(v), 32 * v, 32);
      blit(s, hang_platform(v, wood), 32 * v, 64);
      blit(s, hang_block(v), 32 * v, 96);
      blit(s, carrier(v, wood), 32 * v, 128);
      blit(s, floor_switch(v, false), 32 * v, 160);
      blit(s, gate(v, false), 32 * v, 192);
      blit(s, gate(v, true), 32 * v, 224);
      // Row 8 repeats the props, offset by 3.
      blit(s, decoration(v + 3, wood), 32 * v, 256);
      blit(s, floor_switch(v, true), 32 * v, 288);
    }
    blit(s, turn_panel(true), 32, 320);
    blit(s, turn_panel(false), 64, 320);
    blit(s, launcher(0), 96, 320);   // up
    blit(s, launcher(1), 128, 320);  // right
    blit(s, launcher(2), 160, 320);  // down
    blit(s, launcher(3), 192, 320);  // left
    blit(s, crate(wood, 0), 224, 320);
    for (int v = 8; v < 16; ++v) blit(s, crate(wood, v & 1), 32 * v, 320);
    emit("image/map/item" + std::to_string(world) + ".bmp", s);
  }
}
