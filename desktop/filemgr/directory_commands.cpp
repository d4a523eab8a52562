// The commands of the drive and directory panes: the tree walks (Delete
// drive, Delete dir, Copy dir, mOve dir, Usage), Room, Mkdir and Rmdir.
#include "desktop/filemgr/directory_commands.h"

#include "console/dialog.h"
#include "console/guarded_directories.h"
#include "console/input.h"
#include "console/messages.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/filemgr/command_support.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/file_manager_window.h"
#include "desktop/filemgr/pane_views.h"
#include "desktop/filemgr/picker.h"
#include "desktop/filemgr/progress.h"
#include "desktop/filemgr/tree_walk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int formDeleteQuestion = 3;
constexpr int formFigures = 19;

// What the directory chooser gave: the path, and whether the browsed
// directory itself ("<current>" or "<root>") was chosen.
struct ChosenDirectory {
    char path[commandPathSize];
    bool itself;
};

// Runs the directory chooser, starting in the listed directory, and turns its two results into one
// path. False means that nothing was chosen or that the path did not fit, and the callers then
// stop without a message.
bool chooseDirectory(const char* question, ChosenDirectory* chosen) {
    setDirectoryCursor(FileManager.depth - 1, fileManagerListRows());
    setPickerTitle(question);
    char browsed[pickerPathSize];
    copyCut(browsed, sizeof browsed, Settings->fileManagerPath);
    char name[pickerNameSize] = "";
    redrawBehindForms();
    if (!runPicker(pickDirectoryChooser, browsed, name)) return false;
    // A DOS file name cannot contain '<', so this first character tells the chooser's special rows
    // from real names.
    chosen->itself = name[0] == '<';
    if (chosen->itself) {
        copyCut(chosen->path, sizeof chosen->path, browsed);
        return true;
    }
    return joinPath(chosen->path, sizeof chosen->path, browsed, name);
}

// Only answer 1 counts as yes. The question is taken off the form before returning, since the
// callers build it in a local array.
bool askDelete(const char* question) {
    setTitleLine(formDeleteQuestion, 0, question);
    setTitleLine(formDeleteQuestion, 1, nullptr);
    redrawBehindForms();
    int answer = runDialog(formDeleteQuestion, 0);
    setTitleLine(formDeleteQuestion, 0, nullptr);
    return answer == 1;
}

// Shows exactly four lines, which the array reference makes the compiler check, and takes them off
// the form again once it closes. The callers' lines are local arrays too.
void showFigures(const char* const (&lines)[4]) {
    for (int i = 0; i < 4; ++i) setTitleLine(formFigures, i, lines[i]);
    setTitleLine(formFigures, 4, nullptr);
    redrawBehindForms();
    runDialog(formFigures, 0);
    for (int i = 0; i < 4; ++i) setTitleLine(formFigures, i, nullptr);
}

// Below the listed directory: leaves the listed directory for its parent,
// as Backspace does (at the root there is nowhere to go).
void listParent() {
    if (FileManager.depth < 2) return;
    // The rows for the path run from the root at 0 to the listed directory at depth - 1, so the
    // parent is at depth - 2.
    FileManager.views[paneDirectories].cursor = FileManager.depth - 2;
    char path[commandPathSize];
    copyCut(path, sizeof path, Settings->fileManagerPath);
    char* cut = std::strrchr(path, '\\');
    if (cut == nullptr) return;
    if (cut - path == 2) cut[1] = 0;  // "C:\A" goes to "C:\"
    else *cut = 0;
    listDirectory(path);
}

// True when path is a subdirectory of the listed directory; its name then.
const char* listedSubdirectory(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    if (slash == nullptr) return nullptr;
    // The length leaves the last backslash out: "C:\A\B" gives 4, which fits a listed "C:\A". For
    // "C:\NAME" it is 2, so a listed root has to lose its backslash before the lengths can agree.
    size_t length = static_cast<size_t>(slash - path);
    const char* listed = Settings->fileManagerPath;
    size_t listedLength = strnlen(listed, sizeof Settings->fileManagerPath);
    if (listedLength == 3) --listedLength;  // "C:\" and "C:\NAME"
    if (length != listedLength || std::strncmp(path, listed, length) != 0) return nullptr;
    return slash + 1;
}

// Takes one row out of the directory list without reading the directory again. Nothing happens
// when the path lies elsewhere or has no row.
void dropSubdirectoryEntry(const char* path) {
    const char* name = listedSubdirectory(path);
    if (name == nullptr) return;
    int32_t index = findSubdirectory(name);
    if (index >= 0) removeDirectoryEntry(index);
}

// The host's own root is never emptied by a walk (rm's --preserve-root).
bool isHostRoot(const char* path) {
    char host[4096];
    if (dosToHostPath(path, host, sizeof host) != dosOk) return false;
    char real[4096];
    // realpath follows links, so a drive or directory that reaches the host's root through a link
    // is recognised as well.
    return realpath(host, real) != nullptr && std::strcmp(real, "/") == 0;
}

