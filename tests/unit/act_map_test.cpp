// Stage grids without the scene loop: cell tests outside the stored grid, record
// indices from hostile stage numbers, the point and cell rotations, and whole-grid
// rotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "act/act.h"

namespace {

TEST(ActCells, OutsideTheGridReadsEmpty) {
  // Every stored cell is 101, so a 0 can only come from the out-of-grid check.
  for (int i = 0; i < MAP_CELLS; i++) map1[i] = 101;
  struct Case { int x, y, want; } cases[] = {
    {10, 10, 101},       // bottom row
    {10, -14, 101},      // just below the bottom still truncates into row 74
    {10, -40, 0},        // below the bottom: would be the info block row
    {10, 2400, 0},       // above the top row
    {10, 100000, 0},
    {-40, 10, 0},        // left of column 0
    {3200, 10, 0},       // right of column 99
    {3199, 10, 101},     // column 99
  };
  for (const Case& c : cases) EXPECT_EQ(map1_pixel(c.x, c.y), c.want) << c.x << "," << c.y;
  // Column 100, row 75 and column -1 are the first cells past each edge of the 100x75 grid.
  EXPECT_EQ(map_cell(map1, 0, 75), 0);
  EXPECT_EQ(map_cell(map1, 100, 0), 0);
  EXPECT_EQ(map_cell(map1, -1, 0), 0);
}

TEST(ActCells, StageRecordIndexOnlyForStagesOneToFifty) {
  // The index is base + n in world 1 and base + 50 + n in world 2: world 2, stage 1 at base 400
  // gives 451; stage numbers outside 1..50 give -1.
  struct Case { int world, n, base, want; } cases[] = {
    {1, 1, 200, 201}, {1, 50, 300, 350}, {2, 50, 200, 300}, {2, 1, 400, 451},
    {1, 0, 200, -1}, {1, 51, 200, -1}, {2, -3, 200, -1}, {1, 1000000, 200, -1},
  };
  for (const Case& c : cases) {
    // stage holds the world here and save_data[SAVE_STAGE] the stage number; stage_flag_index
    // reads both.
    stage = c.world;
    save_data[SAVE_STAGE] = c.n;
    EXPECT_EQ(stage_flag_index(c.base), c.want) << c.world << " " << c.n;
  }
}

TEST(ActRotate, PointAndCellTransforms) {
  // On the 2400-pixel square, 90 degrees maps (x, y) to (2400 - y, x), 180 to (2400 - x, 2400 - y)
  // and 270 to (y, 2400 - x).
  struct P { int x, y, angle, wx, wy; } points[] = {
    {500, 300, 90, 2100, 500},
    {500, 300, 180, 1900, 2100},
    {500, 300, 270, 300, 1900},
    {0, 0, 90, 2400, 0},
  };
  for (const P& p : points) {
    int x, y;
    rotchange(p.x, p.y, p.angle, &x, &y);
    EXPECT_EQ(x, p.wx) << p.angle;
    EXPECT_EQ(y, p.wy) << p.angle;
  }
  struct C { int k, r, angle, wk, wr; } cells[] = {
    {10, 20, 90, 20, 64}, {10, 20, 270, 54, 10}, {10, 20, 180, 64, 54}, {0, 0, 90, 0, 74},
  };
  for (const C& c : cells) {
    int k, r;
    rotchangemap(c.k, c.r, c.angle, &k, &r);
    EXPECT_EQ(k, c.wk) << c.angle;
    EXPECT_EQ(r, c.wr) << c.angle;
  }
}

TEST(ActRotate, RotmapMovesThePlayerAndTheGrids) {
  memset(map1, 0, sizeof map1);
  memset(map2, 0, sizeof map2);
  memset(item, 0, sizeof item);
  memset(enemy, 0, sizeof enemy);
  memset(pshotf2, 0, sizeof pshotf2);
  map1[100 * 20 + 10] = 105;
  map2[100 * 20 + 10] = 306;
  player[PLAYER_X] = 484;  // centre (500, 300)
  player[PLAYER_Y] = 284;
  rotmap(90);
  EXPECT_EQ(player[PLAYER_X], 2083);
  EXPECT_EQ(player[PLAYER_Y], 484);
  // Column 10, row 20 moves to column 20, row 64, as rotchangemap gives for 90 degrees.
  EXPECT_EQ(map1[100 * 64 + 20], 105);
  EXPECT_EQ(map2[100 * 64 + 20], 306);
  EXPECT_EQ(map1[100 * 20 + 10], 0);
}

TEST(ActRotate, FourSameSenseTurnsRestoreTheGrids) {
  for (int angle : {90, 270}) {
    // A fixed seed gives the same random grids on every run.
    srand(7);
    for (int i = 0; i < MAP_CELLS; i++) {
      map1[i] = rand() % 800;
      map2[i] = rand() % 400;
    }
    std::vector<int32_t> m1(map1, map1 + MAP_CELLS), m2(map2, map2 + MAP_CELLS);
    rotmap(angle);
    // One turn must change the grid, or the restore check below would pass without proving
    // anything.
    EXPECT_NE(std::vector<int32_t>(map1, map1 + MAP_CELLS), m1);
    // Columns 75..99 and the cells behind row 74 never move.
    for (int r = 0; r < 75; r++)
      for (int c = 75; c < 100; c++) ASSERT_EQ(map1[100 * r + c], m1[100 * r + c]);
    for (int i = 7500; i < MAP_CELLS; i++) ASSERT_EQ(map1[i], m1[i]);
    // Four quarter turns of the same sense make a full turn and must give back both grids exactly.
    for (int t = 0; t < 3; t++) rotmap(angle);
    EXPECT_EQ(std::vector<int32_t>(map1, map1 + MAP_CELLS), m1) << angle;
    EXPECT_EQ(std::vector<int32_t>(map2, map2 + MAP_CELLS), m2) << angle;
  }
}

TEST(ActRotate, LaunchersTurnWithTheStage) {
  // A launcher kind is changed with the turn: 90 takes 1003 to 1006 and 270 takes 1006 back to
  // 1003, while 1007 keeps its kind.
  struct Case { int kind, angle, want; } cases[] = {
    {1003, 90, 1006}, {1003, 270, 1004}, {1006, 270, 1003}, {1005, 180, 1004}, {1007, 90, 1007},
  };
  for (const Case& c : cases) {
    // Cleared for each case so only slot 3 is alive and no earlier turn carries over.
    memset(item, 0, sizeof item);
    item[3][ITEM_ALIVE] = 1;
    item[3][ITEM_KIND] = c.kind;
    item[3][ITEM_ANCHOR] = -2;
    rotmap(c.angle);
    EXPECT_EQ(item[3][ITEM_KIND], c.want) << c.kind << " " << c.angle;
  }
}

}  // namespace
