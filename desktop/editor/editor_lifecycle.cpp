#include "desktop/editor/editor_lifecycle.h"

#include "console/block_pool.h"
#include "desktop/editor/editor_backup.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_status.h"
#include "desktop/editor/editor_view.h"
#include "desktop/editor/text_buffer.h"

void editorWindowOpened(int slot) {
    setEditorView(slot);
    restoreBuffer();
}

void editorWindowDeleted() {
    backupBuffer();
    emptyBuffer();
    emptyCopyBuffer();
    // No file is in the editor now: the status line stops naming it.
    refreshEditorStatus();
}

// Without a file in the buffer there is nothing to keep, and the state a
// deleted editor window left (its backup of unsaved text) must stay for
// the next editor window.
int editorBeforeLeaving() { return Editor.loaded ? backupBufferBeforeLeaving() : 1; }

void editorBroughtToFront() { Editor.editState = 0; }
