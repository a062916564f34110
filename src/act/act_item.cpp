// Items and map objects: the item table, placement, the collision queries the player
// and the push blocks make against items, the per-frame item pass and the ropes.
#include "act/act.h"

#include "kit/act_gfx.h"
#include "kit/function.h"
#include "kit/util_snd.h"

const int32_t item_data[3] = {32, 50, 20};
int32_t item[ITEM_MAX][ITEM_STRIDE];
int32_t one_event;

enum ItemCategory {
  CAT_DECOR = 0, CAT_ANCHOR = 1, CAT_PLATFORM = 2, CAT_BLOCK = 3, CAT_CARRIER = 4,
  CAT_SWITCH = 5, CAT_GATE_CLOSED = 6, CAT_GATE_OPEN = 7, CAT_PANEL = 10,
};
enum {
  KIND_UNIT = 100,          // kind = category x 100 + variant
  NO_ANCHOR_YET = -1, NO_ANCHOR = -2,
  NO_CARRIED_YET = -1, NO_CARRIED = -2,
  SLIDE_PLACE = 1,          // the slide step that puts the item exactly in place
  PUSH_RESTING = ITEM_PUSH_RESTING,        // push block state: resting on something
  PUSH_FIRST_FALL = -1,     // push block state when its support goes
  PUSH_LEVEL_STEP = 3, PUSH_LEVEL_MIN = -4, PUSH_FALL_K = 20,
  PUSH_PHASES = 10,         // state2 runs 0..9
  PUSH_GONE_Y = -13,        // a block below this has left the map
  LAUNCH_LEVEL = 7,         // vertical speed level of a launcher jump
  LAUNCH_PUSH = 20,
  ROPE_WHITE = 255,
  ITEM_SOLID_TILE = 101,    // what a probe reads inside a solid item
  FIX_ONE = 65536,          // 1.0 in 16.16 fixed point
};

static int category(const int32_t* it) { return it[ITEM_KIND] / KIND_UNIT; }
static int variant(const int32_t* it) { return it[ITEM_KIND] % KIND_UNIT; }
static int in(int v, int lo, int hi) { return v >= lo && v <= hi; }
static int is_hanging(int cat) { return cat == CAT_PLATFORM || cat == CAT_BLOCK || cat == CAT_CARRIER; }
static int valid_item(int n) { return n >= 0 && n < ITEM_MAX; }

// Left and right edges of the player's hit span.
static int box_l() { return player[PLAYER_X] + char_size[CS_LEFT]; }
static int box_r() { return player[PLAYER_X] + char_size[CS_RIGHT]; }

// Solidity of an item for each query.
static int floor_item(const int32_t* it) {
  int c = category(it);
  return c == CAT_PLATFORM || c == CAT_BLOCK || c == CAT_GATE_CLOSED || it[ITEM_KIND] == ITEM_PUSH_BLOCK;
}
static int solid_item(const int32_t* it) {
  int c = category(it);
  return c == CAT_BLOCK || c == CAT_GATE_CLOSED || it[ITEM_KIND] == ITEM_PUSH_BLOCK;
}

// Tiles that hold a push block up, and tiles a pushed block sticks against.
static int holds_block(int v) { return in(v, 100, 299) || in(v, 600, 619); }
static int stops_block(int v) { return in(v, 100, 119) || in(v, 200, 219); }

// Collision cell of the stored grid holding map pixel (x, y); a point above the top
// row reads row 0.
static int item_tile(int x, int y) {
  int row = MapInfo[MI_ROWS] - 1 - y / CELL;
  if (row < 0) row = 0;
  return map_cell(map1, x / CELL, row);
}

// Cell (column, stored row) of the collision grid; 0 outside it.
static int tile_at(int col, int row) { return map_cell(map1, col, row); }

void item_set(int kind, int x, int y) {
  int n = -1;
  if (kind / KIND_UNIT == CAT_SWITCH) {
    for (int i = 0; i < ITEM_MAX && n < 0; i++)
      if (item[i][ITEM_ALIVE] == 0) n = i;
  } else {
    for (int i = ITEM_MAX - 1; i >= 1 && n < 0; i--)
      if (item[i][ITEM_ALIVE] == 0) n = i;
  }
  if (n < 0) return;
  int32_t* it = item[n];
  it[ITEM_ALIVE] = 1;
  it[ITEM_X] = x;
  it[ITEM_Y] = y;
  it[ITEM_KIND] = kind;
  it[ITEM_STATE] = it[ITEM_STATE2] = it[ITEM_SLIDE] = 0;
  it[ITEM_ANCHOR] = NO_ANCHOR_YET;
  it[ITEM_DX] = it[ITEM_DY] = 0;
  it[ITEM_CARRIED] = NO_CARRIED_YET;
}

