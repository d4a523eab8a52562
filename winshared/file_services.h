// The file and directory services that the copying, deleting and search
// logic of the Windows programs is written against. The Windows build
// implements them with the Win32 file calls; the native unit tests link a
// stand-in that works on a host directory, so the same logic is checked
// on both.
//
// Paths are DOS paths ("d:\dos\readme.txt"). Operations return 1 for
// success and 0 for failure unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winshared/listing_types.h"

#ifdef _WIN32
#include <windows.h>
#endif

// The longest path the platform takes, terminator included.
constexpr int LongPathSize = 260;

// Directory enumeration in the manner of DOS find first / find next: 8.3
// names, DOS attributes, packed local date and time, sizes clamped to 31
// bits; entries whose attributes the mask does not admit are skipped.
// Each search keeps its own record, so several can be open at once.
struct EntryFind {
    unsigned mask;
    int withTimes; // dates and times wanted (their conversion costs)
#ifdef _WIN32
    HANDLE handle;
    WIN32_FIND_DATAA data;
#else
    void* directory;
    char folder[LongPathSize];
    char name[LongPathSize];
    int isLink;
    int single; // the pattern named one entry, already given
#endif
};
int FindFirstEntry(const char* pattern, unsigned mask, EntryFind* find, DirEntry* entry);
// The same without dates and times (left 0), for searches of names.
int FindFirstName(const char* pattern, unsigned mask, EntryFind* find, DirEntry* entry);
int FindNextEntry(EntryFind* find, DirEntry* entry);
void FindEndEntries(EntryFind* find);
// The entry's own name, which may be longer than its 8.3 name: the name
// that copies keep. Valid until the next call on the same search.
const char* FoundName(const EntryFind* find);
// Whether the entry is a link to elsewhere (a junction or symbolic link)
// rather than a directory or file of its own.
int FoundIsLink(const EntryFind* find);

struct PathInfo {
    int exists;
    int directory;
    uint64_t size;
};
// What is at a path; `exists` is 0 when there is nothing (or it cannot be
// reached).
void QueryPath(const char* path, PathInfo* info);
// Whether two paths name the same existing file or directory, however
// they are spelt (aliases, case, links).
int SameEntry(const char* first, const char* second);
// The full, canonical spelling of a path whose directory part exists, for
// comparing paths as texts. Returns 0 when it cannot be had.
int CanonicalPath(const char* path, char* out, size_t outSize);
// The entry's own name (see FoundName) of an existing path's last part.
int OwnName(const char* path, char* out, size_t outSize);
// Whether the path is a link to elsewhere (see FoundIsLink).
int PathIsLink(const char* path);

int MakeDirectory(const char* path);
int RemoveDirectoryAt(const char* path);
int DeleteFileAt(const char* path);
// Renames or moves an entry within its drive; never replaces an entry.
int RenameEntry(const char* from, const char* to);
// DOS attributes: read-only, hidden, system, archive.
int SetEntryAttributes(const char* path, unsigned attrib);

// Open files. NoFile marks a handle that could not be had.
typedef intptr_t FileHandle;
constexpr FileHandle NoFile = -1;
FileHandle OpenForReading(const char* path);
// Creates or truncates a file for writing, with the DOS attributes hidden,
// system and archive of `attrib` (0 for normal ones); a read-only file is
// never overwritten. `replaced` tells whether a file was there (its
// attributes may then differ from `attrib`).
FileHandle CreateForWriting(const char* path, unsigned attrib, int* replaced);
// Creates a new empty file; fails when anything of that name exists.
int CreateNewFile(const char* path);
// Bytes read (0 at the end) or -1 on an error.
long ReadBlock(FileHandle file, void* buffer, size_t size);
// Bytes written, or -1 on an error.
long WriteBlock(FileHandle file, const void* buffer, size_t size);
// 0 when data could not be written out at the close.
int CloseFile(FileHandle file);

// A block of memory for copying, or null when there is none to be had;
// given back with FreeBlock.
void* AllocateBlock(size_t size);
void FreeBlock(void* block);

// The last-write time of an open file, as the platform keeps it.
struct FileStamp {
    uint64_t value;
};
int ReadStamp(FileHandle file, FileStamp* stamp);
int WriteStamp(FileHandle file, const FileStamp* stamp);
