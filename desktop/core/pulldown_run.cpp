/*
 * Runs the pull-down menus: it draws the open boxes, reads keys and mouse, and calls the chosen
 * command. openMenu and openSubmenu save the screen when they are the first level, then hand over
 * to runMenu, which loops until a result other than 0 ends it; a submenu opened by a command runs
 * a nested loop of its own. The levels share the open flags in PullDownMenus, one saved screen and
 * cursor, the nesting count and restoreFirst. A result of 2 means cancelled, which puts the saved
 * screen back, while 1 leads to a full redraw.
 */
#include "console/console.h"
#include "console/input.h"
#include "console/schemes.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_hooks.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"

#include <cctype>

namespace {

// Open levels, and whether the next drawing starts from the screen saved
// when the first menu opened (after a menu closed or switched).
int nesting = 0;
bool restoreFirst = false;

// A disabled item keeps its row's background with dark grey letters; a
// monochrome screen has no dim letters and shows them without intensity.
uint8_t dimmedAttribute(uint8_t attr) {
    // The mask clears the intensity and the top bit, so 0x0F becomes 0x07.
    if (Adapter.monochrome) return static_cast<uint8_t>(attr & 0x77);
    uint8_t background = attr & 0xF0;
    // Dark grey on a dark grey background would vanish, so 0x8F becomes 0x87 with light grey
    // letters; other backgrounds take dark grey, as 0x1F becomes 0x18.
    return static_cast<uint8_t>(background | (background == 0x80 ? 0x07 : 0x08));
}

void drawOpenMenus() {
    if (restoreFirst) {
        restoreVisible();
        restoreFirst = false;
    }
    // Going by menu number draws the bar menus before the submenus, so a submenu's box lies on top
    // where they overlap.
    for (int m = 0; m < pullDownMenuCount; m++) {
        const PullDownMenu& p = PullDownMenus[m];
        if (!p.open) continue;
        if (p.onBar) {
            moveOutput(p.barColumn, ViewportTop);
            setTextRole(roleOpenMenuHot);
            putCharacter(' ');
            putCharacter(static_cast<uint8_t>(p.title[0]));
            setTextRole(roleOpenMenuTitle);
            putText(p.title + 1);
        }
        int top = ViewportTop + p.boxY;
        drawBox(p.boxX, top, p.boxWidth, p.boxHeight);
        moveOutput(p.boxX + 2, top + 1 + p.selection);
        setTextRole(roleMenuItemSelected);
        // The bar is laid down before the texts and starts one column left of them, so the
        // selected row is coloured beyond its text.
        repeatCharacter(' ', p.boxWidth - 4);
        for (int i = 0; i < p.itemCount; i++) {
            moveOutput(p.boxX + 3, top + 1 + i);
            setTextRole(i == p.selection ? roleMenuItemSelected : roleMenuItem);
            if (!p.items[i].enabled) setOutputAttribute(dimmedAttribute(Output.attr));
            putText(p.items[i].text);
        }
    }
    drawStatusLine();
    copyChangedRectangle();
    copyBars();
}

void prepareBarMenu(int m) {
    PullDownMenu& p = PullDownMenus[m];
    // The hook may replace the item list, so it has to run before the selection is checked and the
    // height is taken from itemCount.
    if (DesktopCallbacks.prepareBarMenu) DesktopCallbacks.prepareBarMenu(m);
    p.open = 1;
    if (p.selection >= p.itemCount) p.selection = 0;
    p.boxHeight = static_cast<int16_t>(p.itemCount + 2);
}

// A disabled item is not run: the menu stays open (result 0).
int runItem(int m, int index) {
    PullDownMenu& p = PullDownMenus[m];
    // Stored before the call because commands and openSubmenu read the selection, the latter to
    // place its box.
    p.selection = static_cast<int16_t>(index);
    const MenuItem& item = p.items[index];
    if (!item.enabled || item.command == nullptr) return 0;
    int result = item.command(m);
    // Gives the mouse the whole screen again, whatever range the command left behind.
    setMouseWindow(0, 0, screenColumns, ScreenRows);
    return result;
}

// Excludes the frame: a box at column 2, row 1, 23 wide and 4 high accepts columns 3 to 23 and
// rows 2 to 3.
bool insideInterior(const PullDownMenu& p, int column, int row) {
    return column > p.boxX && column < p.boxX + p.boxWidth - 1 && row > p.boxY && row < p.boxY + p.boxHeight - 1;
}

// Includes the frame, so releasing the button on it neither runs an item nor closes the menu.
bool insideBox(const PullDownMenu& p, int column, int row) {
    return column >= p.boxX && column < p.boxX + p.boxWidth && row >= p.boxY && row < p.boxY + p.boxHeight;
}

// Ends when the result is not 0; *menu may change when the top level
// switches to another bar menu.
int runMenu(int* menu, bool topLevel) {
    for (;;) {
        int m = *menu;
        PullDownMenu& p = PullDownMenus[m];
        drawOpenMenus();
        KeyCode key = readKey();
        int result = 0;
        int switchTo = -1;
        int column, row;
        mousePosition(&column, &row);
        switch (key) {
        case keyEsc:
            restoreFirst = true;
            p.open = 0;
            return 2;
        case keyMouseLeftPressed:
            // Pressing only moves the selection; the item runs on release. The first item lies one
            // row below the frame, hence the extra 1.
            if (insideInterior(p, column, row)) p.selection = static_cast<int16_t>(row - p.boxY - 1);
            break;
        case keyMouseLeftReleased:
            // A release on row 0 between titles gives -1 and changes nothing. In a submenu, row 0
            // counts as outside the box and cancels.
            if (row == 0 && topLevel) {
                switchTo = barMenuAt(column);
            } else if (insideInterior(p, column, row)) {
                result = runItem(m, row - p.boxY - 1);
            } else if (!insideBox(p, column, row)) {
                restoreFirst = true;
                p.open = 0;
                return 2;
            }
            break;
        case keyMouseRightPressed:
        case keyF1:
            if (DesktopCallbacks.showHelpTopic) DesktopCallbacks.showHelpTopic(p.helpTopic);
            // Takes the help off the screen by going back to the saved image; the next pass draws
            // all open menus over it again.
            restoreVisible();
            drawStatusLine();
            break;
        case keyAltF: if (topLevel) switchTo = menuFile; break;
        case keyAltL: if (topLevel) switchTo = menuLayout; break;
        case keyAltW: if (topLevel) switchTo = menuWindow; break;
        case keyAltH: if (topLevel) switchTo = menuHelp; break;
        case keyF10:
            if (DesktopCallbacks.exitDesktop) DesktopCallbacks.exitDesktop();
            break;
        case keyHome: p.selection = 0; break;
        case keyEnd: p.selection = static_cast<int16_t>(p.itemCount - 1); break;
        case keyUp: p.selection = static_cast<int16_t>(p.selection == 0 ? p.itemCount - 1 : p.selection - 1); break;
        case keyDown: p.selection = static_cast<int16_t>(p.selection + 1 >= p.itemCount ? 0 : p.selection + 1); break;
        case keyLeft: if (topLevel) switchTo = p.left; break;
        case keyRight: if (topLevel) switchTo = p.right; break;
        case keyEnter:
        case ' ':
            result = runItem(m, p.selection);
            break;
        default:
            // Extended keys lie at 0x100 and above; leaving them out keeps the value within what
            // tolower accepts.
            if (key < 0x100) {
                char c = static_cast<char>(std::tolower(key));
                for (int i = 0; i < p.itemCount; i++) {
                    if (p.items[i].hotLetter == c && p.items[i].enabled) {
                        result = runItem(m, i);
                        break;
                    }
                }
            }
            break;
        }
        if (switchTo >= 0) {
            // The old menu is closed before the new one is prepared, so choosing the menu already
            // open, such as Alt-F in File, leaves it open.
            p.open = 0;
            restoreFirst = true;
            prepareBarMenu(switchTo);
            *menu = switchTo;
        }
        if (result != 0) {
            p.open = 0;
            return result;
        }
    }
}

}  // namespace

