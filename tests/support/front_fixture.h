// Front-end test fixture: a runtime folder with small pictures whose palette
// indices tell the tests what was drawn where, silent sounds so effects and music
// can be observed, and a driver that runs one scene on scripted presses while a
// check looks at every drawn frame.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"

// Palette indices of the fixture pictures (the palette is a grey ramp, so every
// index is its own colour and 0 is the colour key).
enum FixColor {
  FC_KEY = 0,
  FC_DIGIT0 = 10,            // fonts2.bmp: digit d is 10 + d (10x8 cells in the top row)
  FC_DASH = 20,              // fonts2.bmp: the dash cell after digit 9
  FC_STRIP0 = 40,            // fonts2.bmp: the 8-pixel row at y = 8 r (r >= 1) is 40 + r
  FC_CURSOR0 = 70,           // scl.bmp: cursor frame k (16x16 at (16 k, 0)) is 70 + k
  FC_MEDAL_NONE = 80, FC_MEDAL_TIME = 81, FC_MEDAL_ROT = 82, FC_MEDAL_SECRET = 83,
  FC_SPARKLE0 = 84, FC_SPARKLE1 = 85,
  FC_GRID0 = 90,             // scl.bmp: goal-count strip c is 90 + c
  FC_PIPI = 100, FC_ARTWORK = 101, FC_LOGO = 102, FC_LOGO_SHEET = 103, FC_LOGO_URA = 104,
  FC_FRAME = 105,
  FC_BACK0 = 110,            // bak/k_256.bmp: 110 + k
  FC_MESH = 120,
  FC_DEMO0 = 120,            // demo/demok.bmp: 120 + k
  FC_A_LOGO = 130, FC_POTION = 131, FC_SELECT_LAYOUT = 132, FC_OPTION1 = 133, FC_OPTION2 = 134,
  FC_OFF = 135, FC_ON = 136, FC_OPTION3 = 137,
  FC_END_PAGE0 = 140,        // end/k.bmp: 140 + k
  FC_END_BACK1 = 146, FC_END_BACK2 = 147,
  FC_CUTIN0 = 150,           // cutin.bmp: stage picture k (0..49) is 150 + k, world 2's 200 + k
  FC_CUTIN2_0 = 200,         //   (the same values as the gallery pictures, never on one screen)
  FC_GALLERY0 = 200,         // option/n.bmp: 200 + n
  FC_TEXT0 = 240,            // letters.bmp: every letter cell of colour band b is 240 + b
};

// Where the fixture pictures put their marks on the screen.
enum {
  MARK_ARTWORK_X = 300, MARK_ARTWORK_Y = 100,   // title2.bmp block (drawn at (-80, 0))
  MARK_FRAME = 1,                               // waku.bmp covers (0..3, 0..3)
  MARK_MESH = 105,                              // mesh block 100..139 square
  MARK_DEMO = 145,                              // demo block 120..159 square (over the mesh at 130)
  MARK_LAYOUT_X = 301, MARK_LAYOUT_Y = 1,       // stageselect / option layout block
  END_HOLE = 5,                                 // pages are transparent at (0..9, 0..9)
};

// Writes image/ and sound/ of the current folder: every picture the front end loads
// (gallery pictures 0..galleryCount-1), the palette and all sounds.
void WriteFrontFixture(int galleryCount = 4);

// An 8-bit BMP in the fixture palette; pixel(x, y) gives each index.
void WriteBmp8(const std::string& path, int w, int h, const std::function<int(int, int)>& pixel);

// Digits drawn from the fixture font at (x, y): the number, or -1 when a cell is
// not a digit.
int ReadNumber(int x, int y, int digits);

// True when the `cells` digit cells from (x, y) all show the dash of a record
// not yet set.
bool Dashes(int x, int y, int cells);
// A best time's six cells (groups at x, x + 30, x + 60) all dashes.
bool TimeDashes(int x, int y);

// Effect n is playing on some channel right now.
bool EffectPlaying(int n);

// Binds the four directions to other direction keys than their defaults (which
// are the keys themselves): up on right, down on left, left on up, right on down,
// so a scene that reads fixed key numbers instead of the bindings goes wrong.
void BindDirectionsAskew();

// Called after each drawn frame (inside that frame's event poll) with the frame's
// number counted from 1 at the scene's first frame.
typedef std::function<void(int frame)> FrameCheck;

// Runs scene main function `scene_main` as the scene loop would with g_scene =
// scene, on the given presses (a press from f to t is seen by the keys step of
// frames f + 1 .. t + 1), calling check after every frame; stops with a quit event
// at quitFrame (-1: never; a safety net quits after 20000 frames). Returns the
// number of frames run.
int RunScene(void (*scene_main)(), int scene, const std::vector<Press>& presses, int quitFrame,
             const FrameCheck& check = nullptr);

// gtest fixture: fixture folder, program started (defaults: no save/config),
// orderly shutdown at the end.
class FrontTest : public ::testing::Test {
 protected:
  TestDir dir{false};
  void SetUp() override;
  void TearDown() override;
};

std::vector<int32_t> ReadInts(const std::string& path);
