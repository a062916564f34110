// Stage select scene (placeholder until the front end lands): returns to the title.
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

static int scene_exit;
static int s_frames;

static void stageselect_init() {
  scene_exit = 1;
  s_frames = 0;
}

static void stageselect_keys() {
  if (1) {
    g_scene = SCENE_TITLE;
    scene_exit = 0;
  }
}

static void stageselect_drow() {
  ClearSecondary();
  s_frames++;
  KeyInput();
}

static void stageselect_relese() { ReleaseAllBitmaps(); }

void stageselect_main() {
  stageselect_init();
  while (scene_exit) {
    stageselect_keys();
    stageselect_drow();
    FlipScreen();
    FPSWait();
    if (!system_keys()) {
      scene_exit = 0;
      break;
    }
  }
  stageselect_relese();
}
