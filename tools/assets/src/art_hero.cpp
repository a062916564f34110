// The hero: a small adventurer in a teal cap, sky-blue scarf and orange coat, drawn
// from a handful of joint values so every frame and every scale agree.
#include <cmath>

#include "gen.h"
#include "palette.h"

namespace {

const double kPi = 3.14159265358979;

// Maps the hero's 32-wide design space to image pixels: scale by s, offset by (ox, oy) and, when f
// is -1, mirror about x 16. With ox 0, s 2 and f -1, a point at x 20 lands at 2 * (16 - 4) = 24
// instead of 40.
struct Xf {
  double ox, oy, s, f;  // f = +1 right, -1 left
  double X(double x) const { return ox + s * (16 + f * (x - 16)); }
  double Y(double y) const { return oy + s * y; }
};

// Two capsules of half len each, thigh then shin, with the shin turned by ang minus knee, so knee
// 0 gives a straight limb. The far end comes back in design space, so the caller can place the
// hand or boot through the same transform. With ang 30, knee 0 and len 6.5 it lies 3.25 forward
// and about 5.63 below the joint.
void limb(Img& im, const Xf& t, double x0, double y0, double ang, double len, double knee, double r, int ramp, int base,
          double* ex, double* ey) {
  // thigh then shin; angle 0 points straight down, + swings forward (+x)
  double a = ang * kPi / 180, k = (ang - knee) * kPi / 180;
  double mx = x0 + std::sin(a) * len * 0.5, my = y0 + std::cos(a) * len * 0.5;
  double fx = mx + std::sin(k) * len * 0.5, fy = my + std::cos(k) * len * 0.5;
  capsule(im, t.X(x0), t.Y(y0), t.X(mx), t.Y(my), r * t.s, ramp, base, 2);
  capsule(im, t.X(mx), t.Y(my), t.X(fx), t.Y(fy), r * t.s, ramp, base, 2);
  *ex = fx;
  *ey = fy;
}

void eye(Img& im, const Xf& t, double x, double y, int kind, double sz) {
  double s = t.s;
  auto px = [&](double dx, double dy, uint8_t c) {
    // When mirrored, X maps a block's left edge to its right edge, so the block is moved back one
    // scaled pixel to cover the mirrored span.
    fill_rect(im, (int)std::floor(t.X(x + dx * t.f) - (t.f < 0 ? s : 0)), (int)std::floor(t.Y(y + dy)),
              (int)std::ceil(s), (int)std::ceil(s), c);
  };
  switch (kind) {
    case 1:  // blink
      for (int i = -1; i <= 1; ++i) px(i * 0.8, 1, R(INK, 0));
      break;
    case 2:  // happy arcs
      px(-1, 1, R(INK, 0)); px(0, 0, R(INK, 0)); px(1, 1, R(INK, 0));
      break;
    case 3:  // dizzy crosses
      px(-1, -0.5, R(INK, 0)); px(1, -0.5, R(INK, 0)); px(0, 0.5, R(INK, 0)); px(-1, 1.5, R(INK, 0)); px(1, 1.5, R(INK, 0));
      break;
    case 5:  // squeezed
      px(-1, 0, R(INK, 0)); px(0, 0.5, R(INK, 0)); px(1, 1, R(INK, 0)); px(0, 1.5, R(INK, 0)); px(-1, 2, R(INK, 0));
      break;
    default: {
      double h = kind == 4 ? 3.2 : 2.6;
      fill_ellipse(im, t.X(x), t.Y(y + 0.6), 1.1 * s * sz, h * 0.5 * s * sz + 0.2, R(INK, 0));
      // Only at scale 2 and up; at scale 1 the open eye stays a plain ink ellipse with its
      // highlight.
      if (s >= 2) fill_ellipse(im, t.X(x), t.Y(y + 1.3), 0.7 * s * sz, 0.6 * s * sz, R(NAVY, 5));
      // highlight, always toward the light
      fill_rect(im, (int)std::floor(t.X(x) - 0.6 * s), (int)std::floor(t.Y(y - 0.2)), (int)std::ceil(s * 0.7),
                (int)std::ceil(s * 0.7), WHITE);
    }
  }
}

}  // namespace

