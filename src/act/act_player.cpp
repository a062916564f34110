// Player control and movement: the control step of play and rotation, walls, gravity,
// jumps, landings, pits, stage edges and the landing puffs.
#include "act/act.h"

#include "act/act_assist.h"
#include "kit/function.h"
#include "kit/util_snd.h"

// Shared player record, indexed by the PLAYER_* fields; the control step, the landing code and the
// rotation code all read and write it in place.
int32_t player[PLAYER_FIELDS];
// Fixed pool of landing puffs: p_jump_f_set claims the first inactive row, and p_jump_f_disp frees
// a row once its animation ends.
int32_t pjumpf[PJUMPF_MAX][PJUMPF_STRIDE];

enum {
  WALK_STEP = 2,
  PROBE_LOW = 5, PROBE_MID = 16, PROBE_FOOT = 5, // wall probe heights, floor probe depth
  JUMP_LEVEL = 5, FALL_LEVEL = -1, LEVEL_MIN = -4,
  // Every PHASES frames of jmp, the vertical level steps down once; the level cubed divided by a K
  // value gives the pixels moved per frame.
  PHASES = 10,                                   // jump_phase runs 0..9
  K_NORMAL = 20, K_SLOW_RISE = 15, K_SLOW_FALL = 50,
  PIT_Y = -14, INVINCIBLE_FRAMES = 120,
  LEFT_EXIT_MAX_Y = 460,
  JUMP_COUNTS_MAX = 99,
  TIMER_FPS = 60, TIMER_MAX_MIN = 59,
  PUFF_TICKS = 5, PUFF_FRAMES = 4, PUFF_SRC_X = 128,
};
enum ExitDir { EXIT_UP = 0, EXIT_DOWN = 1, EXIT_LEFT = 2, EXIT_RIGHT = 3 };

// Codes 100-299 block sideways movement; is_ground adds 600-619, which can be landed on but
// neither block walls nor stop a rising head.
static int is_wall(int v) { return v >= 100 && v <= 299; }
static int is_ground(int v) { return (v >= 100 && v <= 119) || (v >= 200 && v <= 219) || (v >= 600 && v <= 619); }
static int is_ceiling(int v) { return (v >= 100 && v <= 119) || (v >= 200 && v <= 219); }
static int is_slow(int v) { return v == 318 || v == 319 || v == 418 || v == 419 || v == 718 || v == 719; }

// Converts a bottom-up pixel y into a stored row counted from the top; y=0 gives the last row, and
// a y above the grid gives a negative row, which map_cell reads as empty.
static int row_of(int y) { return MapInfo[MI_ROWS] - 1 - y / CELL; }

static int replaying() { return gameflag[GF_REPLAY_PLAY] != 0; }

static void anim_reset() { player[PLAYER_ANIM_TICK] = player[PLAYER_ANIM_FRAME] = 0; }

// Stage timer: frames, seconds, minutes; it holds at 59:59:59 rather than wrapping,
// so the packed clear time never needs a third digit of minutes.
static void timer_step() {
  if (play_time[PT_MINUTES] >= TIMER_MAX_MIN && play_time[PT_SECONDS] >= TIMER_FPS - 1 &&
      play_time[PT_FRAMES] >= TIMER_FPS - 1)
    return;
  if (++play_time[PT_FRAMES] >= TIMER_FPS) {
    play_time[PT_FRAMES] = 0;
    if (++play_time[PT_SECONDS] >= TIMER_FPS) {
      play_time[PT_SECONDS] = 0;
      play_time[PT_MINUTES]++;
    }
  }
}

// Snaps the player beside a wall or solid item met by the box at column col.
static int hits_wall(int col) {
  int y = player[PLAYER_Y];
  int r1 = row_of(y + PROBE_MID), r2 = row_of(y + PROBE_LOW);
  // Near the top edge, both probes would fall above the grid and read empty, so they test stored
  // row 0 instead.
  if (y >= MapInfo[MI_HEIGHT] - CELL) r1 = r2 = 0;
  return is_wall(map_cell(map1, col, r1)) || is_wall(map_cell(map1, col, r2));
}

// Whether a live hanging block or closed gate overlaps the box (with the impulse).
static int hits_item() {
  // Tests the box where the pending push will put it, with a vertical band from y+5 to y+27. Only
  // alive items whose kind divided by 100 is 3 or 6 take part.
  int x = player[PLAYER_X] + player[PLAYER_PUSH], y = player[PLAYER_Y];
  for (int i = 0; i < ITEM_MAX; i++) {
    if (item[i][ITEM_ALIVE] != 1) continue;
    int cat = item[i][ITEM_KIND] / 100;
    if (cat != 3 && cat != 6) continue;
    int ix = item[i][ITEM_X], iy = item[i][ITEM_Y];
    if (ix < x + char_size[CS_RIGHT] && x + char_size[CS_LEFT] < ix + CELL && iy < y + 27 && y + PROBE_LOW < iy + CELL)
      return 1;
  }
  return 0;
}

