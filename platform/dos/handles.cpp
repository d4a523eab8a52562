// File handles: a fixed table, 0..4 the standard handles (input, output,
// error, AUX, PRN), 5..254 given out by open and create.
#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vdos {

enum HandleKind : uint8_t { handleFree, handleFile, handleDevice, handleHostStream };

struct Handle {
    HandleKind kind;
    uint8_t access;       // DosOpenMode
    DosDevice device;
    bool archiveMarked;   // the archive bit was set on the first write
    bool timeSet;         // 5701h: keep that time through later writes
    bool created;         // made (or cut to nothing) by create
    int fd;
    struct timespec writeTime;
};

constexpr int handleCount = 255;
constexpr int firstFreeHandle = 5;
static Handle handles[handleCount];

void resetHandles() {
    for (int h = 0; h < handleCount; ++h) {
        if (handles[h].kind == handleFile && handles[h].fd >= 0) close(handles[h].fd);
        handles[h] = Handle{handleFree, 0, deviceNone, false, false, false, -1, {0, 0}};
    }
    handles[0] = Handle{handleHostStream, dosOpenRead, deviceNone, false, false, false, 0, {0, 0}};
    handles[1] = Handle{handleHostStream, dosOpenWrite, deviceNone, false, false, false, 1, {0, 0}};
    handles[2] = Handle{handleHostStream, dosOpenWrite, deviceNone, false, false, false, 2, {0, 0}};
    handles[3] = Handle{handleDevice, dosOpenReadWrite, deviceAux, false, false, false, -1, {0, 0}};
    handles[4] = Handle{handleDevice, dosOpenReadWrite, devicePrn, false, false, false, -1, {0, 0}};
}

static Handle* handleAt(int handle) {
    if (handle < 0 || handle >= handleCount || handles[handle].kind == handleFree) return nullptr;
    return &handles[handle];
}

static int freeHandle() {
    for (int h = firstFreeHandle; h < handleCount; ++h)
        if (handles[h].kind == handleFree) return h;
    return -1;
}

static int openDevice(DosDevice device, uint8_t access, int* handle) {
    int h = freeHandle();
    if (h < 0) return dosErrTooManyOpenFiles;
    handles[h] = Handle{handleDevice, access, device, false, false, false, -1, {0, 0}};
    *handle = h;
    return dosOk;
}

static int adoptFd(int fd, uint8_t access, int* handle) {
    int h = freeHandle();
    if (h < 0) {
        close(fd);
        return dosErrTooManyOpenFiles;
    }
    handles[h] = Handle{handleFile, access, deviceNone, false, false, false, fd, {0, 0}};
    *handle = h;
    return dosOk;
}

static bool canRead(const Handle& h) { return h.access == dosOpenRead || h.access == dosOpenReadWrite; }
static bool canWrite(const Handle& h) { return h.access == dosOpenWrite || h.access == dosOpenReadWrite; }

static int openFlags(uint8_t access) {
    int flags = access == dosOpenRead ? O_RDONLY : access == dosOpenWrite ? O_WRONLY : O_RDWR;
    return flags | O_CLOEXEC | O_NOCTTY;
}

// DOS sets the archive bit of a file that is written to; where the bits
// are kept explicitly that has to be said.
static void markArchived(Handle& h) {
    if (h.archiveMarked) return;
    h.archiveMarked = true;
    uint8_t stored;
    if (readStoredAttributes(nullptr, h.fd, &stored) && !(stored & dosAttrArchive))
        storeAttributes(nullptr, h.fd, stored | dosAttrArchive);
}

static void keepSetTime(Handle& h) {
    if (!h.timeSet) return;
    struct timespec times[2] = {{0, UTIME_OMIT}, h.writeTime};
    futimens(h.fd, times);
}

