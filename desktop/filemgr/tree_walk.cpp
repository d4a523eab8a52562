/*
 * Walks a directory tree without recursion: the level number picks a find record from a stack, and
 * a relative path grows and shrinks with it. A start function resets the shared TreeWalk state and
 * sets the paths; after that each step handles one found entry, enters a directory or closes a
 * finished level. What is done to a file depends on the mode passed to the step, which must stay
 * the same for the whole walk. Since everything needed to go on is in TreeWalk, only one walk can
 * be under way at a time.
 */
#include "desktop/filemgr/tree_walk.h"

#include "console/guarded_directories.h"
#include "console/guarded_files.h"
#include "desktop/filemgr/file_ops.h"
#include "desktop/filemgr/progress.h"
#include "desktop/shell/shell_output.h"

#include <cstdio>
#include <cstring>

TreeWalkState TreeWalk;

namespace {

constexpr uint8_t everyEntry = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrDirectory | dosAttrArchive;

bool copying(int mode) { return mode == walkCopy || mode == walkMove; }

// Joins up to three parts into the buffer; false (and the buffer empty)
// when they do not fit.
bool join(char* out, size_t size, const char* a, const char* b, const char* c) {
    size_t lengths[3] = {std::strlen(a), std::strlen(b), std::strlen(c)};
    // The 1 is for the terminator: parts of 3, 4 and 5 characters need a buffer of at least 13.
    if (lengths[0] + lengths[1] + lengths[2] + 1 > size) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, a, lengths[0]);
    std::memcpy(out + lengths[0], b, lengths[1]);
    // The last part is copied with its terminator, which ends the joined text. An out that points
    // into the middle of a longer text therefore appends to it.
    std::memcpy(out + lengths[0] + lengths[1], c, lengths[2] + 1);
    return true;
}

void keepRoot(char* out, size_t size, const char* path) {
    join(out, size, path, "", "");
    size_t length = std::strlen(out);
    // "C:\" keeps its backslash; "C:\A\" and "C:\A\\" lose theirs.
    while (length > 3 && out[length - 1] == '\\') out[--length] = 0;
}

bool isDots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The directory of the current level where its entries are found.
bool levelDirectory(int mode, char* out, size_t size) {
    if (copying(mode)) return join(out, size, TreeWalk.sourceRoot, TreeWalk.relativePath, "");
    return join(out, size, TreeWalk.relativePath, "", "");
}

// A level is done: its directory goes in delete and move mode, and the
// relative path returns to the parent.
int finishLevel(int mode) {
    // The level drops first, so the parent's find record is current again. newLevel is still 0
    // here, so the next step goes on with the parent's listing.
    --TreeWalk.walkLevel;
    if (TreeWalk.walkLevel < 0) return 0;  // the top directory itself stays
    char* path = TreeWalk.relativePath;
    size_t length = std::strlen(path);
    // For "C:\A\B\" the path becomes "C:\A\B", name is "B", and cutting after the last backslash
    // leaves "C:\A\". Below a drive root a copy has "B\", which holds no other backslash and so
    // becomes empty.
    if (length > 0 && path[length - 1] == '\\') path[--length] = 0;
    char* slash = std::strrchr(path, '\\');
    const char* name = slash != nullptr ? slash + 1 : path;
    if (mode == walkDelete || mode == walkMove) {
        char directory[walkPathSize];
        // The directory can go only now, after its listing has run out, because DOS removes only
        // empty directories. Delete mode has the full path already; move mode must put the source
        // root in front.
        if (mode == walkDelete ? join(directory, sizeof directory, path, "", "")
                               : join(directory, sizeof directory, TreeWalk.sourceRoot, path, ""))
            guardedRemoveDirectory(directory);  // one that stays is left in place
        showWalkProgress("Removing", name);
    }
    if (slash != nullptr) slash[1] = 0;
    else path[0] = 0;
    return 0;
}

