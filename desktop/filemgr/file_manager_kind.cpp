#include "desktop/filemgr/file_manager_kind.h"

#include "desktop/filemgr/file_manager_state.h"
#include "desktop/filemgr/sort_verify_menus.h"

namespace {

// The File menu of each pane. The commands are not built yet: their items
// are disabled until they are; sorting and verification work.
constexpr MenuItem driveItems[] = {
    {"Delete drive  A-A", 'd', nullptr, false}, {"Room          A-R", 'r', nullptr, false},
    {"Sort by", 's', commandSortBy},           {"Verify", 'v', commandVerify},
};
constexpr MenuItem directoryItems[] = {
    {"Copy dir      A-C", 'c', nullptr, false}, {"Delete dir    A-D", 'd', nullptr, false},
    {"Mkdir         A-M", 'm', nullptr, false}, {"mOve dir      A-O", 'o', nullptr, false},
    {"Rmdir         A-R", 'r', nullptr, false}, {"Sort by", 's', commandSortBy},
    {"Usage         A-U", 'u', nullptr, false}, {"Verify", 'v', commandVerify},
};
constexpr MenuItem fileItems[] = {
    {"Attribute     A-A", 'a', nullptr, false}, {"Copy files    A-C", 'c', nullptr, false},
    {"clOne files   A-O", 'o', nullptr, false}, {"Delete files  A-D", 'd', nullptr, false},
    {"Edit file     A-E", 'e', nullptr, false}, {"meNu program  A-N", 'n', nullptr, false},
    {"Move files    A-M", 'm', nullptr, false}, {"Print files   A-P", 'p', nullptr, false},
    {"Rename file   A-R", 'r', nullptr, false}, {"rUn program   A-U", 'u', nullptr, false},
    {"Sort by", 's', commandSortBy},           {"Verify", 'v', commandVerify},
};

template <int N>
int copyItems(const MenuItem (&items)[N], MenuItem* out, int capacity) {
    int n = 0;
    for (; n < N && n < capacity; n++) out[n] = items[n];
    return n;
}

int fileManagerMenuItems(MenuItem* out, int capacity) {
    switch (fileManagerPane()) {
    case 0: return copyItems(driveItems, out, capacity);
    case 1: return copyItems(directoryItems, out, capacity);
    default: return copyItems(fileItems, out, capacity);
    }
}

constexpr int16_t driveTopics[] = {38, 39, 40, 41, 42, 43, 0};
constexpr int16_t directoryTopics[] = {38, 39, 40, 41, 44, 45, 46, 47, 48, 49, 0};
constexpr int16_t fileTopics[] = {38, 39, 40, 41, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 0};

const int16_t* fileManagerHelpTopics(int) {
    switch (fileManagerPane()) {
    case 0: return driveTopics;
    case 1: return directoryTopics;
    default: return fileTopics;
    }
}

}  // namespace

const WindowKindModule FileManagerKind = {
    .name = "File manager",
    .fileMenuItems = fileManagerMenuItems,
    .helpTopics = fileManagerHelpTopics,
    .iconWhenLocked = 1,
};
