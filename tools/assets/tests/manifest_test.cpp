// Checks the generated runtime data tree against what the game draws and plays:
// every picture exists at a usable size, is 8-bit on the one game palette,
// keeps entry 0 for transparency, and has art in every cell the game cuts out;
// every sound loads in the mixer; the music loops are sample-exact; and the
// generator writes the same bytes every time.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music.h"
#include "stage_text.h"

namespace {

std::string root() {
  const char* r = std::getenv("TG_RUNTIME_DIR");
  return r ? r : "runtime";
}

struct Surf {
  SDL_Surface* s = nullptr;
  explicit Surf(const std::string& rel) { s = SDL_LoadBMP((root() + "/" + rel).c_str()); }
  ~Surf() { if (s) SDL_FreeSurface(s); }
  Surf(const Surf&) = delete;
  Surf& operator=(const Surf&) = delete;
  uint8_t at(int x, int y) const { return ((const uint8_t*)s->pixels)[y * s->pitch + x]; }
  // True when any pixel of the rectangle is not the transparent entry 0.
  bool has_art(int x, int y, int w, int h) const {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (at(i, j) != 0) return true;
    return false;
  }
  bool has_key_pixels() const { return !all_opaque(); }
  bool all_opaque() const {
    for (int j = 0; j < s->h; ++j)
      for (int i = 0; i < s->w; ++i)
        if (at(i, j) == 0) return false;
    return true;
  }
};

class Video : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  }
  void TearDown() override { SDL_Quit(); }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new Video);

// How a picture is loaded: keyed pictures need transparent pixels; opaque
// ones (and backgrounds that some scene also loads keyed) must have none.
enum Use { KEYED, OPAQUE, ANY };

struct Pic { const char* path; int w, h; Use use; };

