// Pictures and effects whose headers lie: the kit refuses them before SDL or the
// mixer allocates anything, and a refused file behaves like a missing one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "support/act_fixture.h"
#include "support/harness.h"

namespace {

// Returns a file's bytes with the 4 bytes at offset at replaced by value in host byte order; at +
// 4 must lie within the file.
std::vector<char> Patched(const std::string& path, size_t at, int32_t value) {
  std::vector<char> b = ReadFileBytes(path);
  memcpy(b.data() + at, &value, 4);
  return b;
}

// In a BMP, the 14-byte file header is followed by the 40-byte info header, with the width at byte
// 18 and the height at byte 22; for an 8-bit picture the pixels follow a 1024-byte palette of 256
// four-byte entries.
enum { BMP_WIDTH = 18, BMP_HEIGHT = 22, BMP_PIXELS = 14 + 40 + 1024 };

TEST(HostileFiles, PictureHeadersAreCheckedBeforeLoading) {
  TestDir dir(false);
  StartProgram();
  WriteSheet("image/ok.bmp", 16, 16, [](int x, int) { return 1 + x; });
  WriteSheet("image/wide.bmp", 5000, 1, [](int, int) { return 3; });  // whole, but past the sane maximum
  struct Case {
    const char* name;
    std::vector<char> bytes;
    // Every case loads into the same slot 7, so a refused file must also empty a slot that held
    // the picture before, leaving width 0.
    bool loads;
  } cases[] = {
    {"a whole 16 x 16 picture", ReadFileBytes("image/ok.bmp"), true},
    {"rows stored top-down", Patched("image/ok.bmp", BMP_HEIGHT, -16), true},
    {"256 x 33 million pixels in 1 KB", Patched("image/ok.bmp", BMP_HEIGHT, 33554432), false},
    {"65536 x 65536", [] {
       std::vector<char> b = Patched("image/ok.bmp", BMP_WIDTH, 65536);
       // Copies the patched width of 65536 into the height field as well.
       memcpy(b.data() + BMP_HEIGHT, &b[BMP_WIDTH], 4);
       return b;
     }(), false},
    {"5000 pixels wide", ReadFileBytes("image/wide.bmp"), false},
    {"one row more than the file holds", Patched("image/ok.bmp", BMP_HEIGHT, 17), false},
    {"cut inside the headers", [] {
       std::vector<char> b = ReadFileBytes("image/ok.bmp");
       // 20 bytes ends inside the info header, before the width is complete.
       b.resize(20);
       return b;
     }(), false},
    {"not a picture", std::vector<char>(2000, 'x'), false},
  };
  for (const Case& c : cases) {
    WriteFileBytes("image/p.bmp", c.bytes.data(), c.bytes.size());
    EXPECT_EQ(LoadBitmap("image/p.bmp", 7, 1), c.loads ? 0 : -1) << c.name;
    EXPECT_EQ(BitmapWidth(7), c.loads ? 16 : 0) << c.name;
  }
  TearDownProgram();
}

// Builds an 8-bit mono PCM WAVE at 11025 Hz whose data chunk claims dataBytes but holds stored
// bytes of 0x80, the 8-bit silence value; the RIFF size counts the 36 header bytes after that
// field plus the stored data.
std::string Wav(uint32_t dataBytes, size_t stored) {
  std::string d = "RIFF";
  auto put = [&d](uint32_t v, int n) {
    for (int i = 0; i < n; i++) d.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(static_cast<uint32_t>(36 + stored), 4);
  d += "WAVEfmt ";
  // The fmt fields in order: chunk size, format 1 (PCM), channels, sample rate, byte rate, block
  // align, bits per sample.
  put(16, 4); put(1, 2); put(1, 2); put(11025, 4); put(11025, 4); put(1, 2); put(8, 2);
  d += "data";
  put(dataBytes, 4);
  d.append(stored, static_cast<char>(0x80));
  return d;
}

TEST(HostileFiles, EffectHeadersAreCheckedBeforeLoading) {
  TestDir dir(false);
  StartProgram();
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
    {"a whole effect", Wav(2000, 2000), true},
    {"a data chunk claiming 3.5 GB", Wav(3500000000u, 2000), false},
    {"a data chunk one byte longer than the file", Wav(2001, 2000), false},
    {"not a RIFF file", std::string(3000, 'x'), false},
  };
  for (const Case& c : cases) {
    WriteFileBytes("fx.wav", c.bytes.data(), c.bytes.size());
    // Slot 3 is reused, so after the whole effect loads, each refused file must leave the slot
    // reported as unloaded.
    soundLoadBufferSE(3, "fx.wav");
    EXPECT_EQ(soundSeLoaded(3), c.loads ? 1 : 0) << c.name;
  }
  TearDownProgram();
}

}  // namespace
