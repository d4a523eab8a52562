// The emulated DOS: drives, directories, 8.3 names and file handles on top
// of the host file system.
//
// Contract. Every path taken here is a DOS path: an optional drive letter
// and colon, backslash-separated components, each an 8.3 name in any case
// or the alias that a listing handed out. Operations return 0 on success
// or the DOS error code that INT 21h would leave in AX with carry set
// (DosError below). Nothing here prints, allocates per call on the hot
// path, or keeps static result buffers: results go to caller storage.
//
// The host process's working directory follows the current DOS drive and
// directory, so programs started later run where the user is.
//
// Names. A component longer than 8.3 is cut to 8 and 3 characters without
// an error, as DOS's name parser does; a component DOS could not store at
// all (a second dot, an empty name, a refused character, a wildcard where
// none is allowed) fails with dosErrPathNotFound, as does a fully
// qualified path of 80 characters or more.
#pragma once

#include <cstddef>
#include <cstdint>

enum DosError : int {
    dosOk = 0,
    dosErrInvalidFunction = 1,
    dosErrFileNotFound = 2,
    dosErrPathNotFound = 3,
    dosErrTooManyOpenFiles = 4,
    dosErrAccessDenied = 5,
    dosErrInvalidHandle = 6,
    dosErrInvalidAccess = 12,
    dosErrInvalidDrive = 15,
    dosErrCurrentDirectory = 16,  // attempt to remove the current directory
    dosErrNotSameDevice = 17,
    dosErrNoMoreFiles = 18,
    dosErrWriteProtect = 19,
    dosErrNotReady = 21,
    dosErrWriteFault = 29,
    dosErrReadFault = 30,
    dosErrLockViolation = 33,
    dosErrDiskFull = 39,          // reported by write as a short count too
    dosErrFileExists = 80,
};

// Attribute bits as DOS stores them in a directory entry.
enum DosAttr : uint8_t {
    dosAttrReadOnly = 0x01,
    dosAttrHidden = 0x02,
    dosAttrSystem = 0x04,
    dosAttrVolume = 0x08,
    dosAttrDirectory = 0x10,
    dosAttrArchive = 0x20,
};

