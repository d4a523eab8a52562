// Records and helpers shared by the files of the emulated DOS. Nothing here
// is for callers outside platform/dos; they use dos.h.
#pragma once

#include "platform/dos/dos.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace vdos {

constexpr int driveCount = 26;
constexpr int hostPathSize = PATH_MAX;
// "X:\" and 39 one-letter names separated by backslashes fill 80 characters.
constexpr int maxDosComponents = 40;
constexpr int reportedLastDrive = 26;
constexpr int dosNameSize = 13;  // "NAMENAME.EXT" and its zero

// --- drives (drives.cpp, drive_setting.cpp) -----------------------------

// The small fields first: a drive that is not there is told by its first
// bytes alone, and its long paths are never touched.
struct Drive {
    bool present;
    bool removable;
    bool remote;
    bool phantom;                          // B: answering for the floppy A:
    char label[12];                        // volume label, "" when none
    uint64_t capacity;                     // a diskette's size in bytes; 0: the host's figures
    char currentDir[dosMaxCurrentDir];     // "DIR\SUB", "" at the root
    char hostRoot[hostPathSize];           // canonical host directory, no trailing '/' except "/"
    char currentHost[hostPathSize];        // host path of currentDir (while present)
};

// No drive: the small fields cleared.
void clearDrive(Drive* drive);

extern Drive drives[driveCount];
extern int currentDrive;          // 0 = A:
extern int phantomActiveLetter;   // 1 = A:, 2 = B: while B: is a phantom

// Index of a drive given the IOCTL way (0 = default, 1 = A:), or -1 when
// no such drive exists.
int driveFromNumber(int number);
// Makes the host working directory the current DOS directory.
void followHostDirectory();

// Parses VESK_DRIVES on top of the defaults into `table`. 0 or -1 with a
// message.
int readDriveSetting(const char* setting, const char* home, Drive* table,
                     char* error, size_t errorSize);

// --- names (names.cpp) ---------------------------------------------------

// A character DOS accepts in a name or extension (not '.', not wildcards).
bool isDosNameChar(unsigned char c);
char upperAscii(char c);
char lowerAscii(char c);
// True when a host name is already a valid 8.3 name; `upper` gets the
// DOS spelling.
bool shortHostName(const char* hostName, char* upper);
// Turns one path component given by a caller into DOS form in `out`
// (upper case, name cut to 8 and extension to 3 characters). False for a
// component DOS could not store.
bool normalizeComponent(const char* text, size_t length, bool allowWildcards, char* out);
bool hasWildcards(const char* text);
// 11-character FCB forms used by the matcher.
void patternToFcb(const char* pattern, char* fcb);
void nameToFcb(const char* name, char* fcb);
bool fcbMatch(const char* patternFcb, const char* nameFcb);

enum DosDevice : int {
    deviceNone = -1,
    deviceCon, devicePrn, deviceNul, deviceAux, deviceClock,
    deviceLpt1, deviceLpt2, deviceLpt3,
    deviceCom1, deviceCom2, deviceCom3, deviceCom4,
};
DosDevice deviceFromComponent(const char* text, size_t length);

// --- directory listings (listings.cpp, aliases.cpp) ----------------------

// What a find record shows of a file, kept while the listing's watch says
// the file has not changed (see listings.cpp).
struct EntryDetails {
    uint32_t size;  // as the find record shows it
    uint16_t date, time;
    uint8_t attrs;
};

struct ListEntry {
    uint32_t nameOffset;   // host name in Listing::names
    uint16_t nameLength;
    uint8_t type;          // d_type from readdir
    uint8_t flags;         // entryBirthKnown, entryHadTwins, entryDetailsKnown
    uint64_t inode;        // d_ino, 0 when not known
    int64_t birthSeconds;  // birth key, see aliases.cpp
    uint32_t birthNanoseconds;
    EntryDetails details;  // while entryDetailsKnown
    char dosName[dosNameSize];  // "" when the entry has no DOS name or was removed
};

