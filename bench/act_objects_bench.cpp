// Action stage benchmark with a crowded screen: a full item table of every kind, a
// full snack table and a full spark table, all around the player, one play frame.
// What is on the screen goes into the label (counters would make the CSV output of
// the whole run fail, as the other benchmarks have none).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "act/act.h"
#include "bench_scenes.h"

namespace {

std::string Crowd() {
  int items = 0, snacks = 0, sparks = 0;
  for (auto& it : item) items += it[ITEM_ALIVE];
  for (auto& e : enemy) snacks += e[ENEMY_ALIVE];
  for (auto& p : pshotf2) sparks += p[PSF2_ALIVE] != 0;
  return std::to_string(items) + " items, " + std::to_string(snacks) + " snacks, " + std::to_string(sparks) +
         " sparks";
}

void BM_CrowdedPlayFrame(benchmark::State& state) {
  UseCrowdedStage();
  CrowdedFrame();
  state.SetLabel(Crowd());
  for (auto _ : state) CrowdedFrame();
}
BENCHMARK(BM_CrowdedPlayFrame);

// The object passes alone, without the tiles, the background and the page flip.
void BM_CrowdedObjectPasses(benchmark::State& state) {
  UseCrowdedStage();
  int32_t sparks[PSHOTF2_MAX][PSHOTF_STRIDE];
  CrowdedFrame();
  memcpy(sparks, pshotf2, sizeof sparks);
  for (auto _ : state) {
    memcpy(pshotf2, sparks, sizeof sparks);
    sn = SN_PLAY;
    item_disp();
    item_line();
    enm_disp();
    p_shot_f2_disp();
    p_shot_f_disp();
  }
}
BENCHMARK(BM_CrowdedObjectPasses);

}  // namespace
