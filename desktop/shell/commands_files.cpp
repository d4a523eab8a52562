// COPY, MOVE, REN and RENAME (COPY to PRN prints); DEL and ERASE. Each file goes
// through the file manager's one-file operations, which show their own
// message when they fail.
#include "desktop/shell/shell_commands.h"

#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/redraw.h"
#include "desktop/core/pick_list.h"
#include "desktop/filemgr/file_ops.h"
#include "desktop/shell/file_loop.h"
#include "desktop/shell/path_resolution.h"
#include "desktop/shell/shell_output.h"

#include <cstdio>
#include <cstring>

namespace {

// A ResolvedPath directory and name hold at most dosMaxPath - 1 characters each, so with a
// backslash between them and the terminator the longest result just fits.
constexpr int fullNameSize = 2 * dosMaxPath;
constexpr int helpCopy = 5;  // F1 at the printer list: COPY's topic, which names PRN

// The size of out is not passed, so every caller must supply fullNameSize bytes. "C:\DOS" and
// "A.TXT" give "C:\DOS\A.TXT", while "C:\" already ends in a backslash and gets no second one.
// Unlike joinPath, an empty name stays empty here.
void fullName(const char* directory, const char* name, char* out) {
    size_t n = std::strlen(directory);
    bool needsBackslash = n > 0 && directory[n - 1] != '\\' && directory[n - 1] != ':';
    std::snprintf(out, fullNameSize, "%s%s%s", directory, needsBackslash ? "\\" : "", name);
}

// Resolving enters directories; every argument is resolved from the
// working directory.
void resolveFromWorkingDirectory(const char* argument, ResolvedPath* out) {
    changeDriveAndDirectory(Settings->ShellWorkingDirectory);
    resolvePath(argument, out);
    // resolvePath stays in whatever directory it entered, so the way back is taken after success
    // and failure alike; otherwise the next relative argument would start from the wrong place.
    changeDriveAndDirectory(Settings->ShellWorkingDirectory);
}

// Expects one or two arguments, already checked by commandCopyOrMove. The first failure, break or
// self-copy ends the loop, and the count line then tells how many files were finished before it.
void copyOrMoveFiles(bool copying, int count, char** tokens) {
    ResolvedPath source;
    resolveFromWorkingDirectory(tokens[1], &source);
    char pattern[fullNameSize];
    joinPath(source.directory, source.name, pattern, sizeof pattern);
    ResolvedPath target = {};
    if (count == 3) {
        resolveFromWorkingDirectory(tokens[2], &target);
    } else {
        // Without a second argument the files go to the working directory; target.name is still
        // empty from the zeroing above, so they keep their own names.
        std::snprintf(target.directory, sizeof target.directory, "%s", Settings->ShellWorkingDirectory);
    }
    // With a target name, a source that fails fileExists ends the command here without a count
    // line. With a directory as target the loop just finds nothing and reports 0.
    if (target.name[0] != 0 && !fileExists(pattern)) {
        shellPrintLine(copying ? "Cannot copy requested file(s)" : "Cannot move requested file(s)");
        return;
    }
    int done = 0;
    FileLoop loop = {};
    while (nextMatchingFile(&loop, pattern, fileLoopAttributes)) {
        char from[fullNameSize], to[fullNameSize];
        fullName(source.directory, loop.found.name, from);
        // From C:\W, "COPY A.TXT B.TXT" gives C:\W\B.TXT; if C:\BAK is a directory, "COPY A.TXT
        // C:\BAK" gives C:\BAK\A.TXT.
        fullName(target.directory, target.name[0] != 0 ? target.name : loop.found.name, to);
        shellPrintLine(from);
        if (std::strcmp(from, to) == 0) {
            shellPrintLine(copying ? "File cannot be copied onto itself" : "File cannot be moved onto itself");
            break;
        }
        // Checked after the name is printed but before the file is touched, so after a break the
        // last name shown is not part of the count.
        if (shellBreakCheck()) break;
        int failed = copying ? copyFile(from, to) : moveFile(from, to);
        // A failure showed its message box over the desktop.
        if (failed != 0) {
            redrawUnderDialogs();
            break;
        }
        done++;
    }
    printLine(copying ? "%10d file(s) copied" : "%10d file(s) moved", done);
}

// The port is chosen before anything is resolved, so cancelling the list returns with no output
// and no change of directory. The zero-based row of the list, 0 for LPT1, goes to printFile as it
// is.
void printFiles(const char* argument) {
    char ports[] = "LPT1\nLPT2\nLPT3\n";
    int port = pickFromList("Send to printer?", ports, helpCopy);
    if (port < 0) return;
    ResolvedPath resolved;
    resolveFromWorkingDirectory(argument, &resolved);
    char pattern[fullNameSize];
    joinPath(resolved.directory, resolved.name, pattern, sizeof pattern);
    int done = 0;
    FileLoop loop = {};
    while (nextMatchingFile(&loop, pattern, fileLoopAttributes)) {
        char name[fullNameSize];
        fullName(resolved.directory, loop.found.name, name);
        shellPrintLine(name);
        if (shellBreakCheck()) break;
        int failed = printFile(name, port);
        // Done after success and failure alike, whereas the copy loop redraws only after a
        // failure.
        redrawUnderDialogs();
        if (failed != 0) break;
        done++;
    }
    printLine("%10d file(s) printed", done);
}

}  // namespace

void commandCopyOrMove(int count, char** tokens) {
    // Tokens arrive in upper case, so the first letter alone tells COPY from MOVE, REN and RENAME;
    // the last three all run as a move.
    bool copying = tokens[0][0] == 'C';
    if (missingArguments(count, 1) || tooManyArguments(count, tokens, 2)) return;
    for (int i = 1; i < count; i++)
        if (invalidSwitch(tokens[i])) return;
    if (copying && count == 3) {
        // The target is looked at before the source, so "COPY CON CON" ends up in TYPE. The
        // handler gets a token list of its own, with the file as its single argument and the
        // closing null entry.
        if (std::strcmp(tokens[2], "CON") == 0) {
            char* typeTokens[] = {tokens[0], tokens[1], nullptr};
            commandType(2, typeTokens);
            return;
        }
        if (std::strcmp(tokens[1], "CON") == 0) {
            char* editTokens[] = {tokens[0], tokens[2], nullptr};
            commandEdit(2, editTokens);
            return;
        }
        if (std::strcmp(tokens[2], "PRN") == 0) {
            printFiles(tokens[1]);
            return;
        }
    }
    copyOrMoveFiles(copying, count, tokens);
}

// A directory as argument leaves the name part empty, which joinPath turns into "*.*": "DEL
// C:\TMP" deletes every file in C:\TMP that the attribute mask lets through, and no question is
// asked here first.
void commandDelete(int count, char** tokens) {
    if (missingArguments(count, 1) || tooManyArguments(count, tokens, 1) || invalidSwitch(tokens[1])) return;
    ResolvedPath resolved;
    resolveFromWorkingDirectory(tokens[1], &resolved);
    char pattern[fullNameSize];
    joinPath(resolved.directory, resolved.name, pattern, sizeof pattern);
    int done = 0;
    FileLoop loop = {};
    while (nextMatchingFile(&loop, pattern, fileLoopAttributes)) {
        char name[fullNameSize];
        fullName(resolved.directory, loop.found.name, name);
        shellPrintLine(name);
        if (shellBreakCheck()) break;
        if (deleteFile(name) != 0) {
            redrawUnderDialogs();
            break;
        }
        done++;
    }
    printLine("%10d file(s) deleted", done);
}
