// Stage source format: parser, canonical printer, layer-file reader and writer,
// target table, and the compiler and decompiler front ends.
#include "stagefmt.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "format/packtime.h"

namespace {

// Layer names for 'layer' and 'missing' lines and for printing; the index of a name is the layer
// number used in st->cell and in the layer files. kLegendKey holds the keys of legend pairs, in
// the same order.
const char* const kLayerName[SF_LAYERS] = {"collision", "decoration", "items", "snacks"};
const char* const kLegendKey[SF_LAYERS] = {"collision", "decoration", "item", "snack"};
// Exit direction d is stored as two info entries: entry 2d holds the flag 1 and entry 2d+1 the
// stage number. For example, left (d = 2) uses entries 4 and 5.
const char* const kExitName[4] = {"up", "down", "left", "right"};
// The position of a name is the value stored in intent_event and read back by sf_event_name.
const char* const kEventName[SF_EVENTS] = {
    "block-on-switch", "hanging-on-switch", "hanging-through-gate", "launcher", "panel",
    "gate-opens", "edge-exit", "carried-caught", "secret",
};

// The built-in legend: one character per common cell, as {collision, decoration,
// item, snack}. '.' is the empty cell and '@' the empty cell the player starts in.
struct LegendRow { char ch; int32_t v[SF_LAYERS]; };
// The parser copies this table into a Legend. The printer checks the rows in order and uses the
// character of the first row whose four values equal a cell. No two rows share a tuple, so each
// tuple prints as one fixed character.
const LegendRow kLegend[] = {
    {'.', {0, 0, 0, 0}},        // empty
    {'#', {100, 0, 0, 0}},      // solid block (tile 0)
    {'%', {101, 0, 0, 0}},      // solid block (tile 1)
    {'|', {120, 0, 0, 0}},      // wall: blocks walking, neither floor nor ceiling
    {'&', {200, 0, 0, 0}},      // solid, drawn as the backing tile only
    {'!', {220, 0, 0, 0}},      // invisible wall
    {':', {300, 0, 0, 0}},      // passable scenery from the collision sheet
    {'~', {318, 0, 0, 0}},      // slow cell (drawn)
    {',', {418, 0, 0, 0}},      // slow cell (invisible)
    {'-', {600, 100, 0, 0}},    // one-way floor drawn with decoration tile 0
    {'_', {600, 0, 0, 0}},      // one-way floor, invisible
    {'*', {0, 300, 0, 0}},      // decoration only
    {'a', {0, 0, 101, 0}},      // anchor, variant 1
    {'p', {0, 0, 201, 0}},      // hanging platform on anchor 1
    {'b', {0, 0, 301, 0}},      // hanging block on anchor 1
    {'c', {0, 0, 401, 0}},      // hanging carrier on anchor 1
    {'C', {0, 0, 401, 100}},    // hanging carrier on anchor 1 carrying a snack
    {'s', {0, 0, 501, 0}},      // switch, variant 1
    {'g', {0, 0, 601, 0}},      // closed gate, opened by switch 1
    {'o', {0, 0, 701, 0}},      // open gate, closed unless switch 1 is pressed
    {'r', {0, 0, 1001, 0}},     // turn panel: quarter turn clockwise
    {'l', {0, 0, 1002, 0}},     // turn panel: quarter turn counter-clockwise
    {'^', {0, 0, 1003, 0}},     // launcher up
    {'>', {0, 0, 1004, 0}},     // launcher right
    {'v', {0, 0, 1005, 0}},     // launcher down (does nothing)
    {'<', {0, 0, 1006, 0}},     // launcher left
    {'P', {0, 0, 1007, 0}},     // push block
    {'1', {0, 0, 0, 100}},      // snack, category 1
    {'2', {0, 0, 0, 200}},      // snack, category 2
    {'3', {0, 0, 0, 300}},      // snack, category 3
    {'4', {0, 0, 0, 400}},      // secret snack
    {'5', {0, 0, 0, 500}},      // snack, category 5
    {'6', {0, 0, 0, 600}},      // snack, category 6
};
const int kLegendCount = (int)(sizeof kLegend / sizeof kLegend[0]);

// Characters the printer hands out for cells the built-in legend lacks.
const char kPool[] =
    "ABDEFGHIJKLMNOQRSTUVWXYZdefhijkmnqtuwxyz0789$()+/=?[]{}';\"`\\";

// Indexed by character code below 128. A non-zero defined marks a character allowed in grid rows,
// and v holds the four layer values that character writes.
struct Legend {
  int32_t defined[128];
  int32_t v[128][SF_LAYERS];
};

// Zeroing first leaves every character undefined except the built-in ones. '@' stays undefined
// because sf_parse handles it before any legend lookup.
void legend_defaults(Legend* lg) {
  memset(lg, 0, sizeof *lg);
  for (int i = 0; i < kLegendCount; i++) {
    lg->defined[(int)kLegend[i].ch] = 1;
    memcpy(lg->v[(int)kLegend[i].ch], kLegend[i].v, sizeof kLegend[i].v);
  }
}

// The declaration carries the printf attribute so format arguments are checked against the format
// string.
std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 512-byte buffer; vsnprintf cuts longer output to fit.
std::string fmt(const char* f, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, f);
  vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

// Accepts an optional sign followed by at least one decimal digit and nothing else, with no
// spaces. For example, "-12" gives v = 12, then -12. The value is built in 64 bits.
bool parse_int(const std::string& s, int32_t* out) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Stops once the magnitude passes 2^31, so a long digit string cannot overflow the
    // accumulator. 2147483648 itself is let through so the sign can decide.
    if (v > 2147483648LL) return false;
  }
  if (s[0] == '-') v = -v;
  // Here "+2147483648" is rejected and "-2147483648" is kept.
  if (v > INT32_MAX || v < INT32_MIN) return false;
  *out = (int32_t)v;
  return true;
}