// A Linux program written from the DOS side (a copy of vesk.exe, say)
// has to stay a program: a file made by create (or cut to nothing and
// written anew) that begins as one (ELF,
// or "#!") gets the execute permission wherever it may be read.
static void keepProgramRunnable(const Handle& h) {
    if (!h.created) return;
    unsigned char head[4];
    ssize_t n = pread(h.fd, head, sizeof head, 0);
    if (n < 0) {
        // A handle opened for writing only: read through a second look.
        char self[64];
        snprintf(self, sizeof self, "/proc/self/fd/%d", h.fd);
        int reader = open(self, O_RDONLY | O_CLOEXEC);
        if (reader < 0) return;
        n = pread(reader, head, sizeof head, 0);
        close(reader);
    }
    bool program = (n == 4 && memcmp(head, "\x7f" "ELF", 4) == 0) || (n >= 2 && head[0] == '#' && head[1] == '!');
    struct stat st;
    if (!program || fstat(h.fd, &st) != 0) return;
    mode_t mode = st.st_mode & 07777;
    mode_t runnable = mode | ((mode & 0444) >> 2);
    if (runnable != mode) fchmod(h.fd, runnable);
}

static void noteCreated(const Resolved& resolved) {
    char parent[hostPathSize];
    memcpy(parent, resolved.host, resolved.parentLength);
    parent[resolved.parentLength] = 0;
    noteAdded(parent, strrchr(resolved.host, '/') + 1, false);
}

static int createFile(const char* path, uint8_t attrs, bool mustBeNew, const char* model, int* handle) {
    if (attrs & (dosAttrVolume | dosAttrDirectory)) return dosErrAccessDenied;
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (model) {
        Resolved original;
        if (resolveDosPath(model, resolveDevices | resolveNoStat, &original) == dosOk)
            keepModelHostName(resolved, original);
    }
    if (resolved.device != deviceNone) {
        if (mustBeNew) return dosErrFileExists;
        return openDevice(resolved.device, dosOpenReadWrite, handle);
    }
    if (resolved.path.count == 0 || resolved.path.trailingSeparator) return dosErrPathNotFound;
    int fd;
    if (resolved.exists) {
        if (mustBeNew) return dosErrFileExists;
        if (!resolved.statOk || !S_ISREG(resolved.st.st_mode)) return dosErrAccessDenied;
        if (!(resolved.st.st_mode & S_IWUSR)) return dosErrAccessDenied;
        fd = open(resolved.host, O_RDWR | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    } else {
        fd = open(resolved.host, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) noteCreated(resolved);
    }
    if (fd < 0) {
        int error = errno;
        if (error == EEXIST) return mustBeNew ? dosErrFileExists : dosErrAccessDenied;
        if (error == ENOENT) return dosErrPathNotFound;
        return dosErrorFromErrno(error, dosErrAccessDenied);
    }
    // Create gives the file the attributes asked for; archive always, as DOS.
    uint8_t stored = 0;
    bool hadStored = resolved.exists && readStoredAttributes(nullptr, fd, &stored);
    if (hadStored || (attrs & (dosAttrHidden | dosAttrSystem)))
        storeAttributes(nullptr, fd, (attrs & storedAttributeBits) | dosAttrArchive);
    if (attrs & dosAttrReadOnly) {
        struct stat st;
        if (fstat(fd, &st) == 0) fchmod(fd, st.st_mode & 07777 & ~S_IWUSR);
    }
    rc = adoptFd(fd, dosOpenReadWrite, handle);
    if (rc == dosOk) {
        handles[*handle].archiveMarked = true;
        handles[*handle].created = true;
    }
    return rc;
}

int adoptHostFile(int fd, uint8_t access, int* handle) { return adoptFd(fd, access, handle); }

int hostFileOf(int handle) {
    Handle* h = handleAt(handle);
    return h && h->kind == handleFile ? h->fd : -1;
}

}  // namespace vdos

using namespace vdos;

