// Stage compiler: stage source text -> the binary layer files and save/target.
#include "stagefmt.h"

int main(int argc, char** argv) { return sf_compile_main(argc, argv); }
