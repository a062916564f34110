// The player sheet (image/player/ri%d.bmp) and the player-side effect sheet
// (image/player/atkf.bmp): landing puffs, sparks, wall-contact marks.
#include <cmath>

#include "gen.h"
#include "palette.h"

namespace {

const double kPi = 3.14159265358979;

// Rows of the player sheet, as anim_row values: each row pair holds the
// right-facing frames then the left-facing frames.
enum { ROW_STAND = 0, ROW_WALK = 1, ROW_RISE = 2, ROW_ROTATE = 3, ROW_PUSH = 4, ROW_DOWN = 5, ROW_LOOK = 6, ROW_FALL = 7,
       // A sheet row is facing + 2 * row, so these 9 rows give 18 rows of 32 pixels.
       ROW_CLEAR = 8, ROW_COUNT = 9 };

// An 8-frame idle: the body bobs down and back by the table and the front arm drops with it. The
// eyes blink at frame 6 and the scarf sways once, so frame 2 gives 16.
Pose stand(int i) {
  Pose p;
  static const double bob[8] = {0, 0, 0, 0.5, 1, 1, 1, 0.5};
  p.bob = bob[i];
  p.armF = 8 + bob[i] * 4;
  p.armB = -8;
  p.legF = 6;
  p.legB = -6;
  p.eye = (i == 6) ? 1 : 0;
  p.scarf = 10 + 6 * std::sin(i * kPi / 4);
  return p;
}

Pose walk(int i) {
  Pose p;
  // One stride over 8 frames, with each knee bending only while its leg swings back. At frame 2 sw
  // is 1: the front leg is 32 forward, and the back leg is 32 back with knee 30.
  double ph = i * 2 * kPi / 8;
  double sw = std::sin(ph);
  p.legF = 32 * sw;
  p.legB = -32 * sw;
  p.kneeF = sw < 0 ? -30 * sw : 0;
  p.kneeB = sw > 0 ? 30 * sw : 0;
  p.armF = -34 * sw;
  p.armB = 34 * sw;
  p.bob = std::fabs(std::cos(ph)) > 0.7 ? 0 : -1;
  // Bob -1 lifts the body where |sw| is under 0.5, which for whole frames means 0 and 4, as the
  // legs pass.
  p.bob = -std::fabs(std::sin(ph)) * 0 + (std::fabs(sw) < 0.5 ? -1 : 0);
  p.lean = 0.6;
  p.scarf = 25 + 10 * std::fabs(sw);
  p.mouth = 0;
  return p;
}

Pose rise(int i) {
  Pose p;
  if (i < 4) {  // take-off: crouch then stretch
    static const double bob[4] = {2, 1, -1, -1};
    p.bob = bob[i];
    p.squash = i == 0 ? 0.8 : 0;
    p.legF = 10 + 8 * i;
    p.legB = -20;
    p.kneeF = 40 - 10 * i;
    p.kneeB = -10;
    p.armF = 60 + 30 * i;
    p.armB = 40 + 25 * i;
  } else {      // rising: tucked legs, fist up
    double w = std::sin((i - 4) * kPi / 2);
    p.bob = -1;
    p.legF = 40 + 6 * w;
    p.kneeF = 70;
    p.legB = -10;
    p.kneeB = 50;
    p.armF = 160 + 8 * w;
    p.armB = 40;
    p.mouth = 1;
  }
  p.scarf = -20;
  return p;
}

Pose fall(int i) {
  Pose p;
  double w = std::sin(i * kPi / 2);
  p.legF = 10 + 10 * w;
  p.legB = -10 - 10 * w;
  p.kneeF = 20;
  p.kneeB = 20;
  // The arms climb 25 degrees a frame over frames 0..3, then hold at 140 and 120 while w flaps
  // them; at frame 2 the front arm is 110.
  p.armF = (i < 4 ? 60 + 25 * i : 140) + 18 * w;
  p.armB = (i < 4 ? 40 + 25 * i : 120) - 18 * w;
  p.eye = i < 4 ? 0 : 4;
  p.mouth = 2;
  p.scarf = 60 + 10 * w;
  return p;
}

Pose rotate(int i) {
  Pose p;
  double w = std::sin(i * kPi / 4);
  p.squash = 0.6;
  p.bob = 1;
  p.legF = 28;
  p.legB = -28;
  p.kneeF = 10;
  p.armF = 100 + 20 * w;
  p.armB = 100 - 20 * w;
  p.eye = 5;
  p.mouth = 3;
  p.scarf = 40 + 30 * w;
  return p;
}

Pose push(int i) {
  Pose p = walk(i);
  p.lean = 1.5;
  p.armF = 80;
  p.armB = 70;
  p.mouth = 3;
  p.eye = 5;
  return p;
}

Pose look(int i) {
  Pose p = stand(i);
  // lean moves only the head: back for frames 0..3 and forward after that.
  p.lean = (i < 4) ? -0.8 : 0.8;
  p.eye = i == 3 ? 1 : 0;
  return p;
}

Pose cheer(int i) {
  Pose p;
  if (i < 4) {  // hop up with arms rising
    static const double lift[4] = {0, 2, 4, 2};
    p.lift = lift[i];
    p.armF = 90 + 25 * i;
    p.armB = 70 + 25 * i;
    p.legF = 15;
    p.legB = -15;
    p.kneeF = 20;
    p.eye = 2;
    p.mouth = 1;
  } else {      // waving both arms
    double w = std::sin((i - 4) * kPi / 2);
    p.armF = 150 + 20 * w;
    p.armB = 150 - 20 * w;
    p.legF = 8;
    p.legB = -8;
    p.bob = (i & 1) ? 1 : 0;
    p.eye = 2;
    p.mouth = 1;
  }
  p.scarf = 30;
  return p;
}

Img frame(int row, int i, int facing) {
  Img c = img_new(32, 32);
  Pose p;
  switch (row) {
    case ROW_STAND: p = stand(i); break;
    case ROW_WALK: p = walk(i); break;
    case ROW_RISE: p = rise(i); break;
    case ROW_ROTATE: p = rotate(i); break;
    case ROW_PUSH: p = push(i); break;
    case ROW_LOOK: p = look(i); break;
    case ROW_FALL: p = fall(i); break;
    case ROW_CLEAR: p = cheer(i); break;
    case ROW_DOWN: {
      // knocked over: surprise, tip backwards, lie dizzy
      Pose q;
      q.eye = i < 2 ? 4 : 3;
      q.mouth = i < 2 ? 2 : 3;
      q.armF = 120;
      q.armB = 100;
      q.legF = 20;
      q.legB = -10;
      q.scarf = 50;
      draw_hero(c, 0, -1, 1, facing, q);
      static const double tip[8] = {0, -20, -50, -80, -90, -90, -90, -90};
      // Negating for left-facing frames makes the hero tip backwards on both sides, reaching -90
      // (lying flat) by frame 4.
      double deg = facing ? -tip[i] : tip[i];
      Img r0 = rotate_any(c, deg, 16, 18);
      // settle the turned figure onto the ground line, centred
      int minx = 32, maxx = -1, maxy = -1;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (get(r0, x, y)) { minx = x < minx ? x : minx; maxx = x > maxx ? x : maxx; maxy = y > maxy ? y : maxy; }
      Img r = img_new(32, 32);
      // Centres the box on x 16 and puts its lowest row on y 31: minx 5, maxx 24 and maxy 28 give
      // a shift of (1, 3). An empty image leaves the frame blank.
      if (maxy >= 0) blit(r, r0, 16 - (minx + maxx + 1) / 2, 31 - maxy);
      if (i >= 4) {  // circling stars over the head
        double a = i * 1.3;
        for (int k = 0; k < 2; ++k) {
          // Two stars half a turn apart circle an ellipse 5 by 2, six pixels to the side the head
          // fell to, moving 1.3 radians further each frame.
          int sx = (int)(16 + (facing ? 6 : -6) + 5 * std::cos(a + k * kPi)), sy = (int)(14 + 2 * std::sin(a + k * kPi));
          put(r, sx, sy, R(GOLD, 7)); put(r, sx - 1, sy, R(GOLD, 5)); put(r, sx + 1, sy, R(GOLD, 5));
          put(r, sx, sy - 1, R(GOLD, 5)); put(r, sx, sy + 1, R(GOLD, 5));
        }
      }
      return r;
    }
    default: break;
  }
  draw_hero(c, 0, -1 + (row == ROW_WALK ? 0 : 0), 1, facing, p);
  return c;
}

// One puff of dust, frame 0..3 of a landing.
Img puff(int f) {
  Img c = img_new(32, 32);
  // Over frames 0..3 the puffs spread from 5 to 15.5 pixels out and shrink from radius 3.2 to
  // 1.55, while base shade 6 - f darkens them.
  double spread = 5 + f * 3.5, r = 3.2 - f * 0.55;
  for (int k = -1; k <= 1; k += 2) {
    ball(c, 16 + k * spread, 28 - f * 1.2, r + 0.8, r, SAND, 6 - f, 2);
    ball(c, 16 + k * (spread - 4), 29 - f * 0.5, r * 0.8, r * 0.7, SAND, 6 - f, 2);
  }
  // Frame 3 gets no outline; frames 0 and 1 use shade 2, and frame 2 uses shade 1.
  if (f < 3) outline(c, R(SAND, 2 - (f > 1)));
  return c;
}

// Map-space spark of a catch burst, frame 0..3: a four-point star fading.
Img star_spark(int f, int ramp) {
  Img c = img_new(32, 32);
  double len = 7 - f * 1.4, cx = 15.5, cy = 15.5;
  for (int k = 0; k < 4; ++k) {
    double a = k * kPi / 2 + f * 0.3;
    thick_line(c, cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len, 1.0, R(ramp, 5));
  }
  ball(c, cx, cy, 3 - f * 0.5, 3 - f * 0.5, ramp, 6, 1);
  put(c, 15, 15, 252);
  if (f < 2) outline(c, R(ramp, 2));
  return c;
}

// Screen-space sparkle of the clear screen, kinds 2..4, frame 0..1.
Img clear_spark(int kind, int f) {
  static const int ramps[3] = {GOLD, SKY, PINK};
  // kind must be 2, 3 or 4, because it indexes the table from 2.
  int ramp = ramps[kind - 2];
  Img c = img_new(32, 32);
  double cx = 15.5, cy = 15.5, r = f == 0 ? 6 : 4;
  double pts[16];
  for (int k = 0; k < 8; ++k) {
    // The points alternate between full radius and 0.35 of it, starting straight up, which makes a
    // four-point star; frame 1 shrinks r from 6 to 4.
    double a = k * kPi / 4 - kPi / 2, rr = (k & 1) ? r * 0.35 : r;
    pts[2 * k] = cx + std::cos(a) * rr;
    pts[2 * k + 1] = cy + std::sin(a) * rr;
  }
  fill_poly(c, pts, 8, R(ramp, 6));
  put(c, 15, 15, kind == 3 ? 253 : (kind == 4 ? 254 : 252));
  put(c, 15, 14, R(ramp, 7));
  outline(c, R(ramp, 2));
  return c;
}

// Curved arrow shown beside the player pressed against a wall: the stage
// will turn toward that wall.
Img wall_mark(int side) {
  Img c = img_new(32, 32);
  // arc around the centre, bright gold with an arrow head
  double cx = 16, cy = 16, r = 10;
  int dir = side == 1 ? -1 : 1;  // wall on the left: counter-clockwise
  for (int k = 0; k <= 20; ++k) {
    // 21 dots from -150 to -20 degrees; dir mirrors x, so side 1 curls the other way.
    double a = (-150 + k * 6.5) * kPi / 180;
    double x = cx + dir * std::cos(a) * r, y = cy + std::sin(a) * r;
    ball(c, x, y, 2.0, 2.0, GOLD, 5, 2);
  }
  double a = (-150 + 20 * 6.5) * kPi / 180;
  double ex = cx + dir * std::cos(a) * r, ey = cy + std::sin(a) * r;
  // The head is symmetric about ex and points straight down, so it needs no mirroring.
  double tip[6] = {ex + dir * 0.0 - 5, ey + 1, ex + 5, ey + 1, ex, ey + 7};
  fill_poly(c, tip, 3, R(GOLD, 6));
  outline(c, OUTLINE);
  return c;
}

}  // namespace