// "m:ss:ff" -> packed time; also accepts a plain packed number.
bool parse_time(const std::string& s, int32_t* out) {
  // For example, "1:05:30" gives m = 1, sec = 5 and f = 30, which go to pack_time. Minutes may
  // take one or two digits, but seconds and frames must each be exactly two characters, so
  // "1:5:30" fails the width check below.
  int32_t m, sec, f;
  size_t a = s.find(':');
  // With no colon the text is a packed number taken as it is, which is the form time_text prints
  // for times outside the m:ss:ff ranges.
  if (a == std::string::npos) return parse_int(s, out);
  size_t b = s.find(':', a + 1);
  // Text with only one colon is rejected.
  if (b == std::string::npos) return false;
  if (!parse_int(s.substr(0, a), &m) || !parse_int(s.substr(a + 1, b - a - 1), &sec) ||
      !parse_int(s.substr(b + 1), &f))
    return false;
  if (m < 0 || m > 99 || sec < 0 || sec > 59 || f < 0 || f > 59) return false;
  if (b - a - 1 != 2 || s.size() - b - 1 != 2) return false;
  *out = pack_time(m, sec, f);
  return true;
}

// Prints m:ss:ff only when every field lies in the range parse_time accepts, and otherwise prints
// the raw number, so the printed text parses back to t either way.
std::string time_text(int32_t t) {
  const int32_t r = t - PACKED_TIME_ZERO;
  if (r >= 0 && r / PACKED_MINUTE <= 99 && packed_seconds(t) <= 59 && packed_frames(t) <= 59)
    return fmt("%d:%02d:%02d", r / PACKED_MINUTE, packed_seconds(t), packed_frames(t));
  return fmt("%d", t);
}

// Splits on runs of spaces and tabs only, so no word is ever empty. A line of only blanks gives an
// empty vector.
std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') j++;
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

// Returns the index of s in the four-entry table, or -1. The caller passes the table, choosing
// between layer names and legend keys.
int layer_by_name(const std::string& s, const char* const* names) {
  for (int l = 0; l < SF_LAYERS; l++)
    if (s == names[l]) return l;
  return -1;
}

// A grid section waiting to be applied once the whole header is known.
struct Section {
  int kind;       // 0 map, 1 room, 2 numeric layer
  int line;       // index of its first grid line
  int count;      // grid lines
  int col, row;   // room position
  bool placed;    // the room line gave a position
  int layer;      // numeric layer
};

}  // namespace

// Returns nullptr for any number outside 0..SF_EVENTS-1.
const char* sf_event_name(int e) { return e >= 0 && e < SF_EVENTS ? kEventName[e] : nullptr; }

int sf_event_by_name(const std::string& name) {
  for (int e = 0; e < SF_EVENTS; e++)
    if (name == kEventName[e]) return e;
  return -1;
}

// Clears the grids, info, target and intent fields, then marks every layer present. Only a
// 'missing' line or an absent layer file clears a present flag.
void sf_clear(StageData* st) {
  memset(st, 0, sizeof *st);
  for (int l = 0; l < SF_LAYERS; l++) st->present[l] = 1;
}

