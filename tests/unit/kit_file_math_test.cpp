// Flag tables, raw files, the key file and the integer trigonometry.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kit/dconv.h"
#include "kit/function.h"
#include "support/harness.h"

namespace {

// Names in a folder other than the given one: temporary files left behind.
std::vector<std::string> OtherNames(const char* dir, const char* keep) {
  // Collects every entry name except ".", ".." and keep; a folder that cannot be opened yields an
  // empty list, because readdir is never called while d is null.
  std::vector<std::string> names;
  DIR* d = opendir(dir);
  while (dirent* e = d ? readdir(d) : nullptr)
    if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..") && strcmp(e->d_name, keep)) names.push_back(e->d_name);
  if (d) closedir(d);
  return names;
}

TEST(Files, ShortLongAndMissingFlagFiles) {
  TestDir dir(false);
  // Every entry starts at -7 so that entries a short file does not reach stay recognisable
  // afterwards.
  for (int i = 0; i < GAMEFLAG_SIZE; i++) gameflag[i] = -7;
  int32_t head[25];
  // 25 values of i * 3: entry 24 becomes 72 and entry 25 stays -7, so a short file loads only the
  // entries it holds and still returns 0.
  for (int i = 0; i < 25; i++) head[i] = i * 3;
  WriteFileBytes("short.bin", head, sizeof head);
  EXPECT_EQ(LoadGameFlag("short.bin"), 0);
  EXPECT_EQ(gameflag[24], 72);
  EXPECT_EQ(gameflag[25], -7);

  // 1500 values is more than the test expects the table to take; the load still returns 0 and
  // entry 1023 comes from the file.
  int32_t big[1500];
  for (int i = 0; i < 1500; i++) big[i] = i;
  WriteFileBytes("long.bin", big, sizeof big);
  EXPECT_EQ(LoadGameFlag("long.bin"), 0);
  EXPECT_EQ(gameflag[1023], 1023);

  // A missing file returns -1 and leaves the values of the previous load in place.
  EXPECT_EQ(LoadGameFlag("missing.bin"), -1);
  EXPECT_EQ(gameflag[1023], 1023);
  ResetGameFlag();
  EXPECT_EQ(gameflag[1023], 0);

  gameflag2[5] = 55;
  EXPECT_EQ(SaveGameFlag2("save/g2"), 0);
  // 4096 bytes on disk is 1024 four-byte entries.
  EXPECT_EQ(ReadFileBytes("save/g2").size(), 4096u);
  ResetGameFlag2();
  EXPECT_EQ(LoadGameFlag2("save/g2"), 0);
  EXPECT_EQ(gameflag2[5], 55);
}

TEST(Files, SavesAreWholeAndMissingFoldersFail) {
  TestDir dir(false);
  int32_t v[3] = {1, -2, 3};
  // Saving into a missing folder fails without creating the folder or leaving the .tmp file
  // checked below.
  EXPECT_EQ(SaveFile("nowhere/x.bin", v, sizeof v), -1);
  struct stat st;
  EXPECT_NE(stat("nowhere", &st), 0);
  EXPECT_NE(stat("nowhere/x.bin.tmp", &st), 0);

  // The old contents are 28 bytes, longer than the 12 saved, so the size check shows that the file
  // is replaced, not overwritten in place.
  WriteFileBytes("save/x.bin", "old contents that are longer", 28);
  EXPECT_EQ(SaveFile("save/x.bin", v, sizeof v), 0);
  auto bytes = ReadFileBytes("save/x.bin");
  ASSERT_EQ(bytes.size(), 12u);
  // Byte 4 is the low byte of the second value, -2, which is 0xFE in little-endian order.
  EXPECT_EQ(bytes[4], static_cast<char>(0xFE));  // -2 little-endian
  EXPECT_EQ(OtherNames("save", "x.bin"), std::vector<std::string>()) << "temporary file left behind";

  // The buffer is larger than the file: only the first 12 bytes are filled, buf[3] keeps 9, and
  // the call still returns 0.
  int32_t buf[4] = {9, 9, 9, 9};
  EXPECT_EQ(LoadFile("save/x.bin", buf, sizeof buf), 0);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(buf[3], 9);  // beyond the file: unchanged
  char one;
  EXPECT_EQ(LoadFile("save/x.bin", &one, 1), 0);
  EXPECT_EQ(LoadFile("save/none", &one, 1), -1);
}

// Two processes saving the same table at once (the game and the settings command)
// each write a temporary file of their own: every save succeeds, a reader only ever
// sees one writer's whole table, and no temporary file is left.
TEST(Files, TwoWritersAtOnceNeverTearOrFail) {
  TestDir dir(false);
  enum { SAVES = 300 };
  pid_t kids[2];
  for (int w = 0; w < 2; w++) {
    kids[w] = fork();
    ASSERT_GE(kids[w], 0);
    // Each child saves a whole table of one repeated word SAVES times and returns its failure
    // count as its exit status, capped at 255 because a status holds only 8 bits; _exit skips the
    // test framework's exit handlers in the child.
    if (kids[w] == 0) {
      std::vector<int32_t> table(GAMEFLAG_SIZE, w ? 0x22222222 : 0x11111111);
      int failed = 0;
      for (int i = 0; i < SAVES; i++) failed += SaveFile("save/config", table.data(), GAMEFLAG_SIZE * 4) != 0;
      _exit(failed > 255 ? 255 : failed);
    }
  }
  int torn = 0, running = 2, status[2] = {0, 0};
  while (running > 0) {
    std::vector<char> b = ReadFileBytes("save/config");
    // A read is torn if its size differs from a whole table or if its bytes are not one 4-byte
    // word repeated: memcmp against the same buffer shifted by 4 bytes is zero only then. An empty
    // read, before the first save lands, is not counted.
    if (!b.empty() && (b.size() != GAMEFLAG_SIZE * 4u || memcmp(b.data(), b.data() + 4, b.size() - 4) != 0)) torn++;
    for (int w = 0; w < 2; w++)
      if (kids[w] && waitpid(kids[w], &status[w], WNOHANG) == kids[w]) {
        kids[w] = 0;
        running--;
      }
  }
  for (int w = 0; w < 2; w++) EXPECT_EQ(WEXITSTATUS(status[w]), 0) << "saves failed in writer " << w;
  EXPECT_EQ(torn, 0) << "reads of a torn or mixed table";
  EXPECT_EQ(OtherNames("save", "config"), std::vector<std::string>());
}

TEST(Files, KeyFileRules) {
  TestDir dir(false);
  // A number ends at its first non-digit (12a gives 12); a negative, empty or space-led value
  // gives 0; a value too large for an int clamps to 2147483647.
  struct { const char* text; int value; } cases[] = {
    {"Other=5\nDebugDisp=12a\n", 12},
    {"DebugDisp\nDebugDisp=1\n", 0},           // first matching line decides
    {"DebugDisp=-3\n", 0},
    {"DebugDisp=\n", 0},
    {"DebugDisp= 4\n", 0},
    {"xDebugDisp=7\n", 7},                     // key anywhere in the line
    {"DebugDisp=99999999999999\n", 2147483647},
    {"", 0},
    {"DebugStageProduction=1\n", 0},
  };
  for (const auto& c : cases) {
    WriteFileBytes("debug.txt", c.text, strlen(c.text));
    EXPECT_EQ(GetConfig("debug.txt", "DebugDisp"), c.value) << c.text;
  }
  // A line longer than the read buffer is examined in pieces.
  std::string longLine(300, 'a');
  longLine += "DebugDisp=3\n";
  WriteFileBytes("debug.txt", longLine.data(), longLine.size());
  EXPECT_EQ(GetConfig("debug.txt", "DebugDisp"), 3);
  // A missing key file gives 0, the same as a missing key.
  EXPECT_EQ(GetConfig("absent.txt", "DebugDisp"), 0);
}

TEST(Math, TableValuesAndAngles) {
  MathInit();
  EXPECT_EQ(SinTable[1], 100);
  EXPECT_EQ(SinTable[1023], 65535);
  EXPECT_EQ(AtanTable[1], 10);
  EXPECT_EQ(AtanTable[1024], 8192);
  // funcSin and funcCos take whole degrees and return 16.16 fixed point, where 65536 is 1.0;
  // funcTan2 and MOTsin count 65536 to a turn; get2keta picks the two decimal digits at the given
  // place, so 1105959 yields 10, 59 and 59.
  struct { int got, want; const char* what; } cases[] = {
    {funcSin(90), 65536, "sin 90"},   {funcSin(270), -65536, "sin 270"}, {funcSin(30), 32738, "sin 30"},
    {funcCos(180), -65536, "cos 180"}, {funcCos(0), 65536, "cos 0"},     {funcSin(360), 0, "sin 360"},
    {funcCos(360), 0, "cos 360"},     {funcSin(-1), 0, "sin -1"},
    {funcTan2(0, 1), 0, "up"},        {funcTan2(1, 0), 16384, "right"},  {funcTan2(1, 1), 8192, "up-right"},
    {funcTan2(1, -1), 24576, "down-right"}, {funcTan2(-1, 0), -16384, "left"},
    {funcTan2(0, -1), -32768, "down"}, {funcTan2(0, 0), -32768, "none"},
    {get2keta(1105959, 10000), 10, "minutes"}, {get2keta(1105959, 100), 59, "seconds"},
    {get2keta(1105959, 1), 59, "frames"},
    {MOTsin(16384), 65536, "quarter"}, {MOTsin(16376), 65536, "rounds up"}, {MOTcos(0), 65536, "cos0"},
    {MOTsin(32768), 0, "half"}, {MOTcos(32768), -65536, "cos half"}, {MOTsin(49152), -65536, "three quarters"},
    {MOTsin(65536 + 16384), 65536, "low 16 bits"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Every whole degree agrees with the floating-point value to within the table step.
  for (int d = 0; d < 360; d++) {
    double s = std::sin(d * 3.14159265358979 / 180.0) * 65536.0;
    // The tolerance of 120 is in 16.16 units, about 0.002.
    EXPECT_NEAR(funcSin(d), s, 120.0) << d;
  }
}

}  // namespace
