// CD and CHDIR, MD and MKDIR, RD and RMDIR, PWD.
#include "desktop/shell/shell_commands.h"

#include "console/guarded_directories.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/redraw.h"
#include "desktop/filemgr/picker.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"
#include "platform/dos/dos.h"

#include <cstdio>

void readWorkingDirectory() {
    char directory[dosMaxCurrentDir];
    // Only tests that the current drive answers; the directory read here is not used. On failure
    // the stored working directory stays as it was.
    if (dosGetCurrentDir(0, directory) != dosOk) {
        shellPrintLine("Drive is currently not valid");
        return;
    }
    readCurrentPath(Settings->ShellWorkingDirectory, shellWorkingDirectoryRoom);
}

void enterWorkingDirectory(const char* path) {
    if (changeDriveAndDirectory(path) != 0) {
        shellPrintLine("Invalid directory");
        return;
    }
    // Reads the path back from the system instead of storing the one given, which may be relative,
    // such as "..".
    readWorkingDirectory();
}

void commandChangeDirectory(int count, char** tokens) {
    if (tooManyArguments(count, tokens, 1)) return;
    if (count == 2) {
        if (invalidSwitch(tokens[1])) return;
        enterWorkingDirectory(tokens[1]);
        return;
    }
    // The desktop runs no helper program for this: the directory picker
    // chooses the directory.
    char path[pickerPathSize];
    // The picker works on a copy, so leaving it without a choice does not touch the setting.
    std::snprintf(path, sizeof path, "%s", Settings->ShellWorkingDirectory);
    int chosen = runPicker(pickDirectory, path, nullptr);
    // Done whether or not a directory was chosen, and before enterWorkingDirectory can print a
    // message.
    redrawUnderDialogs();
    if (chosen) enterWorkingDirectory(path);
}

void commandMakeDirectory(int count, char** tokens) {
    // The order matters: tokens[1] may be looked at only once missingArguments has found a
    // parameter.
    if (missingArguments(count, 1) || tooManyArguments(count, tokens, 1) || invalidSwitch(tokens[1])) return;
    // Tested first so that an existing directory gets its own message rather than the general one
    // below.
    if (isOneDirectory(tokens[1])) {
        shellPrintLine("Directory already exists");
        return;
    }
    if (guardedMakeDirectory(tokens[1]) != 0) shellPrintLine("Unable to create directory");
}

void commandRemoveDirectory(int count, char** tokens) {
    if (missingArguments(count, 1) || tooManyArguments(count, tokens, 1) || invalidSwitch(tokens[1])) return;
    // One failure result covers several causes, so the message lists them all.
    if (guardedRemoveDirectory(tokens[1]) != 0) {
        shellPrintLine("Invalid path, not directory,");
        shellPrintLine("or directory not empty");
    }
}

void commandPrintWorkingDirectory(int count, char** tokens) {
    if (tooManyArguments(count, tokens, 0)) return;
    // Prints at most 69 characters of the path.
    printLine("%.69s", Settings->ShellWorkingDirectory);
}
