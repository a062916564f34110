// Scene 2 on scripted input with items: turn panels, launchers, push blocks, switches
// and gates, hanging items after a turn, the size of the item table, and item kinds
// from a hostile stage file.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "act/act.h"
#include "kit/act_gfx.h"
#include "kit/function.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"
#include "support/act_obj_support.h"

namespace {

const int kJump = ACT_KEY_JUMP;

int X(int col) { return 32 * col; }
int Y(int row) { return 32 * (74 - row); }

// The record holding the item placed at cell (col, row), or -1.
int ItemAt(int col, int row) {
  for (int i = 0; i < ITEM_MAX; i++)
    if (item[i][ITEM_ALIVE] == 1 && item[i][ITEM_X] == X(col) && item[i][ITEM_Y] == Y(row)) return i;
  return -1;
}

bool InsideItem(const int32_t* it) {
  int x = it[ITEM_X], y = it[ITEM_Y], px = player[PLAYER_X], py = player[PLAYER_Y];
  return x + 10 <= px + 22 && px + 10 < x + 22 && y + 10 < py + 22 && py + 5 < y + 22;
}

void RunStage(const StageFile& st, const std::vector<Press>& presses, const std::function<bool(int)>& each,
         const std::function<void()>& setup = nullptr) {
  st.write(1, 1);
  WriteSuspend(1, 1);
  RunAct(presses, each, setup);
}

// A clockwise turn panel under the player at the centre cell, which a quarter turn
// leaves in place. A wall two cells to the right becomes the floor one cell under the
// turned panel: the player drops out of it and can jump back in.
TEST(ActItem, TurnPanelTurnsOncePerEntry) {
  TestDir dir(false);
  StageFile st;
  st.start(37, 37);
  st.set(37, 38, 101);
  for (int r = 36; r <= 38; r++) st.set(39, r, 101);
  st.items[100 * 37 + 37] = ITEM_TURN_CW;
  int panel = -1, insideAfterTurn = 0, countBeforeJump = -1, rotInfo = -1, landedY = -1, eventAfterLanding = -1;
  int finalCount = -1;
  RunStage(st, {{90, 91, kJump}}, [&](int f) {
    if (f == 3) panel = ItemAt(37, 37);
    if (panel >= 0 && sn == SN_PLAY && Jump_counts == 1 && InsideItem(item[panel])) insideAfterTurn++;
    if (f == 80) {
      countBeforeJump = Jump_counts;
      rotInfo = map_rot_info;
      landedY = player[PLAYER_Y];
      eventAfterLanding = one_event;
    }
    finalCount = Jump_counts;
    return f < 150;
  });
  ASSERT_GE(panel, 0);
  EXPECT_GT(insideAfterTurn, 10);   // frames spent inside the panel after the turn
  EXPECT_EQ(countBeforeJump, 1);
  EXPECT_EQ(rotInfo, 1);            // a clockwise quarter
  EXPECT_EQ(landedY, Y(39) + 32);
  EXPECT_EQ(eventAfterLanding, 0);  // out of every contact box
  EXPECT_EQ(finalCount, 2);         // jumping back in turns the stage again
}

// The player stands in a launcher under a closed gate, which sends an up launch
// back into the launcher at once.
TEST(ActItem, LaunchersFireOnEveryFrameOfOverlap) {
  struct Case { int kind, vstate, push; bool fires; } cases[] = {
    {ITEM_LAUNCH_UP, 7, 0, true},
    {ITEM_LAUNCH_RIGHT, VSTATE_GROUND, 20, true},
    {ITEM_LAUNCH_LEFT, VSTATE_GROUND, -20, true},
    {ITEM_LAUNCH_DOWN, VSTATE_GROUND, 0, false},
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    ASSERT_TRUE(LinkSounds());
    StageFile st;
    st.floor(74);
    st.start(5, 1);
    st.items[100 * 73 + 5] = c.kind;
    st.items[100 * 72 + 5] = 601;
    std::vector<int> vstate, push, effect;
    RunStage(st, {}, [&](int f) {
      if (f >= 3) {
        vstate.push_back(player[PLAYER_VSTATE]);
        push.push_back(player[PLAYER_PUSH]);
        effect.push_back(EffectStarted(SE_JUMP));
      } else {
        EffectStarted(SE_JUMP);
      }
      return f < 12;
    });
    ASSERT_EQ(vstate.size(), 10u);
    // A sideways push carries the player out after one frame.
    int frames = c.kind == ITEM_LAUNCH_RIGHT || c.kind == ITEM_LAUNCH_LEFT ? 1 : 10;
    for (int i = 0; i < frames; i++) {
      EXPECT_EQ(vstate[i], c.vstate) << c.kind << " frame " << i;
      EXPECT_EQ(push[i], c.push) << c.kind << " frame " << i;
      EXPECT_EQ(effect[i], c.fires ? 1 : 0) << c.kind << " frame " << i;
    }
  }
}

struct PushTrace {
  std::vector<int> px, bx, vstate;
};

PushTrace PushRun(const StageFile& st, const std::vector<Press>& presses, int frames) {
  PushTrace t;
  int block = -1;
  RunStage(st, presses, [&](int f) {
    if (f == 3) block = ItemAt(7, 73);
    if (f >= 3 && block >= 0) {
      t.px.push_back(player[PLAYER_X]);
      t.bx.push_back(item[block][ITEM_X]);
      t.vstate.push_back(player[PLAYER_VSTATE]);
    }
    return f < frames;
  });
  return t;
}

TEST(ActItem, PushBlockIsPushedAlongUntilItSticks) {
  struct Case { int wallTile, wallItem, blockEnd; } cases[] = {
    {101, 0, 350},  // the probe 34 pixels ahead meets the wall column
    {201, 0, 350},
    {0, 601, 352},  // a closed gate: the probe must be inside it
  };
  for (const Case& c : cases) {
    TestDir dir(false);
    StageFile st;
    st.floor(74);
    st.start(5, 1);
    st.items[100 * 73 + 7] = ITEM_PUSH_BLOCK;
    if (c.wallTile) st.set(12, 73, c.wallTile);
    if (c.wallItem) st.items[100 * 73 + 12] = c.wallItem;
    PushTrace t = PushRun(st, {{5, 200, KEY_RIGHT}}, 150);
    ASSERT_FALSE(t.bx.empty());
    // Pushed along: once the player's box touches the block they move together (the
    // box edge two pixels into the contact box, which reaches one pixel further).
    bool together = false;
    for (size_t i = 1; i < t.bx.size(); i++)
      if (t.bx[i] > t.bx[i - 1]) {
        together = true;
        EXPECT_EQ(t.bx[i] - t.px[i], 24) << i;
      }
    EXPECT_TRUE(together);
    EXPECT_EQ(t.bx.back(), c.blockEnd) << c.wallTile << "/" << c.wallItem;
    EXPECT_EQ(t.px.back(), c.blockEnd - 22);
  }
}

// Three blocks stacked, so the player's contact box meets one of them at every height
// of a jump.
TEST(ActItem, PushBlocksAreWallsToAJumpingPlayer) {
  TestDir dir(false);
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  for (int r = 71; r <= 73; r++) st.items[100 * r + 7] = ITEM_PUSH_BLOCK;
  std::vector<int> px, sum, vstate;
  RunStage(st, {{5, 200, KEY_RIGHT}, {16, 17, kJump}}, [&](int f) {
    if (f >= 30) {
      px.push_back(player[PLAYER_X]);
      vstate.push_back(player[PLAYER_VSTATE]);
      int s = 0;
      for (auto& it : item) s += it[ITEM_ALIVE] ? it[ITEM_X] : 0;
      sum.push_back(s);
    }
    return f < 60;
  });
  int airborne = 0;
  for (size_t i = 0; i < px.size(); i++) {
    if (vstate[i] == VSTATE_GROUND) continue;
    airborne++;
    EXPECT_EQ(sum[i], 3 * X(7)) << i;  // no block moved
    EXPECT_EQ(px[i], X(7) - 22) << i;  // held off the stack
  }
  EXPECT_GT(airborne, 20);
}

std::vector<int> BlockHeights(const StageFile& st, int col, int row, const std::vector<Press>& presses,
                              int frames, int* aliveAtEnd = nullptr) {
  std::vector<int> y;
  int block = -1;
  RunStage(st, presses, [&](int f) {
    if (f == 3) block = ItemAt(col, row);
    if (f >= 3 && block >= 0) y.push_back(item[block][ITEM_Y]);
    if (aliveAtEnd && block >= 0) *aliveAtEnd = item[block][ITEM_ALIVE];
    return f < frames;
  });
  return y;
}

// A block resting on a closed gate loses its support when the player opens the gate.
TEST(ActItem, PushBlockFallsThreePixelsAFrameWhenItsSupportGoes) {
  TestDir dir(false);
  StageFile st;
  st.floor(74);
  st.start(2, 1);
  st.items[100 * 73 + 4] = 501;
  st.items[100 * 70 + 8] = 601;
  st.items[100 * 69 + 8] = ITEM_PUSH_BLOCK;
  std::vector<int> y = BlockHeights(st, 8, 69, {{20, 50, KEY_RIGHT}}, 120);
  ASSERT_GT(y.size(), 100u);
  EXPECT_EQ(y[10], Y(69));   // resting on the closed gate
  size_t first = 0;
  while (first < y.size() && y[first] == Y(69)) first++;
  ASSERT_LT(first, y.size());
  std::vector<int> fall(y.begin() + first - 1, y.end());
  std::vector<int> want;
  for (int v = Y(69); v > 32; v -= 3) want.push_back(v);
  want.push_back(32);  // the last step lands on the top of the floor row
  fall.resize(std::min(fall.size(), want.size() + 5));
  want.resize(fall.size(), 32);
  EXPECT_EQ(fall, want);
}

TEST(ActItem, PushBlockPlacedInMidAirLandsOnThePlayersHead) {
  TestDir dir(false);
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  st.items[100 * 70 + 5] = ITEM_PUSH_BLOCK;
  std::vector<int> y = BlockHeights(st, 5, 70, {{100, 160, KEY_LEFT}}, 170);
  ASSERT_GT(y.size(), 160u);
  // It waits for its phase counter to wrap, sinks 1 pixel a frame for 10 frames,
  // then falls 3 pixels a frame.
  for (int i = 0; i < 9; i++) EXPECT_EQ(y[i], Y(70)) << i;
  for (int i = 9; i < 19; i++) EXPECT_EQ(y[i], Y(70) - (i - 8)) << i;
  EXPECT_EQ(y[19], Y(70) - 13);
  EXPECT_EQ(y[90], 64);   // on the head of the player standing at y 32
  EXPECT_EQ(y.back(), 32);  // the player walked away: it fell to the floor
}

TEST(ActItem, PushBlockFallingOutOfTheMapIsRemoved) {
  TestDir dir(false);
  StageFile st;
  st.floor(74);
  st.set(20, 74, 0);
  st.start(5, 1);
  st.items[100 * 73 + 20] = ITEM_PUSH_BLOCK;
  int alive = -1;
  std::vector<int> y = BlockHeights(st, 20, 73, {}, 80, &alive);
  EXPECT_EQ(alive, 0);
  EXPECT_LT(*std::min_element(y.begin(), y.end()), -13);
}

// A push block falls onto a switch and holds it down. The gate of that switch stands
// in the player's way and under its feet; a gate of another variant stays shut.
TEST(ActItem, SwitchHeldByAPushBlockKeepsItsGatesOpen) {
  for (bool withBlock : {true, false}) {
    TestDir dir(false);
    ASSERT_TRUE(LinkSounds());
    StageFile st;
    st.floor(74);
    st.start(3, 4);                       // standing on the gate below
    st.items[100 * 71 + 3] = 601;         // under the player's feet
    st.items[100 * 73 + 8] = 601;         // across the floor
    st.items[100 * 73 + 30] = 602;        // another variant
    st.items[100 * 73 + 20] = 501;
    if (withBlock) st.items[100 * 72 + 20] = ITEM_PUSH_BLOCK;
    int yBeforeWalk = -1, probeOpen = -1, probeOther = -1, kind = -1, sw = -1;
    int finalX = -1, switchSounds = 0;
    RunStage(st, {{60, 200, KEY_RIGHT}}, [&](int f) {
      switchSounds += EffectStarted(SE_SWITCH);
      if (f == 58) {
        yBeforeWalk = player[PLAYER_Y];
        probeOpen = map1_item_j(X(8) + 16, Y(73) + 16);
        probeOther = map1_item_j(X(30) + 16, Y(73) + 16);
        int g = ItemAt(8, 73), s = ItemAt(20, 73);
        kind = g < 0 ? -1 : item[g][ITEM_KIND];
        sw = s < 0 ? -1 : item[s][ITEM_STATE];
      }
      finalX = player[PLAYER_X];
      return f < 200;
    });
    if (withBlock) {
      EXPECT_EQ(sw, 1);
      EXPECT_EQ(kind, 701);
      EXPECT_EQ(yBeforeWalk, 32);        // fell through the open gate
      EXPECT_EQ(probeOpen, 0);
      EXPECT_GT(finalX, X(9));           // walked through the open gate
    } else {
      EXPECT_EQ(sw, 0);
      EXPECT_EQ(kind, 601);
      EXPECT_EQ(yBeforeWalk, Y(71) + 32);  // standing on the closed gate
      EXPECT_EQ(probeOpen, 101);
      EXPECT_EQ(finalX, 233);            // stopped by the closed gate
    }
    EXPECT_EQ(probeOther, 101);
    EXPECT_EQ(switchSounds, withBlock ? 1 : 0);  // effect 6 once, when it goes down
  }
}

// A counter-clockwise panel at the centre turns the stage with an anchor right of the
// player and its hanging item below the anchor: after the turn the item swings back
// under the anchor, into the player's cell.
TEST(ActItem, HangingItemsSwingBackAfterATurnAndBlocksWaitForThePlayer) {
  struct Case { int kind; bool waits; } cases[] = {{301, true}, {201, false}, {401, false}};
  for (const Case& c : cases) {
    TestDir dir(false);
    StageFile st;
    st.snacks[99] = 0;
    st.start(37, 37);
    for (int k = 30; k <= 37; k++) st.set(k, 38, 101);   // the floor, a wall after the turn
    for (int r = 30; r <= 37; r++) st.set(36, r, 101);   // a wall, the floor after the turn
    st.items[100 * 37 + 37] = ITEM_TURN_CCW;
    st.items[100 * 37 + 38] = 101;
    st.items[100 * 38 + 38] = c.kind;
    st.snacks[100 * 38 + 38] = 101;   // rides the carrier
    st.snacks[100 * 5 + 5] = 102;     // far away: keeps the stage going
    int hung = -1, finish = -1;
    std::vector<int> hx, hy, ex, ey;
    RunStage(st, {{100, 140, KEY_LEFT}}, [&](int f) {
      if (f == 3) hung = ItemAt(38, 38);
      if (f >= 3 && hung < 0) return false;
      if (finish < 0 && f > 3 && sn == SN_PLAY) finish = f;
      if (finish >= 0) {
        hx.push_back(item[hung][ITEM_X]);
        hy.push_back(item[hung][ITEM_Y]);
        ex.push_back(enemy[1][ENEMY_X]);  // record 0 is the far snack (column 5)
        ey.push_back(enemy[1][ENEMY_Y]);
      }
      return f < 160;
    });
    ASSERT_GE(hung, 0);
    ASSERT_GT(hx.size(), 100u);
    // Turned to the right of the anchor (1216, 1216); the finish frame draws the
    // snapshot only, and from the next frame on it slides (-3, -3) a frame.
    EXPECT_EQ(hx[0], 1216) << c.kind;
    EXPECT_EQ(hx[1], 1213) << c.kind;
    EXPECT_EQ(hy[1], 1213) << c.kind;
    if (c.waits) {
      for (int i = 3; i < 60; i++) EXPECT_EQ(hx[i], 1207) << i;
    } else {
      EXPECT_EQ(hx[12], 1184) << c.kind;
      EXPECT_EQ(hy[12], 1184) << c.kind;
    }
    EXPECT_EQ(hx.back(), 1184) << c.kind;   // exactly under the anchor at (1184, 1216)
    EXPECT_EQ(hy.back(), 1184) << c.kind;
    if (c.kind == 401) {
      EXPECT_EQ(ex[3], hx[3]);  // the carried snack moves with its carrier
      EXPECT_EQ(ey[3], hy[3]);
    }
  }
}

// A rope runs from a hanging platform's centre to its anchor's, over the empty cells
// between them, also from an anchor far above the screen; an anchor without a hanging
// item has none.
TEST(ActItem, RopesJoinHangingItemsToTheirAnchors) {
  struct Case { int anchorRow; bool hanging; } cases[] = {{70, true}, {40, true}, {70, false}};
  for (const Case& c : cases) {
    bool hanging = c.hanging;
    TestDir dir(false);
    WriteTestPalette();
    StageFile st;
    st.floor(74);
    st.start(5, 1);
    st.items[100 * c.anchorRow + 8] = 102;
    if (hanging) st.items[100 * 73 + 8] = 202;
    int rope = -2, white = -1;
    RunStage(st, {}, [&](int f) {
      if (f == 9) FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
      if (f == 10) {
        // Column 8 is at screen x 240 with the camera on the player at x 160.
        rope = ScreenPixel(240 + 16, 60);
        white = MapSlotColor(SLOT_PALETTE, 255, 255, 255);
      }
      return f < 10;
    });
    if (hanging) {
      EXPECT_EQ(rope, white) << c.anchorRow;
    } else {
      EXPECT_NE(rope, white);
    }
  }
}

// In the map viewer switches and gates still update, but push blocks stay where they
// are and the camera standing on a switch does not press it.
TEST(ActItem, MapViewerUpdatesSwitchesButNotPushBlocks) {
  TestDir dir(false);
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  st.items[100 * 73 + 5] = 501;
  st.items[100 * 73 + 6] = 601;
  st.items[100 * 73 + 12] = 502;
  st.items[100 * 73 + 13] = 602;
  st.items[100 * 60 + 9] = ITEM_PUSH_BLOCK;    // in mid-air
  st.items[100 * 60 + 20] = ITEM_PUSH_BLOCK;   // moved onto switch 2 below
  int blockY = -1, gate1 = -1, gate2 = -1, viewer = -1;
  RunStage(st, {}, [&](int f) {
    int moved = ItemAt(20, 60);
    if (f == 3 && moved >= 0) {
      item[moved][ITEM_X] = X(12);
      item[moved][ITEM_Y] = Y(73);
    }
    if (f == 30) {
      viewer = sn;
      int a = ItemAt(9, 60), g1 = ItemAt(6, 73), g2 = ItemAt(13, 73);
      blockY = a < 0 ? -1 : item[a][ITEM_Y];
      gate1 = g1 < 0 ? -1 : item[g1][ITEM_KIND];
      gate2 = g2 < 0 ? -1 : item[g2][ITEM_KIND];
    }
    return f < 30;
  }, [] { gameflag[GF_MAP_VIEW] = 1; });
  EXPECT_EQ(viewer, SN_VIEWER);
  EXPECT_EQ(blockY, Y(60));  // never fell
  EXPECT_EQ(gate1, 601);     // the camera on switch 1 does not press it
  EXPECT_EQ(gate2, 702);     // the block put on switch 2 does
}

TEST(ActItem, TableHoldsFortyNineItemsAndOneSwitchInRecordZero) {
  TestDir dir(false);
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  for (int c = 0; c < 60; c++) st.items[100 * 10 + c] = 2;  // 60 decorations
  for (int c = 70; c < 73; c++) st.items[100 * 10 + c] = 501 + (c - 70);
  std::vector<int> cols(ITEM_MAX, -1), kinds(ITEM_MAX, -1);
  RunStage(st, {}, [&](int) {
    for (int i = 0; i < ITEM_MAX; i++) {
      cols[i] = item[i][ITEM_ALIVE] ? item[i][ITEM_X] / 32 : -1;
      kinds[i] = item[i][ITEM_KIND];
    }
    return false;
  });
  for (int i = 1; i < ITEM_MAX; i++) {
    EXPECT_EQ(cols[i], ITEM_MAX - 1 - i) << i;  // columns 0..48 from record 49 down
    EXPECT_EQ(kinds[i], 2) << i;
  }
  EXPECT_EQ(cols[0], 70);
  EXPECT_EQ(kinds[0], 501);
}

// Kinds whose picture cell lies off the item sheet draw nothing, and no kind makes
// the item pass leave its tables (the sanitizer build checks the second half).
TEST(ActItem, HostileItemKindsDrawNothing) {
  // 204805: row 2048 of the sheet, which the blitter's 16-bit source position would
  // wrap round to row 0.
  const int32_t kinds[] = {INT32_MAX, INT32_MIN, 1099, 204805, -101, -1, 199, 299, 16, 1011};
  // The same screen spots with the hostile kinds and without them.
  std::vector<int> pixels[2];
  int anchorPixel = -1;
  for (int hostile = 0; hostile < 2; hostile++) {
    TestDir dir(false);
    WriteTestPalette();
    WriteItemSheet();
    StageFile st;
    st.floor(74);
    st.start(5, 1);
    if (hostile)
      for (int i = 0; i < 10; i++) st.items[100 * (73 - 2 * (i / 5)) + 6 + i % 5] = kinds[i];
    st.items[100 * 73 + 4] = 105;  // a drawn anchor as the positive check
    RunStage(st, {}, [&](int f) {
      if (f == 4) FillRect(0, 0, SCREEN_W, SCREEN_H, 0);  // the stage draws no background
      if (f == 5) {
        anchorPixel = ScreenPixel(144 - 32 + 4, 104 + 4);
        for (int i = 0; i < 10; i++)
          pixels[hostile].push_back(ScreenPixel(144 + 32 * (1 + i % 5) + 4, 104 - 64 * (i / 5) + 4));
      }
      return f < 5;
    });
    EXPECT_EQ(anchorPixel, ItemColour(1, 5));
  }
  ASSERT_EQ(pixels[1].size(), 10u);
  for (int i = 0; i < 10; i++) {
    if (kinds[i] == 1011) {  // variant 11 of row 10 is on the sheet
      EXPECT_EQ(pixels[1][i], ItemColour(10, 11));
    } else {
      EXPECT_EQ(pixels[1][i], pixels[0][i]) << kinds[i];
    }
  }
}

}  // namespace
