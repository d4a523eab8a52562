// Find first / find next. The DTA's reserved bytes carry the search, as
// DOS's do:
//   0      drive + 1 (0 marks a DTA that never held a search)
//   1..11  the pattern in FCB form
//   12     the attribute mask
//   13     search slot (0xFF: nothing more to find)
//   14..17 the slot's generation, so that a reused slot is noticed
//   18..20 position of the next candidate
// A slot holds the directory listing the search walks; a DOS program never
// says when it is done, so the least recently used slot is taken over when
// all are busy, and its old DTAs then just find nothing more.
#include "platform/dos/dos_internal.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace vdos {

struct Search {
    uint32_t generation;
    int listing;  // -1 when free
    uint64_t lastUse;
    bool root;    // no "." and ".." entries
};

constexpr int searchSlots = 64;
static Search searches[searchSlots] = {};
static uint64_t searchClock;
static bool searchesReady;

constexpr int stateDrive = 0;
constexpr int statePattern = 1;
constexpr int stateMask = 12;
constexpr int stateSlot = 13;
constexpr int stateGeneration = 14;
constexpr int statePosition = 18;
constexpr uint8_t slotFinished = 0xFF;
constexpr uint32_t largestPosition = 0xFFFFFF;

static void prepareSearches() {
    if (searchesReady) return;
    for (int i = 0; i < searchSlots; ++i) searches[i].listing = -1;
    searchesReady = true;
}

static void releaseSearch(int slot) {
    Search& search = searches[slot];
    if (search.listing >= 0) unpinListing(search.listing);
    search.listing = -1;
    ++search.generation;
}

void resetSearches() {
    prepareSearches();
    for (int i = 0; i < searchSlots; ++i) releaseSearch(i);
}

static int acquireSearch() {
    prepareSearches();
    int chosen = 0;
    for (int i = 0; i < searchSlots; ++i) {
        if (searches[i].listing < 0) {
            chosen = i;
            break;
        }
        if (searches[i].lastUse < searches[chosen].lastUse) chosen = i;
    }
    releaseSearch(chosen);
    searches[chosen].lastUse = ++searchClock;
    return chosen;
}

