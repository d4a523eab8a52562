/*
 * Connects the editor to the desktop through one constant record of callbacks, most of them
 * implemented elsewhere in the editor. The small adapters here drop slot numbers the editor does
 * not need, and treat a window found at start-up like a new one.
 */
#include "desktop/editor/editor_kind.h"

#include "console/copy_text.h"
#include "desktop/editor/editor_keys.h"
#include "desktop/editor/editor_lifecycle.h"
#include "desktop/editor/editor_menu.h"
#include "desktop/editor/editor_state.h"
#include "desktop/editor/editor_view.h"

#include <cstdio>

namespace {

bool editorStatusFile(char* name, int size, bool* modified) {
    // Without a file, name and modified are left unwritten, so the caller must test the result
    // first.
    if (!editorHasFile()) return false;
    copyText(name, static_cast<size_t>(size), editorFileName());
    *modified = editorModified();
    return true;
}

constexpr int16_t editorTopics[] = {19, 61, 62, 63, 64, 65, 66, 0};

const int16_t* editorHelpTopics(int) { return editorTopics; }

void started(int slot) {
    // A negative slot means there is no window to restore into.
    if (slot >= 0) editorWindowOpened(slot);
}

void created(int slot) { editorWindowOpened(slot); }

void deleted(int) { editorWindowDeleted(); }

void broughtToFront(int) { editorBroughtToFront(); }

}  // namespace

// Designated initialisers must follow the order in which the struct declares its fields.
const WindowKindModule EditorKind = {
    .name = "Editor",
    .started = started,
    .created = created,
    .deleted = deleted,
    .broughtToFront = broughtToFront,
    .handleKey = editorKey,
    .mousePress = editorClick,
    .wantsTab = editorTakesTab,
    .drawContent = drawEditorContent,
    .relayout = relayoutEditor,
    .statusFile = editorStatusFile,
    .fileMenuItems = editorMenuItems,
    .helpTopics = editorHelpTopics,
    .iconWhenLocked = 1,
    .beforeLaunch = editorBeforeLeaving,
    .atExit = editorBeforeLeaving,
};
