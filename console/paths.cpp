/*
 * Changes drive and directory, edits trailing backslashes, and answers questions about a path from
 * its text or from a DOS search. The text checks work on the characters alone, while the existence
 * questions count matches through the guarded find calls. The current drive is state held by DOS,
 * which changeDriveAndDirectory puts back when the directory change fails.
 */
#include "console/paths.h"

#include "console/guarded_directories.h"
#include "console/guarded_files.h"
#include "platform/dos/dos.h"

#include <cstring>

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The tests run left to right and stop at the NUL, so a shorter path is not read past its end.
bool isDriveRoot(const char* path) { return path[0] && path[1] == ':' && path[2] == '\\' && !path[3]; }

bool isRootAlone(const char* path) { return path[0] == '\\' && !path[1]; }

int driveOfLetter(char c) { return (c >= 'a' ? c - 'a' : c - 'A'); }

}  // namespace

int changeDriveAndDirectory(const char* path) {
    if (!path || !*path) return 1;
    if (path[1] != ':') return dosChangeDir(path);
    if (!isLetter(path[0])) return 1;
    int previous = dosGetDrive();
    int drive = driveOfLetter(path[0]);
    guardedSelectDrive(drive);
    // The drive is read back to learn whether the selection took effect.
    if (dosGetDrive() != drive) return 1;
    if (!path[2]) return 0;
    int rc = dosChangeDir(path + 2);
    if (rc != dosOk) guardedSelectDrive(previous);
    return rc;
}

int addBackslash(char* path, size_t size) {
    size_t length = std::strlen(path);
    if (length == 0 || isDriveRoot(path) || isRootAlone(path) || path[length - 1] == '\\') return 0;
    // Room for the backslash and the NUL: C:\DOS has 6 characters and needs 8 bytes.
    if (length + 2 > size) return -1;
    path[length] = '\\';
    path[length + 1] = 0;
    return 0;
}

void removeBackslash(char* path) {
    size_t length = std::strlen(path);
    if (length == 0 || isDriveRoot(path) || isRootAlone(path) || path[length - 1] != '\\') return;
    path[length - 1] = 0;
}

bool fileExists(const char* path) {
    DosFindData found;
    return guardedFindFirst(path, &found, dosAttrReadOnly | dosAttrArchive) == 0 && guardedFindNext(&found) != 0;
}

bool isOneDirectory(const char* path) {
    DosFindData found;
    int directories = 0;
    // A second directory settles the answer, so the search stops there. Ordinary files can match
    // too, hence the test of the directory bit.
    for (int rc = guardedFindFirst(path, &found, dosAttrDirectory); rc == 0 && directories < 2;
         rc = guardedFindNext(&found))
        if (found.attr & dosAttrDirectory) ++directories;
    return directories == 1;
}

bool isBadPath(const char* path) {
    size_t length = std::strlen(path);
    if (length > 0 && (path[length - 1] == '\\' || path[length - 1] == ':')) return true;
    if (std::strpbrk(path, "*?/\"+;,")) return true;
    const char* colon = std::strchr(path, ':');
    return colon && std::strchr(colon + 1, ':');
}

bool isBareDrive(const char* path) { return isLetter(path[0]) && path[1] == ':' && !path[2]; }

void today(int* year, int* month, int* day) {
    DosDate date;
    dosGetDate(&date);
    *year = date.year;
    *month = date.month - 1;
    *day = date.day - 1;
}
