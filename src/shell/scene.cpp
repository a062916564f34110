// Scene loop: runs the scene named by g_scene until it names none of 1..8.
#include "shell/scene.h"

#include "kit/function.h"
#include "shell/init.h"

typedef void (*SceneMain)();

// Indexed by the Scene value; slot 0 is never called because the loop stops there.
static const SceneMain kScenes[] = {
  nullptr,           // 0 quit
  title_main,        // 1
  act_main,          // 2
  option_main,       // 3
  ending_main,       // 4
  logo_main,         // 5
  stageselect_main,  // 6
  demo_main,         // 7
  workshop_main,     // 8
};

// g_scene is read again after each scene returns, so a scene picks its successor.
int scenemanager() {
  while (g_scene >= SCENE_TITLE && g_scene <= SCENE_LAST) kScenes[g_scene]();
  return 0;
}

void scene_frames(void (*keys)(), void (*drow)(), int32_t* scene_exit) {
  // If *scene_exit is 0 on entry, no frame runs.
  while (*scene_exit) {
    keys();
    drow();
    FlipScreen();
    FPSWait();
    // A quit request ends the loop after the frame just presented.
    if (!system_keys()) {
      *scene_exit = 0;
      break;
    }
  }
}
