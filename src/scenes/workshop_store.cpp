// Workshop stage files: reading within bounds, compiling, the rule check, the layer
// files the action stage loads, proving runs played on the real action stage, and
// the share file and code.
#include "scenes/workshop.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "act/act.h"
#include "keyscript.h"
#include "kit/function.h"
#include "kit/util_snd.h"
#include "shell/init.h"

struct SDL_Surface;

namespace {

// The folder ws_make_folder creates; ws_stage_path and ws_keys_path spell the same name inside
// their formats.
const char kFolder[] = "workshop";
// First line of every share file; ws_import tells a share file from a code by this prefix, and a
// decoded code must start with it too.
const char kShareMagic[] = "tumblegate-share 1";
// The share file's second line begins with this, followed by the key script of the proving run.
const char kRunPrefix[] = "run ";
// Every share code begins with these letters; ws_unpack_code refuses input without them.
const char kCodePrefix[] = "TG1";

// Frames a proving run may spend past its codes: the start banner, a last landing.
enum { RUN_IDLE_FRAMES = 120, RUN_SLACK_FRAMES = 900 };
// The scratch stage number an import is checked on, so no slot is touched.
enum { WS_SCRATCH = 0 };

// Formats one int into a 64-byte buffer; messages with two numbers are built from two calls joined
// together.
std::string fmt_int(const char* f, int v) {
  char b[64];
  snprintf(b, sizeof b, f, v);
  return b;
}

// Inclusive at both ends.
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

std::string ws_stage_path(int n) { return fmt_int("workshop/%d.txt", n); }
std::string ws_keys_path(int n) { return fmt_int("workshop/%d.keys", n); }

// A failing mkdir, as when the folder already exists, is ignored.
void ws_make_folder() { mkdir(kFolder, 0755); }

// Reads in 4096-byte chunks and stops as soon as the total would pass max. A file of exactly max
// bytes is accepted. With max 65536 and a 70000-byte file, the first 16 chunks fill 65536 bytes
// and the next chunk fails the check. A missing file returns false with an empty *out.
bool ws_read_file(const std::string& path, size_t max, std::string* out) {
  out->clear();
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t got;
  bool ok = true;
  while ((got = fread(buf, 1, sizeof buf, f)) > 0) {
    if (out->size() + got > max) {
      ok = false;
      break;
    }
    out->append(buf, got);
  }
  fclose(f);
  return ok;
}

// True only when SaveFile returns 0; the length is passed as an int.
bool ws_write_file(const std::string& path, const std::string& text) {
  return SaveFile(path.c_str(), text.data(), static_cast<int>(text.size())) == 0;
}

// The bounds are checked in one pass before sf_parse, so the parser never sees an oversized file;
// each error names the line it stopped on.
int ws_compile(const std::string& text, StageData* st, std::string* err) {
  if (text.size() > WS_TEXT_MAX) {
    *err = fmt_int("line 1: the file is longer than %d bytes", WS_TEXT_MAX);
    return -1;
  }
  int line = 0, sections = 0;
  // A final newline does not start an extra line, because the loop ends when i reaches the end of
  // the text.
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    line++;
    if (line > WS_LINES_MAX) {
      *err = fmt_int("line %d: the file has too many lines", line) + fmt_int(" (at most %d)", WS_LINES_MAX);
      return -1;
    }
    if (j - i > WS_LINE_MAX) {
      *err = fmt_int("line %d: the line is too long", line) + fmt_int(" (at most %d characters)", WS_LINE_MAX);
      return -1;
    }
    // A section is any line that begins, with no leading blanks, with "map", "room" or "layer"; a
    // head shorter than the word never compares equal.
    const std::string head = text.substr(i, std::min<size_t>(j - i, 6));
    if (head.compare(0, 3, "map") == 0 || head.compare(0, 4, "room") == 0 || head.compare(0, 5, "layer") == 0) {
      if (++sections > WS_SECTIONS_MAX) {
        *err = fmt_int("line %d: too many sections", line) + fmt_int(" (at most %d)", WS_SECTIONS_MAX);
        return -1;
      }
    }
    i = j + 1;
  }
  if (sf_parse(text, st, err) != 0) return -1;
  if (!st->present[SF_COLLISION]) {
    *err = "line 1: a workshop stage needs its collision layer";
    return -1;
  }
  return 0;
}

