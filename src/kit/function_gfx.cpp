// Image slots and everything that draws into g_screen: blits, the rotated blit,
// points and three-pixel lines, digit strips, colour lookup in a slot's format.
#include "kit/function.h"

#include "kit/sdl_api.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/act_gfx.h"

SDL_Surface* g_screen;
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

// ---- the kit's own 8-bit blitter ------------------------------------------------
// Blits between 8-bit surfaces that share one palette are plain copies with the key
// value skipped. The kit does them itself, clipped exactly as SDL clips a blit, so a
// blit costs its rows and nothing else and never allocates (SDL builds a colour map
// for every new pair of surfaces). Any other blit goes to SDL.

// Bumped whenever a slot or a palette may have changed; a slot's finding that it
// shares the target's palette holds for one target and one generation.
static unsigned s_palette_gen = 1;
static struct { const SDL_Surface* target; unsigned gen; bool same; } s_same[BITMAP_SLOTS];

static bool same_palette(int slot, SDL_Surface* s, SDL_Surface* d) {
  if (s_same[slot].target == d && s_same[slot].gen == s_palette_gen) return s_same[slot].same;
  const SDL_Palette* sp = s->format->palette;
  const SDL_Palette* dp = d->format->palette;
  bool same = sp && dp && sp->ncolors == dp->ncolors &&
              (sp == dp || std::memcmp(sp->colors, dp->colors, sizeof(SDL_Color) * sp->ncolors) == 0);
  s_same[slot] = {d, s_palette_gen, same};
  return same;
}

// Opaque runs of a large keyed picture (a frame overlay: a few opaque pixels over the
// screen), found at load time: run r of row y covers columns first[r] .. first[r] +
// len[r] - 1, and rows y's runs are row_at[y] .. row_at[y + 1] - 1. Blits of the
// whole picture (Blt) then touch only those pixels.
struct Runs {
  int32_t* row_at;
  int16_t* first;
  int16_t* len;
};
static Runs s_runs[BITMAP_SLOTS];

static void drop_runs(int slot) {
  free(s_runs[slot].row_at);
  free(s_runs[slot].first);
  free(s_runs[slot].len);
  s_runs[slot] = {nullptr, nullptr, nullptr};
}

// Keyed pictures loaded from files that are at least twice the screen's size each way
// (frame overlays, drawn centred over the screen) get their runs recorded, unless
// their opaque pixels form more runs than one in RUN_SHARE of their pixels.
enum { RUN_SHARE = 256 };

// Rows of pixels are handled a machine word at a time (8 pixels here, 4 on the
// handheld): the bytes of a word equal to the key are found without a branch each.
typedef unsigned long Word;
enum { WORD_PIXELS = sizeof(Word) };
static const Word kOnes = ~Word(0) / 0xFF;  // 0x01 in every byte

// 0x80 in each byte of v that equals the key (keys holds the key in every byte).
static inline Word key_bytes(Word v, Word keys) {
  const Word low7 = kOnes * 0x7F, t = v ^ keys;
  return ~(((t & low7) + low7) | t | low7);
}

// Calls emit(first, end) for every run of non-key pixels of a row, in order. A word
// of pixels that are all the key, or all not, is passed over at once.
template <typename Emit>
static void row_runs(const Uint8* row, int w, Uint8 key, Emit emit) {
  const Word keys = kOnes * key;
  int start = -1;
  for (int x = 0; x < w;) {
    if (x % WORD_PIXELS == 0 && x + WORD_PIXELS <= w) {
      Word v;
      std::memcpy(&v, row + x, WORD_PIXELS);
      const Word z = key_bytes(v, keys);
      if (z == 0) {                  // no key: the run goes on, or starts here
        if (start < 0) start = x;
        x += WORD_PIXELS;
        continue;
      }
      if (z == kOnes << 7) {         // all key: a run ends here
        if (start >= 0) emit(start, x), start = -1;
        x += WORD_PIXELS;
        continue;
      }
    }
    if (row[x] == key) {
      if (start >= 0) emit(start, x), start = -1;
    } else if (start < 0) {
      start = x;
    }
    x++;
  }
  if (start >= 0) emit(start, w);
}