// Works in two passes. The first pass reads header lines and only records where each grid section
// lies, so a legend line may come after the grid that uses it. The second pass applies the
// sections in file order, and cross-checks follow. Returns 0, or -1 with *err set to "line N:
// ..."; st may hold partial data after a failure.
int sf_parse(const std::string& text, StageData* st, std::string* err) {
  sf_clear(st);
  std::vector<std::string> lines;
  {
    size_t i = 0;
    // The loop runs up to i == text.size(), so text without a final newline still yields its last
    // line. Text with a final newline yields one extra empty line, which is dropped below; for
    // example, "a\nb\n" gives "a", "b" and "", and the "" is popped.
    while (i <= text.size()) {
      size_t j = text.find('\n', i);
      if (j == std::string::npos) j = text.size();
      std::string l = text.substr(i, j - i);
      while (!l.empty() && (l.back() == '\r' || l.back() == ' ' || l.back() == '\t')) l.pop_back();
      lines.push_back(l);
      i = j + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  Legend lg;
  legend_defaults(&lg);
  int32_t custom[128] = {0};
  int32_t info_set[SF_INFO] = {0};
  // 1-based, with 0 meaning no info entry has been set yet.
  int info_line = 0;   // first line that set an info entry
  int missing_line = 0;
  bool start_line = false;
  std::vector<Section> sections;
  const int nlines = (int)lines.size();

  // Reports idx as a 1-based line number and returns -1, so a caller can write 'return fail(...)'.
  auto fail = [&](int idx, const std::string& msg) {
    *err = fmt("line %d: ", idx + 1) + msg;
    return -1;
  };
  // Each info entry can be set only once, whatever kind of line sets it. For example, an 'info 4
  // ...' line after 'exit left ...' fails because the exit already set entry 4.
  auto set_info = [&](int idx, int e, int32_t v) {
    if (info_set[e]) return false;
    info_set[e] = 1;
    st->info[e] = v;
    if (!info_line) info_line = idx + 1;
    return true;
  };

  for (int i = 0; i < nlines; i++) {
    const std::string& line = lines[i];
    std::vector<std::string> w = split_words(line);
    // A word starting with '#' makes the whole line a comment. Blank lines are skipped between
    // header lines but end a room.
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& key = w[0];
    if (key == "map") {
      if (w.size() != 1) return fail(i, "'map' takes nothing after it");
      int n = 0;
      while (i + 1 + n < nlines && n < SF_ROWS) n++;
      sections.push_back({0, i + 1, n, 0, 0, false, 0});
      // The error points at the last line because the text ran out before SF_ROWS rows.
      if (n < SF_ROWS) return fail(nlines - 1, fmt("the map has %d rows, it needs %d", n, SF_ROWS));
      i += n;
    } else if (key == "room") {
      // An unplaced room keeps column 0, and its row is chosen later from its height.
      Section s = {1, i + 1, 0, 0, 0, false, 0};
      if (w.size() == 3) {
        int32_t c, r;
        if (!parse_int(w[1], &c) || !parse_int(w[2], &r)) return fail(i, "room position must be two numbers: column and row");
        s.col = c;
        s.row = r;
        s.placed = true;
      } else if (w.size() != 1) {
        return fail(i, "'room' takes a column and a row, or nothing");
      }
      while (i + 1 + s.count < nlines && !lines[i + 1 + s.count].empty()) s.count++;
      if (s.count == 0) return fail(i, "room without rows");
      sections.push_back(s);
      i += s.count;
    } else if (key == "layer") {
      if (w.size() != 2) return fail(i, "'layer' takes one layer name");
      int l = layer_by_name(w[1], kLayerName);
      if (l < 0) return fail(i, "unknown layer '" + w[1] + "' (collision, decoration, items, snacks)");
      int n = 0;
      while (i + 1 + n < nlines && n < SF_ROWS) n++;
      sections.push_back({2, i + 1, n, 0, 0, false, l});
      if (n < SF_ROWS) return fail(nlines - 1, fmt("the layer has %d rows, it needs %d", n, SF_ROWS));
      i += n;
    } else if (key == "exit") {
      if (w.size() != 3) return fail(i, "'exit' takes a direction and a stage number");
      int d = -1;
      for (int k = 0; k < 4; k++)
        if (w[1] == kExitName[k]) d = k;
      int32_t n;
      if (d < 0) return fail(i, "unknown exit direction '" + w[1] + "' (up, down, left, right)");
      if (!parse_int(w[2], &n)) return fail(i, "exit stage must be a number");
      // Both entries are set together: the flag 1 at 2d and the stage number at 2d+1.
      if (!set_info(i, 2 * d, 1) || !set_info(i, 2 * d + 1, n)) return fail(i, "exit " + w[1] + " given twice");
    } else if (key == "start") {
      int32_t c, h;
      if (w.size() != 3 || !parse_int(w[1], &c) || !parse_int(w[2], &h))
        return fail(i, "'start' takes a column and a height in cells");
      if (!set_info(i, SF_INFO_START_COL, c) || !set_info(i, SF_INFO_START_HEIGHT, h))
        return fail(i, "start given twice");
      // Remembered so that an '@' in a grid can be reported as a second start.
      start_line = true;
    } else if (key == "background") {
      int32_t b;
      if (w.size() != 2 || !parse_int(w[1], &b)) return fail(i, "'background' takes one picture number");
      if (!set_info(i, SF_INFO_BG_MAIN, b)) return fail(i, "background given twice");
    } else if (key == "backgrounds") {
      if (w.size() != 6) return fail(i, "'backgrounds' takes five picture numbers");
      for (int k = 0; k < 5; k++) {
        int32_t b;
        if (!parse_int(w[1 + k], &b)) return fail(i, "background picture must be a number");
        if (!set_info(i, SF_INFO_BG + k, b)) return fail(i, "background given twice");
      }
    } else if (key == "info") {
      int32_t e, v;
      if (w.size() != 3 || !parse_int(w[1], &e) || !parse_int(w[2], &v))
        return fail(i, "'info' takes an entry number and a value");
      // The range check comes after parse_int so a negative or too large entry gets its own
      // message rather than the usage text.
      if (e < 0 || e >= SF_INFO) return fail(i, fmt("info entry must be 0..%d", SF_INFO - 1));
      if (!set_info(i, e, v)) return fail(i, fmt("info entry %d given twice", e));
    } else if (key == "target") {
      if (w.size() != 3) return fail(i, "'target' takes a time (m:ss:ff) and a rotation count");
      if (st->has_target) return fail(i, "target given twice");
      if (!parse_time(w[1], &st->target_time)) return fail(i, "target time must be m:ss:ff or a packed number");
      if (!parse_int(w[2], &st->target_rot)) return fail(i, "target rotations must be a number");
      st->has_target = 1;
    } else if (key == "intent") {
      int32_t v;
      if (w.size() == 3 && w[1] == "turns") {
        if (!parse_int(w[2], &v) || v < 0 || v > 99) return fail(i, "intent turns takes a number 0..99");
        // 0 is also the cleared value, so only a non-zero earlier value counts as given.
        if (st->intent_turns) return fail(i, "intent turns given twice");
        st->intent_turns = v;
      } else if (w.size() >= 3 && w[1] == "event") {
        const int e = sf_event_by_name(w[2]);
        if (e < 0) {
          std::string names;
          for (int k = 0; k < SF_EVENTS; k++) names += std::string(k ? ", " : "") + kEventName[k];
          return fail(i, "unknown intent event '" + w[2] + "' (" + names + ")");
        }
        int32_t after = 0;
        // The after-turn clause is optional; without it the line must have exactly three words.
        if (w.size() == 5 && w[3] == "after-turn") {
          if (!parse_int(w[4], &after) || after < 0 || after > 99) return fail(i, "after-turn takes a number 0..99");
        } else if (w.size() != 3) {
          return fail(i, "'intent event' takes an event name and optionally after-turn K");
        }
        if (st->intent_count >= SF_INTENT_MAX) return fail(i, fmt("at most %d intent events", SF_INTENT_MAX));
        st->intent_event[st->intent_count] = e;
        st->intent_after[st->intent_count] = after;
        st->intent_count++;
      } else {
        return fail(i, "'intent' takes 'turns N' or 'event NAME [after-turn K]'");
      }
      // Set for every accepted intent line, so even 'intent turns 0' alone marks the stage as
      // having an intent.
      st->has_intent = 1;
    } else if (key == "missing") {
      // Names may repeat on one line and across lines; missing_line records the last 'missing'
      // line, for the error below.
      if (w.size() < 2) return fail(i, "'missing' takes layer names");
      for (size_t k = 1; k < w.size(); k++) {
        int l = layer_by_name(w[k], kLayerName);
        if (l < 0) return fail(i, "unknown layer '" + w[k] + "' (collision, decoration, items, snacks)");
        st->present[l] = 0;
      }
      missing_line = i + 1;
    } else if (key == "legend") {
      if (w.size() < 2 || w[1].size() != 1) return fail(i, "'legend' takes one character, then layer=value pairs");
      const unsigned char ch = (unsigned char)w[1][0];
      // '.' and '@' are reserved. Codes outside 33..126 are refused, which excludes space, control
      // characters and bytes of 128 or more. A built-in character such as '#' may be redefined,
      // but only once.
      if (ch == '.' || ch == '@' || ch > 126 || ch < 33) return fail(i, "'" + w[1] + "' cannot be redefined");
      if (custom[ch]) return fail(i, "legend for '" + w[1] + "' given twice");
      custom[ch] = 1;
      lg.defined[ch] = 1;
      // Layers not named in the pairs become 0. A layer named twice keeps the later value.
      memset(lg.v[ch], 0, sizeof lg.v[ch]);
      for (size_t k = 2; k < w.size(); k++) {
        size_t eq = w[k].find('=');
        // The key is the text before '=' and uses the singular legend keys, such as item= and
        // snack=.
        int l = eq == std::string::npos ? -1 : layer_by_name(w[k].substr(0, eq), kLegendKey);
        int32_t v;
        if (l < 0) return fail(i, "expected collision=, decoration=, item= or snack=, got '" + w[k] + "'");
        // An empty value after '=' fails here, because parse_int rejects empty text.
        if (!parse_int(w[k].substr(eq + 1), &v)) return fail(i, "legend value must be a number");
        lg.v[ch][l] = v;
      }
    } else {
      return fail(i, "unknown line '" + key + "'");
    }
  }

  // Grids, in file order: a later section overwrites the cells of an earlier one.
  int start_col = -1, start_row = -1, start_at = 0;
  for (const Section& s : sections) {
    // Every row of a numeric layer must have as many numbers as its first row, and that count must
    // be SF_FIELD or SF_COLS. Columns past a narrower row are set to 0. Only this one layer is
    // written.
    if (s.kind == 2) {
      int width = 0;
      for (int r = 0; r < SF_ROWS; r++) {
        std::vector<std::string> w = split_words(lines[s.line + r]);
        if (r == 0) width = (int)w.size();
        if ((int)w.size() != width || (width != SF_FIELD && width != SF_COLS))
          return fail(s.line + r, fmt("layer row has %d numbers, rows need %d or %d", (int)w.size(), SF_FIELD, SF_COLS));
        for (int c = 0; c < SF_COLS; c++) {
          int32_t v = 0;
          if (c < width && !parse_int(w[c], &v)) return fail(s.line + r, "'" + w[c] + "' is not a number");
          st->cell[s.layer][r * SF_COLS + c] = v;
        }
      }
      continue;
    }
    // A character grid takes its width from its first row, and every later row must match it.
    int width = (int)lines[s.line].size();
    int col = s.col, row = s.row;
    if (s.kind == 0) {
      if (width != SF_FIELD && width != SF_COLS)
        return fail(s.line, fmt("map row has %d cells, rows need %d or %d", width, SF_FIELD, SF_COLS));
    } else {
      // For example, a three-row room without a position covers the bottom three rows from column
      // 0.
      if (!s.placed) row = SF_ROWS - s.count;  // a room without position sits in the bottom-left corner
      // In 64 bits: a position near the 32-bit limit must not wrap back into the grid.
      if (col < 0 || row < 0 || (int64_t)col + width > SF_COLS || (int64_t)row + s.count > SF_ROWS)
        return fail(s.line - 1, fmt("room of %d x %d cells at column %d, row %d does not fit the %d x %d grid",
                                    width, s.count, col, row, SF_COLS, SF_ROWS));
    }
    for (int r = 0; r < s.count; r++) {
      const std::string& l = lines[s.line + r];
      if ((int)l.size() != width)
        return fail(s.line + r, fmt("row has %d cells, the rows above have %d", (int)l.size(), width));
      for (int c = 0; c < width; c++) {
        const unsigned char ch = (unsigned char)l[c];
        // Cells are stored row-major with a stride of SF_COLS, even when the printed width is
        // SF_FIELD.
        const int idx = (row + r) * SF_COLS + col + c;
        // '@' is an empty cell in all four layers, and only one may appear across all sections.
        // start_at keeps its 1-based line for error messages.
        if (ch == '@') {
          if (start_at) return fail(s.line + r, fmt("a second start '@' (the first is on line %d)", start_at));
          start_at = s.line + r + 1;
          start_col = col + c;
          start_row = row + r;
          for (int k = 0; k < SF_LAYERS; k++) st->cell[k][idx] = 0;
          continue;
        }
        // The check against 128 comes first because the legend table has only 128 entries.
        if (ch >= 128 || !lg.defined[ch])
          return fail(s.line + r, fmt("unknown cell character '%c' in column %d", ch, c + 1));
        for (int k = 0; k < SF_LAYERS; k++) st->cell[k][idx] = lg.v[ch][k];
      }
    }
  }
  // Start heights count upward from the bottom row, so an '@' on the last row gives height 0 and
  // one on the row above gives 1.
  if (start_at) {
    if (start_line) return fail(start_at - 1, "start given both by '@' and by a start line");
    st->info[SF_INFO_START_COL] = start_col;
    st->info[SF_INFO_START_HEIGHT] = SF_ROWS - 1 - start_row;
    if (!info_line) info_line = start_at;
  }
  // A missing layer must stay all zero, whether the cells came from a grid character, a legend
  // entry or a numeric layer.
  for (int l = 0; l < SF_LAYERS; l++) {
    if (st->present[l]) continue;
    for (int i = 0; i < SF_GRID; i++)
      if (st->cell[l][i] != 0)
        return fail(missing_line - 1, fmt("the %s layer is marked missing but cell (column %d, row %d) sets it",
                                         kLayerName[l], i % SF_COLS, i / SF_COLS));
  }
  // Info is stored only in the collision layer file (see sf_write), so a stage without collision
  // can carry none.
  if (!st->present[SF_COLLISION] && info_line)
    return fail(info_line - 1, "a stage without a collision layer has no info block (exits, start, backgrounds)");
  // The check for info_set covers both a start line and an 'info' line that sets the start column.
  if (st->present[SF_COLLISION] && !info_set[SF_INFO_START_COL] && !start_at)
    return fail(nlines ? nlines - 1 : 0, "the stage has no start: put '@' in the map or write a start line");
  return 0;
}

// Prints a stage in the form sf_parse reads back. The order is: missing layers, intent, exits,
// start, backgrounds, leftover info entries, target, then legend lines and the map. When the pool
// of characters runs out, numeric layers are printed instead of the legend and map.
void sf_format(const StageData* st, std::string* out) {
  std::string& o = *out;
  o.clear();
  // Missing layers.
  {
    std::string m;
    for (int l = 0; l < SF_LAYERS; l++)
      if (!st->present[l]) m += std::string(" ") + kLayerName[l];
    if (!m.empty()) o += "missing" + m + "\n";
  }
  if (st->has_intent) {
    // Turns are printed when non-zero, or when there are no events, so that an intent with neither
    // still prints a line that sets has_intent again.
    if (st->intent_turns || !st->intent_count) o += fmt("intent turns %d\n", st->intent_turns);
    for (int k = 0; k < st->intent_count; k++) {
      o += std::string("intent event ") + kEventName[st->intent_event[k]];
      if (st->intent_after[k]) o += fmt(" after-turn %d", st->intent_after[k]);
      o += "\n";
    }
  }
  int32_t info[SF_INFO];
  memcpy(info, st->info, sizeof info);
  // Without a collision layer the info is treated as zero, so no exit, start, background or info
  // line is printed. This matches the parser's rule against info in such a stage.
  if (!st->present[SF_COLLISION]) memset(info, 0, sizeof info);
  int32_t done[SF_INFO] = {0};
  // Only a flag of exactly 1 prints as an exit line. Any other value leaves both entries to the
  // generic info lines below.
  for (int d = 0; d < 4; d++)
    if (info[2 * d] == 1) {
      o += fmt("exit %s %d\n", kExitName[d], info[2 * d + 1]);
      done[2 * d] = done[2 * d + 1] = 1;
    }

  // Width of the map: 100 only when the columns beyond the play field hold something.
  int width = SF_FIELD;
  for (int l = 0; l < SF_LAYERS; l++)
    for (int i = 0; i < SF_GRID; i++)
      if (i % SF_COLS >= SF_FIELD && st->cell[l][i] != 0) width = SF_COLS;

  // Characters: the built-in legend where it matches, pool characters otherwise.
  std::vector<int32_t> cellch(SF_GRID, 0);
  std::string legend_lines;
  bool numeric = false;
  {
    // extra[k] holds the tuple given to kPool[k], and next is the first unused pool character.
    int next = 0;
    std::vector<std::vector<int32_t>> extra;  // tuple per pool character
    // Cells are visited row-major, so pool characters go to new tuples in order of first
    // appearance. The first unmatched tuple gets kPool[0].
    for (int i = 0; i < SF_GRID && !numeric; i++) {
      if (i % SF_COLS >= width) continue;
      int ch = -1;
      for (int k = 0; k < kLegendCount && ch < 0; k++) {
        bool eq = true;
        for (int l = 0; l < SF_LAYERS; l++) eq = eq && kLegend[k].v[l] == st->cell[l][i];
        if (eq) ch = kLegend[k].ch;
      }
      for (size_t k = 0; k < extra.size() && ch < 0; k++) {
        bool eq = true;
        for (int l = 0; l < SF_LAYERS; l++) eq = eq && extra[k][l] == st->cell[l][i];
        if (eq) ch = kPool[k];
      }
      if (ch < 0) {
        // When the pool is exhausted the whole stage falls back to numeric layers, and the legend
        // lines built so far are not used.
        if (kPool[next] == 0) {
          numeric = true;
          break;
        }
        ch = kPool[next++];
        extra.push_back({st->cell[0][i], st->cell[1][i], st->cell[2][i], st->cell[3][i]});
        legend_lines += fmt("legend %c", ch);
        for (int l = 0; l < SF_LAYERS; l++)
          if (st->cell[l][i] != 0) legend_lines += fmt(" %s=%d", kLegendKey[l], st->cell[l][i]);
        legend_lines += "\n";
      }
      cellch[i] = ch;
    }
  }

  // Start: '@' when it lands on an empty cell of the printed map.
  const int32_t sc = info[SF_INFO_START_COL], sh = info[SF_INFO_START_HEIGHT];
  int start_idx = -1;
  // The start height turns back into a row as SF_ROWS-1-sh. '@' is used only when that cell prints
  // as '.', that is all four layers are zero, because the parser clears the '@' cell. Any other
  // start is printed as a start line.
  if (st->present[SF_COLLISION] && !numeric && sc >= 0 && sc < width && sh >= 0 && sh < SF_ROWS) {
    const int idx = (SF_ROWS - 1 - sh) * SF_COLS + sc;
    if (cellch[idx] == '.') start_idx = idx;
  }
  if (st->present[SF_COLLISION] && start_idx < 0) o += fmt("start %d %d\n", sc, sh);
  // The start entries are marked done even when printed as '@', so they never appear again as info
  // lines.
  done[SF_INFO_START_COL] = done[SF_INFO_START_HEIGHT] = 1;

  // The one-number form is used when entries 11, 12, 14 and 15 are all zero. Otherwise all five
  // entries 11..15 are printed in order.
  if (info[11] == 0 && info[12] == 0 && info[14] == 0 && info[15] == 0) {
    if (info[SF_INFO_BG_MAIN] != 0) o += fmt("background %d\n", info[SF_INFO_BG_MAIN]);
  } else {
    o += fmt("backgrounds %d %d %d %d %d\n", info[11], info[12], info[13], info[14], info[15]);
  }
  for (int e = 11; e <= 15; e++) done[e] = 1;
  // Every entry not yet printed and not zero gets its own line. Zero entries can be left out
  // because the parser starts from zero.
  for (int e = 0; e < SF_INFO; e++)
    if (!done[e] && info[e] != 0) o += fmt("info %d %d\n", e, info[e]);
  if (st->has_target) o += "target " + time_text(st->target_time) + fmt(" %d\n", st->target_rot);

  // A layer whose cells are all zero is left out; the parser leaves such a layer zero anyway.
  if (numeric) {
    for (int l = 0; l < SF_LAYERS; l++) {
      bool any = false;
      for (int i = 0; i < SF_GRID; i++) any = any || st->cell[l][i] != 0;
      if (!any) continue;
      o += fmt("\nlayer %s\n", kLayerName[l]);
      for (int r = 0; r < SF_ROWS; r++) {
        for (int c = 0; c < width; c++) o += fmt(c ? " %d" : "%d", st->cell[l][r * SF_COLS + c]);
        o += "\n";
      }
    }
    return;
  }
  o += legend_lines;
  o += "\nmap\n";
  for (int r = 0; r < SF_ROWS; r++) {
    for (int c = 0; c < width; c++) {
      const int idx = r * SF_COLS + c;
      o += idx == start_idx ? '@' : (char)cellch[idx];
    }
    o += "\n";
  }
}

namespace {

// Builds the path with stage_layer_path into a 4096-byte buffer. Note that the layer argument
// comes before the stage number there.
std::string layer_path(const std::string& dir, int w, int n, int layer) {
  char path[4096];
  stage_layer_path(path, sizeof path, dir.c_str(), w, layer, n);
  return path;
}

// Creates each prefix that ends at a '/', and then the whole path, taking EEXIST as success. For
// example, "data/1" creates "data" and then "data/1". Starting at index 1 skips the empty prefix
// before a leading '/'.
int make_dirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    std::string p = path.substr(0, i);
    if (mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) return -1;
  }
  return 0;
}

// Writes the four bytes low byte first, whatever the host byte order.
void put_le32(std::vector<unsigned char>* b, int32_t v) {
  const uint32_t u = (uint32_t)v;
  for (int k = 0; k < 4; k++) b->push_back((unsigned char)(u >> (8 * k)));
}

// Writes through a temporary file and a rename, so no torn file is left.
int write_file(const std::string& path, const std::vector<unsigned char>& bytes, std::string* err) {
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) {
    *err = "cannot write " + tmp;
    return -1;
  }
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (fclose(f) != 0 || !ok || rename(tmp.c_str(), path.c_str()) != 0) {
    remove(tmp.c_str());
    *err = "cannot write " + path;
    return -1;
  }
  return 0;
}

