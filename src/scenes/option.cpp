// Options scene (placeholder until the front end lands): returns to the title.
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

static int scene_exit;
static int s_frames;

static void option_init() {
  scene_exit = 1;
  s_frames = 0;
}

static void option_keys() {
  if (1) {
    g_scene = SCENE_TITLE;
    scene_exit = 0;
  }
}

static void option_drow() {
  ClearSecondary();
  s_frames++;
  KeyInput();
}

static void option_relese() { ReleaseAllBitmaps(); }

void option_main() {
  option_init();
  while (scene_exit) {
    option_keys();
    option_drow();
    FlipScreen();
    FPSWait();
    if (!system_keys()) {
      scene_exit = 0;
      break;
    }
  }
  option_relese();
}
