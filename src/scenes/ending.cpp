// Ending scene (placeholder until the front end lands): returns to the title.
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

static int scene_exit;
static int s_frames;

static void ending_init() {
  scene_exit = 1;
  s_frames = 0;
}

static void ending_keys() {
  if (1) {
    g_scene = SCENE_TITLE;
    scene_exit = 0;
  }
}

static void ending_drow() {
  ClearSecondary();
  s_frames++;
  KeyInput();
}

static void ending_relese() { ReleaseAllBitmaps(); }

void ending_main() {
  ending_init();
  while (scene_exit) {
    ending_keys();
    ending_drow();
    FlipScreen();
    FPSWait();
    if (!system_keys()) {
      scene_exit = 0;
      break;
    }
  }
  ending_relese();
}
