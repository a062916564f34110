// Mock screens for the contact sheets: the pictures composed at the places the
// scenes draw them, so the art can be judged as a player will see it.
#include "font.h"
#include "gen.h"
#include "palette.h"

namespace {

// Draws a w by h piece of the picture at path rel, taken from (sx, sy), onto scr at (dx, dy). When
// emitted gives no picture for that path, nothing is drawn, so that part of the mock stays blank
// instead of failing.
void B(Img& scr, const std::string& rel, int dx, int dy, int sx, int sy, int w, int h) {
  if (const Img* im = emitted(rel)) blit_rect(scr, *im, dx, dy, sx, sy, w, h);
}
// Places the whole picture at (dx, dy) through blit. It is skipped like B when emitted returns
// nothing.
void W(Img& scr, const std::string& rel, int dx, int dy) {
  if (const Img* im = emitted(rel)) blit(scr, *im, dx, dy);
}
// Same as W but goes through blit_opaque. The screens use it for their full-size backgrounds.
void O(Img& scr, const std::string& rel, int dx, int dy) {
  if (const Img* im = emitted(rel)) blit_opaque(scr, *im, dx, dy);
}
// Prints v as exactly `digits` decimal digits with leading zeros. Each digit d is the 10 by 8 cell
// at x = 10*d in row 0 of fonts2. div starts at 10^(digits-1). For v=7 and digits=2, it gives 0
// then 7, shown as "07". High digits that do not fit are dropped: v=312 with two digits prints
// "12".
void num(Img& scr, int v, int digits, int x, int y) {
  int div = 1;
  for (int i = 1; i < digits; ++i) div *= 10;
  for (int i = 0; i < digits; ++i) {
    int d = (v / div) % 10;
    B(scr, "image/sys/fonts2.bmp", x + 10 * i, y, 10 * d, 0, 10, 8);
    div /= 10;
  }
}

// A small stage: ground, blocks, a platform, water, props, items and snacks.
Img stage_screen(int world, int q, bool hud) {
  // The shot is one 320 by 240 screen. Later draws cover earlier ones, so the order of calls below
  // is the order of layers.
  Img s = img_new(320, 240);
  O(s, "image/bak/1_256.bmp", 0, 0);
  // The world number picks the tile sheet (col) and the decoration sheet (deco).
  std::string col = "image/map/map" + std::to_string(world) + "_1.bmp";
  std::string deco = "image/map/map" + std::to_string(world) + "_2.bmp";
  // b stays 1, so 2*b-2 is 0. Ground and dirt then take column 0 and blocks take column 1 of the
  // band that starts at y 160, with the row chosen by q.
  int b = 1;
  // Each string is one row of ten 32-pixel cells, which spans the 320-pixel width. G is ground, D
  // dirt, B block, w water, and p and ~ are decorations. A '.' draws nothing.
  const char* rows[8] = {
    "..........",
    "..........",
    "......BB..",
    "..........",
    "..~~......",
    "......pp..",
    "GGGG..GGGG",
    "DDDDwwDDDD",
  };
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 10; ++c) {
      char ch = rows[r][c];
      // y works out to r*32-8, so row 0 starts 8 pixels above the screen and row 7 at 216, running
      // 8 pixels past the bottom.
      int x = c * 32, y = r * 32 + 8 - 16;
      // Each solid cell first gets the plain tile at (0,0) as a base, and its themed tile is drawn
      // over it.
      if (ch == 'G' || ch == 'D' || ch == 'B') B(s, col, x, y, 0, 0, 32, 32);
      if (ch == 'G') B(s, col, x, y, 32 * (0 + 2 * b - 2), 160 + 32 * q, 32, 32);
      if (ch == 'D') B(s, col, x, y, 32 * (0 + 2 * b - 2), 160 + 32 * q, 32, 32);
      if (ch == 'B') B(s, col, x, y, 32 * (1 + 2 * b - 2), 160 + 32 * q, 32, 32);
      // Water comes from column 19 of a band that starts at y 288. It still follows q.
      if (ch == 'w') B(s, col, x, y, 32 * 19, 288 + 32 * q, 32, 32);
      if (ch == 'p') B(s, deco, x, y, 0, 160 + 32 * q, 32, 32);
      if (ch == '~') B(s, deco, x, y, 32 * 11, 160 + 32 * q, 32, 32);
    }
  B(s, deco, 32, 168, 32 * 5, 160, 32, 32);    // flowers on the ground row
  B(s, deco, 256, 168, 32 * 4, 160, 32, 32);   // grass tuft
  // The item sheet is chosen by world, like the tile sheets.
  std::string items = "image/map/item" + std::to_string(world) + ".bmp";
  B(s, items, 96, 8, 32 * 1, 32, 32, 32);      // anchor
  B(s, items, 96, 72, 32 * 1, 64, 32, 32);     // hanging platform
  // This line is the rope from the anchor to the hanging platform. x 112 is the middle of both
  // 32-pixel pieces placed at x 96.
  line(s, 112, 24, 112, 88, WHITE);
  // y of 168-32 = 136 puts these props on the same row as the player sprite below.
  B(s, items, 0, 168 - 32, 32 * 3, 320, 32, 32);  // launcher up
  B(s, items, 288, 168 - 32, 32 * 7, 320, 32, 32);  // push block
  B(s, items, 224, 168 - 32, 32 * 2, 160, 32, 32);  // switch
  // Enemies share e32.bmp. q selects the frame column, and each enemy uses its own row and column
  // offset (0, 128, 256).
  B(s, "image/enm/e32.bmp", 200, 40, 32 * q, 0, 32, 32);
  B(s, "image/enm/e32.bmp", 40, 100, 128 + 32 * q, 32, 32, 32);
  B(s, "image/enm/e32.bmp", 250, 70, 256 + 32 * q, 64, 32, 32);
  B(s, "image/player/ri0.bmp", 144, 136, 32 * 2, 32 * 2, 32, 32);  // walking, right
  B(s, "image/player/atkf.bmp", 176, 136, 32, 80, 32, 32);        // wall mark
  // The HUD is made of 100 by 8 label strips from fonts2, chosen by their source y, along with
  // fixed two-digit sample numbers drawn by num.
  if (hud) {
    const std::string f = "image/sys/fonts2.bmp";
    B(s, f, 105, 2, 0, 72, 100, 8);
    num(s, 3, 2, 155, 2);
    B(s, f, 5, 220, 0, 88, 100, 8);
    B(s, f, 10, 2, 0, 40, 100, 8);
    num(s, 7, 2, 70, 2);
    B(s, f, 190, 2, 0, 80, 100, 8);
    num(s, 2, 2, 280, 2);
    B(s, f, 50, 230, 0, 8, 100, 8);
    B(s, f, 5, 230, 0, 16, 100, 8);
    B(s, f, 200, 230, 0, 8, 100, 8);
    B(s, f, 155, 230, 0, 24, 100, 8);
    num(s, 1, 2, 50, 230);
    num(s, 23, 2, 80, 230);
    num(s, 45, 2, 110, 230);
    num(s, 0, 2, 200, 230);
    num(s, 58, 2, 230, 230);
    num(s, 12, 2, 260, 230);
    B(s, "image/sys/houkou.bmp", 280, 122, 32 * q, 0, 32, 32);
    B(s, "image/player/cutin.bmp", 240, 144, 0, 64, 96, 96);
    B(s, "image/player/cutin.bmp", 272, 176, 32 * 6, 160, 20, 32);
    B(s, "image/player/cutin.bmp", 256, 156, 64, 0, 64, 64);
    B(s, f, 114, 140, 0, 160, 100, 8);
  }
  // The frame is drawn last so it lies over everything else. The negative offset puts the
  // picture's point (160,120) at the screen's top-left corner.
  W(s, "image/sys/waku.bmp", -160, -120);
  return s;
}