enum ListEntryFlags : uint8_t {
    entryBirthKnown = 1,
    entryHadTwins = 2,      // an 8.3 name whose case-only twins got aliases
    entryDetailsKnown = 4,  // details hold what a find would read again
};

struct Listing {
    bool used;          // holds data (possibly only as a source of birth keys)
    bool reusable;      // may answer lookups: false once forgotten or superseded
    int users;          // searches holding it
    uint64_t lastUse;
    int64_t recheckAfter;  // CLOCK_REALTIME ns after which it is read again; 0 never
    dev_t device;
    ino_t inode;
    struct timespec modified;
    struct timespec changed;
    char* hostDir;  // its row of a table apart (hostPathSize bytes), so that the slots stay small
    std::vector<ListEntry> entries;  // in reading order, removed ones stay with an empty dosName
    std::vector<uint32_t> order;     // live entries sorted by host name
    std::vector<char> names;
    std::vector<uint32_t> index;     // open addressing on dosName: entry + 1, 0 empty
    uint32_t indexUsed;              // live and removed slots of index
    int dirFd;                       // the directory, for calls relative to it; -1 none
    int watch;                       // its inotify watch, -1 none: then no details are kept
    bool namesChanged;               // the watch saw names come or go since the last check
    bool noStoredAttributes;         // the file system keeps no extended attributes
    uint64_t snapshot;               // the snapshot it was read or found current in, 0 none
};

constexpr int listingSlots = 96;
extern Listing listings[listingSlots];

inline const char* entryHostName(const Listing& listing, const ListEntry& entry) {
    return listing.names.data() + entry.nameOffset;
}

// Finds or reads the listing of a host directory. 0 or an errno value.
// The slot stays valid until the next openListing unless pinned.
int openListing(const char* hostDir, int* slot);
void pinListing(int slot);
void unpinListing(int slot);
// Our own changes to a directory. Where the cached listing can follow
// exactly it is updated in place; otherwise it is read again next time.
void noteAdded(const char* hostDir, const char* hostName, bool directory);
void noteRemoved(const char* hostDir, const char* hostName);
void forgetListing(const char* hostDir);
void resetListings();
// Brings the kept details of every listing up to date with what the
// watches saw (called before a search reads them).
void readWatchEvents();
// Size, date, time and attributes of one entry, read relative to the
// listing's directory, and kept where the watch would report a change.
// False when the entry has gone since the directory was read.
bool readEntryDetails(Listing& listing, ListEntry& entry, const char* hostName, EntryDetails* details);
// Reads the details of the listing's files not kept yet whose DOS names
// match the pattern (FCB form), many side by side, before a search walks
// it (only where they will be kept).
void prefetchDetails(Listing& listing, const char* patternFcb);
// Runs work over [0, count) in shares on several threads when worth (the
// items with real work among them) is large, else on this one; returns
// when all are done. work must only touch what its share owns.
void sideBySide(size_t count, size_t worth, void (*work)(void* context, size_t begin, size_t end), void* context);
// The size a find record shows: 0 for a directory, at most 0x7FFFFFFF.
uint32_t findRecordSize(uint8_t attrs, int64_t size);
int findDosName(const Listing& listing, const char* dosName);    // entry or -1
int findHostName(const Listing& listing, const char* hostName);  // entry or -1
void rebuildIndex(Listing& listing);
void indexDosName(Listing& listing, uint32_t entry);
// Gives every entry its 8.3 name or alias and builds the index.
void assignDosNames(Listing& listing, int dirFd);
// True when the entry's DOS name depends on its birth among others that
// compete for the same name (a file born anew could swap names with them).
bool dosNameFollowsBirth(const Listing& listing, const char* hostName);

// --- paths (paths.cpp, host_paths.cpp) -----------------------------------

struct DosPath {
    int drive;
    int count;
    bool trailingSeparator;  // "DIR\" rather than "DIR"
    char parts[maxDosComponents][dosNameSize];
};