// The name is taken only when the text starts exactly with "# ". Trailing CR and spaces are cut,
// so "# Cave \r\n..." gives "Cave".
std::string ws_stage_name(const std::string& text) {
  if (text.compare(0, 2, "# ") != 0) return "";
  size_t end = text.find('\n');
  std::string name = text.substr(2, end == std::string::npos ? std::string::npos : end - 2);
  while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
  return name;
}

// The "# name" line comes first so that ws_stage_name can read the name back from the stored file.
std::string ws_stage_text(const std::string& name, const StageData* st) {
  std::string body;
  sf_format(st, &body);
  return "# " + name + "\n" + body;
}

// count includes every problem found, but only the first WS_PROBLEMS_MAX are listed, so the return
// value can exceed problems->size().
int ws_check(const StageData* st, std::vector<WsProblem>* problems) {
  problems->clear();
  int count = 0;
  auto say = [&](const std::string& text, int col, int row) {
    count++;
    if (static_cast<int>(problems->size()) < WS_PROBLEMS_MAX) problems->push_back({text, col, row});
  };
  // The start height is counted up from the bottom, while rows are counted from the top, so a
  // height of 0 lands on row SF_ROWS-1. The column must fall inside SF_FIELD, not the whole width.
  // Collision values 100..299 count as wall.
  const int sc = st->info[SF_INFO_START_COL], srow = SF_ROWS - 1 - st->info[SF_INFO_START_HEIGHT];
  if (!in(sc, 0, SF_FIELD - 1) || !in(srow, 0, SF_ROWS - 1)) {
    say("no start: place the start in the play field", -1, -1);
  } else if (in(st->cell[SF_COLLISION][srow * SF_COLS + sc], 100, 299)) {
    say("the start is inside a wall", sc, srow);
  }
  enum { VARIANTS = 100 };
  // Counters per variant, the last two digits of an item. A first_* entry is written when its
  // counter leaves 0 and is read only where that counter is nonzero.
  int anchors[VARIANTS] = {0}, hanging[VARIANTS] = {0}, switches[VARIANTS] = {0}, gates[VARIANTS] = {0};
  int first_anchor[VARIANTS], first_hang[VARIANTS], first_switch[VARIANTS], first_gate[VARIANTS];
  int items = 0, not_switches = 0, snacks = 0, normal = 0, secrets = 0;
  for (int i = 0; i < SF_GRID; i++) {
    const int v = st->cell[SF_ITEMS][i], s = st->cell[SF_SNACKS][i];
    // Values 0 and 1 are not items. The hundreds digit is the kind: 1 ring, 2..4 hanging item, 5
    // switch, 6..7 gate. Items pair by variant, so 512 is the switch of gate 612 or 712.
    if (v > 1) {
      items++;
      const int cat = v / 100, var = v % 100;
      if (cat != 5) not_switches++;
      if (cat == 1 && !anchors[var]++) first_anchor[var] = i;
      if (in(cat, 2, 4) && !hanging[var]++) first_hang[var] = i;
      if (cat == 5 && !switches[var]++) first_switch[var] = i;
      if (in(cat, 6, 7) && !gates[var]++) first_gate[var] = i;
    }
    // A snack whose hundreds equal SECRET_CATEGORY is secret. A stage needs at least one normal
    // snack and at most one secret one.
    if (s != 0) {
      snacks++;
      if (s / 100 == SECRET_CATEGORY) secrets++;
      else normal++;
    }
  }
  if (normal == 0) say("no snack: a stage is cleared by catching its snacks", -1, -1);
  if (secrets > 1) say("more than one secret snack", -1, -1);
  if (snacks > ENEMY_MAX) say(fmt_int("%d snacks: a stage holds at most ", snacks) + fmt_int("%d", ENEMY_MAX), -1, -1);
  // Items that are not switches may fill at most ITEM_MAX-1 places, which leaves a place for one
  // switch.
  if (items > ITEM_MAX || not_switches > ITEM_MAX - 1)
    say(fmt_int("%d items: a stage holds at most ", items) + fmt_int("%d (one of them a switch)", ITEM_MAX), -1, -1);
  // Each unpaired variant is reported once, at the first cell of the lone kind; a cell index gives
  // col = index % SF_COLS and row = index / SF_COLS.
  for (int v = 0; v < VARIANTS; v++) {
    if (anchors[v] && !hanging[v])
      say("a ring without a hanging item", first_anchor[v] % SF_COLS, first_anchor[v] / SF_COLS);
    if (hanging[v] && !anchors[v])
      say("a hanging item without its ring", first_hang[v] % SF_COLS, first_hang[v] / SF_COLS);
    if (gates[v] && !switches[v]) say("a gate without a switch", first_gate[v] % SF_COLS, first_gate[v] / SF_COLS);
    if (switches[v] && !gates[v]) say("a switch without a gate", first_switch[v] % SF_COLS, first_switch[v] / SF_COLS);
  }
  return count;
}

