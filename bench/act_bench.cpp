// Action stage benchmarks on a typical stage with the generated pictures: one play
// frame, one rotation frame, the rotation snapshot and the grid rotation.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "act/act.h"
#include "bench_stage.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"

namespace {

// A stage with a floor, platforms every few rows, walls, slow cells and decoration,
// about a third of the cells filled, written as raw layer files.
void WriteTypicalStage() {
  static int32_t m1[MAP_CELLS], m2[MAP_CELLS], obj[MAP_CELLS];
  for (int r = 0; r < MAP_ROWS; r++) {
    for (int c = 0; c < MAP_STRIDE; c++) {
      int32_t v = 0;
      if (r == 74 || c == 0 || c == 74) v = 100 + (c + r) % 10;
      else if (r % 6 == 0 && (c / 5) % 3 != 0) v = 100 + c % 10;
      else if (r % 6 == 3 && c % 11 == 0) v = 318;
      else if (c % 13 == 0 && r % 6 > 1) v = 200;
      else if (r % 6 == 1 && c % 4 == 0) v = 300 + c % 8;
      m1[MAP_STRIDE * r + c] = v;
      m2[MAP_STRIDE * r + c] = (r % 5 == 2 && c % 3 == 1) ? 100 + c % 6 : ((r + c) % 9 == 0 ? 300 + r % 5 : 0);
    }
  }
  m1[MAP_INFO_AT + INFO_START_COL] = 30;
  m1[MAP_INFO_AT + INFO_START_ROW] = 20;
  m1[MAP_INFO_AT + INFO_BAK + 2] = 1;
  m1[MAP_INFO_AT + INFO_TILESET] = 1;
  for (int i = 0; i < 12; i++) obj[MAP_STRIDE * (10 + 5 * i) + 20 + 3 * i] = 101 + i % 3;
  WriteBenchStage(m1, m2, nullptr, obj);
}

struct Stage {
  Stage() {
    EnterBenchFolder("tg_bench");
    WriteTypicalStage();
    BenchProgramUp();
    act_init();
  }
};

void Begin() {
  static Stage s;
  sn = SN_PLAY;
}

void BM_PlayFrame(benchmark::State& state) {
  Begin();
  for (auto _ : state) {
    sn = SN_PLAY;
    act_drow();
  }
}
BENCHMARK(BM_PlayFrame);

void BM_RotationFrame(benchmark::State& state) {
  Begin();
  bak_make();
  for (auto _ : state) {
    sn = SN_ROTATE;
    player[PLAYER_ROTATING] = 1;
    player[PLAYER_VIEW_ANGLE] = 40;
    player[PLAYER_TARGET_ANGLE] = 90;
    act_drow();
  }
  player[PLAYER_ROTATING] = 0;
  player[PLAYER_VIEW_ANGLE] = player[PLAYER_TARGET_ANGLE] = 0;
}
BENCHMARK(BM_RotationFrame);

void BM_BakMake(benchmark::State& state) {
  Begin();
  for (auto _ : state) bak_make();
}
BENCHMARK(BM_BakMake);

void BM_Rotmap(benchmark::State& state) {
  Begin();
  for (auto _ : state) rotmap(90);
}
BENCHMARK(BM_Rotmap);

}  // namespace
