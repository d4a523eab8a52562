#include "desktop/editor/editor_kind.h"

#include "desktop/editor/editor_state.h"

#include <cstdio>

namespace {

// The editor's File menu. Its commands are not built yet: every item is
// disabled until its command is.
constexpr MenuItem openItems[] = {
    {"Open file     F4", 'o', nullptr, false},
    {"List history  F3", 'l', nullptr, false},
};
constexpr MenuItem fileItems[] = {
    {"Save file     F2", 's', nullptr, false}, {"save As       C-A", 'a', nullptr, false},
    {"Kill buffer   C-K", 'k', nullptr, false}, {"Find text     C-S", 'f', nullptr, false},
    {"Repeat find   C-R", 'r', nullptr, false}, {"Mark block    C-J", 'm', nullptr, false},
};
constexpr MenuItem blockItems[] = {
    {"Cut block   C-Del", 'c', nullptr, false},
    {"copY block    C-C", 'y', nullptr, false},
};
constexpr MenuItem pasteItem = {"Paste block C-Ins", 'p', nullptr, false};

template <int N>
void append(const MenuItem (&items)[N], MenuItem* out, int capacity, int* n) {
    for (int i = 0; i < N && *n < capacity; i++) out[(*n)++] = items[i];
}

int editorMenuItems(MenuItem* out, int capacity) {
    int n = 0;
    append(openItems, out, capacity, &n);
    if (!editorHasFile()) return n;
    append(fileItems, out, capacity, &n);
    if (editorBlockMarked()) append(blockItems, out, capacity, &n);
    if (editorCopyBufferFull() && n < capacity) out[n++] = pasteItem;
    return n;
}

bool editorStatusFile(char* name, int size, bool* modified) {
    if (!editorHasFile()) return false;
    std::snprintf(name, static_cast<size_t>(size), "%s", editorFileName());
    *modified = editorModified();
    return true;
}

constexpr int16_t editorTopics[] = {19, 61, 62, 63, 64, 65, 66, 0};

const int16_t* editorHelpTopics(int) { return editorTopics; }

}  // namespace

const WindowKindModule EditorKind = {
    .name = "Editor",
    .wantsTab = editorWantsTab,
    .statusFile = editorStatusFile,
    .fileMenuItems = editorMenuItems,
    .helpTopics = editorHelpTopics,
    .iconWhenLocked = 1,
};
