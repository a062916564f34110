// Snacks: the enemy table, placement and counting, the per-frame pass that draws the
// snacks, turns them with the map near the screen, catches them and starts the clear.
#include "act/act.h"

#include <cstdlib>
#include <cstring>

#include "kit/function.h"
#include "kit/util_snd.h"

// A fixed table of snack rows. enm_set fills a row at placement and counts the normal snacks.
// enm_disp, once per frame, draws each live snack, turns those near the camera with the stage,
// catches a snack on contact, and switches to the clear once no normal snack remains. A catch
// feeds both effect pools. Secret snacks stay out of the count and only show or catch while
// snack_count is 1.
const int32_t enm_data[3] = {0, 30, 30};
int32_t enemy[ENEMY_MAX][ENEMY_STRIDE];
int32_t snack_count;
int32_t all_snack_count;
int32_t secretitemget;

enum {
  KIND_UNIT = 100,
  BAND_W = 128,                 // one category's band on the snack sheet
  LAST_DRAWN_CATEGORY = 6,      // the sheet holds categories 1..6
  SECRET_FRAMES = 180, CUTIN_FRAMES = 70, CUTIN_KINDS = 3,
  FLY_FROM_X = 160, FLY_FROM_Y = 120,
  CATCH_SPARKS = 0,
  // The activity window around the screen, in map pixels from the camera.
  ACTIVE_LEFT = 384, ACTIVE_RIGHT = 704, ACTIVE_UP = 304, ACTIVE_DOWN = 544,
};

static int in(int v, int lo, int hi) { return v >= lo && v <= hi; }

int enm_cell(int category, int variant, int orient, int* sx, int* sy) {
  // Returns 0 without writing sx or sy when the cell lies off the sheet. For example, category 3
  // with orientation 1 reads x = 2*128 + CELL.
  if (!in(category, 1, LAST_DRAWN_CATEGORY) || !in(orient, 0, BAND_W / CELL - 1) || variant < 0) return 0;
  int x = (category - 1) * BAND_W + orient * CELL;
  if (variant >= BitmapHeight(SLOT_ENEMY) / CELL || x + CELL > BitmapWidth(SLOT_ENEMY)) return 0;
  *sx = x;
  *sy = variant * CELL;
  return 1;
}

void enm_set(int kind, int x, int y) {
  for (auto& e : enemy) {
    if (e[ENEMY_ALIVE] != 0) continue;
    memset(e, 0, sizeof e);
    e[ENEMY_ALIVE] = 1;
    e[ENEMY_X] = e[ENEMY_X0] = x;
    e[ENEMY_Y] = e[ENEMY_Y0] = y;
    e[ENEMY_CATEGORY] = kind / KIND_UNIT;
    e[ENEMY_VARIANT] = kind % KIND_UNIT;
    e[ENEMY_SET1] = e[ENEMY_SET2] = 1;
    e[ENEMY_KIND] = kind;
    // A full table drops the snack before this count, so all_snack_count only counts snacks that
    // got a row.
    if (e[ENEMY_CATEGORY] != SECRET_CATEGORY) all_snack_count++;
    return;
  }
}

void e_move(int i) {
  if (i >= 0 && i < ENEMY_MAX) enemy[i][ENEMY_ORIENT] = map_rot_info;
}

static void catch_snack(int32_t* e) {
  e[ENEMY_ALIVE] = 0;
  soundPlaySe(SE_CATCH);
  // Sparks burst at the snack's map point, since kind 0 is a map spark; the picture flies from
  // screen point (160,120).
  p_shot_f2_set(e[ENEMY_X], e[ENEMY_Y], CATCH_SPARKS);
  p_shot_f_set(FLY_FROM_X, FLY_FROM_Y, e[ENEMY_KIND]);
  if (e[ENEMY_CATEGORY] == SECRET_CATEGORY) {
    player[PLAYER_SECRET_TIMER] = SECRET_FRAMES;
    secretitemget = 1;
  }
  player[PLAYER_CUTIN_TIMER] = CUTIN_FRAMES;
  player[PLAYER_CUTIN_KIND] = rand() % CUTIN_KINDS;
}

void enm_disp() {
  int normal_alive = 0;
  int px = player[PLAYER_X], py = player[PLAYER_Y];
  for (int i = 0; i < ENEMY_MAX; i++) {
    int32_t* e = enemy[i];
    if (e[ENEMY_ALIVE] != 1) continue;
    int secret = e[ENEMY_CATEGORY] == SECRET_CATEGORY;
    if (!secret) normal_alive = 1;
    // Map y grows upward, so h measures from the map's top, on the same axis as the camera's d_y.
    int x = e[ENEMY_X], h = MapInfo[MI_HEIGHT] - e[ENEMY_Y];

    int sx, sy;
    int visible = bak_alldrow == 1 ||
                  (in(x, d_x - CELL, d_x + SCREEN_W + CELL) && in(h, d_y - CELL, d_y + SCREEN_H + CELL));
    if (visible && (!secret || snack_count == 1) &&
        enm_cell(e[ENEMY_CATEGORY], e[ENEMY_VARIANT], e[ENEMY_ORIENT], &sx, &sy))
      BltRect(SLOT_ENEMY, x - d_x, h - CELL - d_y, sx, sy, CELL, CELL);

    // The turn window reaches further right and down than left and up: with d_x = 1000 it spans x
    // 616 to 1704.
    if (in(x, d_x - ACTIVE_LEFT, d_x + ACTIVE_RIGHT) && in(h, d_y - ACTIVE_UP, d_y + ACTIVE_DOWN)) e_move(i);

    int y = e[ENEMY_Y];
    if (x + 5 < px + char_size[CS_RIGHT] && px + char_size[CS_LEFT] < x + 27 && y + 10 < py + CELL && py + 5 < y + 12 &&
        player[PLAYER_INVINCIBLE] == 0 && gameflag[GF_MAP_VIEW] == 0 && (!secret || snack_count == 1))
      catch_snack(e);
  }
  // A snack caught in this pass already set normal_alive, so the clear starts on the next call
  // after the last catch. A stage with no normal snacks clears at once.
  if (!normal_alive) {
    sn = SN_CLEAR;
    demo[0] = 0;
  }
}
