/*
 * Builds the front-end fixture folder and drives single scenes on it. WriteFrontFixture lays down
 * every picture through WriteBmp8, each region painted with a FixColor index so a screen pixel
 * maps back to what was drawn, plus silent WAV effects and links to built music. RunScene stores
 * the press list, frame check and start frame in file-level state, hooks DriveFrame as the
 * per-frame callback and unhooks it when the scene's main function returns. ReadNumber, Dashes and
 * EffectPlaying then read the drawn screen and the sound channels back.
 */
#include "support/front_fixture.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"

namespace {

// Little-endian, the byte order the RIFF and BMP headers use.
void Put16(std::string& d, uint32_t v) { d += static_cast<char>(v & 0xFF); d += static_cast<char>((v >> 8) & 0xFF); }
void Put32(std::string& d, uint32_t v) { Put16(d, v & 0xFFFF); Put16(d, v >> 16); }

// Mono 8-bit silence, `ms` long, as a WAV file (also accepted as music).
void WriteSilence(const std::string& path, int ms) {
  // At 11025 one-byte samples a second, 2000 ms gives n = 22050.
  const uint32_t rate = 11025, n = rate * static_cast<uint32_t>(ms) / 1000;
  std::string d = "RIFF";
  // The RIFF size counts what follows this field: the WAVE tag, the 24-byte fmt chunk and the data
  // header, 36 bytes, plus the samples.
  Put32(d, 36 + n);
  d += "WAVEfmt ";
  // PCM format 1, one channel, byte rate equal to the sample rate since each sample is one byte,
  // block align 1, 8 bits.
  Put32(d, 16); Put16(d, 1); Put16(d, 1); Put32(d, rate); Put32(d, rate); Put16(d, 1); Put16(d, 8);
  d += "data";
  Put32(d, n);
  // 0x80 is the midpoint of unsigned 8-bit PCM, so every sample is silence.
  d.append(n, static_cast<char>(0x80));
  WriteFileBytes(path, d.data(), d.size());
}

void Uniform(const std::string& path, int w, int h, int c) {
  WriteBmp8(path, w, h, [c](int, int) { return c; });
}

// Opaque only inside the square [x0, x0 + size) x [y0, y0 + size).
void Block(const std::string& path, int w, int h, int x0, int y0, int size, int c) {
  WriteBmp8(path, w, h, [=](int x, int y) {
    return x >= x0 && x < x0 + size && y >= y0 && y < y0 + size ? c : FC_KEY;
  });
}

int FontPixel(int x, int y) {
  // x / 10 picks digit cell 0..9; x 100..109 gives FC_DIGIT0 + 10, which is FC_DASH, and from x
  // 110 on the key.
  if (y < 8) return x < 110 ? FC_DIGIT0 + x / 10 : FC_KEY;  // digits 0..9, then the dash
  // Below the digit row each 8-pixel strip has its own index: y = 17 is strip 2, index 42.
  return FC_STRIP0 + y / 8;
}

// scl.bmp: cursor frames, medals, sparkles and goal-count strips.
int SheetPixel(int x, int y) {
  // Four 16x16 cursor frames along the top, indices 70..73.
  if (y < 16) return x < 64 ? FC_CURSOR0 + x / 16 : FC_KEY;
  if (y >= 32 && y < 64 && x < 32) return FC_MEDAL_NONE;
  // Two sparkle halves, each 5 pixels wide, at x 32..36 and 37..41 on rows 37..43.
  if (y >= 37 && y < 44 && x >= 32 && x < 42) return x < 37 ? FC_SPARKLE0 : FC_SPARKLE1;
  // Three 32x32 medals side by side, indices 81..83.
  if (y >= 64 && y < 96 && x < 96) return FC_MEDAL_TIME + x / 32;
  // Strips 7 rows high: rows 96..102 are strip 0 and 117..123 strip 3.
  if (y >= 96 && y < 124 && x < 41) return FC_GRID0 + (y - 96) / 7;
  return FC_KEY;
}

std::vector<Press> s_presses;
FrameCheck s_check;

void HoldFixturePresses(int frame, ScriptDevices* dev) { HoldPresses(s_presses, frame, dev); }

int s_start;

// Frames are counted from s_start, the scripted frame when RunScene began, so presses and checks
// see the scene's own frame numbers.
void DriveFrame(int frame, ScriptDevices* dev, void*) {
  HoldFixturePresses(frame - s_start, dev);
  if (s_check) s_check(frame - s_start);
}

}  // namespace

