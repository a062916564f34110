// Turn-angle sine/cosine/arctangent tables and their degree wrappers.
#include "kit/dconv.h"

#include <cmath>

uint16_t SinTable[1026];
uint16_t AtanTable[1040];
static bool s_ready;

// floor() of the exact values; the long double keeps entries that sit right on an
// integer (none do, but the margin costs nothing) from rounding the wrong way.
void MathInit() {
  const long double pi = 3.14159265358979323846264338327950288L;
  for (int i = 0; i < 1024; i++)
    SinTable[i] = static_cast<uint16_t>(std::floor(std::sin(2.0L * pi * i / 4096.0L) * 65536.0L));
  SinTable[1024] = SinTable[1025] = 0;
  for (int i = 0; i <= 1024; i++)
    AtanTable[i] = static_cast<uint16_t>(std::floor(std::atan(i / 1024.0L) * 32768.0L / pi));
  for (int i = 1025; i < 1040; i++) AtanTable[i] = 0;
  s_ready = true;
}

static int table_step(int32_t a) {
  if (!s_ready) MathInit();
  return ((static_cast<uint32_t>(a) & 0xFFFF) + 8) % 65536 / 16;
}

int MOTsin(int32_t a) {
  const int step = table_step(a);
  if (step < 1024) return SinTable[step];
  if (step < 2048) { int j = 2048 - step; return j == 1024 ? 65536 : SinTable[j]; }
  if (step < 3072) return -SinTable[step - 2048];
  int j = 4096 - step;
  return j == 1024 ? -65536 : -SinTable[j];
}

int MOTcos(int32_t a) {
  const int step = table_step(a);
  if (step == 0) return 65536;
  if (step < 1024) return SinTable[1024 - step];
  if (step < 2048) return -SinTable[step - 1024];
  if (step < 3072) { int j = 3072 - step; return j == 1024 ? -65536 : -SinTable[j]; }
  return SinTable[step - 3072];
}

int funcSin(int deg) {
  if (deg >= 0 && deg <= 179) return MOTsin(deg * 65535 / 360);
  if (deg >= 180 && deg <= 359) return -MOTsin((deg - 180) * 65535 / 360);
  return 0;
}

int funcCos(int deg) {
  if (deg >= 0 && deg <= 179) return MOTcos(deg * 65535 / 360);
  if (deg >= 180 && deg <= 359) return -MOTcos((deg - 180) * 65535 / 360);
  return 0;
}

int MOTatan(int32_t x, int32_t y) {
  if (!s_ready) MathInit();
  int64_t s;
  if (x >= -255 && x <= 255) {
    s = 0;
  } else if (y == 0) {
    s = 16384;
  } else {
    const int64_t ax = x < 0 ? -static_cast<int64_t>(x) : x;
    const int64_t ay = y < 0 ? -static_cast<int64_t>(y) : y;
    // Callers pass multiples of 256, for which the index never exceeds 1024; other
    // values are clamped to the table rather than read past it.
    int64_t idx;
    if (ax > ay) {
      idx = (4 * ay) / (ax / 256);
      s = 16384 - AtanTable[idx > 1024 ? 1024 : idx];
    } else {
      const int64_t d = ay / 256;
      idx = d ? (4 * ax) / d : 1024;
      s = AtanTable[idx > 1024 ? 1024 : idx];
    }
  }
  int64_t r;
  if (x >= 0 && y < 0) r = s;
  else if (x >= 0) r = 32768 - s;
  else if (y >= 0) r = s - 32768;
  else r = -s;
  return static_cast<int16_t>(static_cast<uint16_t>(r & 0xFFFF));
}

int funcTan2(int32_t dx, int32_t dy) {
  const int64_t x = static_cast<int64_t>(dx) * 256, y = -(static_cast<int64_t>(dy) * 256);
  return static_cast<int16_t>(MOTatan(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

int get2keta(int32_t v, int32_t d) {
  if (d == 0) return 0;
  return static_cast<int>((static_cast<int64_t>(v) / d) % 100);
}
