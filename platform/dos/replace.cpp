// Replacing the whole content of a file so that a program that dies at any
// moment leaves either the old content or the new one. The new content
// goes to a fresh file beside the file, which then takes its place in one
// rename. Only where a rename would change what the file is does the
// content go into the file itself, after room for all of it is reserved.
// Nothing is forced to the disk (cp does not either): after a power cut
// the file system's ordering of a rename over a file decides, which on
// ext4, xfs and btrfs writes the new data before the rename.
//
// The fresh file is named .vesk-save-PID-XXXXXX after the process that
// writes it, which holds a lock on it until the rename. A process killed
// half way leaves it behind; the next replacement in that directory
// removes the ones whose process is gone, and nothing else.
#include "platform/dos/dos_internal.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vdos {

struct Replacement {
    bool used;
    bool inPlace;
    bool swap;  // exchanged with the old file, which is then deleted
    int handle;
    char target[hostPathSize];   // the file whose content is replaced (links followed)
    char temp[hostPathSize];     // the fresh file, until the rename
    char listedDir[hostPathSize];  // the directory the DOS path names
};

constexpr int replacementSlots = 4;
static Replacement replacements[replacementSlots];

static Replacement* replacementOf(int handle) {
    for (Replacement& r : replacements)
        if (r.used && r.handle == handle) return &r;
    return nullptr;
}

static Replacement* freeReplacement() {
    for (Replacement& r : replacements)
        if (!r.used) return &r;
    return nullptr;
}

static void directoryOf(const char* path, char* out) {
    snprintf(out, hostPathSize, "%s", path);
    char* slash = strrchr(out, '/');
    if (slash == out) out[1] = 0;
    else if (slash) *slash = 0;
}

