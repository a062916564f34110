// Action-stage test fixtures: stage layer files written as raw int32 grids, a known
// palette with small hand-made sheets, and a run of scene 2 on scripted input with a
// per-frame inspection callback.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/function.h"
#include "support/harness.h"

// Key indices of the default stage bindings (rotate 4, jump 5, pause 6) on this build.
#ifdef TG_GP2X
enum { ACT_KEY_ROTATE = KEY_Y, ACT_KEY_JUMP = KEY_B, ACT_KEY_PAUSE = KEY_X };
#else
enum { ACT_KEY_ROTATE = KEY_A, ACT_KEY_JUMP = KEY_Y, ACT_KEY_PAUSE = KEY_X };
#endif

// One stage: the four layers (100 x 75 cells, row 0 at the top) and the info block.
struct StageFile {
  std::vector<int32_t> map1, map2, items, snacks;
  StageFile();
  void set(int col, int row, int32_t v) { map1[100 * row + col] = v; }
  void info(int index, int32_t v) { map1[7500 + index] = v; }
  void start(int col, int rowsAboveBottom) { info(9, col); info(10, rowsAboveBottom); }
  // A floor of value v across the whole stored row.
  void floor(int row, int32_t v = 101);
  // Writes data/<world>/1_<n>.map, 2_<n>.map, i1_<n>.map and e1_<n>.map (the snack
  // layer only when withSnacks).
  void write(int world, int n, bool withSnacks = true) const;
};

// Writes save/work.sav naming world and stage number, as the front end does.
void WriteSuspend(int world, int stage);

// Palette index i of the test palette is colour (i, 7i mod 256, 255 - i); index 0
// is the colour key. Writes image/color.bmp with it.
void WriteTestPalette();
// Writes an 8-bit BMP with the test palette; pixel(x, y) gives the index.
void WriteSheet(const std::string& path, int w, int h, const std::function<int(int, int)>& pixel);
// A font sheet for slot 18: digit d is a 10x8 cell of index 10 + d at (10d, 0), the
// dash cell (100, 0) index 20; each
// label strip row y (8..199) is index 100 + y / 8.
void WriteFontSheet();

// Runs scene 2 once (StartProgram, act_main, TearDownProgram). Before act_main,
// setup runs (set gameflag here). Each frame, after it was drawn, each(frame) runs and
// may stop the run by returning false; presses hold key indices as in RunProgram.
// The start banner is passed at once (quick start).
void RunAct(const std::vector<Press>& presses, const std::function<bool(int)>& each,
            const std::function<void()>& setup = nullptr, int maxFrames = 2000);
