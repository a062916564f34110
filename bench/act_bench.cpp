// Action stage benchmarks on a typical stage with the generated pictures: one play
// frame, one turning frame, the turn's snapshot and the grid rotation.
#include <benchmark/benchmark.h>

#include "act/act.h"
#include "bench_scenes.h"

namespace {

void BM_PlayFrame(benchmark::State& state) {
  UseTypicalStage();
  for (auto _ : state) PlayFrame();
}
BENCHMARK(BM_PlayFrame);

// The most costly angle: the turned snapshot covers the whole screen.
void BM_RotationFrame(benchmark::State& state) {
  UseTypicalStage();
  bak_make();
  for (auto _ : state) TurnFrame(40);
}
BENCHMARK(BM_RotationFrame);

void BM_BakMake(benchmark::State& state) {
  UseTypicalStage();
  for (auto _ : state) SnapshotFrame();
}
BENCHMARK(BM_BakMake);

void BM_Rotmap(benchmark::State& state) {
  UseTypicalStage();
  for (auto _ : state) rotmap(90);
}
BENCHMARK(BM_Rotmap);

}  // namespace
