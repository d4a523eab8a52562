// DOS names for the entries of one directory listing. Valid 8.3 host names
// are shown upper-cased; every other name gets BASE~N.EXT. To keep an
// alias from moving when files are added, long names are numbered in order
// of birth (statx btime, the inode number where the file system has none),
// then by host name: a newcomer is born last and takes the next free number.
#include "platform/dos/dos_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unordered_map>

namespace vdos {

struct BirthKey {
    int64_t seconds;
    uint32_t nanoseconds;
    uint64_t inode;
};

// Birth time where the file system keeps one; the inode number otherwise.
// Stored in the entry so that a later read of the directory can take it
// over.
static BirthKey birthOf(int dirFd, const char* name, ListEntry& entry) {
    if (!(entry.flags & entryBirthKnown)) {
        struct statx sx;
        if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_BTIME | STATX_INO, &sx) != 0)
            return {INT64_MAX, 0, 0};  // vanished meanwhile: last, and asked again next time
        if (sx.stx_mask & STATX_BTIME) {
            entry.birthSeconds = sx.stx_btime.tv_sec;
            entry.birthNanoseconds = sx.stx_btime.tv_nsec;
        } else {
            entry.birthSeconds = -1;  // no birth time: the inode orders
            entry.birthNanoseconds = 0;
        }
        entry.inode = sx.stx_ino;
        entry.flags |= entryBirthKnown;
    }
    if (entry.birthSeconds == -1) return {0, 0, entry.inode};
    return {entry.birthSeconds, entry.birthNanoseconds, 0};
}

static bool bornBefore(const BirthKey& a, const char* nameA, const BirthKey& b, const char* nameB) {
    if (a.seconds != b.seconds) return a.seconds < b.seconds;
    if (a.nanoseconds != b.nanoseconds) return a.nanoseconds < b.nanoseconds;
    if (a.inode != b.inode) return a.inode < b.inode;
    return strcmp(nameA, nameB) < 0;
}

// Appends up to `limit` alias characters taken from [from, to): blanks and
// dots are dropped, other refused characters and each non-ASCII character
// become '_'.
static int aliasChars(const char* from, const char* to, int limit, char* out) {
    int n = 0;
    for (const char* p = from; p < to && n < limit; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ' || c == '.') continue;
        if (c >= 0x80) {
            if (c >= 0x80 && c < 0xC0) continue;  // UTF-8 continuation byte
            out[n++] = '_';
        } else if (isDosNameChar(c)) {
            out[n++] = upperAscii(static_cast<char>(c));
        } else {
            out[n++] = '_';
        }
    }
    return n;
}

struct AliasBasis {
    char base[7];
    char ext[4];
    uint64_t key;
};

static void basisOf(const char* hostName, AliasBasis* basis) {
    const char* start = hostName;
    while (*start == '.') ++start;  // ".profile" is PROFIL~1, not ~1.PRO
    const char* end = start + strlen(start);
    const char* dot = strrchr(start, '.');
    int baseLength = aliasChars(start, dot ? dot : end, 6, basis->base);
    int extLength = dot ? aliasChars(dot + 1, end, 3, basis->ext) : 0;
    if (baseLength == 0) basis->base[baseLength++] = '_';
    basis->base[baseLength] = 0;
    basis->ext[extLength] = 0;
    // Seven bits a character, each at its own place: an exact key.
    basis->key = 0;
    for (int i = 0; i < baseLength; ++i) basis->key |= static_cast<uint64_t>(basis->base[i]) << (7 * i);
    for (int i = 0; i < extLength; ++i)
        basis->key |= static_cast<uint64_t>(basis->ext[i]) << (7 * (6 + i));
}