Img title_screen() {
  Img s = img_new(320, 240, BLACK);
  O(s, "image/bak/1_256.bmp", 0, 0);
  W(s, "image/title/title_pipi.bmp", 110, 0);
  W(s, "image/title/title2.bmp", -80, 0);
  B(s, "image/title/title5.bmp", 0, 5, 0, 64, 300, 96);
  // The cursor sits on menu row 2: 112 + 16*2 = 144.
  B(s, "image/title/scl.bmp", 16, 112 + 16 * 2, 16, 0, 16, 16);
  num(s, 12, 2, 150, 120);
  B(s, "image/sys/fonts2.bmp", 150, 152, 0, 56, 100, 8);
  B(s, "image/sys/fonts2.bmp", 5, 230, 0, 24, 100, 8);
  B(s, "image/sys/fonts2.bmp", 50, 230, 0, 8, 100, 8);
  num(s, 1, 2, 50, 230);
  num(s, 5, 2, 80, 230);
  num(s, 59, 2, 110, 230);
  B(s, "image/sys/fonts2.bmp", 150, 230, 0, 80, 100, 8);
  num(s, 4, 2, 240, 230);
  W(s, "image/sys/waku.bmp", -160, -120);
  return s;
}

Img select_screen() {
  Img s = img_new(320, 240, BLACK);
  // Background tiles are placed every 100 pixels, starting 30 pixels up and left, in a 5 by 4
  // grid.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) O(s, "image/title/potion_bak.bmp", 100 * i - 30, 100 * j - 30);
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 10; ++r) B(s, "image/title/scl.bmp", 15 + 64 * c, 32 + 8 * r, 0, 96 + 7 * ((c + r) % 4), 41, 7);
  W(s, "image/title/stageselect.bmp", 0, 0);
  // The cursor sits on list row 3: 28 + 8*3 = 52.
  B(s, "image/title/scl.bmp", 64, 28 + 8 * 3, 0, 0, 16, 16);
  num(s, 1, 1, 74, 135);
  num(s, 14, 2, 92, 135);
  num(s, 0, 2, 190, 148); num(s, 42, 2, 220, 148); num(s, 17, 2, 250, 148);
  num(s, 1, 2, 190, 156); num(s, 0, 2, 220, 156); num(s, 0, 2, 250, 156);
  num(s, 3, 2, 190, 178);
  num(s, 4, 2, 190, 186);
  B(s, "image/player/cutin.bmp", 250, 180, 32 * 3, 160 + 32, 32, 32);
  B(s, "image/title/scl.bmp", 0, 138, 0, 64, 32, 32);
  B(s, "image/title/scl.bmp", 5, 142, 32, 37, 5, 7);
  B(s, "image/title/scl.bmp", 0, 170, 32, 64, 32, 32);
  B(s, "image/title/scl.bmp", 0, 202, 0, 32, 32, 32);
  B(s, "image/sys/fonts2.bmp", 190, 214, 0, 168, 200, 8);
  W(s, "image/sys/waku.bmp", -160, -120);
  return s;
}