// Reads a whole file; 1 read, 0 absent, -1 unreadable.
int read_file(const std::string& path, std::vector<unsigned char>* bytes) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return errno == ENOENT ? 0 : -1;
  bytes->clear();
  unsigned char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
  const bool bad = ferror(f) != 0;
  fclose(f);
  return bad ? -1 : 1;
}

// The caller must ensure the buffer holds at least 4*cell+4 bytes.
int32_t get_le32(const std::vector<unsigned char>& b, size_t cell) {
  const size_t o = 4 * cell;
  return (int32_t)((uint32_t)b[o] | (uint32_t)b[o + 1] << 8 | (uint32_t)b[o + 2] << 16 | (uint32_t)b[o + 3] << 24);
}

}  // namespace

// Writes one file per present layer: the grid cells, followed by the info block in the collision
// file only. The file of an absent layer is deleted, and the result of that delete is not checked.
// It stops at the first failed write, and layers written before that stay on disk.
int sf_write(const StageData* st, const std::string& datadir, int w, int n, std::string* err) {
  if (make_dirs(datadir + fmt("/%d", w)) != 0) {
    *err = "cannot create " + datadir + fmt("/%d", w);
    return -1;
  }
  for (int l = 0; l < SF_LAYERS; l++) {
    const std::string path = layer_path(datadir, w, n, l);
    if (!st->present[l]) {
      remove(path.c_str());
      continue;
    }
    std::vector<unsigned char> b;
    b.reserve(4 * (SF_GRID + SF_INFO));
    for (int i = 0; i < SF_GRID; i++) put_le32(&b, st->cell[l][i]);
    if (l == SF_COLLISION)
      for (int i = 0; i < SF_INFO; i++) put_le32(&b, st->info[i]);
    if (write_file(path, b, err) != 0) return -1;
  }
  return 0;
}

