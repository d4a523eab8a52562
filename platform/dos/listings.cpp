// Directory listings: each host directory is read once, given its DOS
// names, and kept while the directory's identity and change times stay the
// same. Lookups by DOS name go through a hash index, so a directory of tens
// of thousands of entries costs one read. Changes made through this DOS
// update the cached listing in place where the result is exactly what a
// new read would give.
//
// What a find shows of each file (size, date, time, attributes) is kept
// with the listing while an inotify watch on the directory reports nothing
// about that file, so that reading an unchanged directory again costs no
// call per file. Only where such a report is sure: local file systems, and
// regular files with one link (a change through another link, or to a
// link's target, or inside a subdirectory, is not reported here); and only
// for directories larger than a disk block, where reading every file's
// details again would cost more than the watch.
//
// Time stamps only move in steps (a clock tick, two seconds on FAT), so a
// change made in the same step as the one a listing saw leaves the stamps
// alone. A listing whose directory changed less than one step before it
// was read is trusted for that step and read once more after it.
//
// Within a snapshot (dosSnapshotBegin) a listing read or found current in
// it answers again without asking the host: one step of a program (a
// launch, the lines between two programs) sees each directory as it was
// when it first looked, with its own changes.
#include "platform/dos/dos_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <cstdint>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vdos {

Listing listings[listingSlots];
// Apart from the slots: a scan of every slot then reads a few pages
// rather than one for each, and a row is only touched once it is used.
static char listingDirs[listingSlots][hostPathSize];
static uint64_t listingClock;
static uint64_t snapshotNow;  // the open snapshot, 0 none
static uint64_t snapshotsBegun;

constexpr int64_t stampStepNs = 2'000'000'000;
constexpr uint32_t removedSlot = 0xFFFFFFFFu;

static bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

