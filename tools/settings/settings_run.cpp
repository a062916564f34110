// tumblegate-settings run: the stored replays of a stage as run codes, and run codes
// played on the real engine and, when they clear, stored as the stage's replay.
//
//   run export W N [time|turns] [FILE]   prints the code of stage W-N's best-time
//                                        (default) or fewest-turns replay; with FILE
//                                        it is also written there
//   run import CODE|FILE                 checks the code against this folder's stage,
//                                        plays it headless and, when it clears, stores
//                                        it as that stage's replay (records untouched)
#include "settings_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "act/act.h"
#include "act/runcode.h"
#include "kit/function.h"
#include "stagerun.h"

namespace {

const char kName[] = "tumblegate-settings";
int32_t s_buf[REPLAY_MAX];

int run_usage() {
  fprintf(stderr,
          "usage: %s run export WORLD STAGE [time|turns] [FILE]\n"
          "       %s run import CODE|FILE\n",
          kName, kName);
  return 2;
}

bool parse_int(const char* s, int lo, int hi, int* out) {
  char* end = nullptr;
  const long v = strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

bool make_dir(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || access(path.c_str(), F_OK) == 0; }

int cmd_export(int argc, char** argv) {
  RunHeader h{};
  if (argc < 2 || argc > 4 || !parse_int(argv[0], 1, 2, &h.world) || !parse_int(argv[1], 1, 50, &h.stage))
    return run_usage();
  h.kind = RUNCODE_KIND_TIME;
  int next = 2;
  if (argc > next && (!strcmp(argv[next], "time") || !strcmp(argv[next], "turns"))) {
    h.kind = !strcmp(argv[next], "turns") ? RUNCODE_KIND_TURNS : RUNCODE_KIND_TIME;
    next++;
  }
  const char* file = argc > next ? argv[next++] : nullptr;
  if (argc > next) return run_usage();

  static char code[RUNCODE_TEXT_MAX + 1];
  const int len = runcode_of_stored(h.world, h.stage, h.kind, code, sizeof code);
  if (len == RUNCODE_NO_REPLAY) {
    fprintf(stderr, "%s: stage %d-%d has no stored %s replay\n", kName, h.world, h.stage,
            h.kind == RUNCODE_KIND_TURNS ? "fewest-turns" : "best-time");
    return 1;
  }
  if (len < 0) {
    fprintf(stderr, "%s: the stored replay of stage %d-%d is not one the game wrote\n", kName, h.world, h.stage);
    return 1;
  }
  if (file) {
    const std::string text = std::string(code) + "\n";
    if (SaveFile(file, text.data(), static_cast<int>(text.size())) != 0) {
      fprintf(stderr, "%s: cannot write %s\n", kName, file);
      return 1;
    }
  }
  printf("%s\n", code);
  return 0;
}

// The code itself, or the text of the file it names (a run file holds one code).
bool read_code(const char* arg, std::string* text) {
  struct stat st;
  if (stat(arg, &st) != 0) {
    *text = arg;
    return true;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > RUNCODE_TEXT_MAX + 2) return false;
  std::vector<char> buf(static_cast<size_t>(st.st_size) + 1, 0);
  const int got = LoadFilePart(arg, buf.data(), static_cast<int>(st.st_size));
  if (got < 0) return false;
  text->assign(buf.data(), static_cast<size_t>(got));
  return true;
}

int cmd_import(int argc, char** argv) {
  if (argc != 1) return run_usage();
  std::string text;
  if (!read_code(argv[0], &text)) {
    fprintf(stderr, "%s: %s is not a run file; nothing written\n", kName, argv[0]);
    return 1;
  }
  RunHeader h{};
  int frames = 0;
  const int err = runcode_decode(text.data(), static_cast<int>(text.size()), &h, s_buf, REPLAY_MAX, &frames);
  if (err != RUNCODE_OK) {
    fprintf(stderr, "%s: %s; nothing written\n", kName, runcode_error_text(err));
    return 1;
  }
  if (runcode_stage_hash(h.world, h.stage) != h.stage_hash) {
    fprintf(stderr, "%s: the run was made on another version of stage %d-%d than this game folder has; nothing written\n",
            kName, h.world, h.stage);
    return 1;
  }
  // Entry 0 of a replay is never played: the run's frames start at entry 1.
  std::vector<int32_t> codes(s_buf + 1, s_buf + (frames > 1 ? frames : 1));
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd) || sr_open(cwd, 0, 0) != 0) {
    fprintf(stderr, "%s: cannot start the game engine to check the run; nothing written\n", kName);
    return 1;
  }
  const SrResult r = sr_play(h.world, h.stage, codes);
  sr_close();
  if (!r.cleared) {
    fprintf(stderr, "%s: the run does not clear stage %d-%d; nothing written\n", kName, h.world, h.stage);
    return 1;
  }
  // What the stage would have recorded: the frames up to the one of the catch.
  for (int i = r.clear_frame + 1; i < REPLAY_MAX; i++) s_buf[i] = 0;
  char path[64];
  replay_file_path(h.world, h.stage, h.kind == RUNCODE_KIND_TURNS ? 1 : 0, path, sizeof path);
  if (!make_dir("replay") || !make_dir("replay/" + std::to_string(h.world)) ||
      SaveFile(path, s_buf, sizeof s_buf) != 0) {
    fprintf(stderr, "%s: cannot write %s\n", kName, path);
    return 1;
  }
  const int t = r.clear_time;
  printf("stored as the %s replay of stage %d-%d: time %s, %d turns\n",
         h.kind == RUNCODE_KIND_TURNS ? "fewest-turns" : "best-time", h.world, h.stage, packed_text(t).s,
         r.rotations);
  return 0;
}

}  // namespace

int settings_run(int argc, char** argv) {
  if (argc >= 1 && !strcmp(argv[0], "export")) return cmd_export(argc - 1, argv + 1);
  if (argc >= 1 && !strcmp(argv[0], "import")) return cmd_import(argc - 1, argv + 1);
  return run_usage();
}
