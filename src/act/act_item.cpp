// Items and map objects: the item table, placement, collision queries, the item pass.
#include "act/act.h"

const int32_t item_data[3] = {32, 50, 20};
int32_t item[ITEM_MAX][ITEM_STRIDE];
int32_t one_event;

void item_set(int kind, int x, int y) { (void)kind; (void)x; (void)y; }
int item_up() { return -1; }
int item_up2() { return -1; }
int map1_item_j(int x, int y) { return map1_pixel(x, y); }
int map1_item_j_Isitem(int x, int y, int n) { (void)n; return map1_pixel(x, y); }
int item_up_Isitem(int n) { (void)n; return -1; }
void item_jmp(int n) { (void)n; }
void item_disp() {}
void item_line() {}
