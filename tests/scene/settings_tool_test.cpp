// The settings command against the game: what it writes into the game folder
// (save/config, keys.conf) is what the game then reads and obeys, and it refuses
// to touch a save/config that is not a game config.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "act/act.h"
#include "kit/function.h"
#include "kit/keymap.h"
#include "shell/gameflag.h"
#include "support/act_fixture.h"
#include "support/settings_support.h"

#if defined(TG_SETTINGS_TOOL) && !defined(TG_GP2X)
namespace {

int CountLines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// Highest the player rises on a flat floor while `key` is held on frames 10-11.
int RiseWithKey(const char* key) {
  StageFile st;
  st.floor(74);
  st.start(5, 1);
  st.write(1, 1);
  WriteSuspend(1, 1);
  const int code = KeyCodeFromName(key);
  int top = 0;
  RunAct({}, [&](int f) {
    ScriptDevicesNow()->code[code] = f >= 9 && f <= 10;
    if (f > 3) top = std::max(top, player[PLAYER_Y] - 32);
    return f < 80;
  });
  return top;
}

TEST(SettingsTool, ChangesAreWhatTheGameReadsAndObeys) {
  TestDir dir(false);
  std::string out;
  ASSERT_EQ(Settings("set volume 70"), 0);
  ASSERT_EQ(Settings("set world 2"), 0);
  ASSERT_EQ(Settings("set start-banner short"), 0);
  ASSERT_EQ(Settings("map space b", &out), 0) << out;
  ASSERT_EQ(Settings("map w up"), 0);
  ASSERT_EQ(Settings("bind jump space", &out), 0) << out;
  EXPECT_NE(out.find("jump = game key 13 (b)"), std::string::npos) << out;

  ASSERT_EQ(Settings("show", &out), 0);
  for (const char* line : {"volume        70 ", "world         2 ", "start-banner  short ", "Records of world 2", "2-50 "})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  ASSERT_EQ(Settings("keys", &out), 0);
  EXPECT_NE(out.find("up      game key 0 (up)     keyboard: up, [8], w"), std::string::npos) << out;
  EXPECT_NE(out.find("jump    game key 13 (b)     keyboard: space"), std::string::npos) << out;

  // The game: space now jumps, X (the built-in jump key) does not; the settings hold.
  EXPECT_GT(RiseWithKey("space"), 32);
  EXPECT_EQ(RiseWithKey("x"), 0);
  std::vector<char> bytes = ReadFileBytes("save/config");
  ASSERT_EQ(bytes.size(), 4096u);
  const int32_t* flags = reinterpret_cast<const int32_t*>(bytes.data());
  EXPECT_EQ(flags[GF_BIND_JUMP], KEY_B);
  EXPECT_EQ(flags[GF_VOLUME], 70);
  EXPECT_EQ(flags[GF_WORLD], 1);   // world 2, carried through the game's own save
  EXPECT_EQ(flags[GF_QUICK_START], 1);

  // Taking space out of the table leaves jump on a key nothing feeds.
  ASSERT_EQ(Settings("map space none"), 0);
  EXPECT_EQ(RiseWithKey("space"), 0);
}

// The assist settings land in the entries the game reads (140, 141, 150).
TEST(SettingsTool, SpeedRotateAndGhost) {
  TestDir dir(false);
  std::string out;
  ASSERT_EQ(Settings("set speed 70", &out), 0) << out;
  ASSERT_EQ(Settings("set rotate toggle"), 0);
  ASSERT_EQ(Settings("set ghost on"), 0);
  ASSERT_EQ(Settings("show", &out), 0);
  for (const char* line : {"speed         70 ", "rotate        toggle ", "ghost         on "})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  std::vector<char> bytes = ReadFileBytes("save/config");
  ASSERT_EQ(bytes.size(), 4096u);
  const int32_t* flags = reinterpret_cast<const int32_t*>(bytes.data());
  EXPECT_EQ(flags[GF_SPEED], 70);
  EXPECT_EQ(flags[GF_ROTATE_TOGGLE], 1);
  EXPECT_EQ(flags[GF_GHOST], 1);
}

TEST(SettingsTool, MapAddsToTheKeysInUse) {
  // A keys.conf without a usable line leaves the game on its built-in keys: the
  // first map keeps them and adds the new one.
  TestDir dir(false);
  const char conf[] = "# my keys, some day\n";
  WriteFileBytes("keys.conf", conf, sizeof conf - 1);
  ASSERT_EQ(Settings("map w up"), 0);
  std::string out;
  ASSERT_EQ(Settings("keys", &out), 0);
  EXPECT_NE(out.find("up      game key 0 (up)     keyboard: up, [8], w"), std::string::npos) << out;
  EXPECT_NE(out.find("rotate  game key 12 (a)     keyboard: z"), std::string::npos) << out;
  EXPECT_GT(ReadFileBytes("keys.conf").size(), sizeof conf);
  EXPECT_EQ(std::string(ReadFileBytes("keys.conf").data(), sizeof conf - 1), conf);
}

TEST(SettingsTool, RefusesBadRequestsAndForeignFiles) {
  TestDir dir(false);
  ASSERT_EQ(Settings("set volume 90"), 0);
  const std::vector<char> before = ReadFileBytes("save/config");
  struct { const char* args; int status; } cases[] = {
    {"set volume 129", 2}, {"set world 3", 2}, {"set speed 55", 2}, {"set speed 40", 2},
    {"set rotate sometimes", 2}, {"set ghost 1", 2}, {"set colour red", 2}, {"bind fly z", 2},
    {"bind jump nokey", 2}, {"bind jump space", 1}, {"bind jump escape", 1},
    {"map w 20", 2}, {"frobnicate", 2}, {"set volume", 2},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(Settings(c.args, &out), c.status) << c.args << "\n" << out;
  }
  EXPECT_EQ(ReadFileBytes("save/config"), before);
  EXPECT_EQ(ReadFileBytes("keys.conf").size(), 0u);

}

// A torn (short) save/config is read as the game reads it, its entries over the
// defaults, and written back whole; a longer file, a folder or a FIFO in its place
// is refused, named for what it is, and left as it was.
TEST(SettingsTool, TornConfigIsReadAsTheGameReadsItForeignOnesAreRefused) {
  struct {
    const char* name;
    void (*make)();
    int status;
    const char* said;
  } cases[] = {
    {"torn", [] {
       std::vector<char> b = ReadFileBytes("save/config");
       b.resize(4 * (GF_VOLUME + 1));
       WriteFileBytes("save/config", b.data(), b.size());
     }, 0, "world = 2"},
    {"too long", [] {
       std::vector<char> b = ReadFileBytes("save/config");
       b.resize(5000);
       WriteFileBytes("save/config", b.data(), b.size());
     }, 1, "save/config is not a Tumblegate config (5000 bytes, a config has 4096)"},
    {"folder", [] { ASSERT_EQ(remove("save/config"), 0); ASSERT_EQ(mkdir("save/config", 0755), 0); },
     1, "save/config is a folder, not a Tumblegate config; nothing changed"},
    {"FIFO", [] { ASSERT_EQ(remove("save/config"), 0); ASSERT_EQ(mkfifo("save/config", 0644), 0); },
     1, "save/config is not a regular file, not a Tumblegate config"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir(false);
    ASSERT_EQ(Settings("set volume 90"), 0);
    c.make();
    struct stat before;
    ASSERT_EQ(lstat("save/config", &before), 0);
    std::string out;
    EXPECT_EQ(Settings("set world 2", &out), c.status) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    if (c.status != 0) {
      EXPECT_EQ(CountLines(out), 1) << out;
    }
    struct stat after;
    ASSERT_EQ(lstat("save/config", &after), 0);
    if (c.status != 0) {
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_size, before.st_size);
      continue;
    }
    // Written back whole: the torn file's volume kept, the lost entries the defaults.
    std::vector<char> bytes = ReadFileBytes("save/config");
    ASSERT_EQ(bytes.size(), 4096u);
    const int32_t* flags = reinterpret_cast<const int32_t*>(bytes.data());
    EXPECT_EQ(flags[GF_VOLUME], 90);
    EXPECT_EQ(flags[GF_WORLD], 1);
    EXPECT_EQ(flags[GF_FEWEST_ROT + 1], 99);
  }
}

// keys.conf with NUL bytes keeps every line through a map (the line holding the
// NUL is the game's bad line, kept as it was); a FIFO or a device in its place is
// shown as the built-in keys at once and refused by map in one line.
TEST(SettingsTool, HostileKeysFilesAreKeptOrRefused) {
  struct {
    const char* name;
    std::string text;  // keys.conf's bytes; empty: make() places something else
    void (*make)();
    int status;
    const char* said;
  } cases[] = {
    {"NUL mid-line", std::string("w = up\0junk\na = left\nd = right\n", 31), nullptr, 0, "s = game key 4"},
    {"NUL first", std::string("\0abc\nw = up\n", 12), nullptr, 0, "s = game key 4"},
    {"FIFO", "", [] { ASSERT_EQ(mkfifo("keys.conf", 0644), 0); }, 1, "keys.conf is not a regular file; nothing changed"},
    {"link to /dev/zero", "", [] { ASSERT_EQ(symlink("/dev/zero", "keys.conf"), 0); }, 1,
     "keys.conf is not a regular file; nothing changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir(false);
    if (c.make) c.make();
    else WriteFileBytes("keys.conf", c.text.data(), c.text.size());
    std::string out;
    EXPECT_EQ(Settings("keys", &out), 0) << out;
    EXPECT_NE(out.find(c.make ? "Keyboard (built in;" : "Keyboard (keys.conf;"), std::string::npos) << out;
    EXPECT_EQ(Settings("map s down", &out), c.status) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(CountLines(out), 1) << out;
    if (c.make) continue;
    const std::vector<char> bytes = ReadFileBytes("keys.conf");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.text + "s = down\n");
  }
}

}  // namespace
#endif
