// Image slots and everything that draws into g_screen: blits, the rotated blit,
// points and three-pixel lines, digit strips.
#include "kit/function.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

SDL_Surface* g_surface_bakup;
SDL_Surface* bitmap[BITMAP_SLOTS];

static bool valid_slot(int slot) { return slot >= 0 && slot < BITMAP_SLOTS; }
static SDL_Surface* slot_surface(int slot) { return valid_slot(slot) ? bitmap[slot] : nullptr; }

// A paletted surface is keyed by the display value of its own palette entry 0.
static void apply_color_key(SDL_Surface* s, SDL_Surface* keySource) {
  if (!s || !keySource || s->format->BytesPerPixel != 1 || !keySource->format->palette) return;
  const SDL_Color c = keySource->format->palette->colors[0];
  const SDL_PixelFormat* fmt = g_screen ? g_screen->format : s->format;
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(const_cast<SDL_PixelFormat*>(fmt), c.r, c.g, c.b));
}

int LoadBitmap(const char* path, int slot, int keyed) {
  if (!valid_slot(slot)) return -1;
  ReleaseBitmap(slot);
  SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromFile(path, "rb"), 1);
  if (!loaded) return -1;
  SDL_Surface* conv = SDL_DisplayFormat(loaded);
  SDL_FreeSurface(loaded);
  if (!conv) return -1;
  bitmap[slot] = conv;
  if (keyed) apply_color_key(conv, conv);
  return 0;
}

void ReleaseBitmap(int slot) {
  if (!valid_slot(slot) || !bitmap[slot]) return;
  if (g_screen == bitmap[slot]) g_screen = g_surface_bakup, g_surface_bakup = nullptr;
  SDL_FreeSurface(bitmap[slot]);
  bitmap[slot] = nullptr;
}

void ReleaseAllBitmaps() {
  for (int i = 0; i < BITMAP_SLOTS; i++) ReleaseBitmap(i);
}

void SetColorKey(int slot, int on) {
  SDL_Surface* s = slot_surface(slot);
  if (!s) return;
  if (on == 0) SDL_SetColorKey(s, 0, 0);
  else apply_color_key(s, s);
}

void Blt(int slot, int x, int y) {
  SDL_Surface* s = slot_surface(slot);
  if (!s || !g_screen) return;
  SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(s, nullptr, g_screen, &dst);
}

void BltRect(int slot, int dstX, int dstY, int srcX, int srcY, int w, int h) {
  SDL_Surface* s = slot_surface(slot);
  if (!s || !g_screen || w <= 0 || h <= 0) return;
  SDL_Rect src = {static_cast<Sint16>(srcX), static_cast<Sint16>(srcY), static_cast<Uint16>(w), static_cast<Uint16>(h)};
  SDL_Rect dst = {static_cast<Sint16>(dstX), static_cast<Sint16>(dstY), 0, 0};
  SDL_BlitSurface(s, &src, g_screen, &dst);
}

void SetGscreenPalette(SDL_Surface* surface) {
  if (!surface || !g_screen || surface->format->BytesPerPixel != 1 || !surface->format->palette) return;
  SDL_Palette* p = surface->format->palette;
  int n = p->ncolors < 256 ? p->ncolors : 256;
  SDL_SetPalette(g_screen, SDL_LOGPAL | SDL_PHYSPAL, p->colors, 0, n);
}

void SetPalette(int srcSlot, int dstSlot) {
  SDL_Surface* s = slot_surface(srcSlot);
  SDL_Surface* d = slot_surface(dstSlot);
  if (!s || !d || !s->format->palette) return;
  int n = s->format->palette->ncolors < 256 ? s->format->palette->ncolors : 256;
  SDL_SetPalette(d, SDL_LOGPAL | SDL_PHYSPAL, s->format->palette->colors, 0, n);
}

void CreateSurface(int slot, int w, int h) {
  if (!valid_slot(slot) || !g_screen) return;
  ReleaseBitmap(slot);
  SDL_PixelFormat* f = g_screen->format;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (!s) return;
  if (f->palette && s->format->palette)
    SDL_SetPalette(s, SDL_LOGPAL | SDL_PHYSPAL, f->palette->colors, 0, f->palette->ncolors);
  bitmap[slot] = s;
}

