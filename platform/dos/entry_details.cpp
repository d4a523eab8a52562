// The details a find record shows of each file, read relative to the
// listing's directory, and many of them at once before a search walks a
// large directory: the kernel's work per file stays, but several files
// are read side by side.
#include "platform/dos/dos_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <ctime>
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


// Below this many files one reader is quicker than waking others.
constexpr size_t prefetchThreshold = 512;
constexpr int mostHelpers = 7;
constexpr size_t shareSize = 32;

// The helpers wait for work while there is some to come: one that had
// nothing to do for a while ends, since idle threads make every program
// the process starts slower to start (the command interpreter starts
// many). The thread that asks for work does its part too and waits only
// for helpers that took a share: on a busy machine a helper that never
// got to run costs nothing.
struct Job {
    void (*work)(void* context, size_t begin, size_t end);
    void* context;
    size_t count;
    std::atomic<size_t> next;
    std::atomic<int> busy;
};

constexpr int helperIdleMs = 200;

struct Helpers {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wake;
    uint64_t generation = 0;
    Job* job = nullptr;
    int running = 0;  // helpers alive, under the lock
    bool ready = false;
};
static Helpers helpers;

static void doShares(Job* job) {
    for (;;) {
        size_t begin = job->next.fetch_add(shareSize);
        if (begin >= job->count) return;
        size_t end = begin + shareSize < job->count ? begin + shareSize : job->count;
        job->work(job->context, begin, end);
    }
}

static void* helperLoop(void* seenGeneration) {
    uint64_t seen = reinterpret_cast<uintptr_t>(seenGeneration);
    pthread_mutex_lock(&helpers.lock);
    for (;;) {
        timespec until;
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_nsec += static_cast<long>(helperIdleMs) * 1000000;
        until.tv_sec += until.tv_nsec / 1000000000;
        until.tv_nsec %= 1000000000;
        int rc = 0;
        while (helpers.generation == seen && rc == 0) rc = pthread_cond_timedwait(&helpers.wake, &helpers.lock, &until);
        if (helpers.generation == seen) break;  // nothing came: this helper ends
        seen = helpers.generation;
        Job* job = helpers.job;
        if (!job) continue;
        job->busy.fetch_add(1);
        pthread_mutex_unlock(&helpers.lock);
        doShares(job);
        job->busy.fetch_sub(1);
        pthread_mutex_lock(&helpers.lock);
    }
    --helpers.running;
    pthread_mutex_unlock(&helpers.lock);
    return nullptr;
}

static int helpersWanted() {
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    int wanted = processors > 1 ? static_cast<int>(processors) - 1 : 0;
    return wanted > mostHelpers ? mostHelpers : wanted;
}

// A child forked while a helper held the lock would wait for it forever
// (the command interpreter forks for its pipelines); the child has none of
// the helpers, so it starts with the lock free, no helper counted and a
// fresh condition (the old one still counts the helpers' waits).
static void holdHelpersForFork() { pthread_mutex_lock(&helpers.lock); }
static void releaseHelpersAfterFork() { pthread_mutex_unlock(&helpers.lock); }
static void forgetHelpersInChild() {
    helpers.running = 0;
    helpers.job = nullptr;
    helpers.ready = false;
    pthread_mutex_unlock(&helpers.lock);
}

// Brings the helpers up to their number (under the lock); each starts
// waiting for the generation after the current one.
static void startHelpers() {
    static bool forkWatched = false;
    if (!forkWatched) forkWatched = pthread_atfork(holdHelpersForFork, releaseHelpersAfterFork, forgetHelpersInChild) == 0;
    if (!helpers.ready) {
        pthread_condattr_t attributes;
        pthread_condattr_init(&attributes);
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        pthread_cond_init(&helpers.wake, &attributes);
        pthread_condattr_destroy(&attributes);
        helpers.ready = true;
    }
    int wanted = helpersWanted();
    if (helpers.running >= wanted) return;
    // The helpers take no signals: the program's handlers run on its own
    // thread, as they always have.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    while (helpers.running < wanted) {
        pthread_t thread;
        void* seen = reinterpret_cast<void*>(static_cast<uintptr_t>(helpers.generation));
        if (pthread_create(&thread, nullptr, helperLoop, seen) != 0) break;
        pthread_detach(thread);
        ++helpers.running;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void sideBySide(size_t count, size_t worth, void (*work)(void* context, size_t begin, size_t end), void* context) {
    if (worth < prefetchThreshold) {
        work(context, 0, count);
        return;
    }
    Job job;
    job.work = work;
    job.context = context;
    job.count = count;
    job.next.store(0);
    job.busy.store(0);
    pthread_mutex_lock(&helpers.lock);
    startHelpers();
    bool shared = helpers.running > 0;
    if (shared) {
        helpers.job = &job;
        ++helpers.generation;
        pthread_cond_broadcast(&helpers.wake);
    }
    pthread_mutex_unlock(&helpers.lock);
    doShares(&job);
    if (shared) {
        pthread_mutex_lock(&helpers.lock);
        helpers.job = nullptr;  // from here on no helper takes this job
        pthread_mutex_unlock(&helpers.lock);
        while (job.busy.load() > 0) sched_yield();
    }
}

static bool detailsMissing(const ListEntry& entry) {
    return entry.type == DT_REG && entry.dosName[0] && !(entry.flags & entryDetailsKnown);
}

// Only what the search will show: a file whose name the pattern refuses
// is never read.
static bool searchShows(const ListEntry& entry, const char* patternFcb) {
    char nameFcb[11];
    nameToFcb(entry.dosName, nameFcb);
    return fcbMatch(patternFcb, nameFcb);
}

struct Prefetch {
    Listing* listing;
    const char* patternFcb;
};

static void readDetailsOf(void* context, size_t begin, size_t end) {
    const Prefetch& prefetch = *static_cast<const Prefetch*>(context);
    Listing& listing = *prefetch.listing;
    for (size_t i = begin; i < end; ++i) {
        ListEntry& entry = listing.entries[i];
        if (!detailsMissing(entry) || !searchShows(entry, prefetch.patternFcb)) continue;
        EntryDetails details;
        readEntryDetails(listing, entry, entryHostName(listing, entry), &details);
    }
}

void prefetchDetails(Listing& listing, const char* patternFcb) {
    if (listing.watch < 0 || listing.dirFd < 0) return;  // nothing would be kept
    size_t missing = 0;
    for (const ListEntry& entry : listing.entries)
        missing += detailsMissing(entry) && searchShows(entry, patternFcb) ? 1 : 0;
    if (missing < prefetchThreshold) return;  // the search reads them as it goes
    Prefetch prefetch = {&listing, patternFcb};
    sideBySide(listing.entries.size(), missing, readDetailsOf, &prefetch);
}

}  // namespace vdos
