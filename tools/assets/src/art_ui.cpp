// Interface pictures: the palette file, the font and label sheet, HUD pieces,
// stage start/clear texts and screens, the results panel, the pause window,
// cursors, medals, the replayed-pad pictures, the frame overlay and the cut-in
// sheet with its portrait frame and 50 stage icons.
#include <cmath>

#include "font.h"
#include "gen.h"
#include "palette.h"
#include "turn.h"

namespace {

const double kPi = 3.14159265358979;


uint8_t cream() { return R(CREAM, 7); }

// Text in the 16-pixel strip style: 10x14 letters, fitted into w x 16.
void strip16(Img& im, int x, int y, int w, const std::string& s, int ramp) {
  Img t = img_new(w + 40, 40);
  int tw = big_text(t, 4, 8, s, 1, ramp, OUTLINE, 1, 1);
  (void)tw;
  Img c = crop(t, 4, 6, w, 16);
  blit(im, c, x, y);
}

Img palette_swatch() {
  Img c = img_new(128, 128);
  for (int i = 0; i < 256; ++i) fill_rect(c, (i % 16) * 8, (i / 16) * 8, 8, 8, (uint8_t)i);
  return c;
}

Img fonts2() {
  Img f = img_new(200, 200);
  for (int d = 0; d < 10; ++d) digit_bold(f, d * 10 + 1, 0, d, CREAM, OUTLINE);
  // the dash after the digits stands in for each digit of a record not yet set
  fill_rect(f, 102, 3, 6, 2, cream());
  line(f, 103, 5, 108, 5, OUTLINE);
  line(f, 108, 4, 108, 4, OUTLINE);
  // time separators between the two-digit groups drawn at +0, +30, +60
  for (int k = 0; k < 2; ++k) {
    int x = 23 + 30 * k;
    fill_rect(f, x, 10, 2, 2, cream()); fill_rect(f, x + 1, 11, 2, 2, OUTLINE); fill_rect(f, x, 10, 2, 2, cream());
    fill_rect(f, x, 13, 2, 2, cream()); fill_rect(f, x + 1, 14, 2, 2, OUTLINE); fill_rect(f, x, 13, 2, 2, cream());
  }
  struct S { int y; const char* s; int ramp; };
  const S strips[] = {
    {16, "TIME", SKY}, {24, "BEST", GOLD}, {32, "REPLAY", PINK}, {40, "STAGE", SKY}, {48, "AREA", SKY},
    {56, "ALL STAGES", MINT}, {64, "ONE STAGE", MINT}, {72, "SNACKS", LIME}, {80, "TURNS", ORANGE},
    {88, "MEADOW PATH", LIME}, {96, "CANYON & CAVE", CORAL}, {104, "RUINS & SKY", LILAC},
    {112, "MIRROR WORLD", PINK}, {120, "MISS", RED}, {128, "PAUSE", SKY}, {136, "MAP VIEW", GOLD},
    {160, "ONE LEFT!", GOLD}, {168, "SECRET  - - -", STONE}, {176, "SECRET FOUND!", GOLD},
  };
  for (const S& s : strips) {
    // labels: bright top rows, the ramp's colour below, dark shadow
    Img t = img_new(200, 8);
    text(t, 0, 0, s.s, 1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 200; ++x)
        if (get(t, x, y)) {
          if (!get(t, x + 1, y + 1)) put(f, x + 1, s.y + y + 1, OUTLINE);
        }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 200; ++x)
        if (get(t, x, y)) put(f, x, s.y + y, y < 3 ? cream() : R(s.ramp, 6));
  }
  strip16(f, 0, 144, 100, "PUSH OK", GOLD);
  strip16(f, 0, 184, 200, "SECRET GET!", PINK);
  return f;
}

Img stagestart() {
  Img c = img_new(200, 128);
  Img t = img_new(200, 32);
  auto place = [&](int y, const std::string& s, int ramp, int x, int top) {
    Img tmp = img_new(260, 40);
    int w = big_text(tmp, 0, 4, s, 1, ramp, OUTLINE, 1, 1);
    (void)w;
    blit_rect(c, tmp, x, y + top - 2, 0, 0, 200 - x, 32 - top + 2);
  };
  place(0, "STAGE START", SKY, 2, 8);
  place(32, "READY", GOLD, 0, 8);
  place(64, "GO!", LIME, 0, 8);
  place(96, "CLEAR!", GOLD, 20, 14);
  (void)t;
  return c;
}

