// Stage solver: searches, frame by frame, for key presses that catch every
// snack of a stage, following the player's movement rules (walking, jumping,
// walls, floors, one-way floors, ceilings, slow cells, pits, turning the stage
// against a wall, launchers, turn panels, hanging items that swing back under
// their anchors and carried snacks). Push blocks, switches and gates are not
// modelled: cells holding them are passed through.
//
//   tg_stagesolve [--no-turn] [--start X,Y] stages/<world>/<n>.txt
//
// Prints which snacks can be caught and, when all can in one run, the key
// script (runs of L, R, J, T or '.' with a frame count; T is the rotate key,
// each turn followed by the frames the stage needs to turn) as the stage tests
// use it. Exit code 0 when every snack can be caught, 1 otherwise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "stagefmt.h"

namespace {

enum { TURN_FRAMES = 18, MAX_SNACKS = 20 };

int tdiv(int a, int b) { return a / b; }  // C++ division truncates toward zero

bool is_wall(int v) { return v >= 100 && v <= 299; }
bool is_ground(int v) { return (v >= 100 && v <= 119) || (v >= 200 && v <= 219) || (v >= 600 && v <= 619); }
bool is_ceiling(int v) { return (v >= 100 && v <= 119) || (v >= 200 && v <= 219); }
bool is_slow(int v) { return v == 318 || v == 319 || v == 418 || v == 419 || v == 718 || v == 719; }

struct Floor { int x, y; bool platform; };

// The stage in its four orientations (q quarter turns counter-clockwise).
struct World {
  std::vector<int32_t> col[4], items[4], snack[4];  // snack: index into snacks, or -1
  std::vector<Floor> floors[4];                     // hanging platforms and blocks
  std::vector<int> snack_cat;                       // category of each snack
  int32_t info[SF_INFO];
};

int rot_index(int idx) {  // cell index after a quarter turn counter-clockwise
  const int k = idx % 100, r = idx / 100;
  if (k >= 75) return idx;
  return 100 * (74 - k) + r;
}

void build(const StageData* st, World* w) {
  memcpy(w->info, st->info, sizeof w->info);
  std::vector<int32_t> ids(SF_GRID, -1);
  for (int i = 0; i < SF_GRID; i++)
    if (st->cell[SF_SNACKS][i] != 0) {
      ids[i] = (int32_t)w->snack_cat.size();
      w->snack_cat.push_back(st->cell[SF_SNACKS][i] / 100);
    }
  w->col[0].assign(st->cell[SF_COLLISION], st->cell[SF_COLLISION] + SF_GRID);
  w->items[0].assign(st->cell[SF_ITEMS], st->cell[SF_ITEMS] + SF_GRID);
  w->snack[0] = ids;
  for (int q = 1; q < 4; q++) {
    w->col[q] = w->col[q - 1];
    w->items[q] = w->items[q - 1];
    w->snack[q] = w->snack[q - 1];
    for (int i = 0; i < SF_GRID; i++) {
      if (i % 100 >= 75) continue;
      const int j = rot_index(i);
      w->col[q][j] = w->col[q - 1][i];
      w->items[q][j] = w->items[q - 1][i];
      w->snack[q][j] = w->snack[q - 1][i];
    }
  }
  // Hanging items settle at their first offset from the anchor of their variant.
  for (int i = 0; i < SF_GRID; i++) {
    const int k = st->cell[SF_ITEMS][i];
    if (k < 201 || k > 499) continue;
    int a = -1;
    for (int j = 0; j < SF_GRID; j++)
      if (st->cell[SF_ITEMS][j] == 100 + k % 100) a = j;
    if (a < 0) continue;
    const int dc = i % 100 - a % 100, dr = i / 100 - a / 100;
    int apos = a, ipos = i;
    for (int q = 0; q < 4; q++) {
      if (q > 0) {
        apos = rot_index(apos);
        ipos = rot_index(ipos);
      }
      const int fc = apos % 100 + dc, fr = apos / 100 + dr;
      if (k < 400) {
        w->floors[q].push_back({32 * fc, 32 * (74 - fr), k < 300});
        continue;
      }
      if (ids[i] < 0 || fc < 0 || fc >= 100 || fr < 0 || fr >= 75) continue;
      w->snack[q][ipos] = -1;
      w->snack[q][100 * fr + fc] = ids[i];
    }
  }
}

int cell_at(const std::vector<int32_t>& g, int c, int r) {
  if (c < 0 || c >= 100 || r < 0 || r >= 75) return 0;
  return g[100 * r + c];
}
int pixel(const std::vector<int32_t>& g, int px, int py) { return cell_at(g, tdiv(px, 32), 74 - tdiv(py, 32)); }

struct P {
  int q, x, y, v, ph, st, push, oe;
};

int item_up(const World& w, const P& p) {
  for (const Floor& f : w.floors[p.q])
    if (f.x < p.x + 22 && p.x + 10 < f.x + 32 && f.y + 27 < p.y + 10 && p.y - 1 < f.y + 32) return f.y + 32;
  return -1;
}
int item_up2(const World& w, const P& p) {
  for (const Floor& f : w.floors[p.q])
    if (!f.platform && f.x < p.x + 22 && p.x + 10 < f.x + 32 && f.y < p.y + 33 && p.y + 20 < f.y + 32) return f.y - 32;
  return -1;
}
bool block_hit(const World& w, const P& p) {
  for (const Floor& f : w.floors[p.q])
    if (!f.platform && f.x < p.x + p.push + 22 && p.x + p.push + 10 < f.x + 32 && f.y < p.y + 27 && p.y + 5 < f.y + 32)
      return true;
  return false;
}

void turn(P* p, int angle) {
  const int cx = p->x + 16, cy = p->y + 16;
  int X, Y;
  if (angle == 90) X = 2400 - cy, Y = cx;
  else X = cy, Y = 2400 - cx;
  p->x = X - 17;
  p->y = Y - 16 + 8;
  p->q = angle == 90 ? (p->q + 1) % 4 : (p->q + 3) % 4;
  p->v = 0;
  p->ph = 0;
  p->st = 0;
}

// One frame: the control step, then the item pass. Returns 0 when the player
// fell into a pit or left the stage, 1 otherwise, 2 after a turn by the rotate
// key, 3 after a turn by a panel.
int step(const World& w, P* p, int dir, bool jump, bool rot) {
  const std::vector<int32_t>& g = w.col[p->q];
  // Vertical physics.
  p->ph = (p->ph + 1) % 10;
  const int cl = tdiv(p->x + 10, 32), cr = tdiv(p->x + 22, 32), fr = 74 - tdiv(p->y - 5, 32);
  const int f1 = cell_at(g, cl, fr), f2 = cell_at(g, cr, fr);
  bool move = true;
  if (p->v == 10) {
    if ((is_ground(f1) || is_ground(f2)) && p->y % 32 == 0) {
      move = false;
    } else if (item_up(w, *p) != -1) {
      p->y = item_up(w, *p);
      move = false;
    } else {
      if (p->st == 0 || p->st == 1) p->st = 21;
      p->v = -1;
      p->ph = 0;
    }
  } else if (p->st == 0 || p->st == 1) {
    p->st = 21;
  }
  if (move) {
    if (p->ph == 0) p->v = (p->v >= 1 && p->v <= 4) ? -1 : (p->v - 2 < -4 ? -4 : p->v - 2);
    int k = 20;
    if (is_slow(f1) || is_slow(f2)) k = p->v > 0 ? 15 : 50;
    p->y += p->v * p->v * p->v / k;
    if (p->y < 2368) {
      if (p->v > 0) {
        if (is_ceiling(pixel(g, p->x + 10, p->y + 32)) || is_ceiling(pixel(g, p->x + 22, p->y + 32))) {
          p->ph = 0;
          p->v = -3;
        } else if (item_up2(w, *p) != -1) {
          p->y = item_up2(w, *p);
          p->ph = 0;
          p->v = -3;
        }
      } else if (is_ground(f1) || is_ground(f2)) {
        p->st = 0;
        p->v = 10;
        p->y = 32 * (75 - fr);
      } else if (item_up(w, *p) != -1) {
        p->st = 0;
        p->v = 10;
        p->y = item_up(w, *p);
      }
    }
    if (p->y <= -14 && w.info[SF_INFO_DOWN_ON] == 0) return 0;
  }
  if (p->v == 10 && item_up(w, *p) != -1) p->y = item_up(w, *p);
  // Walking and walls.
  const int x0 = p->x;
  int side = 0;
  if (dir != 0) {
    if (p->st == 0) p->st = 1;
    else if (p->st == 1 || p->st == 21) p->x += 2 * dir;
  } else if (p->st == 1) {
    p->st = 0;
  }
  if (p->push > 0) p->x += p->push--;
  else if (p->push < 0) p->x += p->push++;
  const int r1 = p->y >= 2368 ? 0 : 74 - tdiv(p->y + 16, 32), r2 = p->y >= 2368 ? 0 : 74 - tdiv(p->y + 5, 32);
  if (p->x != x0) {
    const int left = p->x < x0;
    const int c = tdiv(p->x + (left ? 10 : 22) + p->push, 32);
    if (is_wall(cell_at(g, c, r1)) || is_wall(cell_at(g, c, r2)) || block_hit(w, *p)) {
      p->x = 32 * tdiv(p->x + 16, 32) + (left ? -10 : 9);
      p->push = 0;
      side = left ? 1 : 2;
    }
  }
  if (rot && side) {
    turn(p, side == 1 ? 90 : 270);
    return 2;
  }
  if (jump && p->v == 10) {
    const int c = pixel(g, p->x + 16, p->y + 16);
    if (!((c >= 100 && c <= 119) || (c >= 200 && c <= 219))) {
      p->st = 21;
      p->v = 5;
      p->ph = 0;
    }
  }
  if (p->x < 0) {
    p->x = 0;
    if (w.info[SF_INFO_LEFT_ON] == 1 && p->y <= 460) return 0;
  }
  if (p->x > 3168) {
    p->x = 3168;
    if (w.info[SF_INFO_RIGHT_ON] == 1 && p->y <= 75) return 0;
  }
  if ((p->y <= 0 && w.info[SF_INFO_DOWN_ON]) || (p->y >= 2368 && w.info[SF_INFO_UP_ON])) return 0;
  // Item pass: contact and inner boxes of the items near the player.
  bool touched = false;
  const int c0 = tdiv(p->x, 32), rr0 = 74 - tdiv(p->y, 32);
  for (int c = c0 - 1; c <= c0 + 2; c++)
    for (int r = rr0 - 2; r <= rr0 + 1; r++) {
      const int k = cell_at(w.items[p->q], c, r);
      if (k == 0 || k == 1) continue;
      const int ix = 32 * c, iy = 32 * (74 - r);
      if (ix <= p->x + 22 && p->x + 10 < ix + 32 && iy < p->y + 22 && p->y + 5 < iy + 32) touched = true;
      if (!(ix + 10 <= p->x + 22 && p->x + 10 < ix + 22 && iy + 10 < p->y + 22 && p->y + 5 < iy + 22)) continue;
      if (p->oe == 0) {
        p->oe = 1;
        if (k == 1001 || k == 1002) {
          turn(p, k == 1001 ? 270 : 90);
          p->push = 0;
          return 3;
        }
      }
      if (k == 1003) {
        p->v = 7;
        p->ph = 0;
        p->st = 21;
      } else if (k == 1004) {
        p->push = 20;
      } else if (k == 1006) {
        p->push = -20;
      }
    }
  if (!touched) p->oe = 0;
  return 1;
}

uint32_t caught(const World& w, const P& p) {
  uint32_t m = 0;
  const int c0 = tdiv(p.x, 32), r0 = 74 - tdiv(p.y, 32);
  for (int c = c0 - 1; c <= c0 + 1; c++)
    for (int r = r0 - 1; r <= r0 + 1; r++) {
      if (c < 0 || c >= 100 || r < 0 || r >= 75) continue;
      const int id = w.snack[p.q][100 * r + c];
      if (id < 0) continue;
      const int ex = 32 * c, ey = 32 * (74 - r);
      if (ex + 5 < p.x + 22 && p.x + 10 < ex + 27 && ey + 10 < p.y + 32 && p.y + 5 < ey + 12) m |= 1u << id;
    }
  return m;
}

uint64_t pack(const P& p, uint32_t mask) {
  uint64_t k = (uint64_t)p.q;
  k = k << 12 | (uint64_t)(p.x & 0xfff);
  k = k << 13 | (uint64_t)((p.y + 64) & 0x1fff);
  k = k << 4 | (uint64_t)(p.v + 4);
  k = k << 4 | (uint64_t)p.ph;
  k = k << 2 | (uint64_t)(p.st == 0 ? 0 : p.st == 1 ? 1 : 2);
  k = k << 6 | (uint64_t)(p.push + 20);
  k = k << 1 | (uint64_t)p.oe;
  return k << 20 | mask;
}

struct Node {
  P p;
  uint32_t mask;
  int parent;
  int8_t dir, jump, how;
};

}  // namespace

