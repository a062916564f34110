// Stage search: the solver's best-first search over the resting states of a run,
// played on the game library through the stage runner (see stagesearch.h).
#include "stagesearch.h"

#include <chrono>
#include <cstdint>
#include <queue>
#include <unordered_map>

#include "act/act.h"
#include "stagerun.h"

const char* const kGoalName[GOALS] = {"fastest clear", "fewest turns", "clear with the secret snack"};

namespace {


enum {
  SETTLE_MAX = 240,   // idle frames a move may take to come to rest
  TURN_REACH = 6,     // frames a turn move may push before the turn must begin
  TURN_COST = 100000, // a turn outweighs any number of frames in the turns goal
};

// A macro move: for `firstFrames` frames the code `first`, then `then` until
// `total` frames in all, then no keys until the player rests. A jump whose total
// is SETTLE_MAX holds its direction until it lands, not beyond.
struct Move { const char* name; int32_t first; int firstFrames; int32_t then; int total; int turn; };
const Move kMoves[] = {
  {"walk", SR_LEFT, 4, 0, 4, 0},
  {"walk", SR_RIGHT, 4, 0, 4, 0},
  {"walk", SR_LEFT, 12, 0, 12, 0},
  {"walk", SR_RIGHT, 12, 0, 12, 0},
  {"walk", SR_LEFT, 32, 0, 32, 0},
  {"walk", SR_RIGHT, 32, 0, 32, 0},
  {"jump", SR_JUMP, 1, 0, 1, 0},
  {"jump", SR_JUMP + SR_LEFT, 1, SR_LEFT, 6, 0},
  {"jump", SR_JUMP + SR_RIGHT, 1, SR_RIGHT, 6, 0},
  {"jump", SR_JUMP + SR_LEFT, 1, SR_LEFT, 14, 0},
  {"jump", SR_JUMP + SR_RIGHT, 1, SR_RIGHT, 14, 0},
  {"jump", SR_JUMP + SR_LEFT, 1, SR_LEFT, SETTLE_MAX, 0},
  {"jump", SR_JUMP + SR_RIGHT, 1, SR_RIGHT, SETTLE_MAX, 0},
  {"jump", SR_JUMP, 12, SR_LEFT, SETTLE_MAX, 0},   // straight up, then drift
  {"jump", SR_JUMP, 12, SR_RIGHT, SETTLE_MAX, 0},
  {"turn", SR_ROTATE + SR_LEFT, TURN_REACH, 0, TURN_REACH, 1},
  {"turn", SR_ROTATE + SR_RIGHT, TURN_REACH, 0, TURN_REACH, 1},
  {"jump-turn", SR_JUMP + SR_ROTATE + SR_LEFT, 1, SR_ROTATE + SR_LEFT, 24, 1},
  {"jump-turn", SR_JUMP + SR_ROTATE + SR_RIGHT, 1, SR_ROTATE + SR_RIGHT, 24, 1},
  {"wait", 0, 30, 0, 30, 0},
};

struct Node {
  SrState state;
  int parent;                  // -1 at the start
  std::vector<int32_t> codes;  // the codes from the parent to here
  int64_t cost;
  int frames, turns;
};

uint64_t mix(uint64_t h, int64_t v) { return (h ^ static_cast<uint64_t>(v)) * 1099511628211ull; }

// What makes two resting states the same for the search.
uint64_t state_key() {
  uint64_t h = 1469598103934665603ull;
  // Positions are compared coarsely (the player to 4 pixels, items to 8): states
  // that close lead the same way, and exact pixels would multiply the states by
  // every offset a walk can leave between the player and a push block.
  h = mix(h, player[PLAYER_X] >> 2);
  h = mix(h, player[PLAYER_Y] >> 2);
  for (int f : {PLAYER_VSTATE, PLAYER_HP, PLAYER_PUSH}) h = mix(h, player[f]);
  h = mix(h, player[PLAYER_STATE] == PS_DOWN);
  h = mix(h, map_rot_info);
  h = mix(h, sn);
  h = mix(h, secretitemget);
  for (const auto& it : item) {
    if (it[ITEM_ALIVE] != 1) continue;
    h = mix(h, it[ITEM_KIND]);
    h = mix(h, it[ITEM_X] >> 3);
    h = mix(h, it[ITEM_Y] >> 3);
    // A push block's phase counter runs every frame: only whether it rests counts.
    if (it[ITEM_KIND] == ITEM_PUSH_BLOCK) {
      h = mix(h, it[ITEM_STATE] == ITEM_PUSH_RESTING);
      continue;
    }
    for (int f : {ITEM_STATE, ITEM_STATE2}) h = mix(h, it[f]);
    h = mix(h, it[ITEM_SLIDE] > 0);
  }
  for (int i = 0; i < ENEMY_MAX; i++) h = mix(h, enemy[i][ENEMY_ALIVE] == 1 ? i + 1 : 0);
  return h;
}

// The player stands and nothing else is still moving: push blocks rest and no
// hanging item slides back under its anchor.
bool at_rest() {
  if (!sr_grounded()) return false;
  for (const auto& it : item) {
    if (it[ITEM_ALIVE] != 1) continue;
    if (it[ITEM_KIND] == ITEM_PUSH_BLOCK && it[ITEM_STATE] != ITEM_PUSH_RESTING) return false;
    if (it[ITEM_SLIDE] > 0) return false;
  }
  return true;
}

int snacks_left() {
  int n = 0;
  for (const auto& e : enemy)
    if (e[ENEMY_ALIVE] == 1 && e[ENEMY_CATEGORY] != SECRET_CATEGORY) n++;
  return n;
}

int stage_has_secret() {
  for (const auto& e : enemy)
    if (e[ENEMY_ALIVE] == 1 && e[ENEMY_CATEGORY] == SECRET_CATEGORY) return 1;
  return 0;
}



std::vector<int32_t> path_codes(const std::vector<Node>& nodes, int i, const std::vector<int32_t>& tail) {
  std::vector<int32_t> out;
  std::vector<int> chain;
  for (; i >= 0; i = nodes[i].parent) chain.push_back(i);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    out.insert(out.end(), nodes[*it].codes.begin(), nodes[*it].codes.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

}  // namespace

Found ss_search(const Search& s, long* states_seen, const char** why) {
  Found found;
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<Node> nodes;
  std::unordered_map<uint64_t, int64_t> best;  // state key -> cheapest cost seen
  typedef std::pair<double, int> Entry;        // priority, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;

  if (sr_start(s.world, s.stage) != 0) {
    *why = "the stage does not start (no collision layer?)";
    return found;
  }
  const int need_secret = s.goal == GOAL_SECRET;
  if (need_secret && !stage_has_secret()) {
    *why = "the stage has no secret snack";
    return found;
  }
  Node root;
  sr_save(&root.state);
  root.parent = -1;
  root.cost = 0;
  root.frames = root.turns = 0;
  nodes.push_back(std::move(root));
  best[state_key()] = 0;
  open.push({0.0, 0});
  *why = "every reachable state was searched";

  std::vector<int32_t> codes;
  long expanded = 0;
  // Bytes of the nodes, with their entries in the open queue and the best-cost map.
  size_t node_bytes = 0;
  const size_t kPerNode = sizeof(Node) + sizeof(Entry) + 64;
  const size_t max_bytes = static_cast<size_t>(s.max_megabytes) << 20;
  while (!open.empty()) {
    const Entry top = open.top();
    open.pop();
    const int ni = top.second;
    if ((long)nodes.size() >= s.max_states) {
      *why = "the state budget ran out";
      break;
    }
    if (node_bytes + nodes.capacity() * sizeof(Node) + sr_pool_bytes() >= max_bytes) {
      *why = "the memory budget ran out";
      break;
    }
    if ((++expanded & 63) == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() > s.max_seconds) {
      *why = "the time budget ran out";
      break;
    }
    for (const Move& m : kMoves) {
      if (m.turn && s.no_turn) continue;
      sr_load(nodes[ni].state);
      const int hp = player[PLAYER_HP];
      const int turns0 = Jump_counts;
      codes.clear();
      bool dead = false, done = false, turned = false;
      int32_t prev = nodes[ni].codes.empty() ? 0 : nodes[ni].codes.back();
      for (int f = 0; f < m.total + SETTLE_MAX; f++) {
        if ((f >= m.total || (m.total == SETTLE_MAX && f > m.firstFrames)) && at_rest()) break;
        int32_t c = f < m.firstFrames ? m.first : f < m.total ? m.then : 0;
        if (m.turn && turned && f >= 1) c = 0;  // the turn has begun: let go
        c = sr_with_push(c, prev);
        prev = c;
        codes.push_back(c);
        sr_step(c);
        if (sn == SN_ROTATE) turned = true;
        if (sr_cleared()) {
          done = true;
          break;
        }
        if (!sr_playing() || player[PLAYER_HP] < hp || player[PLAYER_STATE] == PS_DOWN) {
          dead = true;
          break;
        }
      }
      if (dead || (m.turn && !turned)) continue;
      const int frames = nodes[ni].frames + static_cast<int>(codes.size());
      const int turns = Jump_counts > turns0 ? nodes[ni].turns + (Jump_counts - turns0) : nodes[ni].turns;
      if (done) {
        if (need_secret && !secretitemget) continue;
        const int64_t cost = s.goal == GOAL_TURNS ? int64_t(turns) * TURN_COST + frames : frames;
        const int64_t have = !found.ok ? INT64_MAX
                             : s.goal == GOAL_TURNS ? int64_t(found.turns) * TURN_COST + found.frames
                                                    : found.frames;
        if (cost < have) {
          found.ok = 1;
          found.codes = path_codes(nodes, ni, codes);
          found.frames = frames;
          found.turns = turns;
          found.secret = secretitemget;
        }
        continue;
      }
      if (need_secret && snacks_left() == 0) continue;
      const int64_t cost = s.goal == GOAL_TURNS ? int64_t(turns) * TURN_COST + frames : frames;
      const uint64_t key = state_key();
      auto it = best.find(key);
      if (it != best.end() && it->second <= cost) continue;
      best[key] = cost;
      Node n;
      sr_save(&n.state);
      n.parent = ni;
      n.codes = codes;
      n.cost = cost;
      n.frames = frames;
      n.turns = turns;
      node_bytes += kPerNode + (n.state.packed.capacity() + n.codes.capacity()) * sizeof(int32_t);
      nodes.push_back(std::move(n));
      open.push({static_cast<double>(cost) + s.greedy * 60.0 * snacks_left(), static_cast<int>(nodes.size() - 1)});
    }
    // Uniform cost: once the cheapest open state costs more than the clear found,
    // nothing cheaper can follow (with no greedy weighting).
    if (found.ok && !open.empty()) {
      const int64_t have = s.goal == GOAL_TURNS ? int64_t(found.turns) * TURN_COST + found.frames : found.frames;
      if (s.greedy > 0 || nodes[open.top().second].cost >= have) {
        *why = "the clear found is the cheapest left";
        break;
      }
    }
  }
  *states_seen = static_cast<long>(nodes.size());
  return found;
}