// Sharing bits (4..6) and the inheritance bit are accepted and not kept.
int dosOpen(const char* path, uint8_t mode, int* handle) {
    uint8_t access = mode & 0x07;
    if (access > dosOpenReadWrite) return dosErrInvalidAccess;
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.device != deviceNone) return openDevice(resolved.device, access, handle);
    if (resolved.path.trailingSeparator) return dosErrPathNotFound;
    if (!resolved.exists) return dosErrFileNotFound;
    if (resolved.isDirectory || !resolved.statOk) return dosErrAccessDenied;
    if (!S_ISREG(resolved.st.st_mode)) return dosErrAccessDenied;  // no FIFOs or host devices
    if (access != dosOpenRead && !(resolved.st.st_mode & S_IWUSR)) return dosErrAccessDenied;
    int fd = open(resolved.host, openFlags(access));
    if (fd < 0) return dosErrorFromErrno(errno, dosErrAccessDenied);
    return adoptFd(fd, access, handle);
}

int dosCreate(const char* path, uint8_t attrs, int* handle) {
    return createFile(path, attrs, false, nullptr, handle);
}

int dosCreateNew(const char* path, uint8_t attrs, int* handle) {
    return createFile(path, attrs, true, nullptr, handle);
}

int dosCreateCopyOf(const char* path, const char* model, uint8_t attrs, int* handle) {
    return createFile(path, attrs, true, model, handle);
}

int dosRead(int handle, void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    Handle* h = handleAt(handle);
    if (!h) return dosErrInvalidHandle;
    if (!canRead(*h)) return dosErrAccessDenied;
    if (h->kind == handleDevice) return dosOk;  // every device reads as end of file
    uint8_t* to = static_cast<uint8_t*>(buffer);
    while (*done < count) {
        ssize_t n = read(h->fd, to + *done, count - *done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return *done > 0 ? dosOk : dosErrReadFault;
        }
        if (n == 0) break;
        *done += static_cast<uint32_t>(n);
        if (h->kind == handleHostStream) break;  // a terminal gives one line at a time
    }
    return dosOk;
}

// Write of 0 bytes sets the file's size to the current position, which
// cuts the file or extends it. A full disk gives a short count, as DOS.
int dosWrite(int handle, const void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    Handle* h = handleAt(handle);
    if (!h) return dosErrInvalidHandle;
    if (!canWrite(*h)) return dosErrAccessDenied;
    const uint8_t* from = static_cast<const uint8_t*>(buffer);
    if (h->kind == handleDevice) {
        if (h->device == devicePrn || (h->device >= deviceLpt1 && h->device <= deviceLpt3)) {
            int port = h->device == devicePrn ? 0 : h->device - deviceLpt1;
            for (; *done < count; ++*done)
                if (biosPrinterWrite(port, from[*done]) & (biosPrinterIoError | biosPrinterTimeout))
                    return dosErrWriteFault;
            return dosOk;
        }
        *done = count;  // NUL, CON, AUX, CLOCK$, COMn take everything
        return dosOk;
    }
    if (h->kind == handleFile) markArchived(*h);
    if (count == 0) {
        if (h->kind != handleFile) return dosOk;
        off_t here = lseek(h->fd, 0, SEEK_CUR);
        if (here < 0 || ftruncate(h->fd, here) != 0) return dosErrAccessDenied;
        // Cut to nothing, the file is written anew, as after a create.
        if (here == 0) h->created = true;
        keepSetTime(*h);
        return dosOk;
    }
    while (*done < count) {
        ssize_t n = write(h->fd, from + *done, count - *done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break;
            if (h->kind == handleFile) keepSetTime(*h);
            return *done > 0 ? dosOk : dosErrWriteFault;
        }
        *done += static_cast<uint32_t>(n);
    }
    if (h->kind == handleFile) keepSetTime(*h);
    return dosOk;
}

int dosSeek(int handle, int64_t offset, uint8_t origin, int64_t* position) {
    Handle* h = handleAt(handle);
    if (!h) return dosErrInvalidHandle;
    if (origin > dosSeekEnd) return dosErrInvalidFunction;
    if (h->kind != handleFile) {
        *position = 0;
        return dosOk;
    }
    int whence = origin == dosSeekSet ? SEEK_SET : origin == dosSeekCurrent ? SEEK_CUR : SEEK_END;
    off_t at = lseek(h->fd, static_cast<off_t>(offset), whence);
    if (at < 0) return dosErrInvalidFunction;  // before the start of the file
    *position = at;
    return dosOk;
}

