// Drawing primitives and picture files.
#include "canvas.h"

#include <SDL/SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "palette.h"

namespace {
// Light vector, not of unit length: light_level divides its dot product by lnorm() each time.
// Negative x and y point up and left, and positive z points out of the picture toward the viewer,
// the same side as the dz of a visible surface.
const double kLx = -0.55, kLy = -0.68, kLz = 0.48;  // light direction (normalised below)
double lnorm() { return std::sqrt(kLx * kLx + kLy * kLy + kLz * kLz); }
}  // namespace

// Pixels are stored row by row, w*h bytes all set to `fill`; pixel (x, y) is at p[y*w + x]. Index
// 0 is what blit, outline and the contact sheets treat as empty.
Img img_new(int w, int h, uint8_t fill) {
  Img im;
  im.w = w;
  im.h = h;
  im.p.assign((size_t)w * h, fill);
  return im;
}

// Writes outside the picture are silently dropped, so every primitive below can draw partly off
// the edge without its own bounds checks.
void put(Img& im, int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return;
  im.p[(size_t)y * im.w + x] = c;
}

// Reads outside the picture return 0, so the border behaves as transparent for outline, scale2x,
// crop and blit_rect.
uint8_t get(const Img& im, int x, int y) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return 0;
  return im.p[(size_t)y * im.w + x];
}

// A zero or negative w or h draws nothing.
void fill_rect(Img& im, int x, int y, int w, int h, uint8_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) put(im, i, j, c);
}

void rect_frame(Img& im, int x, int y, int w, int h, uint8_t c) {
  for (int i = x; i < x + w; ++i) { put(im, i, y, c); put(im, i, y + h - 1, c); }
  for (int j = y; j < y + h; ++j) { put(im, x, j, c); put(im, x + w - 1, j, c); }
}

