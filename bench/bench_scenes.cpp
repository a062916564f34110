// The benchmarks' stages and frames (see bench_scenes.h).
#include "bench_scenes.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "act/act.h"
#include "headless/headless.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"

namespace {

enum { STAGE_NONE, STAGE_TYPICAL, STAGE_CROWDED, STAGE_KINDS };
int s_current = STAGE_NONE;
std::string s_folder[STAGE_KINDS];

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void RemoveFolders() {
  if (chdir("/tmp") != 0) return;
  for (const std::string& f : s_folder)
    if (!f.empty()) nftw(f.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// A fresh folder with save/ and the built image/ and sound/ linked in.
std::string MakeFolder(const char* prefix) {
  static bool cleanup = false;
  if (!cleanup) atexit(RemoveFolders), cleanup = true;
  std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
  const char* d = mkdtemp(&tmpl[0]);
  if (!d || chdir(d) != 0) abort();
  mkdir("save", 0755);
  for (const char* sub : {"image", "sound"})
    if (symlink((std::string(TG_RUNTIME_DIR) + "/" + sub).c_str(), sub) != 0) perror(sub);
  return d;
}

void ProgramUp() {
  if (g_screen) return;
  hl_drivers("dummy", true);
  ScriptMaxFrames(1 << 30);
  // The frames are counted without handing them to the display.
  hl_boot(HB_VIDEO | HB_NO_PRESENT);
}

void put(const char* name, const void* data, size_t bytes) {
  FILE* f = fopen(name, "wb");
  if (!f) return;
  fwrite(data, 1, bytes, f);
  fclose(f);
}

// Each grid holds the full layer (collision with its info block); items may be null.
void WriteStage(const int32_t* map1, const int32_t* map2, const int32_t* items, const int32_t* snacks) {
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

// A stage with a floor, platforms every few rows, walls, slow cells and decoration,
// about a third of the cells filled.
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
  WriteStage(m1, m2, nullptr, obj);
}

enum { START_COL = 30, START_ROW = 50 };   // the crowded stage's player cell (stored row)

// Items of every behaviour on the screen around the player: switches with their
// gates, push blocks stacked on the floor, and below the floor anchors with hanging
// platforms, blocks and carriers on ropes, decorations and launchers; 50 in all.
void PlaceItems(int32_t* items) {
  auto put_item = [&](int col, int row, int32_t kind) { items[MAP_STRIDE * row + col] = kind; };
  int floor = START_ROW + 1;
  for (int v = 1; v <= 5; v++) {
    int left = START_COL - 6 + v, right = START_COL + v;
    put_item(right, floor - 1, 500 + v);        // switches, beside the player
    put_item(right, floor - 2, 600 + v);        // their gates
    put_item(left, floor - 3, ITEM_PUSH_BLOCK); // two push blocks, which fall and stack
    put_item(left, floor - 5, ITEM_PUSH_BLOCK);
    put_item(left, floor + 1, 100 + v);         // anchors under the floor
    put_item(left, floor + 2, 200 + v);         // hanging items under them
    put_item(left, floor + 3, 300 + v);
    put_item(right, floor + 2, 400 + v);        // carriers, roped across
    put_item(right, floor + 1, 1 + v);          // decorations
    put_item(right, floor + 3, ITEM_LAUNCH_DOWN);
  }
}

void WriteCrowdedStage() {
  static int32_t m1[MAP_CELLS], m2[MAP_CELLS], items[MAP_CELLS], snacks[MAP_CELLS];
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
  WriteStage(m1, m2, items, snacks);
}

int32_t s_sparks[PSHOTF2_MAX][PSHOTF_STRIDE];

void Use(int kind, const char* prefix, void (*write)()) {
  if (s_current == kind) return;
  if (s_folder[kind].empty()) {
    s_folder[kind] = MakeFolder(prefix);
    write();
  } else if (chdir(s_folder[kind].c_str()) != 0) {
    abort();
  }
  ProgramUp();
  act_init();
  sn = SN_PLAY;
  s_current = kind;
}

}  // namespace

void UseTypicalStage() { Use(STAGE_TYPICAL, "tg_bench", WriteTypicalStage); }

void UseCrowdedStage() {
  if (s_current == STAGE_CROWDED) return;
  Use(STAGE_CROWDED, "tg_bench_obj", WriteCrowdedStage);
  for (int i = 0; i < 60; i++) PlayFrame();  // push blocks settle, hanging items find anchors
  memset(pshotf2, 0, sizeof pshotf2);
  int px = player[PLAYER_X], py = player[PLAYER_Y];
  for (int i = 0; i < PSHOTF2_MAX / 10; i++) p_shot_f2_set(px + 16 * (i % 4) - 32, py + 8 * i, 0);
  for (auto& p : pshotf2) p[PSF2_HOLD] = 1 << 20;  // live for the whole run
  memcpy(s_sparks, pshotf2, sizeof s_sparks);
}

__attribute__((noinline)) void PlayFrame() {
  sn = SN_PLAY;
  act_drow();
}

__attribute__((noinline)) void TurnFrame(int angle) {
  sn = SN_ROTATE;
  player[PLAYER_ROTATING] = 1;
  player[PLAYER_VIEW_ANGLE] = angle;
  player[PLAYER_TARGET_ANGLE] = (angle + 90) % 360;  // far enough that this frame steps, not ends
  act_drow();
  // Back to rest, so that the next frame of any kind starts from play.
  sn = SN_PLAY;
  player[PLAYER_ROTATING] = 0;
  player[PLAYER_VIEW_ANGLE] = player[PLAYER_TARGET_ANGLE] = 0;
}

__attribute__((noinline)) void SnapshotFrame() { bak_make(); }

__attribute__((noinline)) void CrowdedFrame() {
  memcpy(pshotf2, s_sparks, sizeof s_sparks);
  sn = SN_PLAY;
  act_drow();
}
