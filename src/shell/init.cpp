// Start-up (video mode, palette, kit, flag table with its defaults, sounds), and the
// orderly shutdown that stores the flag table and, on the handheld, hands the
// process back to the menu program.
#include "shell/init.h"

#include "kit/sdl_api.h"
#include <csignal>
#include <cstdio>
#include <cstring>

#include "kit/function.h"
#include "kit/sys.h"
#include "kit/util_snd.h"
#include "shell/scene.h"

int32_t g_DebugDisp;
int32_t g_DebugStageProduction;

#ifdef TG_GP2X
static const Uint32 kFullscreenFlags = SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
static Uint32 video_flags(int) { return kFullscreenFlags; }
#else
static Uint32 video_flags(int argc) { return argc < 2 ? 0 : SDL_FULLSCREEN; }
#endif

static const char* const kMenuDir = "/usr/gp2x";
static const char* const kMenuPath = "/usr/gp2x/gp2xmenu";

// Flag table defaults, taken for every entry save/config does not hold: single
// entries, then the per-stage record ranges.
static const struct { int index; int32_t value; } kDefaults[] = {
  {0, 0},                 // binding: up
  {1, 4},                 // binding: down
  {2, 2},                 // binding: left
  {3, 6},                 // binding: right
#ifdef TG_GP2X
  {4, 15},                // binding: rotate (Y)
  {5, 13},                // binding: jump (B)
  {6, 14},                // binding: pause (X)
  {7, 12},                // binding 7 (A)
#else
  {4, 12},                // binding: rotate (Z, joystick button 0)
  {5, 15},                // binding: jump (X, joystick button 1)
  {6, 14},                // binding: pause (C, joystick button 2)
  {7, 13},                // binding 7 (joystick button 3)
#endif
  {8, 10},                // binding 8, stored only
  {9, 11},                // binding 9, stored only
  {10, 8},                // binding 10, stored only
  {11, 9},                // binding 11, stored only
  {60, 128},              // volume
  {70, 1},                // area-music request
  {71, 1},                // music-keep flag
  {111, 59},              // stored only
  {112, 59},              // stored only
  {113, 99},              // stored only
  {120, 1},               // current stage
  {121, 1},               // highest stage reached
  {123, -1},              // stage the title restores: none
  {133, 1},               // jump with up
  {137, 1595959},         // run mode: best run time
  {138, 999},             // run mode: fewest misses
};
static const struct { int first, last; int32_t value; } kDefaultRanges[] = {
  {201, 300, 1105959},    // best clear times, both worlds
  {301, 400, 99},         // fewest rotations, both worlds (99 = no record)
  {401, 500, 0},          // secret snack found, both worlds
  {501, 550, 1105959},    // best clear times, workshop stages
  {551, 600, 99},         // fewest rotations, workshop stages
};

int VideoInit(int argc, char* argv[]) {
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  g_screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 8, video_flags(argc));
  if (g_screen) {
    SDL_Surface* pal = SDL_LoadBMP_RW(SDL_RWFromFile("image/color.bmp", "rb"), 1);
    if (pal) {
      SetGscreenPalette(pal);
      SDL_FreeSurface(pal);
    }
  }
  if (!g_screen) {
    fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
    return 1;
  }
  SDL_WM_SetCaption("Tumblegate", "");
  SDL_ShowCursor(0);
  SysCatchTerm();
  return 0;
}

extern "C" int SDL_main(int argc, char* argv[]) {
  if (VideoInit(argc, argv) != 0) return 1;
  FunctionInit();
  main_init();
#ifdef TG_WEB
  // A browser page has no quit: the title's quit entry stores the flag table and
  // the title comes back.
  for (;;) {
    scenemanager();
    SaveGameFlag("save/config");
    g_scene = SCENE_TITLE;
  }
#endif
  scenemanager();
  ExitProgram();
  return 0;
}

void FunctionInit() {
#ifdef SIGXFSZ
  signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the write instead of killing the game
#endif
  prvTickCount = 0;
  for (int i = 0; i < BITMAP_SLOTS; i++) bitmap[i] = nullptr;
  g_surface_bakup = nullptr;
  KeyInit();
  soundInitBuffer();
}

int32_t config_default(int index) {
  for (const auto& d : kDefaults)
    if (d.index == index) return d.value;
  return 0;
}

// The stored table over the defaults: entries a short file (cut by a power loss or
// a copy) does not wholly hold keep their defaults, so a torn file never leaves
// the volume at 0 or every binding on one key.
void main_init_config() {
  ResetGameFlag();
  for (const auto& d : kDefaults) gameflag[d.index] = d.value;
  for (const auto& r : kDefaultRanges)
    for (int i = r.first; i <= r.last; i++) gameflag[i] = r.value;
  static int32_t stored[GAMEFLAG_SIZE];
  int got = LoadFilePart("save/config", stored, sizeof stored);
  if (got > 0) memcpy(gameflag, stored, static_cast<size_t>(got) / sizeof stored[0] * sizeof stored[0]);
  gameflag[121] = 50;
  g_DebugDisp = GetConfig("debug.txt", "DebugDisp");
  g_DebugStageProduction = GetConfig("debug.txt", "DebugStageProduction");
}

void main_init() {
  static const char* const kMusic[] = {
    "sound/bgm/01.ogg", "sound/bgm/02.ogg", "sound/bgm/03.ogg", "sound/bgm/04.ogg",
    "sound/bgm/05.ogg", "sound/bgm/06.ogg", "sound/bgm/07.ogg",
  };
  static const int kMusicLoops[] = {-1, -1, -1, -1, -1, -1, 0};  // the ending plays once
  static const char* const kEffects[] = {
    "sound/se/atk1.wav",   "sound/se/damage.wav", "sound/se/l1.wav",   "sound/se/landing.wav",
    "sound/se/msg.wav",    "sound/se/select.wav", "sound/se/sw.wav",   "sound/se/jump.wav",
    "sound/se/puwa.wav",   "sound/se/se01.wav",   "sound/se/se02.wav", "sound/se/se03.wav",
    "sound/se/se04.wav",   "sound/se/se05.wav",   "sound/se/se06.wav", "sound/se/se07.wav",
    "sound/se/se08.wav",   "sound/se/se09.wav",   "sound/se/se10.wav",
  };
  g_scene = SCENE_LOGO;
  main_init_config();
  for (int i = 0; i < 7; i++) soundLoadBuffer(i, kMusic[i], kMusicLoops[i]);
  for (int i = 0; i < 19; i++) soundLoadBufferSE(i, kEffects[i]);
  Set_Volume(gameflag[60]);
}

void ExitProgram() {
  soundStopBgm(0);
  soundStopSeAll();
  soundRelease();
  SaveGameFlag("save/config");
  closePAD();
  SDL_Quit();
  g_screen = nullptr;
#ifdef TG_GP2X
  SysExec(kMenuDir, kMenuPath);
#else
  (void)kMenuDir;
  (void)kMenuPath;
#endif
}