bool anyMenuOpen() { return nesting > 0; }

void redrawOpenMenus() {
    if (nesting == 0) return;
    // The fresh screen must be saved before the menus are drawn on it, or their boxes would become
    // part of the image put back later.
    saveVisible();
    restoreFirst = false;
    drawOpenMenus();
}

int barMenuAt(int column) {
    for (int m = 0; m < 4; m++) {
        // File at column 2 with width 6 answers to columns 3 to 6.
        const PullDownMenu& p = PullDownMenus[m];
        // Strictly inside the title: not on its first or last cell.
        if (column > p.barColumn && column < p.barColumn + p.barWidth - 1) return m;
    }
    return -1;
}


void closeMenus() {
    bool wasOpen = false;
    for (PullDownMenu& p : PullDownMenus) {
        wasOpen = wasOpen || p.open;
        p.open = 0;
    }
    // Without a running level there is no current saved screen, so only the flags are cleared.
    if (wasOpen && nesting > 0) {
        restoreVisible();
        restoreCursor();
        copyFullScreen();
    }
}

void openMenu(int barMenu) {
    closeMenus();
    prepareBarMenu(barMenu);
    // The bar is drawn before the save, so the saved image holds it.
    drawMenuBar();
    saveVisible();
    saveCursor();
    hideCursor();
    nesting = 1;
    restoreFirst = false;
    int menu = barMenu;
    int result = runMenu(&menu, true);
    nesting = 0;
    for (PullDownMenu& p : PullDownMenus) p.open = 0;
    if (result == 2) {
        restoreCursor();
        restoreVisible();
        drawMenuBar();
        drawStatusLine();
        copyFullScreen();
    } else {
        RedrawLevel = redrawAll;
    }
}

