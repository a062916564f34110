// Index map of the flag table gameflag[] (saved whole as save/config): key bindings,
// volume, play time, front-end selections, run modes and per-stage records. The one
// place these numbers are named; every module reads the table through these names.
#pragma once

enum GameFlag {
  GF_BIND_UP = 0,           // key index bound to up (menus: cursor up)
  GF_BIND_DOWN = 1,         // down (menus: cursor down)
  GF_BIND_LEFT = 2,         // left (menus: value down / column left)
  GF_BIND_RIGHT = 3,        // right (menus: value up / column right)
  GF_BIND_ROTATE = 4,       // rotate; front end: skip / next page
  GF_BIND_JUMP = 5,         // jump; front end: skip / next page
  GF_BIND_PAUSE = 6,        // pause window
  GF_SCENE_CODE = 40,       // code of the scene change just requested
  GF_VOLUME = 60,           // music and effect volume 0..128
  GF_NO_OVERLAY = 61,       // non-zero: the frame overlay is not drawn
  GF_AREA_MUSIC = 70,       // 1: the stage start plays its area's music
  GF_KEEP_MUSIC = 71,       // 1: the restarted stage keeps the music playing
  GF_ENDING_SEEN = 100,     // 1 once the last ending page was shown
  GF_PLAY_FRAMES = 107,     // play time: frames 0..59
  GF_PLAY_SECONDS = 108,    // seconds 0..59
  GF_PLAY_MINUTES = 109,    // minutes 0..59
  GF_PLAY_HOURS = 110,      // hours 0..999
  GF_STAGE = 120,           // current stage number 1..50
  GF_STAGE_REACHED = 121,   // highest stage reached (50 after every start-up)
  GF_PLAYER_SHEET = 122,    // number of the player sprite sheet
  GF_TITLE_STAGE = 123,     // stage the title restores on entry, -1 none
  GF_REPLAY_MODE = 124,     // replay play-back: 0 continuous, 1 single stage
  GF_REPLAY_KIND = 125,     // 0 best-time replay, 1 fewest-rotations replay
  GF_WORLD = 126,           // 1 selects world 2
  GF_RUN_MODE = 127,        // 1: stage time carried from stage to stage
  GF_MAP_VIEW = 128,        // map viewer mode of the stage
  GF_FROM_SELECT = 129,     // the stage was started from the stage select
  GF_REPLAY_PLAY = 132,     // replay play-back in progress
  GF_JUMP_UP = 133,         // 1: a push of up also jumps
  GF_QUICK_START = 134,     // the start banner ends after two frames
  GF_MISSES = 136,          // miss counter, held at 999
  // Comfort and assists (options ASSIST and KEYS pages; 0 in an older table keeps
  // today's behaviour):
  GF_SPEED = 140,           // action-stage speed in percent, 50..100 in steps of 10; else 100
  GF_ROTATE_TOGGLE = 141,   // 1: a push of rotate arms the turn for the next wall, a second disarms
  GF_BIND_OK = 142,         // menu OK: key index + 1; 0 the build's own OK key
  GF_BIND_CANCEL = 143,     // menu cancel: key index + 1; 0 the build's own cancel key
  GF_SKIP_STAGE = 144,      // world * 100 + stage the miss count of entry 145 belongs to
  GF_SKIP_COUNT = 145,      // misses and retries on that stage since it was last cleared or left
  GF_GHOST = 150,           // 1: show the ghost of the stage's best run (not an assist)
  GF_BEST_TIME = 200,       // + world offset + stage: best packed clear time
  GF_FEWEST_ROT = 300,      // + world offset + stage: fewest rotations, 99 none
  GF_SECRET = 400,          // + world offset + stage: secret snack found
  GF_WS_BEST_TIME = 500,    // + workshop stage 1..50: best packed clear time
  GF_WS_FEWEST_ROT = 550,   // + workshop stage: fewest rotations, 99 none
  GF_WS_SECRET = 600,       // + workshop stage: secret snack found
  GF_WS_TEST = 651,         // 1 while a workshop stage is test-played (no records)
  GF_WS_SLOT = 652,         // workshop stage being edited or played, 1..50
};

// Entries taken by later features, in ranges the original table leaves unused:
//   140..149  comfort and assists (named above; 146..149 free)
//   150..154  run sharing (150 the ghost switch, named above)
//   501..700  the workshop's own stages (best times, fewest turns, secrets)

// Replay kinds a play-back loads (entry 125): the best-time file, the fewest-rotations
// file, or a run shared from outside the game (a page link), kept in a file of its own.
enum { REPLAY_KIND_BEST = 0, REPLAY_KIND_FEWEST = 1, REPLAY_KIND_SHARED = 2 };

// Records of world-2 stage s sit at base + WORLD2_OFFSET + s.
enum { STAGES_PER_WORLD = 50, WORLD2_OFFSET = 50 };