// Integer Bresenham line for all octants; err combines dx with the negated dy, and both endpoints
// are drawn. Example (0,0) to (3,1): dx 3, dy -1, err 2, and the pixels drawn are (0,0), (1,0),
// (2,1), (3,1).
void line(Img& im, int x0, int y0, int x1, int y1, uint8_t c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    put(im, x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

// Distance from (px, py) to the nearest point of the segment. t is the projection onto the segment
// clamped to 0..1, so the ends behave as round caps. A zero-length segment gives t 0 and the
// distance to that point. t_out is optional.
static double seg_dist(double px, double py, double x0, double y0, double x1, double y1, double* t_out) {
  double vx = x1 - x0, vy = y1 - y0;
  double l2 = vx * vx + vy * vy;
  double t = l2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / l2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  if (t_out) *t_out = t;
  double qx = x0 + t * vx - px, qy = y0 + t * vy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// Scans a box padded by r+1 around the segment and fills each pixel whose centre (x+0.5, y+0.5)
// lies within r of it, giving round ends. The cost grows with the box area.
void thick_line(Img& im, double x0, double y0, double x1, double y1, double r, uint8_t c) {
  int xa = (int)std::floor(std::min(x0, x1) - r - 1), xb = (int)std::ceil(std::max(x0, x1) + r + 1);
  int ya = (int)std::floor(std::min(y0, y1) - r - 1), yb = (int)std::ceil(std::max(y0, y1) + r + 1);
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x)
      if (seg_dist(x + 0.5, y + 0.5, x0, y0, x1, y1, nullptr) <= r) put(im, x, y, c);
}

// Fills pixels whose centre falls inside the ellipse, measured in coordinates normalised by rx and
// ry.
void fill_ellipse(Img& im, double cx, double cy, double rx, double ry, uint8_t c) {
  for (int y = (int)std::floor(cy - ry - 1); y <= (int)std::ceil(cy + ry + 1); ++y)
    for (int x = (int)std::floor(cx - rx - 1); x <= (int)std::ceil(cx + rx + 1); ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) put(im, x, y, c);
    }
}

// Even-odd scanline fill of n (x, y) pairs, closed from the last point back to the first. Each row
// is sampled at its centre; the half-open crossing test counts a vertex shared by two edges once
// and skips horizontal edges. At most 64 crossings per row are kept. A pixel is filled when its
// centre lies between a pair of crossings: crossings 2.0 and 5.0 give x from ceil(1.5)=2 to
// floor(4.5)=4.
void fill_poly(Img& im, const double* xy, int n, uint8_t c) {
  double ymin = 1e9, ymax = -1e9;
  for (int i = 0; i < n; ++i) { ymin = std::min(ymin, xy[2 * i + 1]); ymax = std::max(ymax, xy[2 * i + 1]); }
  for (int y = (int)std::floor(ymin); y <= (int)std::ceil(ymax); ++y) {
    double py = y + 0.5;
    double xs[64];
    int k = 0;
    for (int i = 0; i < n && k < 64; ++i) {
      double ax = xy[2 * i], ay = xy[2 * i + 1];
      double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      if ((ay <= py && by > py) || (by <= py && ay > py)) xs[k++] = ax + (py - ay) / (by - ay) * (bx - ax);
    }
    std::sort(xs, xs + k);
    for (int i = 0; i + 1 < k; i += 2)
      for (int x = (int)std::ceil(xs[i] - 0.5); x <= (int)std::floor(xs[i + 1] - 0.5); ++x) put(im, x, y, c);
  }
}

// d is the cosine between the normal and the light, and the shade is base + (d - 0.35) * spread *
// 1.6, rounded. A normal facing the viewer, (0,0,1), gives d of about 0.48; with base 4 and spread
// 3 that is about 4.63, so shade 5. Full light, d = 1, gives 7.12, plus 1 for the hot spot, so 8.
// The result is passed to R unchecked.
static int light_level(double nx, double ny, double nz, int base, int spread) {
  double d = (nx * kLx + ny * kLy + nz * kLz) / lnorm();  // -1..1
  double v = base + (d - 0.35) * spread * 1.6;
  // a small hot spot where the surface faces the light
  if (d > 0.93) v += 1.0;
  return (int)std::lround(v);
}

// Each pixel inside the ellipse gets the normal of a unit hemisphere, (dx, dy, sqrt(1 - r2)). At
// the rim dz is near 0, so the edge is shaded by its direction alone.
void ball(Img& im, double cx, double cy, double rx, double ry, int ramp, int base, int spread) {
  for (int y = (int)std::floor(cy - ry - 1); y <= (int)std::ceil(cy + ry + 1); ++y)
    for (int x = (int)std::floor(cx - rx - 1); x <= (int)std::ceil(cx + rx + 1); ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double r2 = dx * dx + dy * dy;
      if (r2 > 1.0) continue;
      double dz = std::sqrt(1.0 - r2);
      put(im, x, y, R(ramp, light_level(dx, dy, dz, base, spread)));
    }
}

// The normal points from the nearest point on the axis to the pixel, divided by r, so the body
// shades as a cylinder with half-sphere ends. The max(0, ...) keeps the root real when rounding
// puts the length just over 1.
void capsule(Img& im, double x0, double y0, double x1, double y1, double r, int ramp, int base, int spread) {
  int xa = (int)std::floor(std::min(x0, x1) - r - 1), xb = (int)std::ceil(std::max(x0, x1) + r + 1);
  int ya = (int)std::floor(std::min(y0, y1) - r - 1), yb = (int)std::ceil(std::max(y0, y1) + r + 1);
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      double t;
      double d = seg_dist(x + 0.5, y + 0.5, x0, y0, x1, y1, &t);
      if (d > r) continue;
      double qx = x0 + t * (x1 - x0), qy = y0 + t * (y1 - y0);
      double nx = (x + 0.5 - qx) / r, ny = (y + 0.5 - qy) / r;
      double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
      put(im, x, y, R(ramp, light_level(nx, ny, nz, base, spread)));
    }
}

