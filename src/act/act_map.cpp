// Stage files: the collision, decoration, item and snack grids, the info block, the
// backgrounds named by it, and the cell tests against the stored grid.
#include "act/act.h"

#include <cstdio>
#include <cstring>

#include "kit/function.h"

const int32_t MapInfo[5] = {100, 75, 3200, 2400, 20};
const int32_t char_size[5] = {32, 32, 10, 22, 8};
int32_t map1[MAP_CELLS];
int32_t map2[MAP_CELLS];
int32_t mapfile[MAP_CELLS];
int32_t map_data[MAP_DATA_SIZE];
int32_t target_save[TARGET_SIZE];

enum { MARKER_KIND = 1 };

// Cells outside the 75 stored rows or the 100 stored columns read as empty, so a
// player above the top, below the bottom or beside the grid never reads memory
// outside it (rows behind row 74 hold the info block, not cells).
int map_cell(const int32_t* grid, int col, int row) {
  if (col < 0 || col >= MAP_STRIDE || row < 0 || row >= MAP_ROWS) return 0;
  return grid[MAP_STRIDE * row + col];
}

int map1_pixel(int x, int y) { return map_cell(map1, x / CELL, MAP_ROWS - 1 - y / CELL); }

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The start cell is held inside the stored grid, so a hostile info block cannot
// overflow the pixel position.
int stage_start_x() { return CELL * clamp(map_data[INFO_START_COL], 0, MAP_STRIDE - 1); }
int stage_start_y() { return CELL * clamp(map_data[INFO_START_ROW], 0, MAP_ROWS - 1); }

const char* stage_data_dir(int w) { return w == WORKSHOP_WORLD ? "workshop/.play" : "data"; }
const char* stage_replay_dir(int w) { return w == WORKSHOP_WORLD ? "workshop/.play" : "replay"; }

static int load_layer(int w, int layer, int n, int32_t* grid) {
  stage_layer_path(string, sizeof string, stage_data_dir(w), w, layer, n);
  return LoadFile(string, grid, MAP_FILE_BYTES);
}

void stage_backgrounds_load() {
  for (int i = 0; i < BAK_SLOTS; i++) {
    int pic = map_data[INFO_BAK + i];
    if (pic == 0) {
      ReleaseBitmap(SLOT_BAK + i);
      continue;
    }
    snprintf(string, sizeof string, "image/bak/%d_256.bmp", pic);
    if (LoadBitmap(string, SLOT_BAK + i, 0) != 0) ReleaseBitmap(SLOT_BAK + i);
  }
}

// Columns outer, rows top to bottom inner: this order decides the record slots.
static void place_objects(int items) {
  for (int c = 0; c < MAP_STRIDE; c++) {
    for (int r = 0; r < MAP_ROWS; r++) {
      int v = mapfile[MAP_STRIDE * r + c];
      if (items) {
        if (v != 0 && v != MARKER_KIND) item_set(v, CELL * c, CELL * (MAP_ROWS - 1 - r));
      } else if (v != 0) {
        enm_set(v, CELL * c, CELL * (MAP_ROWS - 1 - r));
      }
    }
  }
}

int stage_load(int w, int n) {
  memset(map1, 0, sizeof map1);
  memset(map2, 0, sizeof map2);
  memset(map_data, 0, sizeof map_data);
  int rc = load_layer(w, LAYER_COLLISION, n, map1);
  memcpy(map_data, map1 + MapInfo[MI_STRIDE] * MapInfo[MI_ROWS], sizeof map_data);
  stage_backgrounds_load();
  if (gameflag[GF_MAP_VIEW] != 0)
    item_set(MARKER_KIND, stage_start_x(), stage_start_y());
  load_layer(w, LAYER_DECORATION, n, map2);
  memset(mapfile, 0, sizeof mapfile);
  load_layer(w, LAYER_ITEMS, n, mapfile);
  place_objects(1);
  memset(mapfile, 0, sizeof mapfile);
  load_layer(w, LAYER_SNACKS, n, mapfile);
  place_objects(0);
  return rc == 0 ? 0 : -1;
}

int stage_reload(int n) {
  memset(item, 0, sizeof item);
  memset(enemy, 0, sizeof enemy);
  memset(pshotf, 0, sizeof pshotf);
  return stage_load(stage, n);
}
