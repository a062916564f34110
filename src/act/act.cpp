// Action stage scene (scene 2): run start and end, the per-sub-state order of passes
// in a frame, the bitmap slots of the stage and the choice of music.
#include "act/act.h"

#include <cstdio>
#include <cstring>

#include "act/act_assist.h"
#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "shell/scene.h"

int32_t sn;
int32_t scene_exit;
int32_t stage;
int32_t demo[DEMO_SIZE];
int32_t next_px, next_py;
int32_t play_time[PLAY_TIME_SIZE];
char string[STRING_SIZE];

// How the %d of a slot path is filled. ARG_SHEET uses gameflag[GF_PLAYER_SHEET]. ARG_WORLD uses
// the world number, with workshop runs taking world 1's pictures. ARG_NONE paths have no %d, so
// the argument goes unused.
enum SlotArg { ARG_NONE, ARG_SHEET, ARG_WORLD };

// Pictures loaded at run start, in slot order.
static const struct { int slot; const char* path; int arg; } kSlots[] = {
  {1, "image/player/ri%d.bmp", ARG_SHEET},
  {2, "image/player/mgc1.bmp", ARG_NONE},
  {3, "image/player/atk1.bmp", ARG_NONE},
  {4, "image/player/atk2.bmp", ARG_NONE},
  {5, "image/player/atkf.bmp", ARG_NONE},
  {6, "image/player/cutin.bmp", ARG_NONE},
  {10, "image/map/map%d_1.bmp", ARG_WORLD},
  {11, "image/map/map%d_2.bmp", ARG_WORLD},
  {12, "image/map/item%d.bmp", ARG_WORLD},
  {15, "image/sys/map_f0.bmp", ARG_NONE},
  {16, "image/sys/map_f1.bmp", ARG_NONE},
  {17, "image/sys/map_f2.bmp", ARG_NONE},
  {18, "image/sys/fonts2.bmp", ARG_NONE},
  {19, "image/sys/sc.bmp", ARG_NONE},
  {20, "image/sys/p_data.bmp", ARG_NONE},
  {21, "image/sys/skill.bmp", ARG_NONE},
  {22, "image/sys/hp.bmp", ARG_NONE},
  {23, "image/sys/hp2.bmp", ARG_NONE},
  {24, "image/sys/pause.bmp", ARG_NONE},
  {40, "image/enm/e32.bmp", ARG_NONE},
  {41, "image/enm/e48.bmp", ARG_NONE},
  {42, "image/enm/e64.bmp", ARG_NONE},
  {50, "image/enm/e_shot.bmp", ARG_NONE},
  {51, "image/player/font_d.bmp", ARG_NONE},
  {52, "image/player/hp.bmp", ARG_NONE},
  {60, "image/sys/menu.bmp", ARG_NONE},
  {61, "image/title/scl.bmp", ARG_NONE},
  {62, "image/sys/window_item.bmp", ARG_NONE},
  {65, "image/player/arm.bmp", ARG_NONE},
  {66, "image/player/arm2.bmp", ARG_NONE},
  {67, "image/sys/input.bmp", ARG_NONE},
  {68, "image/sys/new.bmp", ARG_NONE},
  {69, "image/sys/new2.bmp", ARG_NONE},
  {70, "image/sys/mini_map.bmp", ARG_NONE},
  {71, "image/sys/stagestart.bmp", ARG_NONE},
  {72, "image/bak/0.bmp", ARG_NONE},
  {73, "image/sys/new3.bmp", ARG_NONE},
  {74, "image/sys/scor.bmp", ARG_NONE},
  {75, "image/sys/houkou.bmp", ARG_NONE},
  {76, "image/sys/stagetext%d.bmp", ARG_WORLD},
  {77, "image/sys/keyfont.bmp", ARG_NONE},
  {109, "image/sys/waku.bmp", ARG_NONE},
};
enum { SNAPSHOT_SIDE = 640, OVERLAY_X = -160, OVERLAY_Y = -120 };

// Area music: tracks 1..5 for the groups of ten stages.
enum { STAGES_PER_AREA = 10, AREAS = 5 };

int stage_no() { return save_data[SAVE_STAGE]; }

int stage_off() { return stage == 2 ? WORLD2_OFFSET : 0; }

// In a workshop run, the offset of base from GF_BEST_TIME is halved. With n = 3, base GF_BEST_TIME
// gives GF_WS_BEST_TIME + 3, and base GF_BEST_TIME + 100 gives GF_WS_BEST_TIME + 53. A workshop
// test-play gets -1, so it keeps no record.
int stage_flag_index(int base) {
  int n = stage_no();
  if (n < 1 || n > STAGES_PER_WORLD) return -1;
  if (stage == WORKSHOP_WORLD) {
    if (gameflag[GF_WS_TEST] == 1) return -1;
    return GF_WS_BEST_TIME + (base - GF_BEST_TIME) / 2 + n;
  }
  return base + stage_off() + n;
}

