// The scene loop and the main function of every scene it can run.
#pragma once

int scenemanager();

void title_main();
void act_main();
void option_main();
void ending_main();
void logo_main();
void stageselect_main();
void demo_main();
