#include "desktop/editor/editor_backup.h"

#include "console/paths.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/editor/editor_status.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/text_buffer.h"

#include <cstdio>

namespace {

constexpr int32_t largestStoredColumn = 32767;

void recordState(bool textBackedUp) {
    Settings->backupModified = textBackedUp ? 1 : 0;
    Settings->editorTopLine = Editor.topLine;
    Settings->editorCursorLine = Editor.cursorLine;
    int32_t column = Editor.cursorColumn;
    Settings->editorColumn = static_cast<int16_t>(column > largestStoredColumn ? largestStoredColumn : column);
}

}  // namespace

void backupPath(char* out, int size) {
    char home[homeDirectorySize + 2];
    std::snprintf(home, sizeof home, "%s", HomeDirectory);
    addBackslash(home, sizeof home);
    std::snprintf(out, static_cast<size_t>(size), "%svesk.sak", home);
}

namespace {

int writeBackup(int use) {
    if (!Editor.loaded) {
        Settings->backupModified = 0;
        return 1;
    }
    // Without unsaved changes the file itself is the text to restore.
    if (!Editor.modified) {
        recordState(false);
        return 1;
    }
    char path[homeDirectorySize + 16];
    backupPath(path, sizeof path);
    // A backup that cannot be written whole leaves the last complete one,
    // and the state recorded with it, in force.
    if (!writeBuffer(path, use)) return 0;
    recordState(true);
    return 1;
}

}  // namespace

int backupBuffer() { return writeBackup(fileRestore); }

int backupBufferBeforeLeaving() { return writeBackup(fileLeaving); }

void backupBufferAndSettings() {
    backupBuffer();
    saveSettings();
}

void restoreBuffer() {
    if (!Settings->editorPath[0]) return;
    char sak[homeDirectorySize + 16];
    backupPath(sak, sizeof sak);
    // A backup that has gone missing cannot stand for the text: the file
    // itself is loaded rather than an empty buffer marked modified.
    if (Settings->backupModified && !fileExists(sak)) Settings->backupModified = 0;
    const char* source = Settings->backupModified ? sak : Settings->editorPath;
    if (!loadFile(source, fileRestore)) return;
    setShownName(Settings->editorPath);
    setTopLine(Settings->editorTopLine);
    gotoLine(Settings->editorCursorLine);
    if (Settings->editorColumn != 0) {
        measureLine(measureAtLeast, Settings->editorColumn);
    } else {
        Editor.cursorColumn = 0;
        Editor.cursorIndex = 0;
        measureLine(measureWidth, 0);
    }
    // A file changed meanwhile may be shorter than the view was.
    scrollToCursor();
    hScrollToCursor();
    refreshEditorStatus();
    RedrawLevel = redrawAll;
    redraw();
}