// Lexical canonical form: drive, current directory, "." and "..", 8.3
// normalisation, the 80-character limit. 0 or dosErrPathNotFound.
int parseDosPath(const char* path, bool wildcardLast, DosPath* out);
// "C:\A\B" (root "C:\").
bool formatDosPath(const DosPath& path, int count, char* out, size_t outSize);
// "A\B" without drive and root.
bool formatDirForm(const DosPath& path, int count, char* out, size_t outSize);
bool appendHostName(char* host, size_t hostSize, const char* name);

enum ResolveFlags : unsigned {
    resolveWildcards = 1,  // the last component may hold * and ?
    resolveDevices = 2,    // the last component may name a device
    resolveNoStat = 4,     // the host name is all that is wanted: st stays unread
};

struct Resolved {
    DosPath path;
    DosDevice device;
    bool exists;
    bool isDirectory;
    bool statOk;
    struct stat st;
    size_t parentLength;      // host[0..parentLength) is the parent directory
    char host[hostPathSize];  // host path, existing name or parent + lower case name
};

// Number of leading components that spell the drive's current directory
// (all of it, else 0).
int currentDirPrefix(const DosPath& path, int count);
// Walks the first `count` components of a parsed path to a host directory.
int walkDirectories(const DosPath& path, int count, char* host, size_t hostSize);
// Resolves a DOS path on the host. 0 (the last component may or may not
// exist) or dosErrPathNotFound.
int resolveDosPath(const char* path, unsigned flags, Resolved* out);

// Converts a host path to DOS components; stops before a component that
// would make the directory form longer than maxDirLength (complete=false).
// host gets the host path of what was converted.
int hostToDosPath(const char* hostPath, int maxDirLength, DosPath* out, bool* complete,
                  char* host, size_t hostSize);

int dosErrorFromErrno(int error, int fallback);

// A file copied or moved under its own DOS name keeps its host name (a
// long name travels with its alias): when `target` does not exist and its
// last component is the DOS name of the existing `model`'s last
// component, target.host becomes its parent plus the model's host name,
// unless the host already has that name there.
void keepModelHostName(Resolved& target, const Resolved& model);

// --- attributes and times (attributes.cpp, timestamps.cpp) ---------------

uint8_t hostAttributes(const char* hostPath, const char* hostName, const struct stat& st);
// The same from a mode and the stored bits as read (hasStored false: none).
uint8_t attributesFrom(mode_t mode, const char* hostName, bool hasStored, uint8_t stored);
// The stored bits of `name` in the directory dirFd, whose host path is
// hostDir (walked in full where the kernel has no getxattrat). False when
// there are none.
bool readStoredAttributesAt(int dirFd, const char* hostDir, const char* name, uint8_t* stored);
bool readStoredAttributes(const char* hostPath, int fd, uint8_t* stored);
bool storeAttributes(const char* hostPath, int fd, uint8_t stored);
constexpr uint8_t storedAttributeBits = dosAttrArchive | dosAttrHidden | dosAttrSystem;

void packHostTime(time_t seconds, uint16_t* date, uint16_t* time);
bool unpackDosTime(uint16_t date, uint16_t time, struct timespec* out);

// --- set-up of the other tables -------------------------------------------

void resetHandles();
// A host file opened elsewhere in platform/dos becomes a DOS handle (the
// fd is closed when no handle is free). 0 or a DOS error.
int adoptHostFile(int fd, uint8_t access, int* handle);
// The host file behind a handle to a file, or -1.
int hostFileOf(int handle);
void resetSearches();
bool isCurrentDirectoryOfAnyDrive(const struct stat& st);
bool holdsCurrentDirectory(const char* hostPath);

struct PrinterPort {
    enum Kind : uint8_t { none, file, command } kind;
    bool open;
    bool lpIfPresent;  // the default: "lp", when such a program exists at first use
    int fd;
    void* stream;  // FILE* of a command
    char target[hostPathSize];
};
constexpr int printerPorts = 3;
int readPrinterSetting(int port, const char* value, PrinterPort* out, char* error,
                       size_t errorSize);
void replacePrinters(const PrinterPort* ports);

}  // namespace vdos