// Sizes are the smallest that hold every cell the game cuts from the picture.
const Pic kPics[] = {
  {"image/color.bmp", 1, 1, ANY},
  {"image/player/ri0.bmp", 256, 576, KEYED},
  {"image/player/atkf.bmp", 256, 224, KEYED},
  {"image/player/cutin.bmp", 320, 480, KEYED},
  {"image/player/mgc1.bmp", 1, 1, KEYED}, {"image/player/atk1.bmp", 1, 1, KEYED}, {"image/player/atk2.bmp", 1, 1, KEYED},
  {"image/player/font_d.bmp", 1, 1, KEYED}, {"image/player/hp.bmp", 1, 1, KEYED},
  {"image/player/arm.bmp", 1, 1, KEYED}, {"image/player/arm2.bmp", 1, 1, KEYED},
  {"image/map/map0_1.bmp", 896, 416, KEYED}, {"image/map/map0_2.bmp", 1568, 416, KEYED},
  {"image/map/map1_1.bmp", 896, 416, KEYED}, {"image/map/map1_2.bmp", 1568, 416, KEYED},
  {"image/map/map2_1.bmp", 896, 416, KEYED}, {"image/map/map2_2.bmp", 1568, 416, KEYED},
  {"image/map/item0.bmp", 256, 352, KEYED}, {"image/map/item1.bmp", 256, 352, KEYED}, {"image/map/item2.bmp", 256, 352, KEYED},
  {"image/enm/e32.bmp", 768, 256, KEYED}, {"image/enm/e48.bmp", 1, 1, KEYED}, {"image/enm/e64.bmp", 1, 1, KEYED},
  {"image/enm/e_shot.bmp", 1, 1, KEYED},
  {"image/sys/fonts2.bmp", 200, 200, KEYED},
  {"image/sys/stagestart.bmp", 200, 128, KEYED},
  {"image/sys/new.bmp", 320, 240, KEYED}, {"image/sys/new2.bmp", 320, 240, KEYED}, {"image/sys/new3.bmp", 320, 240, KEYED},
  {"image/sys/scor.bmp", 320, 240, KEYED},
  {"image/sys/houkou.bmp", 128, 32, KEYED},
  {"image/sys/keyfont.bmp", 896, 44, KEYED},
  {"image/sys/stagetext0.bmp", 320, 58 * 51, KEYED}, {"image/sys/stagetext1.bmp", 320, 58 * 51, KEYED},
  {"image/sys/stagetext2.bmp", 320, 58 * 51, KEYED},
  {"image/sys/input.bmp", 320, 192, KEYED},
  {"image/sys/waku.bmp", 640, 480, KEYED},
  {"image/sys/menu.bmp", 320, 240, KEYED},
  {"image/sys/map_f0.bmp", 1, 1, KEYED}, {"image/sys/map_f1.bmp", 1, 1, KEYED}, {"image/sys/map_f2.bmp", 1, 1, KEYED},
  {"image/sys/sc.bmp", 1, 1, KEYED}, {"image/sys/p_data.bmp", 1, 1, KEYED}, {"image/sys/skill.bmp", 1, 1, KEYED},
  {"image/sys/hp.bmp", 1, 1, KEYED}, {"image/sys/hp2.bmp", 1, 1, KEYED}, {"image/sys/pause.bmp", 1, 1, KEYED},
  {"image/sys/window_item.bmp", 1, 1, KEYED}, {"image/sys/mini_map.bmp", 1, 1, KEYED},
  {"image/bak/0.bmp", 32, 32, ANY},
  {"image/bak/1_256.bmp", 320, 240, OPAQUE}, {"image/bak/2_256.bmp", 320, 240, OPAQUE},
  {"image/bak/3_256.bmp", 320, 240, OPAQUE}, {"image/bak/4_256.bmp", 320, 240, OPAQUE},
  {"image/bak/5_256.bmp", 320, 240, OPAQUE},
  {"image/title/title_pipi.bmp", 210, 240, KEYED},
  {"image/title/title2.bmp", 400, 240, KEYED},
  {"image/title/scl.bmp", 96, 148, KEYED},
  {"image/title/title5.bmp", 300, 160, KEYED}, {"image/title/title5_ura.bmp", 300, 160, KEYED},
  {"image/title/stageselect.bmp", 320, 240, KEYED},
  {"image/title/potion_bak.bmp", 100, 100, OPAQUE},
  {"image/title/option1.bmp", 320, 240, KEYED}, {"image/title/option2.bmp", 320, 240, KEYED},
  {"image/title/option3.bmp", 320, 240, KEYED}, {"image/sys/letters.bmp", 96, 144, KEYED},
  {"image/sys/menu2.bmp", 320, 240, KEYED},
  {"image/title/on_off.bmp", 200, 16, KEYED},
  {"image/a_logo.bmp", 320, 240, ANY},
  {"image/demo/demo1.bmp", 320, 240, KEYED}, {"image/demo/demo2.bmp", 320, 240, KEYED},
  {"image/demo/demo3.bmp", 320, 240, KEYED}, {"image/demo/demo4.bmp", 320, 240, KEYED},
  {"image/demo/demo5.bmp", 320, 240, KEYED}, {"image/demo/mesh.bmp", 320, 240, KEYED},
  {"image/end/1.bmp", 320, 240, KEYED}, {"image/end/2.bmp", 320, 240, KEYED}, {"image/end/3.bmp", 320, 240, KEYED},
  {"image/end/4.bmp", 320, 240, KEYED}, {"image/end/5.bmp", 320, 240, KEYED},
  {"image/end/end1.bmp", 320, 240, OPAQUE}, {"image/end/end2.bmp", 320, 240, OPAQUE},
  {"image/option/0.bmp", 320, 240, OPAQUE}, {"image/option/1.bmp", 320, 240, OPAQUE},
  {"image/option/2.bmp", 320, 240, OPAQUE}, {"image/option/3.bmp", 320, 240, OPAQUE},
};