Img wipe_square() {
  Img c = img_new(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) put(c, x, y, R(NAVY, 1 + ((x + y) % 16 == 0)));
  return c;
}

// A ribbon banner across the screen at y with a heading.
void banner(Img& im, int y, const std::string& s, int ramp, int ribbon) {
  int w = big_text_w(s, 1) + 40;
  int x = 160 - w / 2;
  double tail[] = {(double)x - 14, (double)y + 4, (double)x + 6, (double)y + 4, (double)x + 6, (double)y + 26, (double)x - 14, (double)y + 26, (double)x - 6, (double)y + 15};
  fill_poly(im, tail, 5, R(ribbon, 2));
  double tail2[] = {(double)x + w + 14, (double)y + 4, (double)x + w - 6, (double)y + 4, (double)x + w - 6, (double)y + 26, (double)x + w + 14, (double)y + 26, (double)x + w + 6, (double)y + 15};
  fill_poly(im, tail2, 5, R(ribbon, 2));
  bevel_box(im, x, y, w, 24, ribbon, 4, 2);
  for (int i = x; i < x + w; ++i) { put(im, i, y - 1, OUTLINE); put(im, i, y + 24, OUTLINE); }
  heading(im, 160, y + 5, s, ramp);
}

Img clear_screen(int kind) {
  Img c = img_new(320, 240);
  if (kind == 0) banner(c, 12, "NEW BEST TIME!", GOLD, RED);
  else if (kind == 1) banner(c, 50, "FEWEST TURNS!", GOLD, BLUE);
  else {
    banner(c, 24, "STAGE CLEAR", GOLD, TEAL);
  }
  // light rays behind the hero's spot
  for (int k = 0; k < 12; ++k) {
    double a = k * kPi / 6 + 0.1 * kind;
    for (double r = 26; r < 44; r += 1) put(c, (int)(160 + std::cos(a) * r), (int)(120 + std::sin(a) * r * 0.8), R(GOLD, 6 - (int)(r - 26) / 6));
  }
  return c;
}

// The 20x20 star of the results: its points span rows 0..15, so drawn at a row
// pair's top it sits centred on the pair (the game draws it at y 138, 154, 170
// beside rows 8 pixels apart).
Img star20(int ramp, bool lit) {
  Img s = img_new(20, 20);
  double pts[20];
  for (int k = 0; k < 10; ++k) {
    double a = -kPi / 2 + k * kPi / 5, r = (k & 1) ? 3.4 : 8.2;
    pts[2 * k] = 10 + std::cos(a) * r;
    pts[2 * k + 1] = 8.8 + std::sin(a) * r;
  }
  fill_poly(s, pts, 10, R(ramp, lit ? 5 : 3));
  if (lit) {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (get(s, x, y) && (x + y < 16)) put(s, x, y, R(ramp, 6));
    put(s, 8, 6, WHITE);
  }
  outline(s, lit ? OUTLINE : R(NAVY, 0));
  return s;
}

// The game prints the values at rows y 138, 146 (time and its target), 154, 162
// (turns and target) and 170 (secret), and its stars at y 138, 154 and 170. Each
// group gets a band of its own with the star socket centred on it; the target
// rows are printed dimmer, so the five close rows read as three.
Img results_panel() {
  Img c = img_new(320, 240);
  panel(c, 12, 130, 296, 62, NAVY, 2);
  for (int g = 0; g < 3; ++g) {
    const int y = 137 + 16 * g;
    fill_rect(c, 16, y, 288, 16, R(NAVY, g == 1 ? 2 : 1));
    if (g > 0) line(c, 16, y, 303, y, R(NAVY, 3));
  }
  const char* labels[5] = {"CLEAR TIME", "TARGET", "TURNS", "TARGET", "SECRET"};
  for (int i = 0; i < 5; ++i) {
    if (i == 1 || i == 3) text(c, 56, 138 + 8 * i, labels[i], R(CREAM, 5), OUTLINE);
    else label(c, 48, 138 + 8 * i, labels[i]);
  }
  // time separators
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 2; ++k) {
      int x = 212 + 30 * k, y = 138 + 8 * row;
      fill_rect(c, x, y + 2, 2, 2, cream());
      fill_rect(c, x, y + 5, 2, 2, cream());
    }
  // empty star sockets exactly under the stars the game draws
  for (int i = 0; i < 3; ++i) blit(c, star20(NAVY, false), 20, 138 + 16 * i);
  return c;
}

