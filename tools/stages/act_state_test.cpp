// The action stage's saved state, on a shipped stage and its shipped run played by
// the real engine: a state saved at a frame and loaded after other play (turns,
// jumps, pushes) goes on exactly as the run went on without the detour, in every
// array of the state, in the replay codes recorded and on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "act/act.h"
#include "act/act_state.h"
#include "kit/function.h"
#include "stagerun.h"

namespace {

enum { SCREEN_W = 320, SCREEN_H = 240, AFTER = 200, DETOUR = 150, SEED = 7 };

struct Snapshot {
  std::vector<uint8_t> state;
  std::vector<int32_t> replay;  // the codes up to the current frame
  std::vector<int> screen;
};

Snapshot take() {
  Snapshot s;
  s.state.resize(act_state_size());
  act_state_save(s.state.data());
  s.replay.assign(replay, replay + (replay_time > 0 && replay_time < REPLAY_MAX ? replay_time : 0));
  for (int y = 0; y < SCREEN_H; y++)
    for (int x = 0; x < SCREEN_W; x++) s.screen.push_back(ScreenPixel(x, y));
  return s;
}

// Plays codes [from, from + n) of the run; sparks take their angles from rand().
void play(const std::vector<int32_t>& codes, size_t from, size_t n) {
  srand(SEED);
  for (size_t i = from; i < from + n && sr_playing(); i++) sr_step(i < codes.size() ? codes[i] : 0);
}

// Other play than the run's: random keys, held for a few frames each, turns included.
void detour() {
  static const int32_t kKeys[] = {SR_LEFT, SR_RIGHT, SR_LEFT + SR_JUMP, SR_RIGHT + SR_ROTATE,
                                  SR_LEFT + SR_ROTATE, SR_JUMP, 0};
  int32_t prev = 0;
  for (int i = 0; i < DETOUR && sr_playing(); i++) {
    const int32_t code = kKeys[(i / 8 * 5 + i / 3) % (sizeof kKeys / sizeof kKeys[0])];
    sr_step(sr_with_push(code, prev));
    prev = code;
  }
}

class ActState : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(sr_open(TG_RUNTIME_DIR, 1, 0), 0); }
  static void TearDownTestSuite() { sr_close(); }
};

TEST_F(ActState, LoadedStateReplaysAsTheStraightRun) {
  std::vector<std::string> scripts;
  ASSERT_TRUE(sr_read_keys(TG_STAGES_DIR "/1/15.keys", &scripts));
  std::vector<int32_t> codes;
  ASSERT_TRUE(sr_parse_script(scripts.at(0), &codes));
  // Saved in plain walking, in the frame a turn begins, halfway through a turn and
  // just before the clear.
  for (size_t at : {size_t{100}, size_t{372}, size_t{380}, codes.size() - 120}) {
    SCOPED_TRACE(at);
    ASSERT_EQ(sr_start(1, 15), 0);
    play(codes, 0, at);
    ASSERT_TRUE(sr_playing());
    std::vector<uint8_t> saved(act_state_size());
    act_state_save(saved.data());
    play(codes, at, AFTER);
    const Snapshot straight = take();

    detour();
    act_state_load(saved.data());
    play(codes, at, AFTER);
    const Snapshot again = take();

    EXPECT_TRUE(straight.state == again.state);
    EXPECT_EQ(straight.replay, again.replay);
    EXPECT_TRUE(straight.screen == again.screen);
  }
}

// The solver's packed states go through the same image: a state loaded from the
// pool after a detour matches the straight run.
TEST_F(ActState, SolverStatesRoundTrip) {
  std::vector<std::string> scripts;
  ASSERT_TRUE(sr_read_keys(TG_STAGES_DIR "/1/15.keys", &scripts));
  std::vector<int32_t> codes;
  ASSERT_TRUE(sr_parse_script(scripts.at(0), &codes));
  ASSERT_EQ(sr_start(1, 15), 0);
  play(codes, 0, 372);
  SrState saved;
  sr_save(&saved);
  play(codes, 372, AFTER);
  const Snapshot straight = take();
  detour();
  sr_load(saved);
  play(codes, 372, AFTER);
  EXPECT_TRUE(straight.state == take().state);
}

}  // namespace