// Flat fill, then `edge` inset rings: top rows base+2, bottom rows base-2, left column base+1,
// right column base-2. Columns are drawn after rows, so they win at the corners, and finally the
// top-left pixel is set to base+3.
void bevel_box(Img& im, int x, int y, int w, int h, int ramp, int base, int edge) {
  fill_rect(im, x, y, w, h, R(ramp, base));
  for (int e = 0; e < edge; ++e) {
    for (int i = x + e; i < x + w - e; ++i) { put(im, i, y + e, R(ramp, base + 2)); put(im, i, y + h - 1 - e, R(ramp, base - 2)); }
    for (int j = y + e; j < y + h - e; ++j) { put(im, x + e, j, R(ramp, base + 1)); put(im, x + w - 1 - e, j, R(ramp, base - 2)); }
  }
  put(im, x, y, R(ramp, base + 3));
}

// Source index 0 is skipped; destination clipping comes from put.
void blit(Img& dst, const Img& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      uint8_t c = src.p[(size_t)y * src.w + x];
      if (c) put(dst, dx + x, dy + y, c);
    }
}

// Reading through get lets the source rectangle run off src; those parts read 0 and are skipped.
void blit_rect(Img& dst, const Img& src, int dx, int dy, int sx, int sy, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t c = get(src, sx + x, sy + y);
      if (c) put(dst, dx + x, dy + y, c);
    }
}

// Copies index 0 as well, overwriting whatever was under it.
void blit_opaque(Img& dst, const Img& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) put(dst, dx + x, dy + y, src.p[(size_t)y * src.w + x]);
}

// Parts of the rectangle outside src come out as 0.
Img crop(const Img& src, int x, int y, int w, int h) {
  Img o = img_new(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) o.p[(size_t)j * w + i] = get(src, x + i, y + j);
  return o;
}

Img flip_x(const Img& src) {
  Img o = img_new(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) o.p[(size_t)y * src.w + x] = src.p[(size_t)y * src.w + (src.w - 1 - x)];
  return o;
}

// The &3 maps any count, negatives included, to 0..3, so -1 becomes three clockwise turns. Each
// turn swaps width and height: a 3-wide, 2-high picture becomes 2 wide and 3 high, and its
// top-left pixel lands at (1, 0).
Img rot_cw(const Img& src, int quarters) {
  quarters &= 3;
  Img cur = src;
  for (int q = 0; q < quarters; ++q) {
    Img o = img_new(cur.h, cur.w);
    // the top row becomes the right column
    for (int y = 0; y < o.h; ++y)
      for (int x = 0; x < o.w; ++x) o.p[(size_t)y * o.w + x] = get(cur, y, cur.h - 1 - x);
    cur = o;
  }
  return cur;
}

// Scale2x: each pixel P becomes a 2x2 block. A corner takes a neighbour's colour when the two
// neighbours touching that corner match and the other two differ. This smooths diagonal steps
// without adding new colours. Neighbours beyond the border read as 0.
Img scale2x(const Img& s) {
  Img o = img_new(s.w * 2, s.h * 2);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      uint8_t P = get(s, x, y), A = get(s, x, y - 1), B = get(s, x + 1, y), C = get(s, x - 1, y), D = get(s, x, y + 1);
      uint8_t e0 = P, e1 = P, e2 = P, e3 = P;
      if (C == A && C != D && A != B) e0 = A;
      if (A == B && A != C && B != D) e1 = B;
      if (D == C && D != B && C != A) e2 = C;
      if (B == D && B != A && D != C) e3 = D;
      put(o, 2 * x, 2 * y, e0);
      put(o, 2 * x + 1, 2 * y, e1);
      put(o, 2 * x, 2 * y + 1, e2);
      put(o, 2 * x + 1, 2 * y + 1, e3);
    }
  return o;
}

// Nearest-neighbour enlargement: output (x, y) reads source (x/n, y/n).
Img scale_n(const Img& s, int n) {
  Img o = img_new(s.w * n, s.h * n);
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) o.p[(size_t)y * o.w + x] = s.p[(size_t)(y / n) * s.w + x / n];
  return o;
}

// Tests neighbours in an untouched copy, so pixels added here never spread the outline further and
// it stays one pixel wide. Only empty (0) pixels change.
void outline(Img& im, uint8_t c, bool diag) {
  Img src = im;
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      if (get(src, x, y)) continue;
      bool n = get(src, x - 1, y) || get(src, x + 1, y) || get(src, x, y - 1) || get(src, x, y + 1);
      if (!n && diag)
        n = get(src, x - 1, y - 1) || get(src, x + 1, y - 1) || get(src, x - 1, y + 1) || get(src, x + 1, y + 1);
      if (n) put(im, x, y, c);
    }
}

