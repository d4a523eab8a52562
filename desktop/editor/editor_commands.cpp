/*
 * Carries out the commands that replace, write or drop the editor's buffer. Each one settles
 * unsaved changes or a target path first, then leaves the file work to loadFile or writeBuffer.
 * They share Settings->editorPath, the file's date and time beside it, and Editor.modified. The
 * date and time are those of the last load or save, so a later save can tell whether the file
 * changed in between.
 */
#include "desktop/editor/editor_commands.h"

#include "console/dialog.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/pick_list.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/editor_history.h"
#include "desktop/editor/editor_status.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/filemgr/picker.h"
#include "desktop/shell/command_history.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int formSaveOrLose = 15;
// F1 in the dialogs explains them: the help topics on opening and saving
// files and on the history.
constexpr int helpOpeningAndSaving = 63;
constexpr int helpHistory = 66;
constexpr int pathSize = sizeof DesktopSettings::editorPath;

// "dir" and "name" as one path: "c:\name" in a root, "c:\dir\name" below.
int joinPath(const char* directory, const char* name, char* out, int size) {
    size_t length = std::strlen(directory);
    bool slash = length > 0 && directory[length - 1] == '\\';
    int n = std::snprintf(out, static_cast<size_t>(size), "%s%s%s", directory, slash ? "" : "\\", name);
    // A path cut short by snprintf counts as a failure, since it would name another file.
    return n > 0 && n < size ? 1 : 0;
}

// The picker leaves its own image behind: the desktop is drawn again.
void redrawAfterPicker() {
    redrawUnderDialogs();
    RedrawLevel = redrawAll;
}

// A date of -1 means that no stamp is known, and saveFile then skips its comparison.
void updateFileStamp() {
    if (!findFileStamp(Settings->editorPath, &Settings->editorFileDate, &Settings->editorFileTime))
        Settings->editorFileDate = -1;
}

}  // namespace

int askSaveOrLose() { return runDialog(formSaveOrLose, helpOpeningAndSaving); }

int saveOrLoseBeforeReplacing() {
    if (!Editor.loaded || !Editor.modified) return 1;
    int answer = askSaveOrLose();
    if (answer == answerCancel) return 0;
    // Editor.modified stays set here; a load that gets past its path checks clears it, and
    // emptyAfterFailedLoad does so after one that fails.
    if (answer == answerLose) return 1;
    return saveFile() != 2 ? 1 : 0;
}

// Cuts the path at its last backslash: "c:\work\a.txt" gives "c:\work". For "c:\a.txt" that leaves
// "c:", which needs its backslash back to mean the root.
void pickerStartDirectory(char* out, int size) {
    const char* path = Settings->editorPath;
    const char* slash = std::strrchr(path, '\\');
    if (path[0] && slash) {
        std::snprintf(out, static_cast<size_t>(size), "%.*s", static_cast<int>(slash - path), path);
        if (isBareDrive(out)) addBackslash(out, static_cast<size_t>(size));
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%c:\\", HomeDirectory[0] ? HomeDirectory[0] : 'C');
    }
}

void openFile() {
    if (!saveOrLoseBeforeReplacing()) return;
    setPickerTitle("Select file to edit");
    char directory[pickerPathSize];
    pickerStartDirectory(directory, sizeof directory);
    // An empty name, a bad path or a directory brings the picker up again; only a cancel or an
    // attempted load ends the loop.
    for (;;) {
        if (Settings->editorPath[0]) pickerFocusNameFirst();
        char name[pickerNameSize] = "";
        int chosen = runPicker(pickFileOrNameTitled, directory, name);
        redrawAfterPicker();
        if (!chosen) return;
        if (!name[0]) continue;
        char path[pathSize + pickerNameSize];
        if (!joinPath(directory, name, path, sizeof path)) {
            showMessage(messageBadFileName);
            continue;
        }
        if (isOneDirectory(path)) {
            // A directory given as the name becomes the next place to pick from, if it fits the
            // buffer; otherwise the picker stays where it was.
            if (std::strlen(path) < sizeof directory) std::memcpy(directory, path, std::strlen(path) + 1);
            continue;
        }
        if (!loadFile(path, fileReal)) emptyAfterFailedLoad();
        RedrawLevel = redrawAll;
        return;
    }
}

