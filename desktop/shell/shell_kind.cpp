#include "desktop/shell/shell_kind.h"

#include "desktop/shell/shell_history.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_window.h"

namespace {

int clearHistoryCommand(int) {
    shellClearHistory();
    return 1;
}

int runHistoryCommand(int) {
    shellRunHistory();
    return 1;
}

constexpr MenuItem shellItems[] = {
    {"Clear history", 'c', clearHistoryCommand},
    {"Run history   F3", 'r', runHistoryCommand},
};

constexpr int16_t shellTopics[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 34, 35, 36, 37, 75, 0};

const int16_t* shellHelpTopics(int) { return shellTopics; }

// The captured DOS screen is counted at each start when a shell window
// exists, and when one is created.
void startShell(int slot) {
    if (slot >= 0) shellInit(slot);
}

// A locked shell window stays open; its next command asks the password.
void lockShell(int) { ShellLaunchMode = 2; }

}  // namespace

const WindowKindModule DosShellKind = {
    .name = "DOS shell",
    .start = startShell,
    .created = shellInit,
    .handleKey = shellKey,
    .mousePress = shellMousePress,
    .drawContent = drawShellWindow,
    .relayout = shellRelayout,
    .menuItems = shellItems,
    .menuItemCount = sizeof shellItems / sizeof shellItems[0],
    .helpTopics = shellHelpTopics,
    .locked = lockShell,
};
