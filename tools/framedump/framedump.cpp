// tg_framedump: runs the whole program headless on the scripted seam and writes frames
// of one scene as binary PPM pictures, coloured through the palette of image/color.bmp
// as the display shows them. The browser build's tests compare the page's canvas with
// these.
//
//   tg_framedump --runtime DIR [--scene S] [--press F:KEY]... --from N --count K OUTDIR
//
// Writes OUTDIR/frame_<i>.ppm for frames N .. N+K-1 of the first visit of scene S
// (default 1, the title; frame 0 is the scene's first). --press holds a keyboard key
// (up, down, left, right, z, x, c) for two frames from the title's frame F on.
// DIR is the runtime tree (image/, sound/, data/, save/target, replay/0); it is only
// read: the run works in a throw-away folder with links to it and copies of the files.
// Exit status: 0 when every frame was written, 1 otherwise, 2 on a usage error.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"

namespace {

int s_from, s_count, s_written, s_sceneFrames, s_titleFrames;
int s_scene = SCENE_TITLE;
std::string s_out;
struct Press { int frame, key; };
std::vector<Press> s_presses;

int key_named(const char* name) {
  static const struct { const char* name; int key; } kNames[] = {
    {"up", SK_UP}, {"down", SK_DOWN}, {"left", SK_LEFT}, {"right", SK_RIGHT},
    {"z", SK_Z}, {"x", SK_X}, {"c", SK_C},
  };
  for (const auto& k : kNames)
    if (!strcmp(name, k.name)) return k.key;
  return -1;
}
unsigned char s_palette[256][3];

// The 256 colours of an 8-bit BMP: BGRx entries right after the info header.
bool read_palette(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> b(14 + 124 + 1024);
  size_t n = fread(b.data(), 1, b.size(), f);
  fclose(f);
  if (n < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const unsigned info = b[14] | b[15] << 8 | b[16] << 16 | static_cast<unsigned>(b[17]) << 24;
  if (info > 124 || 14 + info + 1024 > n) return false;
  for (int i = 0; i < 256; i++)
    for (int c = 0; c < 3; c++) s_palette[i][c] = b[14 + info + 4 * i + 2 - c];
  return true;
}

bool write_frame(int index) {
  char path[4096];
  snprintf(path, sizeof path, "%s/frame_%d.ppm", s_out.c_str(), index);
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  fprintf(f, "P6\n%d %d\n255\n", SCREEN_W, SCREEN_H);
  for (int y = 0; y < SCREEN_H; y++)
    for (int x = 0; x < SCREEN_W; x++) {
      const int p = ScreenPixel(x, y);
      fwrite(s_palette[p < 0 ? 0 : p], 1, 3, f);
    }
  return fclose(f) == 0;
}

// g_scene is the scene that drew this frame unless it just named the next one; the
// scene's frame count goes on until the frames are written.
void on_frame(int frame, ScriptDevices* dev, void*) {
  static int s_seen;
  if (g_scene == SCENE_TITLE) {
    const int t = s_titleFrames++;
    for (int k = 0; k < SK_COUNT; k++) dev->key[k] = 0;
    for (const Press& p : s_presses)
      if (t + 1 >= p.frame && t + 1 < p.frame + 2) dev->key[p.key] = 1;
  }
  if (g_scene == s_scene) s_seen = 1;
  if (!s_seen) return;
  const int t = s_sceneFrames++;
  if (t >= s_from && t < s_from + s_count && write_frame(t)) s_written++;
  if (t + 1 == s_from + s_count) ScriptQuitAt(frame + 1);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string runtime;
  int i = 1;
  for (; i < argc; i++) {
    if (!strcmp(argv[i], "--runtime") && i + 1 < argc) runtime = argv[++i];
    else if (!strcmp(argv[i], "--from") && i + 1 < argc) s_from = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--count") && i + 1 < argc) s_count = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--scene") && i + 1 < argc) s_scene = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--press") && i + 1 < argc) {
      const char* arg = argv[++i];
      const char* colon = strchr(arg, ':');
      const int key = colon ? key_named(colon + 1) : -1;
      if (key < 0) break;
      s_presses.push_back({atoi(arg), key});
    }
    else break;
  }
  if (i + 1 != argc || runtime.empty() || s_from < 0 || s_count <= 0) {
    fprintf(stderr, "usage: tg_framedump --runtime DIR [--scene S] [--press F:KEY]... --from N --count K OUTDIR\n");
    return 2;
  }
  s_out = argv[i];
  if (runtime[0] != '/') {
    char cwd[4096];
    runtime = std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + runtime;
  }
  if (s_out[0] != '/') {
    char cwd[4096];
    s_out = std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + s_out;
  }
  if (!read_palette(runtime + "/image/color.bmp")) {
    fprintf(stderr, "tg_framedump: no palette in %s/image/color.bmp\n", runtime.c_str());
    return 2;
  }
  // The shipped game data beside the saves: the target table and the tutorial's
  // replay (missing shipped files leave those features out).
  const std::string dir = hl_folder_make("tg_framedump", runtime, HF_RUNTIME | HF_TARGET_COPY | HF_TUTORIAL);
  if (dir.empty()) return 2;
  hl_drivers("dummy", true);
  ScriptOnFrame(on_frame, nullptr);
  ScriptMaxFrames(100000);
  char name[] = "tg_framedump";
  char* args[] = {name, nullptr};
  SDL_main(1, args);
  if (!hl_folder_remove(dir, "")) fprintf(stderr, "tg_framedump: could not remove %s\n", dir.c_str());
  printf("tg_framedump: %d of %d frames of scene %d written to %s\n", s_written, s_count, s_scene, s_out.c_str());
  return s_written == s_count ? 0 : 1;
}
