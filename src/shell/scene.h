// The scene loop and the main function of every scene it can run.
#pragma once
#include <cstdint>

int scenemanager();

// The frame loop every front-end scene runs between its init and its relese: keys,
// drow (which ends with KeyInput), page flip, FPSWait, system_keys — until the
// scene clears *scene_exit, or at once when a quit is requested.
void scene_frames(void (*keys)(), void (*drow)(), int32_t* scene_exit);

void title_main();
void act_main();
void option_main();
void ending_main();
void logo_main();
void stageselect_main();
void demo_main();
void workshop_main();
