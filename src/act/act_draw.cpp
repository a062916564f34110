// Stage drawing and heads-up display: camera, background, the two tile passes, the
// player with its pop-ups, snack counter, HUD, and the map viewer's free camera.
#include "act/act.h"

#include <algorithm>

#include "kit/act_gfx.h"
#include "kit/dconv.h"
#include "kit/function.h"
#include "shell/init.h"
#include "shell/keylabel.h"
#include "shell/records.h"
#include "shell/stagelook.h"

int32_t d_x, d_y;
int32_t dp_x, dp_y;

enum {
  DP_X = PLAYER_SCREEN_X, DP_Y = PLAYER_SCREEN_Y, CAM_Y = 136,
  VIEW_MARGIN = 32, VIEW_W = 352, VIEW_H = 272,
  ROW_CLASS1 = 160, ROW_CLASS3 = 288,
  DIGIT_W = 10, DIGIT_H = 8, STRIP_W = 100, STRIP_H = 8,
  LAST_SNACK_FRAMES = 180,
  VIEWER_STEP = 2,
  SHEET_X_MAX = 32767 - 32,   // source x beyond this would wrap in the blitter
  DECO_SIGN_FIRST = 132, DECO_SIGN_LAST = 148,   // decoration values of the sign tiles
  DECO_SIGN_JUMP = 134, DECO_SIGN_HOLD = 135,    // the signs with the jump and rotate keys
  SIGN_CAP_X = 16, SIGN_CAP_Y = 10,              // centre of a sign's key cap in its cell
};

static int in(int v, int lo, int hi) { return v >= lo && v <= hi; }

static void strip(int y, int dx, int dy) { BltRect(SLOT_FONT, dx, dy, 0, y, STRIP_W, STRIP_H); }
static void digits(int32_t v, int n, int x, int y) { BltNumericImage(v, n, x, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H); }
static void digits2(int32_t v, int n, int x, int y) { BltNumericImage2(v, n, x, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H); }

void bg_disp() {
  d_x = player[PLAYER_X] - DP_X;
  d_y = MapInfo[MI_HEIGHT] - player[PLAYER_Y] - CAM_Y;
  Blt(SLOT_BG, 0, 0);
}

// The columns and rows of the play field a tile pass visits: the whole field for the
// snapshot, else the cells inside the visible window; of those, only the cells that
// overlap the drawing target's clip rectangle, as the others would draw nothing.
static void visible_range(int* c0, int* c1, int* r0, int* r1) {
  int n = MapInfo[MI_ROWS];
  auto lo = [](int v) { return v <= 0 ? 0 : (v + CELL - 1) / CELL; };   // 32c >= v
  auto hi = [](int v) { return v < 0 ? -1 : v / CELL; };                 // 32c <= v
  if (bak_alldrow == 1) {
    *c0 = *r0 = 0;
    *c1 = *r1 = n - 1;
  } else {
    *c0 = lo(d_x - VIEW_MARGIN);
    *c1 = hi(d_x + VIEW_W);
    *r0 = lo(d_y - VIEW_MARGIN);
    *r1 = hi(d_y + VIEW_H);
  }
  // Cells at 32c - d_x overlap the clip [x, x + w) when 32c > x + d_x - 32 and
  // 32c < x + w + d_x. Far-off cameras are left alone: their blit places wrap.
  enum { NEAR = 16384 };
  int x, y, w, h;
  GetDrawClip(&x, &y, &w, &h);
  if (w > 0 && h > 0 && d_x > -NEAR && d_x < NEAR && d_y > -NEAR && d_y < NEAR) {
    *c0 = std::max(*c0, lo(x + d_x - CELL + 1));
    *c1 = std::min(*c1, hi(x + w - 1 + d_x));
    *r0 = std::max(*r0, lo(y + d_y - CELL + 1));
    *r1 = std::min(*r1, hi(y + h - 1 + d_y));
  }
  if (*c1 > n - 1) *c1 = n - 1;
  if (*r1 > n - 1) *r1 = n - 1;
}

static void tile(int slot, int c, int r, int sx, int sy) {
  if (sx < 0 || sx > SHEET_X_MAX) return;
  BltRect(slot, CELL * c - d_x, CELL * r - d_y, sx, sy, CELL, CELL);
}