Img houkou() {
  Img c = img_new(128, 32);
  for (int q = 0; q < 4; ++q) {
    Img m = img_new(32, 32);
    ball(m, 16, 16, 13, 13, METAL, 4);
    ball(m, 16, 16, 10, 10, NAVY, 3, 1);
    Turn t{q};
    const double arrow[] = {16, 7, 22, 16, 18, 16, 18, 25, 14, 25, 14, 16, 10, 16};
    t_poly(m, t, arrow, 7, R(RED, 5));
    const double tip[] = {16, 7, 22, 16, 16, 16};
    t_poly(m, t, tip, 3, R(RED, 6));
    outline(m, OUTLINE);
    blit(c, m, 32 * q, 0);
  }
  return c;
}

// One keyboard key of the replayed pad: a cap w x h at (x, y), lit gold while held
// (and pressed down a pixel), with an arrow pointing along `dir` (0 up, 1 right,
// 2 down, 3 left) or a letter.
void pad_key(Img& c, int x, int y, int w, int h, bool on, int dir, const char* letter) {
  int dy = on ? 1 : 0;
  fill_rect(c, x + 1, y + 2, w, h, R(SLATE, 1));
  bevel_box(c, x, y + dy, w, h - 1, on ? GOLD : CREAM, on ? 6 : 5, 1);
  uint8_t ink = on ? R(RED, 2) : R(NAVY, 1);
  double cx = x + w / 2.0, cy = y + dy + (h - 1) / 2.0;
  if (letter) {
    Img t = img_new(7, 7);  // the 5x7 letter, doubled across for a bold stroke, scaled up
    text(t, 0, 0, letter, ink);
    text(t, 1, 0, letter, ink);
    blit(c, scale_n(t, 2), (int)cx - 7, (int)cy - 7);
    return;
  }
  // an upright arrow about the key's centre, turned a quarter at a time
  const double up[] = {0, -6, 6, 0, 2, 0, 2, 6, -2, 6, -2, 0, -6, 0};
  double q[14];
  for (int i = 0; i < 7; ++i) {
    double a = up[2 * i], b = up[2 * i + 1];
    for (int k = 0; k < dir; ++k) { double n = -b; b = a; a = n; }
    q[2 * i] = cx + a;
    q[2 * i + 1] = cy + b;
  }
  fill_poly(c, q, 7, ink);
}

// The arrow keys as on a keyboard, the ones held lit (bit 0 up, 1 down, 2 left, 3 right).
Img dpad(int lit) {
  Img c = img_new(64, 64);
  pad_key(c, 22, 12, 20, 19, lit & 1, 0, nullptr);
  pad_key(c, 1, 33, 20, 19, lit & 4, 3, nullptr);
  pad_key(c, 22, 33, 20, 19, lit & 2, 2, nullptr);
  pad_key(c, 43, 33, 20, 19, lit & 8, 1, nullptr);
  outline(c, OUTLINE);
  return c;
}

// The rotate (Z) or jump (X) key with what it does written under it.
Img key_button(const char* letter, const char* what, bool held) {
  Img c = img_new(32, 32);
  pad_key(c, 4, 1, 24, 21, held, 0, letter);
  Img t = img_new(32, 9);
  text(t, 16 - text_w(what) / 2, 1, what, R(GOLD, 7));
  blit(c, t, 0, 22);
  outline(c, OUTLINE, true);
  return c;
}

Img input_sheet() {
  Img c = img_new(320, 192);
  enum { U = 1, D = 2, L = 4, Rt = 8 };
  const int cells[10][3] = {{0, 0, 0},      {64, 0, U},      {128, 0, D},     {192, 0, Rt | U}, {256, 0, L | U},
                            {0, 64, 0},     {64, 64, Rt},    {128, 64, L},    {192, 64, L | D}, {256, 64, Rt | D}};
  for (const auto& k : cells) blit(c, dpad(k[2]), k[0], k[1]);
  // row 128 the rotate key, row 160 the jump key; up, then held. The caps are blank:
  // the game writes the name of the key bound on them (image/sys/keyfont.bmp).
  blit(c, key_button("", "TURN", false), 0, 128);
  blit(c, key_button("", "TURN", true), 32, 128);
  blit(c, key_button("", "JUMP", false), 0, 160);
  blit(c, key_button("", "JUMP", true), 32, 160);
  return c;
}

