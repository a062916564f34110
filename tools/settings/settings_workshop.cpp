// tumblegate-settings workshop: the workshop stages of the game folder, checked with
// the game's own compiler and their runs played on the real engine.
//
//   workshop                     one line per stage: number, name, and "proven" (its
//                                stored run clears it), "not proven" or the compile
//                                error with its line
//   workshop export N [FILE]     prints proven stage N's share code; with FILE the
//                                share file (stage and run in one text) is written there
//   workshop import FILE|CODE    a share file or code, stored in the first free slot
//                                when its run clears the stage; else nothing is written
#include "settings_workshop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scenes/workshop.h"
#include "stagerun.h"

namespace {

const char kName[] = "tumblegate-settings";

int usage() {
  fprintf(stderr,
          "usage: %s workshop\n"
          "       %s workshop export N [FILE]\n"
          "       %s workshop import FILE|CODE\n",
          kName, kName, kName);
  return 2;
}

// The engine plays in a throw-away folder beside the game folder's pictures; the
// workshop folder is linked in, so the stages and runs read are the folder's own.
bool open_engine() {
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return false;
  const std::string folder = std::string(cwd) + "/workshop";
  mkdir(folder.c_str(), 0755);
  if (sr_open(cwd, 0, 0) != 0) return false;
  if (symlink(folder.c_str(), "workshop") != 0) {
    sr_close();
    return false;
  }
  return true;
}

int cmd_list() {
  if (!open_engine()) {
    fprintf(stderr, "%s: cannot start the game engine; nothing listed\n", kName);
    return 1;
  }
  int listed = 0;
  for (int n = 1; n <= WS_STAGES; n++) {
    std::string name, err;
    const int status = ws_status(n, &name, &err);
    if (status == WS_EMPTY) continue;
    listed++;
    const char* state = status == WS_PROVEN ? "proven" : status == WS_UNPROVEN ? "not proven" : err.c_str();
    printf("%2d  %-32s %s\n", n, name.empty() ? "(no name)" : name.c_str(), state);
  }
  if (!listed) printf("no workshop stages in workshop/\n");
  sr_close();
  return 0;
}

int cmd_export(int argc, char** argv) {
  char* end = nullptr;
  const long n = argc >= 1 ? strtol(argv[0], &end, 10) : 0;
  if (argc < 1 || argc > 2 || !*argv[0] || *end || n < 1 || n > WS_STAGES) return usage();
  if (!open_engine()) {
    fprintf(stderr, "%s: cannot start the game engine; nothing exported\n", kName);
    return 1;
  }
  std::string file, code, err;
  const bool ok = ws_export(static_cast<int>(n), &file, &code, &err);
  sr_close();
  if (!ok) {
    fprintf(stderr, "%s: %s\n", kName, err.c_str());
    return 1;
  }
  if (argc == 2 && !ws_write_file(argv[1], file)) {
    fprintf(stderr, "%s: cannot write %s\n", kName, argv[1]);
    return 1;
  }
  printf("%s\n", code.c_str());
  return 0;
}

int cmd_import(int argc, char** argv) {
  if (argc != 1) return usage();
  std::string input = argv[0];
  struct stat sb;
  if (stat(argv[0], &sb) == 0 && !ws_read_file(argv[0], WS_CODE_MAX, &input)) {
    fprintf(stderr, "%s: %s cannot be read or is longer than %d bytes; nothing written\n", kName, argv[0],
            WS_CODE_MAX);
    return 1;
  }
  if (!open_engine()) {
    fprintf(stderr, "%s: cannot start the game engine to check the run; nothing written\n", kName);
    return 1;
  }
  int n = 0;
  std::string err;
  const bool ok = ws_import(input, &n, &err);
  sr_close();
  if (!ok) {
    fprintf(stderr, "%s: %s\n", kName, err.c_str());
    return 1;
  }
  printf("stored as workshop stage %d (proven)\n", n);
  return 0;
}

}  // namespace

int settings_workshop(int argc, char** argv) {
  if (argc == 0) return cmd_list();
  if (!strcmp(argv[0], "export")) return cmd_export(argc - 1, argv + 1);
  if (!strcmp(argv[0], "import")) return cmd_import(argc - 1, argv + 1);
  return usage();
}
