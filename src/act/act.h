// Action stage: the shared data of one run of scene 2 (sub-state, stage grids, player,
// items, snacks, effects, replay and suspend record) and every pass of its frame.
#pragma once
#include <cstdint>

#include "format/gameflag.h"
#include "format/packtime.h"
#include "format/replay.h"
#include "format/stage.h"
#include "format/suspend.h"

// ---- scene and sub-states (act.cpp) ------------------------------------------
enum SubState {
  SN_START = 0,    // start banner, no input
  SN_PLAY = 1,     // normal play
  SN_CLEAR = 2,    // all snacks caught: clear sequence
  SN_MISS = 3,     // hit points gone: the player falls, then the stage restarts
  SN_PAUSE = 4,    // pause window
  SN_ROTATE = 5,   // a quarter turn of the map is animating
  SN_VIEWER = 6,   // map viewer: free camera, no player
  SN_LEAVE = 10,   // the run ends at the next frame (any value above 6 does)
};

enum { DEMO_SIZE = 10, PLAY_TIME_SIZE = 5, STRING_SIZE = 1024 };
enum PlayTimeIndex { PT_FRAMES = 0, PT_SECONDS = 1, PT_MINUTES = 2, PT_PACKED = 4 };

extern int32_t sn;                          // current sub-state
extern int32_t scene_exit;                  // 1 while the frame loop runs
extern int32_t stage;                       // world number (0 tutorial, 1, 2)
extern int32_t demo[DEMO_SIZE];             // sub-state counters ([0] frames / pause cursor)
extern int32_t next_px, next_py;            // player position when the run ends (0, 0)
extern int32_t play_time[PLAY_TIME_SIZE];   // stage timer frames, seconds, minutes; [4] packed clear time
extern char string[STRING_SIZE];            // shared buffer file names are formatted into

// Bitmap slots of the stage.
enum ActSlot {
  SLOT_PLAYER = 1,        // player sprite sheet
  SLOT_ATKF = 5,          // wall marks, landing puffs, sparks
  SLOT_CUTIN = 6,         // portrait frame, stage icons, catch cut-ins
  SLOT_MAPTILE1 = 10,     // collision-layer tiles
  SLOT_MAPTILE2 = 11,     // decoration-layer tiles
  SLOT_ITEM = 12,         // item sprites
  SLOT_FONT = 18,         // digits and label strips
  SLOT_ENEMY = 40,        // snacks (32x32 sheet)
  SLOT_MENU = 60,         // pause window
  SLOT_STAR = 61,         // star marks, pause cursor
  SLOT_INPUT = 67,        // replayed-pad display
  SLOT_NEW = 68,          // new best time clear screen
  SLOT_NEW2 = 69,         // new fewest-rotations clear screen
  SLOT_STAGESTART = 71,   // start and clear texts
  SLOT_WIPE = 72,         // squares of the start and clear wipes
  SLOT_NEW3 = 73,         // plain clear screen
  SLOT_SCORE = 74,        // results panel
  SLOT_HOUKOU = 75,       // orientation mark
  SLOT_STAGETEXT = 76,    // the world's stage names and ideas
  SLOT_KEYFONT = 77,      // letters of the bound keys' names
  SLOT_LETTERS = 80,      // run-time text of the assists (letters.bmp)
  SLOT_MENU2 = 81,        // the longer pause window, with the assists' rows
  SLOT_WAKU = 109,        // full-screen frame overlay
  SLOT_BAK = 110,         // first of the five background slots 110..114
  SLOT_BG = 112,          // the background drawn (info entry 13)
  SLOT_SNAPSHOT = 125,    // 640x640 rotation snapshot
  SLOT_PALETTE = 127,     // image/color.bmp, palette source of the snapshot
};
enum { BAK_SLOTS = 5 };


// Sound effects the stage plays.
enum ActSe {
  SE_ROT_DONE = 0, SE_CATCH = 2, SE_LAND = 3, SE_CURSOR = 5, SE_SWITCH = 6,
  SE_JUMP = 7, SE_ROT_START = 8, SE_CLEAR_RECORD = 9, SE_CLEAR_PLAIN = 14,
};