static void snap(int offset, int side) {
  // Rounds x to the nearest cell, then offsets it: with 32-pixel cells, x=70 gives (70+16)/32=2,
  // so 64, and 54 after the left offset of -10. Clearing the push stops the impulse from driving
  // the player back in.
  player[PLAYER_X] = CELL * ((player[PLAYER_X] + CELL / 2) / CELL) + offset;
  player[PLAYER_PUSH] = 0;
  player[PLAYER_WALL_SIDE] = side;
}

void idou_l() {
  enum { SNAP_LEFT = -10 };
  // The wall test and the item test are separate, so either one alone snaps the player and records
  // the wall side that lets a rotation start.
  if (hits_wall((player[PLAYER_X] + char_size[CS_LEFT] + player[PLAYER_PUSH]) / CELL)) snap(SNAP_LEFT, WALL_LEFT);
  if (hits_item()) snap(SNAP_LEFT, WALL_LEFT);
}

void idou_r() {
  enum { SNAP_RIGHT = 9 };
  if (hits_wall((player[PLAYER_X] + char_size[CS_RIGHT] + player[PLAYER_PUSH]) / CELL)) snap(SNAP_RIGHT, WALL_RIGHT);
  if (hits_item()) snap(SNAP_RIGHT, WALL_RIGHT);
}

static void land(int y, int sound) {
  if (sound) soundPlaySe(SE_LAND);
  // A player in PS_DOWN stays in that state, but still lands and spawns a puff.
  if (player[PLAYER_STATE] != PS_DOWN) {
    player[PLAYER_STATE] = PS_STAND;
    player[PLAYER_ANIM_FRAME] = 0;
  }
  player[PLAYER_VSTATE] = VSTATE_GROUND;
  player[PLAYER_Y] = y;
  p_jump_f_set(player[PLAYER_X], y);
}

static void to_air() {
  if (player[PLAYER_STATE] == PS_STAND || player[PLAYER_STATE] == PS_WALK) {
    anim_reset();
    player[PLAYER_STATE] = PS_AIR;
  }
}

void jmp() {
  // Each phase wrap changes the level: 5→3→-1→-3→-4. A value of 1-4 jumps to -1, and LEVEL_MIN
  // caps the fall. With k=20 that moves 6, 1, 0, -1, then -3 pixels per frame.
  player[PLAYER_JUMP_PHASE] = (player[PLAYER_JUMP_PHASE] + 1) % PHASES;
  int x = player[PLAYER_X];
  int cl = (x + char_size[CS_LEFT]) / CELL, cr = (x + char_size[CS_RIGHT]) / CELL;
  int frow = row_of(player[PLAYER_Y] - PROBE_FOOT);
  int fl = map_cell(map1, cl, frow), fr = map_cell(map1, cr, frow);

  if (player[PLAYER_VSTATE] == VSTATE_GROUND) {
    // Standing exactly on top of a ground cell, the frame ends with no vertical movement.
    if ((is_ground(fl) || is_ground(fr)) && player[PLAYER_Y] % CELL == 0) return;
    int u = item_up();
    if (u != -1) {
      player[PLAYER_Y] = u;
      return;
    }
    to_air();
    // Walking off a ledge sets phase 0, so the check below at once turns -1 into -3: a fall starts
    // at -1 pixel per frame, not at zero.
    player[PLAYER_VSTATE] = FALL_LEVEL;
    player[PLAYER_JUMP_PHASE] = 0;
  } else {
    to_air();
  }

  if (player[PLAYER_JUMP_PHASE] == 0) {
    int v = player[PLAYER_VSTATE];
    v = (v >= 1 && v <= 4) ? -1 : v - 2;
    player[PLAYER_VSTATE] = v < LEVEL_MIN ? LEVEL_MIN : v;
  }
  int v = player[PLAYER_VSTATE];
  int k = K_NORMAL;
  if (is_slow(fl) || is_slow(fr)) k = v > 0 ? K_SLOW_RISE : K_SLOW_FALL;
  player[PLAYER_Y] += v * v * v / k;
  // At or above the top row, head and floor probes are skipped; edges handles the up exit.
  if (player[PLAYER_Y] >= MapInfo[MI_HEIGHT] - CELL) return;

  if (v > 0) {
    // The head probe is one cell above the player's y. Hitting a ceiling or an item restarts the
    // fall at level -3.
    int hrow = row_of(player[PLAYER_Y] + CELL);
    int u;
    if (is_ceiling(map_cell(map1, cl, hrow)) || is_ceiling(map_cell(map1, cr, hrow))) {
      player[PLAYER_JUMP_PHASE] = 0;
      player[PLAYER_VSTATE] = -3;
    } else if ((u = item_up2()) != -1) {
      player[PLAYER_Y] = u;
      player[PLAYER_JUMP_PHASE] = 0;
      player[PLAYER_VSTATE] = -3;
    }
  } else {
    int u;
    if (is_ground(fl) || is_ground(fr)) {
      // Lands on the top of the floor cell; the landing sound plays only while HP is above zero.
      land(CELL * (MapInfo[MI_ROWS] - frow), player[PLAYER_HP] > 0);
    } else if ((u = item_up()) != -1) {
      land(u, 1);
    }
  }

  // Falling below PIT_Y costs one HP only when the stage has no down exit. The invincibility
  // window stops repeated losses, and the player goes back to the position saved at the last jump.
  if (player[PLAYER_Y] <= PIT_Y && map_data[INFO_DOWN] == 0) {
    if (player[PLAYER_HP] <= 0) {
      player[PLAYER_Y] = PIT_Y;
    } else if (player[PLAYER_INVINCIBLE] == 0) {
      player[PLAYER_INVINCIBLE] = INVINCIBLE_FRAMES;
      player[PLAYER_HP]--;
      if (player[PLAYER_HP] <= 0) {
        player[PLAYER_Y] = PIT_Y;
      } else {
        player[PLAYER_X] = player[PLAYER_SAFE_X];
        player[PLAYER_Y] = player[PLAYER_SAFE_Y];
        wait_scl2(stage_no(), player[PLAYER_SAFE_X], player[PLAYER_SAFE_Y]);
      }
    }
  }
}