// Counts the runs of slot s (key value key), and records them when there are few
// enough.
static void scan_runs(int slot, SDL_Surface* s, Uint8 key) {
  const Uint8* px = static_cast<const Uint8*>(s->pixels);
  const long cap = static_cast<long>(s->w) * s->h / RUN_SHARE;
  long n = 0;
  for (int y = 0; y < s->h && n <= cap; y++) row_runs(px + y * s->pitch, s->w, key, [&](int, int) { n++; });
  if (n > cap) return;
  Runs r = {static_cast<int32_t*>(malloc(sizeof(int32_t) * (s->h + 1))),
            static_cast<int16_t*>(malloc(sizeof(int16_t) * (n + 1))),
            static_cast<int16_t*>(malloc(sizeof(int16_t) * (n + 1)))};
  s_runs[slot] = r;
  if (!r.row_at || !r.first || !r.len) return drop_runs(slot);
  long k = 0;
  for (int y = 0; y < s->h; y++) {
    r.row_at[y] = static_cast<int32_t>(k);
    row_runs(px + y * s->pitch, s->w, key, [&](int first, int end) {
      r.first[k] = static_cast<int16_t>(first);
      r.len[k] = static_cast<int16_t>(end - first);
      k++;
    });
  }
  r.row_at[s->h] = static_cast<int32_t>(k);
}

static void record_runs(int slot) {
  drop_runs(slot);
  SDL_Surface* s = bitmap[slot];
  Uint32 colorkey = 0;
  if (!s || s->format->BytesPerPixel != 1 || !SurfaceColorKey(s, &colorkey) || s->w < 2 * SCREEN_W ||
      s->h < 2 * SCREEN_H || s->w > 32767)
    return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) return;
  scan_runs(slot, s, static_cast<Uint8>(colorkey));
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Copies one row of w pixels, skipping those equal to key, a word at a time: a mask
// of the key bytes merges the new pixels with the old ones.
static void copy_keyed(Uint8* d, const Uint8* s, int w, Uint8 key) {
  const Word keys = kOnes * key;
  int x = 0;
  for (; x + WORD_PIXELS <= w; x += WORD_PIXELS) {
    Word v, old;
    std::memcpy(&v, s + x, WORD_PIXELS);
    const Word z = key_bytes(v, keys);
    if (z == 0) {
      std::memcpy(d + x, &v, WORD_PIXELS);
    } else if (z != kOnes << 7) {
      const Word m = (z - (z >> 7)) | z;  // 0xFF in each key byte
      std::memcpy(&old, d + x, WORD_PIXELS);
      const Word out = (old & m) | (v & ~m);
      std::memcpy(d + x, &out, WORD_PIXELS);
    }
  }
  for (; x < w; x++)
    if (s[x] != key) d[x] = s[x];
}

// Copies the clipped w x h rectangle at (sx, sy) of s to (dx, dy) of d, both locked
// where they must be; the recorded runs serve whole-picture blits.
static void copy_rect(int slot, SDL_Surface* s, SDL_Surface* d, int sx, int sy, int w, int h, int dx, int dy,
                      bool whole) {
  const Uint8* src = static_cast<const Uint8*>(s->pixels) + sy * s->pitch;
  Uint8* dst = static_cast<Uint8*>(d->pixels) + dy * d->pitch;
  Uint32 colorkey = 0;
  if (!SurfaceColorKey(s, &colorkey)) {
    for (int y = 0; y < h; y++) std::memcpy(dst + y * d->pitch + dx, src + y * s->pitch + sx, w);
    return;
  }
  const Uint8 key = static_cast<Uint8>(colorkey);
  const Runs& r = s_runs[slot];
  if (!r.row_at || !whole) {  // runs span the picture's whole width
    for (int y = 0; y < h; y++) copy_keyed(dst + y * d->pitch + dx, src + y * s->pitch + sx, w, key);
    return;
  }
  for (int y = 0; y < h; y++) {
    for (int32_t k = r.row_at[sy + y]; k < r.row_at[sy + y + 1]; k++) {
      const int a = std::max<int>(r.first[k], sx), b = std::min<int>(r.first[k] + r.len[k], sx + w);
      if (a < b) std::memcpy(dst + y * d->pitch + dx + (a - sx), src + y * s->pitch + a, b - a);
    }
  }
}