void act_init();
void act_drow();
// The passes of one frame of the current sub-state, without the overlay, the page
// flip and the key sampling that act_drow adds.
void act_frame();
void act_relese();
// The stage's name (start banner) and idea line (pause window), centred on x at row y.
void act_drow_stage_name(int32_t x, int32_t y);
void act_drow_stage_idea(int32_t x, int32_t y);
// (act_main is declared with the other scenes in shell/scene.h.)

// Record offset of stage n of the current world: 50 in world 2, else 0.
int stage_off();
// The stage number held by the suspend record (entry 3).
int stage_no();
// Index base + off + n of the current stage's record in gameflag or target_save, or
// -1 when the stage number is outside 1..50 (a hostile suspend record).
int stage_flag_index(int base);
// Workshop stages play as world 3: their layer files and replays sit under the
// workshop folder, their records in the flag table's workshop range, and a test-play
// (gameflag[GF_WS_TEST] = 1) keeps no records at all.
enum { WORKSHOP_WORLD = 3 };
// Folder holding world w's layer files and replays: "data" / "replay", or the
// workshop's own for WORKSHOP_WORLD.
const char* stage_data_dir(int w);
const char* stage_replay_dir(int w);

// ---- stage files and grids (act_map.cpp) ---------------------------------------
enum MapInfoIndex { MI_STRIDE = 0, MI_ROWS = 1, MI_XMAX = 2, MI_HEIGHT = 3 };
enum CharSizeIndex { CS_W = 0, CS_H = 1, CS_LEFT = 2, CS_RIGHT = 3, CS_FRAMES = 4 };

extern const int32_t MapInfo[5];        // 100, 75, 3200, 2400, 20
extern const int32_t char_size[5];      // 32, 32, 10, 22, 8
extern int32_t map1[MAP_CELLS];         // collision layer (info block at 7500)
extern int32_t map2[MAP_CELLS];         // decoration layer
extern int32_t mapfile[MAP_CELLS];      // scratch grid
extern int32_t map_data[MAP_DATA_SIZE]; // info block
extern int32_t target_save[TARGET_SIZE];// target times and rotations

// Cell (column, stored row) of a grid; 0 (empty) outside columns 0..99, rows 0..101.
int map_cell(const int32_t* grid, int col, int row);
// Collision cell holding map pixel (x, y); 0 (empty) outside the stored grid.
int map1_pixel(int x, int y);
// Player start position from the info block (start cell x 32, inside the grid).
int stage_start_x();
int stage_start_y();
// Loads stage n of world w as the run start does: clears and reads the four layers,
// the info block and the backgrounds, places the map-viewer marker and creates the
// items and snacks. Returns 0, or -1 when the collision layer cannot be read.
int stage_load(int w, int n);
// In-stage reload for an edge exit or a pit: frees every item, snack and flying
// picture (sparks stay) and loads stage n of the current world with stage_load.
// The caller places the player. Returns stage_load's result.
int stage_reload(int n);

// ---- player (act_player.cpp) ---------------------------------------------------
enum PlayerField {
  PLAYER_X = 0, PLAYER_Y = 1, PLAYER_STATE = 2, PLAYER_FACING = 3,
  PLAYER_ANIM_ROW = 5, PLAYER_HP = 8, PLAYER_ROTATING = 9,
  PLAYER_ANIM_TICK = 10, PLAYER_ANIM_FRAME = 11, PLAYER_ANIM_PERIOD = 12,
  PLAYER_JUMP_PHASE = 13, PLAYER_VSTATE = 14, PLAYER_SAFE_X = 15, PLAYER_SAFE_Y = 16,
  PLAYER_INVINCIBLE = 17, PLAYER_WALL_SIDE = 19,
  PLAYER_VIEW_ANGLE = 20, PLAYER_TARGET_ANGLE = 21,
  PLAYER_SECRET_TIMER = 24, PLAYER_JUMP_HELD = 25, PLAYER_PUSH = 29,
  PLAYER_LAST_SNACK_TIMER = 30, PLAYER_CUTIN_TIMER = 31, PLAYER_CUTIN_KIND = 32,
  PLAYER_MOVE_DX = 33,
  PLAYER_FIELDS = 50,
};
enum PlayerState {
  PS_STAND = 0, PS_WALK = 1, PS_ROTATE = 2, PS_AIR = 21, PS_DOWN = 32, PS_CLEAR = 33,
};
enum { VSTATE_GROUND = 10 };           // vstate of a supported player
enum { WALL_NONE = 0, WALL_LEFT = 1, WALL_RIGHT = 2 };

