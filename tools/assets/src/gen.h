// Shared declarations of the asset generator.
#pragma once
#include <string>

#include "canvas.h"

// Writes `im` as an 8-bit BMP to <output>/<rel> and keeps it for the contact sheets.
void emit(const std::string& rel, const Img& im);
// Adds a picture only to the contact sheets (mock screens).
void emit_contact_only(const std::string& name, const Img& im);
// A picture written earlier in this run (nullptr when none has that path).
const Img* emitted(const std::string& rel);
// Composes screens the way the game's scenes draw them, for the contact sheets.
void make_mock_screens(const std::string& dir);

// Character poses: one set of joint values per animation frame.
struct Pose {
  double bob = 0;            // body drop (+ down), design pixels
  double lift = 0;           // whole figure raised (+ up)
  double lean = 0;           // head shift forward
  double legF = 0, legB = 0; // leg swing from vertical, degrees (+ forward)
  double kneeF = 0, kneeB = 0;
  double armF = 0, armB = 0; // arm swing, degrees from hanging (+ forward / up)
  int eye = 0;               // 0 open, 1 blink, 2 happy, 3 dizzy, 4 wide, 5 squeezed
  int mouth = 0;             // 0 small, 1 open smile, 2 'o', 3 grit
  double scarf = 0;          // scarf tail lift, degrees
  double squash = 0;         // + wider / shorter
};

// Draws the hero in the 32x32 design space scaled by s, with its design
// origin at (ox, oy); facing 0 right, 1 left. Light stays top-left either way.
void draw_hero(Img& im, double ox, double oy, double s, int facing, const Pose& p, int outline_px = 1);
// Rotates a picture by any angle (degrees, clockwise) about (cx, cy), nearest sampling.
Img rotate_any(const Img& src, double deg, double cx, double cy);

void gen_palette_files();
void gen_player();
void gen_tiles();
void gen_items();
void gen_snacks();
void gen_ui();
void gen_scenes();
void gen_sounds(const std::string& out);
// The 64x64 desktop icon, <out>/icon/tumblegate.png (PNG, not part of the game data).
void gen_icon(const std::string& out);
// Draws one snack creature (category 1..6, variant) into a 32x32 cell at (x, y).
void draw_snack(Img& im, int x, int y, int category, int variant, int quarter);
// Backgrounds of the five areas, shared by stages, title, demo and ending.
Img make_background(int area);
// One stage icon: 0..49 world 1's stages, 50..99 world 2's.
Img make_stage_icon(int k);

// A rounded window: dark rim, light inner edge, body of `ramp` (shade `body`).
void panel(Img& im, int x, int y, int w, int h, int ramp, int body = 2);
// Text helpers with the house colours: labels cream on a dark shadow.
void label(Img& im, int x, int y, const std::string& s);
void label_c(Img& im, int cx, int y, const std::string& s);  // centred on cx
// Large lettering centred on cx (10x14 letters).
void heading(Img& im, int cx, int y, const std::string& s, int ramp);
