// The shipped tutorial: from the title's tutorial row, the recorded run of world 0
// stage 1 that the build made plays back to its clear. It has to teach through the
// stage itself: it catches one snack before turning the stage and the other after,
// and the sign tiles of the decoration layer are drawn at their cells, upright
// whichever way the stage has turned.
#include <gtest/gtest.h>

#include <string>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/harness.h"

namespace {

// Sign tiles of the decoration sheet's class-1 row (values 132..139).
constexpr int kSignFirst = 132, kSignLast = 139;
constexpr int kSignJump = 134, kSignHold = 135;
constexpr int kCapX0 = 6, kCapX1 = 26, kCapY0 = 3, kCapY1 = 18;  // a key cap's face

struct Watch {
  std::vector<Press> presses;
  int caughtBeforeTurn = 0, caughtAfterTurn = 0, lastCount = -1, maxTurns = 0;
  int signsChecked[4] = {0, 0, 0, 0};  // per orientation
  int signsWrong = 0;
};

// Compares every sign cell that lies wholly on screen, clear of the heads-up
// display's strips and panels and of the player, with its tile of the decoration
// sheet: the sheet's row for the current turn, and the upright row, must both show
// what is drawn (three pixels in four: a catch's sparkles, placed by rand(), may fly over a
// sign, and the jump and hold signs' caps are left out as the game letters them).
void check_signs(Watch* w) {
  for (int r = 0; r < 75; r++)
    for (int c = 0; c < 75; c++) {
      int v = map2[100 * r + c];
      if (v < kSignFirst || v > kSignLast) continue;
      int sx = 32 * c - d_x, sy = 32 * r - d_y;
      if (sx < 0 || sx + 32 > 240 || sy < 12 || sy + 32 > 140) continue;
      if (sx < 176 && sx + 32 > 144 && sy < 136 && sy + 32 > 104) continue;  // under the player
      int opaque = 0, same = 0;
      // the jump and hold signs' caps carry the bound key's name, drawn by the game
      const bool keyCap = v == kSignJump || v == kSignHold;
      for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
          if (keyCap && x >= kCapX0 && x < kCapX1 && y >= kCapY0 && y < kCapY1) continue;
          int tx = 32 * (v - 100) + x;
          int now = SlotPixel(SLOT_MAPTILE2, tx, 160 + 32 * map_rot_info + y);
          int upright = SlotPixel(SLOT_MAPTILE2, tx, 160 + y);
          if (now <= 0) continue;
          opaque++;
          same += now == upright && ScreenPixel(sx + x, sy + y) == now;
        }
      if (opaque < 100 || same * 4 < opaque * 3) w->signsWrong++;
      w->signsChecked[map_rot_info]++;
    }
}

void on_frame(int frame, ScriptDevices* dev, void* user) {
  Watch* w = static_cast<Watch*>(user);
  HoldPresses(w->presses, frame, dev);
  if (g_scene != SCENE_ACT || stage != 0 || sn != SN_PLAY) return;
  if (w->lastCount >= 0 && snack_count < w->lastCount) {
    if (Jump_counts == 0) w->caughtBeforeTurn += w->lastCount - snack_count;
    else w->caughtAfterTurn += w->lastCount - snack_count;
  }
  w->lastCount = snack_count;
  if (Jump_counts > w->maxTurns) w->maxTurns = Jump_counts;
  if (frame % 20 == 0) check_signs(w);
}

TEST(Tutorial, TheShippedRecordingWalksJumpsCatchesTurnsAndCatchesAgainUnderItsSigns) {
  const std::string shipped = std::string(TG_RUNTIME_DIR) + "/replay/0/replay_data_1.dat";
  auto bytes = ReadFileBytes(shipped);
  if (bytes.empty()) GTEST_SKIP() << "no tutorial recording in the data tree";
  TestDir dir;
  WriteFileBytes("replay/0/replay_data_1.dat", bytes.data(), bytes.size());
  WriteFileBytes("replay/0/replay_data_j1.dat", bytes.data(), bytes.size());
  // Skip the logo, step down to the tutorial row, choose it; the quick-start
  // switch is off, so the banner runs its full length before the play-back.
  Watch w;
  w.presses = {{5, 5, KEY_OK}};
  for (int i = 0; i < 4; i++) w.presses.push_back({40 + 10 * i, 40 + 10 * i, KEY_DOWN});
  w.presses.push_back({100, 100, KEY_OK});
  ScriptPresses(w.presses);
  ScriptOnFrame(on_frame, &w);
  ScriptQuitAt(1500);
  char arg0[] = "tumblegate";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(SDL_main(1, argv), 0);
  EXPECT_EQ(stage, 0) << "the run was world 0";
  EXPECT_EQ(play_time[PT_PACKED], 1001146) << "cleared at 00:11:46 as recorded";
  EXPECT_EQ(w.caughtBeforeTurn, 1) << "a snack caught by walking and jumping";
  EXPECT_EQ(w.maxTurns, 1) << "one turn against the wall";
  EXPECT_EQ(w.caughtAfterTurn, 1) << "the high snack caught on the wall turned floor";
  EXPECT_GT(w.signsChecked[0], 5) << "signs in view before the turn";
  EXPECT_GT(w.signsChecked[1], 2) << "signs in view after the turn";
  EXPECT_EQ(w.signsWrong, 0);
}

}  // namespace