enum PjumpfField { PJF_ACTIVE = 0, PJF_X = 1, PJF_Y = 2, PJF_TICK = 5, PJF_FRAME = 6 };
enum { PJUMPF_MAX = 10, PJUMPF_STRIDE = 10 };

extern int32_t player[PLAYER_FIELDS];
extern int32_t pjumpf[PJUMPF_MAX][PJUMPF_STRIDE];   // landing puffs

void act_keys();
void jmp();
void idou_l();
void idou_r();
void p_jump_f_set(int x, int y);
void p_jump_f_disp();

// ---- map rotation (act_rotate.cpp) ---------------------------------------------
extern int32_t map_rot_info;   // quarter turns made, 0..3
extern int32_t Jump_counts;    // rotations completed in this run, at most 99
extern int32_t bak_alldrow;    // 1 while the snapshot is drawn: draw everything

// Starts a rotation toward target (90 counter-clockwise, 270 clockwise): effect,
// sub-state 5, rotating pose, snapshot. Used by the rotate action and turn panels.
void rot_start(int target);
// The per-frame rotation step of the control step: turns view_angle 5 degrees toward
// target_angle, or finishes the rotation once it is there.
void rot_step();
void bak_make();
void bak_rot();
void rotmap(int angle);
void rotchange(int x, int y, int angle, int* ox, int* oy);
void rotchangemap(int col, int row, int angle, int* ocol, int* orow);

// ---- drawing and HUD (act_draw.cpp) --------------------------------------------
extern int32_t d_x, d_y;     // camera: map x at screen x 0; vertical offset
extern int32_t dp_x, dp_y;   // fixed player sprite position (144, 104)

void bg_disp();
void bakdisp1();
void bakdisp2();
void playerdisp();
void snack_counter_disp();
void mapdisp();
void mapviwe_keys();

// ---- stage start, clear and transitions (act_flow.cpp) -------------------------
// The stage timer as a packed time: 1000000 + 10000 minutes + 100 seconds + frames.
int32_t packed_clock();
void stage_start();
void stage_endj();
void stage_end();
void stage_claer();
void wait_scl(int direction, int n);
void wait_scl2(int n, int x, int y);

// ---- items (act_item.cpp) ------------------------------------------------------
enum ItemField {
  ITEM_ALIVE = 0, ITEM_X = 1, ITEM_Y = 2, ITEM_KIND = 3, ITEM_STATE = 4,
  ITEM_STATE2 = 5, ITEM_SLIDE = 6, ITEM_ANCHOR = 7, ITEM_DX = 8, ITEM_DY = 9,
  ITEM_CARRIED = 10,
};
enum { ITEM_MAX = 50, ITEM_STRIDE = 20 };
enum {
  ITEM_TURN_CW = 1001, ITEM_TURN_CCW = 1002,
  ITEM_LAUNCH_UP = 1003, ITEM_LAUNCH_RIGHT = 1004, ITEM_LAUNCH_DOWN = 1005,
  ITEM_LAUNCH_LEFT = 1006, ITEM_PUSH_BLOCK = 1007,
};
enum { ITEM_PUSH_RESTING = 10 };  // ITEM_STATE of a push block resting on something

extern const int32_t item_data[3];          // 32, 50, 20
extern int32_t item[ITEM_MAX][ITEM_STRIDE];
extern int32_t one_event;                   // 1 while the player touches an item

void item_set(int kind, int x, int y);
int item_up();
int item_up2();
int map1_item_j(int x, int y);
int map1_item_j_Isitem(int x, int y, int n);
int item_up_Isitem(int n);
void item_jmp(int n);
// Whether the player is inside item i's inner box, where panels and launchers act.
int item_player_inside(int i);
void item_disp();
void item_line();

// ---- snacks (act_enemy.cpp) ----------------------------------------------------
enum EnemyField {
  ENEMY_ALIVE = 0, ENEMY_X = 1, ENEMY_Y = 2, ENEMY_CATEGORY = 3, ENEMY_VARIANT = 4,
  ENEMY_SET1 = 5, ENEMY_ORIENT = 8, ENEMY_KIND = 11, ENEMY_X0 = 14, ENEMY_Y0 = 15,
  ENEMY_SET2 = 18,
};
enum { ENEMY_MAX = 30, ENEMY_STRIDE = 30, SECRET_CATEGORY = 4 };

