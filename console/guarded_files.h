// File operations for the whole desktop. Each refuses, before DOS is
// asked, a path on the phantom drive B: and (all of these) a path whose
// last component is a reserved device name: CON, PRN, NUL, AUX, CLOCK$ in
// any case, compared with the whole component (see file_guard.h). A
// refused operation fails exactly as if the file did not exist.
//
// A name that only begins with a device name, such as "CONFIG.SYS", is
// an ordinary file. "CON.TXT" passes the guard too, but DOS itself takes
// any name whose base is a device (LPT1 and COM1 included) as that
// device, whatever the extension: opening it gives a device handle that
// reads as an empty file and swallows what is written, while find first,
// attributes, delete and rename find no such file. A host file con.txt
// cannot be reached from the DOS side.
//
// Results: 0 for success and -1 for failure unless said otherwise; DOS's
// own error code is not passed on, since every caller only reports "could
// not". Handles are DOS handles for dosRead, dosWrite, dosSeek, dosClose.
#pragma once

#include "platform/dos/dos.h"

#include <cstdint>

// Open flags, with the values DOS C run times give them.
enum FileOpenFlags : int {
    fileRead = 0x0000,
    fileWrite = 0x0001,
    fileReadWrite = 0x0002,
    fileAccessMask = 0x0003,
    fileAppend = 0x0008,     // positioned at the end once, when opened
    fileCreate = 0x0100,     // create the file when it is missing
    fileTruncate = 0x0200,   // cut an existing file to nothing
    fileExclusive = 0x0400,  // with fileCreate: fail when the file exists
    fileText = 0x4000,       // accepted; handles never translate (streams do)
    fileBinary = 0x8000,     // accepted; handles are always binary
};

// Permissions of a file that the open creates: without write permission
// it is created read-only (its own handle may still write).
enum FilePermissions : int {
    filePermitWrite = 0x0080,
    filePermitRead = 0x0100,
    filePermitReadWrite = 0x0180,
};

// Find first (4Eh) into `result`: 0 when an entry matched, -1 otherwise.
// Find next (4Fh) continues that search: 0 or -1 when nothing is left.
int guardedFindFirst(const char* path, DosFindData* result, uint8_t attributes);
int guardedFindNext(DosFindData* result);
// Find first for a walk that needs names and the directory bit only (see
// dosFindFirstNames); find next goes on as ever.
int guardedFindFirstNames(const char* path, DosFindData* result, uint8_t attributes);

// Opens an existing file with the access of `flags` (fileRead unless
// asked otherwise); never creates or truncates. The handle, or -1.
int guardedOpenRead(const char* path, int flags);

// Opens a file for writing with the access of `flags`. An existing file
// is kept as it is unless fileTruncate is given; a missing one is created
// only with fileCreate (with `permissions`, see above), and fileCreate
// with fileExclusive creates a new file or fails. A file that is
// read-only or a directory fails. The handle, or -1.
int guardedOpenWrite(const char* path, int flags, int permissions);

// Opens the destination of a copy of `source` for writing: a missing one
// is created (writable) under the source's host name when it takes the
// source's DOS name (*created true); an existing one is opened as it is,
// for the caller to check and cut. Both paths are checked. The handle,
// or -1.
int guardedOpenCopyDestination(const char* path, const char* source, bool* created);

// Deletes one file (no wildcards): 0 or -1.
int guardedDelete(const char* path);

// The attribute byte of a file or directory (0..255), or -1.
int guardedGetAttributes(const char* path);
// Sets read-only, hidden, system and archive: 0 or -1.
int guardedSetAttributes(const char* path, uint8_t attributes);

// Renames or moves within one drive; both names are checked: 0 or -1.
int guardedRename(const char* oldPath, const char* newPath);

// Replaces the whole content of a file, existing or new, so that an
// interruption leaves the old content or the new (see dosReplaceBegin).
// Begin gives a handle to write `size` bytes to, or -1 (a read-only file,
// a directory, no room); commit makes them the file's content and closes
// the handle: 0 or -1; abandon closes it and leaves the file as it was.
int guardedReplaceBegin(const char* path, uint32_t size);
// The same for a file read back at once and worth nothing after a power
// cut, the batch files of a launch (see dosReplaceBeginQuick).
int guardedReplaceBeginQuick(const char* path, uint32_t size);
int guardedReplaceCommit(int handle);
void guardedReplaceAbandon(int handle);

// A regular file its owner may execute: a program by any name.
bool guardedIsProgramFile(const char* path);
