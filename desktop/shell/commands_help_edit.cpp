// HELP and ARGS, which print help topics, and EDIT, which hands a file to
// the editor window.
#include "desktop/shell/shell_commands.h"

#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_transfer.h"
#include "desktop/settings/help.h"
#include "desktop/shell/path_resolution.h"
#include "desktop/shell/shell_output.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int helpCommandList = 1;
constexpr int helpArguments = 2;
}  // namespace

// The argument must equal a name in the command table; it arrives in upper case, so "help copy"
// finds COPY. The text printed is the topic stored in that row.
void commandHelp(int count, char** tokens) {
    if (tooManyArguments(count, tokens, 1)) return;
    if (count == 1) {
        helpPrintTopic(helpCommandList);
        return;
    }
    const ShellCommand* row = findShellCommand(tokens[1]);
    if (row == nullptr) {
        shellPrintLine("Help not available for this command");
        return;
    }
    helpPrintTopic(row->helpTopic);
}

void commandArgs(int, char**) { helpPrintTopic(helpArguments); }

// Also reached from "COPY CON name", which passes a token list of its own. The window is checked
// before the arguments, so EDIT with no file name still reports a missing editor window first.
void commandEdit(int count, char** tokens) {
    int editor = findWindowOfKind(kindEditor);
    if (editor < 0) {
        shellPrintLine("Editor window is currently not open");
        return;
    }
    const WindowRecord& w = WindowTable[editor];
    // All three must hold: a locked editor window that is not an icon still takes the file.
    if (Settings->desktopLocked && w.lockFlag && w.state == stateIcon) {
        shellPrintLine("Editor window is currently locked");
        return;
    }
    if (missingArguments(count, 1) || tooManyArguments(count, tokens, 1)) return;
    if (isBadPath(tokens[1])) {
        shellPrintLine("Illegal characters found in filename");
        return;
    }
    ResolvedPath resolved;
    resolvePath(tokens[1], &resolved);
    // Resolving may have entered the file's directory. The path built below starts with the
    // resolved directory, so going back first does not change which file it names.
    changeDriveAndDirectory(Settings->ShellWorkingDirectory);
    size_t n = std::strlen(resolved.directory);
    bool needsBackslash = n > 0 && resolved.directory[n - 1] != '\\';
    char path[2 * dosMaxPath];
    std::snprintf(path, sizeof path, "%s%s%s", resolved.directory, needsBackslash ? "\\" : "", resolved.name);
    // A result of 0 is success; for any other nothing is printed here.
    if (transferToEditor(path) == 0) shellPrintLine("File transferred to editor");
}
