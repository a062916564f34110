// Flag tables, raw memory-image files and the debug key file. Files are raw dumps
// of little-endian 32-bit arrays with no header.
//
// Saving: the data goes to a temporary file in the target's folder, is flushed to
// the disk and then renamed over the target, so a crash or a power loss never
// leaves a torn file. Each save makes a temporary file of its own (process id and
// a counter in the name, created exclusively), so the game and the settings command
// saving the same file at once never write into or rename each other's. Where the folder does not allow that (no temporary file can
// be made, or the disk is full) the target is written in place. A file the
// user made read-only is never replaced, and a symbolic link is written through to
// its target rather than replaced by a plain file. A FIFO, a socket or a folder in
// a file's place is neither read nor written (opening one could wait forever); a
// character device is written in place. Every failed save says so on
// standard error with the path and the reason — the one thing the program reports
// besides a failed video mode, because a lost save must not go unnoticed.
#include "kit/function.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef TG_WEB
#include "kit/web.h"
#endif

int32_t gameflag[GAMEFLAG_SIZE];
int32_t gameflag2[GAMEFLAG_SIZE];

enum { PATH_MAX_LEN = 1024, MAX_LINKS = 40, TMP_TRIES = 64 };

int OpenRegularFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FILE_NOT_REGULAR;
  }
  return fd;
}

static void report_not_regular(const char* path) {
  fprintf(stderr, "tumblegate: %s is not a regular file; not read\n", path);
}

