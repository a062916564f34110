// Action stage benchmark with a crowded screen: a full item table of every kind, a
// full snack table and a full spark table, all around the player, one play frame.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "act/act.h"
#include "bench_stage.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"

namespace {

enum { START_COL = 30, START_ROW = 50 };   // the player's cell (stored row)

// Items of every behaviour on the screen around the player: switches with their
// gates, push blocks stacked on the floor, and below the floor anchors with hanging
// platforms, blocks and carriers on ropes, decorations and launchers; 50 in all.
void PlaceItems(int32_t* items) {
  auto put = [&](int col, int row, int32_t kind) { items[MAP_STRIDE * row + col] = kind; };
  int floor = START_ROW + 1;
  for (int v = 1; v <= 5; v++) {
    int left = START_COL - 6 + v, right = START_COL + v;
    put(right, floor - 1, 500 + v);        // switches, beside the player
    put(right, floor - 2, 600 + v);        // their gates
    put(left, floor - 3, ITEM_PUSH_BLOCK); // two push blocks, which fall and stack
    put(left, floor - 5, ITEM_PUSH_BLOCK);
    put(left, floor + 1, 100 + v);         // anchors under the floor
    put(left, floor + 2, 200 + v);         // hanging items under them
    put(left, floor + 3, 300 + v);
    put(right, floor + 2, 400 + v);        // carriers, roped across
    put(right, floor + 1, 1 + v);          // decorations
    put(right, floor + 3, ITEM_LAUNCH_DOWN);
  }
}

void WriteCrowdedStage() {
  static int32_t m1[MAP_CELLS], m2[MAP_CELLS], items[MAP_CELLS], snacks[MAP_CELLS];
  memset(m1, 0, sizeof m1);
  for (int r = 0; r < MAP_ROWS; r++)
    for (int c = 0; c < MAP_ROWS; c++) {
      int32_t v = 0;
      if (r == START_ROW + 1 || r == START_ROW - 3 || c == 0 || c == 74) v = 100 + (c + r) % 10;
      m1[MAP_STRIDE * r + c] = v;
      m2[MAP_STRIDE * r + c] = (r + c) % 7 == 0 ? 300 + r % 5 : 0;
    }
  for (int c = START_COL - 6; c <= START_COL + 6; c++) m1[MAP_STRIDE * (START_ROW - 3) + c] = 0;
  m1[MAP_INFO_AT + INFO_START_COL] = START_COL;
  m1[MAP_INFO_AT + INFO_START_ROW] = MAP_ROWS - 1 - START_ROW;
  m1[MAP_INFO_AT + INFO_BAK + 2] = 1;
  m1[MAP_INFO_AT + INFO_TILESET] = 1;
  PlaceItems(items);
  // 30 snacks in three rows of ten on the screen above the player, out of reach.
  for (int i = 0; i < 30; i++) snacks[MAP_STRIDE * (START_ROW - 4 + i / 10) + START_COL - 4 + i % 10] = 101 + 100 * (i % 6);
  WriteBenchStage(m1, m2, items, snacks);
}

int32_t s_sparks[PSHOTF2_MAX][PSHOTF_STRIDE];

// Sets up the crowded stage once: its own folder, the program when no other benchmark
// has brought it up, the run start, and a full spark table to restore every frame.
void Begin() {
  static bool done = false;
  if (done) return;
  done = true;
  EnterBenchFolder("tg_bench_obj");
  WriteCrowdedStage();
  BenchProgramUp();
  act_init();
  sn = SN_PLAY;
  for (int i = 0; i < 60; i++) {  // let push blocks settle and hanging items find anchors
    sn = SN_PLAY;
    act_drow();
  }
  memset(pshotf2, 0, sizeof pshotf2);
  int px = player[PLAYER_X], py = player[PLAYER_Y];
  for (int i = 0; i < PSHOTF2_MAX / 10; i++) p_shot_f2_set(px + 16 * (i % 4) - 32, py + 8 * i, 0);
  for (auto& p : pshotf2) p[PSF2_HOLD] = 1 << 20;  // live for the whole run
  memcpy(s_sparks, pshotf2, sizeof s_sparks);
}

// One crowded play frame; a function of its own so that callgrind can count just it
// (--toggle-collect='*CrowdedFrame*').
__attribute__((noinline)) void CrowdedFrame() {
  memcpy(pshotf2, s_sparks, sizeof s_sparks);
  sn = SN_PLAY;
  act_drow();
}

void BM_CrowdedPlayFrame(benchmark::State& state) {
  Begin();
  int items = 0, snacks = 0;
  for (auto& it : item) items += it[ITEM_ALIVE];
  for (auto& e : enemy) snacks += e[ENEMY_ALIVE];
  for (auto _ : state) CrowdedFrame();
  state.counters["items"] = items;
  state.counters["snacks"] = snacks;
  int sparks = 0;
  for (auto& p : pshotf2) sparks += p[PSF2_ALIVE];
  state.counters["sparks"] = sparks;
}
BENCHMARK(BM_CrowdedPlayFrame);

// The object passes alone, without the tiles, the background and the page flip.
void BM_CrowdedObjectPasses(benchmark::State& state) {
  Begin();
  for (auto _ : state) {
    memcpy(pshotf2, s_sparks, sizeof s_sparks);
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
