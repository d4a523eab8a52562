// The picker's list texts in the block pool's scratch region: the drive
// list at its start, the directory list after it, the file (or chooser)
// list last. Each listing stops while room is left for the lists after it.
#include "desktop/filemgr/picker_state.h"

#include "console/block_pool.h"
#include "console/guarded_files.h"
#include "desktop/filemgr/drives.h"

#include <cstring>

namespace {

// The directory listing leaves this much of the region to the file list,
// and the file listing stops at this much, room for one more name.
constexpr int32_t roomForFiles = 2000;
constexpr int32_t roomForLastItem = 20;

constexpr uint8_t everyEntry = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrDirectory | dosAttrArchive;
constexpr uint8_t everyFile = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrArchive;

// A text being written at an offset of the scratch region.
struct ListText {
    char* region;
    int32_t capacity;
    int32_t start;
    int32_t end;  // where its terminating zero stands
};

ListText beginText(int32_t offset) {
    int32_t capacity = poolRegionBytes(regionScratch);
    if (offset > capacity - 1) offset = capacity - 1;
    ListText t = {reinterpret_cast<char*>(poolRegionAddress(regionScratch)), capacity, offset, offset};
    t.region[offset] = 0;
    return t;
}

int32_t remaining(const ListText& t) { return t.capacity - t.end; }

// Appends one line; a line that would not fit with its zero is left out,
// whatever the listing limits say.
void addLine(ListText* t, const char* item) {
    int32_t length = static_cast<int32_t>(std::strlen(item));
    if (t->end + length + 2 > t->capacity) return;
    std::memcpy(t->region + t->end, item, static_cast<size_t>(length));
    t->end += length;
    t->region[t->end++] = '\n';
    t->region[t->end] = 0;
}

// .EXE, .COM and .BAT files, and any file its owner may execute (a
// Linux program), as the command interpreter finds programs.
bool isProgramName(const char* name) {
    return std::strstr(name, ".EXE") != nullptr || std::strstr(name, ".COM") != nullptr ||
           std::strstr(name, ".BAT") != nullptr || guardedIsProgramFile(name);
}

// The list's text and scroll bar once its lines are known.
void showText(ListRecord* list, const ListText& t) {
    list->text = t.region + t.start;
    list->position.lineCount = countLines(list->text);
    list->scrollBar = list->position.lineCount > list->position.visibleRows;
}

void buildChooserList(ListText* t) {
    bool sawCurrent = false;
    DosFindData found;
    for (int rc = guardedFindFirst("*.*", &found, everyEntry); rc == 0; rc = guardedFindNext(&found)) {
        if ((found.attr & dosAttrDirectory) == 0) continue;
        if (remaining(*t) <= roomForLastItem) break;
        if (std::strcmp(found.name, ".") == 0) {
            addLine(t, "<current>");
            sawCurrent = true;
        } else if (std::strcmp(found.name, "..") != 0) {
            addLine(t, found.name);
        }
    }
    // A root has no "." entry: the chooser offers the root itself last.
    if (!sawCurrent) addLine(t, "<root>");
}

void buildFiles(ListText* t, int mode) {
    const char* spec = Picker.searchSpec[0] != 0 ? Picker.searchSpec : "*.*";
    int listed = 0;
    DosFindData found;
    for (int rc = guardedFindFirst(spec, &found, everyFile); rc == 0; rc = guardedFindNext(&found)) {
        if ((found.attr & dosAttrDirectory) != 0) continue;
        if (mode == pickProgram && !isProgramName(found.name)) continue;
        if (remaining(*t) <= roomForLastItem) break;
        addLine(t, found.name);
        listed++;
    }
    if (listed == 0) addLine(t, "");
}

}  // namespace

bool isDriveRootPath(const char* path) { return path[0] != 0 && path[1] == ':' && path[2] == '\\' && path[3] == 0; }

void fillDriveList() {
    ListText t = beginText(0);
    char item[3] = {0, ':', 0};
    for (int d = 0; d < driveLetterCount; d++) {
        if (drivePresent[d] == 0) continue;
        item[0] = static_cast<char>('a' + d);
        addLine(&t, item);
    }
    showText(&Picker.f.drives, t);
    Picker.directoryOffset = t.end + 1;
    selectCurrentDrive();
}

void selectCurrentDrive() {
    int current = dosGetDrive();
    int index = 0;
    for (int d = 0; d < current && d < driveLetterCount; d++) index += drivePresent[d] != 0 ? 1 : 0;
    ListPosition& p = Picker.f.drives.position;
    if (current >= 0 && current < driveLetterCount && drivePresent[current] != 0) listGoTo(&p, index);
}

void buildDirectoryList() {
    ListText t = beginText(Picker.directoryOffset);
    bool root = isDriveRootPath(Picker.path);
    if (root) addLine(&t, "\\");
    int found = 0;
    DosFindData entry;
    for (int rc = guardedFindFirst("*.*", &entry, everyEntry); rc == 0; rc = guardedFindNext(&entry)) {
        if ((entry.attr & dosAttrDirectory) == 0) continue;
        if (remaining(t) <= roomForFiles) break;
        addLine(&t, entry.name);
        found++;
    }
    // Below a root the list always offers "." and "..", so that the way up
    // is there even when DOS reported no dot entries.
    if (!root && found < 2) {
        if (found == 0) addLine(&t, ".");
        addLine(&t, "..");
    }
    ListRecord* list = &Picker.f.directories;
    showText(list, t);
    list->position.firstVisible = 0;
    list->position.selected = 0;
    listGoTo(&list->position, root ? 0 : 1);
    Picker.fileOffset = t.end + 1;
}

void buildFileList(int mode) {
    ListText t = beginText(Picker.fileOffset);
    if (mode == pickDirectoryChooser)
        buildChooserList(&t);
    else
        buildFiles(&t, mode);
    ListRecord* list = &Picker.f.files;
    showText(list, t);
    list->position.firstVisible = 0;
    list->position.selected = 0;
}

void selectedItem(const ListRecord* list, char* buffer, int size) {
    lineOfText(list->text, list->position.selected, buffer, size);
}