int item_up() {
  int l = box_l(), r = box_r(), py = player[PLAYER_Y];
  for (auto& it : item) {
    if (it[ITEM_ALIVE] != 1 || !floor_item(it)) continue;
    int x = it[ITEM_X], y = it[ITEM_Y];
    if (x < r && l < x + CELL && y + 27 < py + 10 && py - 1 < y + CELL) return y + CELL;
  }
  return -1;
}

int item_up2() {
  int l = box_l(), r = box_r(), py = player[PLAYER_Y];
  for (auto& it : item) {
    if (it[ITEM_ALIVE] != 1 || !solid_item(it)) continue;
    int x = it[ITEM_X], y = it[ITEM_Y];
    if (x < r && l < x + CELL && y < py + CELL + 1 && py + 20 < y + CELL) return y - CELL;
  }
  return -1;
}

int map1_item_j_Isitem(int x, int y, int n) {
  for (int i = 0; i < ITEM_MAX; i++) {
    const int32_t* it = item[i];
    if (i == n || it[ITEM_ALIVE] != 1 || !solid_item(it)) continue;
    if (it[ITEM_X] < x && x < it[ITEM_X] + CELL - 1 && it[ITEM_Y] < y && y < it[ITEM_Y] + CELL) return ITEM_SOLID_TILE;
  }
  return item_tile(x, y);
}

int map1_item_j(int x, int y) { return map1_item_j_Isitem(x, y, -1); }

int item_up_Isitem(int n) {
  if (!valid_item(n)) return -1;
  int bx = item[n][ITEM_X], by = item[n][ITEM_Y];
  for (int i = 0; i < ITEM_MAX; i++) {
    const int32_t* it = item[i];
    if (i == n || it[ITEM_ALIVE] != 1 || !floor_item(it)) continue;
    int x = it[ITEM_X], y = it[ITEM_Y];
    if (x < bx + 27 && bx + 5 < x + CELL && y + 27 < by + 10 && by - 1 < y + CELL) return y + CELL;
  }
  int py = player[PLAYER_Y];
  if (box_l() < bx + CELL && bx < box_r() && py + 27 < by + 10 && by - 1 < py + CELL) return py + CELL;
  return -1;
}

void item_jmp(int n) {
  if (!valid_item(n)) return;
  int32_t* b = item[n];
  int x = b[ITEM_X], y = b[ITEM_Y];
  int rows = MapInfo[MI_ROWS];
  int cl = (x + 5) / CELL, cr = (x + 27) / CELL, r = rows - (y + 28) / CELL;
  if (++b[ITEM_STATE2] >= PUSH_PHASES) b[ITEM_STATE2] = 0;

  if (b[ITEM_STATE] == PUSH_RESTING) {
    if ((holds_block(tile_at(cl, r)) || holds_block(tile_at(cr, r))) && y % CELL == 0) return;
    int u = item_up_Isitem(n);
    if (u != -1) {
      b[ITEM_Y] = u;
      return;
    }
    b[ITEM_STATE2] = 0;
    b[ITEM_STATE] = PUSH_FIRST_FALL;
  }

  if (b[ITEM_STATE2] == 0) {
    b[ITEM_STATE] -= PUSH_LEVEL_STEP;
    if (b[ITEM_STATE] < PUSH_LEVEL_MIN) b[ITEM_STATE] = PUSH_LEVEL_MIN;
  }
  if (x < 0 || x > MapInfo[MI_XMAX] - CELL) b[ITEM_STATE] = 0;
  int v = b[ITEM_STATE];
  int c = (x + CELL / 2) / CELL, rb = rows - (y + 28) / CELL;
  b[ITEM_Y] = y + v * v * v / PUSH_FALL_K;
  if (holds_block(tile_at(c, rb))) {
    b[ITEM_STATE] = PUSH_RESTING;
    b[ITEM_Y] = (y + 28) / CELL * CELL;
  } else {
    int u = item_up_Isitem(n);
    if (u != -1) {
      b[ITEM_Y] = u;
      b[ITEM_STATE] = PUSH_RESTING;
      return;
    }
  }
  if (b[ITEM_Y] < PUSH_GONE_Y) b[ITEM_ALIVE] = 0;
}

// The item's picture: the cell (variant, category) of the item sheet, only when
// that whole cell lies on the sheet (stage files may hold any kind).
static void draw_item(const int32_t* it) {
  int cat = category(it), var = variant(it);
  int cols = BitmapWidth(SLOT_ITEM) / CELL, rows = BitmapHeight(SLOT_ITEM) / CELL;
  if (!in(cat, 0, rows - 1) || !in(var, 0, cols - 1)) return;
  BltRect(SLOT_ITEM, it[ITEM_X] - d_x, MapInfo[MI_HEIGHT] - it[ITEM_Y] - CELL - d_y, var * CELL, cat * CELL,
          CELL, CELL);
}

