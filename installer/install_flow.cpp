/*
 * Checks the surroundings, asks the questions into one Installation record and then carries the
 * installation out from that record. The target is not touched until the last question is
 * answered. install then copies the distribution, writes zq.bat, optionally copies it to a PATH
 * directory and adds to autoexec, and at the end starts Windows. Before the screen is taken,
 * errors go to the plain streams and runInstaller returns 1; after that, an early end goes through
 * endInstaller, which gives the terminal back first.
 */
#include "installer/install_flow.h"

#include "console/dialog.h"
#include "console/guarded_files.h"
#include "console/input.h"
#include "console/paths.h"
#include "installer/distribution_files.h"
#include "installer/install_batch.h"
#include "installer/install_copy.h"
#include "installer/install_dialogs.h"
#include "installer/install_screen.h"
#include "installer/install_target.h"
#include "installer/windows_start.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int pathListSize = 4096;
constexpr int joinedPathSize = 256;

// Filled step by step in runInstaller; install and its helpers take it as const.
struct Installation {
    char source[dosMaxPath + 1];  // where install.exe runs from
    int mediaClass;
    char target[targetPathSize * 2];
    bool autoexec;
    char zqDirectory[dosMaxPath + 1];  // empty: zq.bat goes nowhere else
};

// The screen goes back before the process ends. std::exit also runs the atexit handler that
// publishes the current directories, so leaving early still does that.
[[noreturn]] void endInstaller(int code) {
    stopInstallerScreen();
    std::fflush(stdout);
    std::exit(code);
}

// Until the file is there: the diskette that holds it is asked for; Esc
// ends the installation.
void ensurePresent(const Installation& in, int index) {
    char path[joinedPathSize];
    joinDosPath(path, sizeof path, in.source, DistributionFiles[index].name);
    // A negative result means the file can't be reached yet. Any key but Esc looks again, so a
    // wrong diskette just brings the same request back.
    while (guardedGetAttributes(path) < 0) {
        int diskette = disketteToAsk(in.mediaClass, index);
        // Diskette 2 gives 9 + 2 - 1 = 10, noteInsertDisk2. The three disk messages must stay
        // consecutive, and the diskette number must be from 1 to 3.
        if (showInstallerMessage(noteInsertDisk1 + diskette - 1) == keyEsc) endInstaller(0);
    }
}

// A copy's result is the number of the message that tells it.
static_assert(int{copyCannotAccessSource} == int{noteCannotAccessSource});
static_assert(int{copyCannotCreateDestination} == int{noteCannotCreateDestination});
static_assert(int{copyCannotReadSource} == int{noteCannotReadSource});
static_assert(int{copyCannotWriteDestination} == int{noteCannotWriteDestination});

// A failed copy is the end, with its message.
void copyOrEnd(const char* source, const char* destination) {
    showProgress(source);
    int result = copyFileContents(source, destination);
    // The progress box closes before the result is looked at, because the failure message uses the
    // same form.
    closeProgress();
    if (result == copyDone) return;
    showInstallerMessage(result);
    endInstaller(1);
}

void install(const Installation& in) {
    // When the target is the source directory the files are already in place, so creating and
    // copying are skipped; the batch files are still written.
    if (!sameDirectory(in.target, in.source)) {
        // The result is not looked at, since the directory may exist already. The test that
        // follows decides whether there is a usable target.
        dosMakeDir(in.target);
        if (!isOneDirectory(in.target)) {
            showInstallerMessage(noteCannotCreateTarget);
            endInstaller(0);
        }
        for (int i = 0; i < distributionFileCount; i++) {
            // Asked for each file in turn, so the diskette changes come in the order of the
            // distribution table.
            ensurePresent(in, i);
            char source[joinedPathSize], destination[joinedPathSize];
            joinDosPath(source, sizeof source, in.source, DistributionFiles[i].name);
            joinDosPath(destination, sizeof destination, in.target, DistributionFiles[i].name);
            copyOrEnd(source, destination);
        }
    }
    // From here on the target is the current directory: Windows is started from it, and the user
    // is left in it at the end.
    changeDriveAndDirectory(in.target);
    if (writeStartBatch(in.target) != 0) {
        // Without zq.bat there is no way to start what was copied.
        showInstallerMessage(noteCannotCreateDestination);
        endInstaller(1);
    }
    // Comes after writeStartBatch, because the copy is taken from the zq.bat just written to the
    // target.
    if (in.zqDirectory[0] != 0) {
        char source[joinedPathSize], destination[joinedPathSize];
        joinDosPath(source, sizeof source, in.target, "zq.bat");
        joinDosPath(destination, sizeof destination, in.zqDirectory, "zq.bat");
        copyOrEnd(source, destination);
    }
    // The copy buffer serves as work space here, since the last file copy is over. A failure is
    // reported but doesn't stop the installation.
    if (in.autoexec && addToAutoexec(in.target, reinterpret_cast<char*>(copyBuffer())) != autoexecAdded)
        showInstallerMessage(noteAutoexecFailed);
    showInstallerMessage(noteDosComplete);
    // The closing lines are plain output, so the dialog screen has to be gone before them and
    // before Windows takes the display.
    stopInstallerScreen();

    std::fputs("\nStarting Windows to complete installation ... ", stdout);
    std::fflush(stdout);
    // A failed start only adds a word; the DOS part is complete and its instructions follow either
    // way.
    if (runThroughInterpreter("win wvsetup.exe") != 0) std::fputs("failed", stdout);
    std::fputs("\nType \"ZQ\" to start Vesk for DOS\n\n", stdout);
    std::fputs("\nType \"WIN WVESK\" to start Vesk for Windows\n\n", stdout);
    std::fflush(stdout);
}

