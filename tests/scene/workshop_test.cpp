// The workshop through its own input: the real scene loop on the scripted seam, with
// the built pictures. A stage is built with the keys, test-played in the real action
// stage and cleared, which proves it; it is listed and played from MY STAGES with its
// own records; an edit clears the proof; hand-written files with errors are reported
// with their line; a share whose run does not clear is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "scenes/workshop.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/harness.h"
#include "support/settings_support.h"

namespace {

// The editor's keys are the bound rotate, jump and pause keys (set from the flag
// table once the program has started, so the handheld's bindings are used there).
int PLACE = KEY_A, ERASE = KEY_Y, MENU = KEY_X;

// A script of steps: each waits until its condition holds, then holds its keys for
// `hold` frames and releases them for one frame.
struct Step {
  std::function<bool()> ready;
  std::vector<int> keys;
  int hold;
  std::function<void()> then;  // run when the step is done (a screenshot, a check)
};

struct Driver {
  std::vector<Step> steps;
  size_t at = 0;
  int phase = 0;  // 0 waiting, >0 frames held so far, -1 released
  int doneFrame = -1;
};
Driver* s_drv;

bool always() { return true; }
bool editing() { return g_scene == SCENE_WORKSHOP; }
bool playing() { return g_scene == SCENE_ACT && sn == SN_PLAY; }
bool clear_waits() { return g_scene == SCENE_ACT && sn == SN_CLEAR && demo[0] >= 180; }

void drive(int frame, ScriptDevices* dev, void*) {
  Driver& d = *s_drv;
  for (int k = 0; k < KEY_COUNT; k++) HoldKey(dev, k, false);
  if (d.at >= d.steps.size()) {
    if (d.doneFrame < 0) d.doneFrame = frame;
    if (frame == d.doneFrame + 3) ScriptQuitAt(frame + 1);
    return;
  }
  Step& s = d.steps[d.at];
  if (getenv("TG_WS_TRACE") && frame % 1000 == 0) fprintf(stderr, "frame %d: step %zu phase %d scene %d sn %d\n", frame, d.at, d.phase, g_scene, sn);
  if (d.phase == 0 && !s.ready()) return;
  if (d.phase >= 0 && d.phase < s.hold) {
    for (int k : s.keys) HoldKey(dev, k, true);
    d.phase++;
    return;
  }
  if (s.then) s.then();
  if (getenv("TG_WS_TRACE")) fprintf(stderr, "step %zu done at frame %d (scene %d, sn %d)\n", d.at, frame, g_scene, sn);
  d.phase = 0;
  d.at++;
}

// Steps helpers.
void tap(Driver* d, std::vector<int> keys, int hold = 1, std::function<bool()> when = always) {
  d->steps.push_back({when, keys, hold, nullptr});
}
void taps(Driver* d, int key, int n) {
  for (int i = 0; i < n; i++) tap(d, {key});
}
void then(Driver* d, std::function<void()> f) { d->steps.push_back({always, {}, 0, f}); }

// Screenshots for a person to look at: TG_WS_SHOTS=folder writes PPM pictures.
void shot(const char* name) {
  const char* dir = getenv("TG_WS_SHOTS");
  if (!dir) return;
  std::vector<char> bmp = ReadFileBytes("image/color.bmp");
  if (bmp.size() < 54 + 1024) return;
  std::string path = std::string(dir) + "/" + name + ".ppm";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fprintf(f, "P6\n%d %d\n255\n", SCREEN_W, SCREEN_H);
  for (int y = 0; y < SCREEN_H; y++)
    for (int x = 0; x < SCREEN_W; x++) {
      int i = ScreenPixel(x, y);
      if (i < 0) i = 0;
      const unsigned char* p = reinterpret_cast<const unsigned char*>(bmp.data()) + 54 + 4 * i;
      fputc(p[2], f), fputc(p[1], f), fputc(p[0], f);
    }
  fclose(f);
}

void run(Driver* d, int maxFrames = 20000, int scene = SCENE_WORKSHOP) {
  s_drv = d;
  ScriptQuitAt(-1);  // a quit of an earlier run (the handheld's chord stays held) ends this one not
  ScriptOnFrame(drive, nullptr);
  ScriptMaxFrames(maxFrames);
  g_scene = scene;
  scenemanager();
  s_drv = nullptr;
}

std::string read_text(const std::string& path) {
  std::vector<char> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

bool exists(const std::string& path) {
  struct stat sb;
  return stat(path.c_str(), &sb) == 0;
}

class Workshop : public ::testing::Test {
 protected:
  TestDir dir;
  void SetUp() override {
    StartProgram();
    PLACE = gameflag[GF_BIND_ROTATE];
    ERASE = gameflag[GF_BIND_JUMP];
    MENU = gameflag[GF_BIND_PAUSE];
    gameflag[GF_QUICK_START] = 1;
  }
  void TearDown() override { TearDownProgram(); }
};

// From the list: open slot 1 (a new stage: a room with the start at column 2 of its
// floor), choose the snacks group (three groups up from the walls), walk the cursor
// four cells right and place a snack there.
void build_first_stage(Driver* d) {
  tap(d, {PLACE});
  for (int i = 0; i < 3; i++) tap(d, {MENU, KEY_UP}, 2);
  taps(d, KEY_RIGHT, 4);
  tap(d, {PLACE});
  then(d, [] { shot("ws_built"); });
}

// The menu's first row plays the stage; walking right catches the snack; the clear
// waits for OK, and the workshop comes back.
void test_play_and_clear(Driver* d) {
  tap(d, {MENU});
  then(d, [] { shot("ws_menu"); });
  tap(d, {PLACE});
  then(d, [] { shot("ws_testplay"); });
  tap(d, {KEY_RIGHT}, 150, playing);
  tap(d, {KEY_OK}, 1, clear_waits);
  then(d, [] { shot("ws_proven"); });
  tap(d, {}, 10, editing);  // the action stage's last frames, then the workshop
  tap(d, {PLACE});           // closes the "proven" message
}

// Holds keys for n frames in play (the action stage running), then lets go.
void play_keys(Driver* d, std::vector<int> keys, int n) { tap(d, keys, n, playing); }

// Test-plays the stage open in the editor with `moves`, waits for the clear and
// comes back to the editor past the "proven" message.
void prove(Driver* d, const std::function<void(Driver*)>& moves, const char* name) {
  tap(d, {MENU});
  tap(d, {PLACE});
  moves(d);
  tap(d, {KEY_OK}, 1, clear_waits);
  tap(d, {}, 10, editing);
  then(d, [name] { shot(name); });
  tap(d, {PLACE});
}

void to_list(Driver* d) {
  tap(d, {MENU});
  tap(d, {KEY_UP});
  tap(d, {PLACE});
}

void fill(Driver* d, int right, int up) {
  tap(d, {MENU});
  taps(d, KEY_DOWN, 4);
  tap(d, {PLACE});
  taps(d, KEY_RIGHT, right);
  taps(d, KEY_UP, up);
  tap(d, {PLACE});
}

// Three stages made with the editor's keys alone and proven by clearing them:
// a ledge to jump onto, a plank to jump through, and a room turned against its wall.
TEST_F(Workshop, ThreeStagesMadeWithTheEditorAreProven) {
  Driver d;
  // 1 Ledge: a block two cells high filled as a rectangle, the snack on top.
  tap(&d, {PLACE});
  taps(&d, KEY_RIGHT, 6);
  fill(&d, 4, 1);
  for (int i = 0; i < 3; i++) tap(&d, {MENU, KEY_UP}, 2);
  taps(&d, KEY_LEFT, 2);
  taps(&d, KEY_UP, 1);
  tap(&d, {PLACE});
  then(&d, [] { shot("stage1_built"); });
  // The name, from the menu: the first letter one step back, M to L.
  tap(&d, {MENU});
  taps(&d, KEY_DOWN, 5);
  tap(&d, {PLACE});
  tap(&d, {KEY_UP});
  then(&d, [] { shot("stage1_name"); });
  tap(&d, {PLACE});
  prove(&d, [](Driver* d) {
    play_keys(d, {KEY_RIGHT}, 75);
    play_keys(d, {KEY_RIGHT, ERASE}, 25);
    play_keys(d, {KEY_RIGHT}, 60);
    then(d, [] { shot("stage1_play"); });
  }, "stage1_proven");
  to_list(&d);
  // 2 Plank: a one-way plank one cell over the floor, jumped through from below.
  tap(&d, {KEY_DOWN});
  tap(&d, {PLACE});
  tap(&d, {MENU, KEY_DOWN}, 2);
  taps(&d, KEY_RIGHT, 5);
  taps(&d, KEY_UP, 1);
  fill(&d, 4, 0);
  for (int i = 0; i < 4; i++) tap(&d, {MENU, KEY_UP}, 2);
  taps(&d, KEY_LEFT, 2);
  taps(&d, KEY_UP, 1);
  tap(&d, {PLACE});
  then(&d, [] { shot("stage2_built"); });
  prove(&d, [](Driver* d) {
    play_keys(d, {KEY_RIGHT}, 80);
    play_keys(d, {ERASE}, 20);
    play_keys(d, {KEY_RIGHT}, 30);
    then(d, [] { shot("stage2_play"); });
  }, "stage2_proven");
  to_list(&d);
  // 3 Corner: the snack high in the far corner, brought down by turning the room
  // against its right wall; the view is turned to check where it lands.
  taps(&d, KEY_DOWN, 1);
  tap(&d, {PLACE});
  for (int i = 0; i < 3; i++) tap(&d, {MENU, KEY_UP}, 2);
  taps(&d, KEY_RIGHT, 16);
  taps(&d, KEY_UP, 7);
  tap(&d, {PLACE});
  tap(&d, {MENU});
  taps(&d, KEY_DOWN, 6);
  tap(&d, {PLACE});
  tap(&d, {ERASE});
  then(&d, [] { shot("stage3_view"); });
  tap(&d, {MENU});
  taps(&d, KEY_DOWN, 6);
  for (int i = 0; i < 3; i++) tap(&d, {PLACE});
  tap(&d, {ERASE});
  prove(&d, [](Driver* d) {
    play_keys(d, {KEY_RIGHT, PLACE}, 262);
    then(d, [] { shot("stage3_play"); });
    play_keys(d, {KEY_RIGHT}, 150);
  }, "stage3_proven");
  to_list(&d);
  for (int i = 0; i < 5; i++) tap(&d, {}, 1);
  then(&d, [] { shot("three_listed"); });
  run(&d, 60000);
  EXPECT_EQ(d.at, d.steps.size()) << "the script stopped at step " << d.at;
  for (int n = 1; n <= 3; n++) {
    std::string name, err;
    EXPECT_EQ(ws_status(n, &name, &err), WS_PROVEN) << n << " " << err;
    EXPECT_EQ(name, n == 1 ? "Ly stage 1" : "My stage " + std::to_string(n));
  }
}

TEST_F(Workshop, BuiltStageIsProvenByClearingListedAndPlayedFromMyStages) {
  Driver d;
  build_first_stage(&d);
  test_play_and_clear(&d);
  int proven_after_play = 0;
  then(&d, [&] { proven_after_play = exists("workshop/1.keys"); });
  // Back to the list, over to MY STAGES, and play it: a record of its own.
  tap(&d, {MENU});
  taps(&d, KEY_UP, 1);  // the last menu row: back to the list
  tap(&d, {PLACE});
  tap(&d, {KEY_RIGHT}, 1, [] { return g_scene == SCENE_WORKSHOP; });
  for (int i = 0; i < 60; i++)  // the list learns the states, one slot a frame tap(&d, {}, 1);
  then(&d, [] { shot("ws_mystages"); });
  tap(&d, {PLACE});
  tap(&d, {KEY_RIGHT}, 150, playing);
  tap(&d, {KEY_OK}, 1, clear_waits);
  tap(&d, {}, 10, editing);
  then(&d, [] { shot("ws_mystages_after"); });
  run(&d);

  EXPECT_EQ(d.at, d.steps.size()) << "the script stopped at step " << d.at;
  EXPECT_TRUE(proven_after_play);
  std::string text = read_text("workshop/1.txt");
  StageData* st = new StageData;
  std::string err;
  ASSERT_EQ(ws_compile(text, st, &err), 0) << err;
  EXPECT_EQ(st->cell[SF_SNACKS][73 * SF_COLS + 6], 100) << text;
  EXPECT_EQ(st->info[SF_INFO_START_COL], 2);
  delete st;
  std::string name;
  EXPECT_EQ(ws_status(1, &name, &err), WS_PROVEN);
  EXPECT_EQ(name, "My stage 1");
  // Played from MY STAGES: its records sit in the workshop's range, the worlds' stay empty.
  EXPECT_LT(gameflag[GF_WS_BEST_TIME + 1], 1105959);
  EXPECT_EQ(gameflag[GF_WS_FEWEST_ROT + 1], 0);
  EXPECT_EQ(gameflag[GF_BEST_TIME + 1], 1105959);
  EXPECT_EQ(gameflag[GF_STAGE], 1);
}

TEST_F(Workshop, TestPlayKeepsNoRecordAndAnEditClearsTheProof) {
  Driver d;
  build_first_stage(&d);
  test_play_and_clear(&d);
  int proven = 0, cursor_ok = 0;
  then(&d, [&] { proven = exists("workshop/1.keys"); });
  tap(&d, {KEY_UP});  // one cell up from the snack, where the cursor was left
  tap(&d, {ERASE});
  then(&d, [&] { cursor_ok = read_text("workshop/1.txt").find('1') != std::string::npos; });
  for (int i = 0; i < 4; i++) tap(&d, {MENU, KEY_DOWN}, 2);  // palette: from the snacks round to the planks
  tap(&d, {PLACE});
  run(&d);
  EXPECT_EQ(d.at, d.steps.size());
  EXPECT_TRUE(proven);
  EXPECT_TRUE(cursor_ok);
  EXPECT_FALSE(exists("workshop/1.keys")) << "an edit must clear the proof";
  std::string name, err;
  EXPECT_EQ(ws_status(1, &name, &err), WS_UNPROVEN);
  EXPECT_EQ(gameflag[GF_WS_BEST_TIME + 1], 1105959) << "test-play keeps no record";
  EXPECT_EQ(gameflag[GF_WS_FEWEST_ROT + 1], 99);
  // The plank sits one cell above the snack: column 6, row 72.
  StageData* st = new StageData;
  ASSERT_EQ(ws_compile(read_text("workshop/1.txt"), st, &err), 0);
  EXPECT_EQ(st->cell[SF_COLLISION][72 * SF_COLS + 6], 600);
  delete st;
}

TEST_F(Workshop, RulesAreCheckedBeforeTestPlayAndUndoRedoWalkTheEdits) {
  Driver d;
  tap(&d, {PLACE});  // a new stage: no snack yet
  tap(&d, {MENU});
  tap(&d, {PLACE});  // test play: refused with the reasons
  int still_editing = 0;
  then(&d, [&] { still_editing = g_scene == SCENE_WORKSHOP; shot("ws_rules"); });
  tap(&d, {PLACE});
  // A ring (hanging group, six groups down) with no hanging item.
  for (int i = 0; i < 6; i++) tap(&d, {MENU, KEY_DOWN}, 2);
  taps(&d, KEY_UP, 3);
  tap(&d, {PLACE});
  tap(&d, {MENU, PLACE}, 2);  // undo
  std::string after_undo, after_redo;
  then(&d, [&] { after_undo = read_text("workshop/1.txt"); });
  tap(&d, {MENU, ERASE}, 2);  // redo
  then(&d, [&] { after_redo = read_text("workshop/1.txt"); });
  run(&d);
  EXPECT_EQ(d.at, d.steps.size());
  EXPECT_TRUE(still_editing);
  std::vector<WsProblem> problems;
  StageData* st = new StageData;
  std::string err;
  const int ring = 70 * SF_COLS + 2;
  ASSERT_EQ(ws_compile(after_undo, st, &err), 0);
  EXPECT_EQ(st->cell[SF_ITEMS][ring], 0);
  ASSERT_EQ(ws_compile(after_redo, st, &err), 0);
  EXPECT_EQ(st->cell[SF_ITEMS][ring], 101);
  ASSERT_EQ(ws_check(st, &problems), 2);
  EXPECT_EQ(problems[0].text, "no snack: a stage is cleared by catching its snacks");
  EXPECT_EQ(problems[1].text, "a ring without a hanging item");
  delete st;
}

TEST_F(Workshop, HandWrittenStagesCompileOrShowTheirErrorLine) {
  mkdir("workshop", 0755);
  const std::string good = "# By hand\nroom 0 70\n#####\n#@.1#\n#####\n";
  WriteFileBytes("workshop/2.txt", good.data(), good.size());
  const std::string bad = "# Broken\nstart 2 1\nroom 0 70\n#####\n#.X.#\n";
  WriteFileBytes("workshop/3.txt", bad.data(), bad.size());
  std::string name, err;
  EXPECT_EQ(ws_status(2, &name, &err), WS_UNPROVEN);
  EXPECT_EQ(name, "By hand");
  EXPECT_EQ(ws_status(3, &name, &err), WS_ERROR);
  EXPECT_EQ(err, "line 5: unknown cell character 'X' in column 3");
  // In the game: the list says ERROR and opening it shows the line; it is not opened.
  Driver d;
  taps(&d, KEY_DOWN, 2);
  for (int i = 0; i < 5; i++) tap(&d, {}, 1);
  tap(&d, {PLACE});
  int refused = 0;
  then(&d, [&] { refused = g_scene == SCENE_WORKSHOP; shot("ws_error"); });
  run(&d);
  EXPECT_TRUE(refused);
  EXPECT_EQ(read_text("workshop/3.txt"), bad) << "a broken file is never rewritten";
}

TEST_F(Workshop, SharesRoundTripAndARunThatDoesNotClearIsRefused) {
  mkdir("workshop", 0755);
  const std::string stage = "# Shared\nroom 0 70\n#######\n#@...1#\n#######\n";
  WriteFileBytes("workshop/4.txt", stage.data(), stage.size());
  WriteFileBytes("workshop/4.keys", "R:80\n", 5);
  std::string file, code, err;
  ASSERT_TRUE(ws_export(4, &file, &code, &err)) << err;
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_LT(code.size(), 600u);
  int n = -1;
  ASSERT_TRUE(ws_import(code, &n, &err)) << err;
  EXPECT_EQ(n, 1);
  EXPECT_EQ(read_text("workshop/1.txt"), stage);
  std::string name;
  EXPECT_EQ(ws_status(1, &name, &err), WS_PROVEN);
  n = -1;
  ASSERT_TRUE(ws_import("https://example.invalid/play#stage=" + code, &n, &err)) << err;
  EXPECT_EQ(n, 2);

  // A run that walks left never reaches the snack: refused, nothing written.
  std::string bad = file;
  bad.replace(bad.find("run R:80"), 8, "run L:80");
  n = -1;
  EXPECT_FALSE(ws_import(bad, &n, &err));
  EXPECT_NE(err.find("does not clear"), std::string::npos) << err;
  EXPECT_FALSE(exists("workshop/3.txt"));
  EXPECT_FALSE(exists("workshop/3.keys"));
  // Malformed codes and files are refused with words.
  for (const char* junk : {"TG1", "TG1@@@@", "hello", "tumblegate-share 1\nrun R:1\n"}) {
    EXPECT_FALSE(ws_import(junk, &n, &err)) << junk;
    EXPECT_FALSE(err.empty());
  }
  EXPECT_FALSE(exists("workshop/3.txt"));
}

// A stage shared as a page link reaches the game as stage-link.txt: the title hands
// it to the workshop, which imports it (its run checked) and plays it at once; back in
// MY STAGES, C shares it as a file and a code. A link that does not hold a stage is
// refused with the reason written back for the page.
TEST_F(Workshop, LinkedStageIsImportedAndPlayedFromTheTitleAndSharedFromTheList) {
  mkdir("workshop", 0755);
  const std::string stage = "# Shared\nroom 0 70\n#######\n#@...1#\n#######\n";
  WriteFileBytes("workshop/4.txt", stage.data(), stage.size());
  WriteFileBytes("workshop/4.keys", "R:80\n", 5);
  std::string file, code, err;
  ASSERT_TRUE(ws_export(4, &file, &code, &err)) << err;
  WriteFileBytes(kStageLinkFile, code.data(), code.size());
  Driver d;
  tap(&d, {KEY_RIGHT}, 100, playing);
  tap(&d, {KEY_OK}, 1, clear_waits);
  tap(&d, {}, 10, editing);
  tap(&d, {MENU});
  then(&d, [] { shot("ws_shared"); });
  run(&d, 20000, SCENE_TITLE);
  EXPECT_EQ(d.at, d.steps.size()) << "the script stopped at step " << d.at;
  EXPECT_EQ(read_text("workshop/1.txt"), stage);
  EXPECT_FALSE(exists(kStageLinkFile));
  EXPECT_LT(gameflag[GF_WS_BEST_TIME + 1], 1105959) << "played from MY STAGES, it keeps a record";
  EXPECT_EQ(read_text("workshop/1-share.txt"), read_text(kStageShareFile));
  EXPECT_EQ(read_text("workshop/1-code.txt").compare(0, 3, "TG1"), 0);
  int n = 0;
  EXPECT_TRUE(ws_import(read_text("workshop/1-code.txt"), &n, &err)) << err;

  WriteFileBytes(kStageLinkFile, "TG1junk", 7);
  Driver refused;
  tap(&refused, {}, 10, editing);
  then(&refused, [] { shot("ws_link_refused"); });
  run(&refused, 20000, SCENE_TITLE);
  EXPECT_EQ(refused.at, refused.steps.size());
  EXPECT_NE(read_text(kStageLinkWhyFile).find("refused"), std::string::npos);
}

// The settings command is not built for the handheld.
#if defined(TG_SETTINGS_TOOL) && !defined(TG_GP2X)
TEST(WorkshopSettings, ListsExportsAndImportsWithTheGamesOwnChecks) {
  TestDir dir;
  mkdir("workshop", 0755);
  const std::string stage = "# Shared\nroom 0 70\n#######\n#@...1#\n#######\n";
  WriteFileBytes("workshop/4.txt", stage.data(), stage.size());
  WriteFileBytes("workshop/4.keys", "R:80\n", 5);
  WriteFileBytes("workshop/5.txt", stage.data(), stage.size());
  WriteFileBytes("workshop/5.keys", "L:80\n", 5);  // a run that misses the snack
  const std::string bad = "# Broken\nstart 2 1\nroom 0 70\n#####\n#.X.#\n";
  WriteFileBytes("workshop/6.txt", bad.data(), bad.size());
  std::string out;
  ASSERT_EQ(Settings("workshop", &out), 0) << out;
  EXPECT_NE(out.find(" 4  Shared"), std::string::npos) << out;
  EXPECT_NE(out.find("proven\n 5"), std::string::npos) << out;
  EXPECT_NE(out.find("not proven\n 6"), std::string::npos) << out;
  EXPECT_NE(out.find("line 5: unknown cell character 'X' in column 3"), std::string::npos) << out;

  ASSERT_EQ(Settings("workshop export 4 shared.txt", &out), 0) << out;
  const std::string code = out.substr(0, out.find('\n'));
  EXPECT_EQ(code.compare(0, 3, "TG1"), 0) << out;
  EXPECT_NE(Settings("workshop export 5", &out), 0);
  EXPECT_NE(out.find("not proven"), std::string::npos) << out;

  ASSERT_EQ(Settings("workshop import shared.txt", &out), 0) << out;
  EXPECT_NE(out.find("stored as workshop stage 1"), std::string::npos) << out;
  ASSERT_EQ(Settings("workshop import " + code, &out), 0) << out;
  EXPECT_NE(out.find("stored as workshop stage 2"), std::string::npos) << out;
  EXPECT_EQ(read_text("workshop/2.txt"), stage);

  std::string refused = read_text("shared.txt");
  refused.replace(refused.find("run R:80"), 8, "run L:80");
  WriteFileBytes("refused.txt", refused.data(), refused.size());
  EXPECT_EQ(Settings("workshop import refused.txt", &out), 1);
  EXPECT_NE(out.find("does not clear"), std::string::npos) << out;
  EXPECT_FALSE(exists("workshop/3.txt"));
  EXPECT_EQ(Settings("workshop import", &out), 2);
}
#endif

}  // namespace
