// Map rotation: the snapshot of the surroundings, its turning display, and the quarter
// turn of the grids, the player, items, snacks and sparks about the play field centre.
#include "act/act.h"

#include <cstring>

#include "act/act_assist.h"
#include "kit/act_gfx.h"
#include "kit/dconv.h"
#include "kit/function.h"
#include "kit/util_snd.h"

int32_t map_rot_info;
int32_t Jump_counts;
int32_t bak_alldrow;

enum {
  ANGLE_STEP = 5, FULL_TURN = 360, HALF_TURN = 180,
  SNAP_SIDE = 640, SNAP_DX = 160, SNAP_DY = 200, SNAP_PLAYER = 304,
  FINISH_LIFT = 8, ROTATE_ROW = 3,
  FIX_HALF = 32768, FIX_SHIFT = 16, FIX_ONE = 65536,
};
static const int kSnapshotFill[3] = {16, 99, 62};

void rot_start(int target) {
  assist_note_turn();  // the state just before the turn, for the pause window's undo
  soundPlaySe(SE_ROT_START);
  sn = SN_ROTATE;
  player[PLAYER_VIEW_ANGLE] = player[PLAYER_TARGET_ANGLE] = 0;
  player[PLAYER_ANIM_FRAME] = player[PLAYER_ANIM_TICK] = 0;
  player[PLAYER_ANIM_ROW] = ROTATE_ROW;
  player[PLAYER_STATE] = PS_ROTATE;
  bak_make();
  player[PLAYER_TARGET_ANGLE] = target;
  player[PLAYER_ROTATING] = 1;
}

static void rot_finish() {
  Jump_counts++;
  soundPlaySe(SE_ROT_DONE);
  int target = player[PLAYER_TARGET_ANGLE];
  rotmap(target);
  player[PLAYER_Y] += FINISH_LIFT;
  player[PLAYER_STATE] = PS_STAND;
  player[PLAYER_VSTATE] = 0;
  player[PLAYER_JUMP_PHASE] = 0;
  player[PLAYER_ROTATING] = 0;
  player[PLAYER_ANIM_TICK] = player[PLAYER_ANIM_FRAME] = 0;
  sn = SN_PLAY;
  if (target == 90) map_rot_info -= 1;
  else if (target == 180) map_rot_info += 2;
  else if (target == 270) map_rot_info += 1;
  map_rot_info = ((map_rot_info % 4) + 4) % 4;
}

void rot_step() {
  int& view = player[PLAYER_VIEW_ANGLE];
  int d = player[PLAYER_TARGET_ANGLE] - view;
  if (d > 0) {
    view += d <= HALF_TURN ? ANGLE_STEP : -ANGLE_STEP;
  } else if (d < 0) {
    view += d >= -HALF_TURN ? -ANGLE_STEP : ANGLE_STEP;
  } else {
    if (player[PLAYER_ROTATING] == 1) rot_finish();
    return;
  }
  if (view < 0) view += FULL_TURN;
  if (view >= FULL_TURN) view -= FULL_TURN;
}

// The turned snapshot is drawn centred on the screen, so at any angle the screen shows
// only the snapshot's pixels within 200 (the screen's half diagonal) of its centre:
// its middle 400x400 square. Only that square is filled and drawn into.
enum { TURNED_SIDE = 400, TURNED_AT = (SNAP_SIDE - TURNED_SIDE) / 2 };

void bak_make() {
  SwapToSecondary(SLOT_SNAPSHOT);
  SetDrawClip(TURNED_AT, TURNED_AT, TURNED_SIDE, TURNED_SIDE);
  FillRect(0, 0, SNAP_SIDE, SNAP_SIDE,
           MapSlotColor(SLOT_SNAPSHOT, kSnapshotFill[0], kSnapshotFill[1], kSnapshotFill[2]));
  int sx = d_x, sy = d_y;
  d_x -= SNAP_DX;
  d_y -= SNAP_DY;
  bak_alldrow = 1;
  bakdisp1();
  bakdisp2();
  item_disp();
  item_line();
  enm_disp();
  BltRect(SLOT_PLAYER, SNAP_PLAYER, SNAP_PLAYER, CELL * player[PLAYER_ANIM_FRAME],
          CELL * (player[PLAYER_FACING] + 2 * player[PLAYER_ANIM_ROW]), CELL, CELL);
  p_jump_f_disp();
  p_shot_f2_disp();
  p_shot_f_disp();
  SetDrawClip(0, 0, 0, 0);
  SwapToSecondary(SLOT_SNAPSHOT);
  d_x = sx;
  d_y = sy;
  bak_alldrow = 0;
}