void gen_player() {
  // ri0: the hero; ri1: the same sheet in other clothes
  Img sheet = img_new(256, 32 * 2 * ROW_COUNT);
  // Each frame goes to sheet row facing + 2 * row, the same index the demo cards use to read ri0.
  for (int row = 0; row < ROW_COUNT; ++row)
    for (int facing = 0; facing < 2; ++facing)
      for (int i = 0; i < 8; ++i) blit(sheet, frame(row, i, facing), 32 * i, 32 * (facing + 2 * row));
  emit("image/player/ri0.bmp", sheet);
  int swap[RAMP_COUNT];
  // swap starts as the identity, so only the three ramps set below change.
  for (int i = 0; i < RAMP_COUNT; ++i) swap[i] = i;
  swap[TEAL] = CORAL;
  swap[ORANGE] = OLIVE;
  swap[SKY] = PINK;
  Img alt = sheet;
  ramp_swap(alt, swap);
  emit("image/player/ri1.bmp", alt);

  // Puffs fill row 0 from column 4, and sparks fill row 1. The wall marks sit at y 80, between
  // cell rows, where the demo card reads one. The clear sparks of kinds 2..4 take y 128, 160 and
  // 192 in columns 0 and 1.
  Img fx = img_new(256, 224);
  for (int f = 0; f < 4; ++f) {
    blit(fx, puff(f), 128 + 32 * f, 0);
    blit(fx, star_spark(f, GOLD), 32 * f, 32);
  }
  blit(fx, wall_mark(1), 0, 80);
  blit(fx, wall_mark(2), 32, 80);
  for (int kind = 2; kind <= 4; ++kind)
    for (int f = 0; f < 2; ++f) blit(fx, clear_spark(kind, f), 32 * f, kind * 32 + 64);
  emit("image/player/atkf.bmp", fx);
}
