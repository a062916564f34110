// Kit hot paths: a screen of keyed tiles, the rotated 640x640 snapshot, a long line.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "kit/function.h"
#include "shell/init.h"

namespace {

enum { TILE_SLOT = 10, SNAP_SLOT = 125 };

// Runs once per process, and setenv with 0 keeps any driver the environment already chose. Each
// surface is drawn between two SwapToSecondary calls, then gets key colour 1.
void Setup() {
  static bool done;
  if (done) return;
  done = true;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  char arg0[] = "bench";
  char* argv[] = {arg0, nullptr};
  VideoInit(1, argv);
  CreateSurface(TILE_SLOT, 320, 32);
  SwapToSecondary(TILE_SLOT);
  // Column x is filled from row (x*7)%32 down to the bottom in colour 1+x%200. For example, x=5
  // gives row 3, height 29 and colour 6.
  for (int x = 0; x < 320; x++) FillRect(x, (x * 7) % 32, 1, 32 - (x * 7) % 32, 1 + x % 200);
  SwapToSecondary(TILE_SLOT);
  SetColorKey(TILE_SLOT, 1);
  CreateSurface(SNAP_SLOT, 640, 640);
  SwapToSecondary(SNAP_SLOT);
  for (int y = 0; y < 640; y += 32) FillRect(0, y, 640, 16, 1 + y % 200);
  SwapToSecondary(SNAP_SLOT);
  SetColorKey(SNAP_SLOT, 1);
}

void BM_KeyedTileFrame(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    // An 11 by 8 grid is shifted 8 pixels up and left, so the edge tiles are clipped. With the 32
    // scattered tiles below, that makes the label's 120.
    for (int ty = 0; ty < 8; ty++)
      for (int tx = 0; tx < 11; tx++) BltRect(TILE_SLOT, tx * 32 - 8, ty * 32 - 8, (tx % 10) * 32, 0, 32, 32);
    for (int i = 0; i < 32; i++) BltRect(TILE_SLOT, (i * 37) % 320, (i * 53) % 240, 0, 0, 32, 32);
  }
  state.SetLabel("120 tiles of 32x32, keyed");
}
BENCHMARK(BM_KeyedTileFrame)->Unit(benchmark::kMicrosecond);

void BM_RotZoom640At45(benchmark::State& state) {
  Setup();
  for (auto _ : state) BltRectRotZoom(SNAP_SLOT, 160, 120, 0, 0, 640, 640, 45.0, 1.0, 0);
}
BENCHMARK(BM_RotZoom640At45)->Unit(benchmark::kMicrosecond);

void BM_LineAcrossTheScreen(benchmark::State& state) {
  Setup();
  for (auto _ : state) drawGRPline(0, 0, 319 << 16, 239 << 16, 7);
}
BENCHMARK(BM_LineAcrossTheScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