// Returns sf_write's result for stage n of WORKSHOP_WORLD.
int ws_install(int n, const StageData* st, std::string* err) {
  ws_make_folder();
  return sf_write(st, stage_data_dir(WORKSHOP_WORLD), WORKSHOP_WORLD, n, err);
}

// Writes a fresh start of stage n with both HP slots full, then a fully reset item file. gameflag2
// is left reset, so ws_run_clears restores its copy afterwards.
void ws_write_start(int n) {
  ResetGameFlag2();
  gameflag2[SAVE_X] = SAVE_START_X;
  gameflag2[SAVE_Y] = SAVE_START_Y;
  gameflag2[SAVE_WORLD] = WORKSHOP_WORLD;
  gameflag2[SAVE_STAGE] = n;
  gameflag2[SAVE_HP] = gameflag2[SAVE_HP2] = SAVE_START_HP;
  SaveGameFlag2("save/work.sav");
  ResetGameFlag2();
  SaveGameFlag2("save/item_wk.sav");
}

// Codes start at index 1 and index 0 stays 0, so there must be fewer than REPLAY_MAX codes. The
// whole zero-padded buffer is saved as the stage's replay file. The buffers are static because
// they are large.
int ws_run_clears(int n, const std::vector<int32_t>& codes) {
  if (codes.empty() || codes.size() >= static_cast<size_t>(REPLAY_MAX)) return 0;
  static int32_t run[REPLAY_MAX];
  memset(run, 0, sizeof run);
  for (size_t i = 0; i < codes.size(); i++) run[i + 1] = codes[i];
  char path[128];
  snprintf(path, sizeof path, "%s/%d/replay_data_%d.dat", stage_replay_dir(WORKSHOP_WORLD), WORKSHOP_WORLD, n);
  if (SaveFile(path, run, sizeof run) != 0) return 0;

  // Everything the run changes that the caller keeps: the flag tables, the scene,
  // the screen, the sound switch and the suspend file.
  static int32_t flags[GAMEFLAG_SIZE], flags2[GAMEFLAG_SIZE];
  // The snapshots are taken before ws_write_start overwrites gameflag2 and work.sav. A suspend
  // file larger than the flag table is not kept and is not rewritten afterwards.
  memcpy(flags, gameflag, sizeof flags);
  memcpy(flags2, gameflag2, sizeof flags2);
  std::string suspend;
  const bool had_suspend = ws_read_file("save/work.sav", sizeof flags2, &suspend);
  const int32_t scene = g_scene, production = g_DebugStageProduction, sound = sound_use;
  SDL_Surface* const screen = g_screen;
  g_screen = nullptr;  // the kit draws nothing without a target
  sound_use = 0;

  ws_write_start(n);
  replay_playback_flags();
  gameflag[GF_NO_OVERLAY] = 1;
  gameflag[GF_WS_TEST] = 1;
  g_DebugStageProduction = 1;

  act_init();
  // The run may last its codes plus 120 frames by replay time, and at most 900 more loop frames.
  // With 1000 codes, limit is 1120: play stops once replay_time passes 1120, and at the latest
  // when f reaches 2020.
  const long limit = static_cast<long>(codes.size()) + RUN_IDLE_FRAMES;
  int cleared = 0;
  for (long f = 0; f < limit + RUN_SLACK_FRAMES && scene_exit; f++) {
    // Clear is tested before the miss or leave exit, so leaving with every snack caught counts as
    // a clear, provided the stage had snacks. A miss, any other scene from SN_LEAVE on, or running
    // out of time ends the run uncleared.
    if (sn == SN_CLEAR || (sn == SN_LEAVE && snack_count == 0 && all_snack_count > 0)) {
      cleared = 1;
      break;
    }
    if (sn == SN_MISS || sn >= SN_LEAVE || replay_time > limit) break;
    act_drow();
  }
  // The bitmaps are released while g_screen is still null, before the caller's screen comes back.
  ReleaseAllBitmaps();

  g_screen = screen;
  sound_use = sound;
  g_DebugStageProduction = production;
  g_scene = scene;
  memcpy(gameflag, flags, sizeof flags);
  if (had_suspend) ws_write_file("save/work.sav", suspend);
  memcpy(gameflag2, flags2, sizeof flags2);
  return cleared;
}