void SwapToSecondary(int slot) {
  if (g_surface_bakup == nullptr) {
    // An empty slot redirects to nothing: drawing is dropped until the swap back.
    g_surface_bakup = g_screen;
    g_screen = slot_surface(slot);
  } else {
    g_screen = g_surface_bakup;
    g_surface_bakup = nullptr;
  }
}

void ClearSecondary() {
  if (!g_screen) return;
  SDL_Rect r = {0, 0, SCREEN_W, SCREEN_H};
  SDL_FillRect(g_screen, &r, SDL_MapRGB(g_screen->format, 0, 0, 0));
}

void FillRect(int x, int y, int w, int h, int pixel) {
  if (!g_screen || w <= 0 || h <= 0) return;
  SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
  SDL_FillRect(g_screen, &r, static_cast<Uint32>(pixel));
}

// The turned blit maps every target pixel back into the slot (16.16 fixed point,
// stepped per pixel), so it draws straight into the target, allocates nothing and
// visits only target pixels inside the clip rectangle. The turned picture has the
// size and placement of a separately rotated surface: twice the rounded-up half
// extent of the turned rectangle, centred with halves truncated; a slot turned by
// (nearly) 0 degrees keeps its own size. Target pixels traced to outside the slot
// take the slot's key value (0 when unkeyed); every pixel equal to the key computed
// from the slot's palette entry 0 is transparent, whether or not the slot is keyed.
enum { ROT_STILL_MILLIDEG = 1, FIX_SHIFT = 16, FIX_ONE = 1 << FIX_SHIFT, FIX_HALF = FIX_ONE / 2 };

static int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
static int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// The k (within [*k0, *k1]) for which lo <= a + b k <= hi; the range comes back empty
// (*k0 > *k1) when there are none.
static void solve_span(int64_t a, int64_t b, int64_t lo, int64_t hi, int64_t* k0, int64_t* k1) {
  int64_t from, to;
  if (b == 0) {
    if (a < lo || a > hi) *k1 = *k0 - 1;
    return;
  }
  if (b > 0) from = ceil_div(lo - a, b), to = floor_div(hi - a, b);
  else from = ceil_div(hi - a, b), to = floor_div(lo - a, b);
  if (from > *k0) *k0 = from;
  if (to < *k1) *k1 = to;
}

// Pixel values of the slot's palette in the target's format: the identity when both
// palettes agree (the game's one palette), else the nearest colours, as an 8-bit blit
// between different palettes maps them.
static bool palette_map(SDL_Surface* s, Uint8 map[256]) {
  SDL_Palette* sp = s->format->palette;
  SDL_Palette* dp = g_screen->format->palette;
  bool same = dp && sp->ncolors <= dp->ncolors &&
              std::memcmp(sp->colors, dp->colors, sizeof(SDL_Color) * sp->ncolors) == 0;
  for (int i = 0; i < 256; i++) {
    if (same || i >= sp->ncolors) {
      map[i] = static_cast<Uint8>(i);
    } else {
      const SDL_Color c = sp->colors[i];
      map[i] = static_cast<Uint8>(SDL_MapRGB(g_screen->format, c.r, c.g, c.b));
    }
  }
  return same;
}