// Key font: ASCII 32..95 as the pictured keys letter them, in 14x14 cells (the 5x7
// face doubled across and scaled up, dark ink at y 0, the held key's red at y 14) and
// in 6x8 cells (the 5x7 face, the same inks at y 28 and 36), for the names of the
// keys bound.
Img keyfont() {
  Img c = img_new(64 * 14, 44);
  for (int i = 0; i < 64; ++i) {
    const std::string s(1, static_cast<char>(32 + i));
    for (int held = 0; held < 2; ++held) {
      const uint8_t ink = held ? R(RED, 2) : R(NAVY, 1);
      Img t = img_new(7, 7);
      text(t, 0, 0, s, ink);
      text(t, 1, 0, s, ink);
      blit(c, scale_n(t, 2), 14 * i, 14 * held);
      text(c, 6 * i, 28 + 8 * held, s, ink);
    }
  }
  return c;
}

Img waku() {
  Img c = img_new(640, 480);
  // bezel around the visible screen (the overlay is drawn at -160, -120)
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      bool inside = x >= 160 && x < 480 && y >= 120 && y < 360;
      if (inside) continue;
      put(c, x, y, R(NAVY, 1 + ((x / 4 + y / 4) % 2)));
    }
  // rounded screen corners and a hairline rim
  const int rad = 5;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      int dx = x < rad ? rad - x : (x >= 320 - rad ? x - (319 - rad) : 0);
      int dy = y < rad ? rad - y : (y >= 240 - rad ? y - (239 - rad) : 0);
      if (dx * dx + dy * dy > rad * rad) put(c, 160 + x, 120 + y, BLACK);
    }
  return c;
}

Img pause_menu() {
  Img c = img_new(320, 240);
  mesh(c, 0, 0, 320, 240, OUTLINE);
  panel(c, 76, 36, 168, 136, NAVY, 2);
  heading(c, 160, 44, "PAUSE", SKY);
  const char* rows[3] = {"CONTINUE", "RETRY", "QUIT"};
  for (int r = 0; r < 3; ++r) {
    int y = 72 + 32 * r;
    // the cursor shows through this socket
    rect_frame(c, 98, y - 2, 20, 20, R(NAVY, 4));
    rect_frame(c, 99, y - 1, 18, 18, R(NAVY, 0));
    fill_rect(c, 100, y, 16, 16, 0);
    label(c, 126, y + 4, rows[r]);
  }
  return c;
}

// The longer pause window, for when assists add rows: a wider panel with room for
// six rows 20 pixels apart from y 56 and the stage's idea under them; the game draws
// the rows and their cursor over it.
Img pause_menu_long() {
  Img c = img_new(320, 240);
  mesh(c, 0, 0, 320, 240, OUTLINE);
  panel(c, 16, 26, 288, 186, NAVY, 2);
  heading(c, 160, 32, "PAUSE", SKY);
  line(c, 32, 177, 287, 177, R(NAVY, 4));
  return c;
}

Img medal(int kind) {
  Img c = img_new(32, 32);
  const int ramps[4] = {STONE, GOLD, SKY, PINK};
  int r = ramps[kind];
  // ribbon
  double rib[] = {9, 0, 15, 0, 18, 10, 12, 12};
  fill_poly(c, rib, 4, R(kind ? RED : SLATE, 4));
  double rib2[] = {17, 0, 23, 0, 20, 12, 14, 10};
  fill_poly(c, rib2, 4, R(kind ? BLUE : SLATE, 3));
  ball(c, 16, 19, 11, 11, r, kind ? 5 : 3);
  ball(c, 16, 19, 8, 8, r, kind ? 4 : 2, 1);
  if (kind == 0) text(c, 14, 16, "?", R(STONE, 5));
  else if (kind == 1) {  // clock
    ball(c, 16, 19, 5.5, 5.5, CREAM, 6, 1);
    line(c, 16, 19, 16, 15, R(INK, 0));
    line(c, 16, 19, 19, 19, R(INK, 0));
  } else if (kind == 2) {  // turn arrow
    for (int k = 0; k < 12; ++k) {
      double a = (-40 + k * 22) * kPi / 180;
      put(c, (int)(16 + std::cos(a) * 5), (int)(19 + std::sin(a) * 5), R(CREAM, 7));
      put(c, (int)(16 + std::cos(a) * 4.5), (int)(19 + std::sin(a) * 4.5), R(CREAM, 7));
    }
    double tri[] = {19, 12, 23, 16, 18, 17};
    fill_poly(c, tri, 3, R(CREAM, 7));
  } else {  // star
    double pts[20];
    for (int k = 0; k < 10; ++k) {
      double a = -kPi / 2 + k * kPi / 5, rr = (k & 1) ? 2.6 : 6.5;
      pts[2 * k] = 16 + std::cos(a) * rr;
      pts[2 * k + 1] = 19.5 + std::sin(a) * rr;
    }
    fill_poly(c, pts, 10, R(CREAM, 7));
  }
  outline(c, OUTLINE);
  return c;
}

