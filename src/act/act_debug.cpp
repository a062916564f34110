// Debug overlay: a column of internal numbers drawn over the stage when DebugDisp is on.
#include "act/act.h"

#include <cstdint>

#include "kit/dconv.h"
#include "kit/function.h"
#include "shell/init.h"

enum { DEBUG_X = 10, DEBUG_Y0 = 10, DEBUG_DY = 10, DEBUG_DIGITS = 8, DIGIT_W = 10, DIGIT_H = 8, ATAN_SCALE = 256 };

void debugdisp() {
  if (g_DebugDisp == 0) return;
  int32_t last = player[PLAYER_LAST_SNACK_TIMER], cut = player[PLAYER_CUTIN_TIMER];
  // The last two rows feed the same two timers to funcTan2 and, scaled by 256 and narrowed to 16
  // bits, to MOTatan, so both results show one above the other.
  const int32_t values[] = {
    player[PLAYER_CUTIN_KIND],
    snack_count,
    player[PLAYER_VIEW_ANGLE],
    player[PLAYER_TARGET_ANGLE],
    map_rot_info,
    funcTan2(last, cut),
    static_cast<int16_t>(MOTatan(last * ATAN_SCALE, cut * ATAN_SCALE)),
  };
  int y = DEBUG_Y0;
  // Each value gets its own eight-digit row, 10 pixels below the last: the seven rows run from y
  // 10 to y 70.
  for (int32_t v : values) {
    BltNumericImage(v, DEBUG_DIGITS, DEBUG_X, y, SLOT_FONT, 0, 0, DIGIT_W, DIGIT_H);
    y += DEBUG_DY;
  }
}