// The tile passes only draw: without a drawing target (headless tools) they are skipped.
void bakdisp1() {
  if (!g_screen) return;
  int c0, c1, r0, r1, q = map_rot_info;
  visible_range(&c0, &c1, &r0, &r1);
  for (int c = c0; c <= c1; c++) {
    for (int r = r0; r <= r1; r++) {
      int v = map1[MAP_STRIDE * r + c];
      if (in(v, 100, 219)) tile(SLOT_MAPTILE1, c, r, 0, 0);
      else if (in(v, 300, 399)) tile(SLOT_MAPTILE1, c, r, CELL * (v - 300), ROW_CLASS3 + CELL * q);
    }
  }
}

// A sign's cell at screen (x, y) would run under the HUD: the strips along the top
// and the bottom or the portrait frame. Such a sign is left out until the camera
// brings it clear, so a hint never hides what the HUD says (nor the HUD the hint).
static int sign_under_hud(int x, int y) {
  enum { HUD_TOP = 12, HUD_BOTTOM = 218, FRAME_X = 256, FRAME_Y = 160 };
  return y < HUD_TOP || y + CELL > HUD_BOTTOM || (x + CELL > FRAME_X && y + CELL > FRAME_Y);
}

void bakdisp2() {
  if (!g_screen) return;
  int c0, c1, r0, r1, q = map_rot_info;
  visible_range(&c0, &c1, &r0, &r1);
  int64_t shift = 2 * static_cast<int64_t>(map_data[INFO_TILESET]) - 2;
  if (shift < -100 || shift > 1000) shift = 1000;  // a hostile tile set draws nothing
  for (int c = c0; c <= c1; c++) {
    for (int r = r0; r <= r1; r++) {
      int v = map1[MAP_STRIDE * r + c];
      if (in(v, 100, 199)) tile(SLOT_MAPTILE1, c, r, CELL * (v - 100 + static_cast<int>(shift)), ROW_CLASS1 + CELL * q);
      int w = map2[MAP_STRIDE * r + c];
      if (in(w, DECO_SIGN_FIRST, DECO_SIGN_LAST) && bak_alldrow != 1 && sign_under_hud(CELL * c - d_x, CELL * r - d_y))
        continue;
      if (in(w, 100, 199)) tile(SLOT_MAPTILE2, c, r, CELL * (w - 100), ROW_CLASS1 + CELL * q);
      if (w == DECO_SIGN_JUMP || w == DECO_SIGN_HOLD)
        key_label_draw(SLOT_KEYFONT, gameflag[w == DECO_SIGN_JUMP ? GF_BIND_JUMP : GF_BIND_ROTATE],
                       CELL * c - d_x + SIGN_CAP_X, CELL * r - d_y + SIGN_CAP_Y, 0);
      else if (in(w, 300, 399)) tile(SLOT_MAPTILE2, c, r, CELL * (w - 300), ROW_CLASS3 + CELL * q);
    }
  }
}

static int sprite_row() {
  switch (player[PLAYER_STATE]) {
    case PS_STAND: return 0;
    case PS_WALK: return 1;
    case PS_ROTATE: return 3;
    case PS_AIR: return player[PLAYER_VSTATE] >= 0 ? 2 : 7;
    case PS_DOWN: return 5;
    case PS_CLEAR: return 8;
    default: return player[PLAYER_ANIM_ROW];
  }
}