// Closing a standard handle frees its number without closing the host's
// stream.
int dosClose(int handle) {
    Handle* h = handleAt(handle);
    if (!h) return dosErrInvalidHandle;
    int rc = dosOk;
    if (h->kind == handleFile) {
        keepProgramRunnable(*h);
        // A time set with 5701h is in place already: every write after it
        // put it back. Some file systems report a write they could not
        // complete only here (a full disk over the network, an I/O error).
        if (close(h->fd) != 0 && errno != EINTR) rc = dosErrWriteFault;
    }
    *h = Handle{handleFree, 0, deviceNone, false, false, false, -1, {0, 0}};
    return rc;
}

int dosCopyHandles(int from, int to, uint64_t count, uint64_t* done) {
    *done = 0;
    Handle* source = handleAt(from);
    Handle* target = handleAt(to);
    if (!source || !target) return dosErrInvalidHandle;
    if (!canRead(*source) || !canWrite(*target)) return dosErrAccessDenied;
    if (source->kind != handleFile || target->kind != handleFile) return dosErrInvalidFunction;
    if (count > 0) markArchived(*target);
    // Pieces of at most 1 GiB, the most one call moves anyway.
    constexpr uint64_t piece = 1u << 30;
    int rc = dosOk;
    while (*done < count) {
        size_t want = static_cast<size_t>(count - *done < piece ? count - *done : piece);
        ssize_t n = copy_file_range(source->fd, nullptr, target->fd, nullptr, want, 0);
        if (n < 0) {
            int error = errno;
            if (error == EINTR) continue;
            if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
                rc = dosErrDiskFull;
            } else if (*done == 0 && (error == EXDEV || error == EINVAL || error == ENOSYS ||
                                      error == EOPNOTSUPP || error == EBADF)) {
                rc = dosErrInvalidFunction;  // nothing moved: the caller's buffer does it
            } else {
                rc = dosErrWriteFault;
            }
            break;
        }
        if (n == 0) break;  // the end of the source
        *done += static_cast<uint64_t>(n);
    }
    keepSetTime(*target);
    return rc;
}

int dosGetFileTime(int handle, uint16_t* date, uint16_t* time) {
    Handle* h = handleAt(handle);
    if (!h) return dosErrInvalidHandle;
    time_t seconds;
    if (h->kind == handleFile) {
        struct stat st;
        if (fstat(h->fd, &st) != 0) return dosErrAccessDenied;
        seconds = st.st_mtime;
    } else {
        seconds = ::time(nullptr);  // a device is always "now"
    }
    packHostTime(seconds, date, time);
    return dosOk;
}

int dosSetFileTime(int handle, uint16_t date, uint16_t time) {
    Handle* h = handleAt(handle);
    if (!h) return dosErrInvalidHandle;
    if (h->kind != handleFile) return dosOk;
    struct timespec when;
    if (!unpackDosTime(date, time, &when)) return dosErrInvalidFunction;
    struct timespec times[2] = {{0, UTIME_OMIT}, when};
    if (futimens(h->fd, times) != 0) return dosErrAccessDenied;
    h->timeSet = true;
    h->writeTime = when;
    return dosOk;
}

bool dosSameHandles(int a, int b) {
    Handle* first = handleAt(a);
    Handle* second = handleAt(b);
    if (!first || !second || first->kind != handleFile || second->kind != handleFile) return false;
    struct stat one;
    struct stat two;
    if (fstat(first->fd, &one) != 0 || fstat(second->fd, &two) != 0) return false;
    return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

int dosLockFile(int handle) {
    Handle* h = handleAt(handle);
    if (!h) return dosErrInvalidHandle;
    if (h->kind != handleFile) return dosErrInvalidFunction;
    // flock belongs to the open file, not the process: the handles that
    // open and close the same file meanwhile leave it alone.
    if (flock(h->fd, LOCK_EX | LOCK_NB) == 0) return dosOk;
    if (errno == EWOULDBLOCK) return dosErrLockViolation;
    return dosErrorFromErrno(errno, dosErrAccessDenied);
}
