// Attribute, Rename and clOne files, which ask for every file, and the
// commands that hand the file under the cursor on: Edit file, rUn program
// and meNu program.
#include "desktop/filemgr/file_commands.h"

#include "console/dialog.h"
#include "console/guarded_files.h"
#include "console/messages.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_transfer.h"
#include "desktop/filemgr/command_support.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/file_manager_window.h"
#include "desktop/filemgr/file_ops.h"
#include "desktop/filemgr/pane_views.h"
#include "desktop/filemgr/picker.h"
#include "desktop/filemgr/progress.h"
#include "desktop/menus/entry_commands.h"
#include "desktop/menus/launch.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int formAttributes = 17;
constexpr int formArguments = 9;
constexpr int argumentColumns = 44;

// A file is worked on when it is marked or when it is the single target. That number counts from
// 1, with 0 for none: single = 3 means the file at index 2.
bool isTarget(int32_t file, int32_t single) { return fileAt(file)->marked || (single != 0 && file == single - 1); }

// The four check boxes of the attributes form, kept for NoAsk.
struct AttributeBoxes {
    int16_t readOnly, hidden, system, archive;
};

// Fills the boxes from the file's current attributes and hands the form pointers to them, so the
// user's changes are in boxes on return. Each setCheckValue call returns the field for the next
// one, so the order of the calls decides which check box gets which attribute.
int askAttributes(const char* title, uint8_t attributes, AttributeBoxes* boxes) {
    boxes->readOnly = (attributes & dosAttrReadOnly) ? 1 : 0;
    boxes->hidden = (attributes & dosAttrHidden) ? 1 : 0;
    boxes->system = (attributes & dosAttrSystem) ? 1 : 0;
    boxes->archive = (attributes & dosAttrArchive) ? 1 : 0;
    DialogField* field = formFields(formAttributes);
    field = setCheckValue(field, &boxes->readOnly);
    field = setCheckValue(field, &boxes->hidden);
    field = setCheckValue(field, &boxes->system);
    setCheckValue(field, &boxes->archive);
    setTitleLine(formAttributes, 0, title);
    setTitleLine(formAttributes, 1, nullptr);
    redrawBehindForms();
    int answer = runDialog(formAttributes, 0);
    setTitleLine(formAttributes, 0, nullptr);
    return answer;
}

// Each box must be 0 or 1 for the products to add up to a valid mask: read-only and archive give
// 0x01 + 0x20 = 0x21.
uint8_t attributesOf(const AttributeBoxes& boxes) {
    return static_cast<uint8_t>(boxes.readOnly * dosAttrReadOnly + boxes.hidden * dosAttrHidden +
                                boxes.system * dosAttrSystem + boxes.archive * dosAttrArchive);
}

// The short name of the file under the cursor and whether it is a
// program DOS can start.
bool cursorFile(char (&name)[13]) {
    if (fileCount() == 0) return false;
    shortName(fileAt(FileManager.views[paneFiles].cursor)->text, name);
    return true;
}

// A program as DOS knows one by its name (.EXE, .COM, .BAT), or any file
// its owner may execute, which this DOS starts as a program too (as the
// program picker lists it and vcom finds it).
bool isExecutable(const char* name) {
    const char* dot = std::strrchr(name, '.');
    // The comparison is case-sensitive, so a name in lower case does not pass here and depends on
    // the check of the file itself below.
    if (dot && (std::strcmp(dot, ".EXE") == 0 || std::strcmp(dot, ".COM") == 0 || std::strcmp(dot, ".BAT") == 0))
        return true;
    char path[commandPathSize];
    return joinPath(path, sizeof path, Settings->fileManagerPath, name) && guardedIsProgramFile(path);
}

// Rename and clOne: one picker per file for the new name or place.
void renameOrClone(bool rename) {
    if (fileCount() == 0) return;
    int rows = fileManagerListRows();
    // Keeps the directory chosen for one file as the starting point of the picker for the next
    // one.
    char destinationDirectory[pickerPathSize];
    copyCut(destinationDirectory, sizeof destinationDirectory, Settings->fileManagerPath);
    int32_t single = singleTarget();
    int32_t file = 0;
    while (file < fileCount()) {
        if (!isTarget(file, single)) {
            ++file;
            continue;
        }
        setFileCursor(file, rows);
        char oldName[13];
        shortName(fileAt(file)->text, oldName);
        char title[48];
        std::snprintf(title, sizeof title, rename ? "Rename %s to?" : "Clone %s to?", oldName);
        setPickerTitle(title);
        pickerFocusNameFirst();
        char chosen[pickerPathSize];
        std::memcpy(chosen, destinationDirectory, sizeof chosen);
        char typed[pickerNameSize] = "";
        if (!runPicker(pickFileOrNameTitled, chosen, typed)) break;
        upperCase(typed);
        char source[commandPathSize];
        char destination[commandPathSize];
        if (!listedFilePath(*fileAt(file), source, sizeof source)) break;
        std::memcpy(destinationDirectory, chosen, sizeof chosen);
        // With no name typed the file keeps its own, so choosing just a directory moves or copies
        // it there.
        if (!joinPath(destination, sizeof destination, chosen, typed[0] ? typed : oldName)) break;
        // A typed name that is an existing directory means "into it": OLD typed for A.TXT in "C:\"
        // gives "C:\OLD\A.TXT". That directory also becomes the next picker's starting point.
        if (typed[0] && isOneDirectory(destination)) {
            copyCut(destinationDirectory, sizeof destinationDirectory, destination);
            if (!joinPath(destination, sizeof destination, destinationDirectory, oldName)) break;
        }
        // The file is passed over, not treated as a failure, so the remaining targets still get
        // their turn.
        if (std::strcmp(source, destination) == 0) {
            redrawBehindForms();
            showMessage(rename ? messageRenameOntoItself : messageCopyOntoItself);
            ++file;
            continue;
        }
        // The mode is fixed to answerNoAsk to get the progress box and its check for an abort key,
        // although the picker asks for every file.
        if (showProgress(*fileAt(file), answerNoAsk, rename ? "Renaming " : "Copying ")) break;
        if ((rename ? moveFile(source, destination) : copyFile(source, destination)) != 0) break;
        const char* newName = std::strrchr(destination, '\\') + 1;
        // The target may have replaced a file that is already listed, so that row is refreshed.
        // This happens before the source's row is removed, while the indexes still hold.
        if (std::strcmp(destinationDirectory, Settings->fileManagerPath) == 0) {
            for (int32_t i = 0; i < fileCount(); ++i) {
                char listed[13];
                shortName(fileAt(i)->text, listed);
                if (std::strcmp(listed, newName) == 0) refreshEntry(i, destination);
            }
        }
        if (rename) {
            // The next file moves into this index, so file is not advanced. The single target is
            // cleared for the same reason: with single = 3, index 2 would now hold the following
            // file, which was never chosen.
            removeFileEntry(file);
            single = 0;
        } else {
            // The source stays listed, so its mark is cleared and the loop steps on.
            fileAt(file)->marked = 0;
            ++file;
        }
    }
    listDirectory(Settings->fileManagerPath);
    FileManager.pane = paneFiles;
}

}  // namespace

