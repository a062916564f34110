// The whole program on scripted input: start-up, the scene loop, the orderly exit
// and what it leaves in save/config.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/function.h"
#include "kit/sys_script.h"
#include "shell/init.h"
#include "support/harness.h"

namespace {

std::vector<int32_t> ReadConfig() {
  auto bytes = ReadFileBytes("save/config");
  std::vector<int32_t> v(bytes.size() / 4);
  memcpy(v.data(), bytes.data(), v.size() * 4);
  return v;
}

#ifdef TG_GP2X
const std::vector<Press> kQuit = {{5, 100, KEY_START}, {5, 100, KEY_L}, {5, 100, KEY_R}};
#else
const std::vector<Press> kQuit = {{5, 100, KEY_QUIT}};
#endif

TEST(Shell, FirstRunQuitsInOrderAndStoresTheDefaults) {
  TestDir dir;
  EXPECT_EQ(RunProgram(kQuit, -1), 0);
  EXPECT_LT(ScriptFrame(), 10);
  auto cfg = ReadConfig();
  ASSERT_EQ(cfg.size(), 1024u);
#ifdef TG_GP2X
  const int32_t bindings[12] = {0, 4, 2, 6, 15, 13, 14, 12, 10, 11, 8, 9};
#else
  const int32_t bindings[12] = {0, 4, 2, 6, 12, 15, 14, 13, 10, 11, 8, 9};
#endif
  for (int i = 0; i < 12; i++) EXPECT_EQ(cfg[i], bindings[i]) << i;
  struct { int index; int32_t value; } singles[] = {
    {60, 128}, {70, 1}, {71, 1}, {111, 59}, {112, 59}, {113, 99}, {120, 1}, {121, 50},
    {123, -1}, {133, 1}, {137, 1595959}, {138, 999}, {200, 0}, {201, 1105959}, {300, 1105959},
    {301, 99}, {400, 99}, {401, 0}, {500, 0}, {122, 0}, {126, 0},
  };
  for (const auto& s : singles) EXPECT_EQ(cfg[s.index], s.value) << s.index;
  EXPECT_GT(cfg[107] + cfg[108], 0) << "play time counted";
}

TEST(Shell, StoredTableIsKeptButTheHighestStageBecomesFifty) {
  TestDir dir;
  int32_t stored[1024] = {};
  stored[121] = 7;
  stored[60] = 5000;         // wild volume
  stored[0] = 1000000;       // binding outside 0..19
  stored[4] = -3;
  stored[300] = 1234567;
  WriteFileBytes("save/config", stored, sizeof stored);
  const char debug[] = "DebugDisp=1\n";
  WriteFileBytes("debug.txt", debug, sizeof debug - 1);
  EXPECT_EQ(RunProgram(kQuit, -1), 0);
  EXPECT_EQ(g_DebugDisp, 1);
  EXPECT_EQ(g_DebugStageProduction, 0);
  auto cfg = ReadConfig();
  ASSERT_EQ(cfg.size(), 1024u);
  EXPECT_EQ(cfg[121], 50);
  EXPECT_EQ(cfg[60], 5000);
  EXPECT_EQ(cfg[0], 1000000);
  EXPECT_EQ(cfg[300], 1234567);
  EXPECT_EQ(cfg[201], 0) << "a file that opened gets no defaults";
}

// A torn save/config (empty after a power loss, cut while copied, cut inside an
// entry) keeps the entries it wholly holds; every other entry takes its default, so
// the volume, the bindings, the stage number and the records stay usable.
TEST(Shell, ATornConfigKeepsWhatItHoldsAndDefaultsTheRest) {
  const int32_t stored[10] = {0, 7, 2, 6, 12, 15, 14, 13, 10, 11};  // down moved to key 7
  const size_t lengths[] = {0, 2, sizeof stored, sizeof stored + 2};
  for (size_t len : lengths) {
    TestDir dir;
    std::vector<char> bytes(sizeof stored + 4, 0x55);
    memcpy(bytes.data(), stored, sizeof stored);
    WriteFileBytes("save/config", bytes.data(), len);
    EXPECT_EQ(RunProgram(kQuit, -1), 0);
    auto cfg = ReadConfig();
    ASSERT_EQ(cfg.size(), 1024u) << len;
    EXPECT_EQ(cfg[1], len >= sizeof stored ? 7 : 4) << len;
    EXPECT_EQ(cfg[10], 8) << len << ": an entry cut short takes its default";
    EXPECT_EQ(cfg[60], 128) << len;
    EXPECT_EQ(cfg[120], 1) << len;
    EXPECT_EQ(cfg[123], -1) << len;
    EXPECT_EQ(cfg[250], 1105959) << len;
    EXPECT_EQ(cfg[350], 99) << len;
  }
}

#ifndef TG_GP2X
// A FIFO in place of save/config is neither waited on at start-up nor at the exit:
// each refusal is one line, and the FIFO stays as it was.
TEST(Shell, AFifoInPlaceOfTheConfigIsRefusedNotWaitedOn) {
  TestDir dir;
  remove("save/config");
  ASSERT_EQ(mkfifo("save/config", 0644), 0);
  alarm(60);  // a program that waits fails the test instead of hanging it
  testing::internal::CaptureStderr();
  const int rc = RunProgram(kQuit, -1);
  const std::string err = testing::internal::GetCapturedStderr();
  alarm(0);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(err.find("tumblegate: save/config is not a regular file; not read\n"), std::string::npos) << err;
  EXPECT_NE(err.find("tumblegate: could not save save/config: not a regular file\n"), std::string::npos) << err;
  struct stat st;
  ASSERT_EQ(lstat("save/config", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Shell, WindowCloseInTheFirstFrameStillSaves) {
  TestDir dir;
  EXPECT_EQ(RunProgram({}, 1), 0);
  EXPECT_EQ(ScriptFrame(), 1);
  EXPECT_EQ(ReadFileBytes("save/config").size(), 4096u);
}
#endif

// Whether a file can be created in folder dir.
bool CanCreateIn(const char* dir) {
  std::string probe = std::string(dir) + "/probe";
  FILE* f = fopen(probe.c_str(), "wb");
  if (!f) return false;
  fclose(f);
  remove(probe.c_str());
  return true;
}

// The program creates no folders: with the save folder missing the table is not
// saved. A folder that exists but refuses new files cannot hold a temporary file,
// so the table is written in place: whole, the new contents, no temporary file.
TEST(Shell, AnUnwritableSaveFolderIsIgnored) {
  {
    TestDir dir;
    ASSERT_EQ(system("rm -rf save"), 0);
    EXPECT_EQ(RunProgram(kQuit, -1), 0);
    EXPECT_TRUE(ReadFileBytes("save/config").empty());
  }
  TestDir dir;
  int32_t stored[1024] = {};
  stored[300] = 1234567;
  WriteFileBytes("save/config", stored, sizeof stored);
  ASSERT_EQ(chmod("save", 0555), 0);
  // Permissions do not bind the superuser; the immutable attribute does where the
  // file system has it.
  if (CanCreateIn("save")) {
    int rc = system("chattr +i save 2>/dev/null");
    (void)rc;
  }
  const bool unwritable = !CanCreateIn("save");
  if (unwritable) {
    EXPECT_EQ(RunProgram(kQuit, -1), 0);
  }
  int rc = system("chattr -i save 2>/dev/null");
  (void)rc;
  chmod("save", 0755);
  if (!unwritable) GTEST_SKIP() << "no way to make a folder unwritable here";
  auto cfg = ReadConfig();
  ASSERT_EQ(cfg.size(), 1024u);
  EXPECT_EQ(cfg[300], 1234567);
  EXPECT_EQ(cfg[121], 50) << "this run's table";
  EXPECT_TRUE(ReadFileBytes("save/config.tmp").empty());
}

#ifndef TG_GP2X
TEST(Shell, AnyArgumentAsksForFullScreen) {
  TestDir dir;
  // The scene loop runs once per argument count; the mode is read in the first frame.
  static Uint32 flags;
  ScriptOnFrame([](int, ScriptDevices*, void*) { flags = g_screen ? g_screen->flags : 0; }, nullptr);
  ScriptQuitAt(1);
  char arg0[] = "tumblegate";
  char empty[] = "";
  char* argv[] = {arg0, empty, nullptr};
  EXPECT_EQ(SDL_main(2, argv), 0);
  EXPECT_TRUE(flags & SDL_FULLSCREEN);
  ScriptReset();
  ScriptOnFrame([](int, ScriptDevices*, void*) { flags = g_screen ? g_screen->flags : 0; }, nullptr);
  ScriptQuitAt(1);
  EXPECT_EQ(SDL_main(1, argv), 0);
  EXPECT_FALSE(flags & SDL_FULLSCREEN);
  EXPECT_EQ(ScriptExecCount(), 0);
}
#else
TEST(Shell, HandheldExitHandsOverToTheMenuProgram) {
  TestDir dir;
  EXPECT_EQ(RunProgram(kQuit, -1), 0);
  EXPECT_EQ(ScriptExecCount(), 1);
  EXPECT_STREQ(ScriptExecDir(), "/usr/gp2x");
  EXPECT_STREQ(ScriptExecPath(), "/usr/gp2x/gp2xmenu");
  EXPECT_EQ(ReadFileBytes("save/config").size(), 4096u) << "saved before the hand-over";
}
#endif

}  // namespace
