// The game's single 256-colour palette, built from hand-picked colour ramps.
#pragma once
#include <cstdint>

struct Rgb { uint8_t r, g, b; };

// Ramps of eight shades, darkest first. Entry 0 is the transparent key colour.
enum Ramp {
  INK, SKIN, RED, ORANGE, GOLD, LIME, LEAF, TEAL, SKY, BLUE, NAVY, PURPLE,
  PINK, WOOD, EARTH, SAND, STONE, SLATE, METAL, ICE, MINT, PLUM, DAWN,
  DUSK, DEEP, LILAC, OLIVE, CORAL, CHOCO, CREAM, ROSE, RAMP_COUNT
};

constexpr uint8_t KEY = 0;        // transparent in every keyed picture; the rotation fill colour
constexpr uint8_t BLACK = 249;    // exact black, the screen-clear colour
constexpr uint8_t WHITE = 250;    // exact white, the rope colour
constexpr uint8_t OUTLINE = 251;  // deep outline colour for sprites

constexpr int kRampLen = 8;

// Palette index of shade `level` (0 darkest .. 7 lightest, clamped) of a ramp.
uint8_t R(int ramp, int level);
// The finished palette (256 entries, all distinct).
const Rgb* palette();
// Nearest palette entry (never 0) to an arbitrary colour.
uint8_t nearest(int r, int g, int b);
