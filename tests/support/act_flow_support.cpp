/*
 * Runs scene 2 through the real scene loop and records when the stage reached clear, miss and
 * leave. RunFlow points s_state at stack state that frame_fn reads and fills each frame, then
 * quits two frames after leave with the suspend file read. The remaining helpers read int32 files,
 * link sounds, write flat sheets and turn key scripts into presses.
 */
#include "support/act_flow_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "act/act.h"
#include "kit/function.h"
#include "shell/init.h"
#include "shell/scene.h"
#include "support/act_fixture.h"

namespace {
struct State {
  const FlowRun* run;
  FlowResult* result;
  bool stopped;
};
State* s_state;

void frame_fn(int frame, ScriptDevices* dev, void*) {
  State& s = *s_state;
  FlowResult& r = *s.result;
  r.frames = frame;
  if (frame > 0 && !s.stopped) {
    // Leave seen at frame 100 stops the run at frame 102; after a stop, a frame only updates
    // r.frames and holds presses.
    if (r.leaveFrame >= 0 && frame >= r.leaveFrame + 2) {
      s.stopped = true;  // the first frame of the following scene
      r.suspendAfter = ReadFileInts("save/work.sav");
    } else {
      if (sn == SN_CLEAR && r.clearFrame < 0) {
        r.clearFrame = frame;
        r.clearReplayTime = replay_time;
      }
      if (sn == SN_MISS && r.missFrame < 0) r.missFrame = frame;
      if (sn == SN_LEAVE && r.leaveFrame < 0) {
        r.leaveFrame = frame;
        r.nextScene = g_scene;
      }
      if (s.run->each && !s.run->each(frame)) s.stopped = true;
    }
    if (s.stopped) ScriptQuitAt(frame);
  }
  HoldPresses(s.run->presses, frame, dev);
}
}  // namespace

FlowResult RunFlow(const FlowRun& run) {
  FlowResult result;
  State st{&run, &result, false};
  s_state = &st;
  ScriptReset();  // frames count from 1 in every run, also the second one in a folder
  StartProgram();
  if (run.setup) run.setup();
  g_scene = SCENE_ACT;
  ScriptMaxFrames(run.maxFrames);
  ScriptOnFrame(frame_fn, nullptr);
  frame_fn(0, ScriptDevicesNow(), nullptr);
  scenemanager();
  // Unhooked before st goes out of scope, because frame_fn dereferences s_state.
  ScriptOnFrame(nullptr, nullptr);
  TearDownProgram();
  s_state = nullptr;
  return result;
}

void StartClear() {
  sn = SN_CLEAR;
  demo[0] = 0;
}

std::vector<int32_t> ReadFileInts(const std::string& path) {
  std::vector<char> b = ReadFileBytes(path);
  std::vector<int32_t> v(b.size() / 4);
  for (size_t i = 0; i < v.size(); i++) {
    uint32_t x = 0;
    // Bytes are assembled little-endian from b[4i+3] down: 00 01 00 00 gives 256. One to three
    // trailing bytes are dropped.
    for (int k = 3; k >= 0; k--) x = (x << 8) | static_cast<uint8_t>(b[4 * i + k]);
    v[i] = static_cast<int32_t>(x);
  }
  return v;
}

bool LinkSounds() {
  std::string src = std::string(TG_RUNTIME_DIR) + "/sound";
  struct stat st;
  if (stat((src + "/se/jump.wav").c_str(), &st) != 0 || stat((src + "/bgm/01.ogg").c_str(), &st) != 0) {
    ADD_FAILURE() << "the built sounds are missing from " << src;
    return false;
  }
  // Returns false when the link cannot be made, for instance when an entry named sound already
  // exists in the current folder.
  return symlink(src.c_str(), "sound") == 0;
}

void WriteFlat(const std::string& path, int index, int w, int h) {
  WriteSheet(path, w, h, [index](int, int) { return index; });
}

std::vector<std::string> KeyScriptFrames(const std::string& script) {
  std::vector<std::string> out;
  std::istringstream in(script);
  std::string seg;
  // Segments are split on whitespace and repeated by their count: "LJ:3 -:2" gives LJ, LJ, LJ, -,
  // -.
  while (in >> seg) {
    size_t colon = seg.find(':');
    int n = std::stoi(seg.substr(colon + 1));
    for (int i = 0; i < n; i++) out.push_back(seg.substr(0, colon));
  }
  return out;
}

std::vector<Press> KeyScriptPresses(const std::vector<std::string>& frames) {
  std::vector<Press> presses;
  const std::pair<char, int> keys[] = {
      {'L', KEY_LEFT}, {'R', KEY_RIGHT}, {'D', KEY_DOWN}, {'J', ACT_KEY_JUMP}, {'T', ACT_KEY_ROTATE}};
  for (const auto& k : keys) {
    int from = -1;
    // Runs to frames.size() inclusive, so a key still held on the last frame closes its press
    // there.
    for (size_t i = 0; i <= frames.size(); i++) {
      bool held = i < frames.size() && frames[i].find(k.first) != std::string::npos;
      if (held && from < 0) from = static_cast<int>(i);
      if (!held && from >= 0) {
        // A run over frames from..i-1 becomes scene frames from+2..i+1 inclusive: J on frames 0
        // and 1 gives {2, 3, jump}. Presses come grouped by key, not in time order.
        presses.push_back({from + 2, static_cast<int>(i) + 1, k.second});
        from = -1;
      }
    }
  }
  return presses;
}