// The kit's blit of slot s (whole when sr is null) to (dx, dy) of g_screen; false
// when SDL must do it.
static bool kit_blit(int slot, SDL_Surface* s, const SDL_Rect* sr, int dx, int dy) {
  SDL_Surface* d = g_screen;
  if (s == d || s->format->BytesPerPixel != 1 || d->format->BytesPerPixel != 1 || !same_palette(slot, s, d))
    return false;
  int sx = 0, sy = 0, w = s->w, h = s->h;
  if (sr) {
    sx = sr->x, sy = sr->y, w = sr->w, h = sr->h;
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    w = std::min(w, s->w - sx);
    h = std::min(h, s->h - sy);
  }
  const SDL_Rect& c = d->clip_rect;
  int over = c.x - dx;
  if (over > 0) w -= over, dx += over, sx += over;
  over = dx + w - (c.x + c.w);
  if (over > 0) w -= over;
  over = c.y - dy;
  if (over > 0) h -= over, dy += over, sy += over;
  over = dy + h - (c.y + c.h);
  if (over > 0) h -= over;
  if (w <= 0 || h <= 0) return true;
  const bool lockS = SDL_MUSTLOCK(s), lockD = SDL_MUSTLOCK(d);
  if (lockS && SDL_LockSurface(s) < 0) return false;
  if (lockD && SDL_LockSurface(d) < 0) {
    if (lockS) SDL_UnlockSurface(s);
    return false;
  }
  copy_rect(slot, s, d, sx, sy, w, h, dx, dy, sr == nullptr);
  if (lockD) SDL_UnlockSurface(d);
  if (lockS) SDL_UnlockSurface(s);
  return true;
}

// Colour lookup in a slot's format. The answer for the last colour asked of each
// slot is kept until the slot or a palette changes: the stage asks for its rope
// colour every frame.
static struct { unsigned gen; uint32_t rgb; int value; } s_color[BITMAP_SLOTS];