// The turned blit visits only the screen's pixels, so turning the whole snapshot costs
// no more than turning the part of it that can reach the screen.
void bak_rot() {
  BltRectRotZoom(SLOT_SNAPSHOT, SCREEN_W / 2, SCREEN_H / 2, 0, 0, SNAP_SIDE, SNAP_SIDE, player[PLAYER_VIEW_ANGLE], 1.0,
                 0);
}

static void turn(int cx, int cy, int x, int y, int angle, int* ox, int* oy) {
  int64_t c = funcCos(angle), s = funcSin(angle);
  int64_t dx = static_cast<int64_t>(x) - cx, dy = static_cast<int64_t>(y) - cy;
  *ox = static_cast<int>(cx + ((dx * c - dy * s + FIX_HALF) >> FIX_SHIFT));
  *oy = static_cast<int>(cy + ((dx * s + dy * c + FIX_HALF) >> FIX_SHIFT));
}

void rotchange(int x, int y, int angle, int* ox, int* oy) {
  int c = MapInfo[MI_HEIGHT] / 2;
  turn(c, c, x, y, angle, ox, oy);
}

void rotchangemap(int col, int row, int angle, int* ocol, int* orow) {
  int c = MapInfo[MI_ROWS] / 2;
  turn(c, c, col, row, FULL_TURN - angle, ocol, orow);
}

static void rotate_grid(int32_t* grid, int angle) {
  memcpy(mapfile, grid, sizeof mapfile);
  int n = MapInfo[MI_ROWS];
  for (int k = 0; k < n; k++) {
    for (int r = 0; r < n; r++) {
      int k2, r2;
      rotchangemap(k, r, angle, &k2, &r2);
      if (k2 < 0 || k2 >= n || r2 < 0 || r2 >= n) continue;
      grid[MAP_STRIDE * r2 + k2] = mapfile[MAP_STRIDE * r + k];
    }
  }
}

// Turns an object's 32x32 cell about its centre.
static void turn_cell(int32_t* x, int32_t* y, int angle, int dx_out) {
  int X, Y;
  rotchange(*x + CELL / 2, *y + CELL / 2, angle, &X, &Y);
  *x = X - dx_out;
  *y = Y - CELL / 2;
}

void rotmap(int angle) {
  if (angle == 0 || angle == FULL_TURN) return;
  rotate_grid(map1, angle);
  rotate_grid(map2, angle);
  turn_cell(&player[PLAYER_X], &player[PLAYER_Y], angle, CELL / 2 + 1);

  for (auto& it : item)
    if (it[ITEM_ALIVE] == 1) turn_cell(&it[ITEM_X], &it[ITEM_Y], angle, CELL / 2);
  for (auto& it : item) {
    if (it[ITEM_ALIVE] != 1) continue;
    int cat = it[ITEM_KIND] / 100, a = it[ITEM_ANCHOR];
    if (cat >= 2 && cat <= 4 && a >= 0 && a < ITEM_MAX) {
      enum { SLIDE_FRAMES = 12, SLIDE_DIV = 10 };
      it[ITEM_SLIDE] = SLIDE_FRAMES;
      it[ITEM_DX] = (it[ITEM_STATE] + item[a][ITEM_X] - it[ITEM_X]) / SLIDE_DIV;
      it[ITEM_DY] = (it[ITEM_STATE2] + item[a][ITEM_Y] - it[ITEM_Y]) / SLIDE_DIV;
    }
    int& kind = it[ITEM_KIND];
    if (kind >= ITEM_LAUNCH_UP && kind <= ITEM_LAUNCH_LEFT) {
      kind += angle == 270 ? 1 : -1;
      if (kind > ITEM_LAUNCH_LEFT) kind -= 4;
      if (kind < ITEM_LAUNCH_UP) kind += 4;
    }
  }

  for (auto& e : enemy)
    if (e[ENEMY_ALIVE] == 1) turn_cell(&e[ENEMY_X], &e[ENEMY_Y], angle, CELL / 2);

  for (auto& p : pshotf2) {
    if (p[PSF2_ALIVE] == 0) continue;
    int32_t x = p[PSF2_X] >> FIX_SHIFT, y = p[PSF2_Y] >> FIX_SHIFT;
    turn_cell(&x, &y, angle, CELL / 2);
    p[PSF2_X] = static_cast<int32_t>(static_cast<int64_t>(x) * FIX_ONE);
    p[PSF2_Y] = static_cast<int32_t>(static_cast<int64_t>(y) * FIX_ONE);
  }
}