void listHistory() {
    char* history = Settings->editorHistory;
    if (!history[0]) return;
    char list[commandHistorySize];
    std::memcpy(list, history, sizeof list);
    list[sizeof list - 1] = 0;
    int chosen = pickFromList("Select file to edit", list, helpHistory);
    if (chosen >= 0) {
        char entry[commandHistorySize];
        char path[pathSize + pickerNameSize];
        // The list passed to the picker is a copy, so the chosen line number is looked up in the
        // history itself.
        lineOfText(history, chosen, entry, sizeof entry);
        if (pathOfHistoryEntry(entry, path, sizeof path) && saveOrLoseBeforeReplacing()) {
            if (!loadFile(path, fileReal)) emptyAfterFailedLoad();
        }
    }
    // A lone line feed holds no entry but would pass the empty test at the top, so it is cleared
    // to zeros.
    if (std::strcmp(history, "\n") == 0) std::memset(history, 0, commandHistorySize);
    RedrawLevel = redrawAll;
}

int saveFile() {
    if (!Editor.loaded || !Settings->editorPath[0]) return 1;
    if (Settings->editorFileDate != -1) {
        int16_t date;
        int16_t time;
        // A file that is no longer there does not count as changed: it is written again without a
        // question.
        bool changed = findFileStamp(Settings->editorPath, &date, &time) &&
                       (date != Settings->editorFileDate || time != Settings->editorFileTime);
        if (changed && askYesNo("Undo external changes to file?") != 1) return 1;
    }
    if (!writeBuffer(Settings->editorPath, fileReal)) return 2;
    // Without the new stamp, the next save would take this write for an external change.
    updateFileStamp();
    return 1;
}

void saveAs() {
    if (!Editor.loaded) return;
    setPickerTitle("Save buffer to file");
    pickerFocusNameFirst();
    char directory[pickerPathSize];
    pickerStartDirectory(directory, sizeof directory);
    char name[pickerNameSize] = "";
    int chosen = runPicker(pickFileOrNameTitled, directory, name);
    redrawAfterPicker();
    if (!chosen) return;
    char path[pathSize + pickerNameSize];
    // The local buffer is larger than Settings->editorPath, so a path that joins well can still be
    // too long to keep; its terminating zero must fit too.
    if (!name[0] || !joinPath(directory, name, path, sizeof path) || std::strlen(path) >= pathSize) {
        showMessage(messageBadFileName);
        return;
    }
    // Lower case is the form loadFile keeps as well; only the letters A to Z are changed.
    for (char* c = path; *c; c++)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c + 32);
    std::memcpy(Settings->editorPath, path, std::strlen(path) + 1);
    setShownName(path);
    writeBuffer(path, fileReal);
    addEditorHistory(path);
    updateFileStamp();
    refreshEditorStatus();
}

void killBuffer() {
    if (!Editor.loaded) return;
    if (Editor.modified) {
        int answer = askSaveOrLose();
        if (answer == answerCancel) return;
        // Saving ends the command with the buffer still loaded; it is emptied only when unmodified
        // or when the changes are given up.
        if (answer == answerSave) {
            saveFile();
            return;
        }
    }
    // With an empty path, restoreBuffer returns at once and saveFile has nothing to write.
    Settings->editorPath[0] = 0;
    emptyBuffer();
    EditorShownName[0] = 0;
    refreshEditorStatus();
    RedrawLevel = redrawAll;
}

void emptyAfterFailedLoad() {
    // Cleared first, because killBuffer asks its question only about a modified buffer.
    Editor.modified = false;
    killBuffer();
}