// This is the clear replay the action stage writes, named "_w_", apart from the replay_data file
// ws_run_clears plays from.
static std::string latest_clear_path(int n) {
  char path[128];
  snprintf(path, sizeof path, "%s/%d/replay_data_w_%d.dat", stage_replay_dir(WORKSHOP_WORLD), WORKSHOP_WORLD, n);
  return path;
}

// The last nonzero entry marks the end, so trailing zero codes are dropped while zeros in the
// middle are kept. It returns false when the file is missing or empty, or holds no nonzero code
// after index 0.
bool ws_latest_clear(int n, std::vector<int32_t>* codes) {
  static int32_t run[REPLAY_MAX];
  memset(run, 0, sizeof run);
  if (LoadFilePart(latest_clear_path(n).c_str(), run, sizeof run) <= 0) return false;
  int last = 0;
  for (int i = 1; i < REPLAY_MAX; i++)
    if (run[i] != 0) last = i;
  codes->assign(run + 1, run + last + 1);
  return !codes->empty();
}

void ws_forget_latest_clear(int n) { remove(latest_clear_path(n).c_str()); }

// The script is parsed back, the stage installed and the parsed codes played. Any failure returns
// false and writes no keys file, though the layer files may already be written.
bool ws_prove(int n, const StageData* st, const std::vector<int32_t>& codes) {
  // The run is kept as a key script: the script itself, read back, must clear.
  const std::string script = sr_format_script(codes);
  std::vector<int32_t> back;
  std::string err;
  if (!sr_parse_script(script, &back) || ws_install(n, st, &err) != 0 || !ws_run_clears(n, back)) return false;
  return ws_write_file(ws_keys_path(n), "# the proving run, cleared in test-play\n" + script + "\n");
}

void ws_unprove(int n) { remove(ws_keys_path(n).c_str()); }

// The first run of a run file, as codes; false when there is none or it is malformed.
static bool read_run(int n, std::vector<int32_t>* codes) {
  std::string keys;
  if (!ws_read_file(ws_keys_path(n), WS_KEYS_MAX, &keys)) return false;
  // Blank lines and lines starting with '#' are skipped; only the first other line is parsed, and
  // any later lines are ignored.
  for (size_t i = 0; i < keys.size();) {
    size_t j = keys.find('\n', i);
    if (j == std::string::npos) j = keys.size();
    std::string line = keys.substr(i, j - i);
    i = j + 1;
    size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos || line[a] == '#') continue;
    return sr_parse_script(line, codes) && !codes->empty();
  }
  return false;
}

// No stage file gives EMPTY; an unreadable, too long or failing file gives ERROR; a missing run, a
// failed install or an uncleared run gives UNPROVEN. Each call reinstalls the stage and plays its
// whole run.
int ws_status(int n, std::string* name, std::string* err) {
  name->clear();
  err->clear();
  std::string text;
  struct stat sb;
  if (stat(ws_stage_path(n).c_str(), &sb) != 0) return WS_EMPTY;
  if (!ws_read_file(ws_stage_path(n), WS_TEXT_MAX, &text)) {
    *err = fmt_int("line 1: the file cannot be read or is longer than %d bytes", WS_TEXT_MAX);
    return WS_ERROR;
  }
  *name = ws_stage_name(text);
  static StageData st;
  if (ws_compile(text, &st, err) != 0) return WS_ERROR;
  std::vector<int32_t> codes;
  if (!read_run(n, &codes)) return WS_UNPROVEN;
  std::string e;
  if (ws_install(n, &st, &e) != 0) return WS_UNPROVEN;
  return ws_run_clears(n, codes) ? WS_PROVEN : WS_UNPROVEN;
}