TEST(Pictures, EveryPictureIsEightBitOnTheGamePaletteAtItsSize) {
  Surf pal("image/color.bmp");
  ASSERT_TRUE(pal.s) << "image/color.bmp";
  ASSERT_TRUE(pal.s->format->palette);
  const SDL_Palette* gp = pal.s->format->palette;
  ASSERT_GE(gp->ncolors, 256);
  // entry 0 is the rotation snapshot's fill colour, so turned corners are transparent
  EXPECT_EQ(gp->colors[0].r, 16);
  EXPECT_EQ(gp->colors[0].g, 99);
  EXPECT_EQ(gp->colors[0].b, 62);
  // distinct entries: nearest-colour mapping onto this palette is the identity
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < i; ++j)
      ASSERT_FALSE(gp->colors[i].r == gp->colors[j].r && gp->colors[i].g == gp->colors[j].g && gp->colors[i].b == gp->colors[j].b)
          << "palette entries " << j << " and " << i << " are the same colour";

  for (const Pic& p : kPics) {
    SCOPED_TRACE(p.path);
    Surf s(p.path);
    ASSERT_TRUE(s.s) << "missing or unreadable";
    EXPECT_EQ(s.s->format->BitsPerPixel, 8);
    ASSERT_TRUE(s.s->format->palette);
    EXPECT_GE(s.s->w, p.w);
    EXPECT_GE(s.s->h, p.h);
    const SDL_Palette* sp = s.s->format->palette;
    ASSERT_GE(sp->ncolors, 256);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(sp->colors[i].r, gp->colors[i].r) << "entry " << i;
      ASSERT_EQ(sp->colors[i].g, gp->colors[i].g) << "entry " << i;
      ASSERT_EQ(sp->colors[i].b, gp->colors[i].b) << "entry " << i;
    }
    if (p.use == KEYED) {
      EXPECT_TRUE(s.has_key_pixels()) << "a keyed picture with no transparent pixel";
    }
    if (p.use == OPAQUE) {
      EXPECT_TRUE(s.all_opaque()) << "holes of the transparent colour";
    }
  }
}

TEST(Pictures, DisplayFormatKeepsEveryPixelIndex) {
  SDL_Surface* screen = SDL_SetVideoMode(320, 240, 8, 0);
  ASSERT_TRUE(screen);
  Surf pal("image/color.bmp");
  ASSERT_TRUE(pal.s);
  SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, pal.s->format->palette->colors, 0, 256);
  for (const char* path : {"image/player/ri0.bmp", "image/map/map1_1.bmp", "image/bak/3_256.bmp", "image/sys/fonts2.bmp"}) {
    SCOPED_TRACE(path);
    Surf s(path);
    ASSERT_TRUE(s.s);
    SDL_Surface* d = SDL_DisplayFormat(s.s);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->format->BitsPerPixel, 8);
    int changed = 0;
    for (int y = 0; y < s.s->h; ++y)
      for (int x = 0; x < s.s->w; ++x)
        changed += ((uint8_t*)d->pixels)[y * d->pitch + x] != s.at(x, y);
    EXPECT_EQ(changed, 0);
    SDL_FreeSurface(d);
  }
}

// Cells the game cuts out of the sheets; each must hold some art.
struct Cells { const char* path; int x0, y0, w, h, nx, ny, dx, dy; };