void recolor(Img& im, uint8_t from, uint8_t to) {
  for (auto& v : im.p)
    if (v == from) v = to;
}

// Indices 1..RAMP_COUNT*kRampLen hold the ramps back to back, index = ramp*kRampLen + level + 1;
// index 0 and anything above are left as they are. The shifted level is handed to R without a
// check of its own.
void shade_shift(Img& im, int d) {
  for (auto& v : im.p) {
    if (v == 0 || v > RAMP_COUNT * kRampLen) continue;
    int ramp = (v - 1) / kRampLen, lvl = (v - 1) % kRampLen;
    v = R(ramp, lvl + d);
  }
}

// Keeps each pixel's level and moves it to ramp map[ramp]; map needs an entry for every ramp
// 0..RAMP_COUNT-1.
void ramp_swap(Img& im, const int* map) {
  for (auto& v : im.p) {
    if (v == 0 || v > RAMP_COUNT * kRampLen) continue;
    int ramp = (v - 1) / kRampLen, lvl = (v - 1) % kRampLen;
    v = R(map[ramp], lvl);
  }
}

// Sets the pixels where i+j+phase is even; phase 1 picks the other half of the checkerboard.
void mesh(Img& im, int x, int y, int w, int h, uint8_t c, int phase) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (((i + j + phase) & 1) == 0) put(im, i, j, c);
}

// Mixes the three inputs with wrapping 32-bit multiplies and shifts. The low 24 bits divided by
// 2^24 give at most 16777215/16777216, so the result is below 1.
double hash01(int x, int y, int seed) {
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777216.0;
}

// Bilinear blend of the lattice hashes at the four surrounding integer corners. The weights use
// smoothstep 3f^2 - 2f^3, so the slope is zero at lattice points. At integer coordinates the
// result is exactly hash01 of that point.
double vnoise(double x, double y, int seed) {
  int xi = (int)std::floor(x), yi = (int)std::floor(y);
  double fx = x - xi, fy = y - yi;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = hash01(xi, yi, seed), b = hash01(xi + 1, yi, seed);
  double c = hash01(xi, yi + 1, seed), d = hash01(xi + 1, yi + 1, seed);
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Each octave doubles the frequency, halves the weight and offsets the seed by 31. Dividing by the
// total weight keeps the sum in 0..1; three octaves weigh 0.5, 0.25 and 0.125, for a total of
// 0.875.
double fbm(double x, double y, int seed, int octaves) {
  double s = 0, amp = 0.5, tot = 0;
  for (int o = 0; o < octaves; ++o) {
    s += amp * vnoise(x, y, seed + o * 31);
    tot += amp;
    x *= 2;
    y *= 2;
    amp *= 0.5;
  }
  return s / tot;
}

// The +0.5 centres the 16 thresholds at 1/32 .. 31/32. The &3 wraps any x and y, negatives
// included.
double bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// The fractional part chooses lo+1 on cells whose threshold lies below it. For level 3.25, the
// four cells with matrix values 0..3 get shade 4 and the other twelve get shade 3.
uint8_t dither_shade(int ramp, double level, int x, int y) {
  int lo = (int)std::floor(level);
  double f = level - lo;
  return R(ramp, f > bayer(x, y) ? lo + 1 : lo);
}

// Creates each prefix ending at a '/', so the file name itself is never made a folder. Starting at
// 1 skips the root of an absolute path. mkdir errors, such as a folder that already exists, are
// ignored, and the result is always true.
bool make_dirs(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') {
      std::string d = path.substr(0, i);
      mkdir(d.c_str(), 0755);
    }
  return true;
}

