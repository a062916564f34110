#include "gen.h"
void gen_palette_files() {}
void gen_ui() {}
void gen_scenes() {}
void gen_sounds(const std::string&) {}