const Cells kCells[] = {
  // player rows used: stand 0, walk 1, air 2 and 7, rotate 3, down 5, clear 8; both facings
  {"image/player/ri0.bmp", 0, 0, 32, 32, 8, 8, 32, 32},          // rows 0..3 (pairs)
  {"image/player/ri0.bmp", 0, 320, 32, 32, 8, 2, 32, 32},        // row 5
  {"image/player/ri0.bmp", 0, 448, 32, 32, 8, 4, 32, 32},        // rows 7, 8
  {"image/player/atkf.bmp", 128, 0, 32, 32, 4, 1, 32, 32},       // landing puffs
  {"image/player/atkf.bmp", 0, 32, 32, 32, 4, 1, 32, 32},        // map sparks
  {"image/player/atkf.bmp", 0, 80, 32, 32, 2, 1, 32, 32},        // wall-contact marks
  {"image/player/atkf.bmp", 0, 128, 32, 32, 2, 3, 32, 32},       // clear sparks, kinds 2..4
  {"image/player/cutin.bmp", 0, 0, 64, 64, 3, 1, 64, 64},        // catch cut-ins
  {"image/player/cutin.bmp", 0, 64, 96, 96, 1, 1, 96, 96},       // portrait frame
  {"image/player/cutin.bmp", 0, 160, 32, 32, 10, 10, 32, 32},    // 50 stage icons per world
  {"image/map/map0_2.bmp", 1024, 160, 32, 32, 17, 4, 32, 32},   // sign tiles 132..148, every turn
  {"image/sys/fonts2.bmp", 0, 0, 10, 8, 10, 1, 10, 8},           // digits
  {"image/sys/fonts2.bmp", 0, 8, 100, 8, 1, 15, 0, 8},           // label strips 8..120
  {"image/sys/fonts2.bmp", 0, 136, 100, 24, 1, 1, 0, 0},         // map viewer label
  {"image/sys/fonts2.bmp", 0, 144, 100, 16, 1, 1, 0, 0},         // prompt
  {"image/sys/fonts2.bmp", 0, 160, 100, 8, 1, 1, 0, 0},          // one left
  {"image/sys/fonts2.bmp", 0, 168, 200, 8, 1, 2, 0, 8},          // secret strips
  {"image/sys/fonts2.bmp", 0, 184, 200, 16, 1, 1, 0, 0},         // secret message
  {"image/sys/stagestart.bmp", 0, 0, 200, 32, 1, 4, 0, 32},
  {"image/sys/houkou.bmp", 0, 0, 32, 32, 4, 1, 32, 32},
  {"image/sys/input.bmp", 0, 0, 64, 64, 5, 2, 64, 64},
  {"image/sys/input.bmp", 0, 128, 32, 32, 2, 2, 32, 32},       // rotate and jump keys
  {"image/title/scl.bmp", 0, 0, 16, 16, 4, 1, 16, 16},           // cursor frames
  {"image/title/scl.bmp", 0, 32, 32, 32, 1, 1, 32, 32},          // unearned medal
  {"image/title/scl.bmp", 0, 64, 32, 32, 3, 1, 32, 32},          // medals
  {"image/title/scl.bmp", 32, 37, 5, 7, 2, 1, 5, 7},             // sparkles
  {"image/title/scl.bmp", 0, 96, 41, 7, 1, 4, 41, 7},            // grid strips
  {"image/title/scl.bmp", 0, 128, 20, 20, 1, 1, 20, 20},         // star
  {"image/title/title5.bmp", 0, 64, 300, 96, 1, 1, 0, 0},
  {"image/title/title5_ura.bmp", 0, 64, 300, 96, 1, 1, 0, 0},
  {"image/title/on_off.bmp", 0, 0, 200, 8, 1, 2, 0, 8},
  {"image/enm/e32.bmp", 0, 0, 32, 32, 24, 8, 32, 32},            // 6 categories x 4 turns x 8 variants
};

TEST(Pictures, EveryCellTheGameDrawsHoldsArt) {
  for (const Cells& c : kCells) {
    Surf s(c.path);
    ASSERT_TRUE(s.s) << c.path;
    for (int j = 0; j < c.ny; ++j)
      for (int i = 0; i < c.nx; ++i) {
        int x = c.x0 + i * c.dx, y = c.y0 + j * c.dy;
        ASSERT_LE(x + c.w, s.s->w) << c.path << " cell at " << x << "," << y;
        ASSERT_LE(y + c.h, s.s->h) << c.path << " cell at " << x << "," << y;
        EXPECT_TRUE(s.has_art(x, y, c.w, c.h)) << c.path << " cell at " << x << "," << y << " is empty";
      }
  }
}

