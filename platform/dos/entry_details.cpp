// The details a find record shows of each file, read relative to the
// listing's directory, and many of them at once before a search walks a
// large directory: the kernel's work per file stays, but several files
// are read side by side.
#include "platform/dos/dos_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vdos {

uint32_t findRecordSize(uint8_t attrs, int64_t size) {
    uint64_t bytes = (attrs & dosAttrDirectory) || size < 0 ? 0 : static_cast<uint64_t>(size);
    return bytes > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(bytes);
}

// One statx relative to the directory, and the stored attributes of
// files and directories.
bool readEntryDetails(Listing& listing, ListEntry& entry, const char* hostName, EntryDetails* details) {
    // The full path only where there is no directory to start from (and
    // for kernels that cannot read attributes relative to one).
    char path[hostPathSize];
    path[0] = 0;
    if (listing.dirFd < 0) {
        snprintf(path, sizeof path, "%s", listing.hostDir);
        if (!appendHostName(path, sizeof path, hostName)) return false;
    }
    struct statx sx;
    unsigned want = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_SIZE | STATX_MTIME;
    int base = listing.dirFd >= 0 ? listing.dirFd : AT_FDCWD;
    const char* name = listing.dirFd >= 0 ? hostName : path;
    if (statx(base, name, AT_STATX_DONT_SYNC, want, &sx) != 0 &&
        statx(base, name, AT_STATX_DONT_SYNC | AT_SYMLINK_NOFOLLOW, want, &sx) != 0)
        return false;  // vanished since the read
    mode_t mode = sx.stx_mode;
    uint8_t stored = 0;
    bool hasStored = false;
    if ((S_ISREG(mode) || S_ISDIR(mode)) && !listing.noStoredAttributes)
        hasStored = readStoredAttributesAt(listing.dirFd, listing.hostDir, hostName, &stored);
    details->attrs = attributesFrom(mode, hostName, hasStored, stored);
    uint16_t date;
    uint16_t time;
    packHostTime(static_cast<time_t>(sx.stx_mtime.tv_sec), &date, &time);
    details->date = date;
    details->time = time;
    details->size = findRecordSize(details->attrs, static_cast<int64_t>(sx.stx_size));
    // Kept only where the watch would tell of a change.
    bool sure = listing.watch >= 0 && S_ISREG(mode) && sx.stx_nlink == 1 && entry.type == DT_REG;
    if (sure) {
        entry.details = *details;
        entry.flags |= entryDetailsKnown;
    }
    return true;
}


// Below this many files one reader is quicker than starting others.
constexpr size_t prefetchThreshold = 512;
constexpr int mostReaders = 8;

struct Share {
    void (*work)(void* context, size_t begin, size_t end);
    void* context;
    size_t begin, end;
    bool started;
};

static void* runShare(void* argument) {
    Share* share = static_cast<Share*>(argument);
    share->work(share->context, share->begin, share->end);
    return nullptr;
}

void sideBySide(size_t count, size_t worth, void (*work)(void* context, size_t begin, size_t end), void* context) {
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    size_t readers = processors > 1 ? static_cast<size_t>(processors) : 1;
    if (readers > mostReaders) readers = mostReaders;
    if (worth < prefetchThreshold) readers = 1;
    else if (readers > worth / (prefetchThreshold / 4)) readers = worth / (prefetchThreshold / 4);
    if (readers < 1) readers = 1;
    Share shares[mostReaders];
    pthread_t threads[mostReaders];
    // The readers take no signals: the program's handlers run on its own
    // thread, as they always have.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    for (size_t r = 0; r < readers; ++r) {
        shares[r] = {work, context, count * r / readers, count * (r + 1) / readers, false};
        // A reader that cannot start does its share below, on this thread.
        shares[r].started = r > 0 && pthread_create(&threads[r], nullptr, runShare, &shares[r]) == 0;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    for (size_t r = 0; r < readers; ++r)
        if (!shares[r].started) runShare(&shares[r]);
    for (size_t r = 1; r < readers; ++r)
        if (shares[r].started) pthread_join(threads[r], nullptr);
}

static bool detailsMissing(const ListEntry& entry) {
    return entry.type == DT_REG && entry.dosName[0] && !(entry.flags & entryDetailsKnown);
}

static void readDetailsOf(void* context, size_t begin, size_t end) {
    Listing& listing = *static_cast<Listing*>(context);
    for (size_t i = begin; i < end; ++i) {
        ListEntry& entry = listing.entries[i];
        if (!detailsMissing(entry)) continue;
        EntryDetails details;
        readEntryDetails(listing, entry, entryHostName(listing, entry), &details);
    }
}

void prefetchDetails(Listing& listing) {
    if (listing.watch < 0 || listing.dirFd < 0) return;  // nothing would be kept
    size_t missing = 0;
    for (const ListEntry& entry : listing.entries) missing += detailsMissing(entry) ? 1 : 0;
    if (missing < prefetchThreshold) return;  // the search reads them as it goes
    sideBySide(listing.entries.size(), missing, readDetailsOf, &listing);
}

}  // namespace vdos