static int on_screen(const int32_t* it) {
  int x = it[ITEM_X], h = MapInfo[MI_HEIGHT] - it[ITEM_Y];
  return in(x, d_x - CELL, d_x + SCREEN_W + CELL) && in(h, d_y - CELL, d_y + SCREEN_H + CELL);
}

// The player walking into push block i by move_dx: the block moves along, or, when
// it is stuck, airborne or falling, holds the player 22 pixels off its side.
static void push_block(int i) {
  int32_t* b = item[i];
  int d = player[PLAYER_MOVE_DX];
  if (d == 0) return;
  int side = d > 0 ? -char_size[CS_RIGHT] : char_size[CS_RIGHT];
  if (player[PLAYER_VSTATE] == VSTATE_GROUND && b[ITEM_STATE] == PUSH_RESTING) {
    int probe = d > 0 ? b[ITEM_X] + CELL + d : b[ITEM_X] + d;
    if (!stops_block(map1_item_j_Isitem(probe, b[ITEM_Y] + CELL / 2, i))) {
      b[ITEM_X] += d;
      player[PLAYER_PUSH] = 0;
      return;
    }
  }
  player[PLAYER_X] = b[ITEM_X] + side;
  player[PLAYER_PUSH] = 0;
}

// The player inside an item: turn panels (once per entry) and launchers (every frame).
static void enter_item(const int32_t* it) {
  int kind = it[ITEM_KIND];
  if (one_event == 0) {
    one_event = 1;
    if (kind == ITEM_TURN_CW) rot_start(270);
    else if (kind == ITEM_TURN_CCW) rot_start(90);
  }
  if (kind == ITEM_LAUNCH_UP) {
    soundPlaySe(SE_JUMP);
    player[PLAYER_STATE] = PS_AIR;
    player[PLAYER_ANIM_TICK] = player[PLAYER_ANIM_FRAME] = 0;
    player[PLAYER_VSTATE] = LAUNCH_LEVEL;
    player[PLAYER_JUMP_PHASE] = 0;
    player[PLAYER_JUMP_HELD] = 1;
  } else if (kind == ITEM_LAUNCH_RIGHT || kind == ITEM_LAUNCH_LEFT) {
    soundPlaySe(SE_JUMP);
    player[PLAYER_PUSH] = kind == ITEM_LAUNCH_RIGHT ? LAUNCH_PUSH : -LAUNCH_PUSH;
  }
}

static void hanging(int32_t* it) {
  if (it[ITEM_ANCHOR] == NO_ANCHOR_YET) {
    it[ITEM_ANCHOR] = NO_ANCHOR;
    for (int j = 0; j < ITEM_MAX; j++) {
      const int32_t* a = item[j];
      if (a[ITEM_ALIVE] != 1 || category(a) != CAT_ANCHOR || variant(a) != variant(it)) continue;
      it[ITEM_ANCHOR] = j;
      it[ITEM_STATE] = it[ITEM_X] - a[ITEM_X];
      it[ITEM_STATE2] = it[ITEM_Y] - a[ITEM_Y];
      break;
    }
    if (category(it) == CAT_CARRIER && it[ITEM_CARRIED] == NO_CARRIED_YET) {
      it[ITEM_CARRIED] = NO_CARRIED;
      for (int e = 0; e < ENEMY_MAX; e++)
        if (enemy[e][ENEMY_ALIVE] == 1 && enemy[e][ENEMY_X] == it[ITEM_X] && enemy[e][ENEMY_Y] == it[ITEM_Y])
          it[ITEM_CARRIED] = e;
    }
    return;
  }
  int a = it[ITEM_ANCHOR];
  if (!valid_item(a) || it[ITEM_SLIDE] <= 0) return;
  int nx = it[ITEM_X] + it[ITEM_DX], ny = it[ITEM_Y] + it[ITEM_DY];
  int py = player[PLAYER_Y];
  if (category(it) == CAT_BLOCK && nx <= box_r() && box_l() < nx + CELL && ny < py + CELL && py < ny + CELL) return;
  it[ITEM_X] = nx;
  it[ITEM_Y] = ny;
  if (--it[ITEM_SLIDE] == SLIDE_PLACE) {
    it[ITEM_X] = item[a][ITEM_X] + it[ITEM_STATE];
    it[ITEM_Y] = item[a][ITEM_Y] + it[ITEM_STATE2];
    it[ITEM_SLIDE] = 0;
  }
  int e = it[ITEM_CARRIED];
  if (e >= 0 && e < ENEMY_MAX) {
    enemy[e][ENEMY_X] = it[ITEM_X];
    enemy[e][ENEMY_Y] = it[ITEM_Y];
  }
}