void BltRectRotZoom(int slot, int centreX, int centreY, int, int, int, int, double angle, double zoom, int) {
  SDL_Surface* s = slot_surface(slot);
  SDL_Surface* d = g_screen;
  if (!s || !d || s == d || s->format->BytesPerPixel != 1 || d->format->BytesPerPixel != 1 ||
      !s->format->palette || !(zoom > 0) || s->w >= 16384 || s->h >= 16384)
    return;
  const double rad = angle * M_PI / 180.0, sn = std::sin(rad), cs = std::cos(rad);
  int rw = s->w, rh = s->h;
  if (std::fabs(angle) * 1000 > ROT_STILL_MILLIDEG || zoom != 1.0) {
    const double hx = (s->w / 2) * zoom, hy = (s->h / 2) * zoom;
    const double ex = std::fabs(cs * hx) + std::fabs(sn * hy), ey = std::fabs(sn * hx) + std::fabs(cs * hy);
    rw = 2 * static_cast<int>(std::max(std::ceil(ex), 1.0));
    rh = 2 * static_cast<int>(std::max(std::ceil(ey), 1.0));
  }
  const int64_t icos = static_cast<int64_t>(cs / zoom * FIX_ONE), isin = static_cast<int64_t>(sn / zoom * FIX_ONE);
  const int left = static_cast<Sint16>(centreX - rw / 2), top = static_cast<Sint16>(centreY - rh / 2);

  const SDL_Color c0 = s->format->palette->colors[0];
  const Uint32 key = SDL_MapRGB(d->format, c0.r, c0.g, c0.b);
  const Uint32 fill = (s->flags & SDL_SRCCOLORKEY) ? s->format->colorkey : 0;
  Uint8 map[256];
  const bool same = palette_map(s, map);

  const SDL_Rect& clip = d->clip_rect;
  const int x0 = std::max<int>(left, clip.x), x1 = std::min<int>(left + rw, clip.x + clip.w) - 1;
  const int y0 = std::max<int>(top, clip.y), y1 = std::min<int>(top + rh, clip.y + clip.h) - 1;
  if (x0 > x1 || y0 > y1) return;
  const bool lock = SDL_MUSTLOCK(d) || SDL_MUSTLOCK(s);
  if (lock && (SDL_LockSurface(d) < 0 || SDL_LockSurface(s) < 0)) return;
  const Uint8* src = static_cast<const Uint8*>(s->pixels);
  const int pitch = s->pitch;
  const int64_t umax = static_cast<int64_t>(s->w) * FIX_ONE - 1, vmax = static_cast<int64_t>(s->h) * FIX_ONE - 1;
  for (int y = y0; y <= y1; y++) {
    Uint8* row = static_cast<Uint8*>(d->pixels) + y * d->pitch;
    const int64_t dy = y - top - rh / 2, dx = x0 - left - rw / 2;
    const int64_t u0 = static_cast<int64_t>(s->w) * FIX_HALF + icos * dx - isin * dy;
    const int64_t v0 = static_cast<int64_t>(s->h) * FIX_HALF + isin * dx + icos * dy;
    // The pixels of this row that trace back into the slot.
    int64_t k0 = 0, k1 = x1 - x0;
    solve_span(u0, icos, 0, umax, &k0, &k1);
    solve_span(v0, isin, 0, vmax, &k0, &k1);
    if (fill != key) {
      const int in0 = k0 <= k1 ? static_cast<int>(k0) : x1 - x0 + 1, in1 = k0 <= k1 ? static_cast<int>(k1) : x1 - x0;
      for (int k = 0; k <= x1 - x0; k++)
        if (k < in0 || k > in1) row[x0 + k] = map[fill & 0xFF];
    }
    if (k0 > k1) continue;
    // Inside the span u and v stay within the slot, so 32 bits hold them.
    int32_t u = static_cast<int32_t>(u0 + icos * k0), v = static_cast<int32_t>(v0 + isin * k0);
    const int32_t du = static_cast<int32_t>(icos), dv = static_cast<int32_t>(isin);
    Uint8* out = row + x0 + k0;
    Uint8* const end = row + x0 + k1 + 1;
    if (same) {
      for (; out < end; out++, u += du, v += dv) {
        const Uint8 c = src[(v >> FIX_SHIFT) * pitch + (u >> FIX_SHIFT)];
        if (c != key) *out = c;
      }
    } else {
      for (; out < end; out++, u += du, v += dv) {
        const Uint8 c = src[(v >> FIX_SHIFT) * pitch + (u >> FIX_SHIFT)];
        if (c != key) *out = map[c];
      }
    }
  }
  if (lock) SDL_UnlockSurface(s), SDL_UnlockSurface(d);
}