// Pictures the game draws other things over, checked where the two meet: the
// options cursor column must not let the scrolling background through; the star
// of the results sits centred on the two rows it marks; the stage icons are the object alone, no card (the HUD uncovers an
// icon from the left and the clear flies it across the banners).
TEST(Pictures, OverlaysMeetWhatTheGameDrawsOverThem) {
  for (const char* path : {"image/title/option1.bmp", "image/title/option2.bmp"}) {
    Surf s(path);
    ASSERT_TRUE(s.s) << path;
    int holes = 0;
    for (int r = 0; r <= 10; ++r)  // cursor rows 0..8, WORLD and EXIT
      for (int j = 52 + 10 * r; j < 52 + 10 * r + 16; ++j)
        for (int i = 40; i < 56; ++i) holes += s.at(i, j) == 0;
    EXPECT_EQ(holes, 0) << path << ": the background shows through the cursor column";
  }
  // The star is drawn at the top of a pair of 8-pixel rows: its art must be
  // centred on the pair (rows 0..15 of its cell) within a pixel.
  Surf star("image/title/scl.bmp");
  ASSERT_TRUE(star.s);
  int top = -1, bottom = -1;
  for (int j = 0; j < 20; ++j)
    if (star.has_art(0, 128 + j, 20, 1)) {
      if (top < 0) top = j;
      bottom = j;
    }
  EXPECT_LE(std::abs(top + bottom - 15), 1) << "star rows " << top << ".." << bottom;
  Surf icons("image/player/cutin.bmp");
  ASSERT_TRUE(icons.s);
  for (int k = 0; k < 100; ++k) {
    const int x = 32 * (k % 10), y = 160 + 32 * (k / 10);
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(icons.at(x + (c & 1) * 31, y + (c >> 1) * 31), 0) << "stage icon " << k << " has a card";
  }
  // Every stage of both worlds has a picture of its own: no two icon cells alike.
  std::vector<std::string> cells;
  for (int k = 0; k < 100; ++k) {
    std::string px;
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i) px += static_cast<char>(icons.at(32 * (k % 10) + i, 160 + 32 * (k / 10) + j));
    for (size_t m = 0; m < cells.size(); ++m) EXPECT_NE(cells[m], px) << "icons " << m << " and " << k << " are the same";
    cells.push_back(px);
  }
}

TEST(Pictures, TileAndItemSheetsCoverEveryWorldAndTurn) {
  for (int w = 0; w <= 2; ++w) {
    std::string col = "image/map/map" + std::to_string(w) + "_1.bmp", deco = "image/map/map" + std::to_string(w) + "_2.bmp";
    std::string items = "image/map/item" + std::to_string(w) + ".bmp";
    Surf c(col), d(deco), it(items);
    ASSERT_TRUE(c.s && d.s && it.s) << w;
    EXPECT_TRUE(c.all_opaque() == false);
    EXPECT_TRUE(c.has_art(0, 0, 32, 32)) << "backing tile";
    for (int q = 0; q < 4; ++q) {
      // class-1 tiles 0..19 under every tile set 1..5, shifted by 2 per set
      for (int b = 1; b <= 5; ++b)
        for (int t = 0; t < 20; ++t)
          EXPECT_TRUE(c.has_art(32 * (t + 2 * b - 2), 160 + 32 * q, 32, 32)) << col << " set " << b << " tile " << t << " turn " << q;
      for (int t = 0; t < 20; ++t) {
        EXPECT_TRUE(c.has_art(32 * t, 288 + 32 * q, 32, 32)) << col << " class-3 tile " << t << " turn " << q;
        EXPECT_TRUE(d.has_art(32 * t, 160 + 32 * q, 32, 32)) << deco << " class-1 tile " << t << " turn " << q;
        EXPECT_TRUE(d.has_art(32 * t, 288 + 32 * q, 32, 32)) << deco << " class-3 tile " << t << " turn " << q;
      }
    }
    // start marker, every hanging/switch/gate category for variants 0..7, turn panels, launchers, push block
    EXPECT_TRUE(it.has_art(32, 0, 32, 32));
    for (int cat = 1; cat <= 7; ++cat)
      for (int v = 0; v < 8; ++v) EXPECT_TRUE(it.has_art(32 * v, 32 * cat, 32, 32)) << items << " kind " << cat * 100 + v;
    for (int v = 1; v <= 7; ++v) EXPECT_TRUE(it.has_art(32 * v, 320, 32, 32)) << items << " kind " << 1000 + v;
  }
}

