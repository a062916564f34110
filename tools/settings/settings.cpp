// tumblegate-settings: shows and changes what the game keeps in its folder — the
// settings and records in save/config, the action bindings, and the keyboard table
// keys.conf — using the game's own flag-table, safe-save and key-map code.
//
//   tumblegate-settings [show]             settings and the records of the world in use
//   tumblegate-settings set NAME VALUE     volume 0-128, start-banner full|short,
//                                          up-jumps on|off, world 1|2, speed 50-100,
//                                          rotate hold|toggle, ghost on|off
//   tumblegate-settings keys               actions, game keys and keyboard keys
//   tumblegate-settings bind ACTION KEY    ACTION up|down|left|right|rotate|jump|pause,
//                                          KEY a keyboard key name ("space", "z")
//   tumblegate-settings map KEY GAME-KEY   keyboard key onto game key 0-19 or its name,
//                                          or "none" to take the key out of keys.conf
//   tumblegate-settings run export|import  run codes (settings_run.cpp)
//
// The game folder is $TUMBLEGATE_HOME, else ${XDG_DATA_HOME:-$HOME/.local/share}/tumblegate
// (a relative XDG_DATA_HOME is ignored).
// Exit status: 0 done, 1 refused (the folder's save/config is not a game config, or
// the change could not be written), 2 usage error.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/function.h"
#include "kit/keymap.h"
#include "format/packtime.h"
#include "shell/gameflag.h"
#include "shell/init.h"
#include "settings_run.h"
#include "settings_workshop.h"
#include "settings_assist.h"