Img scl() {
  Img c = img_new(128, 160);
  // cursor: a gold pointer nudging right and back
  const int nudge[4] = {0, 1, 2, 1};
  for (int k = 0; k < 4; ++k) {
    Img m = img_new(16, 16);
    double tri[] = {2.0 + nudge[k], 2, 13.0 + nudge[k], 8, 2.0 + nudge[k], 14};
    fill_poly(m, tri, 3, R(GOLD, 5));
    double hi[] = {2.0 + nudge[k], 2, 13.0 + nudge[k], 8, 2.0 + nudge[k], 7};
    fill_poly(m, hi, 3, R(GOLD, 7));
    Img o = img_new(16, 16);
    blit(o, m, 0, 0);
    outline(o, OUTLINE);
    blit(c, o, 16 * k, 0);
  }
  blit(c, medal(0), 0, 32);
  blit(c, medal(1), 0, 64);
  blit(c, medal(2), 32, 64);
  blit(c, medal(3), 64, 64);
  // sparkles 5x7, two frames
  const char* sp[2][7] = {{"..#..", "..#..", ".###.", "#####", ".###.", "..#..", "..#.."},
                          {".....", "..#..", "..#..", ".###.", "..#..", "..#..", "....."}};
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 5; ++x)
        if (sp[f][y][x] == '#') put(c, 32 + 5 * f + x, 37 + y, (x == 2 && y == 3) ? WHITE : R(GOLD, 7));
  // grid strips: a dark plate with three pips, lit by count
  for (int n = 0; n <= 3; ++n) {
    int y = 96 + 7 * n;
    fill_rect(c, 1, y, 39, 7, R(NAVY, 1));
    fill_rect(c, 0, y + 1, 41, 5, R(NAVY, 1));
    for (int p = 0; p < 3; ++p) {
      int x = 19 + p * 7;
      bool on = p < n;
      fill_rect(c, x, y + 1, 5, 5, on ? R(GOLD, 5) : R(NAVY, 3));
      put(c, x, y + 1, on ? R(GOLD, 7) : R(NAVY, 4));
      if (on) put(c, x + 1, y + 2, WHITE);
    }
  }
  blit(c, star20(GOLD, true), 0, 128);
  return c;
}

Img cutin_sheet() {
  Img c = img_new(320, 480);
  // three catch cut-ins: the hero's face on a coloured burst
  const int bg[3] = {GOLD, SKY, PINK};
  for (int k = 0; k < 3; ++k) {
    Img m = img_new(64, 64);
    ball(m, 32, 32, 30, 30, bg[k], 5, 2);
    for (int r = 0; r < 16; ++r) {
      double a = r * kPi / 8 + k;
      thick_line(m, 32, 32, 32 + std::cos(a) * 29, 32 + std::sin(a) * 29, 2, R(bg[k], 6 + (r & 1)));
    }
    Pose p;
    p.eye = k == 0 ? 2 : (k == 1 ? 4 : 0);
    p.mouth = 1;
    p.armF = k == 2 ? 150 : 40;
    Img h = img_new(64, 64);
    draw_hero(h, -18, -4, 3.2, k == 1 ? 1 : 0, p, 2);
    // keep the figure inside the disc
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
        if (dx * dx + dy * dy > 29 * 29) put(h, x, y, 0);
      }
    blit(m, h, 0, 0);
    Img o = img_new(64, 64);
    blit(o, m, 0, 0);
    outline(o, OUTLINE);
    blit(c, o, 64 * k, 0);
  }
  // portrait frame: a gold-rimmed plate with a window for the stage icon at (32, 32)
  {
    Img m = img_new(96, 96);
    panel(m, 16, 16, 64, 64, NAVY, 1);
    rect_frame(m, 29, 29, 38, 38, R(GOLD, 6));
    rect_frame(m, 30, 30, 36, 36, R(GOLD, 3));
    rect_frame(m, 31, 31, 34, 34, OUTLINE);
    fill_rect(m, 32, 32, 32, 32, R(NAVY, 1));  // plain: the icon is uncovered over it
    for (int k = 0; k < 4; ++k) ball(m, k < 2 ? 21 : 74, (k & 1) ? 74 : 21, 2, 2, GOLD, 5, 1);
    blit(c, m, 0, 64);
  }
  // world 1's icons from y 160, world 2's from y 320
  for (int k = 0; k < 100; ++k) blit(c, make_stage_icon(k), 32 * (k % 10), 160 + 32 * (k / 10));
  return c;
}

