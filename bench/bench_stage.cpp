// Stage files for the action-stage benchmarks.
#include "bench_stage.h"

#include <sys/stat.h>

#include <cstdio>

#include "act/act.h"

static void put(const char* name, const void* data, size_t bytes) {
  FILE* f = fopen(name, "wb");
  if (!f) return;
  fwrite(data, 1, bytes, f);
  fclose(f);
}

void WriteBenchStage(const int32_t* map1, const int32_t* map2, const int32_t* items, const int32_t* snacks) {
  mkdir("data", 0755);
  mkdir("data/1", 0755);
  const size_t layer = sizeof(int32_t) * MAP_CELLS;
  put("data/1/1_1.map", map1, layer);
  put("data/1/2_1.map", map2, layer);
  if (items) put("data/1/i1_1.map", items, layer);
  put("data/1/e1_1.map", snacks, layer);
  int32_t rec[1024] = {};
  rec[SAVE_WORLD] = 1;
  rec[SAVE_STAGE] = 1;
  put("save/work.sav", rec, sizeof rec);
}
