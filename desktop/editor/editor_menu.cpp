/*
 * Builds the editor's menu from constant tables, choosing groups by whether a file is loaded, a
 * block is marked and the copy buffer is full. A chosen item calls its own instance of one
 * template, which prepares the view, runs the command and settles the redraw.
 */
#include "desktop/editor/editor_menu.h"

#include "desktop/core/desktop_state.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_commands.h"
#include "desktop/editor/editor_find.h"
#include "desktop/editor/editor_view.h"
#include "desktop/editor/text_buffer.h"

namespace {

// Each item runs what its key runs; the window is drawn again after it.
template <void (*command)()>
int run(int) {
    setEditorView(0);
    command();
    if (RedrawLevel == redrawRenderOnly) RedrawLevel = redrawAll;
    return 1;
}

// Drops saveFile's result, since run takes only commands that return void.
void save() { saveFile(); }

constexpr MenuItem openItems[] = {
    {"Open file     F4", 'o', run<openFile>},
    {"List history  F3", 'l', run<listHistory>},
};
constexpr MenuItem fileItems[] = {
    {"Save file     F2", 's', run<save>},        {"save As       C-A", 'a', run<saveAs>},
    {"Kill buffer   C-K", 'k', run<killBuffer>}, {"Find text     C-S", 'f', run<findText>},
    {"Repeat find   C-R", 'r', run<repeatFind>}, {"Mark block    C-J", 'm', run<markBlock>},
};
constexpr MenuItem blockItems[] = {
    {"Cut block   C-Del", 'c', run<cutBlock>},
    {"copY block    C-C", 'y', run<copyBlock>},
};
constexpr MenuItem pasteItem = {"Paste block C-Ins", 'p', run<pasteBlock>};

template <int N>
void append(const MenuItem (&items)[N], MenuItem* out, int capacity, int* n) {
    // n carries on from the group before; with room for 5, two open items leave space for three
    // file items.
    for (int i = 0; i < N && *n < capacity; i++) out[(*n)++] = items[i];
}

}  // namespace

int editorMenuItems(MenuItem* out, int capacity) {
    int n = 0;
    append(openItems, out, capacity, &n);
    if (!Editor.loaded) return n;
    append(fileItems, out, capacity, &n);
    if (Editor.blockMarked) append(blockItems, out, capacity, &n);
    if (Copy.copyFull && n < capacity) out[n++] = pasteItem;
    return n;
}