static int64_t nanoseconds(const struct timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

static int64_t nowNs() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

// When a listing with these stamps must be read again, or 0.
static int64_t recheckTime(const struct stat& st, int64_t readAt) {
    int64_t latest = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
    return readAt - latest < stampStepNs ? latest + stampStepNs : 0;
}

static uint32_t hashDosName(const char* name) {
    uint32_t h = 2166136261u;
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

void indexDosName(Listing& listing, uint32_t entry) {
    if ((listing.indexUsed + 1) * 2 > listing.index.size()) {
        // Grow (or drop removed slots) without the new entry, then add it.
        char name[dosNameSize];
        memcpy(name, listing.entries[entry].dosName, sizeof name);
        listing.entries[entry].dosName[0] = 0;
        rebuildIndex(listing);
        if ((listing.indexUsed + 1) * 2 > listing.index.size()) {
            listing.index.assign(listing.index.size() * 2, 0);
            rebuildIndex(listing);
        }
        memcpy(listing.entries[entry].dosName, name, sizeof name);
    }
    size_t mask = listing.index.size() - 1;
    size_t at = hashDosName(listing.entries[entry].dosName) & mask;
    while (listing.index[at] != 0) at = (at + 1) & mask;
    listing.index[at] = entry + 1;
    ++listing.indexUsed;
}

void rebuildIndex(Listing& listing) {
    size_t size = 16;
    size_t live = 0;
    for (const ListEntry& entry : listing.entries) live += entry.dosName[0] ? 1 : 0;
    while (size < live * 2 + 2) size *= 2;
    if (listing.index.size() > size) size = listing.index.size();
    listing.index.assign(size, 0);
    listing.indexUsed = 0;
    size_t mask = size - 1;
    for (uint32_t i = 0; i < listing.entries.size(); ++i) {
        if (!listing.entries[i].dosName[0]) continue;
        size_t at = hashDosName(listing.entries[i].dosName) & mask;
        while (listing.index[at] != 0) at = (at + 1) & mask;
        listing.index[at] = i + 1;
        ++listing.indexUsed;
    }
}

// Index slot holding a DOS name, or -1.
static long indexSlotOf(const Listing& listing, const char* dosName) {
    if (listing.index.empty()) return -1;
    size_t mask = listing.index.size() - 1;
    size_t at = hashDosName(dosName) & mask;
    while (uint32_t slot = listing.index[at]) {
        if (slot != removedSlot && strcmp(listing.entries[slot - 1].dosName, dosName) == 0)
            return static_cast<long>(at);
        at = (at + 1) & mask;
    }
    return -1;
}

int findDosName(const Listing& listing, const char* dosName) {
    long at = indexSlotOf(listing, dosName);
    return at < 0 ? -1 : static_cast<int>(listing.index[at] - 1);
}

// Position in `order` where hostName is or would go.
static size_t orderPosition(const Listing& listing, const char* hostName, bool* found) {
    size_t low = 0;
    size_t high = listing.order.size();
    *found = false;
    while (low < high) {
        size_t middle = (low + high) / 2;
        int rank = strcmp(entryHostName(listing, listing.entries[listing.order[middle]]), hostName);
        if (rank == 0) {
            *found = true;
            return middle;
        }
        if (rank < 0) low = middle + 1; else high = middle;
    }
    return low;
}

int findHostName(const Listing& listing, const char* hostName) {
    bool found;
    size_t at = orderPosition(listing, hostName, &found);
    return found ? static_cast<int>(listing.order[at]) : -1;
}

// The first eight bytes of a name as one number that orders as strcmp
// orders them (shorter names pad with zeros, as their end does).
static uint64_t namePrefix(const char* name) {
    uint64_t key = 0;
    int i = 0;
    for (; i < 8 && name[i]; ++i) key = (key << 8) | static_cast<unsigned char>(name[i]);
    return key << (8 * (8 - i));
}

// The entries in host-name order, also where they lie in memory, so that
// a search walks them front to back.
static std::vector<uint64_t> sortKeys;
static std::vector<ListEntry> sortedEntries;

static void sortOrder(Listing& listing) {
    size_t count = listing.entries.size();
    listing.order.resize(count);
    sortKeys.resize(count);
    const char* names = listing.names.data();
    for (uint32_t i = 0; i < count; ++i) {
        listing.order[i] = i;
        sortKeys[i] = namePrefix(names + listing.entries[i].nameOffset);
    }
    const std::vector<ListEntry>& entries = listing.entries;
    std::sort(listing.order.begin(), listing.order.end(), [names, &entries](uint32_t a, uint32_t b) {
        if (sortKeys[a] != sortKeys[b]) return sortKeys[a] < sortKeys[b];
        return strcmp(names + entries[a].nameOffset, names + entries[b].nameOffset) < 0;
    });
    sortedEntries.resize(count);
    for (uint32_t i = 0; i < count; ++i) sortedEntries[i] = listing.entries[listing.order[i]];
    listing.entries.swap(sortedEntries);
    for (uint32_t i = 0; i < count; ++i) listing.order[i] = i;
}

// Birth keys of files already known from an earlier read of the same
// directory (same name and inode) are taken over, so reading a directory
// again costs no statx for them.
static std::vector<ListEntry> earlierEntries;
static std::vector<uint32_t> earlierOrder;
static std::vector<char> earlierNames;

// --- watches ------------------------------------------------------------

static int watchFd = -2;  // -2 not tried yet, -1 not available
static bool watchFdShared = false;  // another process holds the instance open too
// No watch of ours was ever made: nothing in the instance is for us (a
// program of small directories never reads it).
static bool watchesMade = false;

constexpr uint32_t watchedEvents = IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

static bool localFileSystem(int fd) {
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
    case 0x794C7630:  // overlayfs
    case 0x2FC12FC1:  // zfs
    case 0xCA451A4E:  // bcachefs
        return true;
    default:
        return false;
    }
}

static void forgetDetails(Listing& listing) {
    for (ListEntry& entry : listing.entries) entry.flags &= static_cast<uint8_t>(~entryDetailsKnown);
}

// A listing lets go of its watch; the kernel's goes when no listing of the
// same directory holds it any more.
static void releaseWatch(Listing& listing) {
    int watch = listing.watch;
    listing.watch = -1;
    if (watch < 0) return;
    for (int i = 0; i < listingSlots; ++i)
        if (&listings[i] != &listing && listings[i].watch == watch) return;
    inotify_rm_watch(watchFd, watch);
}

static void releaseDirectory(Listing& listing) {
    releaseWatch(listing);
    if (listing.dirFd >= 0) close(listing.dirFd);
    listing.dirFd = -1;
}

// Closing the inotify instance waits for the kernel's grace period.
static void* closeWatches(void* fd) {
    close(static_cast<int>(reinterpret_cast<intptr_t>(fd)));
    return nullptr;
}

static bool watchingEnded = false;

// Every listing lets go of its watch without taking it off (the instance
// goes, or went): what only the watch made sure of is read again.
static void forgetEveryWatch() {
    for (Listing& listing : listings) {
        if (listing.watch < 0) continue;
        forgetDetails(listing);
        listing.watch = -1;
    }
}

// A directory no larger than this on the disk (one block of ext4 or xfs,
// some two hundred names on tmpfs or btrfs) is not worth a watch.
constexpr off_t smallDirectoryBytes = 4096;

static int addWatch(const char* hostDir, int dirFd, const Drive* drive) {
    if (drive && drive->remote) return -1;
    if (!localFileSystem(dirFd)) return -1;
    if (watchingEnded) return -1;
    if (watchFd == -2) watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd < 0) return -1;
    int watch = inotify_add_watch(watchFd, hostDir, watchedEvents);
    if (watch >= 0) watchesMade = true;
    return watch;
}

}  // namespace vdos

