/*
 * Keeps the table of menu entries packed: entries in use come first, grouped by ascending owner
 * window and sorted by title within a group. Searches stop at the first free slot, so insertion
 * and removal shift the table to leave no gap. The menu windows hold their own entry count and
 * selection, which must be brought in step with the table after a change.
 */
#include "desktop/menus/entries.h"

#include "console/copy_text.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/menu_window.h"

#include <cstring>

namespace {

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int compareEntryTitles(const char* a, const char* b) {
    // Stops at entryTitleSize, so a title that fills its field needs no terminator. Case is
    // ignored: "edit" comes before "Format".
    for (int i = 0; i < entryTitleSize; i++) {
        char x = foldCase(a[i]), y = foldCase(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

int entriesInUse() {
    int n = 0;
    while (n < entryTableSize && EntryTable[n].inUse) n++;
    return n;
}

void insertEntry(const char* title, const char* directory, bool creatingConfiguration) {
    WindowRecord& w = focusedWindow();
    copyText(CurrentDefinition->directory, directory);
    MenuEntry e;
    std::memset(&e, 0, sizeof e);
    copyText(e.title, title);
    e.owner = w.id;
    // Rounds up to whole units, and an exact multiple still gets one more.
    e.length = static_cast<int16_t>(definitionUnit * ((CurrentDefinition->usedLength + definitionHeaderSize) / definitionUnit + 1));
    e.offset = freeDefinitionSpace(e.length);
    e.inUse = 1;
    int at = 0;
    while (at < entryTableSize && EntryTable[at].inUse && EntryTable[at].owner < w.id) at++;
    // Finds the place within the owner's group; a title equal to existing ones goes in front of
    // them.
    while (at < entryTableSize && EntryTable[at].inUse && EntryTable[at].owner == w.id &&
           compareEntryTitles(EntryTable[at].title, e.title) < 0)
        at++;
    if (at >= entryTableSize) return;
    std::memmove(&EntryTable[at + 1], &EntryTable[at], sizeof(MenuEntry) * static_cast<size_t>(entryTableSize - 1 - at));
    EntryTable[at] = e;
    w.kindWord3++;
    if (!creatingConfiguration) {
        // The selection counts from the window's own first entry: a group starting at 5 with the
        // new entry at 7 selects 2.
        int first = 0;
        while (first < at && EntryTable[first].owner != w.id) first++;
        w.kindWord1 = static_cast<int16_t>(at - first);
        menuWindowKeepSelectionVisible(0);  // where the window shows it
    }
    writeDefinition(reinterpret_cast<const uint8_t*>(CurrentDefinition), e.length, e.offset);
    saveEntries();
}

void removeEntry(int index) {
    // The entry must belong to the focused window, whose count is lowered here. The table is not
    // saved.
    std::memmove(&EntryTable[index], &EntryTable[index + 1], sizeof(MenuEntry) * static_cast<size_t>(entryTableSize - 1 - index));
    std::memset(&EntryTable[entryTableSize - 1], 0, sizeof(MenuEntry));
    WindowRecord& w = focusedWindow();
    if (w.kindWord3 > 0) w.kindWord3--;
    w.kindWord1 = 0;
    w.kindWord2 = 0;
}

void removeEntriesOf(int owner) {
    // Moves the kept entries forward in their old order, so the grouping and sorting survive.
    // Window counts are left alone; recountMenuWindows corrects them.
    int out = 0;
    for (int i = 0; i < entryTableSize; i++) {
        if (EntryTable[i].inUse && EntryTable[i].owner == owner) continue;
        if (out != i) EntryTable[out] = EntryTable[i];
        out++;
    }
    for (int i = out; i < entryTableSize; i++) std::memset(&EntryTable[i], 0, sizeof(MenuEntry));
}

void recountMenuWindows() {
    for (int s = 0; s < windowSlots; s++) {
        WindowRecord& w = WindowTable[s];
        if (!w.inUse || w.kind != kindMenu) continue;
        int count = 0;
        for (int i = 0; i < entryTableSize && EntryTable[i].inUse; i++)
            if (EntryTable[i].owner == w.id) count++;
        w.kindWord3 = static_cast<int16_t>(count);
        // A selection beyond the last entry goes back to the top; with no entries left it is 0 as
        // well.
        if (w.kindWord1 >= count) {
            w.kindWord1 = 0;
            w.kindWord2 = 0;
        }
    }
}
