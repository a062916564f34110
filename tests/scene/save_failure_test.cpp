// Saves that fail: the title starts stage 2 of a tiny world and the player clears
// it and goes on to stage 3, while save/ refuses writes in one way or another. The
// player must always play the stage that was picked and then the next one (never
// the stale record on disk), the disk must keep what it should, and each failed
// save must say so on standard error.
#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/act_fixture.h"
#include "support/act_flow_support.h"
#include "support/harness.h"
#include "support/stagefix.h"

namespace {

// One room: the snack waits three cells right of the start.
const char kRoom[] =
    "room\n"
    "##########\n"
    "#........#\n"
    "#@..1....#\n"
    "##########\n";

enum { STALE_STAGE = 5 };

// Stages 2, 3 and the stale record's stage 5 exist; save/work.sav names stage 5, as
// an earlier session left it.
void WriteWorld() {
  for (int n : {2, 3, static_cast<int>(STALE_STAGE)}) ASSERT_TRUE(CompileStage(kRoom, 1, n));
  WriteSuspend(1, STALE_STAGE);
}

std::vector<int> s_played;  // stage numbers in the order the action stage ran them

// Title: OK after a few frames (the cursor is on the start row). Stage: hold right
// until the snack is caught, then OK through the clear. Quits once a second stage
// ran a while, or when the run leaves the stage for another scene.
void PlayerFrame(int frame, ScriptDevices* dev, void*) {
  static int stageFrames;
  for (int k = 0; k < KEY_COUNT; k++) HoldKey(dev, k, false);
  if (g_scene == SCENE_TITLE) {
    HoldKey(dev, KEY_OK, frame % 8 == 4);
    return;
  }
  if (g_scene != SCENE_ACT) {
    if (!s_played.empty()) ScriptQuitAt(frame);  // any other scene ends the check
    return;
  }
  if (s_played.empty() || s_played.back() != gameflag[GF_STAGE]) {
    s_played.push_back(gameflag[GF_STAGE]);
    stageFrames = 0;
  }
  if (++stageFrames > 20 && s_played.size() >= 2) {
    ScriptQuitAt(frame);  // this frame's poll brings the quit
    return;
  }
  if (sn == SN_CLEAR) HoldKey(dev, KEY_OK, frame % 8 == 4);
  else HoldKey(dev, KEY_RIGHT, true);
}

struct Outcome {
  std::vector<int> played;
  std::string stderrText;
  bool setUp = true;  // false: the child could not make the failure here
};

// Runs the program from the title at stage 2 with standard error captured.
Outcome PlayFromTitle() {
  s_played.clear();
  fflush(stderr);
  char errPath[] = "/tmp/tg_stderr_XXXXXX";
  int errFd = mkstemp(errPath);
  int saved = dup(2);
  dup2(errFd, 2);
  StartProgram();
  gameflag[GF_STAGE] = 2;
  gameflag[GF_QUICK_START] = 1;
  g_DebugStageProduction = 1;
  g_scene = SCENE_TITLE;
  ScriptMaxFrames(3000);
  ScriptOnFrame(PlayerFrame, nullptr);
  scenemanager();
  ScriptOnFrame(nullptr, nullptr);
  TearDownProgram();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(errFd);
  std::vector<char> err = ReadFileBytes(errPath);
  unlink(errPath);
  Outcome o;
  o.played = s_played;
  o.stderrText.assign(err.begin(), err.end());
  return o;
}

// Makes root an ordinary user, since root writes anywhere.
void DropRoot() {
  if (geteuid() != 0) return;
  const gid_t nobody = 65534;
  if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0)
    _exit(3);
}

// Files may grow to 100 KB: a 144000-byte replay is past the limit.
void LimitFileSize() {
  struct rlimit r = {100 * 1024, 100 * 1024};
  if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(3);
}

enum { CANNOT_SET_UP = 77 };

// save/ becomes a small file system of its own, filled to the last byte, holding
// the stale record and save/item_wk.sav at their full size (save/config is new and
// finds no room). Needs the right to
// mount (a mount name space of the child's own).
void FillSaveFolder() {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "save", "tmpfs", 0, "size=64k") != 0)
    _exit(CANNOT_SET_UP);
  std::vector<char> zeros(4096, 0);
  WriteFileBytes("save/item_wk.sav", zeros.data(), zeros.size());
  WriteSuspend(1, STALE_STAGE);
  FILE* f = fopen("save/filler", "wb");
  if (!f) _exit(CANNOT_SET_UP);
  while (fwrite(zeros.data(), 1, 512, f) == 512 && fflush(f) == 0) {
  }
  fclose(f);
}

