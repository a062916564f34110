// Catch and clear effects: the flying snack pictures (screen space) and the sparks
// (map space for catches, screen space for the clear screen).
#include "act/act.h"

#include <cstdlib>

#include "kit/dconv.h"
#include "kit/function.h"

int32_t pshotf[PSHOTF_MAX][PSHOTF_STRIDE];
int32_t pshotf2[PSHOTF2_MAX][PSHOTF_STRIDE];

enum {
  KIND_UNIT = 100,
  FLY_DX = 12, FLY_DY = 7, FLY_FRAMES = 10, FLY_HALF = 16,
  SPARK_HOLD = 10, SPARK_BURST = 10, SPARK_DEGREES = 360, SPARK_SPEEDS = 5,
  MAP_SPARK_ROW = 32, SCREEN_SPARK_ROW = 64,
  MAP_SPARK_LAST = 3, SCREEN_SPARK_LAST = 1,   // last animation frame
  FIX_SHIFT = 16, FIX_ONE = 1 << FIX_SHIFT,   // 16.16 fixed point
};

static int screen_spark(int kind) { return kind >= 2 && kind <= 4; }

void p_shot_f_set(int x, int y, int kind) {
  for (auto& p : pshotf) {
    if (p[PSF_ALIVE] != 0) continue;
    p[PSF_ALIVE] = 1;
    p[PSF_X] = x;
    p[PSF_Y] = y;
    p[PSF_DX] = FLY_DX;
    p[PSF_DY] = FLY_DY;
    p[PSF_KIND] = kind;
    p[PSF_AGE] = 0;
    return;
  }
}

void p_shot_f_disp() {
  for (auto& p : pshotf) {
    if (p[PSF_ALIVE] != 1) continue;
    // Movement comes before drawing, so a picture set at (160,120) first shows at (172,127) and
    // last, on its tenth frame, at (280,190), each time drawn 16 pixels up and left of that point.
    p[PSF_X] += p[PSF_DX];
    p[PSF_Y] += p[PSF_DY];
    int sx, sy;
    int kind = p[PSF_KIND];
    // A kind of 305 reads as category 3, variant 5, always in orientation 0. A kind with no cell
    // on the sheet is still moved and aged but not drawn.
    if (enm_cell(kind / KIND_UNIT, kind % KIND_UNIT, 0, &sx, &sy))
      BltRect(SLOT_ENEMY, p[PSF_X] - FLY_HALF, p[PSF_Y] - FLY_HALF, sx, sy, CELL, CELL);
    if (++p[PSF_AGE] >= FLY_FRAMES) p[PSF_ALIVE] = 0;
  }
}

void p_shot_f2_set(int x, int y, int kind) {
  // Screen kinds get one spark per call; every other kind gets a burst of ten.
  int n = screen_spark(kind) ? 1 : SPARK_BURST;
  for (int k = 0; k < n; k++) {
    // Both numbers are drawn even for a spark the full table drops.
    int a = rand() % SPARK_DEGREES;
    int s = rand() % SPARK_SPEEDS + 1;
    for (auto& p : pshotf2) {
      if (p[PSF2_ALIVE] != 0) continue;
      p[PSF2_DX] = s * funcSin(a);
      p[PSF2_DY] = s * funcCos(a);
      p[PSF2_ALIVE] = 1;
      p[PSF2_TOUCH] = 1;
      p[PSF2_FRAME] = 0;
      p[PSF2_X] = static_cast<int32_t>(static_cast<int64_t>(x) * FIX_ONE);
      p[PSF2_Y] = static_cast<int32_t>(static_cast<int64_t>(y) * FIX_ONE);
      p[PSF2_TIMER] = 0;
      p[PSF2_HOLD] = SPARK_HOLD;
      p[PSF2_KIND] = kind;
      break;
    }
  }
}

void p_shot_f2_disp() {
  for (auto& p : pshotf2) {
    if (p[PSF2_ALIVE] != 1) continue;
    int X = p[PSF2_X] >> FIX_SHIFT, Y = p[PSF2_Y] >> FIX_SHIFT;
    int frame = p[PSF2_FRAME], kind = p[PSF2_KIND];
    int screen = screen_spark(kind);
    if (screen)
      BltRect(SLOT_ATKF, X, Y - CELL, frame * CELL, kind * CELL + SCREEN_SPARK_ROW, CELL, CELL);
    else
      BltRect(SLOT_ATKF, X - d_x, MapInfo[MI_HEIGHT] - Y - CELL - d_y, frame * CELL, MAP_SPARK_ROW, CELL, CELL);
    p[PSF2_X] += p[PSF2_DX];
    p[PSF2_Y] += p[PSF2_DY];
    p[PSF2_TOUCH] = 1;
    if (++p[PSF2_TIMER] >= p[PSF2_HOLD]) {
      p[PSF2_TIMER] = 0;
      // Each animation cell is held for 10 display frames, so a map spark lives 40 frames (cells 0
      // to 3) and a screen spark lives 20 (cells 0 and 1).
      if (frame + 1 > (screen ? SCREEN_SPARK_LAST : MAP_SPARK_LAST)) p[PSF2_ALIVE] = 0;
      else p[PSF2_FRAME] = frame + 1;
    }
  }
}