void discardWaitingKeys() {
    while (inputPending()) readKey();
}

bool driveRoot(const char* path) { return std::strlen(path) == 3 && path[1] == ':' && path[2] == '\\'; }

// Copies or moves a whole tree: choose the source, choose where it goes, refuse a target inside
// the source, then walk. A move afterwards removes the source directory itself and brings the list
// up to date.
void copyOrMoveDirectory(bool move) {
    ChosenDirectory source;
    if (!chooseDirectory(move ? "Move which dir?" : "Copy which dir?", &source)) return;
    removeBackslash(source.path);
    bool fromRoot = driveRoot(source.path);
    const char* slash = std::strrchr(source.path, '\\');
    const char* name = fromRoot ? source.path : slash + 1;
    char title[48];
    std::snprintf(title, sizeof title, move ? "Move %s to?" : "Copy %s to?", name);
    setPickerTitle(title);
    char chosen[pickerPathSize];
    // The second picker opens at the root of the source's drive: "C:\A\B" gives "C:\".
    std::memcpy(chosen, source.path, 3);
    chosen[3] = 0;
    if (!runPicker(pickDirectoryTitled, chosen, nullptr)) return;
    // A drive root goes into the chosen directory itself: "D:\" is no name.
    char destination[commandPathSize];
    if (fromRoot) copyCut(destination, sizeof destination, chosen);
    else if (!joinPath(destination, sizeof destination, chosen, name)) return;
    // A common prefix alone is not enough: "C:\AB" starts with "C:\A" but lies beside it, so the
    // next character must be a backslash or the end. A root source already ends in its backslash,
    // so there any destination with the same prefix is inside.
    size_t length = std::strlen(source.path);
    bool inside = std::strncmp(destination, source.path, length) == 0 &&
                  (destination[length] == 0 || destination[length] == '\\' || fromRoot);
    // The comparison above sees only how the paths are spelled, so dosPathWithin is asked as well.
    if (inside || dosPathWithin(destination, source.path)) {
        redrawBehindForms();
        showMessage(move ? messageMoveDirIntoItself : messageCopyDirIntoItself);
        return;
    }
    startTreeCopy(source.path, destination);
    guardedMakeDirectory(destination);  // it may be there already
    runWalk(move ? walkMove : walkCopy);
    if (!move) return;
    // The removal is given the path listed at that moment, so the list has to leave the directory
    // before the call. Afterwards it is read again, while a mere subdirectory loses only its row,
    // and only if the removal succeeded.
    if (source.itself) listParent();
    if (guardedRemoveDirectoryFileManager(source.path, Settings->fileManagerPath) == 0 && !source.itself)
        dropSubdirectoryEntry(source.path);
    if (source.itself) listDirectory(Settings->fileManagerPath);
}

}  // namespace

// Empties the drive of the listed directory. The question comes first and the check for the host's
// root second, so a refusal shows only after a yes.
void deleteDriveCommand() {
    char root[4];
    std::memcpy(root, Settings->fileManagerPath, 3);
    root[3] = 0;
    char question[40];
    std::snprintf(question, sizeof question, "Delete all files in %c:?", root[0]);
    if (!askDelete(question)) return;
    if (isHostRoot(root)) {
        redrawBehindForms();
        showMessage(messageCannotDelete);
        return;
    }
    // The list moves to the root before the walk, so it does not stand in a directory that is
    // about to be deleted. It is read again only after a completed walk.
    listDirectory(root);
    startWalk(root);
    if (runWalk(walkDelete) != walkCompleted) return;
    listDirectory(root);
    FileManager.pane = paneDrives;
}

void roomCommand() {
    DosDiskFree figures;
    // DOS numbers the drives from 1 for A, so 'C' gives 3. The range check also keeps out 0, which
    // DOS takes as the current drive.
    int drive = Settings->fileManagerPath[0] - 'A' + 1;
    if (drive < 1 || drive > 26 || dosDiskFree(drive, &figures) != dosOk) {
        redrawBehindForms();
        showMessage(messageDriveError);
        return;
    }
    // The bytes themselves: 32-bit cluster products overflow on today's disks.
    char lines[4][32];
    std::snprintf(lines[0], sizeof lines[0], "     Usage in bytes");
    // Label and field width add up to 25 columns in each of the three figure lines (10 + 15, 5 +
    // 20, 6 + 19), so the numbers end in the same column.
    std::snprintf(lines[1], sizeof lines[1], "Available %15llu", static_cast<unsigned long long>(figures.freeBytes));
    std::snprintf(lines[2], sizeof lines[2], "Used %20llu",
                  static_cast<unsigned long long>(figures.totalBytes - figures.freeBytes));
    std::snprintf(lines[3], sizeof lines[3], "Total %19llu", static_cast<unsigned long long>(figures.totalBytes));
    const char* const shown[4] = {lines[0], lines[1], lines[2], lines[3]};
    showFigures(shown);
}

