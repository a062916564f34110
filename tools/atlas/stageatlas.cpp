// tg_stageatlas: draws whole stages with the game's own drawing passes and sheets
// (the stage runner, headless) into PNG pictures, with the start, the snacks, the
// secret snack, the edge exits and the path of a shipped run marked over them; a
// contact sheet per world; and a table of the stages on standard output.
//
//   tg_stageatlas [--runtime DIR] [--out DIR] [--no-search] stages/<w>/<n>.txt...
//
// DIR (runtime) is the build's runtime tree (pictures; save/target for the targets
// column); OUT (default "atlas") receives <w>-<n>.png and world<w>.png. The path is
// that of the first shipped run (stages/<w>/<n>.keys) that catches the secret snack,
// else the first run; it is drawn in the stage's first orientation, one colour per
// orientation the run was in. Markers: start green, snacks yellow, the secret snack
// magenta, edge exits cyan bars. The difficulty column is the fewest-turns search's
// states, the turns it needs and the best shipped run's length; after the table come
// the medians of each area of ten stages. --no-search leaves the search out.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "act/act.h"
#include "canvas.h"
#include "font.h"
#include "kit/function.h"
#include "palette.h"
#include "stagefmt.h"
#include "stagerun.h"
#include "stagesearch.h"

namespace {

enum {
  SLOT_ATLAS = 126,      // the whole field is drawn into this slot
  FIELD = 75 * CELL,     // side of the play field in pixels
  THUMB = 240,           // side of a contact-sheet cell
  SHEET_COLUMNS = 10,
  LABEL_H = 12,
  FPS = 60,
  SEARCH_STATES = 200000,  // the solver's state bound for the difficulty search
  SEARCH_SECONDS = 3000,   // far above the state bound's cost: a loaded machine gives the same column
  AREA = 10,               // stages per area
};

int search_on = 1;  // the difficulty column's search is run

struct Info {
  int world = 0, stage = 0;
  std::string name, mechanics;
  int snacks = 0, secret = 0;
  int runs = 0, best = -1, turns = -1, secret_caught = 0;
  int32_t target_time = 0, target_turns = 0;
  long states = -1;     // states of the fewest-turns search, -1 when not run
  int need_turns = -1;  // turns of the fewest-turns clear it found, -1 when none
  Img picture;
};

std::string read_text(const std::string& path) {
  std::string text;
  FILE* f = fopen(sr_home_path(path).c_str(), "rb");
  if (!f) return text;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  fclose(f);
  return text;
}

// "# 1-3 Name: idea" -> "Name: idea".
std::string stage_name(const std::string& text, int w, int n) {
  size_t eol = text.find('\n');
  std::string first = text.substr(0, eol);
  if (first.empty() || first[0] != '#') return "";
  first = first.substr(1);
  const std::string tag = std::to_string(w) + "-" + std::to_string(n);
  size_t at = first.find(tag);
  if (at != std::string::npos) first = first.substr(at + tag.size());
  size_t a = first.find_first_not_of(" \t");
  return a == std::string::npos ? "" : first.substr(a);
}

// The mechanics a stage's cells use, in the order a player meets them in the game.
std::string mechanics(const StageData& st) {
  bool slow = false, oneway = false, panel = false, launcher = false, hanging = false, carrier = false;
  bool gate = false, push = false;
  for (int i = 0; i < SF_GRID; i++) {
    const int c = st.cell[SF_COLLISION][i], it = st.cell[SF_ITEMS][i];
    if (c == 318 || c == 319 || c == 418 || c == 419 || c == 718 || c == 719) slow = true;
    if (c >= 600 && c <= 619) oneway = true;
    if (it == 1001 || it == 1002) panel = true;
    if (it >= 1003 && it <= 1006) launcher = true;
    if (it >= 201 && it <= 399) hanging = true;
    if (it >= 401 && it <= 499) carrier = true;
    if (it >= 501 && it <= 799) gate = true;
    if (it == 1007) push = true;
  }
  std::string out;
  auto add = [&out](bool on, const char* name) {
    if (!on) return;
    if (!out.empty()) out += ", ";
    out += name;
  };
  add(slow, "water");
  add(oneway, "one-way floors");
  add(panel, "turn panels");
  add(launcher, "launchers");
  add(hanging, "hanging items");
  add(carrier, "carrier");
  add(gate, "switches and gates");
  add(push, "push blocks");
  bool exits = false;
  for (int d = 0; d < 4; d++) exits = exits || st.info[2 * d] != 0;
  add(exits, "edge exits");
  return out.empty() ? "walls and floors" : out;
}

// Centre of a map object at (x, y) (lower-left corner, y up) in picture pixels.
void to_picture(int x, int y, int* px, int* py) {
  *px = x + CELL / 2;
  *py = FIELD - y - CELL / 2;
}

// Renders the field as the game draws it (tiles, items, ropes, snacks) into an image.
Img render_field() {
  CreateSurface(SLOT_ATLAS, FIELD, FIELD);
  SetPalette(SLOT_PALETTE, SLOT_ATLAS);
  SwapToSecondary(SLOT_ATLAS);
  FillRect(0, 0, FIELD, FIELD, nearest(24, 28, 40));
  const int sx = d_x, sy = d_y, inv = player[PLAYER_INVINCIBLE];
  d_x = d_y = 0;
  bak_alldrow = 1;
  player[PLAYER_INVINCIBLE] = 1;  // the snack pass must not catch anything here
  bakdisp1();
  bakdisp2();
  item_disp();
  item_line();
  enm_disp();
  player[PLAYER_INVINCIBLE] = inv;
  bak_alldrow = 0;
  d_x = sx;
  d_y = sy;
  SwapToSecondary(SLOT_ATLAS);
  Img im = img_new(FIELD, FIELD);
  for (int y = 0; y < FIELD; y++)
    for (int x = 0; x < FIELD; x++) {
      const int v = SlotPixel(SLOT_ATLAS, x, y);
      im.p[static_cast<size_t>(y) * FIELD + x] = static_cast<uint8_t>(v < 0 ? 0 : v);
    }
  ReleaseBitmap(SLOT_ATLAS);
  return im;
}

void marker(Img& im, int x, int y, uint8_t c, int r) {
  int px, py;
  to_picture(x, y, &px, &py);
  for (int k = 0; k < 3; k++) rect_frame(im, px - r - k, py - r - k, 2 * (r + k) + 1, 2 * (r + k) + 1, c);
}

// The path of a run in the stage's first orientation, collected while the run
// plays: each point is turned back by the angle that brings the snacks back to
// where they started.
struct Path {
  std::vector<std::pair<int, int>> start;   // snack positions before the first turn
  int back[4] = {0, -1, -1, -1};            // angle that turns orientation k back to the first
  std::vector<std::array<int, 3>> points;   // picture x, y and the orientation
};

void path_step(void* user) {
  Path& p = *static_cast<Path*>(user);
  if (p.start.empty())
    for (const auto& e : enemy) p.start.push_back({e[ENEMY_X], e[ENEMY_Y]});
  const int k = map_rot_info & 3;
  for (int i = 0; i < ENEMY_MAX && p.back[k] < 0; i++) {
    if (enemy[i][ENEMY_ALIVE] != 1) continue;
    for (int a : {90, 180, 270}) {
      int ox, oy;
      rotchange(enemy[i][ENEMY_X] + CELL / 2, enemy[i][ENEMY_Y] + CELL / 2, a, &ox, &oy);
      if (std::abs(ox - CELL / 2 - p.start[i].first) <= 2 && std::abs(oy - CELL / 2 - p.start[i].second) <= 2) {
        p.back[k] = a;
        break;
      }
    }
  }
  if (p.back[k] < 0) return;
  int x = player[PLAYER_X] + CELL / 2, y = player[PLAYER_Y] + CELL / 2;
  if (p.back[k] > 0) rotchange(x, y, p.back[k], &x, &y);
  p.points.push_back({x, FIELD - y, k});
}

void draw_path(Img& im, const Path& p) {
  static const uint8_t kPathColour[4] = {R(RED, 6), R(ORANGE, 6), R(SKY, 6), R(LIME, 6)};
  for (size_t i = 1; i < p.points.size(); i++)
    thick_line(im, p.points[i - 1][0], p.points[i - 1][1], p.points[i][0], p.points[i][1], 1.5,
               kPathColour[p.points[i][2]]);
}

// The bounding box of what the stage holds, with a margin, so pictures show the rooms.
void content_box(const StageData& st, int* x0, int* y0, int* x1, int* y1) {
  int c0 = SF_FIELD, c1 = -1, r0 = SF_FIELD, r1 = -1;
  for (int r = 0; r < SF_FIELD; r++)
    for (int c = 0; c < SF_FIELD; c++) {
      const int i = r * SF_COLS + c;
      if (!st.cell[SF_COLLISION][i] && !st.cell[SF_ITEMS][i] && !st.cell[SF_SNACKS][i]) continue;
      c0 = std::min(c0, c);
      c1 = std::max(c1, c);
      r0 = std::min(r0, r);
      r1 = std::max(r1, r);
    }
  if (c1 < 0) c0 = r0 = 0, c1 = r1 = SF_FIELD - 1;
  *x0 = std::max(0, c0 - 1) * CELL;
  *y0 = std::max(0, r0 - 1) * CELL;
  *x1 = std::min<int>(SF_FIELD, c1 + 2) * CELL;
  *y1 = std::min<int>(SF_FIELD, r1 + 2) * CELL;
}

Img shrink(const Img& src, int side) {
  const int big = std::max(src.w, src.h);
  const int f = (big + side - 1) / side;
  Img out = img_new(src.w / f, src.h / f);
  for (int y = 0; y < out.h; y++)
    for (int x = 0; x < out.w; x++) out.p[static_cast<size_t>(y) * out.w + x] = get(src, x * f + f / 2, y * f + f / 2);
  return out;
}

std::string clock(int frames) {
  if (frames < 0) return "-";
  char b[32];
  snprintf(b, sizeof b, "%d:%02d.%02d", frames / (60 * FPS), frames / FPS % 60, frames % FPS);
  return b;
}

std::string time_text(int32_t t) { return t <= 0 ? "-" : clock(packed_to_frames(t)); }

// The middle value (the mean of the two middle ones), or -1 for none.
double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The difficulty of a stage: search states, turns needed, best run.
std::string difficulty(const Info& i) {
  if (i.states < 0) return clock(i.best);
  return std::to_string(i.states) + " states, " + (i.need_turns < 0 ? std::string("?") : std::to_string(i.need_turns)) +
         " turns, " + clock(i.best);
}

bool atlas_stage(const std::string& path, const std::vector<int32_t>& target, Info* info) {
  int w = -1, n = -1;
  std::string err;
  if (sr_compile(path, &w, &n, &err) != 0) {
    fprintf(stderr, "tg_stageatlas: %s\n", err.c_str());
    return false;
  }
  info->world = w;
  info->stage = n;
  const std::string text = read_text(path);
  static StageData st;
  sf_parse(text, &st, &err);
  info->name = stage_name(text, w, n);
  info->mechanics = mechanics(st);
  for (int i = 0; i < SF_GRID; i++) {
    const int s = st.cell[SF_SNACKS][i];
    if (s == 0) continue;
    if (s / 100 == SECRET_CATEGORY) info->secret = 1;
    else info->snacks++;
  }
  const int ti = sf_target_time_index(w, n), ri = sf_target_rot_index(w, n);
  if (ti >= 0 && static_cast<size_t>(ri) < target.size()) {
    info->target_time = target[ti];
    info->target_turns = target[ri];
  }

  std::vector<std::string> scripts;
  sr_read_keys(sr_home_path(path.substr(0, path.size() - 4) + ".keys"), &scripts);
  // The path drawn is that of the first run catching the secret, else the first clear.
  Path drawn;
  bool drawn_secret = false;
  for (const std::string& s : scripts) {
    std::vector<int32_t> codes;
    if (!sr_parse_script(s, &codes)) continue;
    Path run;
    SrResult r = sr_play(w, n, codes, path_step, &run);
    info->runs++;
    if (!r.cleared) continue;
    const int frames = packed_to_frames(r.clear_time);
    if (info->best < 0 || frames < info->best) info->best = frames;
    if (info->turns < 0 || r.rotations < info->turns) info->turns = r.rotations;
    if (drawn.points.empty() || (r.secret && !drawn_secret)) {
      drawn = std::move(run);
      drawn_secret = r.secret;
    }
    info->secret_caught |= r.secret;
  }

  if (search_on) {
    Search s{GOAL_TURNS, SEARCH_STATES, SEARCH_SECONDS, kDefaultMegabytes, 0.0, 0, w, n};
    const char* why = "";
    sr_set_drawing(0);
    Found f = ss_search(s, &info->states, &why);
    sr_set_drawing(1);
    info->need_turns = f.ok ? f.turns : -1;
  }

  if (sr_start(w, n) != 0) {
    info->picture = img_new(CELL, CELL);
    return true;
  }
  Img im = render_field();
  const uint8_t snack_c = R(GOLD, 7), secret_c = R(PINK, 6), start_c = R(LIME, 7), exit_c = R(SKY, 7);
  for (const auto& e : enemy) {
    if (e[ENEMY_ALIVE] != 1) continue;
    marker(im, e[ENEMY_X], e[ENEMY_Y], e[ENEMY_CATEGORY] == SECRET_CATEGORY ? secret_c : snack_c, CELL / 2 + 2);
  }
  marker(im, player[PLAYER_X], player[PLAYER_Y], start_c, CELL / 2 + 4);
  const int bar = 10;
  if (map_data[INFO_UP]) fill_rect(im, 0, 0, FIELD, bar, exit_c);
  if (map_data[INFO_DOWN]) fill_rect(im, 0, FIELD - bar, FIELD, bar, exit_c);
  if (map_data[INFO_LEFT]) fill_rect(im, 0, 0, bar, FIELD, exit_c);
  if (map_data[INFO_RIGHT]) fill_rect(im, FIELD - bar, 0, bar, FIELD, exit_c);
  draw_path(im, drawn);
  int x0, y0, x1, y1;
  content_box(st, &x0, &y0, &x1, &y1);
  info->picture = crop(im, x0, y0, x1 - x0, y1 - y0);
  return true;
}

int usage() {
  fprintf(stderr, "usage: tg_stageatlas [--runtime DIR] [--out DIR] [--no-search] stages/<w>/<n>.txt...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string runtime, out = "atlas";
  std::vector<std::string> sources;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--runtime") && i + 1 < argc) runtime = argv[++i];
    else if (!strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!strcmp(argv[i], "--no-search")) search_on = 0;
    else if (argv[i][0] == '-') return usage();
    else sources.push_back(argv[i]);
  }
  if (sources.empty()) return usage();
  if (runtime.empty()) runtime = sr_build_runtime(argv[0]);
  std::vector<int32_t> target(SF_TARGET_CELLS, 0);
  if (FILE* f = fopen((runtime + "/save/target").c_str(), "rb")) {
    size_t got = fread(target.data(), sizeof(int32_t), target.size(), f);
    (void)got;
    fclose(f);
  }
  if (sr_open(runtime, 1, 1) != 0) {
    fprintf(stderr, "tg_stageatlas: cannot open the engine on the runtime tree %s\n", runtime.c_str());
    return 2;
  }
  // Every stage first, so exits lead where they should.
  for (const std::string& s : sources) {
    int w = -1, n = -1;
    std::string err;
    sr_compile(s, &w, &n, &err);
  }
  const std::string outdir = sr_home_path(out);
  std::map<int, std::vector<Info>> worlds;
  int status = 0;
  printf("| Stage | Name | Mechanics | Snacks | Secret | Runs | Best time | Fewest turns | Target | Difficulty |\n");
  printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const std::string& s : sources) {
    Info info;
    if (!atlas_stage(s, target, &info)) {
      status = 1;
      continue;
    }
    const std::string png = outdir + "/" + std::to_string(info.world) + "-" + std::to_string(info.stage) + ".png";
    if (!save_png(info.picture, png)) {
      fprintf(stderr, "tg_stageatlas: cannot write %s\n", png.c_str());
      status = 1;
    }
    printf("| %d-%d | %s | %s | %d | %s | %d | %s | %s | %s, %d turn%s | %s |\n", info.world, info.stage,
           info.name.c_str(), info.mechanics.c_str(), info.snacks,
           !info.secret ? "none" : info.secret_caught ? "caught" : "not caught", info.runs,
           clock(info.best).c_str(), info.turns < 0 ? "-" : std::to_string(info.turns).c_str(),
           time_text(info.target_time).c_str(), info.target_turns, info.target_turns == 1 ? "" : "s",
           difficulty(info).c_str());
    fflush(stdout);
    info.picture = shrink(info.picture, THUMB - 4);
    worlds[info.world].push_back(std::move(info));
  }
  // The curve: each area's medians.
  if (search_on) {
    printf("\n| Area | Stages | Median states | Median turns | Median best time |\n|---|---|---|---|---|\n");
    for (auto& w : worlds) {
      std::map<int, std::vector<const Info*>> areas;
      for (const Info& i : w.second) areas[(std::max(1, i.stage) - 1) / AREA + 1].push_back(&i);
      for (auto& a : areas) {
        std::vector<double> states, turns, best;
        for (const Info* i : a.second) {
          states.push_back(static_cast<double>(i->states));
          turns.push_back(i->need_turns);
          best.push_back(i->best);
        }
        printf("| %d-%d | %zu | %.0f | %.1f | %s |\n", w.first, a.first, a.second.size(), median(states),
               median(turns), clock(static_cast<int>(median(best))).c_str());
      }
    }
  }
  for (auto& w : worlds) {
    std::vector<Info>& stages = w.second;
    std::sort(stages.begin(), stages.end(), [](const Info& a, const Info& b) { return a.stage < b.stage; });
    // Stage n sits in row (n - 1) / 10, column (n - 1) % 10: an area a row.
    const int cols = SHEET_COLUMNS, rows = (stages.back().stage + cols - 1) / cols;
    Img sheet = img_new(cols * THUMB, rows * (THUMB + LABEL_H), BLACK);
    for (size_t i = 0; i < stages.size(); i++) {
      const int cell = std::max(0, stages[i].stage - 1);
      const int cx = cell % cols * THUMB, cy = cell / cols * (THUMB + LABEL_H);
      const Img& t = stages[i].picture;
      blit_opaque(sheet, t, cx + (THUMB - t.w) / 2, cy + LABEL_H + (THUMB - t.h) / 2);
      // The name up to its colon, as much as fits the cell.
      const std::string name = stages[i].name.substr(0, stages[i].name.find(':'));
      const std::string label = std::to_string(w.first) + "-" + std::to_string(stages[i].stage) + " " + name;
      text(sheet, cx + 2, cy + 2, label.substr(0, (THUMB - 4) / 6), WHITE);
    }
    const std::string png = outdir + "/world" + std::to_string(w.first) + ".png";
    if (!save_png(sheet, png)) {
      fprintf(stderr, "tg_stageatlas: cannot write %s\n", png.c_str());
      status = 1;
    }
  }
  sr_close();
  return status;
}