int MapSlotColor(int slot, int r, int g, int b) {
  if (!valid_slot(slot) || !bitmap[slot]) return -1;
  const uint32_t rgb = (static_cast<uint32_t>(r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
  if (s_color[slot].gen == s_palette_gen && s_color[slot].rgb == rgb) return s_color[slot].value;
  const int v = static_cast<int>(SDL_MapRGB(bitmap[slot]->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                                            static_cast<Uint8>(b)));
  s_color[slot] = {s_palette_gen, rgb, v};
  return v;
}

// Reads a BMP file's headers and refuses, before SDL allocates anything, a picture
// whose sizes exceed a sane maximum or whose uncompressed rows do not fit in the
// file: a few hostile header bytes must not cost gigabytes and seconds. Returns 1
// when the picture may be handed to SDL's loader.
static int bmp_header_ok(const char* path) {
  // Far above the largest game picture (1280 x 416), far below what hurts.
  enum { MAX_SIDE = 4096, MAX_PIXELS = 2048 * 2048, BI_RGB = 0, BI_BITFIELDS = 3 };
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  unsigned char h[34];
  size_t got = fread(h, 1, sizeof h, f);
  long fileLen = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  fclose(f);
  if (got < 26 || fileLen < 0 || h[0] != 'B' || h[1] != 'M') return 0;
  auto u16 = [&](size_t o) { return static_cast<int64_t>(h[o] | h[o + 1] << 8); };
  auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
  const int64_t offset = u32(10), infoSize = u32(14);
  int64_t w, hgt, bpp, compression = BI_RGB;
  if (infoSize == 12) {  // the oldest header: 16-bit sizes
    w = u16(18);
    hgt = u16(20);
    bpp = u16(24);
  } else {
    if (got < sizeof h) return 0;
    w = static_cast<int32_t>(u32(18));
    hgt = static_cast<int32_t>(u32(22));
    bpp = u16(28);
    if (infoSize >= 40) compression = u32(30);
  }
  if (hgt < 0) hgt = -hgt;  // top-down rows
  if (w <= 0 || hgt <= 0 || w > MAX_SIDE || hgt > MAX_SIDE || w * hgt > MAX_PIXELS) return 0;
  if (bpp <= 0 || bpp > 32) return 0;
  if (compression == BI_RGB || compression == BI_BITFIELDS) {
    // Every row is padded to 4 bytes; the last row may lack its padding.
    const int64_t row = (w * bpp + 31) / 32 * 4;
    if (offset + row * (hgt - 1) + (w * bpp + 7) / 8 > fileLen) return 0;
  }
  return 1;
}

int LoadBitmap(const char* path, int slot, int keyed) {
  if (!valid_slot(slot)) return -1;
  ReleaseBitmap(slot);
  if (!bmp_header_ok(path)) return -1;
  SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromFile(path, "rb"), 1);
  if (!loaded) return -1;
  SDL_Surface* conv = SDL_DisplayFormat(loaded);
  SDL_FreeSurface(loaded);
  if (!conv) return -1;
  bitmap[slot] = conv;
  if (keyed) apply_color_key(conv, conv);
  record_runs(slot);
  s_palette_gen++;
  return 0;
}

void ReleaseBitmap(int slot) {
  if (!valid_slot(slot) || !bitmap[slot]) return;
  if (g_screen == bitmap[slot]) g_screen = g_surface_bakup, g_surface_bakup = nullptr;
  SDL_FreeSurface(bitmap[slot]);
  bitmap[slot] = nullptr;
  drop_runs(slot);
  s_palette_gen++;
}

void ReleaseAllBitmaps() {
  for (int i = 0; i < BITMAP_SLOTS; i++) ReleaseBitmap(i);
}

void SetColorKey(int slot, int on) {
  SDL_Surface* s = slot_surface(slot);
  if (!s) return;
  if (on == 0) SDL_SetColorKey(s, 0, 0);
  else apply_color_key(s, s);
  drop_runs(slot);
}

void Blt(int slot, int x, int y) {
  SDL_Surface* s = slot_surface(slot);
  if (!s || !g_screen) return;
  if (kit_blit(slot, s, nullptr, static_cast<Sint16>(x), static_cast<Sint16>(y))) return;
  SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(s, nullptr, g_screen, &dst);
}

void BltRect(int slot, int dstX, int dstY, int srcX, int srcY, int w, int h) {
  SDL_Surface* s = slot_surface(slot);
  if (!s || !g_screen || w <= 0 || h <= 0) return;
  SDL_Rect src = {static_cast<Sint16>(srcX), static_cast<Sint16>(srcY), static_cast<Uint16>(w), static_cast<Uint16>(h)};
  if (kit_blit(slot, s, &src, static_cast<Sint16>(dstX), static_cast<Sint16>(dstY))) return;
  SDL_Rect dst = {static_cast<Sint16>(dstX), static_cast<Sint16>(dstY), 0, 0};
  SDL_BlitSurface(s, &src, g_screen, &dst);
}

void BltRectHalf(int slot, int dstX, int dstY, int srcX, int srcY, int w, int h) {
  SDL_Surface* s = slot_surface(slot);
  SDL_Surface* d = g_screen;
  if (!s || !d || s == d || s->format->BytesPerPixel != 1 || d->format->BytesPerPixel != 1) return;
  Uint32 key = 0;
  const bool keyed = SurfaceColorKey(s, &key) != 0;
  const SDL_Rect& c = d->clip_rect;
  const int x0 = std::max({dstX, static_cast<int>(c.x), dstX - srcX});
  const int y0 = std::max({dstY, static_cast<int>(c.y), dstY - srcY});
  const int x1 = std::min({dstX + w, c.x + c.w, dstX - srcX + s->w});
  const int y1 = std::min({dstY + h, c.y + c.h, dstY - srcY + s->h});
  if (x0 >= x1 || y0 >= y1) return;
  const bool lockS = SDL_MUSTLOCK(s), lockD = SDL_MUSTLOCK(d);
  if (lockS && SDL_LockSurface(s) < 0) return;
  if (lockD && SDL_LockSurface(d) < 0) {
    if (lockS) SDL_UnlockSurface(s);
    return;
  }
  const Uint8* src = static_cast<const Uint8*>(s->pixels);
  Uint8* dst = static_cast<Uint8*>(d->pixels);
  for (int y = y0; y < y1; y++) {
    const Uint8* srow = src + (y - dstY + srcY) * s->pitch + (srcX - dstX);
    Uint8* drow = dst + y * d->pitch;
    for (int x = x0 + ((x0 + y) & 1); x < x1; x += 2)
      if (!keyed || srow[x] != key) drow[x] = srow[x];
  }
  if (lockD) SDL_UnlockSurface(d);
  if (lockS) SDL_UnlockSurface(s);
}

void SetGscreenPalette(SDL_Surface* surface) {
  if (!surface || !g_screen || surface->format->BytesPerPixel != 1 || !surface->format->palette) return;
  SDL_Palette* p = surface->format->palette;
  int n = p->ncolors < 256 ? p->ncolors : 256;
  SDL_SetPalette(g_screen, SDL_LOGPAL | SDL_PHYSPAL, p->colors, 0, n);
  s_palette_gen++;
}

void SetPalette(int srcSlot, int dstSlot) {
  SDL_Surface* s = slot_surface(srcSlot);
  SDL_Surface* d = slot_surface(dstSlot);
  if (!s || !d || !s->format->palette) return;
  int n = s->format->palette->ncolors < 256 ? s->format->palette->ncolors : 256;
  SDL_SetPalette(d, SDL_LOGPAL | SDL_PHYSPAL, s->format->palette->colors, 0, n);
  s_palette_gen++;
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
  drop_runs(slot);
  s_palette_gen++;
}

void SwapToSecondary(int slot) {
  if (g_surface_bakup == nullptr) {
    // An empty slot redirects to nothing: drawing is dropped until the swap back.
    g_surface_bakup = g_screen;
    g_screen = slot_surface(slot);
    if (valid_slot(slot)) drop_runs(slot);  // its pixels are about to change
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
  Uint32 fill = 0;
  SurfaceColorKey(s, &fill);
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
    // Inside the span u and v stay within the slot: unsigned 32 bits hold them.
    uint32_t u = static_cast<uint32_t>(u0 + icos * k0), v = static_cast<uint32_t>(v0 + isin * k0);
    const uint32_t du = static_cast<uint32_t>(icos), dv = static_cast<uint32_t>(isin);
    const uint32_t rowBytes = static_cast<uint32_t>(pitch);
    const Uint8 k = static_cast<Uint8>(key);
    Uint8* out = row + x0 + k0;
    Uint8* const end = row + x0 + k1 + 1;
    if (same && key <= 0xFF) {
      for (; out < end; out++, u += du, v += dv) {
        const Uint8 c = src[(v >> FIX_SHIFT) * rowBytes + (u >> FIX_SHIFT)];
        if (c != k) *out = c;
      }
    } else {
      for (; out < end; out++, u += du, v += dv) {
        const Uint8 c = src[(v >> FIX_SHIFT) * rowBytes + (u >> FIX_SHIFT)];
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
// Every pixel is kept to columns 0-319 and rows 0-239 of the target, whatever its
// size. Into an 8-bit target the blocks are clipped once each and written straight
// into its pixels (locked once for the whole line); other targets go point by point.
static void line_walk(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      void (*block)(void*, int32_t major, int32_t minor, bool xMajor), void* ctx) {
  const int32_t dx = std::abs((x2 >> 16) - (x1 >> 16));
  const int32_t dy = std::abs((y2 >> 16) - (y1 >> 16));
  const bool xMajor = dx > dy;
  int32_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;  // major, minor of end 1
  int32_t a1 = xMajor ? x2 : y2, b1 = xMajor ? y2 : x2;  // major, minor of end 2
  if ((a1 >> 16) < (a0 >> 16)) {
    int32_t t = a0; a0 = a1; a1 = t;
    t = b0; b0 = b1; b1 = t;
  }
  const int32_t majorDelta = xMajor ? dx : dy;
  const int32_t minorDelta = xMajor ? dy : dx;
  const int32_t step = b1 > b0 ? 1 : -1;
  int32_t m = b0 >> 16;  // the minor pixel: the walk moves it by whole pixels
  int32_t e = majorDelta / 2;
  for (int32_t p = (a0 >> 16) + 1; p <= (a1 >> 16); p++) {
    e -= minorDelta;
    if (e < 0) { e += majorDelta; m += step; }
    block(ctx, p, m, xMajor);
  }
}

static void point_block(void* ctx, int32_t major, int32_t minor, bool xMajor) {
  const int32_t pixel = *static_cast<int32_t*>(ctx);
  for (int i = -1; i <= 1; i++)
    for (int j = -1; j <= 1; j++) {
      const int64_t a = static_cast<int64_t>(major + i) * 0x10000, b = static_cast<int64_t>(minor + j) * 0x10000;
      if (a < INT32_MIN || a > INT32_MAX || b < INT32_MIN || b > INT32_MAX) continue;
      if (xMajor) pointSDLsurface(static_cast<int32_t>(a), static_cast<int32_t>(b), pixel);
      else pointSDLsurface(static_cast<int32_t>(b), static_cast<int32_t>(a), pixel);
    }
}

struct Canvas8 { Uint8* px; int pitch, w, h; Uint8 v; };

static void canvas_block(void* ctx, int32_t major, int32_t minor, bool xMajor) {
  const Canvas8& c = *static_cast<Canvas8*>(ctx);
  const int32_t x = xMajor ? major : minor, y = xMajor ? minor : major;
  const int32_t x0 = std::max<int32_t>(x - 1, 0), x1 = std::min<int32_t>(x + 1, c.w - 1);
  const int32_t y0 = std::max<int32_t>(y - 1, 0), y1 = std::min<int32_t>(y + 1, c.h - 1);
  for (int32_t yy = y0; yy <= y1; yy++)
    for (int32_t xx = x0; xx <= x1; xx++) c.px[yy * c.pitch + xx] = c.v;
}

void drawGRPline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pixel) {
  SDL_Surface* s = g_screen;
  if (!s) return;
  if (s->format->BytesPerPixel != 1) {
    pointSDLsurface(x1, y1, pixel);
    line_walk(x1, y1, x2, y2, point_block, &pixel);
    return;
  }
  const bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_LockSurface(s) < 0) return;
  Canvas8 c = {static_cast<Uint8*>(s->pixels), s->pitch, std::min(s->w, static_cast<int>(SCREEN_W)),
               std::min(s->h, static_cast<int>(SCREEN_H)), static_cast<Uint8>(pixel)};
  if (x1 >= 0 && y1 >= 0 && (x1 >> 16) < c.w && (y1 >> 16) < c.h) c.px[(y1 >> 16) * c.pitch + (x1 >> 16)] = c.v;
  line_walk(x1, y1, x2, y2, canvas_block, &c);
  if (lock) SDL_UnlockSurface(s);
}

void BltNumericImage(int32_t value, int digits, int x, int y, int slot, int srcX, int srcY, int w, int h) {
  if (digits <= 0 || !g_screen) return;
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
