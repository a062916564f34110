// Stage files: the four layer files of a stage (data/<world>/1_<n>.map and the
// others), the grid they hold, the info block behind the collision grid and the
// target table (save/target) derived from the stage sources. The action stage
// loads them; the stage tools write and read them.
#pragma once
#include <cstdint>
#include <cstdio>

#include "format/gameflag.h"

// Layers of a stage, in the order of their files.
enum StageLayer {
  LAYER_COLLISION = 0,  // data/<w>/1_<n>.map, info block behind the grid
  LAYER_DECORATION,     // data/<w>/2_<n>.map
  LAYER_ITEMS,          // data/<w>/i1_<n>.map
  LAYER_SNACKS,         // data/<w>/e1_<n>.map
  STAGE_LAYERS
};

enum {
  MAP_STRIDE = 100,        // cells per stored row
  MAP_ROWS = 75,           // stored rows (top row first); also the side of the square play field
  MAP_GRID = 7500,         // cells of one layer grid
  MAP_INFO_AT = 7500,      // cell of the collision file where the info block begins
  MAP_DATA_SIZE = 21,      // entries of the info block
  MAP_CELLS = 10200,       // cells the game reads from one layer file
  MAP_FILE_BYTES = 40800,  // bytes the game reads from one layer file
  CELL = 32,               // tile size in pixels
};
static_assert(MAP_GRID == MAP_STRIDE * MAP_ROWS && MAP_FILE_BYTES == 4 * MAP_CELLS, "stage grid");

// Info block entries.
enum MapDataIndex {
  INFO_UP = 0, INFO_UP_STAGE = 1,       // exit over the top edge: on, and the stage it leads to
  INFO_DOWN = 2, INFO_DOWN_STAGE = 3,
  INFO_LEFT = 4, INFO_LEFT_STAGE = 5,
  INFO_RIGHT = 6, INFO_RIGHT_STAGE = 7,
  INFO_START_COL = 9,       // start x = 32 * value
  INFO_START_ROW = 10,      // start y = 32 * value (cells above the bottom)
  INFO_BAK = 11,            // 11..15: background picture numbers for slots 110..114
  INFO_TILESET = 13,        // the background drawn; also picks the tile set
};

// The path of a layer file of stage n of world w under the folder `data`.
inline void stage_layer_path(char* out, size_t size, const char* data, int w, int layer, int n) {
  const char* name = "%s/%d/1_%d.map";
  if (layer == LAYER_DECORATION) name = "%s/%d/2_%d.map";
  else if (layer == LAYER_ITEMS) name = "%s/%d/i1_%d.map";
  else if (layer == LAYER_SNACKS) name = "%s/%d/e1_%d.map";
  snprintf(out, size, name, data, w, n);
}

// The target table (save/target): target times (packed) and target rotations of
// each stage, at base + world offset + stage as the flag table's records.
enum { TARGET_SIZE = 1024, TARGET_TIME = 200, TARGET_ROT = 300 };

// Index base + offset + n of a stage's record in the flag table or the target table,
// or -1 when n is outside 1..50. World 2's records follow world 1's; every other
// world (the tutorial) uses world 1's places.
inline int stage_record_index(int base, int w, int n) {
  if (n < 1 || n > STAGES_PER_WORLD) return -1;
  return base + (w == 2 ? WORLD2_OFFSET : 0) + n;
}
