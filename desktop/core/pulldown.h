// The pull-down menus: four on the menu bar and nine submenus opened
// beside their parent's selected item.
#pragma once

#include <cstdint>

// A command gets the number of the menu it was chosen from and returns 1
// (close every menu), or for a submenu opener the submenu's result mod 2.
using MenuCommand = int (*)(int menu);

// An item whose work is not there (yet, or in this state) is disabled:
// it is drawn dimmed and neither Enter, its hot letter nor a click runs it.
struct MenuItem {
    const char* text;
    char hotLetter;  // lower case
    MenuCommand command;
    bool enabled = true;
};

struct PullDownMenu {
    const char* title;  // empty for submenus
    int16_t onBar;
    int16_t barColumn;
    int16_t barWidth;
    int16_t open;
    int16_t selection;
    int16_t boxX;
    int16_t boxY;  // a screen row
    int16_t boxWidth;
    int16_t boxHeight;
    int16_t itemCount;
    int16_t left;
    int16_t right;
    int16_t helpTopic;
    const MenuItem* items;
};

enum MenuNumber : int {
    menuFile = 0,
    menuLayout = 1,
    menuWindow = 2,
    menuHelp = 3,
    menuSetupWindows = 4,
    menuEntries = 5,
    menuAddWindow = 6,
    menuFrameStyle = 7,
    menuLineMode = 8,
    menuColours = 9,
    menuSortKey = 10,
    menuSortOrder = 11,
    menuVerify = 12,
};
constexpr int pullDownMenuCount = 13;
constexpr int maxMenuItems = 16;

extern PullDownMenu PullDownMenus[pullDownMenuCount];

// Runs a bar menu (Alt-F, Alt-L, Alt-W, Alt-H, a click on its title).
void openMenu(int barMenu);
// Runs a submenu beside the parent's selected item; returns its result
// mod 2 for the opener to return.
int openSubmenu(int submenu, int parent);
// Closes every open menu and puts back the screen under them.
void closeMenus();
bool anyMenuOpen();
// After the screen was set anew and the desktop redrawn under it: the
// menus open now are drawn again, the new screen saved under them.
void redrawOpenMenus();
// The bar menu whose title holds the column strictly inside it, or -1.
int barMenuAt(int column);

// Sets a submenu's item list (built by whoever opens it).
void setMenuItems(int menu, const MenuItem* items, int count, int selection);
