/* Stand-in for the handheld's menu program, built for the host: the kernel here runs no
 * ARM program by itself, so this is what /usr/gp2x/gp2xmenu is in the exit test's
 * private mount namespace. It writes what it was started with to $TG_MENU_RECORD:
 * its process id (the game's, if the game's process was replaced), argc, argv and the
 * working directory. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
  const char* path = getenv("TG_MENU_RECORD");
  char cwd[4096];
  FILE* f;
  int i;
  if (!path || !(f = fopen(path, "w"))) return 2;
  fprintf(f, "pid=%ld\nargc=%d\n", (long)getpid(), argc);
  for (i = 0; i < argc; i++) fprintf(f, "argv%d=%s\n", i, argv[i]);
  fprintf(f, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
  return fclose(f) == 0 ? 0 : 2;
}