void dosEndWatching() {
    using namespace vdos;
    watchingEnded = true;
    if (watchFd < 0) return;
    if (watchFdShared) {
        // Each watch taken off is released by the kernel later, on its
        // own; the instance stays with its other holder.
        for (Listing& listing : listings) {
            if (listing.watch < 0) continue;
            forgetDetails(listing);
            releaseWatch(listing);
        }
        return;
    }
    forgetEveryWatch();
    int fd = watchFd;
    watchFd = -2;
    pthread_attr_t attributes;
    pthread_t thread;
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);  // the thread takes no signal
    bool started = pthread_attr_init(&attributes) == 0 &&
                   pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
                   pthread_create(&thread, &attributes, closeWatches, reinterpret_cast<void*>(static_cast<intptr_t>(fd))) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
    if (!started) close(fd);
}

void dosResumeWatching() { vdos::watchingEnded = false; }

bool dosStampsSettled(const struct stat& st) { return vdos::recheckTime(st, vdos::nowNs()) == 0; }

void dosSnapshotBegin() { vdos::snapshotNow = ++vdos::snapshotsBegun; }

void dosSnapshotEnd() { vdos::snapshotNow = 0; }

bool dosSnapshotOpen() { return vdos::snapshotNow != 0; }

int dosUseWatchInstance(int fd) {
    using namespace vdos;
    char link[64];
    char path[32];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(path, link, sizeof link - 1);
    if (n <= 0) return -1;
    link[n] = 0;
    if (strcmp(link, "anon_inode:inotify") != 0) return -1;
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return -1;
    if (fd == watchFd) {
        watchFdShared = true;
        return 0;
    }
    // Watches in an earlier instance are gone with it.
    forgetEveryWatch();
    if (watchFd >= 0 && !watchFdShared) close(watchFd);
    watchFd = fd;
    watchFdShared = true;
    return 0;
}

namespace vdos {

void readWatchEvents() {
    if (watchFd < 0 || !watchesMade) return;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        ssize_t length = read(watchFd, buffer, sizeof buffer);
        if (length <= 0) return;
        for (ssize_t at = 0; at < length;) {
            const struct inotify_event* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof *event + event->len);
            for (int i = 0; i < listingSlots; ++i) {
                Listing& listing = listings[i];
                if (!listing.used) continue;
                if (event->mask & IN_Q_OVERFLOW) {
                    // Events were lost: nothing kept is sure, names neither.
                    forgetDetails(listing);
                    listing.namesChanged = true;
                    continue;
                }
                if (listing.watch != event->wd) continue;
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                    forgetDetails(listing);
                    listing.watch = -1;
                    continue;
                }
                if (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
                    // What this DOS did itself the listing shows already:
                    // only a name it does not show as it now is, is news.
                    bool arrived = (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
                    bool listed = event->len > 0 && findHostName(listing, event->name) >= 0;
                    if (event->len == 0 || listed != arrived) listing.namesChanged = true;
                }
                if (event->len == 0) continue;
                int entry = findHostName(listing, event->name);
                if (entry >= 0) listing.entries[entry].flags &= static_cast<uint8_t>(~entryDetailsKnown);
            }
        }
    }
}