// Builds an 8-bit surface with the 256-colour palette. Rows are copied one at a time because the
// surface pitch can be wider than w. Returns false when the surface cannot be created or
// SDL_SaveBMP fails.
bool save_bmp(const Img& im, const std::string& path) {
  make_dirs(path);
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, im.w, im.h, 8, 0, 0, 0, 0);
  if (!s) return false;
  SDL_Color cols[256];
  const Rgb* pal = palette();
  for (int i = 0; i < 256; ++i) { cols[i].r = pal[i].r; cols[i].g = pal[i].g; cols[i].b = pal[i].b; cols[i].unused = 0; }
  SDL_SetColors(s, cols, 0, 256);
  if (SDL_LockSurface(s) == 0) {
    for (int y = 0; y < im.h; ++y)
      std::memcpy((uint8_t*)s->pixels + (size_t)y * s->pitch, &im.p[(size_t)y * im.w], (size_t)im.w);
    SDL_UnlockSurface(s);
  }
  bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// PNG with stored (uncompressed) deflate blocks: enough for contact sheets.
namespace {
// CRC-32 table for the reflected polynomial 0xEDB88320, as PNG chunks use.
uint32_t crc_table[256];
void crc_init() {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    crc_table[n] = c;
  }
}
// Running CRC; the caller applies the final inversion.
uint32_t crc(const uint8_t* b, size_t n, uint32_t c = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) c = crc_table[(c ^ b[i]) & 0xFF] ^ (c >> 8);
  return c;
}
void be32(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back((uint8_t)(x >> 24)); v.push_back((uint8_t)(x >> 16)); v.push_back((uint8_t)(x >> 8)); v.push_back((uint8_t)x);
}
// The length field counts only the data, while the CRC covers the type and the data.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  be32(out, (uint32_t)data.size());
  std::vector<uint8_t> td(type, type + 4);
  td.insert(td.end(), data.begin(), data.end());
  out.insert(out.end(), td.begin(), td.end());
  be32(out, crc(td.data(), td.size()) ^ 0xFFFFFFFFu);
}
}  // namespace

// The table is rebuilt on every call, so it is ready before the first chunk.
bool save_png(const Img& im, const std::string& path) {
  crc_init();
  make_dirs(path);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  std::vector<uint8_t> hdr;
  be32(hdr, (uint32_t)im.w);
  be32(hdr, (uint32_t)im.h);
  // Bit depth 8, colour type 3 (palette), then deflate, standard filtering and no interlace.
  hdr.insert(hdr.end(), {8, 3, 0, 0, 0});
  chunk(out, "IHDR", hdr);
  std::vector<uint8_t> pl;
  const Rgb* pal = palette();
  for (int i = 0; i < 256; ++i) { pl.push_back(pal[i].r); pl.push_back(pal[i].g); pl.push_back(pal[i].b); }
  chunk(out, "PLTE", pl);
  std::vector<uint8_t> raw;
  for (int y = 0; y < im.h; ++y) {
    // Filter type 0 (none) in front of each row.
    raw.push_back(0);
    raw.insert(raw.end(), im.p.begin() + (size_t)y * im.w, im.p.begin() + (size_t)(y + 1) * im.w);
  }
  // zlib header for deflate with a 32K window; 0x7801 is a multiple of 31, as the header check
  // requires.
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  // Adler-32 of the uncompressed stream, written big-endian after the last block.
  for (uint8_t c : raw) { a = (a + c) % 65521; b = (b + a) % 65521; }
  // Stored blocks hold at most 65535 bytes each: a 700x200 picture has 200*701 = 140200 raw bytes,
  // sent as 65535, 65535 and 9130. The off == 0 test still emits one empty final block when raw is
  // empty.
  for (size_t off = 0; off < raw.size() || off == 0; off += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - off);
    // BFINAL is set on the last block; BTYPE 00 marks a stored block.
    z.push_back(off + n >= raw.size() ? 1 : 0);
    z.push_back((uint8_t)n); z.push_back((uint8_t)(n >> 8));
    // NLEN, the one's complement of LEN, is little-endian like LEN.
    z.push_back((uint8_t)~n); z.push_back((uint8_t)(~n >> 8));
    z.insert(z.end(), raw.begin() + off, raw.begin() + off + n);
    if (raw.empty()) break;
  }
  be32(z, (b << 16) | a);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Reports failure if either the write or the close fails.
  return std::fclose(f) == 0 && ok;
}