// Paints into a blank canvas of im's size, back to front, so each part covers the ones before it.
// The outline is traced around this figure alone, and the canvas is then composited onto im at 0,
// 0 because the offsets are already applied.
void draw_hero(Img& im, double ox, double oy, double s, int facing, const Pose& p, int outline_px) {
  Img c = img_new(im.w, im.h);
  Xf t{ox, oy - p.lift * s, s, facing ? -1.0 : 1.0};
  double by = p.bob;
  double sq = p.squash;
  double ex, ey;

  // back arm and back leg (shaded deeper: they are further from the light)
  limb(c, t, 13.5, 19.5 + by, p.armB, 6.5, 0, 1.5, ORANGE, 2, &ex, &ey);
  ball(c, t.X(ex), t.Y(ey), 1.6 * s, 1.6 * s, SKIN, 3, 2);
  limb(c, t, 14, 24 + by, p.legB, 6.5, p.kneeB, 1.7, NAVY, 3, &ex, &ey);
  ball(c, t.X(ex + 0.8), t.Y(ey + 0.2), 2.4 * s, 1.6 * s, WOOD, 2, 2);

  // scarf tail behind the neck
  {
    // The tail angle is 235 degrees less p.scarf, with y taken against sin. Scarf 10 gives 225
    // degrees, so the tail runs back and down about 2.1 pixels each way; scarf 60 gives 175
    // degrees, nearly level behind.
    double a = (235 - p.scarf) * kPi / 180;
    double x0 = 12.5, y0 = 18.5 + by;
    double x1 = x0 + std::cos(a) * 3.0, y1 = y0 - std::sin(a) * 3.0;
    double x2 = x1 + std::cos(a + 0.4) * 2.5, y2 = y1 - std::sin(a + 0.4) * 2.5;
    capsule(c, t.X(x0), t.Y(y0), t.X(x1), t.Y(y1), 1.4 * s, SKY, 4, 2);
    capsule(c, t.X(x1), t.Y(y1), t.X(x2), t.Y(y2), 1.1 * s, SKY, 3, 2);
  }

  // body: coat
  ball(c, t.X(16), t.Y(21.5 + by), (5.2 + sq) * s, (5 - sq * 0.5) * s, ORANGE, 4, 3);
  // coat hem and buttons
  if (s >= 1) {
    fill_rect(c, (int)t.X(16 + 0.5 * t.f) - (int)(0.5 * s), (int)t.Y(21 + by), (int)std::ceil(s), (int)std::ceil(s), R(GOLD, 6));
  }
  // front leg
  limb(c, t, 18, 24 + by, p.legF, 6.5, p.kneeF, 1.7, NAVY, 4, &ex, &ey);
  ball(c, t.X(ex + 0.8), t.Y(ey + 0.2), 2.4 * s, 1.6 * s, WOOD, 4, 2);

  // scarf wrap
  capsule(c, t.X(12.5), t.Y(18 + by), t.X(19.5), t.Y(18.2 + by), 1.5 * s, SKY, 5, 2);

  // head
  double hx = 16.5 + p.lean, hy = 10.5 + by * 0.6;
  ball(c, t.X(hx), t.Y(hy), (7.3 + sq) * s, (6.9 - sq * 0.5) * s, SKIN, 5, 2);
  // hair tuft at the back and a fringe
  ball(c, t.X(hx - 5.5), t.Y(hy + 1.5), 2.6 * s, 3.2 * s, EARTH, 4, 2);
  // cap: dome over the top half, brim toward the front
  {
    // The dome is drawn on its own canvas so that only its rows above cut are copied; otherwise
    // the lower half of the ellipse would cover the face.
    Img cap = img_new(im.w, im.h);
    ball(cap, t.X(hx - 0.5), t.Y(hy - 2.0), 8.0 * s, 6.4 * s, TEAL, 3, 3);
    double cut = t.Y(hy - 1.2);
    for (int y = 0; y < cap.h; ++y)
      for (int x = 0; x < cap.w; ++x)
        if (cap.p[(size_t)y * cap.w + x] && y < cut) put(c, x, y, cap.p[(size_t)y * cap.w + x]);
    capsule(c, t.X(hx - 6.5), t.Y(hy - 1.4), t.X(hx + 8.5), t.Y(hy - 1.0), 0.9 * s, TEAL, 2, 1);
    // badge on the cap front
    ball(c, t.X(hx + 2.5), t.Y(hy - 4.6), 1.3 * s, 1.3 * s, GOLD, 5, 1);
  }
  // face
  double eyeY = hy + 0.8;
  eye(c, t, hx + 1.2, eyeY, p.eye, 1.0);
  eye(c, t, hx + 5.2, eyeY, p.eye, 0.9);
  // cheeks
  fill_rect(c, (int)std::floor(t.X(hx + 7.0) - (t.f < 0 ? s : 0)), (int)t.Y(hy + 3.6), (int)std::ceil(s), (int)std::ceil(s), R(ROSE, 5));
  fill_rect(c, (int)std::floor(t.X(hx - 0.8) - (t.f < 0 ? s : 0)), (int)t.Y(hy + 3.6), (int)std::ceil(s), (int)std::ceil(s), R(ROSE, 5));
  // mouth
  {
    double mx = hx + 3.4, my = hy + 4.6;
    uint8_t mc = R(RED, 1);
    auto px = [&](double dx, double dy) {
      fill_rect(c, (int)std::floor(t.X(mx + dx * t.f) - (t.f < 0 ? s : 0)), (int)std::floor(t.Y(my + dy)), (int)std::ceil(s),
                (int)std::ceil(s), mc);
    };
    if (p.mouth == 1) { px(-1, 0); px(0, 0.5); px(1, 0); if (s >= 2) px(0, 1); }
    else if (p.mouth == 2) { px(0, 0); px(0, 1); }
    else if (p.mouth == 3) { px(-1, 0.5); px(0, 0); px(1, 0.5); }
    else px(0, 0.3);
  }

  // front arm
  limb(c, t, 18.5, 19.5 + by, p.armF, 6.5, 0, 1.5, ORANGE, 5, &ex, &ey);
  ball(c, t.X(ex), t.Y(ey), 1.7 * s, 1.7 * s, SKIN, 5, 2);

  // The first pass gets false and each later pass gets true; outline_px 0 leaves no border.
  for (int k = 0; k < outline_px; ++k) outline(c, OUTLINE, k > 0);
  blit(im, c, 0, 0);
}

// Works by inverse mapping: each destination pixel centre is turned back by deg about (cx, cy) and
// takes the nearest source pixel, so no holes appear. Positive deg turns clockwise on screen: with
// deg 90 about (16, 16), destination (16, 0) reads source (0, 15).
Img rotate_any(const Img& src, double deg, double cx, double cy) {
  Img o = img_new(src.w, src.h);
  double a = -deg * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double sx = cx + dx * ca - dy * sa, sy = cy + dx * sa + dy * ca;
      put(o, x, y, get(src, (int)std::floor(sx), (int)std::floor(sy)));
    }
  return o;
}
