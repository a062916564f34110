// Process entry for Linux: the whole program is SDL_main.
#include "shell/init.h"

int main(int argc, char* argv[]) { return SDL_main(argc, argv); }