int openSubmenu(int submenu, int parent) {
    PullDownMenu& s = PullDownMenus[submenu];
    const PullDownMenu& p = PullDownMenus[parent];
    s.open = 1;
    // The box overlaps the parent's right edge, its top frame level with the selected item: Layout
    // at column 8, row 1, width 23, with item 1 selected puts it at column 29, row 3.
    s.boxX = static_cast<int16_t>(p.boxX + p.boxWidth - 2);
    s.boxY = static_cast<int16_t>(p.boxY + p.selection + 1);
    s.boxHeight = static_cast<int16_t>(s.itemCount + 2);
    if (s.selection >= s.itemCount) s.selection = 0;
    // Opened without a bar menu (a window picker's caller, a shortcut):
    // the screen under it still needs saving.
    bool standalone = nesting == 0;
    if (standalone) {
        saveVisible();
        saveCursor();
        hideCursor();
    } else {
        restoreFirst = true;
    }
    nesting++;
    int menu = submenu;
    int result = runMenu(&menu, false);
    nesting--;
    s.open = 0;
    if (standalone && result == 2) {
        restoreCursor();
        restoreVisible();
        copyFullScreen();
    } else if (standalone) {
        RedrawLevel = redrawAll;
    }
    // Cancelling gives 0, which keeps the parent menu open; a finished command gives 1, which
    // closes the parent too.
    return result % 2;
}

// Keeps the pointer, so the list must outlive its use by the menu. A selection outside the list
// becomes 0.
void setMenuItems(int menu, const MenuItem* items, int count, int selection) {
    PullDownMenu& p = PullDownMenus[menu];
    p.items = items;
    p.itemCount = static_cast<int16_t>(count);
    p.selection = static_cast<int16_t>(selection >= 0 && selection < count ? selection : 0);
    p.boxHeight = static_cast<int16_t>(count + 2);
}