TEST(Pictures, TurnedTilesAreTheTileArtTurned) {
  // A ground tile has its lit surface on top; after one clockwise quarter turn
  // the same surface faces right. Compare shapes, not colours: the transparent
  // mask of the surface tiles turns with the stage.
  Surf c("image/map/map1_2.bmp");
  ASSERT_TRUE(c.s);
  int same = 0, total = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool up = c.at(x, 160 + y) != 0;                    // one-way plank, upright
      bool turned = c.at(31 - y, 192 + x) != 0;           // the same pixel after a clockwise turn
      same += up == turned;
      ++total;
    }
  EXPECT_GE(same, total * 95 / 100);
}

TEST(Sounds, EveryEffectAndTrackLoadsInTheMixer) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
  const char* se[19] = {"atk1", "damage", "l1", "landing", "msg", "select", "sw", "jump", "puwa",
                        "se01", "se02", "se03", "se04", "se05", "se06", "se07", "se08", "se09", "se10"};
  for (const char* n : se) {
    std::string path = root() + "/sound/se/" + n + ".wav";
    SCOPED_TRACE(path);
    // 44.1 kHz, 16-bit PCM header
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> h((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GE(h.size(), 44u);
    EXPECT_EQ(h[24] | h[25] << 8 | h[26] << 16, 44100);
    EXPECT_EQ(h[34], 16);
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    ASSERT_TRUE(c) << Mix_GetError();
    EXPECT_GT(c->alen, 0u);
    Mix_FreeChunk(c);
  }
  for (int t = 0; t < kTrackCount; ++t) {
    std::string path = root() + "/sound/bgm/" + track_file(t);
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    EXPECT_TRUE(m) << path << ": " << Mix_GetError();
    if (m) Mix_FreeMusic(m);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<float> decode(const std::string& path, int64_t* frames) {
  OggVorbis_File vf;
  std::vector<float> pcm;
  *frames = -1;
  if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
  *frames = ov_pcm_total(&vf, -1);
  float** buf;
  int sec = 0;
  long n;
  while ((n = ov_read_float(&vf, &buf, 4096, &sec)) > 0)
    for (long i = 0; i < n; ++i) pcm.push_back(buf[0][i]);
  ov_clear(&vf);
  return pcm;
}

TEST(Sounds, MusicLengthsAreExactAndLoopsJoinWithoutAClick) {
  for (int t = 0; t < kTrackCount; ++t) {
    std::string path = root() + "/sound/bgm/" + track_file(t);
    SCOPED_TRACE(path);
    int64_t frames;
    std::vector<float> pcm = decode(path, &frames);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(frames, track_frames(t)) << "the loop point must fall exactly on the track's last bar line";
    EXPECT_EQ((int64_t)pcm.size(), frames);
    EXPECT_GE(frames, 30 * 44100);
    EXPECT_LE(frames, 90 * 44100);
    if (pcm.size() < 2) continue;
    double step = 0;
    for (size_t i = 1; i < pcm.size(); ++i) step += std::fabs(pcm[i] - pcm[i - 1]);
    step /= (double)(pcm.size() - 1);
    double end_level = 0;
    for (size_t i = pcm.size() - 4410; i < pcm.size(); ++i) end_level = std::max(end_level, (double)std::fabs(pcm[i]));
    if (track_loops(t)) {
      // the jump from the last sample back to the first is an ordinary step
      EXPECT_LT(std::fabs(pcm.back() - pcm.front()), 8 * step + 0.02);
      EXPECT_GT(end_level, 0.01) << "a looped track should still sound at its end";
    } else {
      EXPECT_LT(end_level, 0.05) << "the ending fades to silence";
    }
  }
}

// Any first line of a stage source gives a name and an idea that fit: the stage
// number is not part of the name, an idea ending mid-sentence is read on into the
// next comment lines, and only its first sentence is kept.
TEST(StageText, FirstLinesGiveNameAndIdea) {
  struct Case { std::vector<std::string> lines; const char* name; const char* idea; } cases[] = {
    {{"# 1-3 First turn: push the wall. It turns.", "room"}, "First turn", "push the wall."},
    {{"# 1-23 Sleeping spring: the arrow does nothing, until a turn lays it", "# on its side. Then it throws."},
     "Sleeping spring", "the arrow does nothing, until a turn lays it on its side."},
    {{"# 2-5 Lone name"}, "Lone name", ""},
    {{"#Plain: no number"}, "Plain", "no number"},
    {{"room", "# 1-1 Late: comment"}, "", ""},
    {{}, "", ""},
    {{"# 1-9 Run on: and on", "# and on", "", "# never read."}, "Run on", "and on and on"},
  };
  for (const auto& c : cases) {
    StageText t = stage_text_parse(c.lines);
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.idea, c.idea);
  }
}

// Every band of a sheet keeps its texts inside its own rows and the sheet's width,
// however long the line: a long name falls back to small letters, a long idea is cut.
TEST(StageText, LongTextsStayInsideTheirBand) {
  std::vector<StageText> bands(3);
  bands[1] = {std::string(80, 'W'), std::string(400, 'M') + " " + std::string(20, 'W')};
  bands[2] = {"Short", "A few words."};
  Img sheet = stage_text_sheet(bands);
  ASSERT_EQ(sheet.w, STAGE_TEXT_W);
  ASSERT_EQ(sheet.h, 3 * STAGE_TEXT_BAND);
  for (int b = 0; b < 3; ++b) {
    int inked = 0;
    for (int y = 0; y < STAGE_TEXT_BAND; ++y)
      for (int x = 0; x < sheet.w; ++x) inked += sheet.p[(b * STAGE_TEXT_BAND + y) * sheet.w + x] != 0;
    EXPECT_EQ(inked > 0, b > 0) << b;
  }
  // the first band's texts reach neither edge column (nothing was cut off the sheet)
  for (int y = 0; y < STAGE_TEXT_BAND; ++y) {
    EXPECT_EQ(sheet.p[(STAGE_TEXT_BAND + y) * sheet.w], 0);
    EXPECT_EQ(sheet.p[(STAGE_TEXT_BAND + y) * sheet.w + sheet.w - 1], 0);
  }
}

TEST(Generator, WritesTheSameBytesEveryTime) {
  const char* gen = std::getenv("TG_ASSETGEN");
  if (!gen) GTEST_SKIP() << "TG_ASSETGEN not set";
  // A folder of its own: other builds on the machine run this test at the same time.
  std::string tmpl = ::testing::TempDir() + "tg_assets_again_XXXXXX";
  ASSERT_TRUE(mkdtemp(&tmpl[0])) << tmpl;
  const std::string tmp = tmpl;
  std::string cmd = "'" + std::string(gen) + "' '" + tmp + "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  if (const char* stages = std::getenv("TG_STAGES_DIR")) {
    cmd = "'" + std::string(gen) + "' '" + tmp + "' --stage-text '" + stages + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string diff = "diff -r '" + root() + "/image' '" + tmp + "/image' > /dev/null && diff -r '" + root() + "/sound' '" + tmp +
                     "/sound' > /dev/null";
  EXPECT_EQ(std::system(diff.c_str()), 0) << "a second generation differs from the build's tree";
  EXPECT_EQ(std::system(("rm -rf '" + tmp + "'").c_str()), 0);
}

}  // namespace