void playerdisp() {
  int32_t* p = player;
  if (++p[PLAYER_ANIM_TICK] >= p[PLAYER_ANIM_PERIOD]) {
    p[PLAYER_ANIM_TICK] = 0;
    if (++p[PLAYER_ANIM_FRAME] >= char_size[CS_FRAMES]) {
      switch (p[PLAYER_STATE]) {
        case PS_AIR: p[PLAYER_ANIM_FRAME] = 4; break;
        case PS_DOWN: p[PLAYER_ANIM_FRAME] = 7; break;
        case PS_CLEAR: p[PLAYER_ANIM_FRAME] = 4; break;
        default: p[PLAYER_ANIM_FRAME] = 0; break;
      }
    }
  }
  switch (p[PLAYER_STATE]) {
    case PS_STAND: case PS_WALK: case PS_CLEAR: p[PLAYER_ANIM_PERIOD] = 10; break;
    case PS_ROTATE: case PS_AIR: p[PLAYER_ANIM_PERIOD] = 5; break;
    default: break;
  }
  dp_x = DP_X;
  dp_y = DP_Y;
  p[PLAYER_ANIM_ROW] = sprite_row();
  if (gameflag[GF_MAP_VIEW] != 0) return;

  if (p[PLAYER_INVINCIBLE] % 2 == 0) {
    int facing = p[PLAYER_FACING] == 1 ? 1 : 0;
    BltRect(SLOT_PLAYER, DP_X, DP_Y, CELL * p[PLAYER_ANIM_FRAME], CELL * (facing + 2 * p[PLAYER_ANIM_ROW]), CELL, CELL);
  }
  if (p[PLAYER_LAST_SNACK_TIMER] > 0) {
    p[PLAYER_LAST_SNACK_TIMER]--;
    BltRect(SLOT_FONT, 114, 140, 0, 160, STRIP_W, STRIP_H);
  }
  if (p[PLAYER_SECRET_TIMER] > 0) {
    p[PLAYER_SECRET_TIMER]--;
    BltRect(SLOT_FONT, 114, 150, 0, 184, 200, 16);
  }
  if (p[PLAYER_WALL_SIDE] == WALL_LEFT) BltRect(SLOT_ATKF, 112, 104, 0, 80, CELL, CELL);
  else if (p[PLAYER_WALL_SIDE] == WALL_RIGHT) BltRect(SLOT_ATKF, 176, 104, 32, 80, CELL, CELL);
}

void snack_counter_disp() {
  int count = 0;
  for (auto& e : enemy)
    if (e[ENEMY_ALIVE] == 1 && e[ENEMY_CATEGORY] != SECRET_CATEGORY) count++;
  if (count != snack_count) {
    if (count == 1) player[PLAYER_LAST_SNACK_TIMER] = LAST_SNACK_FRAMES;
    else if (count == 0) player[PLAYER_LAST_SNACK_TIMER] = 0;
  }
  snack_count = count;
  strip(72, 105, 2);
  digits2(snack_count, 2, 155, 2);
}

// Source of the replayed-pad picture by the replayed direction keys.
static void pad_source(int* sx, int* sy) {
  int l = replay_load_key[RK_LEFT], r = replay_load_key[RK_RIGHT];
  int u = replay_load_key[RK_UP], d = replay_load_key[RK_DOWN];
  static const int kPad[3][3][2] = {
    // none, up, down
    {{0, 0}, {64, 0}, {128, 0}},       // no side
    {{128, 64}, {256, 0}, {192, 64}},  // left
    {{64, 64}, {192, 0}, {256, 64}},   // right
  };
  int side = l ? 1 : r ? 2 : 0;
  int vert = u ? 1 : d ? 2 : 0;
  *sx = kPad[side][vert][0];
  *sy = kPad[side][vert][1];
}

static void replay_hud() {
  // The rotate and jump keys have pictures of their own (rows 128 and 160), so a
  // watcher can tell which button the run is pressing.
  enum { PAD = 64, ROTATE_SRC_Y = 128, JUMP_SRC_Y = 160, CAP_X = 16, CAP_Y = 11 };
  if (stage != 0) strip(32, 10, 15);
  int sx, sy;
  pad_source(&sx, &sy);
  BltRect(SLOT_INPUT, 10, 150, sx, sy, PAD, PAD);
  const int rot = replay_load_key[RK_ROTATE] ? 1 : 0, jump = replay_load_key[RK_JUMP_HELD] ? 1 : 0;
  BltRect(SLOT_INPUT, 90, 190, rot * CELL, ROTATE_SRC_Y, CELL, CELL);
  BltRect(SLOT_INPUT, 130, 190, jump * CELL, JUMP_SRC_Y, CELL, CELL);
  // the caps are blank: they carry the names of the keys bound (a held key sits a
  // pixel lower)
  key_label_draw(SLOT_KEYFONT, gameflag[GF_BIND_ROTATE], 90 + CAP_X, 190 + CAP_Y + rot, rot);
  key_label_draw(SLOT_KEYFONT, gameflag[GF_BIND_JUMP], 130 + CAP_X, 190 + CAP_Y + jump, jump);
}

