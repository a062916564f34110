// keys.conf: the player's keyboard table replaces the built-in one, several keys may
// feed one game key, and bad lines are reported once and skipped (desktop build).
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The game key a keyboard key feeds now (-1 none), by its name; null: the Z key
// of the built-in table.
int KeyFed(const char* name) {
  ScriptDevices* dev = ScriptDevicesNow();
  const int code = name ? KeyCodeFromName(name) : 0;
  if (name) dev->code[code] = 1;
  else dev->key[SK_Z] = 1;
  KeyInput();
  dev->code[code] = 0;
  dev->key[SK_Z] = 0;
  for (int k = 0; k < KEY_COUNT; k++)
    if (IsPressKey(k)) return k;
  return -1;
}

// A NUL byte spoils only its own line; thousands of bad lines are told as the first
// few and a count; a FIFO or a device in the file's place is refused in one line
// at once instead of waiting on it or reading it forever.
TEST(KeyMap, HostileFilesCostOnlyTheirOwnLines) {
  std::string manyBad;
  for (int i = 0; i < 20000; i++) manyBad += "no such line\n";
  manyBad += "w = up\n";
  struct {
    const char* name;
    std::string text;        // keys.conf's bytes; empty: make() places something else
    void (*make)();
    const char* key; int fed;
    const char* said; int lines;
  } cases[] = {
    {"NUL first", std::string("\0abc\nw = up\n", 12), nullptr, "w", KEY_UP, "keys.conf:1: a NUL byte", 1},
    {"NUL mid-line", std::string("w = up\0junk\na = left\n", 21), nullptr, "a", KEY_LEFT,
     "keys.conf:1: a NUL byte", 1},
    {"many bad lines", manyBad, nullptr, "w", KEY_UP, "keys.conf: 19995 more lines skipped (20000 in all)",
     KEYMAP_REPORTED + 1},
    {"link to /dev/zero", "", [] { ASSERT_EQ(symlink("/dev/zero", "keys.conf"), 0); }, nullptr, KEY_A,
     "keys.conf: not a regular file", 1},
    {"FIFO", "", [] { ASSERT_EQ(mkfifo("keys.conf", 0644), 0); }, nullptr, KEY_A, "keys.conf: not a regular file", 1},
    {"folder", "", [] { ASSERT_EQ(mkdir("keys.conf", 0755), 0); }, nullptr, KEY_A, "keys.conf: not a regular file", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir(false);
    if (c.make) c.make();
    else WriteFileBytes("keys.conf", c.text.data(), c.text.size());
    alarm(20);  // a read that waits fails the test instead of hanging it
    const std::string err = InitKit();
    alarm(0);
    EXPECT_EQ(KeyFed(c.key), c.fed);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(CountLines(err), c.lines) << err;
    EXPECT_EQ(err.find("too long"), std::string::npos) << err;
    Release();
  }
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
