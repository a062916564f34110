// 8-bit indexed pictures and the drawing primitives all art is made with.
// Light comes from the top-left and slightly in front of the picture plane.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Img {
  int w = 0, h = 0;
  std::vector<uint8_t> p;
};

Img img_new(int w, int h, uint8_t fill = 0);
void put(Img& im, int x, int y, uint8_t c);
uint8_t get(const Img& im, int x, int y);  // 0 outside
void fill_rect(Img& im, int x, int y, int w, int h, uint8_t c);
void rect_frame(Img& im, int x, int y, int w, int h, uint8_t c);
void line(Img& im, int x0, int y0, int x1, int y1, uint8_t c);
void thick_line(Img& im, double x0, double y0, double x1, double y1, double r, uint8_t c);
void fill_ellipse(Img& im, double cx, double cy, double rx, double ry, uint8_t c);
void fill_poly(Img& im, const double* xy, int n, uint8_t c);

// Shaded primitives: `ramp` with the shade chosen by the surface normal.
// `base` is the shade of a surface facing the viewer, `spread` how many
// shades the lighting moves it.
void ball(Img& im, double cx, double cy, double rx, double ry, int ramp, int base = 4, int spread = 3);
void capsule(Img& im, double x0, double y0, double x1, double y1, double r, int ramp, int base = 4, int spread = 2);
void bevel_box(Img& im, int x, int y, int w, int h, int ramp, int base = 4, int edge = 1);

// Pixel-level helpers.
void blit(Img& dst, const Img& src, int dx, int dy);  // index 0 is transparent
void blit_rect(Img& dst, const Img& src, int dx, int dy, int sx, int sy, int w, int h);
void blit_opaque(Img& dst, const Img& src, int dx, int dy);
Img crop(const Img& src, int x, int y, int w, int h);
Img flip_x(const Img& src);
Img rot_cw(const Img& src, int quarters);  // quarter turns clockwise
Img scale2x(const Img& src);               // edge-preserving doubling
Img scale_n(const Img& src, int n);        // plain pixel doubling
// Draws a 1-pixel outline of colour c around every non-zero pixel (4-neighbours,
// plus diagonals when `diag`).
void outline(Img& im, uint8_t c, bool diag = false);
// Replaces every pixel of colour `from` by `to`.
void recolor(Img& im, uint8_t from, uint8_t to);
// Moves every pixel's shade within its ramp by `d`.
void shade_shift(Img& im, int d);
// Replaces every ramp of a picture by another (table of RAMP_COUNT entries).
void ramp_swap(Img& im, const int* map);
// Darkens a rectangle with a checker mesh of colour c.
void mesh(Img& im, int x, int y, int w, int h, uint8_t c, int phase = 0);

// Deterministic value noise in [0, 1).
double hash01(int x, int y, int seed);
double vnoise(double x, double y, int seed);
double fbm(double x, double y, int seed, int octaves);
// 4x4 ordered dither threshold in [0, 1).
double bayer(int x, int y);
// Picks a shade of `ramp` for a continuous level with ordered dithering.
uint8_t dither_shade(int ramp, double level, int x, int y);

// Files.
bool save_bmp(const Img& im, const std::string& path);
bool save_png(const Img& im, const std::string& path);  // contact sheets
bool make_dirs(const std::string& path);                // mkdir -p of a file's folder
