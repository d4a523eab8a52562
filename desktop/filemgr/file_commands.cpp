// Copy, Move, Delete and Print files: the per-file loop with its confirm
// form, NoAsk, Skip and Cancel, and the progress of each file.
#include "desktop/filemgr/file_commands.h"

#include "console/dialog.h"
#include "console/messages.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/pick_list.h"
#include "desktop/filemgr/command_support.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/file_manager_window.h"
#include "desktop/filemgr/file_ops.h"
#include "desktop/filemgr/pane_views.h"
#include "desktop/filemgr/picker.h"
#include "desktop/filemgr/progress.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int formConfirm = 18;
// Sets the size of both title lines in confirm and, doubled, of the question buffer in
// runFileLoop, so a question of up to 90 characters fits the form.
constexpr int questionLineLength = 45;

// What one of the four commands does to each file.
struct FileLoop {
    const char* question;  // "Copy %s to %s?": the short name, then the destination
    const char* action;    // the confirm form's first button
    const char* verb;      // the progress text; null: the operation shows its own
    bool removesEntry;     // Move and Delete: the file leaves the listing
    // Returns 0 when the file is done; any other value ends runFileLoop at that file.
    int (*operation)(const char* source, const char* destination, int port);
};

// These four give the file operations one signature, so that the loop can call them through a
// pointer; each drops the arguments it has no use for.
int copyOperation(const char* source, const char* destination, int) { return copyFile(source, destination); }
int moveOperation(const char* source, const char* destination, int) { return moveFile(source, destination); }
int deleteOperation(const char* source, const char*, int) { return deleteFile(source); }
int printOperation(const char* source, const char*, int port) { return printFile(source, port); }

// The confirm form with the question in two lines of 45 characters.
int confirm(const char* question, const char* action) {
    char first[questionLineLength + 1];
    char second[questionLineLength + 1];
    size_t length = std::strlen(question);
    // A question of 60 characters is split into 45 and 15; one of 45 or fewer leaves the second
    // line an empty string.
    size_t split = length < questionLineLength ? length : questionLineLength;
    std::memcpy(first, question, split);
    first[split] = 0;
    size_t rest = length - split < questionLineLength ? length - split : questionLineLength;
    std::memcpy(second, question + split, rest);
    second[rest] = 0;
    setTitleLine(formConfirm, 0, first);
    setTitleLine(formConfirm, 1, second);
    setTitleLine(formConfirm, 2, nullptr);
    setFieldLabel(formFields(formConfirm), action);
    redrawBehindForms();
    int answer = runDialog(formConfirm, 0);
    setTitleLine(formConfirm, 0, nullptr);  // the lines lived on this stack
    return answer;
}

// single is the cursor index plus 1, so 3 means file 2, and 0 leaves the mark as the sole test.
bool isTarget(int32_t file, int32_t single) { return fileAt(file)->marked || (single != 0 && file == single - 1); }

