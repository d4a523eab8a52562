#include "desktop/editor/editor_lifecycle.h"

#include "console/block_pool.h"
#include "desktop/editor/editor_backup.h"
#include "desktop/editor/editor_blocks.h"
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
}

void editorBeforeLeaving() { backupBuffer(); }

void editorBroughtToFront() { Editor.editState = 0; }
