/*
 * Builds and maintains the listing of one directory as records lying back to back in a pool
 * region. listDirectory makes the directory current, appends the path entries, enumerates the disk
 * in arrival order, then sorts indexes and moves the records once. The directory count is the
 * border between the two panes, and fileAt adds it to a file index, so the counts in FileManager
 * must change together with the records. The patch functions near the end keep that agreement
 * after a command without reading the whole directory again.
 */
#include "desktop/filemgr/file_list.h"

#include "console/guarded_files.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/filemgr/command_support.h"
#include "desktop/filemgr/drives.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// The file pane has the focus until the first listing says otherwise.
FileManagerState FileManager = {0, 0, 0, paneFiles, {}, -1, {}};

namespace {

// A DOS search returns hidden, system and directory entries only when their attributes are asked
// for; plain files come in any case.
constexpr uint8_t everyEntry = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrDirectory | dosAttrArchive;
constexpr int extensionColumn = 9;
constexpr int extensionWidth = 4;
constexpr int fileManagerPathSize = sizeof(DesktopSettings::fileManagerPath);

// Key only: negative, 0 or positive as a is before, level with or after b
// in ascending order.
int compareKey(const FileEntry& a, const FileEntry& b, int key) {
    switch (key) {
    case sortByExtension:
        // Compares fixed columns of the formatted listing line, so the extension is not stored
        // separately and the line layout must keep it at column 9.
        return std::memcmp(a.text + extensionColumn, b.text + extensionColumn, extensionWidth);
    case sortBySize: {
        int32_t left = a.size;
        int32_t right = b.size;
        return left < right ? -1 : left > right ? 1 : 0;
    }
    case sortByTime: {
        uint16_t leftDate = a.date;
        uint16_t rightDate = b.date;
        // The DOS date word holds the year in its top bits, then month and day, so plain unsigned
        // order is chronological; the time decides within one day.
        if (leftDate != rightDate) return leftDate < rightDate ? -1 : 1;
        uint16_t leftTime = a.time;
        uint16_t rightTime = b.time;
        return leftTime < rightTime ? -1 : leftTime > rightTime ? 1 : 0;
    }
    default:
        // Sorting by name has no key of its own: the tie makes fileComesBefore compare the whole
        // line.
        return 0;
    }
}

bool appendEntry(const FileEntry& entry) {
    int32_t want = fileListBlocksFor(FileManager.listCount + 1);
    // The pool is asked only when the block count changes. On failure listCount is untouched, so
    // the records stored before stay valid.
    if (want != Pool.size[regionFileList] && poolResize(regionFileList, want) != 0) return false;
    // The address is looked up after the resize, so the record lands correctly even if the region
    // moved.
    std::memcpy(fileEntryAt(FileManager.listCount), &entry, sizeof entry);
    ++FileManager.listCount;
    return true;
}

FileEntry directoryEntry(int32_t level, const char* name) {
    // Zeroing leaves the entry unmarked and ends the name: text holds 47 bytes and at most 46 are
    // copied.
    FileEntry entry{};
    entry.level = static_cast<int16_t>(level);
    size_t length = std::strlen(name);
    if (length > listingLineLength) length = listingLineLength;
    std::memcpy(entry.text, name, length);
    return entry;
}

FileEntry fileEntryFrom(const DosFindData& found) {
    // level stays 0 from the zeroing, and arrange tells files from directories by that.
    FileEntry entry{};
    entry.attributes = found.attr;
    entry.time = found.time;
    entry.date = found.date;
    // Dropping the top bit keeps the signed field from going negative, which the size sort and the
    // totals rely on.
    entry.size = static_cast<int32_t>(found.size & 0x7FFFFFFFu);
    char line[listingLineLength + 1];
    formatListingLine(found, line);
    std::memcpy(entry.text, line, sizeof line);
    return entry;
}

// Moves the records [first, first + order.size()) so that position p
// holds the record that was at first + order[p]; no second copy of the
// records, one spare record.
void permute(int32_t first, std::vector<uint32_t>& order) {
    // Follows each cycle of the permutation. With records A, B, C and order {2, 0, 1}, A is set
    // aside, C goes to 0, B to 2, and A to 1, giving C, A, B. order must hold each index once and
    // ends up as the identity.
    FileEntry* base = fileEntryAt(first);
    for (uint32_t p = 0; p < order.size(); ++p) {
        // Either the record is already in place or an earlier cycle has put it there and reset its
        // index.
        if (order[p] == p) continue;
        FileEntry spare;
        std::memcpy(&spare, &base[p], sizeof spare);
        uint32_t q = p;
        for (;;) {
            uint32_t source = order[q];
            order[q] = q;
            if (source == p) {
                std::memcpy(&base[q], &spare, sizeof spare);
                break;
            }
            std::memcpy(&base[q], &base[source], sizeof spare);
            q = source;
        }
    }
}

// The order an insertion at arrival would give: directories by name, then
// the files in the sort mode; ties keep arrival order.
void arrange(int32_t first) {
    int32_t count = FileManager.listCount - first;
    std::vector<uint32_t> order;
    order.reserve(static_cast<size_t>(count));
    // Directories and files arrive mixed, so the indexes are gathered in two passes: file,
    // directory, file, directory gives {1, 3, 0, 2} with 2 directories.
    for (int32_t i = 0; i < count; ++i)
        if (fileEntryAt(first + i)->level != 0) order.push_back(static_cast<uint32_t>(i));
    size_t directories = order.size();
    for (int32_t i = 0; i < count; ++i)
        if (fileEntryAt(first + i)->level == 0) order.push_back(static_cast<uint32_t>(i));
    const FileEntry* base = fileEntryAt(first);
    // The sorts move indexes while the comparisons read the records where they lie, so permute
    // must wait until both are finished.
    std::stable_sort(order.begin(), order.begin() + static_cast<long>(directories),
                     [base](uint32_t a, uint32_t b) { return std::strcmp(base[a].text, base[b].text) < 0; });
    int mode = Settings->fileSortMode;
    std::stable_sort(order.begin() + static_cast<long>(directories), order.end(),
                     [base, mode](uint32_t a, uint32_t b) { return fileComesBefore(base[a], base[b], mode); });
    permute(first, order);
    // Added, because the count already includes the path entries, which lie before first and take
    // no part in the sort.
    FileManager.views[paneDirectories].count += static_cast<int32_t>(directories);
    FileManager.views[paneFiles].count = count - static_cast<int32_t>(directories);
}



void addPathEntries() {
    const char* path = Settings->fileManagerPath;
    if (std::strlen(path) <= 3) return;
    const char* part = path + 3;
    while (*part) {
        const char* end = std::strchr(part, '\\');
        size_t length = end ? static_cast<size_t>(end - part) : std::strlen(part);
        char name[dosMaxPath];
        if (length >= sizeof name) length = sizeof name - 1;
        std::memcpy(name, part, length);
        name[length] = 0;
        if (length > 0) {
            // depth grows only for stored entries, so it stays a true count if the region is full.
            // C:\A\B gives A level 2, B level 3 and a final depth of 3.
            if (!appendEntry(directoryEntry(FileManager.depth + 1, name))) return;
            ++FileManager.depth;
        }
        part += length + (end ? 1 : 0);
    }
}

void enumerate() {
    DosFindData found;
    // The pattern is relative, so the directory to be listed must already be current.
    for (int rc = guardedFindFirst("*.*", &found, everyEntry); rc == 0; rc = guardedFindNext(&found)) {
        bool directory = (found.attr & dosAttrDirectory) != 0;
        if (directory && (std::strcmp(found.name, ".") == 0 || std::strcmp(found.name, "..") == 0)) continue;
        FileEntry entry = directory ? directoryEntry(FileManager.depth + 1, found.name) : fileEntryFrom(found);
        if (!appendEntry(entry)) break;  // the region cannot grow: what is stored stays
    }
}

// The path (or, for "X:" alone, that drive's current directory) made
// current. One that is gone, removed by another program while it was
// listed, gives way to the nearest directory above it on its drive that
// can still be entered; a path on no drive leaves the current one as it
// was.
void enterNearest(const char* path) {
    // Entering counts as done when both the change and a step to "." succeed.
    if (changeDriveAndDirectory(path) == 0 && dosChangeDir(".") == dosOk) return;
    char nearest[dosMaxPath];
    if (path[0] != 0 && path[1] == ':' && path[2] == '\\') {
        copyCut(nearest, sizeof nearest, path);
    } else if (path[0] != 0 && path[1] == ':' && path[2] == 0 && changeDriveAndDirectory(path) == 0) {
        currentDirectory(nearest, sizeof nearest);
    } else {
        return;
    }
    removeBackslash(nearest);
    // Cuts one name per round: C:\A\B is tried as C:\A, then as C:\, whose length of 3 ends the
    // loop.
    while (std::strlen(nearest) > 3) {
        char* cut = std::strrchr(nearest, '\\');
        if (cut == nullptr) return;
        if (cut - nearest == 2) cut[1] = 0;  // "C:\A" goes to "C:\"
        else *cut = 0;
        if (changeDriveAndDirectory(nearest) == 0 && dosChangeDir(".") == dosOk) return;
    }
}

}  // namespace