// The drive whose host root holds a host directory (the closest one).
static const Drive* driveOfHostDir(const char* hostDir) {
    const Drive* best = nullptr;
    size_t bestLength = 0;
    for (const Drive& drive : drives) {
        if (!drive.present) continue;
        size_t length = strlen(drive.hostRoot);
        bool covers = strcmp(drive.hostRoot, "/") == 0 ||
                      (strncmp(drive.hostRoot, hostDir, length) == 0 && (hostDir[length] == 0 || hostDir[length] == '/'));
        if (covers && length >= bestLength) {
            best = &drive;
            bestLength = length;
        }
    }
    return best;
}

// --- reading ------------------------------------------------------------

static void takeOverBirths(Listing& listing, const std::vector<ListEntry>& oldEntries,
                           const std::vector<uint32_t>& oldOrder, const std::vector<char>& oldNames,
                           bool detailsToo) {
    size_t o = 0;
    for (uint32_t id : listing.order) {
        ListEntry& entry = listing.entries[id];
        const char* name = entryHostName(listing, entry);
        int rank = 1;
        while (o < oldOrder.size() &&
               (rank = strcmp(oldNames.data() + oldEntries[oldOrder[o]].nameOffset, name)) < 0)
            ++o;
        if (o == oldOrder.size()) break;
        const ListEntry& old = oldEntries[oldOrder[o]];
        if (rank == 0 && old.inode == entry.inode && entry.inode != 0) {
            if (old.flags & entryBirthKnown) {
                entry.birthSeconds = old.birthSeconds;
                entry.birthNanoseconds = old.birthNanoseconds;
                entry.flags |= entryBirthKnown;
            }
            // The watch went on without a break: what it did not report on
            // is as it was.
            if (detailsToo && (old.flags & entryDetailsKnown)) {
                entry.details = old.details;
                entry.flags |= entryDetailsKnown;
            }
        }
    }
}

// Whether the file system of a directory keeps extended attributes: asked
// once for each device rather than at every reading.
struct AttributeSupport {
    dev_t device;
    bool keeps;
};
static AttributeSupport attributeSupport[16];
static int attributeSupportCount = 0;  // cleared by resetListings

static bool keepsAttributes(const char* hostDir, dev_t device) {
    for (int i = 0; i < attributeSupportCount; ++i)
        if (attributeSupport[i].device == device) return attributeSupport[i].keeps;
    char probe[8];
    bool keeps = !(getxattr(hostDir, "user.DOSATTRIB", probe, sizeof probe) < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP));
    if (attributeSupportCount < 16) attributeSupport[attributeSupportCount++] = {device, keeps};
    return keeps;
}

static int readDirectory(Listing& listing, const char* hostDir, int earlier) {
    int fd = open(hostDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int64_t readAt = nowNs();
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int error = errno;
        close(fd);
        return error;
    }
    // The watch first, then the reading: a change after it is reported.
    // Only a directory large enough for the watch to pay is watched (or
    // one that has a watch already): a small one is read again in no
    // time, and a program that never had a watch ends sooner.
    readWatchEvents();
    int earlierWatch = earlier >= 0 ? listings[earlier].watch : -1;
    bool worthWatching = earlierWatch >= 0 || st.st_size > smallDirectoryBytes;
    int watch = worthWatching ? addWatch(hostDir, fd, driveOfHostDir(hostDir)) : -1;
    bool detailsToo = watch >= 0 && watch == earlierWatch;
    if (listing.used) {
        // The slot's earlier directory: its watch goes unless it is this
        // one's too (the kernel gives one directory one watch).
        if (listing.dirFd >= 0) close(listing.dirFd);
        if (listing.watch != watch) releaseWatch(listing);
    }
    // Read straight from the descriptor the listing keeps for calls
    // relative to the directory (their offset does not matter to them).
    listing.dirFd = fd;
    listing.watch = watch;
    listing.namesChanged = false;
    listing.noStoredAttributes = !keepsAttributes(hostDir, st.st_dev);
    bool sameSlot = earlier >= 0 && &listings[earlier] == &listing;
    if (sameSlot) {
        earlierEntries.swap(listing.entries);
        earlierOrder.swap(listing.order);
        earlierNames.swap(listing.names);
    }
    listing.entries.clear();
    listing.names.clear();
    alignas(struct dirent64) static char records[32768];
    for (ssize_t got; (got = getdents64(fd, records, sizeof records)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const struct dirent64* d = reinterpret_cast<const struct dirent64*>(records + at);
            at += d->d_reclen;
            if (d->d_name[0] == '.' && (d->d_name[1] == 0 || (d->d_name[1] == '.' && d->d_name[2] == 0)))
                continue;
            size_t length = strlen(d->d_name);
            ListEntry entry{};
            entry.nameOffset = static_cast<uint32_t>(listing.names.size());
            entry.nameLength = static_cast<uint16_t>(length);
            entry.type = d->d_type;
            entry.inode = d->d_ino;
            listing.names.insert(listing.names.end(), d->d_name, d->d_name + length + 1);
            listing.entries.push_back(entry);
        }
    }
    sortOrder(listing);
    if (sameSlot) takeOverBirths(listing, earlierEntries, earlierOrder, earlierNames, detailsToo);
    else if (earlier >= 0)
        takeOverBirths(listing, listings[earlier].entries, listings[earlier].order, listings[earlier].names,
                       detailsToo);
    assignDosNames(listing, fd);

    memmove(listing.hostDir, hostDir, strlen(hostDir) + 1);
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    listing.changed = st.st_ctim;
    listing.used = true;
    listing.reusable = true;
    listing.users = 0;
    listing.lastUse = ++listingClock;
    listing.recheckAfter = recheckTime(st, readAt);
    listing.snapshot = snapshotNow;
    return 0;
}

