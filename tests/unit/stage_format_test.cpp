// Stage source format: the compiler's byte layout, exact round trips through the
// decompiler, source errors with line numbers, and the test fixture writer.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "format/stagefmt.h"
#include "act/act.h"
#include "shell/init.h"
#include "support/act_fixture.h"
#include "support/harness.h"
#include "support/stagefix.h"

namespace {

int32_t CellOf(const std::vector<char>& bytes, int cell) {
  int32_t v = 0;
  if (bytes.size() >= 4 * static_cast<size_t>(cell) + 4) memcpy(&v, &bytes[4 * cell], 4);
  return v;
}

bool Exists(const std::string& path) { return !ReadFileBytes(path).empty(); }

// Runs a command-line front end with the given arguments.
int RunTool(int (*main_fn)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  return main_fn(static_cast<int>(argv.size()), argv.data());
}

std::string Text(const std::string& path) {
  std::vector<char> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

std::unique_ptr<StageData> NewStage() {
  std::unique_ptr<StageData> st(new StageData);
  sf_clear(st.get());
  return st;
}

// A stage that uses every built-in character, a defined one, a room, the start
// mark, every kind of header line and the columns beyond the play field.
const char kFullStage[] =
    "# every feature\n"
    "exit up 4\n"
    "exit right 2\n"
    "backgrounds 3 0 1 0 7\n"
    "info 8 5\n"
    "target 1:05:30 3\n"
    "legend Q collision=318 item=1003\n"
    "legend Z item=1 snack=499\n"
    "room 90 0\n"
    "..........\n"
    "QZ.......#\n"
    "\n"
    "room\n"
    "#%|&!:~,-_*.#\n"
    "#abcCsgorl^>#\n"
    "#v<P123456@.#\n"
    "#############\n";

}  // namespace

// The compiler writes the layer files and save/target at the offsets the game reads.
TEST(StageFormat, CompilerWritesTheByteLayout) {
  TestDir dir(false);
  ASSERT_EQ(0, system("mkdir -p src/1 src/2"));
  const std::string one =
      "exit right 4\nexit down 9\nbackground 2\ntarget 0:45:07 2\n"
      "room 10 20\n"
      "....\n"
      ".@^2\n"
      "#-##\n";
  WriteFileBytes("src/1/3.txt", one.data(), one.size());
  const std::string two = "target 1:00:00 5\nstart 0 0\nroom\nQ\n\nlegend Q snack=401\n";
  WriteFileBytes("src/2/7.txt", two.data(), two.size());
  ASSERT_EQ(0, RunTool(sf_compile_main, {"stagec", "--data", "out/data", "--target", "out/save/target",
                                     "src/1/3.txt", "src/2/7.txt"}));

  const std::vector<char> col = ReadFileBytes("out/data/1/1_3.map");
  const std::vector<char> deco = ReadFileBytes("out/data/1/2_3.map");
  const std::vector<char> items = ReadFileBytes("out/data/1/i1_3.map");
  const std::vector<char> snacks = ReadFileBytes("out/data/1/e1_3.map");
  EXPECT_EQ(30084u, col.size());  // 7500 cells + 21 info entries
  EXPECT_EQ(30000u, deco.size());
  EXPECT_EQ(30000u, items.size());
  EXPECT_EQ(30000u, snacks.size());
  struct { const std::vector<char>* file; int cell; int32_t value; } cases[] = {
      {&col, 22 * 100 + 10, 100},    // '#' in row 22, column 10
      {&col, 22 * 100 + 11, 600},    // '-': one-way floor ...
      {&deco, 22 * 100 + 11, 100},   // ... drawn by decoration tile 0
      {&col, 21 * 100 + 12, 0},
      {&items, 21 * 100 + 12, 1003}, // launcher up
      {&snacks, 21 * 100 + 13, 200}, // snack of category 2
      {&col, 7500 + 0, 0}, {&col, 7500 + 1, 0},     // up exit off
      {&col, 7500 + 2, 1}, {&col, 7500 + 3, 9},     // down exit to stage 9
      {&col, 7500 + 6, 1}, {&col, 7500 + 7, 4},     // right exit to stage 4
      {&col, 7500 + 9, 11},                         // start column
      {&col, 7500 + 10, 74 - 21},                   // start height in cells above the bottom
      {&col, 7500 + 11, 0}, {&col, 7500 + 13, 2},   // background drawn
      {&col, 7500 + 20, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, CellOf(*c.file, c.cell)) << "cell " << c.cell;
  EXPECT_EQ(401, CellOf(ReadFileBytes("out/data/2/e1_7.map"), 7400));

  const std::vector<char> target = ReadFileBytes("out/save/target");
  ASSERT_EQ(4096u, target.size());
  EXPECT_EQ(1004507, CellOf(target, 203));      // world 1, stage 3: time
  EXPECT_EQ(2, CellOf(target, 303));            // ... rotations
  EXPECT_EQ(1010000, CellOf(target, 257));      // world 2 sits 50 entries further on
  EXPECT_EQ(5, CellOf(target, 357));
}

// Source -> files -> source -> files gives the same bytes, and the printed source
// is a fixed point; any stored values survive files -> source -> files.
TEST(StageFormat, RoundTripIsExact) {
  TestDir dir(false);
  std::unique_ptr<StageData> st = NewStage(), back = NewStage();
  std::string err, text1, text2;
  ASSERT_EQ(0, sf_parse(kFullStage, st.get(), &err)) << err;
  EXPECT_EQ(1003, st->cell[SF_ITEMS][1 * 100 + 90]);
  EXPECT_EQ(499, st->cell[SF_SNACKS][1 * 100 + 91]);
  ASSERT_EQ(0, sf_write(st.get(), "a", 1, 5, &err)) << err;
  ASSERT_EQ(0, sf_read("a", 1, 5, back.get(), &err)) << err;
  back->has_target = st->has_target;  // save/target is not part of the layer files
  back->target_time = st->target_time;
  back->target_rot = st->target_rot;
  sf_format(back.get(), &text1);
  EXPECT_NE(std::string::npos, text1.find("target 1:05:30 3\n")) << text1;
  ASSERT_EQ(0, sf_parse(text1, back.get(), &err)) << err << "\n" << text1;
  EXPECT_EQ(0, memcmp(st.get(), back.get(), sizeof(StageData)));
  ASSERT_EQ(0, sf_write(back.get(), "b", 1, 5, &err)) << err;
  for (const char* f : {"/1/1_5.map", "/1/2_5.map", "/1/i1_5.map", "/1/e1_5.map"})
    EXPECT_EQ(ReadFileBytes(std::string("a") + f), ReadFileBytes(std::string("b") + f)) << f;
  sf_format(back.get(), &text2);
  EXPECT_EQ(text1, text2);

  // The same through the command-line tools, target table included.
  ASSERT_EQ(0, system("mkdir -p s/2 t/2"));
  WriteFileBytes("s/2/4.txt", kFullStage, strlen(kFullStage));
  ASSERT_EQ(0, RunTool(sf_compile_main, {"stagec", "--data", "c", "--target", "c/target", "s/2/4.txt"}));
  ASSERT_EQ(0, RunTool(sf_decompile_main, {"staged", "--data", "c", "--world", "2", "--stage", "4",
                                           "--target", "c/target", "-o", "t/2/4.txt"}));
  EXPECT_NE(std::string::npos, Text("t/2/4.txt").find("target 1:05:30 3\n"));
  ASSERT_EQ(0, RunTool(sf_compile_main, {"stagec", "--data", "e", "--target", "e/target", "t/2/4.txt"}));
  for (const char* f : {"/2/1_4.map", "/2/2_4.map", "/2/i1_4.map", "/2/e1_4.map", "/target"})
    EXPECT_EQ(ReadFileBytes(std::string("c") + f), ReadFileBytes(std::string("e") + f)) << f;

  // Arbitrary stored values. Round 0: every cell random, so the printer runs out
  // of characters and falls back to numeric layers; round 1: sparse odd values
  // (defined characters) with two layer files missing; round 2: an empty stage.
  std::mt19937 rng(7);
  for (int round = 0; round < 3; round++) {
    sf_clear(st.get());
    for (int l = 0; l < SF_LAYERS; l++)
      for (int i = 0; i < SF_GRID; i++)
        st->cell[l][i] = round == 0 ? static_cast<int32_t>(rng())
                         : round == 1 ? (rng() % 50 == 0 ? static_cast<int32_t>(rng() % 12) * 7 - 3 : 0)
                                      : 0;
    for (int e = 0; e < SF_INFO; e++) st->info[e] = round == 2 ? 0 : static_cast<int32_t>(rng() % 7) - 2;
    st->info[SF_INFO_START_COL] = round == 2 ? 3 : st->info[SF_INFO_START_COL];
    st->present[SF_DECORATION] = round != 1;
    st->present[SF_SNACKS] = round != 1;
    if (round == 1)
      for (int i = 0; i < SF_GRID; i++) st->cell[SF_DECORATION][i] = st->cell[SF_SNACKS][i] = 0;
    ASSERT_EQ(0, sf_write(st.get(), "r", 2, 9, &err)) << err;
    EXPECT_EQ(round == 1, !Exists("r/2/2_9.map"));
    ASSERT_EQ(0, sf_read("r", 2, 9, back.get(), &err)) << err;
    EXPECT_EQ(0, memcmp(st.get(), back.get(), sizeof(StageData))) << "round " << round;
    sf_format(back.get(), &text1);
    EXPECT_EQ(round == 0, text1.find("\nlayer collision\n") != std::string::npos) << "round " << round;
    sf_clear(back.get());
    ASSERT_EQ(0, sf_parse(text1, back.get(), &err)) << "round " << round << ": " << err;
    EXPECT_EQ(0, memcmp(st.get(), back.get(), sizeof(StageData))) << "round " << round << "\n" << text1;
  }
}

// A stage marked without a collision layer writes no collision file, and the
// decompiler reads the other layers back with the same mark.
TEST(StageFormat, MissingCollisionLayer) {
  TestDir dir(false);
  ASSERT_TRUE(CompileStage("missing collision\nroom\n.1.\n", 1, 12));
  EXPECT_FALSE(Exists("data/1/1_12.map"));
  EXPECT_EQ(100, CellOf(ReadFileBytes("data/1/e1_12.map"), 7401));
  std::unique_ptr<StageData> st = NewStage();
  std::string err, text;
  ASSERT_EQ(0, sf_read("data", 1, 12, st.get(), &err)) << err;
  sf_format(st.get(), &text);
  EXPECT_EQ(0u, text.find("missing collision\n")) << text;
  EXPECT_EQ(std::string::npos, text.find('@'));
  // Recompiling over an existing stage removes its collision file.
  ASSERT_TRUE(CompileStage("room\n@\n", 1, 13));
  ASSERT_TRUE(CompileStage(text, 1, 13));
  EXPECT_FALSE(Exists("data/1/1_13.map"));
}

// Bad sources are rejected with the line at fault.
TEST(StageFormat, BadSourceReportsTheLine) {
  const std::string map74 = "map\n" + [] {
    std::string rows;
    for (int r = 0; r < 75; r++) rows += std::string(r == 40 ? 74 : 75, '.') + "\n";
    return rows;
  }();
  std::string rows73;
  for (int r = 0; r < 73; r++) rows73 += std::string(75, '.') + "\n";
  struct { std::string text; const char* expect; } cases[] = {
      {"start 1 1\nroom\n#.#\n#X#\n", "line 4: unknown cell character 'X' in column 2"},
      {"start 1 1\n" + map74, "line 43: row has 74 cells, the rows above have 75"},
      {"@\nmap\n", "line 1: unknown line '@'"},
      {"map\n" + rows73 + "@" + std::string(74, '.') + "\n", "line 75: the map has 74 rows, it needs 75"},
      {"room\n...\n.@\n", "line 3: row has 2 cells, the rows above have 3"},
      {"room 98 0\n@..\n", "line 1: room of 3 x 1 cells at column 98, row 0 does not fit"},
      {"exit left 2\nexit left 3\nroom\n@\n", "line 2: exit left given twice"},
      {"exit sideways 2\nroom\n@\n", "line 1: unknown exit direction"},
      {"legend QQ item=3\n", "line 1: 'legend' takes one character"},
      {"legend Q thing=3\n", "line 1: expected collision="},
      {"room\n.#.\n", "line 2: the stage has no start"},
      {"missing collision\nexit up 2\nroom\n1\n", "line 2: a stage without a collision layer has no info block"},
      {"missing snacks\nroom\n@1\n", "line 1: the snacks layer is marked missing"},
      {"target 1:75:00 2\nroom\n@\n", "line 1: target time must be m:ss:ff"},
      {"room\n@@\n", "line 2: a second start"},
      {"intent event dance\nroom\n@\n", "line 1: unknown intent event 'dance'"},
      {"intent turns 2\nintent turns 3\nroom\n@\n", "line 2: intent turns given twice"},
      {"intent event secret after 2\nroom\n@\n", "line 1: 'intent event' takes an event name"},
      {"intent turns\nroom\n@\n", "line 1: 'intent' takes 'turns N'"},
      // Positions near the 32-bit limit are refused, not wrapped into the grid.
      {"room 2147483647 0\n@..\n", "line 1: room of 3 x 1 cells at column 2147483647, row 0 does not fit"},
      {"room 0 2147483647\n@\n", "line 1: room of 1 x 1 cells at column 0, row 2147483647 does not fit"},
      {"room 0 -1\n@\n", "line 1: room of 1 x 1 cells at column 0, row -1 does not fit"},
  };
  std::unique_ptr<StageData> st = NewStage();
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(-1, sf_parse(c.text, st.get(), &err)) << c.text;
    EXPECT_EQ(0u, err.find(c.expect)) << "got: " << err << "\nwant: " << c.expect;
  }

  // The compiler names the file and line and exits non-zero; good sources given
  // with it are still compiled.
  TestDir dir(false);
  ASSERT_EQ(0, system("mkdir -p s/1"));
  const std::string bad = "room\n@.\n.Y\n";
  const std::string good = "room\n@\n";
  WriteFileBytes("s/1/1.txt", bad.data(), bad.size());
  WriteFileBytes("s/1/2.txt", good.data(), good.size());
  ASSERT_NE(nullptr, freopen("err.txt", "w", stderr));
  const int rc = RunTool(sf_compile_main, {"stagec", "--data", "d", "s/1/1.txt", "s/1/2.txt"});
  fflush(stderr);
  EXPECT_EQ(1, rc);
  EXPECT_NE(std::string::npos, Text("err.txt").find("s/1/1.txt: line 3: unknown cell character 'Y'"))
      << Text("err.txt");
  EXPECT_FALSE(Exists("d/1/1_1.map"));
  EXPECT_TRUE(Exists("d/1/1_2.map"));
}

// Sources are told apart by world and stage, whatever their numbers: world 1
// stage 0 is not world 0 stage 1000, and the largest world number compiles.
TEST(StageFormat, CompilerTellsLargeWorldNumbersApart) {
  TestDir dir(false);
  ASSERT_EQ(0, system("mkdir -p s/0 s/1 s/2147483647"));
  const std::string good = "room\n@\n";
  for (const char* p : {"s/1/0.txt", "s/0/1000.txt", "s/2147483647/1.txt", "s/2147483647/2.txt"})
    WriteFileBytes(p, good.data(), good.size());
  ASSERT_NE(nullptr, freopen("err.txt", "w", stderr));
  const int rc = RunTool(sf_compile_main, {"stagec", "--data", "d", "s/1/0.txt", "s/0/1000.txt",
                                           "s/2147483647/1.txt", "s/2147483647/2.txt"});
  fflush(stderr);
  EXPECT_EQ(0, rc) << Text("err.txt");
  for (const char* p : {"d/1/1_0.map", "d/0/1_1000.map", "d/2147483647/1_1.map", "d/2147483647/1_2.map"})
    EXPECT_TRUE(Exists(p)) << p;
}

// The decompiler refuses data the format has no place for instead of losing it.
TEST(StageFormat, DecompilerRejectsUnplaceableData) {
  TestDir dir(false);
  ASSERT_TRUE(CompileStage("room\n@\n", 1, 1));
  std::vector<char> col = ReadFileBytes("data/1/1_1.map");
  col.resize(4 * 7600, 0);
  col[4 * 7550] = 9;  // past the info block
  WriteFileBytes("data/1/1_1.map", col.data(), col.size());
  std::unique_ptr<StageData> st = NewStage();
  std::string err;
  EXPECT_EQ(-1, sf_read("data", 1, 1, st.get(), &err));
  EXPECT_NE(std::string::npos, err.find("cell 7550 holds 9")) << err;
  col[4 * 7550] = 0;
  col.push_back(1);  // not whole cells
  WriteFileBytes("data/1/1_1.map", col.data(), col.size());
  EXPECT_EQ(-1, sf_read("data", 1, 1, st.get(), &err));
  EXPECT_EQ(-1, sf_read("data", 1, 2, st.get(), &err));  // no stage at all
}

// Fixtures compiled inside a TestDir land in the test's own folder and leave
// the shared runtime data untouched.
TEST(StageFormat, FixtureDoesNotWriteTheSharedTree) {
  TestDir dir;
  // The shared tree may hold a real stage 1-49: it must come out of this unchanged.
  const std::string shared = std::string(TG_RUNTIME_DIR) + "/data/1/1_49.map";
  const std::vector<char> before = ReadFileBytes(shared);
  ASSERT_TRUE(CompileStage("target 0:10:00 1\nroom\n@1\n##\n", 1, 49));
  EXPECT_EQ(100, CellOf(ReadFileBytes("data/1/1_49.map"), 7400));
  EXPECT_EQ(1, CellOf(ReadFileBytes("save/target"), 349));
  EXPECT_EQ(before, ReadFileBytes(shared));
  EXPECT_NE(ReadFileBytes("data/1/1_49.map"), before);
  std::string err;
  EXPECT_FALSE(CompileStage("room\n?\n", 1, 48, &err));
  EXPECT_EQ(0u, err.find("line 2: unknown cell character '?'")) << err;
}

namespace {

bool Ground(int32_t v) { return (v >= 100 && v <= 119) || (v >= 200 && v <= 219) || (v >= 600 && v <= 619); }

std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

}  // namespace

// Every stage source in the repository compiles, prints back to the same data,
// starts the player standing in an empty cell, has something to catch, keeps
// within the object tables, hangs its hanging items on an anchor and leads its
// exits to stages that exist.
TEST(StageFormat, RepositoryStagesAreSound) {
  std::string root = __FILE__;
  root = root.substr(0, root.rfind("/tests/unit/")) + "/stages";
  std::unique_ptr<StageData> st = NewStage(), back = NewStage();
  int count = 0;
  for (const std::string& wname : ListDir(root)) {
    const std::string wdir = root + "/" + wname;
    const std::vector<std::string> files = ListDir(wdir);
    for (const std::string& f : files) {
      if (f.size() < 5 || f.substr(f.size() - 4) != ".txt") continue;
      SCOPED_TRACE(wname + "/" + f);
      count++;
      std::string err, text;
      ASSERT_EQ(0, sf_parse(Text(wdir + "/" + f), st.get(), &err)) << err;
      sf_format(st.get(), &text);
      ASSERT_EQ(0, sf_parse(text, back.get(), &err)) << err;
      EXPECT_EQ(0, memcmp(st.get(), back.get(), sizeof(StageData)));
      if (!st->present[SF_COLLISION]) continue;

      const int c = st->info[SF_INFO_START_COL], row = 74 - st->info[SF_INFO_START_HEIGHT];
      ASSERT_TRUE(c >= 0 && c < 100 && row >= 0 && row < 74);
      EXPECT_EQ(0, st->cell[SF_COLLISION][100 * row + c]) << "start inside a cell";
      EXPECT_TRUE(Ground(st->cell[SF_COLLISION][100 * (row + 1) + c])) << "start not on the ground";

      int normal = 0, snacks = 0, switches = 0, others = 0;
      for (int i = 0; i < SF_GRID; i++) {
        const int32_t s = st->cell[SF_SNACKS][i], it = st->cell[SF_ITEMS][i];
        if (s != 0) snacks++;
        if (s != 0 && s / 100 != 4) normal++;
        if (it / 100 == 5) switches++;
        else if (it != 0 && it != 1) others++;
        if (it / 100 >= 2 && it / 100 <= 4) {
          bool anchor = false;
          for (int j = 0; j < SF_GRID; j++) anchor = anchor || st->cell[SF_ITEMS][j] == 100 + it % 100;
          EXPECT_TRUE(anchor) << "item " << it << " at cell " << i << " has no anchor";
        }
      }
      EXPECT_GT(normal, 0);
      EXPECT_LE(snacks, 30);
      EXPECT_LE(others, 49);
      EXPECT_LE(switches + others, 50);
      for (int d = 0; d < 4; d++) {
        if (st->info[2 * d] != 1) continue;
        EXPECT_TRUE(Exists(wdir + "/" + std::to_string(st->info[2 * d + 1]) + ".txt"))
            << "exit " << d << " to a stage that does not exist";
      }
    }
  }
  EXPECT_GT(count, 0) << "no stage sources under " << root;
}

// The compiler's clean-up removes layer files no source wrote and nothing else.
TEST(StageFormat, CompilerRemovesStaleLayerFiles) {
  TestDir dir(false);
  ASSERT_EQ(0, system("mkdir -p s/1 d/1 d/x && touch d/1/1_9.map d/1/e2_9.map d/1/notes.txt d/x/1_9.map"));
  const std::string good = "room\n@\n";
  WriteFileBytes("s/1/2.txt", good.data(), good.size());
  ASSERT_EQ(0, RunTool(sf_compile_main, {"stagec", "--data", "d", "--clean", "s/1/2.txt"}));
  EXPECT_TRUE(Exists("d/1/1_2.map"));
  EXPECT_TRUE(Exists("d/1/e1_2.map"));
  EXPECT_NE(0, access("d/1/1_9.map", F_OK));
  EXPECT_NE(0, access("d/1/e2_9.map", F_OK));
  EXPECT_EQ(0, access("d/1/notes.txt", F_OK));  // not a layer file
  EXPECT_EQ(0, access("d/x/1_9.map", F_OK));    // not a world folder
}
