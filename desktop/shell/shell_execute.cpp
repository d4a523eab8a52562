/*
 * Runs the line typed in the shell window and puts the shell back in order for the next one.
 * shellExecute passes the line through the launch check, splits it into tokens, enters the shell's
 * working directory, echoes the line and dispatches it as a drive change, an internal command or
 * an external program. Internal commands rely on that directory being current. The earlier
 * directory is restored afterwards, and shellResetAfterCommand ends each path that got past the
 * launch check and returned.
 */
#include "desktop/shell/shell_execute.h"

#include "console/guarded_directories.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/menus/launch.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/prompt.h"
#include "desktop/shell/shell_commands.h"
#include "desktop/shell/shell_history.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_view.h"
#include "desktop/shell/tokenise.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// One buffer line: the prompt and the command line; a line too long
// keeps its tail.
void echoCommand() {
    char line[shellLineWidth + 1];
    int promptLength = static_cast<int>(strnlen(ShellPrompt, shellLineWidth));
    int textLength = static_cast<int>(std::strlen(CommandLine.text));
    int room = shellLineWidth - promptLength;
    // With 10 columns left after the prompt and 12 characters typed, the first 2 are skipped.
    int skipped = textLength > room ? textLength - room : 0;
    std::memcpy(line, ShellPrompt, static_cast<size_t>(promptLength));
    std::memcpy(line + promptLength, CommandLine.text + skipped, static_cast<size_t>(textLength - skipped));
    line[promptLength + textLength - skipped] = 0;
    // Stays set while the command prints; shellResetAfterCommand clears it.
    OutputBusy = 1;
    int slot = shellWindowSlot();
    // The buffer is about to shift: a view on old text keeps its text.
    if (slot >= 0 && shellLineCount() == shellBufferLines) shellViewBack(WindowTable[slot], 1);
    shellPrintLine(line);
}

// One of these characters anywhere sends the whole line outside, so "TYPE A > B" never reaches the
// internal TYPE.
bool hasRedirection(const char* line) { return std::strpbrk(line, "<|>") != nullptr; }

bool isDriveToken(const char* token) {
    return std::isalpha(static_cast<unsigned char>(token[0])) && token[1] == ':' && token[2] == 0;
}

void runExternal() {
    if (Settings->shellExternalsDisabled) {
        shellPrintLine("External commands are currently disabled");
        return;
    }
    // Returns only when nothing could be started (the message is shown).
    handOff(ShellLaunchMode, CommandLine.text, Settings->ShellWorkingDirectory);
}

// The directory to go back to is the old working directory; the new one
// is the drive's own current directory.
void changeDrive(char letter, char* savedDirectory, int savedSize) {
    // shellExecute has already entered the working directory, so this replaces the directory it
    // saved, and its last step then returns to the old working directory.
    readCurrentPath(savedDirectory, savedSize);
    int wanted = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    int remembered = dosGetDrive();
    guardedSelectDrive(wanted);
    // Success is judged by asking which drive is now current, not by a result of the selection.
    if (dosGetDrive() != wanted) {
        shellPrintLine("Invalid drive specification");
        return;
    }
    // The selection was only a test; the real change is made from the old drive by
    // changeDriveAndDirectory.
    guardedSelectDrive(remembered);
    char drive[3] = {static_cast<char>('A' + wanted), ':', 0};
    changeDriveAndDirectory(drive);
    readWorkingDirectory();
}

void runInternal(const ShellCommand& row, ShellTokens& tokens) {
    if (Settings->shellCopyDelDisabled && row.copyDelete) {
        shellPrintLine("This command is currently disabled");
    } else {
        row.handler(tokens.count, tokens.token);
    }
    // Applies to a refused command as well; later launches are then given mode 3.
    if (Settings->minimizeShellLocking) ShellLaunchMode = 3;
}

// The order matters: redirection is tested before the table, and a name the table does not hold
// falls through to an external command.
void dispatch(ShellTokens& tokens, char* savedDirectory, int savedSize) {
    if (hasRedirection(CommandLine.text)) {
        runExternal();
        return;
    }
    // A drive alone; with more after it (C:\BIN\PROG.EXE) it is a command.
    if (isDriveToken(tokens.token[0]) && tokens.count == 1) {
        changeDrive(tokens.token[0][0], savedDirectory, savedSize);
        return;
    }
    const ShellCommand* row = findShellCommand(tokens.token[0]);
    if (row != nullptr) {
        runInternal(*row, tokens);
        return;
    }
    runExternal();
}

}  // namespace

// A prompt of 5 characters leaves 79 - 5 = 74 columns in a zoomed window and 60 - 5 - 5 = 50 in
// one 60 wide. A negative slot counts as zoomed, and less than one column is stored as -1.
void recomputeVisibleWidth(int slot) {
    int promptLength = static_cast<int>(std::strlen(ShellPrompt));
    int width = 79;
    if (slot >= 0 && WindowTable[slot].state != stateZoomed) width = WindowTable[slot].width - 5;
    width -= promptLength;
    CommandLine.visibleWidth = static_cast<int16_t>(width < 1 ? -1 : width);
}

// Each step feeds the next: the prompt shows the working directory, so an empty one is filled
// first, and the visible width depends on the length of the new prompt.
void shellResetAfterCommand() {
    OutputBusy = 0;
    int slot = shellWindowSlot();
    if (slot >= 0) shellViewReset(WindowTable[slot]);
    commandReset();
    if (Settings->ShellWorkingDirectory[0] == 0)
        readCurrentPath(Settings->ShellWorkingDirectory, shellWorkingDirectoryRoom);
    rebuildPrompt();
    recomputeVisibleWidth(slot);
    RedrawLevel = redrawFocusedWindow;
}

void shellExecute() {
    shellBreakCheckFromStart();
    // Copied before the launch check and loaded back after it, so a change made to
    // ShellCommandLine in between is what gets tokenised.
    std::snprintf(ShellCommandLine, sizeof ShellCommandLine, "%s", CommandLine.text);
    // Any result but 1 ends here: the line enters the history but is neither echoed nor run.
    if (launch(ShellLaunchMode) != 1) {
        shellHistoryAdd(CommandLine.text);
        RedrawLevel = redrawFocusedWindow;
        return;
    }
    commandLoad(ShellCommandLine);

    ShellTokens tokens;
    tokeniseCommandLine(CommandLine.text, &tokens);
    // An empty line is echoed as a bare prompt and stays out of the history.
    if (tokens.count == 0) {
        echoCommand();
        shellResetAfterCommand();
        return;
    }
    char savedDirectory[dosMaxPath];
    readCurrentPath(savedDirectory, sizeof savedDirectory);
    if (changeDriveAndDirectory(Settings->ShellWorkingDirectory) != 0) {
        shellHistoryAdd(CommandLine.text);
        echoCommand();
        shellPrintLine("Working directory does not exist");
        // Falls back to the directory that is current now, so the next command has one it can
        // enter. The typed command is not run.
        readCurrentPath(Settings->ShellWorkingDirectory, shellWorkingDirectoryRoom);
        shellResetAfterCommand();
        return;
    }
    upperCaseTokens(&tokens);
    shellHistoryAdd(CommandLine.text);
    echoCommand();
    dispatch(tokens, savedDirectory, sizeof savedDirectory);
    changeDriveAndDirectory(savedDirectory);
    shellResetAfterCommand();
}
