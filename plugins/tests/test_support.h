// Helpers for the plug-in tests: temporary folders, whole-file reads and writes,
// and running the plughost harness (natively or through wine) on a script.
#ifndef TG_PLUGIN_TEST_SUPPORT_H
#define TG_PLUGIN_TEST_SUPPORT_H

#include <string>
#include <vector>

namespace tgtest {

// A fresh folder under $TMPDIR, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

bool write_file(const std::string &path, const std::string &bytes);
bool read_file(const std::string &path, std::string *bytes);
bool exists(const std::string &path);
bool is_dir(const std::string &path);
std::string env_or(const char *name, const std::string &fallback);

struct RunResult {
    int status = -1;                 // exit status, or -1 when it did not exit normally
    std::vector<std::string> lines;  // stdout split into lines (CR removed)
    std::string err;                 // stderr
};

// Runs argv with cwd as working folder, stdin_bytes on standard input and the
// extra "NAME=value" entries added to the environment; kills it after timeout_s.
RunResult run_process(const std::vector<std::string> &argv, const std::string &cwd,
                      const std::string &stdin_bytes, const std::vector<std::string> &extra_env,
                      int timeout_s);

// How the tests reach the harness.  TG_PLUGIN_RUNNER=wine runs the Windows
// build (plughost.exe and the DLLs) under wine, anything else the native build.
// The build folders are compiled in (TG_PLUGIN_NATIVE_DIR, TG_PLUGIN_WINDOWS_DIR);
// TG_PLUGIN_DIR and TG_PLUGHOST override them.  Wine comes from TG_WINE_HOME
// (default ${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-wine, made by plugins/setup.sh).
struct Harness {
    std::string host;
    std::string dir;
    std::string suffix;
    bool wine = false;
    std::string wine_home;

    static Harness from_env();
    // Empty when the harness can run here, else the reason it cannot.
    std::string unavailable() const;
    std::string library(const std::string &name) const;
    // Runs the harness on library `name` with the script lines, in cwd.
    RunResult run(const std::string &name, const std::vector<std::string> &script,
                  const std::string &cwd, const std::string &stdin_bytes = "",
                  const std::vector<std::string> &prefix = {}) const;
};

std::string wine_home_default();

}  // namespace tgtest

#endif
