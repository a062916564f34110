// Workshop scene: the list of the 50 workshop stages, MY STAGES (the proven ones,
// played like any stage), and the editor on the game's own cell grid with a palette
// grouped by mechanic, rectangle fill, undo and redo, a view turned by quarter
// turns, the rule check, test-play in the action stage and proof by clearing.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "kit/function.h"
#include "kit/text.h"
#include "kit/util_snd.h"
#include "scenes/front.h"
#include "scenes/workshop.h"
#include "shell/init.h"
#include "shell/scene.h"

namespace {

// Bitmap slots of the scene.
enum {
  SLOT_WS_TILES = 10, SLOT_WS_DECO = 11, SLOT_WS_ITEMS = 12, SLOT_WS_SNACKS = 40,
  SLOT_WS_FONT = 18, SLOT_WS_LETTERS = 19, SLOT_WS_BG = 20,
};
// Palette entries the scene draws with (the game's one palette).
enum { PX_BLACK = 249, PX_WHITE = 250, PX_GOLD = 1 + 4 * 8 + 6, PX_RED = 1 + 2 * 8 + 5, PX_PANEL = 1 + 24 * 8 + 1 };
enum {
  CELL = 32, FIELD = SF_FIELD, LAST = SF_FIELD - 1,
  VIEW_H = 208,                     // the grid's part of the screen; the palette bar below
  BAR_Y = 208, LINE_H = 10,
  ROW_CLASS1 = 160, ROW_CLASS3 = 288, ITEM_ROW_PANELS = 10, SHEET_VARIANTS = 16,
  SNACK_BAND = 128,
  REPEAT_FIRST = 12, REPEAT_FAST = 40,   // cursor repeat: after 12 frames every 2nd, after 40 every frame
  UNDO_STEPS = 200,
  LIST_ROWS = 18, LIST_Y = 34,
  BACKGROUNDS = 5,
};

enum Mode { M_LIST, M_MINE, M_EDIT, M_MENU, M_MESSAGE, M_NAME };

// The palette: one entry per cell the editor places, grouped by mechanic. The cell
// values come from the stage text's own characters.
struct PalEntry { const char* group; char ch; const char* label; };
const PalEntry kPalette[] = {
  {"WALLS", '#', "solid block"},
  {"WALLS", '%', "solid block, second tile"},
  {"WALLS", '|', "wall: not a floor"},
  {"WALLS", '&', "solid backing"},
  {"WALLS", '!', "invisible wall"},
  {"PLANKS", '-', "one-way plank"},
  {"PLANKS", '_', "invisible plank"},
  {"WATER", '~', "water: slow"},
  {"WATER", ',', "invisible water"},
  {"PITS AND EDGES", '.', "empty: a pit at the edge"},
  {"TURN PANELS", 'r', "turn clockwise"},
  {"TURN PANELS", 'l', "turn counter-clockwise"},
  {"LAUNCHERS", '^', "launcher up"},
  {"LAUNCHERS", '>', "launcher right"},
  {"LAUNCHERS", '<', "launcher left"},
  {"LAUNCHERS", 'v', "launcher down"},
  {"HANGING", 'a', "ring"},
  {"HANGING", 'p', "hanging plank"},
  {"HANGING", 'b', "hanging block"},
  {"CARRIERS", 'c', "basket"},
  {"CARRIERS", 'C', "basket with a snack"},
  {"SWITCHES", 's', "switch"},
  {"SWITCHES", 'g', "gate, shut"},
  {"SWITCHES", 'o', "gate, open"},
  {"PUSH BLOCKS", 'P', "push block"},
  {"START", '@', "the start"},
  {"SNACKS", '1', "snack"},
  {"SNACKS", '2', "snack"},
  {"SNACKS", '3', "snack"},
  {"SNACKS", '5', "snack"},
  {"SNACKS", '6', "snack"},
  {"SECRET", '4', "the secret snack"},
  {"SCENERY", ':', "scenery"},
  {"SCENERY", '*', "decoration"},
};
const int kPaletteCount = static_cast<int>(sizeof kPalette / sizeof kPalette[0]);
int32_t s_palValue[sizeof kPalette / sizeof kPalette[0]][SF_LAYERS];

const char* const kMenu[] = {"TEST PLAY", "CHECK THE RULES", "UNDO", "REDO", "FILL A RECTANGLE", "NAME",
                             "TURN THE VIEW", "BACKGROUND", "BACK TO THE LIST"};
enum { MENU_TEST, MENU_CHECK, MENU_UNDO, MENU_REDO, MENU_FILL, MENU_NAME, MENU_TURN, MENU_BG, MENU_LEAVE, MENU_ROWS };

// One cell value changed by an edit; layer SF_LAYERS is the info block.
struct Change { int32_t layer, index, before, after; };
typedef std::vector<Change> Step;

int32_t s_exit;
int s_mode = M_LIST, s_after_message = M_EDIT;
int s_row, s_top;                  // list cursor and first shown row
int s_status[WS_STAGES + 1];       // -1 not yet known
std::string s_names[WS_STAGES + 1], s_errors[WS_STAGES + 1];
int s_playing;                     // 1: the action stage was started from here
int s_slot;                        // the stage being edited
std::string s_name;
StageData s_st;
int s_loaded;                      // s_st holds stage s_slot
int s_cur_c, s_cur_r;              // cursor, field cell
int s_view;                        // quarter turns clockwise of the view
int s_pal;
int s_menu;
int s_rect, s_rect_c, s_rect_r;    // rectangle fill: corner chosen
int s_hold[4];                     // frames each direction has been held
int s_menu_held;                   // the pause key was held in the last frame
int s_pause_used;                  // a combination was used while pause was held
int s_stroke;                      // a place or erase stroke is open
std::deque<Step> s_undo, s_redo;
std::vector<std::string> s_message;
int s_proven;                      // the stage being edited is proven

int key_up() { return gameflag[GF_BIND_UP]; }
int key_down() { return gameflag[GF_BIND_DOWN]; }
int key_left() { return gameflag[GF_BIND_LEFT]; }
int key_right() { return gameflag[GF_BIND_RIGHT]; }
int key_place() { return gameflag[GF_BIND_ROTATE]; }
int key_erase() { return gameflag[GF_BIND_JUMP]; }
int key_menu() { return gameflag[GF_BIND_PAUSE]; }

// ---- words on the screen -----------------------------------------------------

void text(int x, int y, const std::string& s, int color = TEXT_PLAIN) {
  BltText(SLOT_WS_LETTERS, x, y, s.c_str(), color);
}

std::string num(int v) { return std::to_string(v); }

// Words broken into lines of at most `width` characters.
std::vector<std::string> wrap(const std::string& s, size_t width) {
  std::vector<std::string> out;
  std::string line;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(' ', i);
    if (j == std::string::npos) j = s.size();
    std::string word = s.substr(i, j - i);
    while (word.size() > width) {
      if (!line.empty()) out.push_back(line), line.clear();
      out.push_back(word.substr(0, width));
      word = word.substr(width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) out.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
    i = j + 1;
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

void show_message(const std::vector<std::string>& lines, int after) {
  s_message.clear();
  for (const std::string& l : lines)
    for (const std::string& w : wrap(l, 46)) s_message.push_back(w);
  s_after_message = after;
  s_mode = M_MESSAGE;
}

// ---- the stage being edited ---------------------------------------------------

void palette_values() {
  for (int k = 0; k < kPaletteCount; k++) {
    StageData* st = new StageData;
    const char ch = kPalette[k].ch;
    std::string err, src = std::string(ch == '@' ? "" : "start 5 5\n") + "room 0 0\n" + ch + "\n";
    if (sf_parse(src, st, &err) == 0)
      for (int l = 0; l < SF_LAYERS; l++) s_palValue[k][l] = st->cell[l][0];
    delete st;
  }
}

int start_col() { return s_st.info[SF_INFO_START_COL]; }
int start_row() { return SF_ROWS - 1 - s_st.info[SF_INFO_START_HEIGHT]; }

// A new stage: a room in the bottom-left corner with the start on its floor.
void new_stage(int n) {
  enum { ROOM_W = 20, ROOM_H = 10, BG = 1 };
  sf_clear(&s_st);
  for (int r = SF_ROWS - ROOM_H; r < SF_ROWS; r++)
    for (int c = 0; c < ROOM_W; c++)
      if (r == SF_ROWS - ROOM_H || r == SF_ROWS - 1 || c == 0 || c == ROOM_W - 1)
        s_st.cell[SF_COLLISION][r * SF_COLS + c] = s_palValue[0][SF_COLLISION];
  s_st.info[SF_INFO_START_COL] = 2;
  s_st.info[SF_INFO_START_HEIGHT] = 1;
  s_st.info[SF_INFO_BG_MAIN] = BG;
  s_name = "My stage " + num(n);
}

void save_stage() {
  ws_make_folder();
  ws_write_file(ws_stage_path(s_slot), ws_stage_text(s_name, &s_st));
}

int32_t* value_at(int layer, int index) {
  return layer == SF_LAYERS ? &s_st.info[index] : &s_st.cell[layer][index];
}

void record(Step* step, int layer, int index, int32_t after) {
  int32_t* v = value_at(layer, index);
  if (*v == after) return;
  step->push_back({layer, index, *v, after});
  *v = after;
}

// Ends an edit: kept for undo, saved at once, and the proof is gone.
void commit(Step&& step, int clears_redo) {
  if (step.empty()) return;
  if (clears_redo) s_redo.clear();
  s_undo.push_back(std::move(step));
  while (s_undo.size() > UNDO_STEPS) s_undo.pop_front();
  save_stage();
  ws_unprove(s_slot);
  s_proven = 0;
  s_status[s_slot] = -1;
}

// Sets one cell to palette entry k (the start moves instead). Part of `step`.
void put(Step* step, int c, int r, int k) {
  if (c < 0 || c > LAST || r < 0 || r > LAST) return;
  const int idx = r * SF_COLS + c;
  if (kPalette[k].ch == '@') {
    for (int l = 0; l < SF_LAYERS; l++) record(step, l, idx, 0);
    record(step, SF_LAYERS, SF_INFO_START_COL, c);
    record(step, SF_LAYERS, SF_INFO_START_HEIGHT, SF_ROWS - 1 - r);
    return;
  }
  if (c == start_col() && r == start_row() && kPalette[k].ch != '.') return;  // the start keeps its cell
  for (int l = 0; l < SF_LAYERS; l++) record(step, l, idx, s_palValue[k][l]);
}

// Applies the open stroke's changes to the undo history once per frame.
Step s_open;
void flush_stroke() {
  if (s_open.empty()) return;
  if (!s_undo.empty() && s_stroke == 2) {
    // Later frames of one stroke join the step its first frame began.
    Step& top = s_undo.back();
    top.insert(top.end(), s_open.begin(), s_open.end());
    s_open.clear();
    save_stage();
    return;
  }
  commit(std::move(s_open), 1);
  s_open.clear();
  s_stroke = 2;
}

void undo_redo(std::deque<Step>* from, std::deque<Step>* to, int undo) {
  if (from->empty()) return;
  Step step = std::move(from->back());
  from->pop_back();
  for (size_t i = step.size(); i-- > 0;) {
    const Change& ch = undo ? step[i] : step[step.size() - 1 - i];
    *value_at(ch.layer, ch.index) = undo ? ch.before : ch.after;
  }
  to->push_back(std::move(step));
  save_stage();
  ws_unprove(s_slot);
  s_proven = 0;
  s_status[s_slot] = -1;
}

// ---- view turning ---------------------------------------------------------------

// The field cell shown at view cell (vc, vr), and back.
void view_to_field(int vc, int vr, int* c, int* r) {
  for (int k = 0; k < s_view; k++) {
    int t = vc;
    vc = vr;
    vr = LAST - t;
  }
  *c = vc;
  *r = vr;
}
void field_to_view(int c, int r, int* vc, int* vr) {
  for (int k = 0; k < s_view; k++) {
    int t = c;
    c = LAST - r;
    r = t;
  }
  *vc = c;
  *vr = r;
}

// ---- drawing ----------------------------------------------------------------------

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The pictures of one cell, from its four layer values, as the stage draws them.
void cell_pictures(int x, int y, const int32_t* cell, int is_start) {
  const int q = s_view;
  const int v = cell[SF_COLLISION], d = cell[SF_DECORATION], it = cell[SF_ITEMS], sn = cell[SF_SNACKS];
  const int shift = 2 * s_st.info[SF_INFO_BG_MAIN] - 2;
  if (in(v, 100, 219)) BltRect(SLOT_WS_TILES, x, y, 0, 0, CELL, CELL);
  if (in(v, 100, 199) && in(shift, 0, 8)) BltRect(SLOT_WS_TILES, x, y, CELL * (v - 100 + shift), ROW_CLASS1 + CELL * q, CELL, CELL);
  if (in(v, 300, 399)) BltRect(SLOT_WS_TILES, x, y, CELL * (v - 300), ROW_CLASS3 + CELL * q, CELL, CELL);
  if (in(d, 100, 199)) BltRect(SLOT_WS_DECO, x, y, CELL * (d - 100), ROW_CLASS1 + CELL * q, CELL, CELL);
  if (in(d, 300, 399)) BltRect(SLOT_WS_DECO, x, y, CELL * (d - 300), ROW_CLASS3 + CELL * q, CELL, CELL);
  // Cells the game does not draw get a mark, so the author sees them.
  if (in(v, 220, 299)) text(x + 13, y + 12, "!");
  if (v == 418 || v == 419 || v == 718 || v == 719) text(x + 13, y + 12, ",");
  if (in(v, 600, 619) && d == 0) text(x + 13, y + 20, "_");
  if (it > 1) {
    const int cat = it / 100, var = it % 100;
    if (in(it, 1001, 1015)) BltRect(SLOT_WS_ITEMS, x, y, CELL * (it - 1000), CELL * ITEM_ROW_PANELS, CELL, CELL);
    else if (in(cat, 0, 9) && var < SHEET_VARIANTS) BltRect(SLOT_WS_ITEMS, x, y, CELL * var, CELL * cat, CELL, CELL);
  }
  if (sn > 0) {
    const int cat = sn / 100, var = sn % 100;
    if (in(cat, 1, 6) && in(var, 0, 7)) BltRect(SLOT_WS_SNACKS, x, y, SNACK_BAND * (cat - 1) + CELL * q, CELL * var, CELL, CELL);
  }
  if (is_start) BltRect(SLOT_WS_ITEMS, x, y, CELL, 0, CELL, CELL);
}

void field_cell_pictures(int x, int y, int c, int r) {
  const int idx = r * SF_COLS + c;
  const int32_t cell[SF_LAYERS] = {s_st.cell[0][idx], s_st.cell[1][idx], s_st.cell[2][idx], s_st.cell[3][idx]};
  cell_pictures(x, y, cell, c == start_col() && r == start_row());
}

void frame_rect(int x, int y, int w, int h, int px) {
  FillRect(x, y, w, 1, px);
  FillRect(x, y + h - 1, w, 1, px);
  FillRect(x, y, 1, h, px);
  FillRect(x + w - 1, y, 1, h, px);
}

void camera(int* cx, int* cy) {
  int vc, vr;
  field_to_view(s_cur_c, s_cur_r, &vc, &vr);
  *cx = CELL * vc - (SCREEN_W - CELL) / 2;
  *cy = CELL * vr - (VIEW_H - CELL) / 2;
  if (*cx < 0) *cx = 0;
  if (*cy < 0) *cy = 0;
  if (*cx > CELL * FIELD - SCREEN_W) *cx = CELL * FIELD - SCREEN_W;
  if (*cy > CELL * FIELD - VIEW_H) *cy = CELL * FIELD - VIEW_H;
}

void draw_grid() {
  FillRect(0, 0, SCREEN_W, SCREEN_H, PX_BLACK);
  Blt(SLOT_WS_BG, 0, 0);
  int cx, cy;
  camera(&cx, &cy);
  for (int vr = cy / CELL; vr <= (cy + VIEW_H) / CELL && vr < FIELD; vr++)
    for (int vc = cx / CELL; vc <= (cx + SCREEN_W) / CELL && vc < FIELD; vc++) {
      int c, r;
      view_to_field(vc, vr, &c, &r);
      field_cell_pictures(CELL * vc - cx, CELL * vr - cy, c, r);
    }
  int vc, vr;
  field_to_view(s_cur_c, s_cur_r, &vc, &vr);
  if (s_rect) {
    int ac, ar;
    field_to_view(s_rect_c, s_rect_r, &ac, &ar);
    const int c0 = std::min(ac, vc), c1 = std::max(ac, vc), r0 = std::min(ar, vr), r1 = std::max(ar, vr);
    frame_rect(CELL * c0 - cx, CELL * r0 - cy, CELL * (c1 - c0 + 1), CELL * (r1 - r0 + 1), PX_RED);
  }
  frame_rect(CELL * vc - cx, CELL * vr - cy, CELL, CELL, PX_WHITE);
  frame_rect(CELL * vc - cx + 1, CELL * vr - cy + 1, CELL - 2, CELL - 2, PX_GOLD);
}

void draw_bar() {
  FillRect(0, 0, SCREEN_W, LINE_H, PX_PANEL);
  text(2, 1, num(s_slot) + " " + s_name.substr(0, 28));
  text(SCREEN_W - 6 * 11, 1, s_proven ? "PROVEN" : "NOT PROVEN");
  FillRect(0, BAR_Y, SCREEN_W, SCREEN_H - BAR_Y, PX_PANEL);
  const PalEntry& p = kPalette[s_pal];
  // The cell to place, its group and name, then where the cursor is.
  FillRect(3, BAR_Y + 3, CELL - 2, CELL - 2, PX_BLACK);
  cell_pictures(2, BAR_Y, s_palValue[s_pal], p.ch == '@');
  text(38, BAR_Y + 2, std::string(p.group) + ": " + p.label);
  std::string where = "COLUMN " + num(s_cur_c) + " ROW " + num(s_cur_r);
  if (s_view) where += " VIEW TURNED " + num(s_view);
  if (s_rect) where += " FILL: Z ENDS";
  text(38, BAR_Y + 12, where);
  text(38, BAR_Y + 22, "Z PLACE X ERASE C+ARROWS PALETTE C MENU");
}

void draw_menu() {
  enum { MX = 80, MY = 40, MW = 160 };
  FillRect(MX, MY, MW, LINE_H * MENU_ROWS + 12, PX_PANEL);
  frame_rect(MX, MY, MW, LINE_H * MENU_ROWS + 12, PX_WHITE);
  for (int i = 0; i < MENU_ROWS; i++) {
    std::string row = kMenu[i];
    if (i == MENU_BG) row += " " + num(s_st.info[SF_INFO_BG_MAIN]);
    text(MX + 16, MY + 6 + LINE_H * i, row);
  }
  text(MX + 6, MY + 6 + LINE_H * s_menu, ">");
}

void draw_message() {
  enum { MX = 8, MY = 30 };
  const int h = LINE_H * static_cast<int>(s_message.size()) + 22;
  FillRect(MX, MY, SCREEN_W - 2 * MX, h, PX_PANEL);
  frame_rect(MX, MY, SCREEN_W - 2 * MX, h, PX_GOLD);
  for (size_t i = 0; i < s_message.size(); i++) text(MX + 6, MY + 6 + LINE_H * static_cast<int>(i), s_message[i]);
  text(MX + 6, MY + h - 12, "Z: OK");
}

const char* status_word(int s) {
  switch (s) {
    case WS_EMPTY: return "-";
    case WS_ERROR: return "ERROR";
    case WS_UNPROVEN: return "NOT PROVEN";
    case WS_PROVEN: return "PROVEN";
    default: return "...";
  }
}

// The list on the screen (also under a message over it).
int shown_list() { return s_mode == M_MESSAGE ? s_after_message : s_mode; }

// The slots a list shows: all 50, or the proven ones (MY STAGES).
std::vector<int> list_slots() {
  std::vector<int> out;
  for (int n = 1; n <= WS_STAGES; n++)
    if (shown_list() != M_MINE || s_status[n] == WS_PROVEN) out.push_back(n);
  return out;
}

void draw_list() {
  FillRect(0, 0, SCREEN_W, SCREEN_H, PX_BLACK);
  const bool mine = shown_list() == M_MINE;
  text(8, 6, mine ? "MY STAGES" : "WORKSHOP");
  text(8, 18, mine ? "Z PLAY  X BACK  C SHARE  LEFT/RIGHT: ALL" : "Z EDIT  X BACK  C SHARE  LEFT/RIGHT: MINE");
  const std::vector<int> slots = list_slots();
  for (int i = 0; i < LIST_ROWS && s_top + i < static_cast<int>(slots.size()); i++) {
    const int n = slots[s_top + i];
    const int y = LIST_Y + LINE_H * i;
    std::string row = (n < 10 ? " " : "") + num(n) + " " + (s_names[n].empty() && s_status[n] != WS_EMPTY ? "?" : s_names[n]);
    text(16, y, row.substr(0, 27));
    if (mine) {
      const int rot = gameflag[GF_WS_FEWEST_ROT + n];
      if (rot >= 0 && rot < NO_ROTATION_RECORD) {  // cleared at least once
        front_draw_time(SLOT_WS_FONT, gameflag[GF_WS_BEST_TIME + n], 190, y);
        text(290, y, num(rot));
      }
    } else {
      text(190, y, status_word(s_status[n]));
    }
  }
  if (s_row - s_top >= 0 && s_row - s_top < LIST_ROWS && !slots.empty()) text(8, LIST_Y + LINE_H * (s_row - s_top), ">");
  if (mine && slots.empty()) text(16, LIST_Y, "NO PROVEN STAGE YET: CLEAR ONE IN TEST-PLAY");
  if (!mine && s_row < static_cast<int>(slots.size()) && s_status[slots[s_row]] == WS_ERROR) {
    std::vector<std::string> lines = wrap(s_errors[slots[s_row]], 50);
    for (size_t i = 0; i < lines.size() && i < 2; i++) text(8, SCREEN_H - 22 + LINE_H * static_cast<int>(i), lines[i]);
  }
}

// ---- opening, checking and playing -----------------------------------------------

void load_slot_pictures() {
  LoadBitmap("image/map/map1_1.bmp", SLOT_WS_TILES, 1);
  LoadBitmap("image/map/map1_2.bmp", SLOT_WS_DECO, 1);
  LoadBitmap("image/map/item1.bmp", SLOT_WS_ITEMS, 1);
  LoadBitmap("image/enm/e32.bmp", SLOT_WS_SNACKS, 1);
  LoadBitmap("image/sys/fonts2.bmp", SLOT_WS_FONT, 1);
  TextLoad(SLOT_WS_LETTERS);
}

void load_background() {
  char path[64];
  snprintf(path, sizeof path, "image/bak/%d_256.bmp", s_st.info[SF_INFO_BG_MAIN]);
  if (LoadBitmap(path, SLOT_WS_BG, 0) != 0) ReleaseBitmap(SLOT_WS_BG);
}

void open_stage(int n) {
  s_slot = n;
  gameflag[GF_WS_SLOT] = n;
  std::string text_, err;
  struct stat sb;
  if (stat(ws_stage_path(n).c_str(), &sb) != 0) {
    new_stage(n);
    save_stage();
  } else if (!ws_read_file(ws_stage_path(n), WS_TEXT_MAX, &text_) || ws_compile(text_, &s_st, &err) != 0) {
    show_message({"STAGE " + num(n) + " DOES NOT COMPILE", err.empty() ? "the file is too long" : err,
                  "fix the file workshop/" + num(n) + ".txt - it is not played or edited"}, M_LIST);
    return;
  } else {
    s_name = ws_stage_name(text_);
    if (s_name.empty()) s_name = "My stage " + num(n);
  }
  s_loaded = 1;
  s_undo.clear();
  s_redo.clear();
  s_cur_c = start_col();
  s_cur_r = start_row();
  s_view = 0;
  s_rect = 0;
  s_pal = 0;  // every stage opens on the walls, so a group is always the same steps away
  if (s_status[n] < 0) {
    s_status[n] = ws_status(n, &s_names[n], &s_errors[n]);
    load_slot_pictures();  // the run played to learn the state used the slots
  }
  s_proven = s_status[n] == WS_PROVEN;
  load_background();
  s_mode = M_EDIT;
}

// Writes the suspend record of a start of workshop stage n and starts the action stage.
void play(int n, int test) {
  std::string err;
  if (ws_install(n, &s_st, &err) != 0) {
    show_message({"the stage cannot be written: " + err}, s_mode);
    return;
  }
  ws_write_start(n);
  gameflag[GF_WS_TEST] = test;
  gameflag[GF_WS_SLOT] = n;
  gameflag[GF_REPLAY_PLAY] = 0;
  gameflag[GF_FROM_SELECT] = 0;
  gameflag[GF_MAP_VIEW] = 0;
  ws_forget_latest_clear(n);
  s_playing = test ? M_EDIT : M_MINE;
  g_scene = SCENE_ACT;
  s_exit = 0;
}

// The rule check, in words; the cursor goes to the first problem with a cell.
int check(int say_ok) {
  std::vector<WsProblem> problems;
  const int count = ws_check(&s_st, &problems);
  if (count == 0) {
    if (say_ok) show_message({"THE RULES ARE KEPT: READY FOR TEST-PLAY"}, M_EDIT);
    return 1;
  }
  std::vector<std::string> lines = {"BEFORE TEST-PLAY:"};
  int moved = 0;
  for (const WsProblem& p : problems) {
    std::string where = p.col >= 0 ? " (column " + num(p.col) + ", row " + num(p.row) + ")" : "";
    lines.push_back("- " + p.text + where);
    if (!moved && p.col >= 0 && p.col <= LAST) s_cur_c = p.col, s_cur_r = p.row, moved = 1;
  }
  show_message(lines, M_EDIT);
  return 0;
}

// The name: up and down change the letter at the cursor, left and right move it;
// OK keeps the name (saved at once; a name is no part of the proof), cancel drops it.
const char kNameChars[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-!?'.,:";
enum { STAGE_NAME_MAX = 28 };
std::string s_name_edit;
int s_name_at;

int repeat(int k, int key);

void name_keys() {
  if (s_name_at >= static_cast<int>(s_name_edit.size())) s_name_edit.resize(s_name_at + 1, ' ');
  char& c = s_name_edit[s_name_at];
  const char* at = strchr(kNameChars, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const int k = at && c ? static_cast<int>(at - kNameChars) : 0;
  const int count = static_cast<int>(sizeof kNameChars) - 1;
  if (repeat(2, key_up())) c = kNameChars[(k + count - 1) % count];
  if (repeat(3, key_down())) c = kNameChars[(k + 1) % count];
  if (repeat(0, key_left()) && s_name_at > 0) s_name_at--;
  if (repeat(1, key_right()) && s_name_at < STAGE_NAME_MAX - 1) s_name_at++;
  if (IsPushKey(key_erase())) s_mode = M_EDIT;
  if (IsPushKey(key_place())) {
    while (!s_name_edit.empty() && s_name_edit.back() == ' ') s_name_edit.pop_back();
    if (!s_name_edit.empty()) {
      s_name = s_name_edit;
      save_stage();
      s_names[s_slot] = s_name;
    }
    s_mode = M_EDIT;
  }
}

void draw_name() {
  enum { NX = 40, NY = 80, NW = 240, NH = 50 };
  FillRect(NX, NY, NW, NH, PX_PANEL);
  frame_rect(NX, NY, NW, NH, PX_WHITE);
  text(NX + 8, NY + 6, "NAME: UP/DOWN LETTER, LEFT/RIGHT MOVE");
  text(NX + 8, NY + 20, s_name_edit);
  FillRect(NX + 8 + TEXT_CHAR_W * s_name_at, NY + 29, TEXT_CHAR_W - 1, 1, PX_GOLD);
  text(NX + 8, NY + 36, "Z KEEP  X DROP");
}

void menu_choose() {
  switch (s_menu) {
    case MENU_TEST:
      s_mode = M_EDIT;
      if (check(0)) play(s_slot, 1);
      break;
    case MENU_CHECK: s_mode = M_EDIT; check(1); break;
    case MENU_UNDO: undo_redo(&s_undo, &s_redo, 1); break;
    case MENU_REDO: undo_redo(&s_redo, &s_undo, 0); break;
    case MENU_FILL:
      s_rect = 1;
      s_rect_c = s_cur_c;
      s_rect_r = s_cur_r;
      s_mode = M_EDIT;
      break;
    case MENU_TURN: s_view = (s_view + 1) % 4; break;
    case MENU_NAME:
      s_name_edit = s_name;
      s_name_at = 0;
      s_mode = M_NAME;
      break;
    case MENU_BG: {
      Step step;
      record(&step, SF_LAYERS, SF_INFO_BG_MAIN, s_st.info[SF_INFO_BG_MAIN] % BACKGROUNDS + 1);
      commit(std::move(step), 1);
      load_background();
      break;
    }
    default:
      s_mode = M_LIST;
      break;
  }
}

// ---- keys -------------------------------------------------------------------------

// A direction moves once when pushed, then repeats faster the longer it is held.
int repeat(int k, int key) {
  if (!IsPressKey(key)) {
    s_hold[k] = 0;
    return 0;
  }
  const int t = s_hold[k]++;
  if (t == 0) return 1;
  if (t >= REPEAT_FAST) return 1;
  return t >= REPEAT_FIRST && t % 2 == 0;
}

void move_cursor(int dc, int dr) {
  int vc, vr;
  field_to_view(s_cur_c, s_cur_r, &vc, &vr);
  vc = std::max(0, std::min(static_cast<int>(LAST), vc + dc));
  vr = std::max(0, std::min(static_cast<int>(LAST), vr + dr));
  view_to_field(vc, vr, &s_cur_c, &s_cur_r);
}

void fill_rect() {
  Step step;
  const int c0 = std::min(s_rect_c, s_cur_c), c1 = std::max(s_rect_c, s_cur_c);
  const int r0 = std::min(s_rect_r, s_cur_r), r1 = std::max(s_rect_r, s_cur_r);
  for (int r = r0; r <= r1; r++)
    for (int c = c0; c <= c1; c++) put(&step, c, r, s_pal);
  commit(std::move(step), 1);
  s_rect = 0;
}

// Groups of the palette by number, in palette order.
int group_of(int k) {
  int g = 0;
  for (int i = 1; i <= k; i++)
    if (strcmp(kPalette[i].group, kPalette[i - 1].group) != 0) g++;
  return g;
}
int group_start(int g) {
  const int groups = group_of(kPaletteCount - 1) + 1;
  g = (g % groups + groups) % groups;
  for (int i = 0; i < kPaletteCount; i++)
    if (group_of(i) == g) return i;
  return 0;
}

int erase_entry() {
  for (int k = 0; k < kPaletteCount; k++)
    if (kPalette[k].ch == '.') return k;
  return 0;
}

void edit_keys() {
  if (IsPressKey(key_menu())) {
    s_menu_held = 1;
    if (IsPushKey(key_left())) s_pal = (s_pal + kPaletteCount - 1) % kPaletteCount, s_pause_used = 1;
    if (IsPushKey(key_right())) s_pal = (s_pal + 1) % kPaletteCount, s_pause_used = 1;
    const int dir = IsPushKey(key_down()) ? 1 : IsPushKey(key_up()) ? -1 : 0;
    if (dir) {
      s_pal = group_start(group_of(s_pal) + dir);
      s_pause_used = 1;
    }
    if (IsPushKey(key_place())) undo_redo(&s_undo, &s_redo, 1), s_pause_used = 1;
    if (IsPushKey(key_erase())) undo_redo(&s_redo, &s_undo, 0), s_pause_used = 1;
    return;
  }
  const int released = s_menu_held && !s_pause_used;  // pause pushed and let go alone: the menu
  s_menu_held = s_pause_used = 0;
  if (released) {
    s_mode = M_MENU;
    s_menu = 0;
    return;
  }
  if (repeat(0, key_left())) move_cursor(-1, 0);
  if (repeat(1, key_right())) move_cursor(1, 0);
  if (repeat(2, key_up())) move_cursor(0, -1);
  if (repeat(3, key_down())) move_cursor(0, 1);
  if (s_rect) {
    if (IsPushKey(key_place())) fill_rect();
    if (IsPushKey(key_erase())) s_rect = 0;
    return;
  }
  const int placing = IsPressKey(key_place()), erasing = !placing && IsPressKey(key_erase());
  if (!placing && !erasing) {
    s_stroke = 0;
    return;
  }
  if (!s_stroke) s_stroke = 1;
  put(&s_open, s_cur_c, s_cur_r, placing ? s_pal : erase_entry());
  flush_stroke();
}

// Plays stage n as MY STAGES does: from its file, keeping records.
void play_mine(int n) {
  std::string text_, err;
  if (ws_read_file(ws_stage_path(n), WS_TEXT_MAX, &text_) && ws_compile(text_, &s_st, &err) == 0) {
    s_loaded = 0;
    s_mode = M_MINE;
    play(n, 0);
  }
}

// Writes the share file and code of a proven stage beside it, and the file once more
// as stage-share.txt in the game folder (the browser page hands that one out as a
// download).
void export_stage(int n) {
  std::string file, code, err;
  const bool ok = ws_export(n, &file, &code, &err);
  load_slot_pictures();  // the run played to check the stage used the slots
  if (!ok) {
    show_message({"NOT SHARED", err}, s_mode);
    return;
  }
  const std::string base = "workshop/" + num(n);
  if (!ws_write_file(base + "-share.txt", file) || !ws_write_file(base + "-code.txt", code + "\n") ||
      !ws_write_file(kStageShareFile, file)) {
    show_message({"NOT SHARED: the workshop folder cannot be written"}, s_mode);
    return;
  }
  show_message({"STAGE " + num(n) + " SHARED", "file: " + base + "-share.txt", "code: " + base + "-code.txt (" +
                num(static_cast<int>(code.size())) + " characters)"}, s_mode);
}

void list_keys() {
  const std::vector<int> slots = list_slots();
  const int count = static_cast<int>(slots.size());
  if (IsPushKey(key_left()) || IsPushKey(key_right())) {
    s_mode = s_mode == M_MINE ? M_LIST : M_MINE;
    s_row = s_top = 0;
    soundPlaySe(SE_CURSOR);
    return;
  }
  if (count > 0) {
    if (repeat(2, key_up())) s_row = (s_row + count - 1) % count;
    if (repeat(3, key_down())) s_row = (s_row + 1) % count;
  }
  if (s_row >= count) s_row = count ? count - 1 : 0;
  if (s_row < s_top) s_top = s_row;
  if (s_row >= s_top + LIST_ROWS) s_top = s_row - LIST_ROWS + 1;
  if (IsPushKey(key_menu()) && count > 0) {
    export_stage(slots[s_row]);
    return;
  }
  if (IsPushKey(key_erase())) {
    g_scene = SCENE_OPTION;
    s_exit = 0;
    return;
  }
  if (IsPushKey(key_place()) && count > 0) {
    const int n = slots[s_row];
    if (s_mode == M_MINE) {
      play_mine(n);
    } else if (s_status[n] == WS_ERROR) {
      show_message({"STAGE " + num(n) + " DOES NOT COMPILE", s_errors[n],
                    "fix the file workshop/" + num(n) + ".txt - it is not played or edited"}, M_LIST);
    } else {
      open_stage(n);
    }
  }
}

void keys() {
  switch (s_mode) {
    case M_LIST:
    case M_MINE:
      list_keys();
      break;
    case M_EDIT:
      edit_keys();
      break;
    case M_NAME:
      name_keys();
      break;
    case M_MENU:
      if (IsPushKey(key_up())) s_menu = (s_menu + MENU_ROWS - 1) % MENU_ROWS;
      if (IsPushKey(key_down())) s_menu = (s_menu + 1) % MENU_ROWS;
      if (IsPushKey(key_erase()) || IsPushKey(key_menu())) s_mode = M_EDIT;
      else if (IsPushKey(key_place())) menu_choose();
      break;
    default:
      if (IsPushKey(key_place()) || IsPushKey(key_erase())) s_mode = s_after_message;
      break;
  }
}

// One slot's state a frame, so the list fills in without a long wait.
void learn_one_status() {
  for (int n = 1; n <= WS_STAGES; n++) {
    if (s_status[n] >= 0) continue;
    s_status[n] = ws_status(n, &s_names[n], &s_errors[n]);
    if (s_loaded && n == s_slot) s_proven = s_status[n] == WS_PROVEN;
    load_slot_pictures();  // a run played to learn the state used the slots
    return;
  }
}

void drow() {
  const int list_under = s_mode == M_MESSAGE && (s_after_message == M_LIST || s_after_message == M_MINE);
  if (s_mode == M_LIST || s_mode == M_MINE || list_under) {
    learn_one_status();
    draw_list();
  } else {
    draw_grid();
    draw_bar();
  }
  if (s_mode == M_MENU) draw_menu();
  if (s_mode == M_NAME) draw_name();
  if (s_mode == M_MESSAGE) draw_message();
  KeyInput();
}

// Back from the action stage: a cleared test-play proves the stage.
void returned() {
  const int test = s_playing == M_EDIT;
  s_playing = 0;
  gameflag[GF_WS_TEST] = 0;
  const int n = gameflag[GF_WS_SLOT];
  if (n < 1 || n > WS_STAGES) return;
  s_status[n] = -1;
  if (!test) {
    s_mode = M_MINE;
    return;
  }
  s_mode = M_EDIT;
  std::vector<int32_t> codes;
  if (!ws_latest_clear(n, &codes)) return;
  if (ws_prove(n, &s_st, codes)) {
    s_proven = 1;
    show_message({"CLEARED: STAGE " + num(n) + " IS PROVEN", "its run is kept in workshop/" + num(n) + ".keys"}, M_EDIT);
  } else {
    show_message({"CLEARED, BUT THE RUN DID NOT CLEAR IT AGAIN WHEN REPLAYED: NOT PROVEN"}, M_EDIT);
  }
}

}  // namespace

void workshop_main() {
  ws_make_folder();
  palette_values();
  if (s_playing) {
    returned();
  } else {
    s_mode = M_LIST;
    s_row = s_top = 0;
    for (int n = 0; n <= WS_STAGES; n++) s_status[n] = -1;
  }
  // A shared stage handed in through the title: imported, then played at once.
  s_exit = 1;
  int linked = 0;
  std::string why;
  if (ws_link_take(&linked, &why)) {
    play_mine(linked);
    if (!s_exit) return;
  } else if (!why.empty()) {
    show_message({"THE SHARED STAGE WAS REFUSED", why}, M_LIST);
  }
  ReleaseAllBitmaps();
  load_slot_pictures();
  if (s_mode != M_LIST && s_mode != M_MINE) load_background();
  s_exit = 1;
  s_stroke = 0;
  s_menu_held = s_pause_used = 0;
  KeyInput();
  scene_frames(keys, drow, &s_exit);
  ReleaseAllBitmaps();
}
