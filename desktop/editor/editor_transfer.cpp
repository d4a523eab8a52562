/*
 * Replaces the editor's text with another file, after settling unsaved changes first, because
 * loading discards them. Cancelling or a failed save leaves the old text in place.
 */
#include "desktop/editor/editor_transfer.h"

#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/editor/editor_commands.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/shell/shell_output.h"

int transferToEditor(const char* path) {
    if (Editor.loaded && Editor.modified) {
        int answer = askSaveOrLose();
        if (answer == answerCancel) return 1;
        if (answer == answerSave && saveFile() == 2) {
            shellPrintLine("Unable to transfer file to editor");
            return 1;
        }
    }
    int loaded = loadFile(path, fileReal);
    // From here the old text is gone, so a failed load leaves an empty editor.
    if (!loaded) emptyAfterFailedLoad();
    RedrawLevel = redrawAll;
    redraw();
    if (!loaded) return 1;
    FocusEditorPending = 1;
    Editor.editState = 0;  // it comes to the front after the command
    return 0;
}
