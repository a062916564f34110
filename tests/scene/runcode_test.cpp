// Run codes: the codec's bounds and refusals, and the settings command's export and
// import against the game: a run the game recorded comes back byte for byte, and a
// stale, damaged or failing code writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "act/act.h"
#include "act/runcode.h"
#include "kit/function.h"
#include "shell/gameflag.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"
#include "support/settings_support.h"
#include "scenes/runlink.h"

namespace {

std::string Encode(const RunHeader& h, const std::vector<int32_t>& codes) {
  static char out[RUNCODE_TEXT_MAX + 1];
  int n = runcode_encode(h, codes.data(), static_cast<int>(codes.size()), out, sizeof out);
  return n < 0 ? std::string() : std::string(out, static_cast<size_t>(n));
}

int Decode(const std::string& text, RunHeader* h, std::vector<int32_t>* codes, int* frames) {
  codes->assign(REPLAY_MAX, -1);
  return runcode_decode(text.data(), static_cast<int>(text.size()), h, codes->data(), REPLAY_MAX, frames);
}

TEST(RunCode, RoundTripsEveryFrameCodeAndItsHeader) {
  // Every combination the stage records, in runs of varied length, then idle frames.
  std::vector<int32_t> codes = {0};
  const int32_t walk[] = {0, 1, 10}, updown[] = {0, 100, 1000};
  for (int32_t a : walk)
    for (int32_t b : updown)
      for (int32_t rest = 0; rest <= 1110000; rest += 10000)
        if (rest % 10000 == 0 && (rest / 10000) % 10 <= 1 && (rest / 100000) % 10 <= 1 && rest / 1000000 <= 1)
          codes.insert(codes.end(), static_cast<size_t>(1 + (a + b + rest) % 300), a + b + rest);
  codes.resize(codes.size() + 50, 0);
  const RunHeader h{2, 50, RUNCODE_KIND_TURNS, 0xdeadbeefu};
  const std::string code = Encode(h, codes);
  ASSERT_FALSE(code.empty());
  for (char c : code) EXPECT_TRUE(isdigit(static_cast<unsigned char>(c)) || isupper(static_cast<unsigned char>(c))) << code;

  RunHeader got{};
  std::vector<int32_t> back;
  int frames = 0;
  std::string lower = code;  // typed back in small letters it is the same code
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  ASSERT_EQ(Decode("  " + lower + "\n", &got, &back, &frames), RUNCODE_OK);
  EXPECT_EQ(got.world, 2);
  EXPECT_EQ(got.stage, 50);
  EXPECT_EQ(got.kind, RUNCODE_KIND_TURNS);
  EXPECT_EQ(got.stage_hash, 0xdeadbeefu);
  EXPECT_EQ(frames, static_cast<int>(codes.size()) - 50);
  codes.resize(REPLAY_MAX, 0);
  EXPECT_EQ(back, codes);
}

TEST(RunCode, RefusesWhatIsNotAWholeCodeOfThisGame) {
  const std::vector<int32_t> run = {0, 10, 10, 10, 100010, 1100010, 10, 0, 10000};
  const std::string good = Encode({1, 3, RUNCODE_KIND_TIME, 77}, run);
  ASSERT_FALSE(good.empty());
  std::string changed = good;
  changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
  std::string newer = good;
  const struct { const char* what; std::string text; int err; } kCases[] = {
      {"empty", "", RUNCODE_NOT_A_CODE},
      {"words", "hello world", RUNCODE_NOT_A_CODE},
      {"no prefix", good.substr(2), RUNCODE_NOT_A_CODE},
      {"a character outside the alphabet", good.substr(0, 10) + "U" + good.substr(11), RUNCODE_NOT_A_CODE},
      {"a character changed", changed, RUNCODE_DAMAGED},
      {"cut short", good.substr(0, good.size() - 3), RUNCODE_DAMAGED},
      {"only the prefix", "TG", RUNCODE_DAMAGED},
      {"far too long", "TG" + std::string(RUNCODE_TEXT_MAX, 'A'), RUNCODE_TOO_LONG},
  };
  for (const auto& c : kCases) {
    RunHeader h{};
    std::vector<int32_t> back;
    int frames = 0;
    EXPECT_EQ(Decode(c.text, &h, &back, &frames), c.err) << c.what;
    EXPECT_EQ(back, std::vector<int32_t>(REPLAY_MAX, -1)) << c.what << ": nothing written on refusal";
  }
  // A replay the stage could not have recorded has no code.
  for (int32_t bad : {2, 11, 1100, 20000, -1, 10000000}) {
    std::vector<int32_t> r = run;
    r[3] = bad;
    EXPECT_TRUE(Encode({1, 3, 0, 77}, r).empty()) << bad;
  }
  // Nor does a run longer than a replay, and decoding never writes past the buffer.
  EXPECT_TRUE(Encode({1, 3, 0, 77}, std::vector<int32_t>(REPLAY_MAX + 1, 10)).empty());
  std::vector<int32_t> small(4, -1);
  RunHeader h{};
  int frames = 0;
  EXPECT_EQ(runcode_decode(good.data(), static_cast<int>(good.size()), &h, small.data(), 4, &frames), RUNCODE_TOO_LONG);
}

// The first shipped run of a stage (the checker proves it clears).
std::string ShippedRun(int world, int n) {
  const std::string file = __FILE__;
  std::ifstream in(file.substr(0, file.rfind("/tests/scene/")) + "/stages/" + std::to_string(world) + "/" +
                   std::to_string(n) + ".keys");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') return line;
  return "";
}

// A key script as the stage records it: entry 0 unplayed, then one code per frame,
// a jump's first frame with the push weight.
std::vector<int32_t> RecordedCodes(const std::string& script) {
  std::vector<int32_t> run = {0};
  for (const std::string& f : KeyScriptFrames(script)) {
    int32_t c = 0;
    if (f.find('L') != std::string::npos) c += 1;
    if (f.find('R') != std::string::npos) c += 10;
    if (f.find('T') != std::string::npos) c += 10000;
    if (f.find('J') != std::string::npos) c += 100000;
    run.push_back(c);
  }
  for (size_t i = 1; i < run.size(); i++)
    if (run[i] >= 100000 && run[i - 1] < 100000 && run[i] < 1000000) run[i] += 1000000;
  return run;
}

struct LinkWatch {
  int shared_frames = 0;    // frames of the action stage playing the shared run back
  int cleared = 0;          // the play-back reached the clear
  int back_at_title = 0;    // the title came back after it
  int act_frames = 0;       // frames of the action stage at all
};

void WatchLink(int frame, ScriptDevices* dev, void* user) {
  LinkWatch* w = static_cast<LinkWatch*>(user);
  HoldKey(dev, KEY_OK, w->cleared && frame % 2 == 0);  // the results wait for OK, as after any replay
  if (g_scene == SCENE_ACT) {
    w->act_frames++;
    if (gameflag[GF_REPLAY_PLAY] == 1 && gameflag[GF_REPLAY_KIND] == REPLAY_KIND_SHARED && stage == 1 &&
        save_data[SAVE_STAGE] == 3) {
      w->shared_frames++;
      if (sn == SN_CLEAR) w->cleared = 1;
    }
  } else if (g_scene == SCENE_TITLE && w->cleared && !w->back_at_title) {
    w->back_at_title = ScriptFrame();
    ScriptQuitAt(ScriptFrame() + 1);
  }
}

// Runs the program from the title for at most `frames` frames.
LinkWatch RunTitle(int frames) {
  LinkWatch w;
  ScriptReset();
  StartProgram();
  g_scene = SCENE_TITLE;
  ScriptMaxFrames(frames + 10);
  ScriptQuitAt(frames);
  ScriptOnFrame(WatchLink, &w);
  scenemanager();
  ScriptOnFrame(nullptr, nullptr);
  TearDownProgram();
  return w;
}

// Plays a key script in normal play; the game keeps its records and replays.
void PlayAndRecord(int world, int n, const std::string& script) {
  WriteSuspend(world, n);
  FlowRun fr;
  const std::vector<std::string> frames = KeyScriptFrames(script);
  fr.presses = KeyScriptPresses(frames);
  fr.maxFrames = static_cast<int>(frames.size()) + 400;
  fr.setup = [] {
    gameflag[GF_QUICK_START] = 1;
    gameflag[GF_REPLAY_PLAY] = 0;
    gameflag[GF_FROM_SELECT] = 0;
    g_DebugStageProduction = 1;
  };
  RunFlow(fr);
}

// Plays a key script in normal play and returns the screen rows under the results'
// rows 100 frames into the clear (the results wait there for OK).
std::vector<int> ResultsFoot(int world, int n, const std::string& script) {
  WriteSuspend(world, n);
  FlowRun fr;
  const std::vector<std::string> frames = KeyScriptFrames(script);
  fr.presses = KeyScriptPresses(frames);
  fr.maxFrames = static_cast<int>(frames.size()) + 400;
  fr.setup = [] { gameflag[GF_QUICK_START] = 1; };
  int clear = -1;
  std::vector<int> foot;
  fr.each = [&](int f) {
    if (sn == SN_CLEAR && clear < 0) clear = f;
    if (clear < 0 || f < clear + 100) return true;
    for (int y = 194; y < 226; y++)
      for (int x = 0; x < 320; x++) foot.push_back(ScreenPixel(x, y));
    return false;
  };
  RunFlow(fr);
  return foot;
}

TEST(RunCodeResults, ANewBestTimeShowsItsRunCodeUnderTheResults) {
  TestDir dir;
  const std::string run = ShippedRun(1, 3);
  const std::vector<int> first = ResultsFoot(1, 3, run);
  // Confirm that clear so the record is kept, then the same run again: no new best.
  PlayAndRecord(1, 3, run);
  const std::vector<int> again = ResultsFoot(1, 3, run);
  ASSERT_EQ(first.size(), again.size());
  ASSERT_FALSE(first.empty());
  int differ = 0;
  for (size_t i = 0; i < first.size(); i++) differ += first[i] != again[i];
  EXPECT_GT(differ, 300) << "a line of letters under the rows after the new best only";
}

TEST(RunLink, TheTitlePlaysASharedRunBackAndReturns) {
  TestDir dir;
  const std::vector<int32_t> run = RecordedCodes(ShippedRun(1, 3));
  ASSERT_GT(run.size(), 10u);
  const std::string code = Encode({1, 3, RUNCODE_KIND_TIME, runcode_stage_hash(1, 3)}, run);
  char why[160] = "unset";
  ASSERT_EQ(runlink_offer(code.c_str(), why, sizeof why), 0) << why;
  LinkWatch w = RunTitle(3000);
  EXPECT_GT(w.shared_frames, static_cast<int>(run.size()) - 10);
  EXPECT_EQ(w.cleared, 1);
  EXPECT_GT(w.back_at_title, 0);
  EXPECT_TRUE(ReadFileBytes("replay/1/replay_data_3.dat").empty()) << "the player's replays are left alone";
  EXPECT_EQ(ReadFileInts("save/config")[GF_BEST_TIME + 3], 1105959) << "and the records";

  // A bad link says why in one line and the title goes on as it was.
  const struct { std::string code; const char* says; } kBad[] = {
      {"TG123", "damaged"},
      {"hello", "not a run code"},
      {Encode({1, 3, 0, runcode_stage_hash(1, 3) ^ 1}, run), "another version of stage 1-3"},
  };
  for (const auto& b : kBad) {
    ASSERT_EQ(runlink_offer(b.code.c_str(), why, sizeof why), 1) << b.code;
    EXPECT_NE(std::string(why).find(b.says), std::string::npos) << why;
    EXPECT_EQ(std::string(why).find('\n'), std::string::npos) << why;
  }
  w = RunTitle(400);
  EXPECT_EQ(w.act_frames, 0);

  // Handed in as a file (how the page passes its link): a bad code's reason comes
  // back in a file, a good code plays.
  WriteFileBytes(kRunLinkFile, "TG123", 5);
  w = RunTitle(400);
  EXPECT_EQ(w.act_frames, 0);
  EXPECT_TRUE(ReadFileBytes(kRunLinkFile).empty()) << "the link is taken";
  const std::vector<char> said = ReadFileBytes(kRunLinkWhyFile);
  EXPECT_NE(std::string(said.begin(), said.end()).find("damaged run code"), std::string::npos);
  WriteFileBytes(kRunLinkFile, code.data(), code.size());
  w = RunTitle(3000);
  EXPECT_EQ(w.cleared, 1);
}

#if defined(TG_SETTINGS_TOOL) && !defined(TG_GP2X)

TEST(RunCodeSettings, ExportThenImportGivesBackTheGamesOwnReplay) {
  TestDir dir;
  const std::string run = ShippedRun(1, 3);
  ASSERT_FALSE(run.empty());
  PlayAndRecord(1, 3, run);
  const std::string path = "replay/1/replay_data_3.dat";
  const std::vector<char> recorded = ReadFileBytes(path);
  ASSERT_EQ(recorded.size(), 4u * REPLAY_MAX) << "the clear wrote its best-time replay";
  const std::vector<char> config = ReadFileBytes("save/config");

  std::string code, out;
  ASSERT_EQ(Settings("run export 1 3 time shared.run", &code), 0) << code;
  while (!code.empty() && code.back() == '\n') code.pop_back();
  ASSERT_EQ(code.find('\n'), std::string::npos) << "one line: " << code;
  EXPECT_LT(code.size(), 200u);

  // From the code and from the file, into a folder without the replay.
  for (const std::string& arg : {code, std::string("shared.run")}) {
    ASSERT_EQ(remove(path.c_str()), 0);
    ASSERT_EQ(Settings("run import " + arg, &out), 0) << out;
    EXPECT_EQ(ReadFileBytes(path), recorded) << arg;
  }
  EXPECT_EQ(ReadFileBytes("save/config"), config) << "importing a run changes no record";

  // Frames after the catch are not part of the run the game would have written.
  RunHeader h{};
  std::vector<int32_t> codes;
  int frames = 0;
  ASSERT_EQ(Decode(code, &h, &codes, &frames), RUNCODE_OK);
  codes.resize(static_cast<size_t>(frames));
  codes.insert(codes.end(), 30, 10);
  ASSERT_EQ(remove(path.c_str()), 0);
  ASSERT_EQ(Settings("run import " + Encode(h, codes), &out), 0) << out;
  EXPECT_EQ(ReadFileBytes(path), recorded);
}

TEST(RunCodeSettings, RefusesStaleFailingAndDamagedCodesAndWritesNothing) {
  TestDir dir;
  const uint32_t hash = runcode_stage_hash(1, 3);
  const std::vector<int32_t> run = RecordedCodes(ShippedRun(1, 3));
  std::string bad = Encode({1, 3, 0, hash}, run);
  bad[bad.size() / 2] = bad[bad.size() / 2] == 'A' ? 'B' : 'A';
  const struct { const char* what; std::string code; const char* says; } kCases[] = {
      {"another version of the stage", Encode({1, 3, 0, hash + 1}, run), "another version of stage 1-3"},
      {"a run that does not clear", Encode({1, 3, 0, hash}, std::vector<int32_t>(run.begin(), run.begin() + 40)),
       "does not clear stage 1-3"},
      {"a damaged code", bad, "damaged run code"},
      {"not a code", "hello", "not a run code"},
  };
  for (const auto& c : kCases) {
    std::string out;
    EXPECT_EQ(Settings("run import '" + c.code + "'", &out), 1) << c.what;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.what << ": one line: " << out;
    EXPECT_TRUE(ReadFileBytes("replay/1/replay_data_3.dat").empty()) << c.what;
  }
  // The same run with its true stamp is taken.
  std::string out;
  EXPECT_EQ(Settings("run import " + Encode({1, 3, 0, hash}, run), &out), 0) << out;
  EXPECT_EQ(ReadFileBytes("replay/1/replay_data_3.dat").size(), 4u * REPLAY_MAX);
}

#endif

}  // namespace
