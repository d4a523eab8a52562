#include "desktop/shell/shell_kind.h"

namespace {

// The shell's File menu. Its commands are not built yet: both items are
// disabled until they are.
constexpr MenuItem shellItems[] = {
    {"Clear history", 'c', nullptr, false},
    {"Run history   F3", 'r', nullptr, false},
};

constexpr int16_t shellTopics[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 34, 35, 36, 37, 75, 0};

const int16_t* shellHelpTopics(int) { return shellTopics; }

}  // namespace

// A locked shell window stays open; it takes its own lock state (locked).
const WindowKindModule DosShellKind = {
    .name = "DOS shell",
    .menuItems = shellItems,
    .menuItemCount = sizeof shellItems / sizeof shellItems[0],
    .helpTopics = shellHelpTopics,
};