extern const int32_t enm_data[3];           // 0, 30, 30
extern int32_t enemy[ENEMY_MAX][ENEMY_STRIDE];
extern int32_t snack_count;                 // normal snacks alive
extern int32_t all_snack_count;             // normal snacks placed
extern int32_t secretitemget;               // 1 once the secret snack was caught

void enm_set(int kind, int x, int y);
void e_move(int i);
void enm_disp();

// ---- effects (act_effect.cpp) --------------------------------------------------
enum PshotfField {
  PSF_ALIVE = 0, PSF_X = 1, PSF_Y = 2, PSF_DX = 5, PSF_DY = 6, PSF_KIND = 7, PSF_AGE = 8,
};
enum PshotfField2 {
  PSF2_DX = 0, PSF2_DY = 1, PSF2_ALIVE = 2, PSF2_TOUCH = 3, PSF2_FRAME = 4,
  PSF2_X = 5, PSF2_Y = 6, PSF2_TIMER = 7, PSF2_HOLD = 8, PSF2_KIND = 9,
};
enum { PSHOTF_MAX = 40, PSHOTF2_MAX = 80, PSHOTF_STRIDE = 10 };

extern int32_t pshotf[PSHOTF_MAX][PSHOTF_STRIDE];    // flying pictures
extern int32_t pshotf2[PSHOTF2_MAX][PSHOTF_STRIDE];  // sparks

void p_shot_f_set(int x, int y, int kind);
void p_shot_f2_set(int x, int y, int kind);
void p_shot_f_disp();
void p_shot_f2_disp();

// ---- replay and suspend record (act_replay.cpp) --------------------------------
enum { REPLAY_KEYS = 12, ITEM_WK_SIZE = 500 };
enum ReplayKey {
  RK_LEFT = 0, RK_RIGHT = 1, RK_UP = 2, RK_DOWN = 3, RK_ROTATE = 4,
  RK_JUMP_HELD = 5, RK_JUMP_PUSH = 6,
};

extern int32_t replay[REPLAY_MAX];
extern int32_t replay_time;                 // frame counter, 1 at run start
extern int32_t replay_time_MAX;             // 36000
extern int32_t replay_load_key[REPLAY_KEYS];
extern int32_t save_data[SAVE_DATA_SIZE];   // suspend record
extern int32_t item_wk[ITEM_WK_SIZE];       // item work table (kept at 0)

void replay_input_save();
void replay_input_load();
int replay_file_save(int kind);
int replay_file_save_w();
int replay_file_load();
// The flags of a single-stage play-back of the best-time replay started by a check
// (the stage tools, the workshop's proof), not by the title: no map viewer, not from
// the stage select, a quick start banner.
void replay_playback_flags();
// The file of a shared run's replay (replay kind REPLAY_KIND_SHARED).
extern const char kSharedReplayPath[];
// ---- the ghost of the best-time run (act_ghost.cpp) -------------------------------
// Where the player's screen picture stands: the camera keeps the player there.
enum { PLAYER_SCREEN_X = 144, PLAYER_SCREEN_Y = 104 };
// At the end of act_init, with the ghost switch on in a played run: plays the stored
// best-time replay silently to learn the ghost's path, then puts the run back as it was.
void ghost_prepare();
// Loads the background pictures the current stage's info block names.
void stage_backgrounds_load();
// Replay frames of the path found, 0 when there is no ghost.
int ghost_frames();
// Draws the ghost behind the player, at the path's entry for this replay frame.
void ghost_disp();
// Path of stage n's best-time (which 0) or fewest-rotations (1) replay in world w.
void replay_file_path(int world, int n, int which, char* out, int size);
int save_file_w();

// ---- debug overlay (act_debug.cpp) ---------------------------------------------
void debugdisp();

// ---- pause window (act_window.cpp) ---------------------------------------------
void window_keys();
void window_disp();

// ==== Appended declarations of the other stage modules go below this line. ====

// ---- items, snacks, effects: additions ------------------------------------------
// Source cell of a snack picture on the snack sheet (slot 40): the band of category
// 1..6, the column of rotation index orient 0..3, the row of variant. Returns 0, and
// leaves sx and sy alone, when that cell does not lie wholly on the loaded sheet.
int enm_cell(int category, int variant, int orient, int* sx, int* sy);