static int freeSlot() {
    int best = -1;
    for (int i = 0; i < listingSlots; ++i) {
        if (!listings[i].used) return i;
        if (listings[i].users > 0) continue;
        if (best < 0 || listings[i].lastUse < listings[best].lastUse) best = i;
    }
    return best;
}

static bool stillCurrent(const Listing& listing, const struct stat& st) {
    // Without a watch nothing tells of a change made in the step the
    // stamps last moved in: such a listing is read again until it was
    // read after that step.
    if (listing.watch < 0 && listing.recheckAfter != 0) return false;
    return listing.device == st.st_dev && listing.inode == st.st_ino && sameTime(listing.modified, st.st_mtim) &&
           sameTime(listing.changed, st.st_ctim) && (listing.recheckAfter == 0 || nowNs() < listing.recheckAfter);
}

int openListing(const char* hostDir, int* slot) {
    // Within a snapshot, a listing read or found current in it is taken
    // as it is: nothing is asked, not even the watches.
    if (snapshotNow != 0) {
        for (int i = 0; i < listingSlots; ++i) {
            Listing& listing = listings[i];
            if (!listing.used || !listing.reusable || listing.snapshot != snapshotNow) continue;
            if (strcmp(listing.hostDir, hostDir) != 0) continue;
            listing.lastUse = ++listingClock;
            *slot = i;
            return 0;
        }
    }
    // A watched listing whose watch saw no name come or go is current
    // without asking the host: reading the watch costs less than a stat
    // of the whole path.
    readWatchEvents();
    for (int i = 0; i < listingSlots; ++i) {
        Listing& listing = listings[i];
        if (!listing.used || !listing.reusable || listing.watch < 0 || listing.namesChanged) continue;
        if (strcmp(listing.hostDir, hostDir) != 0) continue;
        // A directory removed while its listing keeps it open tells its
        // watch only when it is closed: one made again at the same place
        // is another directory.
        struct stat kept;
        if (fstat(listing.dirFd, &kept) != 0 || kept.st_nlink == 0) {
            listing.reusable = false;
            continue;
        }
        listing.lastUse = ++listingClock;
        listing.snapshot = snapshotNow;
        *slot = i;
        return 0;
    }
    struct stat st;
    if (stat(hostDir, &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    int stale = -1;
    int earlier = -1;
    for (int i = 0; i < listingSlots; ++i) {
        Listing& listing = listings[i];
        if (!listing.used || strcmp(listing.hostDir, hostDir) != 0) continue;
        if (earlier < 0 || listing.lastUse > listings[earlier].lastUse) earlier = i;
        if (!listing.reusable) continue;
        // A watch that saw a name come or go knows better than stamps,
        // which stay the same for changes within one tick of the clock.
        if (!(listing.watch >= 0 && listing.namesChanged) && stillCurrent(listing, st)) {
            listing.lastUse = ++listingClock;
            listing.namesChanged = false;
            listing.snapshot = snapshotNow;
            *slot = i;
            return 0;
        }
        listing.reusable = false;
        if (listing.users == 0) stale = i;
    }
    int chosen = stale >= 0 ? stale : freeSlot();
    if (chosen < 0) return EMFILE;  // every slot pinned: more searches than slots, cannot happen
    int error = readDirectory(listings[chosen], hostDir, earlier);
    if (error != 0) {
        releaseDirectory(listings[chosen]);
        listings[chosen].used = false;
        return error;
    }
    *slot = chosen;
    return 0;
}

void pinListing(int slot) { ++listings[slot].users; }

void unpinListing(int slot) {
    Listing& listing = listings[slot];
    if (listing.users > 0) --listing.users;
}

void forgetListing(const char* hostDir) {
    for (int i = 0; i < listingSlots; ++i)
        if (listings[i].used && strcmp(listings[i].hostDir, hostDir) == 0) listings[i].reusable = false;
}

// The one listing that may follow a change in place: current, and not
// walked by a search (a search walks a snapshot).
static Listing* followingListing(const char* hostDir) {
    Listing* follower = nullptr;
    for (int i = 0; i < listingSlots; ++i) {
        Listing& listing = listings[i];
        if (!listing.used || !listing.reusable || strcmp(listing.hostDir, hostDir) != 0) continue;
        if (listing.users > 0) listing.reusable = false;
        else follower = &listing;
    }
    return follower;
}

static void restamp(Listing& listing) {
    struct stat st;
    if (stat(listing.hostDir, &st) != 0 || listing.device != st.st_dev || listing.inode != st.st_ino) {
        listing.reusable = false;
        return;
    }
    listing.modified = st.st_mtim;
    listing.changed = st.st_ctim;
    int64_t latest = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
    listing.recheckAfter = std::max(listing.recheckAfter, latest + stampStepNs);
}

// A name the DOS side made did not exist as a DOS name before, so it is
// valid 8.3, has no twin and takes no alias's place: every other entry
// keeps its DOS name.
void noteAdded(const char* hostDir, const char* hostName, bool directory) {
    Listing* listing = followingListing(hostDir);
    if (!listing) return;
    char dosName[dosNameSize];
    bool found;
    size_t position = orderPosition(*listing, hostName, &found);
    if (!shortHostName(hostName, dosName) || found || findDosName(*listing, dosName) >= 0) {
        listing->reusable = false;
        return;
    }
    ListEntry entry{};
    entry.nameOffset = static_cast<uint32_t>(listing->names.size());
    entry.nameLength = static_cast<uint16_t>(strlen(hostName));
    entry.type = directory ? DT_DIR : DT_REG;
    memcpy(entry.dosName, dosName, sizeof dosName);
    listing->names.insert(listing->names.end(), hostName, hostName + entry.nameLength + 1);
    listing->entries.push_back(entry);
    uint32_t id = static_cast<uint32_t>(listing->entries.size() - 1);
    listing->order.insert(listing->order.begin() + static_cast<long>(position), id);
    indexDosName(*listing, id);
    restamp(*listing);
}

// Only an 8.3 name that no alias or twin depends on can go without the
// others' names changing.
void noteRemoved(const char* hostDir, const char* hostName) {
    Listing* listing = followingListing(hostDir);
    if (!listing) return;
    bool found;
    size_t position = orderPosition(*listing, hostName, &found);
    char dosName[dosNameSize];
    if (!found) {
        listing->reusable = false;
        return;
    }
    ListEntry& entry = listing->entries[listing->order[position]];
    if (!shortHostName(hostName, dosName) || strcmp(dosName, entry.dosName) != 0 || strchr(dosName, '~') ||
        (entry.flags & entryHadTwins)) {
        listing->reusable = false;
        return;
    }
    long slot = indexSlotOf(*listing, entry.dosName);
    if (slot >= 0) listing->index[slot] = removedSlot;
    entry.dosName[0] = 0;
    listing->order.erase(listing->order.begin() + static_cast<long>(position));
    restamp(*listing);
}

static bool listingsReady = false;

void resetListings() {
    for (int i = 0; i < listingSlots; ++i) {
        if (listingsReady) releaseDirectory(listings[i]);
        listings[i].hostDir = listingDirs[i];
        listings[i].dirFd = -1;
        listings[i].watch = -1;
        listings[i].used = false;
        listings[i].users = 0;
        listings[i].reusable = false;
    }
    listingsReady = true;
    watchingEnded = false;
    snapshotNow = 0;
    attributeSupportCount = 0;
    // A handed-down instance is taken only as dosInit is handed it again.
    if (watchFdShared) {
        watchFd = -2;
        watchFdShared = false;
    }
}

}  // namespace vdos
