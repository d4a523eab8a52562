#include "desktop/menus/launch.h"

#include "desktop/menus/batch_text.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/messages.h"
#include "console/paths.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pick_list.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"
#include "desktop/filemgr/picker.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/handoff.h"
#include "desktop/menus/menu_window.h"
#include "desktop/settings/locks.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

char PreparedCommand[commandBufferSize];
char ShellCommandLine[commandBufferSize];

namespace {

constexpr int formArgument = 9;
constexpr int argumentHelpTopic = 33;
constexpr int valueLength = 43;
constexpr int shellLineLimit = 126;

struct PickerLetter {
    char letter;
    int mode;
};
// Resolved in this order.
constexpr PickerLetter pickerLetters[] = {{'a', pickDrive},    {'d', pickDirectory},      {'e', pickFile},
                                          {'f', pickFileOrName}, {'E', pickFileHere},      {'F', pickNameOrFileHere},
                                          {'p', pickName}};

const char* definitionText(int offset) { return offset > 0 ? CurrentDefinition->text + offset : nullptr; }

// Replaces the picker letters found in text; context is the argument
// (1..9) whose stored picker directory may give the start, or 0.
int resolvePickerLetters(int mode, int context, char* text, const char* workingDirectory) {
    for (const PickerLetter& p : pickerLetters) {
        char token[3] = {'%', p.letter, 0};
        if (std::strstr(text, token) == nullptr) continue;
        char path[dosMaxPath + 1];
        char name[dosMaxPath + 1] = "";
        const char* start = workingDirectory;
        setPickerSearchSpec(nullptr);
        if (mode == launchMenuEntry && context > 0) {
            const char* stored = definitionText(CurrentDefinition->pickerDirectoryOffset[context - 1]);
            if (stored != nullptr && stored[0] != 0) {
                start = stored;
                setPickerSearchSpec(definitionText(CurrentDefinition->searchSpecOffset[context - 1]));
            }
        }
        std::snprintf(path, sizeof path, "%s", start);
        dosSnapshotEnd();  // the user picks while anything may change
        int chosen = runPicker(p.mode, path, name);
        dosSnapshotBegin();
        setPickerSearchSpec(nullptr);
        redrawUnderDialogs();
        // The picker leaves its image behind: cancelled, the desktop is
        // copied whole at once instead of with the next dialog.
        if (!chosen) {
            RedrawLevel = redrawAll;
            return 0;
        }
        char value[2 * dosMaxPath + 2];
        switch (p.letter) {
        case 'a':
        case 'd':
            std::snprintf(value, sizeof value, "%s", path);
            break;
        case 'e':
        case 'f': {
            size_t n = std::strlen(path);
            std::snprintf(value, sizeof value, "%s%s%s", path, (n > 0 && path[n - 1] == '\\') ? "" : "\\", name);
            break;
        }
        default:
            std::snprintf(value, sizeof value, "%s", name);
            break;
        }
        replaceToken(text, commandBufferSize, token, value);
    }
    return 1;
}

// A list line "description"value yields the value after the second quote.
const char* valueOfLine(const char* line) {
    if (line[0] != '"') return line;
    const char* second = std::strchr(line + 1, '"');
    return second != nullptr ? second + 1 : line;
}

int resolveArgument(int mode, int n, char* text) {
    char token[3] = {'%', static_cast<char>('0' + n), 0};
    if (std::strstr(text, token) == nullptr) return 1;
    char value[commandBufferSize];
    const char* values = mode == launchMenuEntry ? definitionText(CurrentDefinition->valuesOffset[n - 1]) : nullptr;
    if (values != nullptr) {
        static char listText[definitionTextSize];
        std::snprintf(listText, sizeof listText, "%s", values);
        int line = 0;
        if (countLines(listText) > 1) {
            const char* prompt = definitionText(CurrentDefinition->promptOffset[n - 1]);
            dosSnapshotEnd();
            line = pickFromList(prompt ? prompt : "", listText, argumentHelpTopic);
            dosSnapshotBegin();
            if (line < 0) return 0;
        }
        char chosen[commandBufferSize];
        lineOfText(listText, line, chosen, sizeof chosen);
        std::snprintf(value, sizeof value, "%s", valueOfLine(chosen));
    } else {
        char title[96];
        if (mode == launchMenuEntry) {
            const char* prompt = definitionText(CurrentDefinition->promptOffset[n - 1]);
            std::snprintf(title, sizeof title, "%s", prompt ? prompt : "");
        } else {
            std::snprintf(title, sizeof title, "Enter value for argument %%%d", n);
        }
        char typed[valueLength + 8] = "";
        setTitleLine(formArgument, 0, title);
        setTitleLine(formArgument, 1, nullptr);
        setFieldText(formFields(formArgument), typed);
        dosSnapshotEnd();
        int answer = runDialog(formArgument, argumentHelpTopic);
        dosSnapshotBegin();
        if (answer != 1) return 0;
        typed[valueLength] = 0;
        std::snprintf(value, sizeof value, "%s", typed);
    }
    replaceToken(text, commandBufferSize, token, value);
    return 1;
}

bool lockedAgainstLaunch(int mode) {
    if (mode >= launchShellChecked || !Settings->desktopLocked) return false;
    if (!anyWindowInUse() || !focusedWindow().lockFlag || Settings->password[0] == 0) return false;
    return askPassword() != 1;
}

// vcom runs what the desktop leaves behind. Started straight from a shell
// there is no interpreter to read the stuffed keys: the desktop becomes
// one. VESK_VCOM names it; else it lies next to the desktop or on PATH.
// VESK_LAUNCH tells it that this very process wrote $zq.bat for it.
[[noreturn]] void continueInInterpreter() {
    const char* vcom = std::getenv("VESK_VCOM");
    char path[4096];
    if (vcom == nullptr || *vcom == 0) {
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 6);
        if (n > 0) {
            path[n] = 0;
            char* slash = std::strrchr(path, '/');
            if (slash != nullptr) std::strcpy(slash + 1, "vcom");
            vcom = path;
        } else {
            vcom = "vcom";
        }
    }
    char token[32];
    std::snprintf(token, sizeof token, "%d run direct", static_cast<int>(getpid()));
    setenv("VESK_LAUNCH", token, 1);
    // A Ctrl-C typed meanwhile is dropped; vcom handles the next one.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    char arg0[] = "vcom", arg1[] = "/c", arg2[] = "$zq";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    execv(vcom, argv);
    execvp("vcom", argv);
    std::fprintf(stderr, "vesk: cannot start the command interpreter vcom to run the program\n");
    std::exit(1);
}