// The directory chosen for zq.bat from PATH's, or none.
void chooseZqDirectory(Installation* in) {
    // Cleared first, so that each early return, a failed allocation and Esc in the list all mean
    // "no extra copy".
    in->zqDirectory[0] = 0;
    const char* path = dosGetEnv("PATH");
    if (path == nullptr) return;
    char* lines = static_cast<char*>(std::malloc(pathListSize));
    if (lines == nullptr) return;
    if (pathListText(path, lines, pathListSize) == 0) {
        int chosen = pickLine("Copy zq.bat to which dir?", lines);
        // The index counts lines of this same text, so the line is fetched before the buffer is
        // freed.
        if (chosen >= 0) lineOfText(lines, chosen, in->zqDirectory, sizeof in->zqDirectory);
    }
    std::free(lines);
}

}  // namespace

int runInstaller(int argc, char** argv) {
    char error[256];
    if (pcPowerOn(error, sizeof error) != 0 || dosInit(error, sizeof error) != 0) {
        std::fprintf(stderr, "install: %s\n", error);
        return 1;
    }
    // The interpreter that started the installer continues where it left
    // off: in the target directory, where zq.bat is.
    std::atexit([] { dosPublishCurrentDirectories(); });
    Installation in;
    if (sourceDirectoryOf(argc > 0 ? argv[0] : "install.exe", in.source, sizeof in.source) != 0) {
        std::puts("Please run install.exe from the current directory");
        return 1;
    }
    // The name has no path, so this finds the installer only when it lies in the current
    // directory. The attributes let a read-only, hidden or system file match too.
    DosFindData self;
    if (guardedFindFirst("INSTALL.EXE", &self, dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrArchive) != 0) {
        std::puts("Please run install.exe from the current directory");
        return 1;
    }
    if (reserveCopyBuffer() != 0) {
        std::puts("Cannot allocate enough memory to continue");
        return 1;
    }
    // Drive 0 is the default drive. When its free space can't be read, the media class falls back
    // to mediaLarge.
    DosDiskFree room{};
    in.mediaClass = dosDiskFree(0, &room) == dosOk ? mediaClassFromFree(room.freeBytes) : mediaLarge;

    if (startInstallerScreen(error, sizeof error) != 0) {
        std::fprintf(stderr, "install: %s\n", error);
        return 1;
    }
    int windows = askQuestion("Select YES if you are NOT running", "Install from within Windows");
    // No gets an explanation before the end; Abort and Esc leave at once.
    if (windows == answerNo) showInstallerMessage(noteExitWindowsFirst);
    if (windows != answerYes) endInstaller(0);

    // The default answer, edited in place. 48 bytes cover the text field's 44 characters and the
    // closing zero.
    char typed[48] = "C:\\VESK";
    if (!askText("Specify directory to install Vesk", typed)) endInstaller(0);
    // Resolved while the installer's first directory is still current, so a relative name counts
    // from there.
    resolveTarget(typed, in.target, sizeof in.target);

    int autoexec = askQuestion("Start Vesk from autoexec.bat?", "");
    if (autoexec == answerAbort) endInstaller(0);
    in.autoexec = autoexec == answerYes;

    chooseZqDirectory(&in);
    install(in);
    return 0;
}
