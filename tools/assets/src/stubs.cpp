/*
 * Gives gen_sounds an empty body, so calling it writes no sounds.
 */
#include "gen.h"
void gen_sounds(const std::string&) {}
