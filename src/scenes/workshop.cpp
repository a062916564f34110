// Workshop scene: the in-game stage editor. Until the editor is built it hands the
// loop straight back to the options.
#include "shell/init.h"
#include "shell/scene.h"

void workshop_main() { g_scene = SCENE_OPTION; }