int item_player_inside(int i) {
  // The inner box: the item's cell narrowed by the player's hit span.
  const int32_t* it = item[i];
  int x = it[ITEM_X], y = it[ITEM_Y], py = player[PLAYER_Y];
  int l = char_size[CS_LEFT], r = char_size[CS_RIGHT];
  return x + l <= box_r() && box_l() < x + r && y + 10 < py + 22 && py + 5 < y + 22;
}

static int player_contact(const int32_t* it) {
  int x = it[ITEM_X], y = it[ITEM_Y], py = player[PLAYER_Y];
  return x <= box_r() && box_l() < x + CELL && y < py + 22 && py + 5 < y + CELL;
}

static void switch_update(int32_t* it) {
  int pressed = sn == SN_PLAY && player_contact(it);
  int x = it[ITEM_X], y = it[ITEM_Y];
  for (int j = 0; j < ITEM_MAX && !pressed; j++) {
    const int32_t* o = item[j];
    if (o[ITEM_ALIVE] != 1 || (o[ITEM_KIND] != ITEM_PUSH_BLOCK && !is_hanging(category(o)))) continue;
    if (o[ITEM_X] < x + CELL && x < o[ITEM_X] + CELL && o[ITEM_Y] < y + CELL && y < o[ITEM_Y] + CELL) pressed = 1;
  }
  if (pressed) {
    if (it[ITEM_STATE] == 0) soundPlaySe(SE_SWITCH);
    it[ITEM_STATE] = 1;
  } else {
    it[ITEM_STATE] = 0;
  }
}

static void gate_update(int32_t* it) {
  int v = variant(it);
  it[ITEM_KIND] = CAT_GATE_CLOSED * KIND_UNIT + v;
  for (auto& s : item)
    if (s[ITEM_ALIVE] == 1 && category(s) == CAT_SWITCH && variant(s) == v && s[ITEM_STATE] != 0)
      it[ITEM_KIND] = CAT_GATE_OPEN * KIND_UNIT + v;
}

void item_disp() {
  int touched = 0;
  for (int i = 0; i < ITEM_MAX; i++) {
    int32_t* it = item[i];
    if (it[ITEM_ALIVE] != 1) continue;
    if (bak_alldrow == 1 || on_screen(it)) draw_item(it);

    if (sn == SN_PLAY && player_contact(it)) {
      touched = 1;
      if (it[ITEM_KIND] == ITEM_PUSH_BLOCK) push_block(i);
    }
    if (sn == SN_PLAY && item_player_inside(i)) enter_item(it);

    if (sn != SN_PLAY && sn != SN_VIEWER) continue;
    int cat = category(it);
    if (is_hanging(cat)) hanging(it);
    else if (cat == CAT_SWITCH) switch_update(it);
    else if (cat == CAT_GATE_CLOSED || cat == CAT_GATE_OPEN) gate_update(it);
    else if (it[ITEM_KIND] == ITEM_PUSH_BLOCK && gameflag[GF_MAP_VIEW] == 0) item_jmp(i);
  }
  if (!touched && sn == SN_PLAY) one_event = 0;
}

// Screen point of an item's centre, in pixels.
static void centre(const int32_t* it, int* x, int* y) {
  *x = it[ITEM_X] + CELL / 2 - d_x;
  *y = MapInfo[MI_HEIGHT] - it[ITEM_Y] - CELL - d_y + CELL / 2 - 1;
}

// Whether a rope between two screen points can draw nothing: both ends lie beyond the
// same edge of the 320x240 area that lines are drawn into, by more than the pixel of
// its thickness. Saves walking the ropes of items far off the screen.
static int rope_unseen(int x1, int y1, int x2, int y2) {
  return (x1 < -1 && x2 < -1) || (x1 > SCREEN_W && x2 > SCREEN_W) || (y1 < -1 && y2 < -1) ||
         (y1 > SCREEN_H && y2 > SCREEN_H);
}

void item_line() {
  int white = MapSlotColor(SLOT_PALETTE, ROPE_WHITE, ROPE_WHITE, ROPE_WHITE);
  if (white < 0) return;
  for (auto& it : item) {
    int a = it[ITEM_ANCHOR];
    if (it[ITEM_ALIVE] != 1 || !is_hanging(category(it)) || !valid_item(a)) continue;
    int x1, y1, x2, y2;
    centre(it, &x1, &y1);
    centre(item[a], &x2, &y2);
    if (rope_unseen(x1, y1, x2, y2)) continue;
    drawGRPline(x1 * FIX_ONE, y1 * FIX_ONE, x2 * FIX_ONE, y2 * FIX_ONE, white);
  }
}
