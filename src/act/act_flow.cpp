// Stage start banner, miss and clear sequences, edge-exit and pit reloads.
#include "act/act.h"

void stage_start() {}
void stage_endj() {}
void stage_end() {}
void stage_claer() {}
void wait_scl(int direction, int n) { (void)direction; (void)n; }
void wait_scl2(int n, int x, int y) { (void)n; (void)x; (void)y; }
