#include "desktop/core/pulldown.h"

// The thirteen menus: where each sits, its neighbours and its help topic.
// Item lists are set by whoever opens a menu.
PullDownMenu PullDownMenus[pullDownMenuCount] = {
    // title, on bar, bar column, bar width, open, selection, box x, y, width, height, count, left, right, help
    {"File", 1, 2, 6, 0, 0, 2, 1, 23, 0, 0, 3, 1, 67, nullptr},
    {"Layout", 1, 8, 8, 0, 0, 8, 1, 23, 0, 0, 0, 2, 68, nullptr},
    {"Window", 1, 64, 8, 0, 0, 51, 1, 21, 0, 0, 1, 3, 69, nullptr},
    {"Help", 1, 72, 6, 0, 0, 60, 1, 18, 0, 0, 2, 0, 70, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 19, 0, 0, 4, 4, 26, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 24, 0, 0, 5, 5, 71, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 6, 6, 72, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 7, 7, 27, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 8, 8, 27, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 9, 9, 27, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 10, 10, 40, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 11, 11, 40, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 12, 12, 41, nullptr},
};