// Same tiling as the select screen, shifted 60 pixels instead of 30. This screen draws no waku
// frame.
Img options_screen() {
  Img s = img_new(320, 240, BLACK);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) O(s, "image/title/potion_bak.bmp", 100 * i - 60, 100 * j - 60);
  W(s, "image/title/option1.bmp", 0, 0);
  B(s, "image/title/scl.bmp", 40, 52 + 10 * 2, 32, 0, 16, 16);
  num(s, 3, 2, 200, 56);
  num(s, 11, 2, 200, 66);
  B(s, "image/title/on_off.bmp", 200, 76, 0, 8, 200, 8);
  B(s, "image/title/on_off.bmp", 200, 86, 0, 0, 200, 8);
  // Wider fields pad with zeros: 2 over three digits prints "002", and 312 over four digits prints
  // "0312".
  num(s, 2, 3, 190, 178); num(s, 14, 2, 230, 178); num(s, 5, 2, 260, 178);
  num(s, 49, 3, 190, 187); num(s, 59, 2, 230, 187); num(s, 10, 2, 260, 187);
  num(s, 312, 4, 190, 196);
  return s;
}

// Starts from a stage without HUD (world 1, q 0), then lays new2, new and scor over it in that
// order before the sample results.
Img clear_screen_mock() {
  Img s = stage_screen(1, 0, false);
  W(s, "image/sys/new2.bmp", 0, 0);
  W(s, "image/sys/new.bmp", 0, 0);
  W(s, "image/sys/scor.bmp", 0, 0);
  num(s, 0, 2, 190, 138); num(s, 31, 2, 220, 138); num(s, 7, 2, 250, 138);
  num(s, 0, 2, 190, 146); num(s, 40, 2, 220, 146); num(s, 0, 2, 250, 146);
  num(s, 3, 2, 190, 154); num(s, 4, 2, 190, 162);
  B(s, "image/title/scl.bmp", 20, 138, 0, 128, 20, 20);
  B(s, "image/title/scl.bmp", 20, 154, 0, 128, 20, 20);
  B(s, "image/sys/fonts2.bmp", 190, 170, 0, 176, 200, 8);
  B(s, "image/title/scl.bmp", 20, 170, 0, 128, 20, 20);
  B(s, "image/sys/fonts2.bmp", 180, 114, 0, 144, 100, 16);
  B(s, "image/player/cutin.bmp", 110, 104, 0, 160, 32, 32);
  B(s, "image/player/ri0.bmp", 144, 104, 32 * 5, 32 * 16, 32, 32);
  // Three atkf frames run down the sheet: source y is 128, 160 and 192 for k = 0, 1 and 2. They
  // are placed at (60,90), (130,100) and (200,110).
  for (int k = 0; k < 3; ++k) B(s, "image/player/atkf.bmp", 60 + 70 * k, 90 + 10 * k, 0, (k + 2) * 32 + 64, 32, 32);
  W(s, "image/sys/waku.bmp", -160, -120);
  return s;
}

