// Stage fixtures for the tests: the one stage encoder of src/format, writing
// into the current folder.
#include "support/stagefix.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format/stagefmt.h"

// Replaces a symbolic link to a folder by a real folder holding links to each
// of its entries, so files can be added or replaced without touching the target.
static bool unshare_dir(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return mkdir(path.c_str(), 0755) == 0;
  if (!S_ISLNK(st.st_mode)) return S_ISDIR(st.st_mode);
  char target[4096];
  const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = 0;
  std::string dest = target;
  if (dest[0] != '/') {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) dest = path.substr(0, slash + 1) + dest;
  }
  if (unlink(path.c_str()) != 0 || mkdir(path.c_str(), 0755) != 0) return false;
  DIR* d = opendir(dest.c_str());
  if (!d) return true;
  while (dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    const std::string from = dest + "/" + e->d_name;
    if (symlink(from.c_str(), (path + "/" + e->d_name).c_str()) != 0) {
      closedir(d);
      return false;
    }
  }
  closedir(d);
  return true;
}

bool CompileStage(const std::string& text, int world, int stage, std::string* error) {
  StageData* st = static_cast<StageData*>(malloc(sizeof(StageData)));
  if (!st) return false;
  bool ok = sf_parse(text, st, error) == 0;
  if (ok) {
    char world_dir[32];
    snprintf(world_dir, sizeof world_dir, "data/%d", world);
    // Layer files are replaced by rename, so a linked file in an unshared folder
    // is swapped for a real one and its target stays as it was.
    ok = unshare_dir("data") && unshare_dir(world_dir);
    if (!ok) *error = "cannot prepare data/ in the current folder";
  }
  if (ok) ok = sf_write(st, "data", world, stage, error) == 0;
  if (ok && st->has_target) {
    const int ti = sf_target_time_index(world, stage);
    int32_t table[SF_TARGET_CELLS] = {0};
    FILE* f = fopen("save/target", "rb");
    if (f) {
      if (fread(table, 1, sizeof table, f) == 0) memset(table, 0, sizeof table);
      fclose(f);
    }
    if (ti >= 0) {
      table[ti] = st->target_time;
      table[ti + 100] = st->target_rot;
    }
    mkdir("save", 0755);
    f = fopen("save/target", "wb");
    ok = f && fwrite(table, 1, sizeof table, f) == sizeof table;
    if (f) fclose(f);
    if (!ok) *error = "cannot write save/target";
  }
  free(st);
  return ok;
}

bool CompileStage(const std::string& text, int world, int stage) {
  std::string error;
  const bool ok = CompileStage(text, world, stage, &error);
  if (!ok) ADD_FAILURE() << "stage fixture " << world << "-" << stage << ": " << error;
  return ok;
}