static void load_slots() {
  for (const auto& s : kSlots) {
    // Each path is formatted into the shared string buffer and loaded at once, before the next
    // entry overwrites the buffer.
    int arg = s.arg == ARG_SHEET ? gameflag[GF_PLAYER_SHEET] : stage == WORKSHOP_WORLD ? 1 : stage;
    snprintf(string, sizeof string, s.path, arg);
    LoadBitmap(string, s.slot, 1);
  }
  // The palette slot is loaded before SetPalette, which copies its palette onto the 640x640
  // snapshot surface.
  LoadBitmap("image/color.bmp", SLOT_PALETTE, 0);
  CreateSurface(SLOT_SNAPSHOT, SNAPSHOT_SIDE, SNAPSHOT_SIDE);
  SetPalette(SLOT_PALETTE, SLOT_SNAPSHOT);
  SetColorKey(SLOT_SNAPSHOT, 1);
}

// With the area flag set, the area's track always plays, so stage 23 plays track 3. Otherwise the
// track plays only on an area's first stage (1, 11, 21, 31, 41), unless the keep flag is set.
// Stage numbers outside 1..50 play nothing. Both flags are cleared, so each applies to this run
// only.
static void choose_music() {
  int n = stage_no();
  if (gameflag[GF_AREA_MUSIC] == 1) {
    if (n >= 1 && n <= STAGES_PER_AREA * AREAS) soundPlayBgm((n - 1) / STAGES_PER_AREA + 1);
  } else if (gameflag[GF_KEEP_MUSIC] == 0) {
    if (n >= 1 && n <= STAGES_PER_AREA * AREAS && (n - 1) % STAGES_PER_AREA == 0)
      soundPlayBgm((n - 1) / STAGES_PER_AREA + 1);
  }
  gameflag[GF_KEEP_MUSIC] = 0;
  gameflag[GF_AREA_MUSIC] = 0;
}

void act_init() {
  // Every global of the run is reset before the suspend record is read, so no value carries over
  // from an earlier run.
  sn = SN_START;
  scene_exit = 1;
  stage = next_px = next_py = d_x = d_y = 0;
  map_rot_info = Jump_counts = snack_count = all_snack_count = 0;
  one_event = secretitemget = bak_alldrow = 0;
  replay_time = 1;
  replay_time_MAX = REPLAY_MAX;
  memset(player, 0, sizeof player);
  memset(demo, 0, sizeof demo);
  memset(map1, 0, sizeof map1);
  memset(map2, 0, sizeof map2);
  memset(map_data, 0, sizeof map_data);
  memset(pjumpf, 0, sizeof pjumpf);
  memset(pshotf, 0, sizeof pshotf);
  memset(pshotf2, 0, sizeof pshotf2);
  memset(item, 0, sizeof item);
  memset(item_wk, 0, sizeof item_wk);
  memset(enemy, 0, sizeof enemy);
  memset(save_data, 0, sizeof save_data);
  memset(play_time, 0, sizeof play_time);
  memset(replay, 0, sizeof replay);
  memset(replay_load_key, 0, sizeof replay_load_key);
  memset(string, 0, sizeof string);
  memset(target_save, 0, sizeof target_save);

  // The suspend record names the world and the stage number of this run.
  ResetGameFlag2();
  LoadGameFlag2("save/work.sav");
  memcpy(save_data, gameflag2, sizeof save_data);
  LoadFile("save/target", target_save, sizeof target_save);

  player[PLAYER_HP] = 1;
  player[PLAYER_VIEW_ANGLE] = player[PLAYER_TARGET_ANGLE] = 0;
  stage = save_data[SAVE_WORLD];
  // A workshop run leaves GF_STAGE, the played world's stage number, untouched.
  if (stage != WORKSHOP_WORLD) gameflag[GF_STAGE] = save_data[SAVE_STAGE];
  assist_run_start();

  // A missing stage ends the run at once: the play-back and the map viewer go back
  // to the title (their own exit), a played run goes on to the ending.
  if (stage_load(stage, stage_no()) != 0) {
    bool to_title = gameflag[GF_REPLAY_PLAY] == 1 || gameflag[GF_MAP_VIEW] != 0;
    g_scene = to_title ? SCENE_TITLE : SCENE_ENDING;
    sn = SN_LEAVE;
  }
  // The start position is still taken from the info block when the load failed. The SN_LEAVE frame
  // then moves the player to next_px and next_py.
  player[PLAYER_X] = player[PLAYER_SAFE_X] = stage_start_x();
  player[PLAYER_Y] = player[PLAYER_SAFE_Y] = stage_start_y();
  player[PLAYER_VSTATE] = VSTATE_GROUND;
  player[PLAYER_STATE] = PS_STAND;

  // A play-back needs replay_file_load to return 1. Otherwise the run leaves for the title before
  // the music and pictures are loaded, and act_relese still runs at the end of act_main.
  if (gameflag[GF_REPLAY_PLAY] == 1 && replay_file_load() != 1) {
    g_scene = SCENE_TITLE;
    sn = SN_LEAVE;
    return;
  }

  soundSetVolumeMasterBgm(100);
  choose_music();
  load_slots();

  // A stage that is already leaving (missing collision layer) stays leaving.
  if (gameflag[GF_MAP_VIEW] != 0 && sn == SN_START) sn = SN_VIEWER;
  ghost_prepare();
}

