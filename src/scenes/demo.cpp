// Demo scene (placeholder until the front end lands): goes on to the stage.
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

static int scene_exit;
static int s_frames;

static void demo_init() {
  scene_exit = 1;
  s_frames = 0;
}

static void demo_keys() {
  if (1) {
    g_scene = SCENE_ACT;
    scene_exit = 0;
  }
}

static void demo_drow() {
  ClearSecondary();
  s_frames++;
  KeyInput();
}

static void demo_relese() { ReleaseAllBitmaps(); }

void demo_main() {
  demo_init();
  while (scene_exit) {
    demo_keys();
    demo_drow();
    FlipScreen();
    FPSWait();
    if (!system_keys()) {
      scene_exit = 0;
      break;
    }
  }
  demo_relese();
}
