// Headless boot: throw-away game folders, the dummy drivers and the program's own
// start-up and shutdown, shared by every headless user of the game library.
#include "headless/headless.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/function.h"
#include "kit/sys_script.h"
#include "kit/util_snd.h"
#include "shell/init.h"

namespace {

// Called by nftw for each entry; FTW_DEPTH hands over a folder's contents before the folder
// itself, so remove() only meets files, links and already emptied folders, and a nonzero result
// stops the walk.
int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool copy_file(const std::string& from, const std::string& to) {
  FILE* in = fopen(from.c_str(), "rb");
  if (!in) return false;
  FILE* out = fopen(to.c_str(), "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  char buf[65536];
  size_t n;
  bool ok = true;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) ok = ok && fwrite(buf, 1, n, out) == n;
  fclose(in);
  // The close of out is checked as well, because buffered bytes are only written there and can
  // still fail.
  return fclose(out) == 0 && ok;
}

// A relative path gets the current folder in front; when getcwd fails, "." is used and the result
// stays relative.
std::string absolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char cwd[4096];
  return std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + p;
}

}  // namespace

std::string hl_folder_make(const char* prefix, const std::string& runtime_in, unsigned what) {
  // Made absolute because a symlink keeps its target text as given, and the chdir below would make
  // a relative target point inside the new folder.
  const std::string runtime = absolute(runtime_in);
  const char* base = (what & HF_SHM) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(base) + "/" + prefix + "_XXXXXX";
  if (!mkdtemp(&tmpl[0])) return "";
  const std::string dir = tmpl;
  bool ok = true;
  // The parent "replay" is made before its numbered subfolders; once ok is false, no further mkdir
  // is tried.
  for (const char* sub : {"save", "config", "replay", "replay/0", "replay/1", "replay/2"})
    ok = ok && mkdir((dir + "/" + sub).c_str(), 0755) == 0;
  static const struct { unsigned bit; const char* sub; } kLinks[] = {
    {HF_IMAGE, "image"}, {HF_SOUND, "sound"}, {HF_DATA, "data"},
  };
  for (const auto& l : kLinks)
    if ((what & l.bit) && exists(runtime + "/" + l.sub)) ok = ok && symlink((runtime + "/" + l.sub).c_str(), (dir + "/" + l.sub).c_str()) == 0;
  // An empty data/ stands in whenever data/ is not linked, including when the runtime tree has
  // none.
  if (!(what & HF_DATA) || !exists(runtime + "/data")) ok = ok && mkdir((dir + "/data").c_str(), 0755) == 0;
  const std::string target = runtime + "/save/target";
  if ((what & HF_TARGET_LINK) && exists(target)) ok = ok && symlink(target.c_str(), (dir + "/save/target").c_str()) == 0;
  if ((what & HF_TARGET_COPY) && exists(target)) ok = ok && copy_file(target, dir + "/save/target");
  if (what & HF_TUTORIAL) {
    // The tutorial's shipped replays; a tree without them leaves the tutorial empty.
    if (DIR* d = opendir((runtime + "/replay/0").c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0)
          copy_file(runtime + "/replay/0/" + name, dir + "/replay/0/" + name);
      }
      closedir(d);
    }
  }
  // The chdir comes last, so on any failure the working folder is unchanged; FTW_PHYS removes the
  // links themselves and leaves the runtime tree alone.
  if (!ok || chdir(dir.c_str()) != 0) {
    nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    return "";
  }
  return dir;
}

bool hl_folder_remove(const std::string& dir, const std::string& home) {
  // The folder is left before removal; if that chdir fails, nothing is removed.
  if (chdir(home.empty() ? "/" : home.c_str()) != 0) return false;
  if (dir.empty() || getenv("TG_KEEP_TEST_DIRS")) return true;
  return nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

void hl_drivers(const char* audio, bool force) {
  // An overwrite flag of 0 keeps any value already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", force ? 1 : 0);
  setenv("SDL_AUDIODRIVER", audio, force ? 1 : 0);
  ScriptReset();
}

int hl_boot(unsigned how) {
  if (how & HB_VIDEO) {
    char arg0[] = "tumblegate";
    char* argv[] = {arg0, nullptr};
    if (VideoInit(1, argv) != 0) return -1;
  }
  if (how & HB_NO_PRESENT) SetPresenting(0);
  if (how & HB_NO_SOUND) soundUseNoDevice();
  FunctionInit();
  if (how & HB_CONFIG_ONLY) main_init_config();
  else main_init();
  return 0;
}

void hl_shutdown() { ExitProgram(); }