// The files are read again after ws_status has proven them. The run line is rebuilt from the
// parsed codes, and the stage text follows whole, name line included.
bool ws_export(int n, std::string* file, std::string* code, std::string* err) {
  std::string name, e;
  if (n < 1 || n > WS_STAGES) {
    *err = "workshop stages are numbered 1 to 50";
    return false;
  }
  const int status = ws_status(n, &name, &e);
  if (status != WS_PROVEN) {
    *err = status == WS_EMPTY   ? fmt_int("workshop stage %d is empty", n)
           : status == WS_ERROR ? fmt_int("workshop stage %d does not compile: ", n) + e
                                : fmt_int("workshop stage %d is not proven: clear it in test-play first", n);
    return false;
  }
  std::string text;
  std::vector<int32_t> codes;
  ws_read_file(ws_stage_path(n), WS_TEXT_MAX, &text);
  read_run(n, &codes);
  *file = std::string(kShareMagic) + "\n" + kRunPrefix + sr_format_script(codes) + "\n" + text;
  *code = ws_pack_code(*file);
  return true;
}

namespace {

// The 64 URL-safe digits; a character's index is its 6-bit value.
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Byte 1 introduces a run. Runs shorter than 4 are not worth packing, and 255 keeps the count
// within one byte.
enum { RLE_MARK = 1, RLE_MIN = 4, RLE_MAX = 255 };

// NUL is refused first, because strchr would find the terminator.
int b64_value(char c) {
  const char* p = c ? strchr(kB64, c) : nullptr;
  return p ? static_cast<int>(p - kB64) : -1;
}

}  // namespace

