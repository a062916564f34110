// Stage search: from each resting state of a run, macro moves (walks, jumps with air
// control, turns against a wall, a jump into a turn, a wait) played on the game
// library through the stage runner, keeping the cheapest way to every distinct
// state. Used by the solver and by the atlas's difficulty column.
#pragma once
#include <cstdint>
#include <vector>

enum Goal { GOAL_FAST, GOAL_TURNS, GOAL_SECRET, GOALS };
extern const char* const kGoalName[GOALS];  // "fastest clear", ...

const long kDefaultMegabytes = 512;  // a search's memory budget unless --memory says otherwise

struct Search {
  Goal goal;
  long max_states;
  double max_seconds;
  long max_megabytes;
  double greedy;
  int no_turn;
  int world, stage;
};

// A clear the search found: its codes from the stage start, frames and turns.
struct Found { int ok = 0; std::vector<int32_t> codes; int frames = 0, turns = 0, secret = 0; };

// Searches stage s.world-s.stage (compiled and openable by the runner) for s.goal.
// *states_seen gets the states kept; *why says why the search stopped.
Found ss_search(const Search& s, long* states_seen, const char** why);