static void walk() {
  int left = replaying() ? replay_load_key[RK_LEFT] : IsPressKey(gameflag[GF_BIND_LEFT]);
  int right = replaying() ? replay_load_key[RK_RIGHT] : IsPressKey(gameflag[GF_BIND_RIGHT]);
  int st = player[PLAYER_STATE];
  if (left || right) {
    // When left and right are both held, left wins for facing and for the step.
    player[PLAYER_FACING] = left ? 1 : 0;
    // The first frame out of PS_STAND only switches to walking; movement starts on the next frame.
    if (st == PS_STAND) {
      anim_reset();
      player[PLAYER_STATE] = PS_WALK;
    } else if (st == PS_WALK || st == PS_AIR) {
      player[PLAYER_X] += left ? -WALK_STEP : WALK_STEP;
    }
  } else if (st == PS_WALK) {
    anim_reset();
    player[PLAYER_STATE] = PS_STAND;
  }
}

static void try_jump() {
  int push = replaying() ? replay_load_key[RK_JUMP_PUSH]
                         : (IsPushKey(gameflag[GF_BIND_JUMP]) ||
                            (gameflag[GF_JUMP_UP] == 1 && IsPushKey(gameflag[GF_BIND_UP])));
  if (!push || player[PLAYER_ROTATING] != 0 || player[PLAYER_VSTATE] != VSTATE_GROUND) return;
  int c = map1_item_j(player[PLAYER_X] + CELL / 2, player[PLAYER_Y] + CELL / 2);
  // A jump is refused when the cell at the player's centre counts as a ceiling.
  if (is_ceiling(c)) return;
  soundPlaySe(SE_JUMP);
  // The respawn point is saved only when the jump starts from map ground, not from the top of an
  // item.
  if (item_up() == -1) {
    player[PLAYER_SAFE_X] = player[PLAYER_X];
    player[PLAYER_SAFE_Y] = player[PLAYER_Y];
  }
  anim_reset();
  player[PLAYER_STATE] = PS_AIR;
  player[PLAYER_VSTATE] = JUMP_LEVEL;
  player[PLAYER_JUMP_PHASE] = 0;
  player[PLAYER_JUMP_HELD] = 1;
}