void usageCommand() {
    setDirectoryCursor(FileManager.depth - 1, fileManagerListRows());
    char top[commandPathSize];
    // Joining an empty name only makes sure of the closing backslash: "C:\A" becomes "C:\A\", and
    // "C:\" stays as it is.
    if (!joinPath(top, sizeof top, Settings->fileManagerPath, "")) return;
    redrawBehindForms();
    startWalk(top);
    // A walk that was not completed has only part of the totals, so no figures are shown for it.
    if (runWalk(walkCount) != walkCompleted) return;
    int64_t bytes = TreeWalk.bytes;
    char lines[4][32];
    std::snprintf(lines[0], sizeof lines[0], "Dirs %19d", static_cast<int>(TreeWalk.directories));
    std::snprintf(lines[1], sizeof lines[1], "Files %18d", static_cast<int>(TreeWalk.files));
    std::snprintf(lines[2], sizeof lines[2], "Size %19lld", static_cast<long long>(bytes));
    // Rounds up to whole K: 1025 bytes give 1 + 1 = 2, 2048 give 2 and 0 gives 0. Label and width
    // add up to 24 columns here, as in the lines above.
    std::snprintf(lines[3], sizeof lines[3], "Size (K) %15lld", static_cast<long long>(bytes / 1024 + (bytes % 1024 != 0)));
    const char* const shown[4] = {lines[0], lines[1], lines[2], lines[3]};
    showFigures(shown);
}

void makeDirCommand() {
    setDirectoryCursor(FileManager.depth - 1, fileManagerListRows());
    setPickerTitle("Create directory?");
    char browsed[pickerPathSize];
    copyCut(browsed, sizeof browsed, Settings->fileManagerPath);
    char name[pickerNameSize] = "";
    redrawBehindForms();
    if (!runPicker(pickNameTitled, browsed, name)) return;
    upperCase(name);
    char path[commandPathSize];
    // The new directory goes into the listed directory, whatever the picker left in browsed. A
    // path that is too long and a failed creation end in the same message.
    if (!joinPath(path, sizeof path, Settings->fileManagerPath, name) || guardedMakeDirectory(path) != 0) {
        redrawBehindForms();
        showMessage(messageCannotMakeDir);
        return;
    }
    // The new row is added on its own, in the upper-case form that was used to create the
    // directory.
    insertDirectoryEntry(name);
}

void removeDirCommand() {
    ChosenDirectory chosen;
    if (!chooseDirectory("Remove directory?", &chosen)) return;
    removeBackslash(chosen.path);
    // The list leaves the directory before the removal, which is given the listed path. If the
    // removal fails, the list goes back to the chosen directory before the message shows.
    if (chosen.itself) listParent();
    if (guardedRemoveDirectoryFileManager(chosen.path, Settings->fileManagerPath) != 0) {
        if (chosen.itself) listDirectory(chosen.path);
        redrawBehindForms();
        showMessage(messageCannotRemoveDir);
        return;
    }
    if (chosen.itself) listDirectory(Settings->fileManagerPath);
    else dropSubdirectoryEntry(chosen.path);
}

// Deletes everything below the chosen directory and then the directory itself, after a question
// that names the full path. The directory is removed only when the walk was completed.
void deleteDirCommand() {
    ChosenDirectory chosen;
    if (!chooseDirectory("Wipe out dir?", &chosen)) return;
    char top[commandPathSize];
    if (!joinPath(top, sizeof top, chosen.path, "")) return;
    char question[commandPathSize + 32];
    std::snprintf(question, sizeof question, "Delete all files in %s?", top);
    if (!askDelete(question)) return;
    if (isHostRoot(top)) {
        redrawBehindForms();
        showMessage(messageCannotDelete);
        return;
    }
    // listParent changes the listed path, so the old one is kept here for the way back after a
    // walk that stopped early.
    char remembered[sizeof Settings->fileManagerPath + 1];
    copyCut(remembered, sizeof remembered, Settings->fileManagerPath);
    if (chosen.itself) listParent();
    startWalk(top);
    if (runWalk(walkDelete) != walkCompleted) {
        if (chosen.itself) listDirectory(remembered);
        // Keys typed during the stopped walk are thrown away, so they do not act as commands in
        // the panes.
        discardWaitingKeys();
        return;
    }
    // The walk got the path with its closing backslash; the removal and the search for the row
    // work on the name without it.
    removeBackslash(top);
    if (guardedRemoveDirectoryFileManager(top, Settings->fileManagerPath) == 0 && !chosen.itself)
        dropSubdirectoryEntry(top);
    if (chosen.itself) listDirectory(Settings->fileManagerPath);
}

void copyDirCommand() { copyOrMoveDirectory(false); }
void moveDirCommand() { copyOrMoveDirectory(true); }