// Runs PlayFromTitle in a child process set up by `limit` and passes its outcome
// back; the child must end normally.
Outcome PlayFromTitleLimited(void (*limit)()) {
  int out[2];
  if (pipe(out) != 0) return {};
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    limit();
    Outcome o = PlayFromTitle();
    int n = static_cast<int>(o.played.size());
    bool ok = write(out[1], &n, sizeof n) == sizeof n &&
              write(out[1], o.played.data(), n * sizeof(int)) == static_cast<ssize_t>(n * sizeof(int)) &&
              write(out[1], o.stderrText.data(), o.stderrText.size()) == static_cast<ssize_t>(o.stderrText.size());
    _exit(ok ? 0 : 4);
  }
  close(out[1]);
  Outcome o;
  int n = 0;
  if (read(out[0], &n, sizeof n) == sizeof n && n >= 0 && n < 100) {
    o.played.resize(n);
    if (read(out[0], o.played.data(), n * sizeof(int)) != static_cast<ssize_t>(n * sizeof(int))) o.played.clear();
    char buf[4096];
    ssize_t got;
    while ((got = read(out[0], buf, sizeof buf)) > 0) o.stderrText.append(buf, static_cast<size_t>(got));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  o.setUp = !(WIFEXITED(status) && WEXITSTATUS(status) == CANNOT_SET_UP);
  if (o.setUp) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  return o;
}

int32_t StageOnDisk(const char* path) {
  std::vector<int32_t> rec = ReadFileInts(path);
  return rec.size() == 1024 ? rec[SAVE_STAGE] : -1;
}

struct Case {
  const char* name;
  std::function<void(const std::string& dir)> make;  // makes save/ refuse writes
  void (*limit)();                                    // runs the game in a child limited so; nullptr: here
  const char* reason;                                 // expected in the message; nullptr: no failure
  std::function<void()> check;                        // what the disk holds afterwards
};

TEST(SaveFailure, TheStagePickedIsPlayedWhateverTheDiskDoes) {
  const Case cases[] = {
    {"folder not writable (files in it writable)",
     [](const std::string& dir) {
       chmod(dir.c_str(), 0755);
       for (const char* f : {"save/work.sav", "save/config", "save/item_wk.sav"}) {
         WriteFileBytes(f, "", 0);
         chmod(f, 0666);
       }
       WriteSuspend(1, STALE_STAGE);
       chmod("save", 0555);
     },
     DropRoot, nullptr,
     [] {
       // Nothing could be made beside the files, so they were written in place.
       EXPECT_EQ(StageOnDisk("save/work.sav"), 3);
       EXPECT_EQ(ReadFileBytes("save/config").size(), 4096u);
       chmod("save", 0755);
     }},
    {"temporary file blocked",
     [](const std::string&) { mkdir("save/work.sav.tmp", 0755); },
     nullptr, nullptr,
     [] { EXPECT_EQ(StageOnDisk("save/work.sav"), 3); }},
    {"read-only file",
     [](const std::string&) { chmod("save/work.sav", 0444); },
     nullptr, "could not save save/work.sav: Permission denied",
     [] {
       EXPECT_EQ(StageOnDisk("save/work.sav"), STALE_STAGE) << "a read-only file is never replaced";
       struct stat st;
       ASSERT_EQ(stat("save/work.sav", &st), 0);
       EXPECT_EQ(st.st_mode & 0777, 0444u);
     }},
    {"symbolic link",
     [](const std::string&) {
       mkdir("elsewhere", 0755);
       rename("save/work.sav", "elsewhere/work.sav");
       symlink("../elsewhere/work.sav", "save/work.sav");
     },
     nullptr, nullptr,
     [] {
       struct stat st;
       ASSERT_EQ(lstat("save/work.sav", &st), 0);
       EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
       EXPECT_EQ(StageOnDisk("elsewhere/work.sav"), 3) << "and its target written";
     }},
    {"full disk",
     [](const std::string&) {
       remove("save/work.sav");
       symlink("/dev/full", "save/work.sav");
     },
     nullptr, "could not save save/work.sav: No space left on device",
     [] {}},
    {"full file system (the files already have their room)",
     [](const std::string&) {},
     FillSaveFolder, nullptr,
     [] {}},  // the child's file system is gone with it; what it played says enough
    {"file-size limit below a replay's size",
     [](const std::string&) {},
     LimitFileSize, "could not save replay/1/replay_data_w_2.dat: File too large",
     [] {
       // The suspend record fits; the replays are not written rather than torn.
       EXPECT_EQ(StageOnDisk("save/work.sav"), 3);
       EXPECT_TRUE(ReadFileBytes("replay/1/replay_data_w_2.dat").empty());
       EXPECT_TRUE(ReadFileBytes("replay/1/replay_data_w_2.dat.tmp").empty());
     }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir(false);
    WriteWorld();
    c.make(dir.path());
    Outcome o = c.limit ? PlayFromTitleLimited(c.limit) : PlayFromTitle();
    if (!o.setUp) {
      printf("[ SKIPPED  ] %s: cannot be made on this machine\n", c.name);
      continue;
    }
    EXPECT_EQ(o.played, (std::vector<int>{2, 3})) << "stage 2 as picked, then the next one";
    if (c.reason) {
      EXPECT_NE(o.stderrText.find(c.reason), std::string::npos) << o.stderrText;
      EXPECT_EQ(o.stderrText.find(std::string(c.reason) + "\n" + c.reason), std::string::npos) << "said once";
    } else {
      EXPECT_EQ(o.stderrText.find("work.sav"), std::string::npos) << o.stderrText;
    }
    c.check();
  }
}

}  // namespace