// An absent file clears that layer's present flag. A short file leaves the remaining cells zero,
// as set by sf_clear. Collision cells from SF_INFO_AT onward fill the info block. Any non-zero
// cell past the kept range is an error. It fails when no layer file exists at all.
int sf_read(const std::string& datadir, int w, int n, StageData* st, std::string* err) {
  sf_clear(st);
  int found = 0;
  for (int l = 0; l < SF_LAYERS; l++) {
    const std::string path = layer_path(datadir, w, n, l);
    std::vector<unsigned char> b;
    const int r = read_file(path, &b);
    if (r < 0) {
      *err = "cannot read " + path;
      return -1;
    }
    if (r == 0) {
      st->present[l] = 0;
      continue;
    }
    found++;
    if (b.size() % 4 != 0 || b.size() > 4 * (size_t)SF_FILE_CELLS) {
      *err = path + fmt(": %zu bytes is not a layer file (a multiple of 4, at most %d)", b.size(), 4 * SF_FILE_CELLS);
      return -1;
    }
    const size_t cells = b.size() / 4;
    const size_t kept = l == SF_COLLISION ? SF_INFO_AT + SF_INFO : SF_GRID;
    for (size_t i = 0; i < cells; i++) {
      const int32_t v = get_le32(b, i);
      if (i < SF_GRID) st->cell[l][i] = v;
      else if (i < kept) st->info[i - SF_INFO_AT] = v;
      else if (v != 0) {
        *err = path + fmt(": cell %zu holds %d, past the stage grid%s", i, v, l == SF_COLLISION ? " and info block" : "");
        return -1;
      }
    }
  }
  if (!found) {
    *err = fmt("no layer file of world %d, stage %d in ", w, n) + datadir;
    return -1;
  }
  return 0;
}

