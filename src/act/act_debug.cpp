// Debug overlay: a column of internal numbers drawn over the stage when DebugDisp is on.
#include "act/act.h"

void debugdisp() {}