// Asks for each target until the user picks NoAsk; from then on the boxes of that last form are
// applied to every further target. Cancel or an abort key ends the command, and files already
// changed stay changed.
void attributeCommand() {
    if (fileCount() == 0) return;
    int rows = fileManagerListRows();
    int32_t single = singleTarget();
    int answer = answerAsk;
    // Kept outside the loop so that the values outlast the form. The first target is always asked
    // about, so they are filled before they are used.
    AttributeBoxes boxes{};
    for (int32_t file = 0; file < fileCount(); ++file) {
        if (!isTarget(file, single)) continue;
        setFileCursor(file, rows);
        FileEntry& entry = *fileAt(file);
        if (answer != answerNoAsk) {
            char name[13];
            shortName(entry.text, name);
            char title[40];
            std::snprintf(title, sizeof title, "Change attribute of %s", name);
            int reply = askAttributes(title, entry.attributes, &boxes);
            if (reply == answerCancel) return;
            if (reply == answerSkip) continue;
            // There is no continue here: the answer covers the file just asked about as well as
            // the rest.
            if (reply == answerNoAsk) answer = answerNoAsk;
        }
        if (showProgress(entry, answer, "Changing ")) return;
        char path[commandPathSize];
        if (!listedFilePath(entry, path, sizeof path)) return;
        guardedSetAttributes(path, attributesOf(boxes));  // what the disk keeps shows after the refresh
        refreshEntry(file, path);
    }
}

void renameFileCommand() { renameOrClone(true); }
void cloneFilesCommand() { renameOrClone(false); }

void editFileCommand() {
    char name[13];
    if (!cursorFile(name)) return;
    char path[commandPathSize];
    if (!listedFilePath(*fileAt(FileManager.views[paneFiles].cursor), path, sizeof path)) return;
    int editor = findWindowOfKind(kindEditor);
    if (editor < 0) {
        redrawBehindForms();
        showMessage(messageEditorNotOpen);
        return;
    }
    const WindowRecord& w = WindowTable[editor];
    // A locked editor is refused only while it is an icon on a locked desktop; one that is already
    // open still takes the file.
    if (Settings->desktopLocked && w.lockFlag && w.state == stateIcon) {
        redrawBehindForms();
        showMessage(messageEditorLocked);
        return;
    }
    transferToEditor(path);
}

void runProgramCommand() {
    char name[13];
    if (!cursorFile(name)) return;
    if (!isExecutable(name)) {
        redrawBehindForms();
        showMessage(messageNotExecutable);
        return;
    }
    char title[48];
    std::snprintf(title, sizeof title, "Please enter arguments for %s", name);
    // The form's field edits this array directly, so it has to live until the command line has
    // been put together.
    char arguments[argumentColumns + 2] = "";
    setTitleLine(formArguments, 0, title);
    setTitleLine(formArguments, 1, nullptr);
    setFieldText(formFields(formArguments), arguments);
    redrawBehindForms();
    int answer = runDialog(formArguments, 0);
    setTitleLine(formArguments, 0, nullptr);
    if (answer != 1) return;
    // The program goes in by its short name without a path, followed by a space even when there
    // are no arguments.
    std::snprintf(PreparedCommand, sizeof PreparedCommand, "%s %s", name, arguments);
    launch(launchPrepared);
}

void menuProgramCommand() {
    char name[13];
    if (!cursorFile(name)) return;
    if (!isExecutable(name)) {
        redrawBehindForms();
        showMessage(messageNotExecutable);
        return;
    }
    if (findWindowOfKind(kindMenu) < 0) {
        redrawBehindForms();
        showMessage(messageNoMenuWindow);
        return;
    }
    // The extra byte leaves room for the closing zero when the path fills its field.
    char directory[sizeof Settings->fileManagerPath + 1];
    copyCut(directory, sizeof directory, Settings->fileManagerPath);
    addEntry(directory, name);
    // The menu window came into view for the entry: the file manager
    // goes back in front, and in view.
    int slot = findWindowOfKind(kindFileManager);
    if (slot >= 0) {
        bringToFront(slot);
        ensureVisible();
    }
    RedrawLevel = redrawAll;
}