void WriteBmp8(const std::string& path, int w, int h, const std::function<int(int, int)>& pixel) {
  // 8-bit BMP rows are padded to a multiple of 4 bytes: w = 10 gives pitch 12.
  const int pitch = (w + 3) & ~3;
  // 14-byte file header, 40-byte info header and 256 four-byte palette entries: pixels start at
  // byte 1078.
  const uint32_t dataOffset = 14 + 40 + 256 * 4;
  std::string d = "BM";
  Put32(d, dataOffset + static_cast<uint32_t>(pitch * h));
  Put32(d, 0);
  Put32(d, dataOffset);
  // A positive height means rows are stored bottom-up.
  Put32(d, 40); Put32(d, static_cast<uint32_t>(w)); Put32(d, static_cast<uint32_t>(h));
  // One plane, 8 bits per pixel, no compression, then the pixel data size.
  Put16(d, 1); Put16(d, 8); Put32(d, 0); Put32(d, static_cast<uint32_t>(pitch * h));
  // 2835 pixels per metre both ways, all 256 palette entries used.
  Put32(d, 2835); Put32(d, 2835); Put32(d, 256); Put32(d, 0);
  for (int i = 0; i < 256; i++) {
    // Palette entries are blue, green, red and a reserved byte; index i is grey (i, i, i), so each
    // index is its own colour.
    d += static_cast<char>(i); d += static_cast<char>(i); d += static_cast<char>(i); d += '\0';
  }
  // The last image row is written first to match the bottom-up order.
  for (int y = h - 1; y >= 0; y--) {
    for (int x = 0; x < w; x++) d += static_cast<char>(pixel(x, y));
    d.append(static_cast<size_t>(pitch - w), '\0');
  }
  WriteFileBytes(path, d.data(), d.size());
}

void WriteFrontFixture(int galleryCount) {
  // mkdir on an existing folder just fails, so the fixture can be written over one that already
  // has these folders.
  for (const char* sub : {"image", "image/title", "image/sys", "image/bak", "image/demo", "image/player",
                          "image/option", "image/end", "sound", "sound/bgm", "sound/se"})
    mkdir(sub, 0755);
  Uniform("image/color.bmp", 16, 16, 0);
  WriteBmp8("image/sys/fonts2.bmp", 200, 184, FontPixel);
  WriteBmp8("image/title/scl.bmp", 96, 124, SheetPixel);
  Block("image/sys/waku.bmp", 640, 480, 160, 120, 4, FC_FRAME);
  Block("image/title/title_pipi.bmp", 10, 10, 0, 0, 10, FC_PIPI);
  // The block sits 80 pixels right of its screen mark because the picture is drawn at x = -80.
  Block("image/title/title2.bmp", 400, 240, MARK_ARTWORK_X + 80, MARK_ARTWORK_Y, 10, FC_ARTWORK);
  // The top 64 rows carry FC_LOGO_SHEET and the rest the logo's own index.
  WriteBmp8("image/title/title5.bmp", 300, 160, [](int, int y) { return y >= 64 ? FC_LOGO : FC_LOGO_SHEET; });
  WriteBmp8("image/title/title5_ura.bmp", 300, 160, [](int, int y) { return y >= 64 ? FC_LOGO_URA : FC_LOGO_SHEET; });
  for (int k = 1; k <= 5; k++) {
    Uniform("image/bak/" + std::to_string(k) + "_256.bmp", 320, 240, FC_BACK0 + k);
    Block("image/demo/demo" + std::to_string(k) + ".bmp", 320, 240, 120, 120, 40, FC_DEMO0 + k);
  }
  Block("image/demo/mesh.bmp", 320, 240, 100, 100, 40, FC_MESH);
  Uniform("image/a_logo.bmp", 320, 240, FC_A_LOGO);
  Uniform("image/title/potion_bak.bmp", 100, 100, FC_POTION);
  Block("image/title/stageselect.bmp", 320, 240, 300, 0, 4, FC_SELECT_LAYOUT);
  Block("image/title/option1.bmp", 320, 240, 300, 0, 4, FC_OPTION1);
  Block("image/title/option2.bmp", 320, 240, 300, 0, 4, FC_OPTION2);
  Block("image/title/option3.bmp", 320, 240, 300, 0, 4, FC_OPTION3);
  WriteBmp8("image/sys/letters.bmp", 96, 144, [](int, int y) { return FC_TEXT0 + y / 48; });
  WriteBmp8("image/title/on_off.bmp", 200, 16, [](int, int y) { return y < 8 ? FC_OFF : FC_ON; });
  WriteBmp8("image/player/cutin.bmp", 320, 480, [](int x, int y) {
    // 32x32 cells from row 160, ten to a row: x = 70, y = 200 is cell 12, index 162.
    return y >= 160 ? FC_CUTIN0 + (y - 160) / 32 * 10 + x / 32 : FC_KEY;
  });
  for (int n = 0; n < galleryCount; n++) Uniform("image/option/" + std::to_string(n) + ".bmp", 320, 240, FC_GALLERY0 + n);
  for (int k = 1; k <= 5; k++)
    WriteBmp8("image/end/" + std::to_string(k) + ".bmp", 320, 240,
              [k](int x, int y) { return x < 10 && y < 10 ? FC_KEY : FC_END_PAGE0 + k; });
  Uniform("image/end/end1.bmp", 320, 240, FC_END_BACK1);
  Uniform("image/end/end2.bmp", 320, 240, FC_END_BACK2);

  // Music must be Ogg Vorbis, which the fixture cannot write: the built tracks are
  // used when the build has them, otherwise the music slots stay empty.
  for (int i = 1; i <= 7; i++) {
    char name[64];
    snprintf(name, sizeof name, "sound/bgm/%02d.ogg", i);
    const std::string built = std::string(TG_RUNTIME_DIR) + "/" + name;
    struct stat st;
    // A link is made only for tracks the build has; a failed link is reported by perror and the
    // fixture goes on.
    if (stat(built.c_str(), &st) == 0 && symlink(built.c_str(), name) != 0) perror(name);
  }
  for (const char* se : {"atk1", "damage", "l1", "landing", "msg", "select", "sw", "jump", "puwa", "se01", "se02",
                         "se03", "se04", "se05", "se06", "se07", "se08", "se09", "se10"})
    WriteSilence(std::string("sound/se/") + se + ".wav", 2000);
}