int main(int argc, char** argv) {
  bool no_turn = false;
  int sx = -1, sy = -1;
  const char* path = nullptr;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--no-turn")) no_turn = true;
    else if (!strcmp(argv[i], "--start") && i + 1 < argc) {
      if (sscanf(argv[++i], "%d,%d", &sx, &sy) != 2) path = nullptr;
    } else path = argv[i];
  }
  if (!path) {
    fprintf(stderr, "usage: %s [--no-turn] [--start X,Y] stages/<world>/<n>.txt\n", argv[0]);
    return 2;
  }
  FILE* f = fopen(path, "rb");
  if (!f) {
    fprintf(stderr, "%s: cannot read\n", path);
    return 2;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  StageData* st = (StageData*)malloc(sizeof(StageData));
  std::string err;
  if (!st || sf_parse(text, st, &err) != 0) {
    fprintf(stderr, "%s: %s\n", path, err.c_str());
    free(st);
    return 2;
  }
  if (!st->present[SF_COLLISION]) {
    printf("%s: no collision layer; the game does not play this stage\n", path);
    free(st);
    return 1;
  }
  World* w = new World;
  build(st, w);
  free(st);
  const int count = (int)w->snack_cat.size();
  if (count > MAX_SNACKS) {
    fprintf(stderr, "%s: more than %d snacks\n", path, MAX_SNACKS);
    delete w;
    return 2;
  }
  // The secret snack only shows up with one normal snack left; it is searched
  // for like the others, and a clear needs the normal ones only.
  uint32_t normal = 0, all = (count == 32) ? ~0u : ((1u << count) - 1);
  for (int i = 0; i < count; i++)
    if (w->snack_cat[i] != 4) normal |= 1u << i;

  P start = {0, 32 * w->info[SF_INFO_START_COL], 32 * w->info[SF_INFO_START_HEIGHT], 10, 0, 0, 0, 0};
  if (sx >= 0) start.x = sx, start.y = sy;
  std::vector<Node> nodes;
  std::unordered_map<uint64_t, int> seen;
  uint32_t start_mask = caught(*w, start);
  nodes.push_back({start, start_mask, -1, 0, 0, 0});
  seen[pack(start, start_mask)] = 0;
  uint32_t reached = start_mask;
  int goal = -1;
  for (size_t head = 0; head < nodes.size() && goal < 0; head++) {
    if ((nodes[head].mask & all) == all) {
      goal = (int)head;
      break;
    }
    const Node cur = nodes[head];
    for (int dir = -1; dir <= 1; dir++)
      for (int jump = 0; jump <= (cur.p.v == 10 ? 1 : 0); jump++)
        for (int rot = 0; rot <= (dir != 0 && !no_turn ? 1 : 0); rot++) {
          P p = cur.p;
          const int how = step(*w, &p, dir, jump != 0, rot != 0);
          if (how == 0 || (rot && how != 2)) continue;
          const uint32_t m = cur.mask | caught(*w, p);
          reached |= m;
          const uint64_t key = pack(p, m);
          if (seen.count(key)) continue;
          seen[key] = (int)nodes.size();
          nodes.push_back({p, m, (int)head, (int8_t)dir, (int8_t)jump, (int8_t)how});
        }
  }
  for (int i = 0; i < count; i++)
    printf("snack %d (category %d): %s\n", i + 1, w->snack_cat[i], (reached >> i) & 1 ? "caught" : "NOT REACHED");
  printf("%zu states searched\n", nodes.size());
  int rc = 1;
  if (goal >= 0) {
    std::vector<std::string> frames;
    for (int i = goal; nodes[i].parent >= 0; i = nodes[i].parent) {
      const Node& nd = nodes[i];
      std::string k;
      if (nd.dir < 0) k += 'L';
      if (nd.dir > 0) k += 'R';
      if (nd.jump) k += 'J';
      if (nd.how == 2) k += 'T';
      // A turn holds the stage for its animation; a panel's turn starts after the frame.
      const int idle = nd.how == 2 ? TURN_FRAMES : nd.how == 3 ? TURN_FRAMES + 1 : 0;
      for (int j = 0; j < idle; j++) frames.push_back(".");
      frames.push_back(k.empty() ? "." : k);
    }
    std::string script;
    for (size_t i = frames.size(); i-- > 0;) {
      size_t run = 1;
      const bool single = frames[i].find_first_of("JT") != std::string::npos;
      while (!single && i > 0 && frames[i - 1] == frames[i]) {
        run++;
        i--;
      }
      script += (script.empty() ? "" : " ") + frames[i] + std::to_string(run);
    }
    printf("script: %s\n", script.c_str());
    rc = 0;
  } else if ((reached & normal) == normal) {
    printf("every snack can be reached, but not all in one run\n");
  }
  delete w;
  return rc;
}
