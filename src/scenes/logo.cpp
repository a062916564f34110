// Logo scene: the first screen after start-up; one picture for 182 frames or until
// a bound key is pushed, then the title.
#include "kit/function.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "shell/init.h"
#include "shell/scene.h"

enum { SLOT_LOGO = 2, LOGO_FRAMES = 180 };  // leaves once the counter is above this

static int32_t scene_exit;
static int32_t demo;

static void logo_init() {
  scene_exit = 1;
  demo = 0;
  LoadBitmap("image/a_logo.bmp", SLOT_LOGO, 1);
  soundStopBgm(0);  // stops whatever music plays
}

static void logo_keys() {
  bool pushed = false;
  for (int k = GF_BIND_UP; k <= GF_BIND_JUMP; k++)
    if (IsPushKey(gameflag[k])) pushed = true;
  if (pushed || demo > LOGO_FRAMES) {
    gameflag[GF_SCENE_CODE] = SC_CODE_NONE;
    g_scene = SCENE_TITLE;
    scene_exit = 0;
  }
}

static void logo_drow() {
  ClearSecondary();
  demo += 1;
  Blt(SLOT_LOGO, 0, 0);
  KeyInput();
}

static void logo_relese() {
  ReleaseAllBitmaps();
  soundStopBgm(0);
}

void logo_main() {
  logo_init();
  scene_frames(logo_keys, logo_drow, &scene_exit);
  logo_relese();
}