// Pictures the stage loads into slots it never draws: kept small and simple.
void extras() {
  Img hearts = img_new(32, 16);
  for (int k = 0; k < 2; ++k) {
    Img h = img_new(16, 16);
    ball(h, 5.5, 6, 4, 4, k ? STONE : RED, 5);
    ball(h, 10.5, 6, 4, 4, k ? STONE : RED, 5);
    double tri[] = {1.8, 7, 14.2, 7, 8, 14};
    fill_poly(h, tri, 3, R(k ? STONE : RED, 4));
    outline(h, OUTLINE);
    blit(hearts, h, 16 * k, 0);
  }
  emit("image/sys/hp.bmp", hearts);
  emit("image/player/hp.bmp", hearts);
  Img hp2 = hearts;
  shade_shift(hp2, 1);
  emit("image/sys/hp2.bmp", hp2);

  Img dmg = img_new(100, 8);
  for (int d = 0; d < 10; ++d) digit_bold(dmg, d * 10 + 1, 0, d, RED, OUTLINE);
  emit("image/player/font_d.bmp", dmg);

  auto word = [](const std::string& s, int ramp) {
    Img t = img_new(100, 16);
    heading(t, 50, 1, s, ramp);
    return t;
  };
  emit("image/sys/sc.bmp", word("SCORE", GOLD));
  emit("image/sys/pause.bmp", word("PAUSE", SKY));
  Img pd = img_new(100, 32);
  panel(pd, 0, 0, 100, 32, NAVY);
  label(pd, 8, 6, "PLAYER");
  label(pd, 8, 17, "DATA");
  emit("image/sys/p_data.bmp", pd);
  Img wi = img_new(96, 64);
  panel(wi, 0, 0, 96, 64, NAVY);
  label(wi, 8, 6, "ITEM");
  emit("image/sys/window_item.bmp", wi);
  Img sk = img_new(96, 32);
  for (int k = 0; k < 3; ++k) blit(sk, medal(k + 1), 32 * k, 0);
  emit("image/sys/skill.bmp", sk);
  for (int k = 0; k < 3; ++k) {
    Img fr = img_new(80, 80);
    panel(fr, 0, 0, 80, 80, k == 0 ? NAVY : k == 1 ? TEAL : PURPLE, 1);
    fill_rect(fr, 3, 3, 74, 74, 0);
    emit("image/sys/map_f" + std::to_string(k) + ".bmp", fr);
  }
  Img mm = img_new(75, 75);
  rect_frame(mm, 0, 0, 75, 75, R(GOLD, 5));
  emit("image/sys/mini_map.bmp", mm);
  Img shot = img_new(64, 16);
  for (int f = 0; f < 4; ++f) ball(shot, 8 + 16 * f, 8, 3 + f % 2, 3 + f % 2, PINK, 5, 2);
  outline(shot, OUTLINE);
  emit("image/enm/e_shot.bmp", shot);
  // swirl and swipe effects, four 32x32 frames each
  const char* fx[3] = {"image/player/mgc1.bmp", "image/player/atk1.bmp", "image/player/atk2.bmp"};
  const int fr[3] = {LILAC, GOLD, SKY};
  for (int k = 0; k < 3; ++k) {
    Img s = img_new(128, 32);
    for (int f = 0; f < 4; ++f)
      for (int a = 0; a < 10; ++a) {
        double ang = (a * 24 + f * 30) * kPi / 180, r = 4 + a + f * 2;
        ball(s, 32 * f + 16 + std::cos(ang) * r * 0.8, 16 + std::sin(ang) * r * 0.6, 1.6, 1.6, fr[k], 6 - a / 3, 1);
      }
    emit(fx[k], s);
  }
  for (int k = 0; k < 2; ++k) {
    Img s = img_new(64, 32);
    for (int f = 0; f < 2; ++f) {
      capsule(s, 32 * f + 8, 16, 32 * f + 24, 16 - 6 * (k * 2 - 1) * f, 2.2, BLUE, 4, 2);
      ball(s, 32 * f + 25, 16 - 6 * (k * 2 - 1) * f, 2.2, 2.2, SKIN, 5, 2);
    }
    outline(s, OUTLINE);
    emit(k ? "image/player/arm2.bmp" : "image/player/arm.bmp", s);
  }
}

}  // namespace