// Only worlds 1 and 2 have slots in the target table; any other world gives -1.
int sf_target_time_index(int w, int n) {
  if (w < 1 || w > 2) return -1;
  return stage_record_index(TARGET_TIME, w, n);
}

// The rotation slot lies TARGET_ROT - TARGET_TIME cells after the time slot.
int sf_target_rot_index(int w, int n) {
  const int t = sf_target_time_index(w, n);
  return t < 0 ? -1 : t + TARGET_ROT - TARGET_TIME;
}

namespace {

// Treats an absent file the same as an unreadable one.
int read_text(const std::string& path, std::string* text) {
  std::vector<unsigned char> b;
  if (read_file(path, &b) != 1) return -1;
  text->assign(b.begin(), b.end());
  return 0;
}

// stages/<world>/<n>.txt -> world, n.
bool stage_of_path(const std::string& path, int* w, int* n) {
  size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  size_t s2 = dir.rfind('/');
  std::string wname = s2 == std::string::npos ? dir : dir.substr(s2 + 1);
  if (base.size() < 5 || base.substr(base.size() - 4) != ".txt") return false;
  int32_t a, b;
  if (!parse_int(base.substr(0, base.size() - 4), &b) || !parse_int(wname, &a)) return false;
  if (a < 0 || b < 0) return false;
  *w = a;
  *n = b;
  return true;
}

// True for the names of stage layer files: <l>_<n>.map, i<l>_<n>.map, e<l>_<n>.map.
bool is_layer_name(const std::string& name) {
  size_t i = (name[0] == 'i' || name[0] == 'e') ? 1 : 0;
  size_t digits = 0, parts = 0;
  for (; i < name.size(); i++) {
    if (name[i] >= '0' && name[i] <= '9') {
      digits++;
      continue;
    }
    if (digits == 0) return false;
    digits = 0;
    parts++;
    if (parts == 1 && name[i] != '_') return false;
    if (parts == 2) return name.compare(i, std::string::npos, ".map") == 0;
  }
  return false;
}

// Removes layer files under datadir/<world>/ that no compiled source wrote, so a
// deleted or renumbered stage does not linger in the runtime tree.
int clean_stale(const std::string& datadir, const std::vector<std::string>& written) {
  int rc = 0;
  DIR* d = opendir(datadir.c_str());
  if (!d) return 0;
  while (dirent* e = readdir(d)) {
    int32_t w;
    if (!parse_int(e->d_name, &w) || w < 0) continue;
    const std::string wdir = datadir + "/" + e->d_name;
    DIR* wd = opendir(wdir.c_str());
    if (!wd) continue;
    while (dirent* f = readdir(wd)) {
      const std::string path = wdir + "/" + f->d_name;
      if (!is_layer_name(f->d_name)) continue;
      bool keep = false;
      for (const std::string& p : written) keep = keep || p == path;
      if (!keep && remove(path.c_str()) != 0) rc = -1;
    }
    closedir(wd);
  }
  closedir(d);
  return rc;
}

}  // namespace

