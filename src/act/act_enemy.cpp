// Snacks: the enemy table, placement, the per-frame pass with drawing and catching.
#include "act/act.h"

const int32_t enm_data[3] = {0, 30, 30};
int32_t enemy[ENEMY_MAX][ENEMY_STRIDE];
int32_t snack_count;
int32_t all_snack_count;
int32_t secretitemget;

void enm_set(int kind, int x, int y) { (void)kind; (void)x; (void)y; }
void e_move(int i) { (void)i; }
void enm_disp() {}
