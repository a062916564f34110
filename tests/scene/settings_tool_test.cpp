// The settings command against the game: what it writes into the game folder
// (save/config, keys.conf) is what the game then reads and obeys, and it refuses
// to touch a save/config that is not a game config.
#include <gtest/gtest.h>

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
    {"set volume 129", 2}, {"set world 3", 2}, {"set colour red", 2}, {"bind fly z", 2},
    {"bind jump nokey", 2}, {"bind jump space", 1}, {"bind jump escape", 1},
    {"map w 20", 2}, {"frobnicate", 2}, {"set volume", 2},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(Settings(c.args, &out), c.status) << c.args << "\n" << out;
  }
  EXPECT_EQ(ReadFileBytes("save/config"), before);
  EXPECT_EQ(ReadFileBytes("keys.conf").size(), 0u);

  // A save/config of another size is not the game's: every command refuses it.
  std::string shortFile(100, 'x');
  WriteFileBytes("save/config", shortFile.data(), shortFile.size());
  std::string out;
  EXPECT_EQ(Settings("set volume 10", &out), 1);
  EXPECT_NE(out.find("is not a Tumblegate config"), std::string::npos) << out;
  EXPECT_EQ(Settings("show"), 1);
  EXPECT_EQ(ReadFileBytes("save/config").size(), 100u);
}

}  // namespace
#endif