// Each source is handled on its own. A failure prints a message, sets rc to 1 and moves on to the
// next source. Stale files are removed and the target table is written only when every source
// succeeded. Returns 2 for a usage error, 1 for any failure and 0 otherwise.
int sf_compile_main(int argc, char** argv) {
  std::string datadir, target;
  std::vector<std::string> sources, written;
  bool clean = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--data" && i + 1 < argc) datadir = argv[++i];
    else if (a == "--target" && i + 1 < argc) target = argv[++i];
    else if (a == "--clean") clean = true;
    else if (!a.empty() && a[0] == '-') {
      fprintf(stderr, "usage: %s --data DIR [--target FILE] [--clean] stages/<world>/<n>.txt ...\n", argv[0]);
      return 2;
    } else sources.push_back(a);
  }
  if (datadir.empty()) {
    fprintf(stderr, "usage: %s --data DIR [--target FILE] [--clean] stages/<world>/<n>.txt ...\n", argv[0]);
    return 2;
  }
  int32_t table[SF_TARGET_CELLS] = {0};
  std::vector<std::pair<int, int>> seen;  // (world, stage) of the sources so far
  // One StageData on the heap is reused for every source; sf_parse clears it each time.
  StageData* st = (StageData*)malloc(sizeof(StageData));
  if (!st) return 1;
  int rc = 0;
  for (const std::string& src : sources) {
    int w = 0, n = 0;
    std::string text, err;
    if (!stage_of_path(src, &w, &n)) {
      fprintf(stderr, "%s: the path must end in <world>/<stage number>.txt\n", src.c_str());
      rc = 1;
      continue;
    }
    // The pair is recorded before the duplicate test, and the first occurrence wins. A later copy
    // of the same world and stage is reported and skipped.
    bool dup = false;
    for (const std::pair<int, int>& k : seen) dup = dup || (k.first == w && k.second == n);
    seen.emplace_back(w, n);
    if (dup) {
      fprintf(stderr, "%s: world %d, stage %d given twice\n", src.c_str(), w, n);
      rc = 1;
      continue;
    }
    if (read_text(src, &text) != 0) {
      fprintf(stderr, "%s: cannot read\n", src.c_str());
      rc = 1;
      continue;
    }
    if (sf_parse(text, st, &err) != 0) {
      fprintf(stderr, "%s: %s\n", src.c_str(), err.c_str());
      rc = 1;
      continue;
    }
    // A target outside the table fails before any layer file is written for that stage.
    if (st->has_target) {
      const int ti = sf_target_time_index(w, n);
      if (ti < 0) {
        fprintf(stderr, "%s: world %d, stage %d has no place in the target table\n", src.c_str(), w, n);
        rc = 1;
        continue;
      }
      table[ti] = st->target_time;
      table[sf_target_rot_index(w, n)] = st->target_rot;
    }
    if (sf_write(st, datadir, w, n, &err) != 0) {
      fprintf(stderr, "%s: %s\n", src.c_str(), err.c_str());
      rc = 1;
    }
    // Paths are recorded even after a failed write. That does no harm, because a failure sets rc
    // and then cleaning does not run.
    for (int l = 0; l < SF_LAYERS; l++)
      if (st->present[l]) written.push_back(layer_path(datadir, w, n, l));
  }
  free(st);
  if (rc == 0 && clean && clean_stale(datadir, written) != 0) {
    fprintf(stderr, "cannot remove stale stage files in %s\n", datadir.c_str());
    rc = 1;
  }
  // The table is SF_TARGET_CELLS little-endian numbers, with 0 in every slot that no source set.
  // The parent directory of the target is created first.
  if (rc == 0 && !target.empty()) {
    std::string err;
    size_t slash = target.rfind('/');
    std::vector<unsigned char> b;
    for (int i = 0; i < SF_TARGET_CELLS; i++) put_le32(&b, table[i]);
    if ((slash != std::string::npos && make_dirs(target.substr(0, slash)) != 0) || write_file(target, b, &err) != 0) {
      fprintf(stderr, "cannot write %s\n", target.c_str());
      rc = 1;
    }
  }
  return rc;
}

