// Shared runs: a run code handed in from outside the game (the browser page's #run=
// link, put into the game folder as a file) is checked against the stage it names and
// kept for the title, which plays it back on the game's own replay play-back and then
// returns to the title.
#include "scenes/runlink.h"

#include <cstdio>
#include <cstring>

#include "act/act.h"
#include "act/runcode.h"
#include "kit/function.h"

static int32_t s_world, s_stage, s_pending;

const char kRunLinkFile[] = "run-link.txt";
const char kRunLinkWhyFile[] = "run-link.why";

int runlink_offer(const char* code, char* why, int why_size) {
  static int32_t codes[REPLAY_MAX];
  RunHeader h{};
  int frames = 0;
  const int len = static_cast<int>(strnlen(code, RUNCODE_TEXT_MAX + 1));
  const int err = runcode_decode(code, len, &h, codes, REPLAY_MAX, &frames);
  if (err != RUNCODE_OK) {
    snprintf(why, static_cast<size_t>(why_size), "This link holds %s.", runcode_error_text(err));
    return 1;
  }
  if (h.world < 1 || runcode_stage_hash(h.world, h.stage) != h.stage_hash) {
    snprintf(why, static_cast<size_t>(why_size), "This run was made on another version of stage %d-%d.", h.world,
             h.stage);
    return 1;
  }
  if (SaveFile(kSharedReplayPath, codes, sizeof codes) != 0) {
    snprintf(why, static_cast<size_t>(why_size), "The run could not be stored.");
    return 1;
  }
  s_world = h.world;
  s_stage = h.stage;
  s_pending = 1;
  if (why_size > 0) why[0] = 0;
  return 0;
}

int runlink_take(int32_t* world, int32_t* stage) {
  if (!s_pending) return 0;
  s_pending = 0;
  *world = s_world;
  *stage = s_stage;
  return 1;
}

void runlink_poll() {
  char text[RUNCODE_TEXT_MAX + 1];
  const int got = LoadFilePart(kRunLinkFile, text, RUNCODE_TEXT_MAX);
  if (got < 0) return;
  remove(kRunLinkFile);
  text[got] = 0;
  char why[RUNLINK_WHY_MAX];
  if (runlink_offer(text, why, sizeof why) != 0) {
    const int len = static_cast<int>(strlen(why));
    why[len] = '\n';
    SaveFile(kRunLinkWhyFile, why, len + 1);
  }
}