// Runs of four or more equal bytes become MARK, count, byte; a MARK byte itself is
// written as a run of one. Then base64 with the URL-safe letters, no padding.
std::string ws_pack_code(const std::string& file) {
  // "aaaaab" becomes MARK,5,'a','b' and "xxx" stays as it is. A lone byte 1 becomes MARK,1,1. A
  // run of 300 is split into 255 and 45.
  std::string rle;
  for (size_t i = 0; i < file.size();) {
    size_t j = i;
    while (j < file.size() && file[j] == file[i] && j - i < RLE_MAX) j++;
    const size_t run = j - i;
    if (run >= RLE_MIN || file[i] == RLE_MARK) {
      rle += static_cast<char>(RLE_MARK);
      rle += static_cast<char>(run);
      rle += file[i];
    } else {
      rle.append(run, file[i]);
    }
    i = j;
  }
  std::string out = kCodePrefix;
  // Each 3 bytes become 4 digits; a tail of 1 byte gives 2 digits and a tail of 2 bytes gives 3.
  // For example, 5 bytes become 4+3=7 digits.
  for (size_t i = 0; i < rle.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(rle[i]) << 16;
    if (i + 1 < rle.size()) v |= static_cast<uint8_t>(rle[i + 1]) << 8;
    if (i + 2 < rle.size()) v |= static_cast<uint8_t>(rle[i + 2]);
    const size_t chars = rle.size() - i >= 3 ? 4 : rle.size() - i + 1;
    for (size_t k = 0; k < chars; k++) out += kB64[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

bool ws_unpack_code(const std::string& code_in, std::string* file) {
  file->clear();
  // A body with length % 4 == 1 cannot come from packing, since a tail always gives 2 or 3 digits.
  if (code_in.size() > WS_CODE_MAX || code_in.compare(0, strlen(kCodePrefix), kCodePrefix) != 0) return false;
  const std::string code = code_in.substr(strlen(kCodePrefix));
  if (code.size() % 4 == 1) return false;
  std::string rle;
  for (size_t i = 0; i < code.size(); i += 4) {
    const size_t chars = std::min<size_t>(4, code.size() - i);
    uint32_t v = 0;
    // Digits missing from a short last group count as 0; a group of chars digits yields chars-1
    // bytes.
    for (size_t k = 0; k < 4; k++) {
      int d = k < chars ? b64_value(code[i + k]) : 0;
      if (d < 0) return false;
      v |= static_cast<uint32_t>(d) << (18 - 6 * k);
    }
    for (size_t k = 0; k + 1 < chars; k++) rle += static_cast<char>((v >> (16 - 8 * k)) & 0xff);
  }
  // Each MARK needs a count and a byte after it, and a count of 0 is refused. The output is
  // checked against WS_CODE_MAX after every step, so a small code cannot expand without bound.
  for (size_t i = 0; i < rle.size();) {
    if (rle[i] != RLE_MARK) {
      *file += rle[i++];
    } else {
      if (i + 2 >= rle.size()) return false;
      const size_t run = static_cast<uint8_t>(rle[i + 1]);
      if (run == 0) return false;
      file->append(run, rle[i + 2]);
      i += 3;
    }
    if (file->size() > WS_CODE_MAX) return false;
  }
  return true;
}

// Paths relative to the game folder, the working directory.
const char kStageLinkFile[] = "stage-link.txt";
const char kStageLinkWhyFile[] = "stage-link.why";
const char kStageShareFile[] = "stage-share.txt";

// Only checks that the file exists.
int ws_link_waiting() {
  struct stat sb;
  return stat(kStageLinkFile, &sb) == 0;
}

// The link file is removed before the import, whether it was read or not, so a refused link is not
// tried again. A refusal also goes to the why file. When no link waits, *n is left as it was.
bool ws_link_take(int* n, std::string* err) {
  err->clear();
  if (!ws_link_waiting()) return false;
  std::string text;
  const bool read = ws_read_file(kStageLinkFile, WS_CODE_MAX, &text);
  remove(kStageLinkFile);
  *n = 0;
  if (!read) *err = fmt_int("refused: the shared stage is longer than %d characters", WS_CODE_MAX);
  else if (ws_import(text, n, err)) return true;
  ws_write_file(kStageLinkWhyFile, *err + "\n");
  return false;
}

// Input that starts with the magic line is a share file; anything else is treated as a code. Text
// after the first "stage=" is taken, blanks are trimmed, and the decoded file must itself start
// with the magic line.
bool ws_import(const std::string& input, int* n, std::string* err) {
  if (input.size() > WS_CODE_MAX) {
    *err = fmt_int("refused: longer than %d characters", WS_CODE_MAX);
    return false;
  }
  std::string file = input;
  if (input.compare(0, strlen(kShareMagic), kShareMagic) != 0) {
    // A code, bare or at the end of a page address (...#stage=CODE), blanks around it.
    std::string code = input;
    const size_t at = code.find("stage=");
    if (at != std::string::npos) code = code.substr(at + 6);
    const size_t a = code.find_first_not_of(" \t\r\n");
    const size_t b = code.find_last_not_of(" \t\r\n");
    code = a == std::string::npos ? "" : code.substr(a, b - a + 1);
    if (!ws_unpack_code(code, &file) || file.compare(0, strlen(kShareMagic), kShareMagic) != 0) {
      *err = "refused: this is neither a workshop share file nor a stage code";
      return false;
    }
  }
  const size_t l1 = file.find('\n');
  const size_t l2 = l1 == std::string::npos ? l1 : file.find('\n', l1 + 1);
  if (l2 == std::string::npos || file.compare(l1 + 1, strlen(kRunPrefix), kRunPrefix) != 0) {
    *err = "refused: the share has no run line";
    return false;
  }
  std::string script = file.substr(l1 + 1 + strlen(kRunPrefix), l2 - l1 - 1 - strlen(kRunPrefix));
  if (!script.empty() && script.back() == '\r') script.pop_back();
  const std::string text = file.substr(l2 + 1);
  static StageData st;
  std::string e;
  if (ws_compile(text, &st, &e) != 0) {
    *err = "refused: the stage does not compile: " + e;
    return false;
  }
  std::vector<int32_t> codes;
  if (!sr_parse_script(script, &codes) || codes.empty()) {
    *err = "refused: the run is not a key script";
    return false;
  }
  // A *n of 1..50 is used as given, even when that slot holds a stage; otherwise the first number
  // with no stage file is chosen. A full workshop is refused before any run is played.
  int slot = *n;
  if (slot < 1 || slot > WS_STAGES) {
    slot = 0;
    struct stat sb;
    for (int k = 1; k <= WS_STAGES && !slot; k++)
      if (stat(ws_stage_path(k).c_str(), &sb) != 0) slot = k;
    if (!slot) {
      *err = "refused: all 50 workshop stages are taken";
      return false;
    }
  }
  // The run is played on scratch stage 0, so no slot's files change until it clears.
  if (ws_install(WS_SCRATCH, &st, &e) != 0 || !ws_run_clears(WS_SCRATCH, codes)) {
    *err = "refused: its run does not clear the stage on this game (nothing was written)";
    return false;
  }
  // The stage text is written first, then the keys file, then the layer files.
  if (!ws_write_file(ws_stage_path(slot), text) ||
      !ws_write_file(ws_keys_path(slot), "# the proving run, imported\n" + script + "\n") ||
      ws_install(slot, &st, &e) != 0) {
    *err = "the workshop folder cannot be written";
    return false;
  }
  *n = slot;
  return true;
}
