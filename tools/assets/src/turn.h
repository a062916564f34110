// Drawing with geometry turned by quarter turns inside a square cell while the
// light stays fixed at the top-left: used for tiles and creatures that must
// look lit from above whichever way the stage has turned.
#pragma once
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "palette.h"

struct Turn {
  int q;
  double size = 32;
  // maps an upright design point (x, y) in 0..32 into the turned cell
  void pt(double x, double y, double* ox, double* oy) const {
    double a = x, b = y;
    for (int i = 0; i < (q & 3); ++i) { double t = a; a = size - b; b = t; }
    *ox = a;
    *oy = b;
  }
};

inline void t_ball(Img& im, const Turn& t, double x, double y, double rx, double ry, int ramp, int base = 4, int spread = 3) {
  double cx, cy;
  t.pt(x, y, &cx, &cy);
  if (t.q & 1) std::swap(rx, ry);
  ball(im, cx, cy, rx, ry, ramp, base, spread);
}

inline void t_capsule(Img& im, const Turn& t, double x0, double y0, double x1, double y1, double r, int ramp, int base = 4) {
  double a, b, c, d;
  t.pt(x0, y0, &a, &b);
  t.pt(x1, y1, &c, &d);
  capsule(im, a, b, c, d, r, ramp, base, 2);
}

inline void t_rect(Img& im, const Turn& t, double x, double y, double w, double h, uint8_t col) {
  double a, b, c, d;
  t.pt(x, y, &a, &b);
  t.pt(x + w, y + h, &c, &d);
  int x0 = (int)std::lround(std::min(a, c)), y0 = (int)std::lround(std::min(b, d));
  int x1 = (int)std::lround(std::max(a, c)), y1 = (int)std::lround(std::max(b, d));
  fill_rect(im, x0, y0, x1 - x0, y1 - y0, col);
}

// A rectangle lit as a raised slab in screen space.
inline void t_slab(Img& im, const Turn& t, double x, double y, double w, double h, int ramp, int base) {
  double a, b, c, d;
  t.pt(x, y, &a, &b);
  t.pt(x + w, y + h, &c, &d);
  int x0 = (int)std::lround(std::min(a, c)), y0 = (int)std::lround(std::min(b, d));
  int x1 = (int)std::lround(std::max(a, c)), y1 = (int)std::lround(std::max(b, d));
  bevel_box(im, x0, y0, x1 - x0, y1 - y0, ramp, base, 1);
}

inline void t_poly(Img& im, const Turn& t, const double* xy, int n, uint8_t col) {
  double q[64];
  for (int i = 0; i < n && i < 32; ++i) t.pt(xy[2 * i], xy[2 * i + 1], &q[2 * i], &q[2 * i + 1]);
  fill_poly(im, q, n, col);
}

// A turned eye: black oval with a highlight toward the light.
inline void t_eye(Img& im, const Turn& t, double x, double y, double h) {
  double cx, cy;
  t.pt(x, y, &cx, &cy);
  if (t.q & 1) fill_ellipse(im, cx, cy, h * 0.5, 1.1, R(INK, 0));
  else fill_ellipse(im, cx, cy, 1.1, h * 0.5, R(INK, 0));
  put(im, (int)std::floor(cx - 0.6), (int)std::floor(cy - h * 0.3), WHITE);
}