static void formatAlias(const AliasBasis& basis, uint32_t number, char* out) {
    char digits[8];
    int digitCount = snprintf(digits, sizeof digits, "%u", number);
    int keep = static_cast<int>(strlen(basis.base));
    if (keep > 7 - digitCount) keep = 7 - digitCount;
    int o = 0;
    memcpy(out, basis.base, keep);
    o += keep;
    out[o++] = '~';
    memcpy(out + o, digits, digitCount);
    o += digitCount;
    if (basis.ext[0]) {
        out[o++] = '.';
        size_t e = strlen(basis.ext);
        memcpy(out + o, basis.ext, e);
        o += static_cast<int>(e);
    }
    out[o] = 0;
}

// Scratch kept between reads so that a large directory does not allocate
// again each time.
static std::vector<uint32_t> shortEntries;
static std::vector<uint32_t> longEntries;
static std::vector<BirthKey> births;
static std::vector<bool> birthDone;
static std::vector<uint64_t> basisKeys;
static std::unordered_map<uint64_t, uint32_t> nextNumber;

constexpr uint32_t largestAliasNumber = 999999;

// The births read side by side: each share writes its own entries and
// their slots of `births` only.
static std::vector<uint32_t> needBirth;

struct BirthWork {
    Listing* listing;
    int dirFd;
};

static void readBirths(void* context, size_t begin, size_t end) {
    BirthWork& work = *static_cast<BirthWork*>(context);
    Listing& listing = *work.listing;
    for (size_t k = begin; k < end; ++k) {
        uint32_t i = needBirth[k];
        births[i] = birthOf(work.dirFd, entryHostName(listing, listing.entries[i]), listing.entries[i]);
    }
}

