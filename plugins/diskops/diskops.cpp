// diskops: six file-system operations for the host (delete, rename, move by
// copying, copy, make and remove a directory).  Windows uses the Win32 file calls;
// other systems use the POSIX calls that give the same results.
#include "plugin_abi.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#endif

PLUGIN_EXPORT int32_t PLUGIN_CALL fRemoveFile(void **args);
PLUGIN_EXPORT int32_t PLUGIN_CALL fRenameFile(void **args);
PLUGIN_EXPORT int32_t PLUGIN_CALL fMoveFile(void **args);
PLUGIN_EXPORT int32_t PLUGIN_CALL fCopyFile(void **args);
PLUGIN_EXPORT int32_t PLUGIN_CALL fMakeDir(void **args);
PLUGIN_EXPORT int32_t PLUGIN_CALL fRemoveDir(void **args);

namespace {

enum { DONE = 0, FAILED = -1 };

const char *arg(void **args, int i) { return (const char *)args[i]; }

// ---- platform layer: each returns true on success ----
#ifdef _WIN32

bool delete_file(const char *path) { return DeleteFileA(path) != 0; }

// Fails when the new name exists.
bool rename_file(const char *from, const char *to) { return MoveFileA(from, to) != 0; }

void make_dir(const char *path) { CreateDirectoryA(path, nullptr); }
void remove_dir(const char *path) { RemoveDirectoryA(path); }

// Identity of an existing file: volume serial number and file index.
bool file_identity(const char *path, BY_HANDLE_FILE_INFORMATION *info) {
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return ok;
}

bool same_file(const char *a, const char *b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (!file_identity(a, &ia) || !file_identity(b, &ib))
        return false;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// A failed copy removes what it wrote; the open stream is closed by then.
void remove_partial(const char *path) { DeleteFileA(path); }

#else

bool delete_file(const char *path) {
    // DeleteFile removes files only, and refuses a read-only one (no owner write
    // permission, the bit the Windows attribute corresponds to); unlink() would
    // remove both and other kinds of directory entries too.
    struct stat st;
    if (lstat(path, &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
        return false;
    return unlink(path) == 0;
}

// The folder of path made absolute (symbolic links resolved) plus its last name,
// so that two spellings of one directory entry compare equal.
bool entry_name(const char *path, std::string *out) {
    std::string p(path);
    size_t slash = p.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return false;
    char resolved[PATH_MAX];
    if (!realpath(dir.c_str(), resolved))
        return false;
    *out = std::string(resolved) + "/" + name;
    return true;
}

bool copy_file_bytes(const char *source, const char *target, bool exclusive);

// MoveFile between file systems: the file is copied to a new target (never over
// an existing one), keeps its permission bits, and the source is deleted; if that
// fails the copy is removed again, so either the move happened or nothing did.
bool move_across(const char *from, const char *to) {
    struct stat st;
    if (lstat(from, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (!copy_file_bytes(from, to, true))
        return false;
    chmod(to, st.st_mode & 07777);
    if (unlink(from) != 0) {
        unlink(to);
        return false;
    }
    return true;
}

bool rename_file(const char *from, const char *to) {
    // Renaming a file onto its own name succeeds, as MoveFile does.
    std::string a, b;
    struct stat st;
    if (lstat(from, &st) == 0 && entry_name(from, &a) && entry_name(to, &b) && a == b)
        return true;
    // rename() would replace an existing target; refuse as MoveFile does.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EXDEV)
        return move_across(from, to);
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File system without no-replace renames: check first (not atomic).
    if (lstat(to, &st) == 0 || errno != ENOENT)
        return false;
    if (rename(from, to) == 0)
        return true;
    return errno == EXDEV && move_across(from, to);
}

void make_dir(const char *path) { mkdir(path, 0777); }
void remove_dir(const char *path) { rmdir(path); }

bool same_file(const char *a, const char *b) {
    struct stat sa, sb;
    if (stat(a, &sa) != 0 || stat(b, &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void remove_partial(const char *path) { unlink(path); }

#endif

// Whether the target stream is a regular file; a failed copy deletes only such a
// target (never a device or pipe it was writing to).
bool is_regular_stream(FILE *f) {
#ifdef _WIN32
    HANDLE h = (HANDLE)_get_osfhandle(_fileno(f));
    return h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_DISK;
#else
    struct stat st;
    return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

// Copies the bytes of source into target (created or truncated; with exclusive,
// only created: an existing target fails the open).  Returns true, or false with
// the file system as before for a failed open, or false with the partial target
// deleted for a read or write error.  A source and target that are the same file
// are refused, since opening the target would empty the source.
bool copy_file_bytes(const char *source, const char *target, bool exclusive) {
    if (same_file(source, target))
        return false;
    FILE *in = fopen(source, "rb");
    if (!in)
        return false;
    FILE *out = fopen(target, exclusive ? "wbx" : "wb");
    if (!out) {
        fclose(in);
        return false;
    }
    const bool regular_target = is_regular_stream(out);

    bool failed = false;
    while (!feof(in)) {
        unsigned char buffer[256];
        memset(buffer, 0, sizeof buffer);
        size_t got = fread(buffer, 1, sizeof buffer, in);
        if (ferror(in)) {
            failed = true;
            break;
        }
        fwrite(buffer, 1, got, out);
        if (ferror(out)) {
            failed = true;
            break;
        }
    }
    fclose(in);
    // The stream writes its buffered bytes on close: a failure there is a write
    // error like any other.
    if (fclose(out) != 0)
        failed = true;
    if (failed) {
        if (regular_target)
            remove_partial(target);
        return false;
    }
    return true;
}

int32_t copy_file(const char *source, const char *target) {
    return copy_file_bytes(source, target, false) ? DONE : FAILED;
}

}  // namespace

// slot 0 path.  0 done, -1 failed.
int32_t PLUGIN_CALL fRemoveFile(void **args) {
    return delete_file(arg(args, 0)) ? DONE : FAILED;
}

// slot 0 old path, slot 1 new path (must not exist).  0 done, -1 failed.
int32_t PLUGIN_CALL fRenameFile(void **args) {
    return rename_file(arg(args, 0), arg(args, 1)) ? DONE : FAILED;
}

// slot 0 source, slot 1 target.  Copies, then deletes the source; when that
// deletion fails the result is -1 and both files remain.
int32_t PLUGIN_CALL fMoveFile(void **args) {
    if (copy_file(arg(args, 0), arg(args, 1)) != DONE)
        return FAILED;
    return delete_file(arg(args, 0)) ? DONE : FAILED;
}

// slot 0 source, slot 1 target.  0 done, -1 failed.
int32_t PLUGIN_CALL fCopyFile(void **args) {
    return copy_file(arg(args, 0), arg(args, 1));
}

// slot 0 directory path; one level.  Always 0.
int32_t PLUGIN_CALL fMakeDir(void **args) {
    make_dir(arg(args, 0));
    return DONE;
}

// slot 0 directory path; must be empty.  Always 0.
int32_t PLUGIN_CALL fRemoveDir(void **args) {
    remove_dir(arg(args, 0));
    return DONE;
}

namespace {
const PluginRecord function_table[] = {
    {"RemoveFile", fRemoveFile},
    {"RenameFile", fRenameFile},
    {"MoveFile", fMoveFile},
    {"CopyFile", fCopyFile},
    {"MakeDir", fMakeDir},
    {"RemoveDir", fRemoveDir},
    {nullptr, nullptr},
};
}

PLUGIN_EXPORT const PluginRecord *PLUGIN_CALL InquireFunction(void) {
    return function_table;
}
