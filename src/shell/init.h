// Program shell: start-up of video, kit, flag table and sounds; the scene numbers;
// the orderly shutdown; the debug switches read from debug.txt.
#pragma once
#include <cstdint>

#include "kit/function.h"  // g_scene, the scene the loop runs next

enum Scene {
  SCENE_QUIT = 0,
  SCENE_TITLE = 1,
  SCENE_ACT = 2,
  SCENE_OPTION = 3,
  SCENE_ENDING = 4,
  SCENE_LOGO = 5,
  SCENE_STAGESELECT = 6,
  SCENE_DEMO = 7,
  SCENE_WORKSHOP = 8,       // the stage editor, reached from the options
  SCENE_LAST = SCENE_WORKSHOP,
};

extern int32_t g_DebugDisp;              // "DebugDisp" from debug.txt
extern int32_t g_DebugStageProduction;   // "DebugStageProduction" from debug.txt

extern "C" int SDL_main(int argc, char* argv[]);  // the whole program
int VideoInit(int argc, char* argv[]);   // SDL, video mode, palette, caption; 0 or 1 (failed)
void FunctionInit();
void main_init();
void main_init_config();
int32_t config_default(int index);  // the flag table's default for one entry (0 for most)
void ExitProgram();