static void edges() {
  int locked = save_data[SAVE_EDGE_LOCK] == 1;
  // The x position is clamped every frame; an exit is taken only when edge lock is off and the
  // info block enables that side.
  if (player[PLAYER_X] < 0) {
    player[PLAYER_X] = 0;
    if (!locked && map_data[INFO_LEFT] != 0 && player[PLAYER_Y] <= LEFT_EXIT_MAX_Y)
      wait_scl(EXIT_LEFT, map_data[INFO_LEFT_STAGE]);
  }
  if (player[PLAYER_X] > MapInfo[MI_XMAX] - CELL) {
    player[PLAYER_X] = MapInfo[MI_XMAX] - CELL;
    if (!locked && map_data[INFO_RIGHT] != 0 && player[PLAYER_Y] <= MapInfo[MI_ROWS])
      wait_scl(EXIT_RIGHT, map_data[INFO_RIGHT_STAGE]);
  }
  if (player[PLAYER_Y] <= 0 && !locked && map_data[INFO_DOWN] != 0) wait_scl(EXIT_DOWN, map_data[INFO_DOWN_STAGE]);
  if (player[PLAYER_Y] >= MapInfo[MI_HEIGHT] - CELL && !locked && map_data[INFO_UP] != 0)
    wait_scl(EXIT_UP, map_data[INFO_UP_STAGE]);
}

void act_keys() {
  assist_rotate_step();
  // The timer runs only in play and rotation scenes, so pauses do not count.
  if (sn == SN_PLAY || sn == SN_ROTATE) timer_step();
  if (replaying()) replay_input_load();
  else replay_input_save();
  if (++replay_time > replay_time_MAX) replay_time = replay_time_MAX;
  if (player[PLAYER_INVINCIBLE] > 0) player[PLAYER_INVINCIBLE]--;
  if (player[PLAYER_ROTATING] == 0) jmp();
  if (player[PLAYER_VSTATE] == VSTATE_GROUND) {
    int u = item_up();
    if (u != -1) player[PLAYER_Y] = u;
  }
  // Cleared before the horizontal movement, so only this frame's wall contact can start a
  // rotation.
  player[PLAYER_WALL_SIDE] = WALL_NONE;

  int x0 = player[PLAYER_X];
  if (player[PLAYER_ROTATING] == 0) walk();
  int& push = player[PLAYER_PUSH];
  // The impulse moves x and decays by one toward zero each frame: a push of 3 moves 3, 2, then 1
  // pixels.
  if (push > 0) {
    player[PLAYER_X] += push;
    push--;
  } else if (push < 0) {
    player[PLAYER_X] += push;
    push++;
  }
  // Wall tests run only in the direction actually moved this frame.
  if (player[PLAYER_X] < x0) idou_l();
  if (player[PLAYER_X] > x0) idou_r();
  player[PLAYER_MOVE_DX] = player[PLAYER_X] - x0;

  int rotate = replaying() ? replay_load_key[RK_ROTATE] : assist_rotate_down();
  if (rotate && player[PLAYER_WALL_SIDE] != WALL_NONE) {
    if (player[PLAYER_ROTATING] == 0) {
      // A left wall turns the map by 90 degrees and a right wall by 270. The start runs once;
      // later frames with the key down only keep the flag set.
      rot_start(player[PLAYER_WALL_SIDE] == WALL_LEFT ? 90 : 270);
      assist_rotate_used();
    }
    player[PLAYER_ROTATING] = 1;
  }
  rot_step();

  try_jump();
  int held = replaying() ? replay_load_key[RK_JUMP_HELD] : IsPressKey(gameflag[GF_BIND_JUMP]);
  if (!held) player[PLAYER_JUMP_HELD] = 0;
  if (Jump_counts > JUMP_COUNTS_MAX) Jump_counts = JUMP_COUNTS_MAX;

  if (sn != SN_ROTATE && IsPushKey(gameflag[GF_BIND_PAUSE])) {
    sn = SN_PAUSE;
    demo[0] = demo[1] = 0;
  }
  edges();
}

// When every slot is busy, the puff is dropped.
void p_jump_f_set(int x, int y) {
  for (auto& p : pjumpf) {
    if (p[PJF_ACTIVE]) continue;
    p[PJF_ACTIVE] = 1;
    p[PJF_X] = x;
    p[PJF_Y] = y;
    p[PJF_TICK] = p[PJF_FRAME] = 0;
    return;
  }
}

void p_jump_f_disp() {
  for (auto& p : pjumpf) {
    if (!p[PJF_ACTIVE]) continue;
    // Flips the bottom-up y to screen rows; frames are taken side by side from x=128.
    BltRect(SLOT_ATKF, p[PJF_X] - d_x, MapInfo[MI_HEIGHT] - p[PJF_Y] - d_y - CELL,
            PUFF_SRC_X + CELL * p[PJF_FRAME], 0, CELL, CELL);
    // Each frame is held for PUFF_TICKS calls, so a puff lasts 20 calls. Calls made from bak_make
    // also advance it.
    if (++p[PJF_TICK] >= PUFF_TICKS) {
      p[PJF_TICK] = 0;
      if (++p[PJF_FRAME] >= PUFF_FRAMES) p[PJF_ACTIVE] = 0;
    }
  }
}
