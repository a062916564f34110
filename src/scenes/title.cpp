// Title scene (placeholder until the front end lands): OK quits the program.
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

static int scene_exit;
static int s_frames;

static void title_init() {
  scene_exit = 1;
  s_frames = 0;
}

static void title_keys() {
  if (IsPushOKKey()) {
    g_scene = SCENE_QUIT;
    scene_exit = 0;
  }
}

static void title_drow() {
  ClearSecondary();
  s_frames++;
  KeyInput();
}

static void title_relese() { ReleaseAllBitmaps(); }

void title_main() {
  title_init();
  while (scene_exit) {
    title_keys();
    title_drow();
    FlipScreen();
    FPSWait();
    if (!system_keys()) {
      scene_exit = 0;
      break;
    }
  }
  title_relese();
}