int LoadFilePart(const char* path, void* buf, int len) {
  const int fd = OpenRegularFile(path);
  if (fd == FILE_NOT_REGULAR) report_not_regular(path);
  if (fd < 0) return -1;
  // A short file leaves the rest of buf as it was.
  char* p = static_cast<char*>(buf);
  int got = 0;
  while (got < len) {
    const ssize_t n = read(fd, p + got, static_cast<size_t>(len - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<int>(n);
  }
  close(fd);
  return got;
}

int LoadFile(const char* path, void* buf, int len) { return LoadFilePart(path, buf, len) < 0 ? -1 : 0; }

// Not an errno value: the save found a FIFO, a socket or a folder in the file's place.
enum { SAVE_NOT_REGULAR = -1 };

static void report_failed_save(const char* path, int err) {
  fprintf(stderr, "tumblegate: could not save %s: %s\n", path,
          err == SAVE_NOT_REGULAR ? "not a regular file" : strerror(err));
}

// Follows symbolic links from path to the file they finally name (which need not
// exist yet); a relative link is taken from its own folder. 0, or an errno value.
static int resolve_links(const char* path, char* out) {
  if (snprintf(out, PATH_MAX_LEN, "%s", path) >= PATH_MAX_LEN) return ENAMETOOLONG;
  for (int hops = 0; hops < MAX_LINKS; hops++) {
    struct stat st;
    if (lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char link[PATH_MAX_LEN];
    ssize_t n = readlink(out, link, sizeof link - 1);
    if (n < 0) return errno;
    link[n] = '\0';
    if (link[0] == '/') {
      snprintf(out, PATH_MAX_LEN, "%s", link);
      continue;
    }
    const char* slash = strrchr(out, '/');
    int dirLen = slash ? static_cast<int>(slash - out) + 1 : 0;
    char next[PATH_MAX_LEN];
    if (snprintf(next, sizeof next, "%.*s%s", dirLen, out, link) >= PATH_MAX_LEN) return ENAMETOOLONG;
    memcpy(out, next, sizeof next);
  }
  return ELOOP;
}

static int write_all(int fd, const void* data, int len) {
  const char* p = static_cast<const char*>(data);
  while (len > 0) {
    ssize_t n = write(fd, p, static_cast<size_t>(len));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    len -= static_cast<int>(n);
  }
  return 0;
}

// Flushes a folder's entries, so a rename in it survives a power loss. Best effort.
static void sync_folder(const char* file) {
  const char* slash = strrchr(file, '/');
  char dir[PATH_MAX_LEN];
  if (!slash) snprintf(dir, sizeof dir, ".");
  else snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash - file) + 1, file);
  int fd = open(dir, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes a temporary file beside target, flushes it and renames it over target;
// keepMode >= 0 gives it the permissions of the file it replaces. 0, or an errno
// value (the temporary file is gone again); *made tells whether it could be made.
static int save_replacing(const char* target, const void* data, int len, int keepMode, bool* made) {
  *made = false;
  static unsigned s_counter;  // tells this process's temporary files apart
  char tmp[PATH_MAX_LEN];
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < TMP_TRIES; tries++) {
    if (snprintf(tmp, sizeof tmp, "%s.%ld.%u.tmp", target, static_cast<long>(getpid()), s_counter++) >= PATH_MAX_LEN)
      return ENAMETOOLONG;
    fd = open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;  // a leftover of a killed run is passed by
  }
  if (fd < 0) return EEXIST;
  *made = true;
  int err = write_all(fd, data, len);
  if (!err && keepMode >= 0 && fchmod(fd, static_cast<mode_t>(keepMode)) != 0) err = errno;
  if (!err && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  if (!err && rename(tmp, target) != 0) err = errno;
  if (err) {
    unlink(tmp);
    return err;
  }
  sync_folder(target);
  return 0;
}

// Writes target where it is: its folder entry, links and permissions stay.
static int save_in_place(const char* target, const void* data, int len) {
  int fd = open(target, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == ENXIO ? SAVE_NOT_REGULAR : errno;  // ENXIO: a FIFO nobody reads
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    close(fd);
    return SAVE_NOT_REGULAR;
  }
  int err = write_all(fd, data, len);
  if (!err && S_ISREG(st.st_mode)) {
    if (ftruncate(fd, len) != 0) err = errno;
    if (!err && fsync(fd) != 0) err = errno;
  }
  if (close(fd) != 0 && !err) err = errno;
  return err;
}

// Whether a failed replacement may fall back to writing in place: when no
// temporary file could be made (a folder that cannot be written, a blocked name),
// or when the disk is full and the file already has room for the new bytes. Any
// other failure (a file-size limit, say) keeps the old file whole instead.
static bool may_write_in_place(int err, bool tmpMade, bool exists, const struct stat& st, int len) {
  if (!tmpMade) return true;
  return (err == ENOSPC || err == EDQUOT) && exists && st.st_size >= len;
}

int SaveFile(const char* path, const void* data, int len) {
  if (len < 0) len = 0;
  char target[PATH_MAX_LEN];
  int err = resolve_links(path, target);
  if (!err) {
    struct stat st = {};
    const bool exists = stat(target, &st) == 0;
    if (exists && S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || access(target, W_OK) != 0)) {
      err = EACCES;  // made read-only: not ours to replace
    } else if (exists && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) {
      err = SAVE_NOT_REGULAR;  // a FIFO, a socket or a folder: not written, not replaced
    } else if (exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1)) {
      err = save_in_place(target, data, len);  // a device, or a file with other names
    } else {
      bool made;
      err = save_replacing(target, data, len, exists ? static_cast<int>(st.st_mode & 07777) : -1, &made);
      if (err && may_write_in_place(err, made, exists, st, len)) err = save_in_place(target, data, len);
    }
  }
  if (err) {
    report_failed_save(path, err);
    return -1;
  }
#ifdef TG_WEB
  WebSavesWritten();
#endif
  return 0;
}

// Suspend tables whose save failed, by absolute path: a load of the same file later
// in this run reads the table that was meant to be there, so an unwritable disk
// never hands a stale record to the next scene.
enum { KEPT_TABLES = 4 };
static struct {
  char path[PATH_MAX_LEN];
  int32_t table[GAMEFLAG_SIZE];
} s_kept[KEPT_TABLES];

// path made absolute; empty when that does not fit.
static void absolute_path(const char* path, char* out) {
  char cwd[PATH_MAX_LEN];
  int n;
  if (path[0] == '/' || !getcwd(cwd, sizeof cwd)) n = snprintf(out, PATH_MAX_LEN, "%s", path);
  else n = snprintf(out, PATH_MAX_LEN, "%.*s/%s", PATH_MAX_LEN / 2, cwd, path);
  if (n < 0 || n >= PATH_MAX_LEN) out[0] = '\0';
}

// The entry kept for abs (an empty abs finds a free entry), or -1.
static int kept_index(const char* abs) {
  for (int i = 0; i < KEPT_TABLES; i++)
    if (strcmp(s_kept[i].path, abs) == 0) return i;
  return -1;
}

void ResetGameFlag() { memset(gameflag, 0, sizeof gameflag); }
int LoadGameFlag(const char* path) { return LoadFile(path, gameflag, sizeof gameflag); }
int SaveGameFlag(const char* path) { return SaveFile(path, gameflag, sizeof gameflag); }
void ResetGameFlag2() { memset(gameflag2, 0, sizeof gameflag2); }

int LoadGameFlag2(const char* path) {
  char abs[PATH_MAX_LEN];
  absolute_path(path, abs);
  int k = kept_index(abs);
  if (k < 0 || !abs[0]) return LoadFile(path, gameflag2, sizeof gameflag2);
  memcpy(gameflag2, s_kept[k].table, sizeof gameflag2);
  return 0;
}

int SaveGameFlag2(const char* path) {
  int rc = SaveFile(path, gameflag2, sizeof gameflag2);
  char abs[PATH_MAX_LEN];
  absolute_path(path, abs);
  if (!abs[0]) return rc;
  int k = kept_index(abs);
  if (rc == 0) {
    if (k >= 0) s_kept[k].path[0] = '\0';
    return 0;
  }
  if (k < 0) k = kept_index("");
  if (k < 0) k = 0;  // more failing paths than entries: entry 0 is reused
  memcpy(s_kept[k].path, abs, sizeof abs);
  memcpy(s_kept[k].table, gameflag2, sizeof gameflag2);
  return rc;
}

// The first line (or 255-byte piece of a longer line) containing key decides: the
// digits right after its first '=' are the value; anything else gives 0. Values past
// the 32-bit range stop growing at INT32_MAX.
int GetConfig(const char* path, const char* key) {
  const int fd = OpenRegularFile(path);
  if (fd == FILE_NOT_REGULAR) report_not_regular(path);
  FILE* f = fd < 0 ? nullptr : fdopen(fd, "r");
  if (!f) {
    if (fd >= 0) close(fd);
    return 0;
  }
  char line[256];
  int result = 0;
  while (fgets(line, sizeof line, f)) {
    if (!strstr(line, key)) continue;
    const char* eq = strchr(line, '=');
    if (eq) {
      int64_t v = 0;
      for (const char* p = eq + 1; isdigit(static_cast<unsigned char>(*p)); p++) {
        v = v * 10 + (*p - '0');
        if (v > INT32_MAX) { v = INT32_MAX; }
      }
      result = static_cast<int>(v);
    }
    break;
  }
  fclose(f);
  return result;
}
