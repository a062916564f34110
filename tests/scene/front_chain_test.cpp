// The whole game as a player meets it, headless on scripted input: logo, title,
// options, the first stage through its demo, the next stage, the ending and back;
// replay play-back of both kinds, the tutorial, the map viewer, a start from the
// stage select, and the two ways to quit — on a tiny world of one-room stages.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kit/function.h"
#include "shell/init.h"
#include "support/front_fixture.h"
#include "support/harness.h"
#include "support/stagefix.h"

namespace {

// A one-room stage: the player starts at the left and a snack waits three cells
// to the right, so holding right for a second clears it.
const char kRoom[] =
    "background 1\n"
    "target 0:10:00 3\n"
    "room\n"
    "##########\n"
    "#........#\n"
    "#@..1....#\n"
    "##########\n";

const char kTutorialRoom[] =
    "background 1\n"
    "room\n"
    "##########\n"
    "#........#\n"
    "#@..1....#\n"
    "##########\n";

// Frames: the walk to the snack; from then until the clear's prompt (the clear
// runs at least 180 frames); from the start of a play-back run to its prompt.
enum { REPLAY_FRAMES = 36000, CODE_RIGHT = 10, WALK_FRAMES = 70, CLEAR_WAIT = 220, PLAYBACK_WAIT = 320 };

// The tiny world: stages 1 and 2 of world 1 (stage 3 has no files, so clearing 2
// leads to the ending) and the tutorial stage with a recorded walk to its snack.
void WriteTinyWorld() {
  WriteFrontFixture();
  ASSERT_TRUE(CompileStage(kRoom, 1, 1));
  ASSERT_TRUE(CompileStage(kRoom, 1, 2));
  ASSERT_TRUE(CompileStage(kTutorialRoom, 0, 1));
  std::vector<int32_t> walk(REPLAY_FRAMES, 0);
  for (int f = 1; f <= WALK_FRAMES; f++) walk[f] = CODE_RIGHT;
  WriteFileBytes("replay/0/replay_data_1.dat", walk.data(), walk.size() * 4);
}

// One step of the player's script: once the scene has been `scene` for `wait`
// frames (counted from the end of the previous step), check() runs and key is held
// for `hold` frames (key -1: nothing is pressed).
struct Step {
  const char* name;
  int scene;
  int wait;
  int key;
  int hold;
  std::function<void()> check;
};

struct Chain {
  std::vector<Step> steps;
  size_t next = 0;
  int count = 0;
  int holding = 0;
  int key = -1;
  std::vector<int> scenes;   // every scene the loop ran, in order
  std::string failed;        // name of the step the run stalled on
};

Chain* s_chain;

void ChainFrame(int, ScriptDevices* dev, void*) {
  Chain& c = *s_chain;
  if (c.scenes.empty() || c.scenes.back() != g_scene) c.scenes.push_back(g_scene);
  for (int k = 0; k < KEY_COUNT; k++) HoldKey(dev, k, false);
  if (c.holding > 0) {
    HoldKey(dev, c.key, true);
    c.holding--;
    return;
  }
  if (c.next >= c.steps.size()) return;
  const Step& s = c.steps[c.next];
  c.count = g_scene == s.scene ? c.count + 1 : 0;
  if (c.count < s.wait) return;
  if (s.check) s.check();
  if (s.key >= 0) {
    c.key = s.key;
    c.holding = s.hold - 1;
    HoldKey(dev, s.key, true);
  }
  c.count = 0;
  c.next++;
}

Step Push(const char* name, int scene, int key, std::function<void()> check = nullptr) {
  return Step{name, scene, 4, key, 1, std::move(check)};
}

std::vector<int32_t> Config() { return ReadInts("save/config"); }

// save/config exists with 4096 bytes; it is then removed so the next path has to
// write it again.
void ConfigWritten(const char* where) {
  EXPECT_EQ(ReadFileBytes("save/config").size(), 4096u) << where;
  remove("save/config");
}

void AddPushes(std::vector<Step>* steps, const char* name, int scene, int key, int times) {
  for (int i = 0; i < times; i++) steps->push_back(Push(name, scene, key));
}

TEST(FrontChain, TheWholeGameFromLogoToEndingAndBack) {
  TestDir dir(false);
  WriteTinyWorld();
  Chain c;
  auto& s = c.steps;
  // Options: quick start on, kept through the exit row.
  AddPushes(&s, "title: to options", SCENE_TITLE, KEY_DOWN, 5);
  s.push_back(Push("title: options", SCENE_TITLE, KEY_OK));
  AddPushes(&s, "options: to quick start", SCENE_OPTION, KEY_DOWN, 3);
  s.push_back(Push("options: quick start on", SCENE_OPTION, KEY_RIGHT));
  AddPushes(&s, "options: to exit", SCENE_OPTION, KEY_UP, 4);
  s.push_back(Push("options: exit", SCENE_OPTION, KEY_OK));
  // Start: stage 1 opens its area's demo, then the stage.
  s.push_back(Push("title: start stage 1", SCENE_TITLE, KEY_OK, [] {
    auto fig = ReadInts("config/config.fig");
    ASSERT_EQ(fig.size(), 1024u);
    EXPECT_EQ(fig[134], 1);
  }));
  s.push_back(Push("demo: go", SCENE_DEMO, KEY_OK, [] {
    auto work = ReadInts("save/work.sav");
    ASSERT_EQ(work.size(), 1024u);
    EXPECT_EQ(work[2], 1);
    EXPECT_EQ(work[3], 1);
    EXPECT_EQ(ReadInts("save/item_wk.sav"), std::vector<int32_t>(1024, 0));
  }));
  s.push_back(Step{"stage 1: walk to the snack", SCENE_ACT, 4, KEY_RIGHT, WALK_FRAMES, nullptr});
  s.push_back(Step{"stage 1: confirm the clear", SCENE_ACT, CLEAR_WAIT, KEY_OK, 1, nullptr});
  s.push_back(Step{"stage 2: walk to the snack", SCENE_ACT, 4, KEY_RIGHT, WALK_FRAMES, [] {
    ConfigWritten("after stage 1");
    auto work = ReadInts("save/work.sav");
    ASSERT_EQ(work.size(), 1024u);
    EXPECT_EQ(work[3], 2) << "the clear names the next stage";
    EXPECT_LT(gameflag[201], 1105959);
    EXPECT_EQ(gameflag[301], 0);
    EXPECT_EQ(ReadFileBytes("replay/1/replay_data_1.dat").size(), 144000u);
    EXPECT_EQ(ReadFileBytes("replay/1/replay_data_j1.dat").size(), 144000u);
    EXPECT_EQ(ReadFileBytes("replay/1/replay_data_w_1.dat").size(), 144000u);
  }});
  s.push_back(Step{"stage 2: confirm the clear", SCENE_ACT, CLEAR_WAIT, KEY_OK, 1, nullptr});
  // No stage 3: the ending, two page turns, then any binding to the title.
  s.push_back(Push("ending: next page", SCENE_ENDING, KEY_Y, [] {
    ConfigWritten("after stage 2");
    EXPECT_EQ(ReadInts("save/work.sav")[3], 3);
  }));
  s.push_back(Push("ending: last page", SCENE_ENDING, KEY_Y));
  s.push_back(Push("ending: leave", SCENE_ENDING, KEY_UP));
  // Replay play-back of stage 1, single-stage mode: best time, then fewest rotations.
  s.push_back(Push("title: stage 2", SCENE_TITLE, KEY_LEFT, [] {
    EXPECT_EQ(gameflag[100], 1) << "ending seen";
    EXPECT_EQ(gameflag[120], 3);
  }));
  s.push_back(Push("title: stage 1", SCENE_TITLE, KEY_LEFT));
  AddPushes(&s, "title: to replay", SCENE_TITLE, KEY_DOWN, 2);
  s.push_back(Push("title: single-stage play-back", SCENE_TITLE, KEY_RIGHT));
  s.push_back(Push("title: best-time replay", SCENE_TITLE, KEY_OK));
  s.push_back(Step{"replay: confirm the clear", SCENE_ACT, PLAYBACK_WAIT, KEY_OK, 1, [] {
    EXPECT_EQ(gameflag[132], 1);
    EXPECT_EQ(gameflag[125], 0);
  }});
  AddPushes(&s, "title: to replay", SCENE_TITLE, KEY_DOWN, 2);
  s.push_back(Push("title: fewest-rotations replay", SCENE_TITLE, KEY_CANCEL, [] {
    ConfigWritten("after the best-time replay");
    EXPECT_EQ(gameflag[120], 1) << "the title restored the replayed stage";
  }));
  s.push_back(Step{"replay: confirm the clear", SCENE_ACT, PLAYBACK_WAIT, KEY_OK, 1, [] {
    EXPECT_EQ(gameflag[125], 1);
  }});
  // The tutorial: world 0's recorded walk.
  AddPushes(&s, "title: to tutorial", SCENE_TITLE, KEY_DOWN, 4);
  s.push_back(Push("title: tutorial", SCENE_TITLE, KEY_OK, [] { ConfigWritten("after the fewest-rotations replay"); }));
  s.push_back(Step{"tutorial: confirm the clear", SCENE_ACT, PLAYBACK_WAIT, KEY_OK, 1, [] {
    auto work = ReadInts("save/work.sav");
    ASSERT_EQ(work.size(), 1024u);
    EXPECT_EQ(work[2], 0);
    EXPECT_EQ(work[3], 1);
  }});
  // The map viewer and back.
  s.push_back(Push("title: to map view", SCENE_TITLE, KEY_DOWN, [] { ConfigWritten("after the tutorial"); }));
  s.push_back(Push("title: map view", SCENE_TITLE, KEY_OK));
  s.push_back(Push("map view: leave", SCENE_ACT, KEY_OK, [] { EXPECT_EQ(gameflag[128], 1); }));
  // Stage select: start stage 2 there; its clear comes back to the stage select.
  AddPushes(&s, "title: to stage select", SCENE_TITLE, KEY_DOWN, 3);
  s.push_back(Push("title: stage select", SCENE_TITLE, KEY_OK, [] { ConfigWritten("after the map viewer"); }));
  s.push_back(Push("stage select: stage 2", SCENE_STAGESELECT, KEY_DOWN));
  s.push_back(Push("stage select: start", SCENE_STAGESELECT, KEY_OK));
  s.push_back(Step{"stage 2: walk to the snack", SCENE_ACT, 4, KEY_RIGHT, WALK_FRAMES, [] {
    EXPECT_EQ(gameflag[129], 1);
    EXPECT_EQ(ReadInts("save/work.sav")[3], 2);
  }});
  s.push_back(Step{"stage 2: confirm the clear", SCENE_ACT, CLEAR_WAIT, KEY_OK, 1, nullptr});
  s.push_back(Push("stage select: back", SCENE_STAGESELECT, KEY_CANCEL, [] { ConfigWritten("after stage select's start"); }));
  // Quit from the title's last row.
  s.push_back(Push("title: to quit", SCENE_TITLE, KEY_UP));
  s.push_back(Push("title: quit", SCENE_TITLE, KEY_OK));

  s_chain = &c;
  ScriptSetJoystick(1);  // the handheld's buttons arrive through joystick 0
  ScriptOnFrame(ChainFrame, nullptr);
  ScriptMaxFrames(20000);
  char arg0[] = "tumblegate";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(SDL_main(1, argv), 0);
  s_chain = nullptr;
  ASSERT_EQ(c.next, c.steps.size()) << "stalled at: " << c.steps[c.next < c.steps.size() ? c.next : 0].name;
  EXPECT_LT(ScriptFrame(), 20000) << "ended by the quit row, not the safety net";
  const std::vector<int> want = {
    SCENE_LOGO, SCENE_TITLE, SCENE_OPTION, SCENE_TITLE, SCENE_DEMO, SCENE_ACT, SCENE_ENDING, SCENE_TITLE,
    SCENE_ACT, SCENE_TITLE, SCENE_ACT, SCENE_TITLE, SCENE_ACT, SCENE_TITLE, SCENE_ACT, SCENE_TITLE,
    SCENE_STAGESELECT, SCENE_ACT, SCENE_STAGESELECT, SCENE_TITLE, SCENE_QUIT,
  };
  EXPECT_EQ(c.scenes, want);
  auto cfg = Config();
  ASSERT_EQ(cfg.size(), 1024u);
  EXPECT_EQ(cfg[40], 10);
  EXPECT_EQ(cfg[134], 1);
  EXPECT_EQ(cfg[100], 1);
  EXPECT_LT(cfg[202], 1105959);
}

// A quit request in the logo, the title or a stage: the config is saved each time.
TEST(FrontChain, QuitRequestInAMenuOrAStageSavesTheConfig) {
  struct Case { int quitAt; std::vector<Press> presses; bool inStage; } cases[] = {
    {100, {}, false},                                   // logo
    {300, {}, false},                                   // title
    {400, {{190, 190, KEY_OK}, {200, 200, KEY_OK}}, true},  // stage 1, after the demo
  };
  for (const auto& c : cases) {
    TestDir dir(false);
    WriteTinyWorld();
    auto presses = c.presses;
    int quitAt = c.quitAt;
#ifdef TG_GP2X
    for (int key : {KEY_START, KEY_L, KEY_R}) presses.push_back({quitAt, quitAt + 100, key});
    quitAt = -1;
#endif
    EXPECT_EQ(RunProgram(presses, quitAt), 0);
    EXPECT_EQ(ScriptFrame(), c.quitAt);
    auto cfg = Config();
    ASSERT_EQ(cfg.size(), 1024u) << c.quitAt;
    EXPECT_EQ(cfg[40], c.inStage ? 4 : 0) << c.quitAt;
    EXPECT_EQ(ReadFileBytes("save/work.sav").size(), c.inStage ? 4096u : 0u) << c.quitAt;
  }
}

}  // namespace