void panel(Img& im, int x, int y, int w, int h, int ramp, int body) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int dx = i < 3 ? 3 - i : (i >= w - 3 ? i - (w - 4) : 0);
      int dy = j < 3 ? 3 - j : (j >= h - 3 ? j - (h - 4) : 0);
      if (dx * dx + dy * dy > 10) continue;
      bool rim = dx * dx + dy * dy > 4 || i == 0 || j == 0 || i == w - 1 || j == h - 1;
      uint8_t c = rim ? OUTLINE : R(ramp, body + (j < h / 2 ? 1 : 0) * ((i + j) % 2));
      put(im, x + i, y + j, c);
    }
  // light inner edge on the top and left, dark on the bottom and right
  for (int i = 3; i < w - 3; ++i) { put(im, x + i, y + 1, R(ramp, body + 4)); put(im, x + i, y + h - 2, R(ramp, std::max(0, body - 1))); }
  for (int j = 3; j < h - 3; ++j) { put(im, x + 1, y + j, R(ramp, body + 3)); put(im, x + w - 2, y + j, R(ramp, std::max(0, body - 1))); }
}

void label(Img& im, int x, int y, const std::string& s) { text(im, x, y, s, R(CREAM, 7), OUTLINE); }

void label_c(Img& im, int cx, int y, const std::string& s) { label(im, cx - text_w(s) / 2, y, s); }

void heading(Img& im, int cx, int y, const std::string& s, int ramp) {
  big_text(im, cx - big_text_w(s, 1) / 2, y, s, 1, ramp, OUTLINE, 1, 1);
}

// Letters for text the game composes while it runs (menu rows, key names): ASCII
// 32..127 in 16 columns of 6x8 cells, one band of six rows per colour: plain label
// cream, highlighted gold, greyed out.
Img letters() {
  const int ramps[3][2] = {{CREAM, 7}, {GOLD, 6}, {STONE, 4}};
  Img c = img_new(96, 144);
  for (int v = 0; v < 3; ++v)
    for (int ch = 32; ch < 128; ++ch) {
      const int k = ch - 32;
      text(c, 6 * (k % 16), 48 * v + 8 * (k / 16), std::string(1, (char)ch), R(ramps[v][0], ramps[v][1]), OUTLINE);
    }
  return c;
}

void gen_palette_files() { emit("image/color.bmp", palette_swatch()); }

void gen_ui() {

  emit("image/sys/fonts2.bmp", fonts2());
  emit("image/sys/stagestart.bmp", stagestart());
  emit("image/bak/0.bmp", wipe_square());
  emit("image/sys/new.bmp", clear_screen(0));
  emit("image/sys/new2.bmp", clear_screen(1));
  emit("image/sys/new3.bmp", clear_screen(2));
  emit("image/sys/scor.bmp", results_panel());
  emit("image/sys/houkou.bmp", houkou());
  emit("image/sys/input.bmp", input_sheet());
  emit("image/sys/keyfont.bmp", keyfont());
  emit("image/sys/waku.bmp", waku());
  emit("image/sys/menu.bmp", pause_menu());
  emit("image/sys/letters.bmp", letters());
  emit("image/sys/menu2.bmp", pause_menu_long());
  emit("image/title/scl.bmp", scl());
  emit("image/player/cutin.bmp", cutin_sheet());
  Img onoff = img_new(200, 16);
  text(onoff, 0, 0, "OFF", R(STONE, 6), OUTLINE);
  text(onoff, 0, 8, "ON", R(LIME, 6), OUTLINE);
  emit("image/title/on_off.bmp", onoff);
  extras();
}