void refuseTooLong(const char* line) {
    char text[80];
    std::snprintf(text, sizeof text, "Too long to run (%d characters): %.30s...", static_cast<int>(std::strlen(line)),
                  line);
    showMessageText(text);
}

constexpr const char* cannotHandOver = "Cannot hand the program over to the command interpreter: nothing was started";

// The directory the batch changes to, as DOS reads its lines: the drive
// (the home directory's when none is named), then the path from its root.
void batchDirectory(const char* directory, char* out, size_t size) {
    char drive = HomeDirectory[0];
    const char* rest = directory;
    if (directory[0] != 0 && directory[1] == ':') {
        drive = directory[0];
        rest = directory + 2;
    }
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    std::snprintf(out, size, "%c:%s%s", drive, rest[0] == '\\' ? "" : "\\", rest);
}

// A working directory the batch cannot enter leaves the commands running
// where the batch stands, the home directory with the desktop's own
// files: such a launch starts nothing.
bool workingDirectoryGone(const char* directory) {
    if (directory[0] == 0) return false;
    char path[dosMaxPath + 8];
    batchDirectory(directory, path, sizeof path);
    char remembered[dosMaxPath + 4] = "";
    char current[dosMaxCurrentDir];
    if (dosGetCurrentDir(0, current) == dosOk)
        std::snprintf(remembered, sizeof remembered, "%c:\\%s", 'A' + dosGetDrive(), current);
    bool entered = changeDriveAndDirectory(path) == 0 && dosChangeDir(".") == dosOk;
    if (remembered[0]) changeDriveAndDirectory(remembered);
    if (entered) return false;
    for (char* p = path; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    char text[dosMaxPath + 48];
    std::snprintf(text, sizeof text, "Cannot change to %s: nothing was started", path);
    showMessageText(text);
    return true;
}

}  // namespace

namespace {

// Every file of the hand-off, written before anything is given up: after
// a failure (said in the message line) the desktop goes on, with nothing
// started. 0, or -1.
int writeHandOff(const char* text, const char* directory, const char* comspec) {
    static char batch[commandBufferSize * 2];
    composeCommandBatch(text, directory, ReturnMode != 0, comspec, HomeDirectory, batch, sizeof batch);
    if (writeCommandBatch(batch) != 0) {
        showMessageText("Cannot write $zq.bat in the home directory: nothing was started");
        return -1;
    }
    if (writeRestartBatch() != 0) {
        showMessageText("Cannot write $vesk.bat in the home directory: nothing was started");
        return -1;
    }
    int kept = beforeLaunchDuties();
    saveSettingsAndWindows();
    if (!kept) {
        // Unsaved work that could not be kept: nothing is started.
        showMessage(messageSaveError);
        return -1;
    }
    if (!ReturnMode) {
        const uint16_t keys[4] = {0x0524, 0x2C7A, 0x1071, 0x1C0D};  // "$zq" and Enter
        if (stuffKeys(keys, 4) < 0) {
            showMessageText(cannotHandOver);
            return -1;
        }
    }
    // With the interpreter's channel the launch is said there as the very
    // last act (sayLaunchOnChannel); Ctrl-C is held back from here on all
    // the same.
    if (pcHandOffChannelOpen()) {
        holdInterruptsForHandOver();
        return 0;
    }
    if (dosPublishCurrentDirectories() < 0 || announceLaunchExit(true) != 0) {
        showMessageText(cannotHandOver);
        return -1;
    }
    return 0;
}

// The current directories and the launch token in one message on the
// interpreter's channel; should that fail, in their files.
void sayLaunchOnChannel() {
    char directories[2048];
    dosCurrentDirectoriesText(directories, sizeof directories);
    if (pcSendLaunch(directories) == 0) return;
    dosPublishCurrentDirectories();
    pcWriteLaunchToken(true);
}

}  // namespace