void assignDosNames(Listing& listing, int dirFd) {
    std::vector<ListEntry>& entries = listing.entries;
    const size_t count = entries.size();
    shortEntries.clear();
    longEntries.clear();
    births.assign(count, BirthKey{0, 0, 0});
    birthDone.assign(count, false);
    auto birth = [&](uint32_t i) {
        if (!birthDone[i]) {
            births[i] = birthOf(dirFd, entryHostName(listing, entries[i]), entries[i]);
            birthDone[i] = true;
        }
    };

    for (uint32_t i = 0; i < count; ++i) {
        entries[i].flags &= static_cast<uint8_t>(~entryHadTwins);
        if (shortHostName(entryHostName(listing, entries[i]), entries[i].dosName)) {
            shortEntries.push_back(i);
        } else {
            entries[i].dosName[0] = 0;
            longEntries.push_back(i);
        }
    }

    // Case-only twins: the first born keeps the 8.3 name, the others are
    // treated as long names.
    std::sort(shortEntries.begin(), shortEntries.end(), [&](uint32_t a, uint32_t b) {
        int order = strcmp(entries[a].dosName, entries[b].dosName);
        return order != 0 ? order < 0 : a < b;
    });
    for (size_t run = 0; run < shortEntries.size();) {
        size_t end = run + 1;
        while (end < shortEntries.size() &&
               strcmp(entries[shortEntries[end]].dosName, entries[shortEntries[run]].dosName) == 0)
            ++end;
        if (end - run > 1) {
            for (size_t k = run; k < end; ++k) birth(shortEntries[k]);
            std::sort(shortEntries.begin() + run, shortEntries.begin() + end, [&](uint32_t a, uint32_t b) {
                return bornBefore(births[a], entryHostName(listing, entries[a]), births[b],
                                  entryHostName(listing, entries[b]));
            });
            entries[shortEntries[run]].flags |= entryHadTwins;
            for (size_t k = run + 1; k < end; ++k) {
                entries[shortEntries[k]].dosName[0] = 0;
                longEntries.push_back(shortEntries[k]);
            }
        }
        run = end;
    }

    size_t indexSize = 16;
    while (indexSize < count * 2) indexSize *= 2;
    listing.index.assign(indexSize, 0);
    listing.indexUsed = 0;
    for (uint32_t i : shortEntries)
        if (entries[i].dosName[0]) indexDosName(listing, i);

    // Birth order matters only among names that share a basis: a name
    // alone with its basis gets ~1 whatever the order, so it costs no
    // statx. Groups go by basis, and by birth within a group.
    basisKeys.resize(count);
    for (uint32_t i : longEntries) {
        AliasBasis basis;
        basisOf(entryHostName(listing, entries[i]), &basis);
        basisKeys[i] = basis.key;
    }
    std::sort(longEntries.begin(), longEntries.end(), [&](uint32_t a, uint32_t b) {
        return basisKeys[a] != basisKeys[b] ? basisKeys[a] < basisKeys[b] : a < b;
    });
    // The births of every group at once, many side by side: a directory
    // of long names sharing one basis needs one per file.
    needBirth.clear();
    for (size_t run = 0; run < longEntries.size();) {
        size_t end = run + 1;
        while (end < longEntries.size() && basisKeys[longEntries[end]] == basisKeys[longEntries[run]]) ++end;
        if (end - run > 1)
            for (size_t k = run; k < end; ++k)
                if (!birthDone[longEntries[k]]) needBirth.push_back(longEntries[k]);
        run = end;
    }
    BirthWork work{&listing, dirFd};
    sideBySide(needBirth.size(), needBirth.size(), readBirths, &work);
    for (uint32_t i : needBirth) birthDone[i] = true;
    for (size_t run = 0; run < longEntries.size();) {
        size_t end = run + 1;
        while (end < longEntries.size() && basisKeys[longEntries[end]] == basisKeys[longEntries[run]]) ++end;
        if (end - run > 1) {
            for (size_t k = run; k < end; ++k) birth(longEntries[k]);
            std::sort(longEntries.begin() + run, longEntries.begin() + end, [&](uint32_t a, uint32_t b) {
                return bornBefore(births[a], entryHostName(listing, entries[a]), births[b],
                                  entryHostName(listing, entries[b]));
            });
        }
        run = end;
    }

    nextNumber.clear();
    for (uint32_t i : longEntries) {
        AliasBasis basis;
        basisOf(entryHostName(listing, entries[i]), &basis);
        uint32_t& next = nextNumber[basis.key];
        uint32_t number = next ? next : 1;
        char alias[dosNameSize];
        for (; number <= largestAliasNumber; ++number) {
            formatAlias(basis, number, alias);
            if (findDosName(listing, alias) < 0) break;
        }
        next = number + 1;
        if (number > largestAliasNumber) continue;  // no DOS name left: the entry stays unreachable
        memcpy(entries[i].dosName, alias, sizeof alias);
        indexDosName(listing, i);
    }
}

}  // namespace vdos

namespace vdos {

// A name keeps its DOS name through a change of birth only when no other
// entry competes with it for that name: no case-only twin of an 8.3 name,
// and no other name without its own 8.3 form sharing a long name's basis.
bool dosNameFollowsBirth(const Listing& listing, const char* hostName) {
    const std::vector<ListEntry>& entries = listing.entries;
    char upper[dosNameSize];
    if (shortHostName(hostName, upper)) {
        for (uint32_t id : listing.order) {
            const char* other = entryHostName(listing, entries[id]);
            char otherUpper[dosNameSize];
            if (strcmp(other, hostName) != 0 && shortHostName(other, otherUpper) && strcmp(otherUpper, upper) == 0)
                return true;
        }
        return false;
    }
    AliasBasis basis;
    basisOf(hostName, &basis);
    for (uint32_t id : listing.order) {
        const char* other = entryHostName(listing, entries[id]);
        if (strcmp(other, hostName) == 0) continue;
        char otherUpper[dosNameSize];
        // An 8.3 name competes only when it lost its name to a twin.
        if (shortHostName(other, otherUpper) && findDosName(listing, otherUpper) == static_cast<int>(id)) continue;
        AliasBasis otherBasis;
        basisOf(other, &otherBasis);
        if (otherBasis.key == basis.key) return true;
    }
    return false;
}

}  // namespace vdos
