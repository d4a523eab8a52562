/*
 * Shows a menu window's program entries as a list and turns keys, wheel and clicks into a new
 * selection or a launch. The window record carries the list's state: kindWord1 is the selected
 * index, kindWord2 the first visible one and kindWord3 the number of entries, each relative to
 * where the window's entries begin in EntryTable. Keys, hot letters and scroll bar clicks end in
 * moveSelection, which limits the index, scrolls it into view and asks for a redraw. Slot 0 is the
 * focused window.
 */
#include "desktop/menus/menu_window.h"

#include "console/dialog.h"
#include "console/schemes.h"
#include "console/screen.h"
#include "console/scroll_bar.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/launch.h"

#include <cctype>

namespace {

// Wide windows centre a 35-column list; narrow ones fill the client.
constexpr int centredListWidth = 35;
constexpr int centredTitleWidth = 32;
constexpr int pageStep = 10;

// A window that is not zoomed loses four rows of its height, so height 13 shows 9 entries.
int visibleRows(const WindowRecord& w) { return w.state == stateZoomed ? ScreenRows - 2 : w.height - 4; }

void keepVisible(WindowRecord& w) {
    int rows = visibleRows(w);
    if (rows < 1) rows = 1;
    if (w.kindWord2 > w.kindWord1) w.kindWord2 = w.kindWord1;
    // With 5 rows, first row 2 and selection 9, 9 is past row 6, so the first row becomes 5 and
    // entries 5 to 9 show.
    if (w.kindWord1 > w.kindWord2 + rows - 1) w.kindWord2 = static_cast<int16_t>(w.kindWord1 - rows + 1);
    if (w.kindWord2 < 0) w.kindWord2 = 0;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented letters can have as plain char.
char foldCase(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

void moveSelection(WindowRecord& w, int to) {
    int count = w.kindWord3;
    if (to < 0) to = 0;
    if (to > count - 1) to = count - 1;
    w.kindWord1 = static_cast<int16_t>(to);
    keepVisible(w);
    RedrawLevel = redrawFocusedWindow;
}

// Repeated presses of one letter walk through the titles that start with it. With 5 entries and
// entry 3 selected, the order tried is 4, 0, 1, 2; without a match the selection stays.
void hotLetter(WindowRecord& w, char typed) {
    int count = w.kindWord3;
    int first = firstEntryOfWindow(w.id);
    char want = foldCase(typed);
    // From the entry after the selection round to the one before it.
    for (int step = 1; step < count; step++) {
        int i = (w.kindWord1 + step) % count;
        if (foldCase(EntryTable[first + i].title[0]) == want) {
            moveSelection(w, i);
            return;
        }
    }
}

}  // namespace

// Relies on the table being sorted by owner with the used entries first. For owners 1, 1, 3 both
// id 2 and id 3 give index 2.
int firstEntryOfWindow(int id) {
    int i = 0;
    while (i < entryTableSize && EntryTable[i].inUse && EntryTable[i].owner < id) i++;
    return i;
}

void menuWindowKeepSelectionVisible(int slot) { keepVisible(WindowTable[slot]); }

void selectMenuEntry(int index) { moveSelection(focusedWindow(), index); }

void drawMenuWindow(int slot, int column, int row, int width, int height) {
    const WindowRecord& w = WindowTable[slot];
    int first = firstEntryOfWindow(w.id);
    int start = column;
    int titleWidth = width - 3;
    // At width 77 the list starts 21 columns in, (77 - 35) / 2. menuWindowRelease repeats this
    // centring, so the two must change together.
    if (width > centredListWidth) {
        start = column + (width - centredListWidth) / 2;
        titleWidth = centredTitleWidth;
    }
    for (int r = 0; r < height; r++) {
        int index = w.kindWord2 + r;
        if (index >= w.kindWord3) break;
        const MenuEntry& e = EntryTable[first + index];
        setTextRole(slot == 0 && index == w.kindWord1 ? roleListCursor : roleWindowText);
        moveOutput(start, row + r);
        putCharacter(' ');
        // The copy adds a closing zero, since a title may fill its whole field without one.
        char title[entryTitleSize + 1];
        for (int i = 0; i < entryTitleSize; i++) title[i] = e.title[i];
        title[entryTitleSize] = 0;
        putTextInWidth(title, titleWidth);
    }
    if (height > 1) drawScrollBar(column + width - 1, row, height, w.kindWord1, w.kindWord3, roleWindowScrollBar);
}

void menuWindowKey(KeyCode key) {
    WindowRecord& w = focusedWindow();
    if (w.kindWord3 <= 0) return;
    switch (key) {
    case keyEnter:
    case ' ':
        launch(launchMenuEntry);
        return;
    case keyUp: moveSelection(w, w.kindWord1 - 1); return;
    case keyDown: moveSelection(w, w.kindWord1 + 1); return;
    case keyPgUp: moveSelection(w, w.kindWord1 - pageStep); return;
    case keyPgDn: moveSelection(w, w.kindWord1 + pageStep); return;
    case keyHome: moveSelection(w, 0); return;
    case keyEnd: moveSelection(w, w.kindWord3 - 1); return;
    default:
        // Key codes from 0x100 up are not characters; cut down to a char they could pass for a
        // letter.
        if (key > ' ' && key < 0x100) hotLetter(w, static_cast<char>(key));
        return;
    }
}

void menuWindowWheel(int slot, int rows) {
    WindowRecord& w = WindowTable[slot];
    // listScroll works on a copy of the position, which is then written back. The window may lie
    // behind others, and then everything has to be redrawn.
    ListPosition list = {w.kindWord1, w.kindWord2, w.kindWord3, visibleRows(w)};
    listScroll(&list, rows);
    w.kindWord1 = static_cast<int16_t>(list.selected);
    w.kindWord2 = static_cast<int16_t>(list.firstVisible);
    RedrawLevel = slot == 0 ? redrawFocusedWindow : redrawAll;
}

void menuWindowRelease(int a, int b) {
    WindowRecord& w = focusedWindow();
    bool zoomed = w.state == stateZoomed;
    int c = zoomed ? 79 : w.width - 4;
    int f = zoomed ? 0 : 1;
    int h = visibleRows(w);
    // Column c holds the scroll bar, which is drawn only when there is more than one row. A click
    // elsewhere selects an entry, or launches it if it was already selected.
    if (a != c || h <= 1) {
        int s = f, width = c - 1;
        if (c - 1 > 34) {
            s = f + (c - 35) / 2;
            width = 34;
        }
        // Only columns the list covers count. At width 60, c is 56 and s is 11, so columns 11 to
        // 43 are accepted: the leading blank and 32 title columns.
        if (a < s || a > s + width - 2) return;
        int index = w.kindWord2 + b;
        if (index < 0 || index >= w.kindWord3) return;
        if (index == w.kindWord1) {
            launch(launchMenuEntry);
            return;
        }
        w.kindWord1 = static_cast<int16_t>(index);
        RedrawLevel = redrawFocusedWindow;
        return;
    }
    if (b == 0) {
        moveSelection(w, w.kindWord1 - 1);
    } else if (b == h - 1) {
        moveSelection(w, w.kindWord1 + 1);
    } else if (w.kindWord3 > 1 && h > 2) {
        // The first and last rows are the bar's arrows, so the track between them has h - 2 rows
        // and b - 1 is the place in it.
        moveSelection(w, scrollBarPosition(w.kindWord3, w.kindWord1, b - 1, h - 2));
    }
}