namespace {

const char kConfig[] = "save/config";
const char kKeys[] = "keys.conf";
const int kDefaultTime = 1105959;   // the best time of a stage never cleared
const int kNoTurns = 99;            // fewest rotations of a stage never cleared

std::string g_folder;

int usage() {
  fprintf(stderr,
          "usage: tumblegate-settings [show]\n"
          "       tumblegate-settings set NAME VALUE     (volume 0-128, start-banner full|short,\n"
          "                                               up-jumps on|off, world 1|2, speed 50-100,\n"
          "                                               rotate hold|toggle, ghost on|off)\n"
          "       tumblegate-settings keys\n"
          "       tumblegate-settings bind ACTION KEY    (ACTION up|down|left|right|rotate|jump|pause)\n"
          "       tumblegate-settings map KEY GAME-KEY   (GAME-KEY 0-19, a game key name, or none)\n"
          "       tumblegate-settings run export WORLD STAGE [time|turns] [FILE]\n"
          "       tumblegate-settings run import CODE|FILE\n"
          "       tumblegate-settings workshop [export N [FILE] | import FILE|CODE]\n");
  return 2;
}

// mkdir -p
bool make_dirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The game folder, chosen as the launcher chooses it: $TUMBLEGATE_HOME, else
// $XDG_DATA_HOME/tumblegate when that is an absolute path (a relative one is
// ignored, as the XDG rules say), else $HOME/.local/share/tumblegate. Empty when
// none of them gives a folder (no HOME): the caller says so.
std::string game_folder() {
  if (const char* h = getenv("TUMBLEGATE_HOME"); h && *h) return h;
  if (const char* x = getenv("XDG_DATA_HOME"); x && x[0] == '/') return std::string(x) + "/tumblegate";
  const char* home = getenv("HOME");
  return home && *home ? std::string(home) + "/.local/share/tumblegate" : std::string();
}

// Loads save/config as the game does: the stored entries over the game's defaults,
// so a short (torn) file keeps its entries and is written back whole. False (with
// a message) when the file there is not a game config: then nothing is touched.
bool load_config() {
  struct stat st;
  if (stat(kConfig, &st) != 0) {
    main_init_config();  // the file fails to open: the game's own defaults
    return true;
  }
  if (!S_ISREG(st.st_mode)) {
    fprintf(stderr, "tumblegate-settings: %s/%s is %s, not a Tumblegate config; nothing changed\n", g_folder.c_str(),
            kConfig, S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
    return false;
  }
  if (st.st_size > static_cast<off_t>(sizeof gameflag)) {
    fprintf(stderr, "tumblegate-settings: %s/%s is not a Tumblegate config (%lld bytes, a config has %zu); nothing changed\n",
            g_folder.c_str(), kConfig, static_cast<long long>(st.st_size), sizeof gameflag);
    return false;
  }
  main_init_config();
  return true;
}

int save_config() {
  if (SaveGameFlag(kConfig) != 0) {
    fprintf(stderr, "tumblegate-settings: cannot write %s/%s\n", g_folder.c_str(), kConfig);
    return 1;
  }
  return 0;
}

// ---- settings ------------------------------------------------------------------
struct Setting {
  const char* name;
  int index;
  const char* values;    // for the help and the error message
  const char* word[2];   // words for 0 and 1; null: a number in [lo, hi]
  int lo, hi;
};
const Setting kSettings[] = {
  {"volume", GF_VOLUME, "0-128", {nullptr, nullptr}, 0, 128},
  {"start-banner", GF_QUICK_START, "full|short", {"full", "short"}, 0, 1},
  {"up-jumps", GF_JUMP_UP, "on|off", {"off", "on"}, 0, 1},
  {"world", GF_WORLD, "1|2", {"1", "2"}, 0, 1},
};

std::string setting_text(const Setting& s) {
  const int v = gameflag[s.index];
  if (!s.word[0]) return std::to_string(v);
  if (s.index == GF_WORLD) return v == 1 ? "2" : "1";  // anything but 1 is world 1
  return s.word[v != 0 ? 1 : 0];
}

int cmd_set(const char* name, const char* value) {
  if (const int r = assist_set(name, value); r != ASSIST_NOT_MINE) return r == ASSIST_SET ? save_config() : r;
  for (const Setting& s : kSettings) {
    if (strcasecmp(name, s.name) != 0) continue;
    int v = -1;
    if (s.word[0]) {
      for (int i = 0; i < 2; i++)
        if (strcasecmp(value, s.word[i]) == 0) v = i;
    } else {
      char* end = nullptr;
      const long n = strtol(value, &end, 10);
      if (*value && !*end && n >= s.lo && n <= s.hi) v = static_cast<int>(n);
    }
    if (v < 0) {
      fprintf(stderr, "tumblegate-settings: %s takes %s\n", s.name, s.values);
      return 2;
    }
    gameflag[s.index] = v;
    if (save_config() != 0) return 1;
    printf("%s = %s\n", s.name, setting_text(s).c_str());
    if (s.index == GF_WORLD && v == 1 && access("data/2", F_OK) != 0)
      printf("note: this game folder has no stages of world 2 (data/2)\n");
    return 0;
  }
  fprintf(stderr, "tumblegate-settings: no setting \"%s\"\n", name);
  return usage();
}

int cmd_show() {
  printf("Game folder: %s\n\n", g_folder.c_str());
  printf("Settings (tumblegate-settings set NAME VALUE)\n");
  for (const Setting& s : kSettings) printf("  %-13s %-6s (%s)\n", s.name, setting_text(s).c_str(), s.values);
  assist_show();
  printf("\nPlay time %d:%02d:%02d, misses %d\n", gameflag[GF_PLAY_HOURS], gameflag[GF_PLAY_MINUTES],
         gameflag[GF_PLAY_SECONDS], gameflag[GF_MISSES]);
  const int world = gameflag[GF_WORLD] == 1 ? 2 : 1;
  const int off = world == 2 ? WORLD2_OFFSET : 0;
  printf("\nRecords of world %d\n  %-6s %-10s %-13s %s\n", world, "stage", "best time", "fewest turns", "secret");
  for (int s = 1; s <= STAGES_PER_WORLD; s++) {
    const int32_t t = gameflag[GF_BEST_TIME + off + s], turns = gameflag[GF_FEWEST_ROT + off + s];
    const bool cleared = !(t == kDefaultTime && turns == kNoTurns);
    char stage[16];
    snprintf(stage, sizeof stage, "%d-%d", world, s);
    printf("  %-6s %-10s %-13s %s\n", stage, cleared ? packed_text(t).s : "-",
           cleared && turns != kNoTurns ? std::to_string(turns).c_str() : "-",
           gameflag[GF_SECRET + off + s] ? "yes" : "-");
  }
  return 0;
}

// ---- keys ----------------------------------------------------------------------
struct Entry { int code, key; };

// The keyboard table the game would use now (keys.conf or the built-in table).
std::vector<Entry> current_map(bool* fromFile) {
  int32_t table[KEYMAP_MAX][2];
  int file = 0;
  const int rows = KeyMapCurrent(kKeys, table, &file);
  *fromFile = file != 0;
  std::vector<Entry> map;
  for (int i = 0; i < rows; i++) map.push_back({table[i][0], table[i][1]});
  return map;
}

const char* const kActions[] = {"up", "down", "left", "right", "rotate", "jump", "pause"};  // bindings 0..6
enum { ACTION_COUNT = 7 };

std::string keyboard_keys(const std::vector<Entry>& map, int key) {
  std::string s;
  for (const Entry& e : map)
    if (e.key == key) s += (s.empty() ? "" : ", ") + std::string(KeyCodeName(e.code));
  return s.empty() ? "-" : s;
}

int cmd_keys() {
  bool fromFile = false;
  const std::vector<Entry> map = current_map(&fromFile);
  printf("Actions (tumblegate-settings bind ACTION KEY)\n");
  for (int a = 0; a < ACTION_COUNT; a++) {
    const int k = gameflag[a];
    printf("  %-7s game key %-10s keyboard: %s\n", kActions[a],
           (std::to_string(k) + " (" + KeyIndexName(k) + ")").c_str(),
           k >= 0 && k < KEY_COUNT ? keyboard_keys(map, k).c_str() : "-");
  }
  printf("\nKeyboard (%s; tumblegate-settings map KEY GAME-KEY)\n", fromFile ? "keys.conf" : "built in");
  for (int k = 0; k < KEY_COUNT; k++) {
    std::string use;
    for (int a = 0; a < ACTION_COUNT; a++)
      if (gameflag[a] == k) use += (use.empty() ? "" : ", ") + std::string(kActions[a]);
    if (k == KEY_OK) use += use.empty() ? "menu OK" : ", menu OK";
    if (k == KEY_CANCEL) use += use.empty() ? "menu cancel" : ", menu cancel";
    if (k == KEY_VOLUP) use = "volume up";
    if (k == KEY_VOLDOWN) use = "volume down";
    if (k == KEY_QUIT) use = "quit";
    const std::string keys = keyboard_keys(map, k);
    if (keys == "-" && use.empty()) continue;
    printf("  %2d %-8s %-22s %s\n", k, KeyIndexName(k), keys.c_str(), use.c_str());
  }
  return 0;
}

int cmd_bind(const char* action, const char* keyName) {
  int a = -1;
  for (int i = 0; i < ACTION_COUNT; i++)
    if (strcasecmp(action, kActions[i]) == 0) a = i;
  if (a < 0) {
    fprintf(stderr, "tumblegate-settings: no action \"%s\" (up, down, left, right, rotate, jump, pause)\n", action);
    return 2;
  }
  const int code = KeyCodeFromName(keyName);
  if (code < 0) {
    fprintf(stderr, "tumblegate-settings: no keyboard key \"%s\"\n", keyName);
    return 2;
  }
  bool fromFile = false;
  int key = -1;
  for (const Entry& e : current_map(&fromFile))
    if (e.code == code) { key = e.key; break; }
  if (key < 0) {
    fprintf(stderr, "tumblegate-settings: the key \"%s\" feeds no game key; map it first, e.g.\n"
                    "  tumblegate-settings map \"%s\" b\n", KeyCodeName(code), KeyCodeName(code));
    return 1;
  }
  if (key == KEY_VOLUP || key == KEY_VOLDOWN || key == KEY_QUIT) {
    fprintf(stderr, "tumblegate-settings: \"%s\" is the %s key; choose another\n", KeyCodeName(code), KeyIndexName(key));
    return 1;
  }
  gameflag[a] = key;
  if (save_config() != 0) return 1;
  printf("%s = game key %d (%s), keyboard: %s\n", kActions[a], key, KeyIndexName(key), KeyCodeName(code));
  return 0;
}

int cmd_map(const char* keyName, const char* target) {
  const int code = KeyCodeFromName(keyName);
  if (code < 0) {
    fprintf(stderr, "tumblegate-settings: no keyboard key \"%s\"\n", keyName);
    return 2;
  }
  const bool remove = strcasecmp(target, "none") == 0;
  const int key = remove ? -1 : KeyIndexFromName(target);
  if (!remove && key < 0) {
    fprintf(stderr, "tumblegate-settings: \"%s\" is no game key (0-19, up left down right start select l r a b x y volup voldown click quit, or none)\n", target);
    return 2;
  }
  const int written = KeyMapWrite(kKeys, code, remove ? -1 : key);
  if (written == KEYMAP_NOT_REGULAR || written == KEYMAP_TOO_BIG) {
    fprintf(stderr, "tumblegate-settings: %s/%s is %s; nothing changed\n", g_folder.c_str(), kKeys,
            written == KEYMAP_TOO_BIG ? "over 1 MiB, not a keys file" : "not a regular file");
    return 1;
  }
  if (written != 0) {
    fprintf(stderr, "tumblegate-settings: cannot write %s/%s\n", g_folder.c_str(), kKeys);
    return 1;
  }
  if (remove) printf("%s: no game key\n", KeyCodeName(code));
  else printf("%s = game key %d (%s)\n", KeyCodeName(code), key, KeyIndexName(key));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* cmd = argc > 1 ? argv[1] : "show";
  const int args = argc > 1 ? argc - 2 : 0;
  struct { const char* name; int args; } const kCommands[] = {
    {"show", 0}, {"keys", 0}, {"set", 2}, {"bind", 2}, {"map", 2}, {"run", -1}, {"workshop", -1}, {"workshop", 0},
  };
  bool known = false;
  for (const auto& c : kCommands)
    if (!strcmp(cmd, c.name)) known = known || c.args == args || (c.args < 0 && args > 0);
  if (!known) return usage();

  g_folder = game_folder();
  if (g_folder.empty()) {
    fprintf(stderr, "tumblegate-settings: HOME is not set and XDG_DATA_HOME is not an absolute path; "
                    "set TUMBLEGATE_HOME to the game folder\n");
    return 1;
  }
  if (!make_dirs(g_folder + "/save") || chdir(g_folder.c_str()) != 0) {
    fprintf(stderr, "tumblegate-settings: cannot use the game folder %s\n", g_folder.c_str());
    return 1;
  }
  if (!load_config()) return 1;
  if (!strcmp(cmd, "show")) return cmd_show();
  if (!strcmp(cmd, "keys")) return cmd_keys();
  if (!strcmp(cmd, "run")) return settings_run(argc - 2, argv + 2);
  if (!strcmp(cmd, "workshop")) return settings_workshop(argc - 2, argv + 2);
  if (!strcmp(cmd, "set")) return cmd_set(argv[2], argv[3]);
  if (!strcmp(cmd, "bind")) return cmd_bind(argv[2], argv[3]);
  return cmd_map(argv[2], argv[3]);
}
