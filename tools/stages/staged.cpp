// Stage decompiler: the binary layer files of one stage -> stage source text.
#include "stagefmt.h"

int main(int argc, char** argv) { return sf_decompile_main(argc, argv); }