void lowerCase(char* text) {
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

int findStep(const char* name) {
    // The name is compared as DOS returned it, case included; only the printed line is turned to
    // lower case.
    if (TreeWalk.searchText[0] && std::strstr(name, TreeWalk.searchText) == nullptr) return 0;
    char line[walkPathSize];
    join(line, sizeof line, TreeWalk.relativePath, name, "");
    lowerCase(line);
    shellPrintLine(line);
    ++TreeWalk.found;
    // The pager is asked only after a printed line, and its non-zero answer ends the walk as a
    // failed step would.
    return TreeWalk.paging && shellPagePause() ? 1 : 0;
}

// A file, or something the walk does not enter and treats as one.
int fileStep(int mode, const DosFindData& found) {
    const char* name = found.name;
    char source[walkPathSize];
    char destination[walkPathSize];
    switch (mode) {
    case walkCount:
        TreeWalk.bytes += found.size;
        ++TreeWalk.files;
        return 0;
    case walkDelete:
        showWalkProgress("Deleting", name);
        if (!join(source, sizeof source, TreeWalk.relativePath, name, "")) return 1;
        return deleteFile(source);
    case walkCopy:
    case walkMove:
        showWalkProgress(mode == walkCopy ? "Copying" : "Moving", name);
        join(source, sizeof source, TreeWalk.sourceRoot, TreeWalk.relativePath, name);
        join(destination, sizeof destination, TreeWalk.destinationRoot, TreeWalk.relativePath, name);
        return mode == walkCopy ? copyFile(source, destination) : moveFile(source, destination);
    case walkFind:
        return findStep(name);
    default:
        return 0;
    }
}

// A symbolic link to a directory: its own name, never its contents.
int linkStep(int mode, const DosFindData& found) {
    if (mode == walkCopy || mode == walkFind) return 0;
    // A link is moved by rename, which cannot cross drives.
    if (mode == walkMove && !TreeWalk.sameDrive) return 0;  // stays, and so does its directory
    DosFindData asFile = found;
    // A counted link adds one to the files but nothing to the bytes.
    asFile.size = 0;
    return fileStep(mode, asFile);
}

int directoryStep(int mode, const DosFindData& found) {
    const char* name = found.name;
    char level[walkPathSize];
    char here[walkPathSize];
    if (!levelDirectory(mode, level, sizeof level) || !join(here, sizeof here, level, name, "")) return 0;
    // Tested before anything is created or the level is raised, so that a link's target is not
    // entered.
    if (dosIsLink(here)) return linkStep(mode, found);
    size_t length = std::strlen(TreeWalk.relativePath);
    // Deeper than DOS reaches: the directory is left as it is.
    if (TreeWalk.walkLevel + 1 >= walkLevels || length + std::strlen(name) + 2 > sizeof TreeWalk.relativePath)
        return 0;
    if (mode == walkCount) {
        char text[24];
        std::snprintf(text, sizeof text, "%d dirs", static_cast<int>(TreeWalk.directories));
        showWalkProgress("Scanned", text);
        ++TreeWalk.directories;
    }
    if (copying(mode)) {
        showWalkProgress("Creating", name);
        char created[walkPathSize];
        // The directory must exist before the next steps put files into it, so it is made on the
        // way down, while removal happens on the way up.
        if (join(created, sizeof created, TreeWalk.destinationRoot, TreeWalk.relativePath, name))
            guardedMakeDirectory(created);  // it may be there already
    }
    // Appends in place: "C:\A\" and the name "B" give "C:\A\B\".
    join(TreeWalk.relativePath + length, sizeof TreeWalk.relativePath - length, name, "\\", "");
    ++TreeWalk.walkLevel;
    // Makes the next step use find first on the new level's record; the parent's record stays
    // untouched below it on the stack.
    TreeWalk.newLevel = 1;
    return 0;
}

void clearWalk() {
    TreeWalk.walkLevel = 0;
    TreeWalk.newLevel = 1;
    TreeWalk.files = 0;
    TreeWalk.directories = 0;
    TreeWalk.bytes = 0;
    TreeWalk.found = 0;
    TreeWalk.searchText[0] = 0;
    TreeWalk.paging = false;
    TreeWalk.sourceRoot[0] = 0;
    TreeWalk.destinationRoot[0] = 0;
    TreeWalk.sameDrive = false;
}

}  // namespace