static const char* nameOf(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The DOS name of a file that competes with its siblings for its name
// would move if the file were born again.
static bool nameWouldMove(const char* target) {
    char dir[hostPathSize];
    directoryOf(target, dir);
    int slot;
    if (openListing(dir, &slot) != 0) return true;
    return dosNameFollowsBirth(listings[slot], nameOf(target));
}

static const char savePrefix[] = ".vesk-save-";
constexpr int saveSuffixLength = 6;  // what mkostemp puts for the Xs
constexpr long largestPid = 4194304;  // no kernel gives a higher one

// The pid in a name of the form .vesk-save-PID-XXXXXX, or -1 for any
// other name.
static long savingPid(const char* name) {
    size_t prefix = sizeof savePrefix - 1;
    if (strncmp(name, savePrefix, prefix) != 0) return -1;
    const char* p = name + prefix;
    long pid = 0;
    int digits = 0;
    for (; isdigit(static_cast<unsigned char>(*p)) && digits < 8; p++, digits++) pid = pid * 10 + (*p - '0');
    if (digits == 0 || *p != '-' || pid <= 0 || pid > largestPid) return -1;
    p++;
    for (int i = 0; i < saveSuffixLength; i++)
        if (!isalnum(static_cast<unsigned char>(p[i]))) return -1;
    return p[saveSuffixLength] == 0 ? pid : -1;
}

// A leftover of a save whose process is gone: its pid names no process
// here, and no process (in another pid namespace, say) holds its lock.
static bool removeIfDead(int dirFd, const char* name, long pid) {
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return false;
    int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    bool removed = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                   unlinkat(dirFd, name, 0) == 0;
    close(fd);
    return removed;
}

// In the directory where a fresh file for `target` is made.
static void removeDeadSavesBeside(const char* target) {
    char dir[hostPathSize];
    directoryOf(target, dir);
    DIR* d = opendir(dir);
    if (!d) return;
    bool removed = false;
    while (dirent* e = readdir(d)) {
        long pid = savingPid(e->d_name);
        if (pid > 0 && removeIfDead(dirfd(d), e->d_name, pid)) removed = true;
    }
    closedir(d);
    if (removed) forgetListing(dir);
}

static mode_t creationMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A fresh file in the target's directory with the target's owner and
// permissions, or -1 (errno set).
static int createFresh(const char* target, const struct stat* original, char* temp) {
    char dir[hostPathSize];
    directoryOf(target, dir);
    if (snprintf(temp, hostPathSize, "%s/%s%ld-XXXXXX", strcmp(dir, "/") == 0 ? "" : dir, savePrefix,
                 static_cast<long>(getpid())) >= hostPathSize) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = mkostemp(temp, O_CLOEXEC);
    if (fd < 0) return -1;
    flock(fd, LOCK_EX | LOCK_NB);  // ours until the rename: see removeIfDead
    bool kept = true;
    if (original) {
        if ((original->st_uid != geteuid() || original->st_gid != getegid()) &&
            fchown(fd, original->st_uid, original->st_gid) != 0)
            kept = false;  // the owner cannot be kept: not this way
        if (kept && fchmod(fd, original->st_mode & 07777) != 0) kept = false;
    } else if (fchmod(fd, creationMode()) != 0) {
        kept = false;
    }
    if (!kept) {
        int error = errno;
        close(fd);
        unlink(temp);
        errno = error;
        return -1;
    }
    return fd;
}

// Room for `size` bytes in a file of `current` bytes, reserved before
// the first byte is overwritten.
static int reserveRoom(int fd, const char* path, off_t current, uint32_t size) {
    if (static_cast<off_t>(size) <= current) return dosOk;
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return dosOk;
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return dosErrDiskFull;
    struct statvfs vfs;
    if (statvfs(path, &vfs) != 0) return dosErrWriteFault;
    unsigned long long room = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    return room >= static_cast<unsigned long long>(size - current) ? dosOk : dosErrDiskFull;
}

static int beginInPlace(Replacement& r, const struct stat& original, uint32_t size, int* handle) {
    int fd = open(r.target, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return dosErrorFromErrno(errno, dosErrAccessDenied);
    int rc = reserveRoom(fd, r.target, original.st_size, size);
    if (rc != dosOk) {
        close(fd);
        return rc;
    }
    rc = adoptHostFile(fd, dosOpenWrite, handle);
    if (rc != dosOk) return rc;
    r.inPlace = true;
    return dosOk;
}

// Extended attributes (the DOS attributes and access lists among them)
// go over to the fresh file; the archive bit is set, as any write sets it.
static void carryAttributes(const char* from, int fd) {
    char names[4096];
    ssize_t length = listxattr(from, names, sizeof names);
    for (ssize_t at = 0; at < length;) {
        const char* name = names + at;
        char value[4096];
        ssize_t size = getxattr(from, name, value, sizeof value);
        if (size >= 0) fsetxattr(fd, name, value, static_cast<size_t>(size), 0);
        at += static_cast<ssize_t>(strlen(name)) + 1;
    }
    uint8_t stored;
    if (readStoredAttributes(nullptr, fd, &stored) && !(stored & dosAttrArchive))
        storeAttributes(nullptr, fd, stored | dosAttrArchive);
}

// Puts the fresh file in the target's place. A swap exchanges the two
// names in one step and deletes the old content, now under the fresh
// file's name; where the file system cannot exchange (or the target has
// gone) it is an ordinary rename.
static int putInPlace(const Replacement& r) {
    if (r.swap && renameat2(AT_FDCWD, r.temp, AT_FDCWD, r.target, RENAME_EXCHANGE) == 0) {
        unlink(r.temp);
        return 0;
    }
    return rename(r.temp, r.target);
}

int beginReplacement(const char* path, uint32_t size, bool swap, int* handle);

}  // namespace vdos

using namespace vdos;

int dosReplaceBegin(const char* path, uint32_t size, int* handle) { return beginReplacement(path, size, false, handle); }

int dosReplaceBeginQuick(const char* path, uint32_t size, int* handle) {
    return beginReplacement(path, size, true, handle);
}

int vdos::beginReplacement(const char* path, uint32_t size, bool swap, int* handle) {
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.device != deviceNone) return dosErrAccessDenied;
    if (resolved.path.count == 0 || resolved.path.trailingSeparator) return dosErrPathNotFound;
    Replacement* r = freeReplacement();
    if (!r) return dosErrTooManyOpenFiles;
    *r = Replacement{};
    r->swap = swap;
    memcpy(r->listedDir, resolved.host, resolved.parentLength);
    r->listedDir[resolved.parentLength] = 0;

    struct stat original;
    if (resolved.exists) {
        if (resolved.isDirectory || stat(resolved.host, &original) != 0 || !S_ISREG(original.st_mode))
            return dosErrAccessDenied;
        if (!(original.st_mode & S_IWUSR)) return dosErrAccessDenied;  // read-only, as DOS refuses it
        if (!realpath(resolved.host, r->target)) return dosErrAccessDenied;
        removeDeadSavesBeside(r->target);
        bool renameKeepsFile = original.st_nlink == 1 && !nameWouldMove(r->target);
        int fd = renameKeepsFile ? createFresh(r->target, &original, r->temp) : -1;
        if (fd < 0) {
            rc = beginInPlace(*r, original, size, handle);
            if (rc == dosOk) {
                r->used = true;
                r->handle = *handle;
            }
            return rc;
        }
        rc = adoptHostFile(fd, dosOpenWrite, handle);
    } else {
        snprintf(r->target, sizeof r->target, "%s", resolved.host);
        removeDeadSavesBeside(r->target);
        int fd = createFresh(r->target, nullptr, r->temp);
        if (fd < 0) return dosErrorFromErrno(errno, dosErrAccessDenied);
        rc = adoptHostFile(fd, dosOpenWrite, handle);
    }
    if (rc != dosOk) {
        unlink(r->temp);
        return rc;
    }
    r->used = true;
    r->handle = *handle;
    return dosOk;
}

int dosReplaceCommit(int handle) {
    Replacement* r = replacementOf(handle);
    if (!r) return dosErrInvalidHandle;
    int fd = hostFileOf(handle);
    int rc = dosOk;
    if (r->inPlace) {
        off_t written = lseek(fd, 0, SEEK_CUR);
        if (written < 0 || ftruncate(fd, written) != 0) rc = dosErrWriteFault;
        dosClose(handle);
    } else {
        carryAttributes(r->target, fd);
        dosClose(handle);
        if (rc == dosOk && putInPlace(*r) != 0) rc = dosErrorFromErrno(errno, dosErrAccessDenied);
        if (rc != dosOk) unlink(r->temp);
    }
    char dir[hostPathSize];
    directoryOf(r->target, dir);
    forgetListing(dir);
    forgetListing(r->listedDir);
    r->used = false;
    return rc;
}

void dosReplaceAbandon(int handle) {
    Replacement* r = replacementOf(handle);
    if (!r) return;
    dosClose(handle);
    if (!r->inPlace) unlink(r->temp);
    r->used = false;
}

bool dosReplaceIsInPlace(int handle) {
    Replacement* r = replacementOf(handle);
    return r && r->inPlace;
}
