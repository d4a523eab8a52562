// Pane decisions that do not need a window: the selection table, the
// targets of directory-list navigation and the selection statistics.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SelectionSlots = 254;
constexpr int SelectionNameSize = 15;
constexpr int SelectionLineSize = 133; // a file-list line as read back, with terminator

// The names selected in a pane's file list. Slot 0 is the selected line
// with the highest index and also the pane's last selected name: it keeps
// its name when the count drops to 0.
struct SelectionTable {
    int count;
    char names[SelectionSlots][SelectionNameSize];
};

void SelectionEmpty(SelectionTable* table);
// Forgets every name, slot 0 included: nothing may act on a name that is
// no longer selected in the list.
void SelectionForget(SelectionTable* table);
// The name carried by a file-list line: its text up to the first blank.
void SelectionNameOf(const char* lineText, char* name, size_t nameSize);
// Rebuilds the table from the texts of the selected lines, given in
// ascending line order (as the list reports the indices). Returns 1, or 0
// when there are more lines than slots (the table is then forgotten).
int SelectionRebuild(SelectionTable* table, const char* const* lineTexts, int lineCount);

// Directory-list navigation. The ancestor at `level` of a listed path
// ("c:\dos\util", level 1 -> "c:\dos"; level 0 -> "c:\").
int AncestorTarget(const char* listedPath, int level, char* out, size_t outSize);
// The parent of a listed path ("c:\dos\util" -> "c:\dos", "c:\dos" ->
// "c:\"); 0 for a drive root, which has none.
int ParentTarget(const char* listedPath, char* out, size_t outSize);
// A subdirectory below the path line's directory.
int SubdirectoryTarget(const char* pathLine, const char* name, char* out, size_t outSize);

// The selection part of the statistics box.
void SelectionStatisticsText(int count, int32_t bytes, char* text, size_t textSize);
// The count line of the file operation dialogs: "%d files - %7ld Bytes".
void CountLineText(int count, int32_t bytes, char* text, size_t textSize);
// Adds a size to a 32-bit byte sum without wrapping.
int32_t AddBytes(int32_t sum, int64_t size);