namespace {

void handOffSteps(int mode, const char* text, const char* directory) {
    if (workingDirectoryGone(directory)) return;
    if (changeDriveAndDirectory(HomeDirectory) != 0) {
        showMessage(messageNoMenuDirectory);
        return;
    }
    // DOS cuts a batch line at 127 characters: a command cut short could
    // do something else entirely (remove a shorter path), so none runs.
    const char* comspec = dosGetEnv("COMSPEC");
    static char longLine[commandBufferSize];
    if (findLineTooLong(text, comspec, longLine, sizeof longLine)) {
        refuseTooLong(longLine);
        return;
    }
    // The process is about to end: the kernel's slow release of the
    // directory watches goes on beside the writing.
    dosEndWatching();
    if (writeHandOff(text, directory, comspec) != 0) {
        dosResumeWatching();
        return;
    }
    bool direct = dosGetEnv("VESK_PC") == nullptr;
    if (!ReturnMode && direct) {
        // This process becomes the interpreter, which finds the signals
        // as they were before the console.
        stopConsole();
        continueInInterpreter();
    }
    // This process ends from here on.
    stopConsoleForExit();
    if (ReturnMode && mode > launchPrepared) {
        int shell = -1;
        for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++)
            if (WindowTable[s].kind == kindDosShell) shell = s;
        if (shell >= 0) restoreDosScreen(WindowTable[shell].kindWord3);
    }
    // Everything is written and handed over (the current directories
    // too): nothing is left for the exit handlers but time.
    std::fflush(nullptr);
    if (pcHandOffChannelOpen()) sayLaunchOnChannel();
    _exit(0);
}

}  // namespace

void handOff(int mode, const char* text, const char* directory) {
    // Every file of the hand-off is in the home directory, which is read
    // once for all of them rather than once for each.
    bool own = !dosSnapshotOpen();
    if (own) dosSnapshotBegin();
    handOffSteps(mode, text, directory);
    if (own) dosSnapshotEnd();
}

namespace {

int launchSteps(int mode) {
    static char text[commandBufferSize];
    std::memset(text, 0, sizeof text);
    char directory[dosMaxPath + 1] = "";
    if (mode == launchMenuEntry) {
        const WindowRecord& w = focusedWindow();
        const MenuEntry& e = EntryTable[firstEntryOfWindow(w.id) + w.kindWord1];
        readEntryDefinition(CurrentDefinition, e.length, e.offset);
        // The commands are the first text of the definition's text area.
        std::snprintf(text, sizeof text, "%.*s", commandBufferSize - 1, CurrentDefinition->text);
        std::snprintf(directory, sizeof directory, "%s", CurrentDefinition->directory);
    } else if (mode == launchPrepared) {
        std::snprintf(text, sizeof text, "%s", PreparedCommand);
        std::snprintf(directory, sizeof directory, "%s", Settings->fileManagerPath);
    } else {
        std::snprintf(text, sizeof text, "%s", ShellCommandLine);
        std::snprintf(directory, sizeof directory, "%s", Settings->ShellWorkingDirectory);
    }
    if (!resolvePickerLetters(mode, 0, text, directory)) return 0;
    for (int n = 1; n <= argumentCount; n++) {
        if (!resolveArgument(mode, n, text)) return 0;
        if (!resolvePickerLetters(mode, n, text, directory)) return 0;
    }
    if (mode < launchShell) {
        handOff(mode, text, directory);
        return 0;
    }
    // The shell's line is cut at 126 characters: a command is not.
    if (static_cast<int>(std::strlen(text)) > shellLineLimit) {
        if (!onlyEchoesOrChangesDirectory(text)) {
            refuseTooLong(text);
            return 0;
        }
        text[shellLineLimit] = 0;
    }
    std::snprintf(ShellCommandLine, sizeof ShellCommandLine, "%s", text);
    return 1;
}

}  // namespace

int launch(int mode) {
    if (lockedAgainstLaunch(mode)) return 0;
    // The entry, the pickers' starting points and the hand-off read the
    // same few directories: each once, but afresh after every dialog.
    dosSnapshotBegin();
    int result = launchSteps(mode);
    dosSnapshotEnd();
    return result;
}
