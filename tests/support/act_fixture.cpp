/*
 * Builds action-stage test inputs on disk and runs scene 2 under the scripted seam. StageFile
 * holds four int32 layers that write() dumps as map files. WriteSheet encodes 8-bit BMPs with the
 * test palette, and WriteTestPalette and WriteFontSheet use it for fixed sheets. RunAct publishes
 * its RunState through s_run for frame_fn, which the seam calls each frame; s_run is valid only
 * while RunAct runs.
 */
#include "support/act_fixture.h"

#include <sys/stat.h>

#include <cstdio>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"

// Each layer holds 10200 values: the 100 x 75 grid in the first 7500, then the info block that
// info() writes from index 7500 on.
StageFile::StageFile() : map1(10200, 0), map2(10200, 0), items(10200, 0), snacks(10200, 0) {
  // One snack far out of reach, so the stage never counts as cleared by itself.
  snacks[100 * 0 + 99] = 101;
}

void StageFile::floor(int row, int32_t v) {
  for (int c = 0; c < 100; c++) set(c, row, v);
}

void StageFile::write(int world, int n, bool withSnacks) const {
  mkdir("data", 0755);
  std::string dir = "data/" + std::to_string(world);
  mkdir(dir.c_str(), 0755);
  auto put = [&](const std::string& name, const std::vector<int32_t>& g) {
    // Each layer is written as g.size() * 4 bytes, 40800 per file; the mkdir results above are
    // ignored, so folders that already exist are fine.
    WriteFileBytes(dir + "/" + name + "_" + std::to_string(n) + ".map", g.data(), g.size() * 4);
  };
  put("1", map1);
  put("2", map2);
  put("i1", items);
  if (withSnacks) put("e1", snacks);
}

void WriteSuspend(int world, int stage) {
  // 1024 values make a 4096-byte record; fields not set here stay zero.
  std::vector<int32_t> rec(1024, 0);
  rec[0] = 256;
  rec[1] = 48;
  rec[2] = world;
  rec[3] = stage;
  rec[5] = 3;
  rec[6] = 3;
  WriteFileBytes("save/work.sav", rec.data(), rec.size() * 4);
}

static void put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 255); b.push_back((v >> 8) & 255); }
static void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xffff); put16(b, v >> 16); }

void WriteSheet(const std::string& path, int w, int h, const std::function<int(int, int)>& pixel) {
  // BMP rows are padded to a multiple of 4 bytes: w 5 gives stride 8, while w 200 stays 200.
  int stride = (w + 3) & ~3;
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 256 four-byte
  // palette entries.
  uint32_t offset = 14 + 40 + 1024;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + stride * h);
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, w);
  put32(b, h);
  put16(b, 1);
  put16(b, 8);
  put32(b, 0);
  put32(b, stride * h);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 256);
  put32(b, 0);
  for (int i = 0; i < 256; i++) {
    b.push_back(static_cast<uint8_t>(255 - i));      // blue
    b.push_back(static_cast<uint8_t>((7 * i) & 255)); // green
    b.push_back(static_cast<uint8_t>(i));            // red
    b.push_back(0);
  }
  // A positive height means bottom-up rows, so row y = h - 1 is written first; padding bytes are
  // 0.
  for (int y = h - 1; y >= 0; y--)
    for (int x = 0; x < stride; x++) b.push_back(x < w ? static_cast<uint8_t>(pixel(x, y)) : 0);
  std::string dir = path.substr(0, path.rfind('/'));
  // Makes each parent in turn: for image/sys/fonts2.bmp, dir is image/sys, so image is made first,
  // then image/sys once find returns npos.
  for (size_t p = dir.find('/'); ; p = dir.find('/', p + 1)) {
    mkdir(dir.substr(0, p).c_str(), 0755);
    if (p == std::string::npos) break;
  }
  WriteFileBytes(path, b.data(), b.size());
}

void WriteTestPalette() {
  WriteSheet("image/color.bmp", 4, 4, [](int, int) { return 1; });
}

void WriteFontSheet() {
  WriteSheet("image/sys/fonts2.bmp", 200, 200, [](int x, int y) {
    if (y < 8) return x < 110 ? 10 + x / 10 : 0;  // digits 0..9, then the dash
    return 100 + y / 8;
  });
}

namespace {
struct RunState {
  std::vector<Press> presses;
  std::function<bool(int)> each;
  bool stopped = false;
};
RunState* s_run;

void frame_fn(int frame, ScriptDevices* dev, void*) {
  // Quick start: play begins on the third frame whether or not the banner pass ran.
  if (frame == 2 && sn == SN_START) sn = SN_PLAY;
  // A stopped run ends after this frame, as a quit request would end it.
  if (frame > 0 && !s_run->stopped && s_run->each && !s_run->each(frame)) s_run->stopped = true;
  if (s_run->stopped) scene_exit = 0;
  HoldPresses(s_run->presses, frame, dev);
}
}  // namespace

void RunAct(const std::vector<Press>& presses, const std::function<bool(int)>& each,
            const std::function<void()>& setup, int maxFrames) {
  RunState st;
  st.presses = presses;
  st.each = each;
  s_run = &st;
  StartProgram();
  gameflag[GF_QUICK_START] = 1;
  if (setup) setup();
  g_scene = SCENE_ACT;
  ScriptMaxFrames(maxFrames);
  ScriptOnFrame(frame_fn, nullptr);
  // Frame 0 is handled directly, so its presses are held before act_main runs its first frame;
  // each is not called for it.
  frame_fn(0, ScriptDevicesNow(), nullptr);
  act_main();
  // Unhooked before st goes out of scope, because frame_fn dereferences s_run.
  ScriptOnFrame(nullptr, nullptr);
  TearDownProgram();
  s_run = nullptr;
}
