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
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
// Kept with the mask (whose attributes use the low six bits): a search
// that shows names only.
constexpr uint8_t maskNamesOnly = 0x80;
constexpr uint8_t maskAttributes = 0x3F;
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

static void fillName(DosFindData* dta, const char* name) {
    memset(dta->name, 0, sizeof dta->name);
    memcpy(dta->name, name, strlen(name));
}

static void fillDetails(DosFindData* dta, const EntryDetails& details, const char* name) {
    dta->attr = details.attrs;
    dta->date = details.date;
    dta->time = details.time;
    dta->size = details.size;
    fillName(dta, name);
}

static void fillResult(DosFindData* dta, uint8_t attrs, const struct stat& st, const char* name) {
    dta->attr = attrs;
    uint16_t date;  // the record is packed: no pointers into it
    uint16_t time;
    packHostTime(st.st_mtime, &date, &time);
    dta->date = date;
    dta->time = time;
    dta->size = findRecordSize(attrs, st.st_size);
    fillName(dta, name);
}

// Entries with the hidden, system or directory bit only come when the mask
// asks for that bit; everything else always comes.
static bool wanted(uint8_t attrs, uint8_t mask) {
    return (attrs & (dosAttrHidden | dosAttrSystem | dosAttrDirectory) & ~mask) == 0;
}

// What the directory entry's type and name already say the mask refuses:
// a directory, a leading dot (hidden), a device, FIFO or socket (system).
static bool refusedBeforeStat(const ListEntry& entry, const char* hostName, uint8_t mask) {
    if (entry.type == DT_DIR && !(mask & dosAttrDirectory)) return true;
    if (hostName[0] == '.' && !(mask & dosAttrHidden)) return true;
    bool special = entry.type == DT_FIFO || entry.type == DT_SOCK || entry.type == DT_CHR || entry.type == DT_BLK;
    return special && !(mask & dosAttrSystem);
}

// What a names-only search shows of a file or a directory: what its name
// and entry type tell, no call to the host.
static bool namesOnlyDetails(const ListEntry& entry, const char* hostName, EntryDetails* details) {
    if (entry.type != DT_REG && entry.type != DT_DIR) return false;  // a link or unknown: looked at
    *details = EntryDetails{};
    // Read-only would take a look at the permissions: not shown.
    details->attrs = attributesFrom((entry.type == DT_DIR ? S_IFDIR : S_IFREG) | S_IWUSR, hostName, false, 0);
    return true;
}

static bool nextMatch(const Search& search, const char* patternFcb, uint8_t searchMask, uint32_t* position,
                      DosFindData* dta) {
    Listing& listing = listings[search.listing];
    uint8_t mask = searchMask & maskAttributes;
    bool namesOnly = (searchMask & maskNamesOnly) != 0;
    uint32_t dots = search.root ? 0 : 2;
    uint64_t total = dots + listing.order.size();
    if (total > largestPosition) total = largestPosition;
    char nameFcb[11];
    for (uint32_t v = *position; v < total; ++v) {
        if (v < dots) {
            const char* dotName = v == 0 ? "." : "..";
            nameToFcb(dotName, nameFcb);
            if (!fcbMatch(patternFcb, nameFcb) || !wanted(dosAttrDirectory, mask)) continue;
            char path[hostPathSize];
            snprintf(path, sizeof path, "%s", listing.hostDir);
            if (v == 1) {
                char* slash = strrchr(path, '/');
                if (slash) slash[slash == path ? 1 : 0] = 0;
            }
            struct stat st;
            if (stat(path, &st) != 0) continue;
            fillResult(dta, dosAttrDirectory, st, dotName);
            *position = v + 1;
            return true;
        }
        ListEntry& entry = listing.entries[listing.order[v - dots]];
        const char* dosName = entry.dosName;
        if (!dosName[0]) continue;
        nameToFcb(dosName, nameFcb);
        if (!fcbMatch(patternFcb, nameFcb)) continue;
        const char* hostName = entryHostName(listing, entry);
        if (refusedBeforeStat(entry, hostName, mask)) continue;
        EntryDetails details;
        if (entry.flags & entryDetailsKnown) details = entry.details;
        else if (namesOnly && namesOnlyDetails(entry, hostName, &details)) {
        } else if (!readEntryDetails(listing, entry, hostName, &details)) continue;
        if (!wanted(details.attrs, mask)) continue;
        fillDetails(dta, details, dosName);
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

namespace vdos {

static int findFirst(const char* spec, uint8_t attrs, bool namesOnly, DosFindData* dta);

}  // namespace vdos

int dosFindFirst(const char* spec, uint8_t attrs, DosFindData* dta) { return findFirst(spec, attrs, false, dta); }

int dosFindFirstNames(const char* spec, uint8_t attrs, DosFindData* dta) { return findFirst(spec, attrs, true, dta); }

int vdos::findFirst(const char* spec, uint8_t attrs, bool namesOnly, DosFindData* dta) {
    attrs &= maskAttributes;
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

    readWatchEvents();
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
    if (!namesOnly) prefetchDetails(listings[listing], patternFcb);
    state[stateMask] = static_cast<uint8_t>(attrs | (namesOnly ? maskNamesOnly : 0));
    uint32_t position = 0;
    if (!nextMatch(search, patternFcb, state[stateMask], &position, dta)) {
        releaseSearch(slot);
        return dosErrFileNotFound;
    }
    if (!hasWildcards(pattern)) {
        // One name matches one entry: the search is over, and its slot
        // goes back at once, so that looking files up one by one never
        // takes the slot of a search still being walked.
        releaseSearch(slot);
        return dosOk;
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