static void stage_hud(int n) {
  if (stage == 2) strip(112, 5, 220);
  else if (in(n, 1, 10)) strip(88, 5, 220);
  else if (in(n, 11, 30)) strip(96, 5, 220);
  else if (in(n, 31, 50)) strip(104, 5, 220);
  strip(40, 10, 2);
  digits2(n, 2, 70, 2);
  strip(80, 190, 2);
  digits2(Jump_counts, 2, 280, 2);

  strip(8, 50, 230);
  strip(16, 5, 230);
  strip(8, 200, 230);
  strip(24, 155, 230);
  digits(play_time[PT_MINUTES], 2, 50, 230);
  digits(play_time[PT_SECONDS], 2, 80, 230);
  digits(play_time[PT_FRAMES], 2, 110, 230);
  int bi = stage_flag_index(GF_BEST_TIME);
  record_draw_time(SLOT_FONT, bi < 0 ? RECORD_TIME_NONE : gameflag[bi], 200, 230);
}

// Stage icon, uncovered from the left as snacks are caught.
static void stage_icon(int n) {
  if (sn != SN_PLAY && sn != SN_PAUSE && sn != SN_ROTATE) return;
  if (snack_count == all_snack_count || !in(n, 1, STAGES_PER_WORLD)) return;
  int per = all_snack_count * 100 / CELL;
  if (per <= 0) return;
  int w = CELL - snack_count * 100 / per;
  if (w <= 0) return;
  if (w > CELL) w = CELL;
  int sx, sy;
  stage_icon_source(stage, n, &sx, &sy);
  BltRect(SLOT_CUTIN, 272, 176, sx, sy, w, CELL);
}

void mapdisp() {
  int n = stage_no();
  if (gameflag[GF_MAP_VIEW] != 0) BltRect(SLOT_FONT, 10, 15, 0, 136, STRIP_W, 24);
  // The replayed pad rests once the run is cleared: the clear's texts take its place.
  if (gameflag[GF_REPLAY_PLAY] == 1 && sn != SN_CLEAR) replay_hud();
  if (stage == 0) {
    strip(80, 190, 2);
    digits2(Jump_counts, 2, 280, 2);
  } else {
    stage_hud(n);
  }
  BltRect(SLOT_HOUKOU, 280, 122, CELL * map_rot_info, 0, CELL, CELL);
  BltRect(SLOT_CUTIN, 240, 144, 0, 64, 96, 96);
  stage_icon(n);
  int& cut = player[PLAYER_CUTIN_TIMER];
  if (cut > 0) {
    enum { CUTIN_SIDE = 64, CUTIN_X = 256, CUTIN_Y = 156, CUTIN_STAY = 60 };
    int k = cut > CUTIN_STAY - 1 ? cut - CUTIN_STAY : 0;
    int kind = player[PLAYER_CUTIN_KIND];
    if (in(kind, 0, 2)) BltRect(SLOT_CUTIN, k * k + CUTIN_X, CUTIN_Y, CUTIN_SIDE * kind, 0, CUTIN_SIDE, CUTIN_SIDE);
    cut--;
  }
}

void mapviwe_keys() {
  int32_t* p = player;
  if (IsPressKey(gameflag[GF_BIND_UP])) p[PLAYER_Y] += VIEWER_STEP;
  if (IsPressKey(gameflag[GF_BIND_DOWN])) p[PLAYER_Y] -= VIEWER_STEP;
  if (IsPressKey(gameflag[GF_BIND_LEFT])) p[PLAYER_X] -= VIEWER_STEP;
  if (IsPressKey(gameflag[GF_BIND_RIGHT])) p[PLAYER_X] += VIEWER_STEP;
  int xmax = MapInfo[MI_XMAX] - CELL, ymax = MapInfo[MI_HEIGHT] - CELL;
  if (p[PLAYER_X] < 0) p[PLAYER_X] = 0;
  if (p[PLAYER_X] > xmax) p[PLAYER_X] = xmax;
  if (p[PLAYER_Y] < 0) p[PLAYER_Y] = 0;
  if (p[PLAYER_Y] > ymax) p[PLAYER_Y] = ymax;
  if (IsPushOKKey() || IsPushCancelKey()) {
    g_scene = SCENE_TITLE;
    sn = SN_LEAVE;
  }
}
