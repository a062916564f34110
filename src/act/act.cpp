// Action stage (placeholder until the stage lands): returns to the title.
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

void act_main() { g_scene = SCENE_TITLE; }
