// keys.conf: the player's keyboard table replaces the built-in one, several keys may
// feed one game key, and bad lines are reported once and skipped (desktop build).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "kit/function.h"
#include "kit/keymap.h"
#include "kit/util_snd.h"
#include "shell/init.h"
#include "support/harness.h"

#ifndef TG_GP2X
namespace {

int CountLines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// FunctionInit (which reads keys.conf) with stderr captured; returns what it printed.
std::string InitKit() {
  ResetGameFlag();
  testing::internal::CaptureStderr();
  FunctionInit();
  return testing::internal::GetCapturedStderr();
}

void Release() {
  soundRelease();
  SDL_Quit();
}

TEST(KeyMap, FileReplacesTheBuiltInKeysAndSkipsBadLines) {
  TestDir dir(false);
  const char conf[] =
      "# my keys\n"
      "\n"
      "up = up\n"
      "w = 0          # WASD beside the arrows\n"
      "space = b\n"
      "LEFT SHIFT = Y\n"
      "bogus = up\n"
      "d = 42\n"
      "a right\n"
      "= = 3\n";
  WriteFileBytes("keys.conf", conf, sizeof conf - 1);
  const std::string err = InitKit();
  EXPECT_EQ(CountLines(err), 3) << err;
  EXPECT_NE(err.find("keys.conf:7: unknown key name"), std::string::npos) << err;
  EXPECT_NE(err.find("keys.conf:8: "), std::string::npos) << err;
  EXPECT_NE(err.find("keys.conf:9: "), std::string::npos) << err;

  ScriptDevices* dev = ScriptDevicesNow();
  struct { const char* name; int key; } held[] = {
    {"up", KEY_UP}, {"w", KEY_UP}, {"space", KEY_B}, {"left shift", KEY_Y}, {"=", 3},
  };
  for (const auto& h : held) {
    const int code = KeyCodeFromName(h.name);
    ASSERT_GT(code, 0) << h.name;
    dev->code[code] = 1;
    KeyInput();
    for (int k = 0; k < KEY_COUNT; k++) EXPECT_EQ(IsPressKey(k), k == h.key ? 1 : 0) << h.name << " key " << k;
    dev->code[code] = 0;
  }
  // The built-in keys are gone: Z no longer feeds key 12, the arrow Left nothing.
  dev->key[SK_Z] = 1;
  dev->code[KeyCodeFromName("left")] = 1;
  KeyInput();
  for (int k = 0; k < KEY_COUNT; k++) EXPECT_EQ(IsPressKey(k), 0) << k;
  Release();
}

TEST(KeyMap, WithoutAUsableLineTheBuiltInKeysStay) {
  TestDir dir(false);
  const char conf[] = "nothing here\n";
  WriteFileBytes("keys.conf", conf, sizeof conf - 1);
  const std::string err = InitKit();
  EXPECT_EQ(CountLines(err), 2) << err;
  ScriptDevices* dev = ScriptDevicesNow();
  dev->key[SK_Z] = 1;
  KeyInput();
  EXPECT_EQ(IsPressKey(KEY_A), 1);
  Release();
}

TEST(KeyMap, GameKeyNamesAndNumbers) {
  struct { const char* s; int key; } cases[] = {
    {"up", 0}, {"Quit", 19}, {"a", 12}, {"7", 7}, {"19", 19}, {"20", -1}, {"0", 0},
    {"-1", -1}, {"", -1}, {"jump", -1}, {"123456789012", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyIndexFromName(c.s), c.key) << c.s;
  for (int k = 0; k < KEY_COUNT; k++) EXPECT_EQ(KeyIndexFromName(KeyIndexName(k)), k);
  EXPECT_EQ(KeyCodeFromName("no such key"), -1);
  EXPECT_STREQ(KeyCodeName(KeyCodeFromName("[8]")), "[8]");
}

}  // namespace
#endif