Img pause_screen() {
  Img s = stage_screen(1, 0, true);
  // The cursor is drawn before menu.bmp, so the menu picture lies over it.
  B(s, "image/title/scl.bmp", 100, 72 + 32, 0, 0, 16, 16);
  W(s, "image/sys/menu.bmp", 0, 0);
  return s;
}

Img start_screen() {
  Img s = stage_screen(2, 1, true);
  // A 10 by 8 grid of 20 by 20 pieces on a 32-pixel pitch. The 6-pixel offset centres each piece
  // in its cell (6+20+6 = 32).
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 8; ++j) B(s, "image/bak/0.bmp", 6 + 32 * i, 6 + 32 * j, 0, 0, 20, 20);
  B(s, "image/sys/stagestart.bmp", 90, 80, 0, 0, 200, 32);
  B(s, "image/sys/stagestart.bmp", 130, 140, 0, 32, 200, 32);
  return s;
}

// The area number picks both the background and the demo picture, with the mesh between them. No
// frame is drawn.
Img demo_screen(int area) {
  Img s = img_new(320, 240, BLACK);
  W(s, "image/bak/" + std::to_string(area) + "_256.bmp", 0, 0);
  W(s, "image/demo/mesh.bmp", 0, 0);
  W(s, "image/demo/demo" + std::to_string(area) + ".bmp", 0, 0);
  return s;
}

Img ending_screen(int page, int bg) {
  Img s = img_new(320, 240, BLACK);
  // bg picks the backdrop and page the picture over it. For example, (1,1) uses end/end1.bmp and
  // end/1.bmp.
  W(s, "image/end/end" + std::to_string(bg) + ".bmp", 0, 0);
  W(s, "image/end/" + std::to_string(page) + ".bmp", 0, 0);
  return s;
}

}  // namespace

void make_mock_screens(const std::string& dir) {
  // The sheet holds a 4 by 4 grid of 320 by 240 shots with 4-pixel gutters: 1300 = 4*320 + 20 wide
  // and 980 = 4*240 + 20 tall, filled with shade 1 of the ink ramp.
  Img sheet = img_new(320 * 4 + 5 * 4, 240 * 4 + 5 * 4, R(INK, 1));
  // A shot's index fixes both its cell on the sheet and its file name mock_<k>.png.
  Img shots[16] = {title_screen(), stage_screen(1, 0, true), stage_screen(1, 1, true), start_screen(),
                   clear_screen_mock(), pause_screen(), select_screen(), options_screen(),
                   demo_screen(1), demo_screen(3), ending_screen(1, 1), ending_screen(5, 2),
                   stage_screen(2, 2, true), stage_screen(0, 3, true), demo_screen(5), ending_screen(3, 2)};
  // k%4 gives the column and k/4 the row, with a 324 by 244 pitch. For k=5 the shot lands at (328,
  // 248). The last cell ends at x 1296, leaving a 4-pixel margin.
  for (int k = 0; k < 16; ++k) blit_opaque(sheet, shots[k], 4 + (k % 4) * 324, 4 + (k / 4) * 244);
  save_png(sheet, dir + "/mock_screens.png");
  // Each shot is also saved alone after scale_n with factor 2.
  for (int k = 0; k < 16; ++k) save_png(scale_n(shots[k], 2), dir + "/mock_" + std::to_string(k) + ".png");
}
