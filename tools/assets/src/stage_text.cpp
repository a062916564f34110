// Stage names and ideas as pictures in the game's own font, made from the first
// lines of the stage sources: image/sys/stagetext<w>.bmp for worlds 0, 1 and 2.
#include "stage_text.h"

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "font.h"
#include "palette.h"

namespace {

// Where a text sits in its stage's band (see LAYOUT.md).
enum {
  SHEET_W = STAGE_TEXT_W, BAND_H = STAGE_TEXT_BAND,
  BIG_Y = STAGE_TEXT_BIG_Y, SMALL_Y = STAGE_TEXT_SMALL_Y, IDEA_Y = STAGE_TEXT_IDEA_Y,
  LINE_H = 9, IDEA_LINES = 3, IDEA_CHARS = 36, NAME_CHARS = 40, MARGIN = 2,
  STAGES = 50,
  CONTINUATION_LINES = 4,   // comment lines read past the first to end a sentence
};

std::string upper(const std::string& s) {
  std::string r;
  for (char c : s) r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A comment line's text without its '#'; empty for any other line.
bool comment_text(const std::string& line, std::string* out) {
  std::string t = trim(line);
  if (t.empty() || t[0] != '#') return false;
  *out = trim(t.substr(1));
  return true;
}

bool ends_sentence(const std::string& s) {
  return !s.empty() && (s.back() == '.' || s.back() == '!' || s.back() == '?');
}

// Cuts at the first sentence end followed by a space (or the end).
std::string first_sentence(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if ((s[i] == '.' || s[i] == '!' || s[i] == '?') && (i + 1 == s.size() || s[i + 1] == ' ')) return s.substr(0, i + 1);
  return s;
}

// Words into lines of at most `chars` characters; a word longer than a line is
// cut; past `max_lines` the last line ends in "...".
std::vector<std::string> wrap(const std::string& s, size_t chars, size_t max_lines) {
  std::vector<std::string> lines;
  std::string cur, word;
  bool cut = false;
  auto flush_word = [&]() {
    if (word.empty()) return;
    if (word.size() > chars) word = word.substr(0, chars);
    if (!cur.empty() && cur.size() + 1 + word.size() > chars) {
      lines.push_back(cur);
      cur.clear();
    }
    cur += (cur.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : s) {
    if (c == ' ') flush_word();
    else word += c;
  }
  flush_word();
  if (!cur.empty()) lines.push_back(cur);
  if (lines.size() > max_lines) {
    lines.resize(max_lines);
    cut = true;
  }
  if (cut) {
    std::string& last = lines.back();
    if (last.size() + 3 > chars) last = last.substr(0, chars - 3);
    last += "...";
  }
  return lines;
}

void draw_band(Img& sheet, int band, const StageText& t) {
  const int top = band * BAND_H;
  if (!t.name.empty()) {
    std::string name = upper(t.name).substr(0, NAME_CHARS);
    if (big_text_w(name, 1) <= SHEET_W - 2 * MARGIN) {
      Img tmp = img_new(big_text_w(name, 1) + 8, 24);
      int w = big_text(tmp, 0, 2, name, 1, GOLD, OUTLINE, 1, 1);
      blit_rect(sheet, tmp, (SHEET_W - w) / 2, top + BIG_Y, 0, 0, w + 2, SMALL_Y - BIG_Y);
    } else {
      text_fancy(sheet, (SHEET_W - text_w(name)) / 2, top + BIG_Y + 6, name, GOLD, OUTLINE);
    }
    std::string small = name.substr(0, IDEA_CHARS);
    text(sheet, (SHEET_W - text_w(small)) / 2, top + SMALL_Y, small, R(GOLD, 7), OUTLINE);
  }
  std::vector<std::string> lines = wrap(upper(t.idea), IDEA_CHARS, IDEA_LINES);
  for (size_t i = 0; i < lines.size(); ++i)
    text(sheet, (SHEET_W - text_w(lines[i])) / 2, top + IDEA_Y + LINE_H * static_cast<int>(i), lines[i], R(CREAM, 7), OUTLINE);
}

}  // namespace

StageText stage_text_parse(const std::vector<std::string>& lines) {
  StageText t;
  std::string first;
  if (lines.empty() || !comment_text(lines[0], &first)) return t;
  // "W-N " before the name is the stage's number, not part of its name.
  size_t sp = first.find(' ');
  const std::string num = first.substr(0, sp);
  if (!num.empty() && std::isdigit(static_cast<unsigned char>(num[0])) && num.find('-') != std::string::npos)
    first = sp == std::string::npos ? std::string() : trim(first.substr(sp + 1));
  size_t colon = first.find(':');
  t.name = trim(first.substr(0, colon));
  if (colon == std::string::npos) return t;
  std::string idea = trim(first.substr(colon + 1));
  // An idea that runs on into the next comment lines is read to its sentence's end.
  for (size_t i = 1; i < lines.size() && i <= CONTINUATION_LINES && !ends_sentence(first_sentence(idea)); ++i) {
    std::string more;
    if (!comment_text(lines[i], &more) || more.empty()) break;
    idea += " " + more;
  }
  t.idea = first_sentence(idea);
  return t;
}

Img stage_text_sheet(const std::vector<StageText>& stages) {
  Img sheet = img_new(SHEET_W, BAND_H * static_cast<int>(stages.size()));
  for (size_t n = 0; n < stages.size(); ++n) draw_band(sheet, static_cast<int>(n), stages[n]);
  return sheet;
}

Img stage_text_world(const std::string& stages_dir, int world) {
  std::vector<StageText> stages(STAGES + 1);
  for (int n = 1; n <= STAGES; ++n) {
    std::ifstream in(stages_dir + "/" + std::to_string(world) + "/" + std::to_string(n) + ".txt");
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() <= CONTINUATION_LINES && std::getline(in, line)) lines.push_back(line);
    stages[n] = stage_text_parse(lines);
  }
  return stage_text_sheet(stages);
}
