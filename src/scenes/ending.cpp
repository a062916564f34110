// Ending scene: the normal or the all-secrets ending as timed picture pages over a
// background; reaching the last page marks the ending as seen.
#include "kit/function.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "shell/init.h"
#include "shell/scene.h"

enum { END_NORMAL = 0, END_ALL_SECRETS = 1, ENDINGS = 2 };
enum { DEMO_FRAME = 0, DEMO_PAGE = 1, DEMO_SIZE = 10 };
enum { MAX_PAGES = 4, LAST_PAGE = 0 };   // a page length of LAST_PAGE marks the last page

// Pictures loaded (all keyed).
static const struct { int slot; const char* file; } kSlots[] = {
  {2, "image/end/1.bmp"},
  {3, "image/end/2.bmp"},
  {4, "image/end/3.bmp"},
  {5, "image/end/4.bmp"},
  {6, "image/end/5.bmp"},
  {10, "image/end/end1.bmp"},
  {11, "image/end/end2.bmp"},
};

// Each ending: its background slot, then its pages as {picture slot, frames shown}.
static const struct {
  int background;
  int pages;
  struct { int slot, frames; } page[MAX_PAGES];
} kEndings[ENDINGS] = {
  {10, 3, {{2, 761}, {5, 751}, {6, LAST_PAGE}}},             // END_NORMAL
  {11, 4, {{3, 761}, {4, 751}, {5, 751}, {6, LAST_PAGE}}},   // END_ALL_SECRETS
};

static int32_t end_type;
static int32_t demo[DEMO_SIZE];
static int32_t scene_exit;

static void ending_init() {
  end_type = END_NORMAL;
  scene_exit = 1;
  for (auto& d : demo) d = 0;
  for (const auto& s : kSlots) LoadBitmap(s.file, s.slot, 1);
  soundPlayBgm(BGM_ENDING);
  const int off = front_world_offset();
  int found = 0;
  for (int s = 1; s <= STAGES_PER_WORLD; s++) found += gameflag[GF_SECRET + off + s] != 0;
  if (found == STAGES_PER_WORLD) end_type = END_ALL_SECRETS;
  gameflag[GF_ENDING_SEEN] = 0;
}

static void ending_keys() {
  if (gameflag[GF_ENDING_SEEN] == 1) {
    for (int k = GF_BIND_UP; k <= GF_BIND_JUMP; k++)
      if (IsPushKey(gameflag[k])) {
        g_scene = SCENE_TITLE;
        gameflag[GF_SCENE_CODE] = SC_CODE_NONE;
        scene_exit = 0;
        return;
      }
  } else if (gameflag[GF_ENDING_SEEN] == 0) {
    if (IsPushKey(gameflag[GF_BIND_ROTATE]) || IsPushKey(gameflag[GF_BIND_JUMP])) {
      demo[DEMO_PAGE] += 1;
      demo[DEMO_FRAME] = 0;
    }
  }
}

static void ending_drow() {
  const auto& e = kEndings[end_type];
  demo[DEMO_FRAME] += 1;
  if (demo[DEMO_PAGE] >= e.pages) {
    // A push on the frame the timer reached the last page: back to the last page.
    demo[DEMO_PAGE] = e.pages - 1;
    gameflag[GF_ENDING_SEEN] = 1;
  } else {
    const auto& p = e.page[demo[DEMO_PAGE]];
    Blt(e.background, 0, 0);
    Blt(p.slot, 0, 0);
    if (p.frames == LAST_PAGE) {
      demo[DEMO_FRAME] = 0;
      gameflag[GF_ENDING_SEEN] = 1;
    } else if (demo[DEMO_FRAME] >= p.frames) {
      demo[DEMO_PAGE] += 1;
      demo[DEMO_FRAME] = 0;
    }
  }
  KeyInput();
}

static void ending_relese() {
  ReleaseAllBitmaps();
  soundStopBgm(0);  // stops whatever music plays
}

void ending_main() {
  ending_init();
  scene_frames(ending_keys, ending_drow, &scene_exit);
  ending_relese();
}
