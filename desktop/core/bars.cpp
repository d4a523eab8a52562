/*
 * Composes and draws the desktop's two bars, placing both relative to ViewportTop so that they
 * stay at the edges of the visible part of the screen. The status text is made in one step and
 * drawn in another: drawStatusLine shows whatever composeStatusText last left in StatusText, so
 * the text must be composed again after the viewport, the lock or the file changes.
 */
#include "desktop/core/bars.h"

#include "console/schemes.h"
#include "console/screen.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"

#include <cstdio>
#include <cstring>

char StatusText[statusTextSize + 1];

namespace {

struct BarTitle {
    const char* title;
    int column;
};
constexpr BarTitle barTitles[4] = {{"File", 2}, {"Layout", 8}, {"Window", 64}, {"Help", 72}};

constexpr uint8_t zoomedMark = 254;
constexpr uint8_t normalMark = 240;
constexpr uint8_t scrollMark = 18;
constexpr char noWindowTitle[] = "Vesk Desktop 1.0";

}  // namespace

namespace {

// The file a kind shows on the status line (the editor's), if any.
bool statusFile(char* name, int size, bool* modified) {
    // Kinds are asked in table order and the first that reports a file wins.
    for (int kind = 0; kind < windowKindCount; kind++) {
        const WindowKindModule& k = kindModule(kind);
        if (k.statusFile && k.statusFile(name, size, modified)) return true;
    }
    return false;
}

}  // namespace

void composeStatusText() {
    const char* prefix = Settings->desktopLocked ? "Locked, " : "";
    char name[statusTextSize + 1];
    bool modified = false;
    // Composed in full, then cut to the status line's 40 characters.
    char text[2 * statusTextSize];
    if (statusFile(name, sizeof name, &modified)) {
        // Rows are shown counting from 1, and a question mark after the name tells of unsaved
        // changes.
        std::snprintf(text, sizeof text, "%sLine = %d, Edit = %s%c", prefix, ViewportTop + 1, name, modified ? '?' : ' ');
    } else {
        std::snprintf(text, sizeof text, "%sLine = %d", prefix, ViewportTop + 1);
    }
    size_t n = strnlen(text, statusTextSize);
    std::memcpy(StatusText, text, n);
    StatusText[n] = 0;
}

void drawMenuBar() {
    int row = ViewportTop;
    moveOutput(0, row);
    setTextRole(roleMenuBar);
    // The whole row is blanked first; the marks, menu names and title are then written over it.
    repeatCharacter(' ', screenColumns);
    // The focused window is looked at only when some window is in use.
    bool zoomed = anyWindowInUse() && focusedWindow().state == stateZoomed;
    moveOutput(1, row);
    setTextRole(roleMenuBarHot);
    putCharacter(zoomed ? zoomedMark : normalMark);
    moveOutput(78, row);
    putCharacter(scrollMark);
    // Each name has a blank on both sides and its first letter in the hot colour. File starts at
    // column 2 and its closing blank is at column 7, right before Layout at 8.
    for (const BarTitle& t : barTitles) {
        moveOutput(t.column, row);
        setTextRole(roleMenuBarHot);
        putCharacter(' ');
        putCharacter(static_cast<uint8_t>(t.title[0]));
        setTextRole(roleMenuBar);
        putText(t.title + 1);
        putCharacter(' ');
    }
    const char* title = noWindowTitle;
    if (anyWindowInUse()) title = focusedWindow().title;
    int length = static_cast<int>(strnlen(title, windowTitleSize - 1));
    // With an odd number of spare cells the extra one falls to the right of the title.
    moveOutput((screenColumns - length) / 2, row);
    setTextRole(roleMenuBarHot);
    for (int i = 0; i < length; i++) putCharacter(static_cast<uint8_t>(title[i]));
}

void drawStatusLine() {
    moveOutput(0, ViewportTop + ScreenRows - 1);
    setTextRole(roleMenuBarHot);
    putCharacter(' ');
    putTextInWidth(StatusText, statusTextSize);
    // The leading blank and the 40 text cells make 41, and 26 more blanks reach column 66. Columns
    // from 67 on are not written here.
    repeatCharacter(' ', 67 - 41);
}