static void put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
static uint32_t get32(const uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
static void put24(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 3; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
static uint32_t get24(const uint8_t* at) { return at[0] | (at[1] << 8) | (at[2] << 16); }

static void fillResult(DosFindData* dta, uint8_t attrs, const struct stat& st, const char* name) {
    dta->attr = attrs;
    uint16_t date;  // the record is packed: no pointers into it
    uint16_t time;
    packHostTime(st.st_mtime, &date, &time);
    dta->date = date;
    dta->time = time;
    uint64_t size = (attrs & dosAttrDirectory) || st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
    dta->size = size > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(size);
    memset(dta->name, 0, sizeof dta->name);
    memcpy(dta->name, name, strlen(name));
}

// Entries with the hidden, system or directory bit only come when the mask
// asks for that bit; everything else always comes.
static bool wanted(uint8_t attrs, uint8_t mask) {
    return (attrs & (dosAttrHidden | dosAttrSystem | dosAttrDirectory) & ~mask) == 0;
}

static bool nextMatch(const Search& search, const char* patternFcb, uint8_t mask, uint32_t* position,
                      DosFindData* dta) {
    const Listing& listing = listings[search.listing];
    uint32_t dots = search.root ? 0 : 2;
    uint64_t total = dots + listing.order.size();
    if (total > largestPosition) total = largestPosition;
    char path[hostPathSize];
    char nameFcb[11];
    for (uint32_t v = *position; v < total; ++v) {
        const char* dosName;
        const char* hostName = nullptr;
        if (v < dots) {
            dosName = v == 0 ? "." : "..";
        } else {
            const ListEntry& entry = listing.entries[listing.order[v - dots]];
            dosName = entry.dosName;
            if (!dosName[0]) continue;
            hostName = entryHostName(listing, entry);
        }
        nameToFcb(dosName, nameFcb);
        if (!fcbMatch(patternFcb, nameFcb)) continue;
        snprintf(path, sizeof path, "%s", listing.hostDir);
        struct stat st;
        uint8_t attrs;
        if (!hostName) {
            if (v == 1) {
                char* slash = strrchr(path, '/');
                if (slash) slash[slash == path ? 1 : 0] = 0;
            }
            if (stat(path, &st) != 0) continue;
            attrs = dosAttrDirectory;
        } else {
            if (!appendHostName(path, sizeof path, hostName)) continue;
            if (stat(path, &st) != 0 && lstat(path, &st) != 0) continue;  // vanished since the read
            attrs = hostAttributes(path, hostName, st);
        }
        if (!wanted(attrs, mask)) continue;
        fillResult(dta, attrs, st, dosName);
        *position = v + 1;
        return true;
    }
    *position = static_cast<uint32_t>(total);
    return false;
}

// The label as a find record shows it: eleven characters split 8.3.
static void labelName(const char* label, char* out) {
    size_t length = strlen(label);
    if (length <= 8) {
        memcpy(out, label, length + 1);
        return;
    }
    memcpy(out, label, 8);
    out[8] = '.';
    memcpy(out + 9, label + 8, length - 8);
    out[length + 1] = 0;
}

static int findLabel(const DosPath& path, DosFindData* dta) {
    const Drive& drive = drives[path.drive];
    if (!drive.label[0] || path.count > 1) return dosErrNoMoreFiles;
    char name[dosNameSize];
    labelName(drive.label, name);
    char patternFcb[11];
    char nameFcb[11];
    patternToFcb(path.count == 1 ? path.parts[0] : "*.*", patternFcb);
    nameToFcb(name, nameFcb);
    if (!fcbMatch(patternFcb, nameFcb)) return dosErrNoMoreFiles;
    struct stat st;
    if (stat(drive.hostRoot, &st) != 0) memset(&st, 0, sizeof st);
    fillResult(dta, dosAttrVolume, st, name);
    return dosOk;
}

}  // namespace vdos

using namespace vdos;

int dosFindFirst(const char* spec, uint8_t attrs, DosFindData* dta) {
    uint8_t* state = dta->reserved;
    memset(state, 0, sizeof dta->reserved);
    state[stateSlot] = slotFinished;
    DosPath path;
    if (parseDosPath(spec, true, &path) != dosOk) return dosErrPathNotFound;
    state[stateDrive] = static_cast<uint8_t>(path.drive + 1);
    if (attrs == dosAttrVolume) return findLabel(path, dta);

    char host[hostPathSize];
    if (path.count == 0 || path.trailingSeparator) {
        // "X:\" or "DIR\": a blank name, which matches nothing.
        if (walkDirectories(path, path.count, host, sizeof host) != dosOk) return dosErrPathNotFound;
        return dosErrFileNotFound;
    }
    if (walkDirectories(path, path.count - 1, host, sizeof host) != dosOk) return dosErrPathNotFound;
    const char* pattern = path.parts[path.count - 1];
    if (!hasWildcards(pattern) && deviceFromComponent(pattern, strlen(pattern)) != deviceNone)
        return dosErrFileNotFound;

    int slot = acquireSearch();
    int listing;
    if (openListing(host, &listing) != 0) {
        releaseSearch(slot);
        return dosErrPathNotFound;
    }
    pinListing(listing);
    Search& search = searches[slot];
    search.listing = listing;
    search.root = path.count == 1;

    char* patternFcb = reinterpret_cast<char*>(state + statePattern);
    patternToFcb(pattern, patternFcb);
    state[stateMask] = attrs;
    uint32_t position = 0;
    if (!nextMatch(search, patternFcb, attrs, &position, dta)) {
        releaseSearch(slot);
        return dosErrFileNotFound;
    }
    state[stateSlot] = static_cast<uint8_t>(slot);
    put32(state + stateGeneration, search.generation);
    put24(state + statePosition, position);
    return dosOk;
}

int dosFindNext(DosFindData* dta) {
    uint8_t* state = dta->reserved;
    prepareSearches();
    if (state[stateDrive] == 0 || state[stateDrive] > driveCount) return dosErrNoMoreFiles;
    int slot = state[stateSlot];
    if (slot >= searchSlots) return dosErrNoMoreFiles;
    Search& search = searches[slot];
    if (search.listing < 0 || search.generation != get32(state + stateGeneration)) {
        state[stateSlot] = slotFinished;
        return dosErrNoMoreFiles;
    }
    search.lastUse = ++searchClock;
    uint32_t position = get24(state + statePosition);
    const char* patternFcb = reinterpret_cast<const char*>(state + statePattern);
    if (!nextMatch(search, patternFcb, state[stateMask], &position, dta)) {
        releaseSearch(slot);
        state[stateSlot] = slotFinished;
        return dosErrNoMoreFiles;
    }
    put24(state + statePosition, position);
    return dosOk;
}