void startWalk(const char* directory) {
    clearWalk();
    join(TreeWalk.relativePath, sizeof TreeWalk.relativePath, directory, "", "");
}

void startTreeCopy(const char* source, const char* destination) {
    clearWalk();
    keepRoot(TreeWalk.sourceRoot, sizeof TreeWalk.sourceRoot, source);
    keepRoot(TreeWalk.destinationRoot, sizeof TreeWalk.destinationRoot, destination);
    bool sourceIsRoot = std::strlen(TreeWalk.sourceRoot) == 3 && TreeWalk.sourceRoot[1] == ':';
    // From "C:\A" the relative path starts as "\", so "C:\A" + "\" + "B" gives "C:\A\B". From
    // "C:\" it starts empty, as the root already ends with the backslash.
    join(TreeWalk.relativePath, sizeof TreeWalk.relativePath, sourceIsRoot ? "" : "\\", "", "");
    // Below a drive root the relative path has no leading backslash, so
    // the destination brings its own.
    size_t length = std::strlen(TreeWalk.destinationRoot);
    // Copying "C:\" to "D:\X" turns the destination into "D:\X\", so that the name "B" gives
    // "D:\X\B".
    if (sourceIsRoot && length > 0 && TreeWalk.destinationRoot[length - 1] != '\\')
        join(TreeWalk.destinationRoot + length, sizeof TreeWalk.destinationRoot - length, "\\", "", "");
    char first[dosMaxPath];
    char second[dosMaxPath];
    // Compares the drive letters of the resolved names, not of the names as given. If either
    // cannot be resolved the flag stays false, and a move then leaves links to directories where
    // they are.
    TreeWalk.sameDrive = dosTruename(TreeWalk.sourceRoot, first, sizeof first) == dosOk &&
                         dosTruename(TreeWalk.destinationRoot, second, sizeof second) == dosOk &&
                         first[0] == second[0];
}

void startFindWalk(const char* directory, const char* searchText, bool paging) {
    // Must come first, because it clears the search text and the paging flag.
    startWalk(directory);
    size_t length = searchText != nullptr ? std::strlen(searchText) : 0;
    if (length > walkSearchTextSize - 1) length = walkSearchTextSize - 1;
    if (length > 0) std::memcpy(TreeWalk.searchText, searchText, length);
    TreeWalk.searchText[length] = 0;
    TreeWalk.paging = paging;
}

int walkStep(int mode) {
    // A step on a finished walk does nothing and reports no failure.
    if (TreeWalk.walkLevel < 0 || TreeWalk.walkLevel >= walkLevels) {
        TreeWalk.walkLevel = -1;
        return 0;
    }
    DosFindData& record = TreeWalk.findStack[TreeWalk.walkLevel];
    int rc;
    if (TreeWalk.newLevel) {
        TreeWalk.newLevel = 0;
        char level[walkPathSize];
        char pattern[walkPathSize];
        // A search by name needs no file's size, date or attributes.
        bool named = levelDirectory(mode, level, sizeof level) && join(pattern, sizeof pattern, level, "*.*", "");
        // A path that does not fit ends the level just as an exhausted listing does.
        rc = !named              ? -1
             : mode == walkFind ? guardedFindFirstNames(pattern, &record, everyEntry)
                                : guardedFindFirst(pattern, &record, everyEntry);
    } else {
        rc = guardedFindNext(&record);
    }
    // Any non-zero find result, be it no more entries or an error, closes the level.
    if (rc != 0) return finishLevel(mode);
    if (!(record.attr & dosAttrDirectory)) return fileStep(mode, record);
    if (isDots(record.name)) return 0;
    return directoryStep(mode, record);
}

int runWalk(int mode) {
    while (TreeWalk.walkLevel >= 0) {
        // A failed step is reported before the keys are looked at. A key waiting after the very
        // last step still gives walkAborted.
        if (walkStep(mode) != 0) return walkFailed;
        if (abortKeyPending()) return walkAborted;
    }
    return walkCompleted;
}