void runFileLoop(const FileLoop& loop, const char* destinationDirectory, int port) {
    int rows = fileManagerListRows();
    // Read once, before the loop: Copy and Print clear marks as they go, and a fresh call after
    // the last one was cleared would turn the file under the cursor into a target.
    int32_t single = singleTarget();
    int answer = Settings->verifyOff ? answerNoAsk : answerAsk;
    int32_t file = 0;
    while (file < fileCount()) {
        if (!isTarget(file, single)) {
            ++file;
            continue;
        }
        FileEntry& entry = *fileAt(file);
        setFileCursor(file, rows);
        char name[13];
        shortName(entry.text, name);
        if (answer != answerNoAsk) {
            char question[2 * questionLineLength + 1];
            // Formats with a single %s, as for Delete and Print, take just the name; the printf
            // functions ignore surplus arguments.
            std::snprintf(question, sizeof question, loop.question, name, destinationDirectory);
            int reply = confirm(question, loop.action);
            // Files handled so far stay handled, and the rest keep their marks.
            if (reply == answerCancel) return;
            if (reply == answerSkip) {
                ++file;
                continue;
            }
            // answer outlives this pass, so the remaining files run without the form.
            if (reply == answerNoAsk) answer = answerNoAsk;
        }
        char source[commandPathSize];
        char destination[commandPathSize];
        if (!listedFilePath(entry, source, sizeof source)) return;
        // Delete and Print pass an empty directory; destination then stays unset and the operation
        // gets an empty string instead.
        if (destinationDirectory[0] && !joinPath(destination, sizeof destination, destinationDirectory, name)) return;
        if (loop.verb && showProgress(entry, answer, loop.verb)) return;
        // A failure ends the whole command; this file keeps its entry and its mark, as do the ones
        // after it.
        if (loop.operation(source, destinationDirectory[0] ? destination : "", port) != 0) return;
        if (!loop.removesEntry) {
            entry.marked = 0;
            ++file;
            continue;
        }
        // The next file slides into this index, so file is not advanced: once file 2 is gone, the
        // old file 3 is tested as file 2. From here on entry no longer refers to the file just
        // handled.
        removeFileEntry(file);
        single = 0;  // the entries after it moved down
        if (fileCount() == 0) return;
    }
}

// The loop can leave the cursor past the end: a cursor of 3 with 3 files left goes to 2. An
// emptied pane gets 0.
void afterRemoval() {
    PaneView& view = FileManager.views[paneFiles];
    if (view.cursor > view.count - 1) setFileCursor(view.count > 0 ? view.count - 1 : 0, fileManagerListRows());
}

// Asks for the destination of Copy or Move files; false when cancelled or
// refused (the message shown).
bool chooseDestination(const char* title, int refusal, char* chosen) {
    setPickerTitle(title);
    // The picker starts from the root of the listed drive: C:\DOS gives C:\. The caller's buffer
    // must hold a whole picker path, since the choice comes back in it.
    std::memcpy(chosen, Settings->fileManagerPath, 3);
    chosen[3] = 0;
    if (!runPicker(pickDirectoryTitled, chosen, nullptr)) return false;
    // Equal text settles it at once; dosSameFile is asked when the two paths are spelled
    // differently.
    if (std::strcmp(chosen, Settings->fileManagerPath) == 0 || dosSameFile(chosen, Settings->fileManagerPath)) {
        redrawBehindForms();
        showMessage(refusal);
        return false;
    }
    return true;
}

}  // namespace

void copyFilesCommand() {
    if (fileCount() == 0) return;
    char chosen[pickerPathSize];
    if (!chooseDestination("Copy files to?", messageCopyOntoItself, chosen)) return;
    runFileLoop({"Copy %s to %s?", " Copy ", "Copying ", false, copyOperation}, chosen, 0);
}

void moveFilesCommand() {
    if (fileCount() == 0) return;
    char chosen[pickerPathSize];
    if (!chooseDestination("Move files to?", messageRenameOntoItself, chosen)) return;
    runFileLoop({"Move %s to %s?", " Move ", "Moving ", true, moveOperation}, chosen, 0);
    // Runs even after Cancel or a failure, since some files may already have left the listing.
    afterRemoval();
}

void deleteFilesCommand() {
    if (fileCount() == 0) return;
    runFileLoop({"Delete %s?", " Delete ", "Deleting ", true, deleteOperation}, "", 0);
    afterRemoval();
}

void printFilesCommand() {
    if (fileCount() == 0) return;
    char ports[] = "LPT1\nLPT2\nLPT3\n";
    int port = pickFromList("Send to printer?", ports, 0);
    // A negative result means no port was picked, so nothing is printed.
    if (port < 0) return;
    runFileLoop({"Print %s?", " Print ", nullptr, false, printOperation}, "", port);
}

void selectCommand() {
    if (fileCount() == 0) return;
    // Taken before the loop, which changes the mark of this file too.
    int16_t mark = fileAt(FileManager.views[paneFiles].cursor)->marked ? 0 : 1;
    for (int32_t i = 0; i < fileCount(); ++i) fileAt(i)->marked = mark;
}