void pointSDLsurface(int32_t x, int32_t y, int32_t pixel) {
  if (!g_screen || x < 0 || x > 0x13FFFFF || y < 0 || y > 0xEFFFFF) return;
  SDL_Surface* s = g_screen;
  const int px = x >> 16, py = y >> 16;
  if (px >= s->w || py >= s->h) return;  // a slot target smaller than the screen
  const bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_LockSurface(s) < 0) return;
  Uint8* p = static_cast<Uint8*>(s->pixels) + py * s->pitch + px * s->format->BytesPerPixel;
  const Uint32 v = static_cast<Uint32>(pixel);
  switch (s->format->BytesPerPixel) {
    case 1: *p = static_cast<Uint8>(v); break;
    case 2: { const Uint16 w = static_cast<Uint16>(v); std::memcpy(p, &w, sizeof w); break; }
    case 3: p[0] = v & 0xFF; p[1] = (v >> 8) & 0xFF; p[2] = (v >> 16) & 0xFF; break;
    default: std::memcpy(p, &v, sizeof v); break;
  }
  if (lock) SDL_UnlockSurface(s);
}

// Thick line: one pixel at the first end point, then 3x3 blocks along a
// Bresenham walk that always runs from the end with the smaller major coordinate.
void drawGRPline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pixel) {
  const int32_t dx = std::abs((x2 >> 16) - (x1 >> 16));
  const int32_t dy = std::abs((y2 >> 16) - (y1 >> 16));
  pointSDLsurface(x1, y1, pixel);
  const bool xMajor = dx > dy;
  int32_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;  // major, minor of end 1
  int32_t a1 = xMajor ? x2 : y2, b1 = xMajor ? y2 : x2;  // major, minor of end 2
  if ((a1 >> 16) < (a0 >> 16)) {
    int32_t t = a0; a0 = a1; a1 = t;
    t = b0; b0 = b1; b1 = t;
  }
  const int32_t majorDelta = xMajor ? dx : dy;
  const int32_t minorDelta = xMajor ? dy : dx;
  const int32_t step = b1 > b0 ? 0x10000 : -0x10000;
  int32_t m = b0;
  int32_t e = majorDelta / 2;
  for (int32_t p = (a0 >> 16) + 1; p <= (a1 >> 16); p++) {
    e -= minorDelta;
    if (e < 0) { e += majorDelta; m += step; }
    for (int i = -1; i <= 1; i++)
      for (int j = -1; j <= 1; j++) {
        const int32_t major = (p + i) * 0x10000;
        const int32_t minor = m + j * 0x10000;
        if (xMajor) pointSDLsurface(major, minor, pixel);
        else pointSDLsurface(minor, major, pixel);
      }
  }
}

void BltNumericImage(int32_t value, int digits, int x, int y, int slot, int srcX, int srcY, int w, int h) {
  if (digits <= 0) return;
  if (digits > 9) digits = 9;
  int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
  int64_t divisor = 1;
  for (int i = 1; i < digits; i++) divisor *= 10;
  for (int i = 0; i < digits; i++) {
    int64_t d = v / divisor;
    v -= d * divisor;
    if (d > 9) d %= 10;
    BltRect(slot, x, y, srcX + w * static_cast<int>(d), srcY, w, h);
    x += w;
    divisor /= 10;
  }
}

void BltNumericImage2(int32_t value, int digits, int x, int y, int slot, int srcX, int srcY, int w, int h) {
  BltNumericImage(value, digits, x + (digits - 2) * w, y, slot, srcX, srcY, w, h);
}

static int s_presenting = 1;

void SetPresenting(int on) { s_presenting = on; }

void FlipScreen() {
  if (g_screen && s_presenting) SDL_Flip(g_screen);
}

int BitmapWidth(int slot) { SDL_Surface* s = slot_surface(slot); return s ? s->w : 0; }
int BitmapHeight(int slot) { SDL_Surface* s = slot_surface(slot); return s ? s->h : 0; }

static int surface_pixel(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h || s->format->BytesPerPixel != 1) return -1;
  return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x];
}

int ScreenPixel(int x, int y) { return surface_pixel(g_screen, x, y); }
int SlotPixel(int slot, int x, int y) { return surface_pixel(slot_surface(slot), x, y); }