void placeDriveCursor() {
    char letter = Settings->fileManagerPath[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    int index = 0;
    for (int d = 0; d < driveLetterCount; ++d) {
        // Absent drives take no index: with A, C and D present, D gets 2. When the letter matches
        // no present drive, the cursor stays where it was.
        if (!drivePresent[d]) continue;
        if (d == letter - 'A') {
            FileManager.listedDrive = static_cast<int16_t>(index);
            FileManager.views[paneDrives].cursor = index;
            return;
        }
        ++index;
    }
}

bool fileComesBefore(const FileEntry& a, const FileEntry& b, int sortMode) {
    // Mode 6 is size, descending: 6 % 4 gives key 2, and 6 is not below 4.
    int order = compareKey(a, b, sortMode % 4);
    if (order == 0) order = std::memcmp(a.text, b.text, listingLineLength);
    // Equal lines give false in both directions, as std::stable_sort requires of its comparison.
    return sortMode >= sortDescending ? order > 0 : order < 0;
}

void listDirectory(const char* path) {
    FileManager.depth = 1;
    FileManager.listCount = 0;
    FileManager.views[paneDirectories].top = 0;
    FileManager.views[paneFiles] = PaneView{0, 0, 0};
    FileManager.pane = paneDirectories;

    char remembered[dosMaxPath];
    // Taken before enterNearest changes the drive and directory, so that the last step can go
    // back.
    currentDirectory(remembered, sizeof remembered);
    enterNearest(path);
    poolResize(regionFileList, 1);
    appendEntry(directoryEntry(1, "\\"));

    // Emptied first, so that if no path is written the listing ends with the root entry alone.
    Settings->fileManagerPath[0] = 0;
    currentDirectory(Settings->fileManagerPath, fileManagerPathSize);
    addPathEntries();
    // Must precede arrange, which adds the subdirectories to this count. For C:\A\B the count is 3
    // and the cursor 2, on B.
    FileManager.views[paneDirectories].count = FileManager.depth;
    FileManager.views[paneDirectories].cursor = FileManager.depth - 1;
    placeDriveCursor();

    if (Settings->fileManagerPath[0]) {
        int32_t first = FileManager.listCount;
        enumerate();
        arrange(first);
    }
    if (remembered[0]) changeDriveAndDirectory(remembered);
}

void resortFiles() {
    int32_t files = fileCount();
    if (files >= 2) {
        std::vector<uint32_t> order(static_cast<size_t>(files));
        for (int32_t i = 0; i < files; ++i) order[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
        const FileEntry* base = fileAt(0);
        int mode = Settings->fileSortMode;
        std::stable_sort(order.begin(), order.end(),
                         [base, mode](uint32_t a, uint32_t b) { return fileComesBefore(base[a], base[b], mode); });
        // permute takes a record index, so the files start at dirCount(). Marks travel inside the
        // records.
        permute(dirCount(), order);
    }
    FileManager.views[paneFiles].top = 0;
    FileManager.views[paneFiles].cursor = 0;
}

void releaseFileList() {
    poolResize(regionFileList, 1);
    FileManager.listCount = 0;
    FileManager.views[paneDirectories] = PaneView{0, 0, 0};
    FileManager.views[paneFiles] = PaneView{0, 0, 0};
}

int32_t singleTarget() {
    for (int32_t i = 0; i < fileCount(); ++i)
        if (fileAt(i)->marked) return 0;
    // The added 1 keeps 0 free to mean that marks exist, even with the cursor on file 0.
    return FileManager.views[paneFiles].cursor + 1;
}

void updateStatusLine() {
    int32_t marked = 0;
    // Two files of 1,500,000,000 bytes already exceed a 32-bit signed sum, so the totals are 64
    // bits wide.
    int64_t markedBytes = 0;
    int64_t totalBytes = 0;
    for (int32_t i = 0; i < fileCount(); ++i) {
        const FileEntry* entry = fileAt(i);
        int32_t size = entry->size;
        totalBytes += size;
        if (entry->marked) {
            ++marked;
            markedBytes += size;
        }
    }
    std::snprintf(FileManager.statusLine, sizeof FileManager.statusLine,
                  "Selected: %d file(s) from %d    Size: %lld bytes out of %lld", static_cast<int>(marked),
                  static_cast<int>(fileCount()), static_cast<long long>(markedBytes),
                  static_cast<long long>(totalBytes));
}

void removeFileEntry(int32_t file) {
    if (file < 0 || file >= fileCount()) return;
    // The pool is given the count before removal. The file cursor is not adjusted here; the Move
    // and Delete commands do that afterwards.
    poolDeleteRecord(dirCount() + file, FileManager.listCount);
    --FileManager.listCount;
    --FileManager.views[paneFiles].count;
}

void removeDirectoryEntry(int32_t index) {
    // Refuses path entries, so at least the root remains and the cursor cannot fall below 0.
    if (index < FileManager.depth || index >= dirCount()) return;
    poolDeleteRecord(index, FileManager.listCount);
    --FileManager.listCount;
    PaneView& view = FileManager.views[paneDirectories];
    --view.count;
    if (view.cursor >= view.count) view.cursor = view.count - 1;
    if (view.top > view.cursor) view.top = view.cursor;
}

int insertDirectoryEntry(const char* name) {
    FileEntry entry = directoryEntry(FileManager.depth + 1, name);
    int32_t at = FileManager.depth;
    while (at < dirCount() && std::strcmp(fileEntryAt(at)->text, entry.text) <= 0) ++at;
    if (poolInsertRecord(at, FileManager.listCount, &entry) != 0) return 1;
    ++FileManager.listCount;
    // Raising the count also shifts fileAt by one, matching the files that the insertion pushed
    // up.
    ++FileManager.views[paneDirectories].count;
    return 0;
}

void refreshEntry(int32_t file, const char* path) {
    if (file < 0 || file >= fileCount()) return;
    FileEntry* entry = fileAt(file);
    DosFindData found;
    if (guardedFindFirst(path, &found, everyEntry) == 0) {
        FileEntry fresh = fileEntryFrom(found);
        // The file keeps its position even if its new size or time would sort elsewhere.
        std::memcpy(entry, &fresh, sizeof fresh);
    }
    entry->marked = 0;
}

int32_t findSubdirectory(const char* name) {
    // Path entries are skipped, so a parent directory of the same name is not found; the match is
    // exact, including case.
    for (int32_t i = FileManager.depth; i < dirCount(); ++i)
        if (std::strcmp(fileEntryAt(i)->text, name) == 0) return i;
    return -1;
}
