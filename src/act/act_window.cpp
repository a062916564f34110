// Pause window: menu keys and drawing of sub-state 4.
#include "act/act.h"

void window_keys() {}
void window_disp() {}
