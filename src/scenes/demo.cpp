// Demo scene: before the first stage of an area, that area's picture over its
// background and a mesh, until OK or Cancel starts the stage.
#include "kit/function.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "shell/init.h"
#include "shell/keylabel.h"
#include "shell/scene.h"

enum { SLOT_DEMO = 0, SLOT_BACK = 10, SLOT_MESH = 20, SLOT_KEYFONT = 30 };  // area k uses slots k and 10 + k

// Blank key caps in the first two cards' lines, lettered with the keys bound: area,
// the action's binding entry, the cap's centre.
static const struct { int area, bind, x, y; } kCaps[] = {
  {1, GF_BIND_JUMP, 72, 65},
  {1, GF_BIND_ROTATE, 134, 65},
  {2, GF_BIND_ROTATE, 76, 65},
};

static int32_t scene_exit;

// Area 1..5 of a stage number 1..50; 0 for any other number.
static int area_of(int32_t g) {
  return front_stage_valid(g) ? (g - 1) / STAGES_PER_AREA + 1 : 0;
}

static void demo_init() {
  // Area k: its demo picture into slot k, its background into slot 10 + k.
  static const struct { const char* picture; const char* background; } kAreas[AREAS] = {
    {"image/demo/demo1.bmp", "image/bak/1_256.bmp"},
    {"image/demo/demo2.bmp", "image/bak/2_256.bmp"},
    {"image/demo/demo3.bmp", "image/bak/3_256.bmp"},
    {"image/demo/demo4.bmp", "image/bak/4_256.bmp"},
    {"image/demo/demo5.bmp", "image/bak/5_256.bmp"},
  };
  scene_exit = 1;
  for (int k = 1; k <= AREAS; k++) {
    LoadBitmap(kAreas[k - 1].picture, SLOT_DEMO + k, 1);
    LoadBitmap(kAreas[k - 1].background, SLOT_BACK + k, 1);
  }
  LoadBitmap("image/demo/mesh.bmp", SLOT_MESH, 1);
  LoadBitmap("image/sys/keyfont.bmp", SLOT_KEYFONT, 1);
  if (gameflag[GF_AREA_MUSIC] == 0 && area_of(gameflag[GF_STAGE]) != 0) soundPlayBgm(BGM_TITLE);
}

static void demo_keys() {
  if (IsPushKey(gameflag[GF_BIND_UP]) || IsPushKey(gameflag[GF_BIND_DOWN])) soundPlaySe(SE_CURSOR);
  if (IsPushOKKey() || IsPushCancelKey()) {
    g_scene = SCENE_ACT;
    scene_exit = 0;
  }
}

static void demo_drow() {
  ClearSecondary();
  const int area = area_of(gameflag[GF_STAGE]);
  if (area != 0) {
    Blt(SLOT_BACK + area, 0, 0);
    Blt(SLOT_MESH, 0, 0);
    Blt(SLOT_DEMO + area, 0, 0);
    for (const auto& k : kCaps)
      if (k.area == area) key_label_draw_face(SLOT_KEYFONT, gameflag[k.bind], k.x, k.y, 0, 1);
  }
  KeyInput();
}

static void demo_relese() {
  ReleaseAllBitmaps();
  soundStopBgm(0);  // stops whatever music plays
}

void demo_main() {
  demo_init();
  scene_frames(demo_keys, demo_drow, &scene_exit);
  demo_relese();
}