// Any unknown argument, an option without its value, or a non-numeric world or stage sets bad,
// which leads to the usage message.
int sf_decompile_main(int argc, char** argv) {
  std::string datadir, target, out;
  int32_t w = -1, n = -1;
  bool bad = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--data" && i + 1 < argc) datadir = argv[++i];
    else if (a == "--target" && i + 1 < argc) target = argv[++i];
    else if (a == "-o" && i + 1 < argc) out = argv[++i];
    else if (a == "--world" && i + 1 < argc) bad = bad || !parse_int(argv[++i], &w);
    else if (a == "--stage" && i + 1 < argc) bad = bad || !parse_int(argv[++i], &n);
    else bad = true;
  }
  if (bad || datadir.empty() || w < 0 || n < 0) {
    fprintf(stderr, "usage: %s --data DIR --world W --stage N [--target FILE] [-o OUT]\n", argv[0]);
    return 2;
  }
  StageData* st = (StageData*)malloc(sizeof(StageData));
  if (!st) return 1;
  std::string err, text;
  int rc = 0;
  if (sf_read(datadir, w, n, st, &err) != 0) {
    fprintf(stderr, "%s\n", err.c_str());
    rc = 1;
  }
  if (rc == 0 && !target.empty()) {
    std::vector<unsigned char> b;
    const int ti = sf_target_time_index(w, n);
    if (read_file(target, &b) != 1) {
      fprintf(stderr, "cannot read %s\n", target.c_str());
      rc = 1;
    } else if (ti >= 0 && b.size() >= 4 * (size_t)(ti + 101)) {
      st->target_time = get_le32(b, ti);
      st->target_rot = get_le32(b, ti + 100);
      // This uses the same zero-means-unset rule as sf_compile_main, so a round trip keeps stages
      // without a target free of a target line.
      st->has_target = st->target_time != 0 || st->target_rot != 0;
    }
  }
  if (rc == 0) {
    sf_format(st, &text);
    if (out.empty()) {
      fwrite(text.data(), 1, text.size(), stdout);
    } else {
      std::vector<unsigned char> b(text.begin(), text.end());
      if (write_file(out, b, &err) != 0) {
        fprintf(stderr, "%s\n", err.c_str());
        rc = 1;
      }
    }
  }
  free(st);
  return rc;
}
