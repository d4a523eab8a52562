// The file manager's listing of one directory: its state, the listing
// itself (built from DOS, sorted, patched by the commands), the status
// line and the targets of the file commands.
#pragma once

#include "desktop/filemgr/file_entry.h"

#include <cstdint>

enum FileManagerPane : int16_t { paneDrives = 0, paneDirectories = 1, paneFiles = 2 };
constexpr int paneCount = 3;

// Where a pane's list stands. Words wide enough for every entry a large
// far memory holds (the records are the limit, not these).
struct PaneView {
    int32_t top;     // the first visible item
    int32_t count;   // items in the pane
    int32_t cursor;  // the item under the cursor
};

constexpr int statusLineSize = 100;

struct FileManagerState {
    int16_t listedDrive;  // index, among the present drives, of the listed one
    int32_t depth;        // path entries: 1 at the root
    int32_t listCount;    // entries in the file-list region
    int16_t pane;         // the focused pane
    // Drives, directories (the first dirCount entries), files (the
    // fileCount entries after them).
    PaneView views[paneCount];
    int16_t activeCommand;  // the command-bar label drawn marked, -1 none
    char statusLine[statusLineSize];
};
extern FileManagerState FileManager;

inline int32_t dirCount() { return FileManager.views[paneDirectories].count; }
inline int32_t fileCount() { return FileManager.views[paneFiles].count; }
// File i of the file pane (0 .. fileCount - 1).
inline FileEntry* fileAt(int32_t i) { return fileEntryAt(dirCount() + i); }

// Sort keys of fileSortMode (key + 4 when descending).
enum FileSortKey : int { sortByName = 0, sortByExtension = 1, sortBySize = 2, sortByTime = 3 };
constexpr int sortDescending = 4;

// Rebuilds the listing for the path ("X:" alone: that drive's current
// directory). The directory pane gets the focus, its cursor on the listed
// directory; fileManagerPath becomes the directory actually listed.
// Leaves the process's drive and directory as they were, except that the
// listed directory stays current on its own drive.
void listDirectory(const char* path);
// Sorts the files again after fileSortMode changed; marks stay, the file
// cursor goes to the first file.
void resortFiles();
// listedDrive and the drive cursor from fileManagerPath's drive letter.
void placeDriveCursor();
// The window went away: the region shrinks to one block.
void releaseFileList();

// True when file a comes before file b in the sort mode: the key, then
// the whole listing line, reversed when descending.
bool fileComesBefore(const FileEntry& a, const FileEntry& b, int sortMode);

// The cursor index + 1 when no file is marked, else 0.
int32_t singleTarget();
// "Selected: ..." from the marks and sizes of the files.
void updateStatusLine();

// Patches of the listing by the commands.
// The file leaves the listing (the entries after it move down).
void removeFileEntry(int32_t file);
// Directory-pane entry index (a subdirectory) leaves the listing.
void removeDirectoryEntry(int32_t index);
// A new subdirectory of the listed directory at its sorted place; 0, or 1
// when the region could not grow (nothing changed).
int insertDirectoryEntry(const char* name);
// Re-reads the file's directory entry from disk (path: its full DOS
// path) and clears its mark; a file that is gone keeps its old entry.
void refreshEntry(int32_t file, const char* path);
// The directory-pane index of the subdirectory with that name, or -1.
int32_t findSubdirectory(const char* name);
