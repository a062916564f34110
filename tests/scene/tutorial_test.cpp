// The shipped tutorial: from the title's tutorial row, the recorded run of world 0
// stage 1 that the build made plays back to its clear.
#include <gtest/gtest.h>

#include <string>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "support/harness.h"

namespace {

TEST(Tutorial, TheShippedRecordingPlaysToItsClearFromTheTitle) {
  const std::string shipped = std::string(TG_RUNTIME_DIR) + "/replay/0/replay_data_1.dat";
  auto bytes = ReadFileBytes(shipped);
  if (bytes.empty()) GTEST_SKIP() << "no tutorial recording in the data tree";
  TestDir dir;
  WriteFileBytes("replay/0/replay_data_1.dat", bytes.data(), bytes.size());
  WriteFileBytes("replay/0/replay_data_j1.dat", bytes.data(), bytes.size());
  // Skip the logo, step down to the tutorial row, choose it; the quick-start
  // switch is off, so the banner runs its full length before the play-back.
  std::vector<Press> presses = {{5, 5, KEY_OK}};
  for (int i = 0; i < 4; i++) presses.push_back({40 + 10 * i, 40 + 10 * i, KEY_DOWN});
  presses.push_back({100, 100, KEY_OK});
  EXPECT_EQ(RunProgram(presses, 1500), 0);
  EXPECT_EQ(stage, 0) << "the run was world 0";
  EXPECT_EQ(play_time[PT_PACKED], 1000446) << "cleared at 00:04:46 as recorded";
}

}  // namespace
