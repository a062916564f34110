// Teaching on screen: the stage's name under the start banner and its one-line idea
// in the pause window, drawn from pictures the asset tools make from the stage sources.
#include "act/act.h"

#include "kit/function.h"
#include "shell/stagelook.h"

void act_drow_stage_name(int32_t x, int32_t y) { stage_text_draw(SLOT_STAGETEXT, stage_no(), STAGE_TEXT_NAME, x, y); }

void act_drow_stage_idea(int32_t x, int32_t y) { stage_text_draw(SLOT_STAGETEXT, stage_no(), STAGE_TEXT_IDEA, x, y); }
