// Temporary folders, file helpers and the harness runner for the plug-in tests.
#include "test_support.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/file.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

// The inherited environment that run_process copies as the base of the child's environment before
// it applies extra_env.
extern char **environ;

namespace tgtest {

TempDir::TempDir() {
    std::string base = env_or("TMPDIR", "/tmp");
    std::string tmpl = base + "/tg-plugins-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so the template goes into a writable,
    // NUL-terminated buffer. With TMPDIR unset or empty the template is "/tmp/tg-plugins-XXXXXX".
    // On failure path_ stays empty, and callers detect that through path().
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (mkdtemp(buf.data()))
        path_ = buf.data();
}

TempDir::~TempDir() {
    // An empty path means mkdtemp failed, so there is nothing to remove.
    if (path_.empty())
        return;
    // Restore write permission first: tests may leave read-only files behind.
    std::string cmd = "chmod -R u+w '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
    // system reports the status of the shell's last command, rm. A failure prints a message but
    // does not throw from the destructor.
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", path_.c_str());
}

bool write_file(const std::string &path, const std::string &bytes) {
    // trunc replaces any earlier contents. The stream state after the write covers both a failed
    // open and a failed write.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

bool read_file(const std::string &path, std::string *bytes) {
    // Binary mode keeps CR bytes. The result is false only when the file cannot be opened, and
    // *bytes is replaced, not appended to.
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool exists(const std::string &path) {
    struct stat st;
    // lstat does not follow a final symlink, so a dangling link counts as existing. is_dir below
    // uses stat, which follows it.
    return lstat(path.c_str(), &st) == 0;
}

bool is_dir(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string env_or(const char *name, const std::string &fallback) {
    const char *v = getenv(name);
    // An unset variable and one set to the empty string both give the fallback.
    return v && *v ? std::string(v) : fallback;
}

static std::vector<std::string> split_lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // getline drops each '\n', and a trailing CR is stripped too. "a\r\nb" gives {"a", "b"}, and
    // text ending in "\n" adds no empty last line.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

RunResult run_process(const std::vector<std::string> &argv, const std::string &cwd,
                      const std::string &stdin_bytes, const std::vector<std::string> &extra_env,
                      int timeout_s) {
    RunResult result;
    // The child's three standard streams are files in a private TempDir rather than pipes. The
    // child never blocks on a full pipe, output is read only after it ends, and the folder goes
    // away on return.
    TempDir io;
    const std::string in_path = io / "stdin", out_path = io / "stdout", err_path = io / "stderr";
    if (io.path().empty() || !write_file(in_path, stdin_bytes)) {
        result.err = "cannot prepare the process's standard streams";
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The file actions run in the child before exec: fds 0, 1 and 2 are opened, then the working
    // folder changes. addchdir_np is a non-portable extension.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

    std::vector<std::string> env_strings;
    // An inherited entry is dropped when it begins with an extra entry's "NAME=" prefix. The '='
    // is part of the compared length, so "WINEPREFIX=" cannot match a longer name. For example,
    // "DISPLAY=" drops an inherited "DISPLAY=:0" and then sets DISPLAY empty.
    for (char **e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string &x : extra_env)
            replaced |= strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
        if (!replaced)
            env_strings.push_back(*e);
    }
    for (const std::string &e : extra_env)
        env_strings.push_back(e);
    // envp and args point into env_strings and argv_copy, which must outlive posix_spawnp. The
    // copy of argv supplies the non-const char storage the spawn call takes.
    std::vector<char *> envp, args;
    for (std::string &e : env_strings)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (std::string &a : argv_copy)
        args.push_back(&a[0]);
    args.push_back(nullptr);

    pid_t pid;
    // posix_spawnp searches PATH when args[0] has no '/'. It returns an error number instead of
    // setting errno, hence strerror(rc).
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = std::string("cannot start ") + argv[0] + ": " + strerror(rc);
        return result;
    }

    int status = 0;
    // The loop polls every 20 ms. time() counts whole seconds and the test is strictly later than
    // deadline, so a timeout of 60 allows up to about 61 seconds.
    const time_t deadline = time(nullptr) + timeout_s;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (time(nullptr) > deadline) {
            // SIGKILL cannot be caught. The blocking waitpid then reaps the child, and the killed
            // child's stderr follows the "timed out; " prefix in err.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.err = "timed out; ";
            break;
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // Death by a signal, including the timeout kill, gives -1, the same value as the RunResult
    // default.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string out, err;
    read_file(out_path, &out);
    read_file(err_path, &err);
    result.lines = split_lines(out);
    result.err += err;
    return result;
}

std::string wine_home_default() {
    const struct passwd *user = getpwuid(getuid());
    const std::string home = env_or("HOME", user && user->pw_dir ? user->pw_dir : "/");
    // HOME, when unset or empty, falls back to the password entry's home folder and then to "/".
    return env_or("TG_WINE_HOME", env_or("XDG_CACHE_HOME", home + "/.cache") + "/tumblegate-wine");
}

Harness Harness::from_env() {
    Harness h;
    h.wine = env_or("TG_PLUGIN_RUNNER", "native") == "wine";
    if (h.wine) {
        h.dir = env_or("TG_PLUGIN_DIR", TG_PLUGIN_WINDOWS_DIR);
        // The default host is built from h.dir after TG_PLUGIN_DIR is applied, so that variable
        // alone moves both the libraries and the host.
        h.host = env_or("TG_PLUGHOST", h.dir + "/plughost.exe");
        h.suffix = ".dll";
    } else {
        h.dir = env_or("TG_PLUGIN_DIR", TG_PLUGIN_NATIVE_DIR);
        h.host = env_or("TG_PLUGHOST", h.dir + "/plughost");
        h.suffix = ".so";
    }
    h.wine_home = wine_home_default();
    return h;
}

std::string Harness::unavailable() const {
    // The checks run in order and the first failing reason is returned. A missing host is reported
    // before any wine check.
    if (!exists(host))
        return wine ? "the Windows build is missing (no mingw-w64; run plugins/setup.sh): " + host
                    : "harness missing: " + host;
    if (wine) {
        if (!exists(wine_home + "/ready") || !exists(wine_home + "/wrap/usr/lib/wine/wine64"))
            return "wine is not set up in " + wine_home + " (run plugins/setup.sh)";
    }
    return "";
}

std::string Harness::library(const std::string &name) const {
    // For example, name "wildcmp" in a native build gives dir + "/wildcmp.so".
    return dir + "/" + name + suffix;
}

// Wine reaches the Linux file system through drive Z:.
static std::string wine_path(const std::string &unix_path) {
    // For example, "/tmp/x/a.dll" becomes "Z:\tmp\x\a.dll".
    std::string p = "Z:" + unix_path;
    for (char &c : p)
        if (c == '/')
            c = '\\';
    return p;
}

RunResult Harness::run(const std::string &name, const std::vector<std::string> &script,
                       const std::string &cwd, const std::string &stdin_bytes,
                       const std::vector<std::string> &prefix) const {
    std::string text;
    for (const std::string &line : script)
        text += line + "\n";
    const std::string script_name = ".plughost-script";
    // The script is passed under a relative name. run_process starts the child in cwd, so neither
    // build needs the name translated, and the file is removed after the run whatever its result.
    if (!write_file(cwd + "/" + script_name, text)) {
        RunResult r;
        r.err = "cannot write the script";
        return r;
    }
    // prefix comes first, so a caller's wrapper command runs the rest of argv.
    std::vector<std::string> argv = prefix;
    std::vector<std::string> env;
    if (wine) {
        argv.push_back(wine_home + "/wrap/usr/lib/wine/wine64");
        argv.push_back(host);
        argv.push_back(wine_path(library(name)));
        env.push_back("WINEPREFIX=" + wine_home + "/prefix");
        env.push_back("WINEDEBUG=-all");
        // The empty DISPLAY replaces the inherited one through run_process's name-prefix matching.
        env.push_back("DISPLAY=");
    } else {
        argv.push_back(host);
        argv.push_back(library(name));
    }
    argv.push_back(script_name);
    // Every user of the wine prefix, in this run or another one on the machine,
    // holds its lock: a wineserver shared with a dialog test would take that
    // test's display, and that test stops the server when it ends.
    int lock = -1;
    if (wine) {
        // flock blocks until the exclusive lock is free, and closing the descriptor releases it.
        // O_CLOEXEC keeps the child from inheriting the descriptor, which would keep the lock held
        // after close. If open fails, the run goes ahead unlocked.
        lock = open((wine_home + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock >= 0)
            flock(lock, LOCK_EX);
    }
    // Runs under wine get 180 seconds and native runs 60.
    RunResult r = run_process(argv, cwd, stdin_bytes, env, wine ? 180 : 60);
    if (lock >= 0)
        close(lock);
    unlink((cwd + "/" + script_name).c_str());
    return r;
}

}  // namespace tgtest
