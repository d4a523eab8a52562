// What the window shows: the path, the three panes with their scroll
// bars, the status line and the command bar of the focused pane.
#include "desktop/filemgr/file_manager_window.h"

#include "console/schemes.h"
#include "console/screen.h"
#include "console/scroll_bar.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_table.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/file_list.h"

#include <cstring>

namespace {

// Columns are counted from the window's client area: drives take 0 to 3 with their bar at 4,
// directories 6 to 23 with theirs at 24, and files run from 26 to at most 74, the last of these
// being their bar.
constexpr int driveWidth = 4;
constexpr int directoryColumn = 6;
constexpr int directoryWidth = 18;
constexpr int directoryBarColumn = 24;
constexpr int fileColumn = 26;
constexpr int fileWidest = 49;
constexpr uint8_t cornerConnector = 0xC0;
constexpr uint8_t teeConnector = 0xC3;

struct Client {
    int column, row, width, height;
    bool focused;  // the window is slot 0
};

int roleFor(bool cursor, bool marked) {
    // A marked item under the cursor has a role of its own, so the mark stays visible there.
    if (cursor) return marked ? roleHighlightCursor : roleListCursor;
    return marked ? roleHighlight : roleWindowText;
}

// Text into at most `width` cells from the client's column `at`.
void putClipped(const Client& c, int at, int row, const char* text, int width) {
    if (at >= c.width || width <= 0) return;
    // In a window 75 wide, a width of 10 at column 70 becomes 5. Rows are not checked here, so
    // callers must keep them inside the window.
    if (at + width > c.width) width = c.width - at;
    moveOutput(c.column + at, c.row + row);
    putTextInWidth(text, width);
}

void drawPath(const Client& c) {
    const char* path = Settings->fileManagerPath;
    // The length is bounded by the size of the settings field, so the scan stops there even
    // without a terminator.
    int length = static_cast<int>(strnlen(path, sizeof Settings->fileManagerPath));
    setTextRole(roleWindowText);
    // Centres the path: 11 characters in a width of 75 start at 32. A path too long for the window
    // starts at 0 and loses its end.
    int at = length < c.width ? (c.width - length) / 2 : 0;
    putClipped(c, at, 0, path, length < c.width ? length : c.width);
}

void drawDrives(const Client& c, int rows) {
    const PaneView& view = FileManager.views[paneDrives];
    int index = 0;
    for (int d = 0; d < driveLetterCount; ++d) {
        if (!drivePresent[d]) continue;
        // index counts present drives, as placeDriveCursor does, so it can be compared with the
        // cursor and listedDrive; r is its row after scrolling.
        int r = index - view.top;
        if (r >= 0 && r < rows) {
            char text[5] = {' ', static_cast<char>('A' + d), ':', ' ', 0};
            // The cursor shows only in the focused pane of the focused window, while the listed
            // drive stays highlighted regardless.
            bool cursor = c.focused && FileManager.pane == paneDrives && index == view.cursor;
            setTextRole(roleFor(cursor, index == FileManager.listedDrive));
            putClipped(c, 0, 2 + r, text, driveWidth);
        }
        ++index;
    }
    if (c.width > driveWidth) drawScrollBar(c.column + driveWidth, c.row + 2, rows, view.cursor, view.count, roleWindowScrollBar);
}

void drawDirectories(const Client& c, int rows) {
    if (c.width <= directoryColumn) return;
    const PaneView& view = FileManager.views[paneDirectories];
    int width = c.width - directoryColumn < directoryWidth ? c.width - directoryColumn : directoryWidth;
    int32_t last = view.count - 1;
    for (int r = 0; r < rows; ++r) {
        int32_t index = view.top + r;
        if (index >= view.count) break;
        const FileEntry* entry = fileEntryAt(index);
        char text[directoryWidth + 1];
        // The blanks fill the row to its full width, so a short name leaves nothing of a longer
        // one drawn there before.
        std::memset(text, ' ', sizeof text);
        int level = entry->level;
        // The level is also the indent; an entry at level 18 or deeper has no room for even a
        // connector and is drawn as a blank row.
        if (level < directoryWidth) {
            // Path entries and the last entry get the corner, the other subdirectories the tee.
            // With depth 2 and 5 entries, index 0 has a dash, 1 and 4 corners, 2 and 3 tees.
            uint8_t connector = level == 1 ? '-' : (index < FileManager.depth || index == last) ? cornerConnector
                                                                                                : teeConnector;
            text[level] = static_cast<char>(connector);
            size_t length = std::strlen(entry->text);
            // One cell goes to the connector, so level 2 leaves 15 characters for the name.
            int room = directoryWidth - level - 1;
            if (static_cast<int>(length) > room) length = static_cast<size_t>(room);
            std::memcpy(text + level + 1, entry->text, length);
        }
        text[directoryWidth] = 0;
        bool cursor = c.focused && FileManager.pane == paneDirectories && index == view.cursor;
        // Entry depth - 1 is the listed directory, highlighted even when the cursor has moved
        // elsewhere.
        setTextRole(roleFor(cursor, index == FileManager.depth - 1));
        putClipped(c, directoryColumn, 2 + r, text, width);
    }
    if (c.width > directoryBarColumn)
        drawScrollBar(c.column + directoryBarColumn, c.row + 2, rows, view.cursor, view.count, roleWindowScrollBar);
}

void drawFiles(const Client& c, int rows) {
    if (c.width <= fileColumn) return;
    const PaneView& view = FileManager.views[paneFiles];
    int width = c.width - fileColumn < fileWidest ? c.width - fileColumn : fileWidest;
    for (int r = 0; r < rows; ++r) {
        int32_t index = view.top + r;
        if (index >= view.count) break;
        const FileEntry* entry = fileAt(index);
        char text[fileWidest + 1];
        text[0] = ' ';
        // Copies the whole text field with its terminator; with the leading blank that makes 48 of
        // the 50 bytes in the buffer.
        std::memcpy(text + 1, entry->text, listingLineLength + 1);
        bool cursor = c.focused && FileManager.pane == paneFiles && index == view.cursor;
        setTextRole(roleFor(cursor, entry->marked != 0));
        // The pane's last column is kept for the scroll bar. At the full width of 49 the blank and
        // all 46 characters of the line show; at a width of 20 the text is cut to 19.
        int shown = width - 1 < listingLineLength + 1 ? width - 1 : listingLineLength + 1;
        text[shown] = 0;
        putClipped(c, fileColumn, 2 + r, text, width - 1);
    }
    if (width > 2)
        drawScrollBar(c.column + fileColumn + width - 1, c.row + 2, rows, view.cursor, view.count,
                      roleWindowScrollBar);
}

void drawCommandBar(const Client& c) {
    int at = 0;
    for (int n = 0; n < fileManagerCommandCount; ++n) {
        const CommandBarLabel& label = CommandBar[n];
        if (label.pane != FileManager.pane) continue;
        // Counts one blank on either side. The 16-byte buffer below therefore limits a label to 13
        // characters.
        int length = static_cast<int>(std::strlen(label.label)) + 2;
        if (at + length > c.width) break;  // it would not fit, nor would the ones after it
        // activeCommand is an index into the whole CommandBar table, so n must also count the
        // labels skipped for other panes.
        setTextRole(n == FileManager.activeCommand ? roleHighlight : roleWindowText);
        char text[16];
        text[0] = ' ';
        std::memcpy(text + 1, label.label, static_cast<size_t>(length - 2));
        text[length - 1] = ' ';
        text[length] = 0;
        putClipped(c, at, c.height - 2, text, length);
        at += length;
    }
}

}  // namespace

void drawFileManager(int slot, int column, int row, int width, int height) {
    Client c{column, row, width, height, slot == 0};
    drawPath(c);
    if (height > 8) {
        // Seven rows are kept for the path, the status line, the command bar and the gaps. A
        // height of 25 gives 18 list rows, at 2 to 19, with the status line at 21 and the bar at
        // 23.
        int rows = height - 7;
        drawDrives(c, rows);
        drawDirectories(c, rows);
        drawFiles(c, rows);
    }
    // As the window gets lower, the panes go first (8 rows or fewer), then the status line (4 or
    // fewer), then the command bar (2 or fewer); the path is drawn at any height.
    if (height > 4) {
        setTextRole(roleWindowText);
        putClipped(c, 1, height - 4, FileManager.statusLine, width - 1);
    }
    if (height > 2) drawCommandBar(c);
}