int ReadNumber(int x, int y, int digits) {
  int v = 0;
  for (int i = 0; i < digits; i++) {
    // Samples the middle of each 10x8 font cell, 5 right and 4 down; any index outside
    // FC_DIGIT0..FC_DIGIT0 + 9 ends the read with -1.
    const int d = ScreenPixel(x + 10 * i + 5, y + 4) - FC_DIGIT0;
    if (d < 0 || d > 9) return -1;
    // Most significant digit first: cells showing 4, 0, 7 give 407.
    v = v * 10 + d;
  }
  return v;
}

bool Dashes(int x, int y, int cells) {
  for (int i = 0; i < cells; i++)
    if (ScreenPixel(x + 10 * i + 5, y + 4) != FC_DASH) return false;
  return true;
}

// Three two-cell groups 30 pixels apart.
bool TimeDashes(int x, int y) { return Dashes(x, y, 2) && Dashes(x + 30, y, 2) && Dashes(x + 60, y, 2); }

bool EffectPlaying(int n) {
  for (int c = 0; c < SOUND_CHANNELS; c++)
    if (chunkChannel[c] == n) return true;
  return false;
}

void BindDirectionsAskew() {
  gameflag[0] = KEY_RIGHT;
  gameflag[1] = KEY_LEFT;
  gameflag[2] = KEY_UP;
  gameflag[3] = KEY_DOWN;
}

int RunScene(void (*scene_main)(), int scene, const std::vector<Press>& presses, int quitFrame,
             const FrameCheck& check) {
  s_presses = presses;
#ifdef TG_GP2X
  // The handheld has no quit event: START + L + R held from quitFrame quit there.
  if (quitFrame >= 0)
    for (int key : {KEY_START, KEY_L, KEY_R}) s_presses.push_back({quitFrame, quitFrame + 10, key});
  // No quit event is scripted there, so the held chord is the only way the scene ends early.
  quitFrame = -1;
#endif
  s_check = check;
  s_start = ScriptFrame();
  ScriptOnFrame(DriveFrame, nullptr);
  // Frame 0's presses are set before the scene starts, so its first KeyInput already sees presses
  // starting at frame 1.
  HoldFixturePresses(0, ScriptDevicesNow());
  // quitFrame is relative to the scene start; the safety net stops the run 20000 frames in.
  ScriptQuitAt(quitFrame < 0 ? -1 : s_start + quitFrame);
  ScriptMaxFrames(s_start + 20000);
  g_scene = scene;
  scene_main();
  // Unhooked after the scene returns, so frames run by later code see neither this scene's presses
  // nor its check.
  ScriptOnFrame(nullptr, nullptr);
  s_check = nullptr;
  return ScriptFrame() - s_start;
}

void FrontTest::SetUp() {
  WriteFrontFixture();
  ScriptSetJoystick(1);  // the handheld's buttons arrive through joystick 0
  StartProgram();
  ASSERT_EQ(sound_use, 1) << "fixture sounds should load on the dummy audio driver";
}

void FrontTest::TearDown() { TearDownProgram(); }

std::vector<int32_t> ReadInts(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  // Bytes that don't fill a whole 4-byte value are dropped: a 10-byte file gives 2 values.
  std::vector<int32_t> v(bytes.size() / 4);
  // memcpy instead of a pointer cast keeps the read free of alignment and aliasing rules; an empty
  // file skips it.
  if (!v.empty()) memcpy(v.data(), bytes.data(), v.size() * 4);
  return v;
}