// The world passes of play, also run by the map viewer.
static void world_passes() {
  bg_disp();
  bakdisp1();
  bakdisp2();
  item_disp();
  item_line();
  enm_disp();
  ghost_disp();
  playerdisp();
  p_jump_f_disp();
  p_shot_f2_disp();
  p_shot_f_disp();
  snack_counter_disp();
  mapdisp();
  debugdisp();
  stage_endj();
}

static void scenery_passes() {
  bg_disp();
  bakdisp1();
  bakdisp2();
  item_disp();
  item_line();
}

// Each sub-state runs its own subset of passes. In SN_PAUSE, window_keys runs before drawing.
// SN_ROTATE draws bak_rot in place of the map layers.
void act_frame() {
  switch (sn) {
    case SN_START:
      scenery_passes();
      enm_disp();
      playerdisp();
      snack_counter_disp();
      mapdisp();
      stage_start();
      debugdisp();
      break;
    case SN_PLAY:
      act_keys();
      world_passes();
      break;
    case SN_CLEAR:
      scenery_passes();
      p_shot_f2_disp();
      snack_counter_disp();
      mapdisp();
      stage_claer();
      playerdisp();
      debugdisp();
      break;
    case SN_MISS:
      scenery_passes();
      enm_disp();
      jmp();
      playerdisp();
      p_shot_f2_disp();
      snack_counter_disp();
      mapdisp();
      stage_end();
      debugdisp();
      break;
    case SN_PAUSE:
      window_keys();
      scenery_passes();
      enm_disp();
      playerdisp();
      p_jump_f_disp();
      p_shot_f2_disp();
      p_shot_f_disp();
      snack_counter_disp();
      mapdisp();
      window_disp();
      debugdisp();
      break;
    case SN_ROTATE:
      act_keys();
      bg_disp();
      bak_rot();
      snack_counter_disp();
      mapdisp();
      debugdisp();
      break;
    case SN_VIEWER:
      mapviwe_keys();
      world_passes();
      break;
    // Any sn above 6 ends the run. Clearing scene_exit stops act_main's loop after this frame's
    // flip.
    default:
      player[PLAYER_X] = next_px;
      player[PLAYER_Y] = next_py;
      scene_exit = 0;
      break;
  }
}

void act_drow() {
  assist_way_step();
  act_frame();
  // The assists draw only while the run goes on. Keys are sampled after the flip, so the next
  // frame's passes read fresh input.
  if (sn < SN_LEAVE) assist_drow();
  if (gameflag[GF_NO_OVERLAY] == 0) Blt(SLOT_WAKU, OVERLAY_X, OVERLAY_Y);
  FlipScreen();
  KeyInput();
}

void act_relese() {
  save_file_w();
  ReleaseAllBitmaps();
}

void act_main() {
  act_init();
  while (scene_exit) {
    act_drow();
    // assist_speed sets the pace frame by frame. A false result from system_keys stops the loop
    // just as scene_exit = 0 does.
    FPSSetSpeed(assist_speed());
    FPSWait();
    if (!system_keys()) scene_exit = 0;
  }
  // Full speed is restored before release, so the next scene does not inherit an assist's pace.
  FPSSetSpeed(SPEED_FULL);
  act_relese();
  // A workshop run that ends (cleared, or left from the pause window) goes back to
  // the workshop; a miss restarts the stage as usual.
  if (stage == WORKSHOP_WORLD && g_scene != SCENE_ACT && g_scene != SCENE_QUIT) g_scene = SCENE_WORKSHOP;
}