// DOS packs local date and time into two words:
//   date: bits 15..9 year - 1980, 8..5 month 1..12, 4..0 day 1..31
//   time: bits 15..11 hours, 10..5 minutes, 4..0 seconds / 2
constexpr uint16_t dosPackDate(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr uint16_t dosPackTime(int hours, int minutes, int seconds) {
    return static_cast<uint16_t>((hours << 11) | (minutes << 5) | (seconds / 2));
}
constexpr int dosDateYear(uint16_t d) { return 1980 + (d >> 9); }
constexpr int dosDateMonth(uint16_t d) { return (d >> 5) & 0x0F; }
constexpr int dosDateDay(uint16_t d) { return d & 0x1F; }
constexpr int dosTimeHours(uint16_t t) { return t >> 11; }
constexpr int dosTimeMinutes(uint16_t t) { return (t >> 5) & 0x3F; }
constexpr int dosTimeSeconds(uint16_t t) { return (t & 0x1F) * 2; }

#pragma pack(push, 1)
// The 43-byte disk transfer area filled by find first / find next.
struct DosFindData {
    uint8_t reserved[21];  // search state; callers copy it untouched
    uint8_t attr;
    uint16_t time;
    uint16_t date;
    uint32_t size;  // clamped to 0x7FFFFFFF for larger files
    char name[13];  // "NAME.EXT", zero-terminated, upper case
};
#pragma pack(pop)
static_assert(sizeof(DosFindData) == 43);
static_assert(offsetof(DosFindData, attr) == 21);
static_assert(offsetof(DosFindData, time) == 22);
static_assert(offsetof(DosFindData, date) == 24);
static_assert(offsetof(DosFindData, size) == 26);
static_assert(offsetof(DosFindData, name) == 30);

// Limits DOS itself imposes.
constexpr int dosMaxPath = 80;        // a fully qualified path with its zero
constexpr int dosMaxCurrentDir = 64;  // a current directory without "X:\", with its zero

// --- set-up -------------------------------------------------------------

// Reads the drive table from the environment (VESK_DRIVES, see README),
// makes the drive holding the host working directory current with that
// directory, and the root current on every other drive. Returns 0, or -1
// with a one-line message naming the faulty setting in `error`.
int dosInit(char* error, size_t errorSize);
// A program about to end lets go of the watches that keep its directory
// listings current: the kernel's release of them takes most of a
// millisecond, so it happens on a thread of its own while the program
// does its last work, instead of in its exit. The listings stay correct
// (they fall back on the directories' time stamps); resuming lets new
// watches be made again, when the end was called off.
void dosEndWatching();
void dosResumeWatching();
// A snapshot: until it ends, a directory read (or found unchanged) once
// is taken as it was without asking the host again, with the changes made
// through this DOS. For one step of a program that no other program runs
// in the middle of (a launch; an interpreter's lines between programs).
// Beginning another ends the last.
void dosSnapshotBegin();
void dosSnapshotEnd();
bool dosSnapshotOpen();
struct stat;
// Whether a directory's stamps (as stat gave them) last moved at least one
// step of the clock ago: any change from now on will move them again, so
// that what was found there while they stay the same still holds.
bool dosStampsSettled(const struct stat& st);
// Keeps the watches in an inotify instance that another process holds
// open too (the interpreter, which outlives every start of the desktop):
// the kernel then releases them without making this process's end wait,
// and dosEndWatching takes them off one by one and leaves `fd` open.
// Called by dosInit with the descriptor named in VESK_WATCHES (which it
// removes from the environment, so no program started later sees it).
// 0, or -1 (nothing changed) when `fd` is not an inotify instance.
int dosUseWatchInstance(int fd);

// --- drives and directories --------------------------------------------

int dosGetDrive();                      // 19h: 0 = A:
int dosSetDrive(int drive);             // 0Eh: selects when the drive exists; returns the drive count (LASTDRIVE)
bool dosDriveExists(int drive);
int dosGetCurrentDir(int drive, char* out);  // 47h: drive 0 = default, 1 = A:; out gets up to 64 bytes, no "X:\"
int dosChangeDir(const char* path);     // 3Bh
int dosMakeDir(const char* path);       // 39h
int dosRemoveDir(const char* path);     // 3Ah
int dosDriveIsRemovable(int drive, bool* removable);  // 4408h: drive 0 = default, 1 = A:
int dosDriveIsRemote(int drive, bool* remote);        // 4409h
int dosGetLogicalDriveMap(int drive);   // 440Eh: 0 when the drive has one letter (or does not exist), else the active letter (1 = A:)
int dosSetLogicalDriveMap(int drive);   // 440Fh: 0 or dosErrInvalidDrive

// Free and total room of a drive (36h with figures wide enough for
// today's disks). drive 0 = default, 1 = A:.
struct DosDiskFree {
    uint32_t bytesPerSector;
    uint32_t sectorsPerCluster;
    uint32_t freeClusters;
    uint32_t totalClusters;
    uint64_t freeBytes;
    uint64_t totalBytes;
};
int dosDiskFree(int drive, DosDiskFree* out);

// --- directory search ---------------------------------------------------

int dosFindFirst(const char* spec, uint8_t attrs, DosFindData* dta);  // 4Eh
int dosFindNext(DosFindData* dta);                                      // 4Fh
// The same search for a walk that needs each entry's name and whether it
// is a directory, nothing more (a search by name over a tree): files and
// directories come with size, date and time 0 and the attributes their
// names tell (hidden for a leading dot, archive on a file, never
// read-only), so no file is
// read for them; links and entries of unknown type are looked at as
// always. Details already kept are shown as they are. dosFindNext goes on.
int dosFindFirstNames(const char* spec, uint8_t attrs, DosFindData* dta);

// True when `name` (an 8.3 name, no path) matches the DOS wildcard
// pattern the way find first matches it.
bool dosWildcardMatch(const char* pattern, const char* name);

// --- file handles -------------------------------------------------------

enum DosOpenMode : uint8_t { dosOpenRead = 0, dosOpenWrite = 1, dosOpenReadWrite = 2 };
enum DosSeekOrigin : uint8_t { dosSeekSet = 0, dosSeekCurrent = 1, dosSeekEnd = 2 };

int dosOpen(const char* path, uint8_t mode, int* handle);        // 3Dh
int dosCreate(const char* path, uint8_t attrs, int* handle);     // 3Ch: creates or truncates
int dosCreateNew(const char* path, uint8_t attrs, int* handle);  // 5Bh: fails with dosErrFileExists
// Beyond INT 21h: as dosCreateNew, for a copy of the file `model`. When
// the new file's DOS name is model's own, the host file takes model's
// host name, so a long name travels with its copy (where the host has no
// other file of that name). dosRename does the same for a file moved
// under its DOS name.
int dosCreateCopyOf(const char* path, const char* model, uint8_t attrs, int* handle);
int dosRead(int handle, void* buffer, uint32_t count, uint32_t* done);         // 3Fh
int dosWrite(int handle, const void* buffer, uint32_t count, uint32_t* done);  // 40h: count 0 truncates here
int dosSeek(int handle, int64_t offset, uint8_t origin, int64_t* position);   // 42h
int dosClose(int handle);                                                      // 3Eh: dosErrWriteFault when the host could not finish a write
// Beyond INT 21h: copies up to `count` bytes from the position of one file
// handle to the position of another inside the host kernel, moving both
// positions on. *done gets the bytes copied; fewer than asked means the
// source ended (dosOk) or the destination is full (dosErrDiskFull).
// dosErrInvalidFunction, with nothing copied, when the kernel cannot copy
// between these two (a device, another file system): the caller copies
// through its own buffer then, and also after any other error, which
// then tells which side failed.
int dosCopyHandles(int from, int to, uint64_t count, uint64_t* done);
int dosGetFileTime(int handle, uint16_t* date, uint16_t* time);  // 5700h
int dosSetFileTime(int handle, uint16_t date, uint16_t time);    // 5701h
// 5Ch (lock), for the whole file: an advisory lock that every program of
// this PC asks for the same way, held until the handle is closed or the
// program ends (also by a crash: a dead program never holds it). Fails
// with dosErrLockViolation while another open of the file holds it;
// never waits. A device handle cannot be locked (dosErrInvalidFunction).
int dosLockFile(int handle);

// --- replacing a file's content -----------------------------------------

// A save that leaves either the old content or the new one, whenever the
// program is interrupted. Begin gives a handle for writing the whole new content
// of a file, existing or new; commit makes it the file's content (closing
// the handle); abandon leaves the file as it was. The content goes to a
// fresh file beside the file (beside a symbolic link's target, which the
// link keeps naming), which then takes its place in one rename, with the
// file's owner, permissions and extended attributes, the DOS attributes
// among them. Where a rename would change what the file is (it has more
// than one hard link, its owner cannot be kept, its directory cannot take
// a new file, or its DOS name could pass to a sibling) the content is
// written into the file itself, once room for all `size` bytes is
// reserved on the disk; only then can an interrupted save leave a mixture.
// Begin: 0, or a DOS error (dosErrAccessDenied for a read-only file, a
// directory or a device; dosErrDiskFull when the room is not there).
int dosReplaceBegin(const char* path, uint32_t size, int* handle);
// The same for a file that is read back at once and worth nothing after a
// power cut (the batch files of a launch): the new content swaps places
// with the old in one step, which spares the flush of the new data that
// ext4 starts for a rename over a file (about a millisecond), and the old
// content is then deleted. An interruption still leaves one or the other.
int dosReplaceBeginQuick(const char* path, uint32_t size, int* handle);
int dosReplaceCommit(int handle);  // 0, or a DOS error with the old content kept (written in place: as far as it got)
void dosReplaceAbandon(int handle);
bool dosReplaceIsInPlace(int handle);  // the content goes into the file itself

// --- names and attributes -------------------------------------------

int dosGetAttributes(const char* path, uint8_t* attrs);  // 4300h
int dosSetAttributes(const char* path, uint8_t attrs);   // 4301h
// Ours: a regular file whose owner may execute it, which is a program on
// this DOS whatever its name (Linux programs have no extensions).
bool dosIsExecutableFile(const char* path);
int dosRename(const char* oldPath, const char* newPath); // 56h: same drive only
int dosDelete(const char* path);                         // 41h: no wildcards

// Questions this DOS answers beyond INT 21h, for commands that must not
// destroy what they copy: whether two paths reach one host file (one
// inode, whatever drive letters, aliases or links lead there); whether a
// path is a directory or lies below it on the host (links resolved, the
// path need not exist yet); whether the last component is a symbolic link
// on the host (a tree walk never enters one).
bool dosSameFile(const char* a, const char* b);
// The same question of two open file handles.
bool dosSameHandles(int a, int b);
bool dosPathWithin(const char* path, const char* directory);
bool dosIsLink(const char* path);

// 60h: the canonical fully qualified DOS path ("C:\DIR\FILE.TXT").
int dosTruename(const char* path, char* out, size_t outSize);

// True when the last component of `path` is a DOS device name
// (CON, PRN, NUL, AUX, CLOCK$, LPT1..3, COM1..4), any case.
bool dosIsDeviceName(const char* path);

// Translations between the two worlds, for the launcher, vcom and tests.
// A device name (NUL, CON) gives the device's host file, unless a host
// file of that name exists: then that file, so a listed NUL.TXT is itself.
int dosToHostPath(const char* dosPath, char* out, size_t outSize);
int dosFromHostPath(const char* hostPath, char* out, size_t outSize);

// Leaves the current drive and every drive's current directory in
// $VESK_PC/curdir for the command interpreter that started this program:
// 0; 1 without VESK_PC (nothing to do); -1 when writing failed.
int dosPublishCurrentDirectories();
// The same lines (X:\DIR, the current drive first, each ending in a
// newline) into text, as many as fit whole: their length.
size_t dosCurrentDirectoriesText(char* text, size_t size);

// --- date, time, environment, version -----------------------------------

struct DosDate { int year, month, day, weekday; };         // 2Ah, weekday 0 = Sunday
struct DosTime { int hours, minutes, seconds, hundredths; };  // 2Ch
void dosGetDate(DosDate* out);
void dosGetTime(DosTime* out);
const char* dosGetEnv(const char* name);  // the environment block; null when unset
void dosGetVersion(int* major, int* minor);  // 30h

// --- printer ports (INT 17h) ---------------------------------------------

// Status bits as the BIOS returns them in AH.
enum BiosPrinterStatus : uint8_t {
    biosPrinterTimeout = 0x01,
    biosPrinterIoError = 0x08,
    biosPrinterSelected = 0x10,
    biosPrinterOutOfPaper = 0x20,
    biosPrinterAcknowledge = 0x40,
    biosPrinterNotBusy = 0x80,
};
uint8_t biosPrinterInit(int port);               // 1701h: port 0 = LPT1
uint8_t biosPrinterWrite(int port, uint8_t ch);  // 1700h
uint8_t biosPrinterStatus(int port);             // 1702h
// Closes a port's sink (a command such as lp then sees the end of the
// job); the next initialise or write opens it again.
void biosPrinterRelease(int port);
