// The desktop icon: the hero on a tilting block floor under a turn arrow, on a
// square of evening sky, written as a 64x64 PNG beside the runtime data.
#include <cmath>

#include "gen.h"
#include "palette.h"

Img make_icon() {
  const int n = 64;
  Img im = img_new(n, n, R(NAVY, 1));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) put(im, x, y, dither_shade(DUSK, 1.5 + 4.0 * y / n, x, y));
  // The floor, a quarter turn on its way: a row of blocks leaning by 12 degrees.
  Img floor = img_new(80, 16, 0);
  for (int i = 0; i < 5; ++i) bevel_box(floor, i * 16, 0, 16, 16, STONE, 4, 1);
  blit(im, rotate_any(floor, -12, 40, 8), -8, 44);
  // Turn arrow over the hero's head: an arc with its head at the right end.
  const double kPi = 3.14159265358979;
  for (int a = 200; a < 330; a += 6) {
    const double r0 = a * kPi / 180, r1 = (a + 6) * kPi / 180;
    thick_line(im, 32 + 24 * std::cos(r0), 30 + 20 * std::sin(r0), 32 + 24 * std::cos(r1), 30 + 20 * std::sin(r1), 1.6,
               R(GOLD, 6));
  }
  thick_line(im, 53, 20, 47, 19, 1.6, R(GOLD, 6));  // arrow head
  thick_line(im, 53, 20, 54, 14, 1.6, R(GOLD, 6));
  Pose p;
  p.eye = 2;
  p.mouth = 1;
  p.armF = 40;
  draw_hero(im, 11, 10, 1.3, 0, p, 1);
  rect_frame(im, 0, 0, n, n, OUTLINE);
  return im;
}

void gen_icon(const std::string& out) {
  const Img icon = make_icon();
  save_png(icon, out + "/icon/tumblegate.png");
  emit_contact_only("icon/tumblegate.png", icon);
}
