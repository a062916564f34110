// Catch and clear effects: flying snack pictures and sparks.
#include "act/act.h"

int32_t pshotf[PSHOTF_MAX][PSHOTF_STRIDE];
int32_t pshotf2[PSHOTF2_MAX][PSHOTF_STRIDE];

void p_shot_f_set(int x, int y, int kind) { (void)x; (void)y; (void)kind; }
void p_shot_f2_set(int x, int y, int kind) { (void)x; (void)y; (void)kind; }
void p_shot_f_disp() {}
void p_shot_f2_disp() {}
