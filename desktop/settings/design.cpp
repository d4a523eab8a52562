/*
 * Lets the user pick a look through a chain of submenus and puts it into effect. The style handler
 * leaves its choice in chosenBase, the line handler in chosenLineMode, and the last step adds the
 * colour row to the base to get one scheme number for applyDesign. The handlers therefore rely on
 * running in menu order. applyDesign and screenFitChanged both set the video mode and then lay out
 * the windows again, but only screenFitChanged draws at once.
 */
#include "desktop/settings/design.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"

namespace {

// Schemes begin at these numbers for the five styles in menu order.
constexpr int styleBase[5] = {0, 1, 5, 9, 13};

// The cascade's working values: the style's base, the scheme being built
// and the line mode.
int chosenBase = 0;
int chosenLineMode = 0;

// Declared ahead because the item tables name the handlers and the handlers name the tables.
int chooseStyle(int menu);
int chooseLines(int menu);
int chooseColours(int menu);
int chooseStyleWithoutLines(int menu);

constexpr MenuItem allStyles[] = {
    {"Metallic", 'm', chooseStyle}, {"Rounded", 'r', chooseStyle}, {"Austere", 'a', chooseStyle},
    {"Parallel", 'p', chooseStyle}, {"Standard", 's', chooseStyle},
};
// The row order is tied to the bases 5, 9 and 13 that chooseStyleWithoutLines computes.
constexpr MenuItem plainStyles[] = {
    {"Austere", 'a', chooseStyleWithoutLines},
    {"Parallel", 'p', chooseStyleWithoutLines},
    {"Standard", 's', chooseStyleWithoutLines},
};
constexpr MenuItem vgaLines[] = {{"25 line mode", '2', chooseLines}, {"50 line mode", '5', chooseLines}};
constexpr MenuItem egaLines[] = {{"25 line mode", '2', chooseLines}, {"43 line mode", '4', chooseLines}};
constexpr MenuItem roundedColours[] = {
    {"Blue on blue", 'b', chooseColours}, {"Cyan on cyan", 'c', chooseColours},
    {"Grey on grey", 'g', chooseColours}, {"Red on red", 'r', chooseColours},
};
constexpr MenuItem otherColours[] = {
    {"Blue on cyan", 'b', chooseColours}, {"Cyan on blue", 'c', chooseColours}, {"Grey on blue", 'g', chooseColours}};

int applyAndClose(int scheme) {
    applyDesign(scheme, chosenLineMode);
    return 1;
}

// The row indexes styleBase: Austere is row 2, so its base is 5. extendedLines, 0 or 1, preselects
// the current line mode.
int chooseStyle(int menu) {
    int style = PullDownMenus[menu].selection;
    chosenBase = styleBase[style];
    if (Adapter.adapterClass == 2) {
        setMenuItems(menuLineMode, vgaLines, 2, Settings->extendedLines);
    } else {
        setMenuItems(menuLineMode, egaLines, 2, Settings->extendedLines);
    }
    return openSubmenu(menuLineMode, menu);
}

int chooseLines(int menu) {
    chosenLineMode = PullDownMenus[menu].selection;
    int base = chosenBase;
    // Monochrome skips the colour menu and takes the fourth number of a group, which otherColours
    // does not offer: 8, 12 or 16. Metallic and Rounded are moved to base 13 and so end at 16.
    if (Adapter.monochrome) {
        if (base < 5) base = 13;
        return applyAndClose(base + 3);
    }
    // Base 0 is a single scheme with no colours to choose from.
    if (base == 0) return applyAndClose(0);
    // This is the current colour's row if the scheme belongs to the chosen style. Scheme 10 with
    // base 9 gives row 1; with base 5 it gives 5, which is out of range, so row 0 is selected.
    int selection = Settings->colourScheme - base;
    if (base == 1) {
        setMenuItems(menuColours, roundedColours, 4, selection >= 0 && selection < 4 ? selection : 0);
    } else {
        setMenuItems(menuColours, otherColours, 3, selection >= 0 && selection < 3 ? selection : 0);
    }
    return openSubmenu(menuColours, menu);
}

int chooseStyleWithoutLines(int menu) {
    // No line menu is shown on this path, so a line mode left from an earlier cascade must be
    // cleared.
    chosenLineMode = 0;
    chosenBase = 5 + 4 * PullDownMenus[menu].selection;
    setMenuItems(menuColours, otherColours, 3, PullDownMenus[menuColours].selection);
    if (Adapter.monochrome) return applyAndClose(chosenBase + 3);
    return openSubmenu(menuColours, menu);
}

// Base 9 and the third row give scheme 11.
int chooseColours(int menu) {
    int scheme = chosenBase;
    if (chosenBase != 0) scheme += PullDownMenus[menu].selection;
    return applyAndClose(scheme);
}

}  // namespace

int openDesignCascade(int parentMenu) {
    int scheme = Settings->colourScheme;
    if (Adapter.adapterClass >= 1) {
        // Reverses styleBase: scheme 0 gives row 0, 1 to 4 give 1, 5 to 8 give 2, 9 to 12 give 3,
        // and 13 to 16 give 4.
        setMenuItems(menuFrameStyle, allStyles, 5, (scheme + 3) / 4);
    } else {
        // The short menu lacks the first two styles, hence the 2 taken off; scheme 3 would give -1
        // and selects row 0.
        int selection = (scheme + 3) / 4 - 2;
        setMenuItems(menuFrameStyle, plainStyles, 3, selection < 0 ? 0 : selection);
    }
    return openSubmenu(menuFrameStyle, parentMenu);
}

namespace {
void relayoutAll() {
    // Stops at the first free slot, so it relies on the used slots being packed at the front of
    // the table.
    for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++) relayoutSlot(s);
}
}  // namespace

void screenFitChanged() {
    int top = ViewportTop;
    setVideoMode(Settings->colourScheme, Settings->extendedLines != 0);
    // The saved position is put back after the mode is set, but limited by the new ScreenRows so
    // that the view does not run past the shadow rows.
    ViewportTop = top > shadowRows - 1 - ScreenRows ? shadowRows - 1 - ScreenRows : top;
    composeStatusText();
    relayoutAll();
    RedrawLevel = redrawAll;
    redraw();
    // A menu or a dialog open meanwhile comes back over the new screen.
    redrawOpenMenus();
    redrawRunningDialogs();
}

void applyDesign(int scheme, int lineMode) {
    // A number outside 0 to 16 falls back to 13, the first Standard scheme.
    if (scheme < 0 || scheme > 16) scheme = 13;
    Settings->colourScheme = static_cast<int16_t>(scheme);
    Settings->extendedLines = static_cast<int16_t>(lineMode % 2);
    setVideoMode(scheme, Settings->extendedLines != 0);
    // The view returns to the top here, whereas screenFitChanged keeps its position.
    ViewportTop = 0;
    composeStatusText();
    // Every window learns the new number of rows.
    relayoutAll();
    RedrawLevel = redrawAll;
}
