// Logo scene (placeholder until the front end lands): a black screen, then the title.
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

static int scene_exit;
static int s_frames;

static void logo_init() {
  scene_exit = 1;
  s_frames = 0;
}

static void logo_keys() {
  if (s_frames >= 60 || IsPushOKKey()) {
    g_scene = SCENE_TITLE;
    scene_exit = 0;
  }
}

static void logo_drow() {
  ClearSecondary();
  s_frames++;
  KeyInput();
}

static void logo_relese() { ReleaseAllBitmaps(); }

void logo_main() {
  logo_init();
  while (scene_exit) {
    logo_keys();
    logo_drow();
    FlipScreen();
    FPSWait();
    if (!system_keys()) {
      scene_exit = 0;
      break;
    }
  }
  logo_relese();
}
