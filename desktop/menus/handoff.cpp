#include "desktop/menus/handoff.h"

#include "console/dos_stream.h"
#include "console/guarded_files.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "platform/dos/dos.h"

#include "platform/pc/pc.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// A batch file's bytes as they go to the disk.
char batchBytes[16384];

// Batch files are DOS text: CR LF for every line end. The bytes go to
// batchBytes; -1 when they do not fit.
int toDosBytes(const char* text, uint32_t* size) {
    *size = 0;
    for (const char* p = text; *p != 0; p++) {
        if (*size + 2 > sizeof batchBytes) return -1;
        if (*p == '\n') batchBytes[(*size)++] = '\r';
        batchBytes[(*size)++] = *p;
    }
    return 0;
}

// The whole new text replaces the old in one step, so no failure leaves
// half a file; the interpreter reads it at once, so no flush is waited for.
int writeDosText(const char* path, const char* text) {
    uint32_t size;
    if (toDosBytes(text, &size) != 0) return -1;
    int handle = guardedReplaceBeginQuick(path, size);
    if (handle < 0) return -1;
    uint32_t done = 0;
    if (dosWrite(handle, batchBytes, size, &done) != dosOk || done != size) {
        guardedReplaceAbandon(handle);
        return -1;
    }
    return guardedReplaceCommit(handle);
}

// The command batch is written over in place, at a fraction of the cost
// of a fresh file and its rename: the interpreter runs it only when told
// so after this write, so one cut short by a failure or a crash is never
// run. Not cut to nothing first: ext4 would flush it at the close.
int overwriteDosText(const char* path, const char* text) {
    uint32_t size;
    if (toDosBytes(text, &size) != 0) return -1;
    int handle = guardedOpenWrite(path, fileWrite | fileCreate | fileBinary, filePermitReadWrite);
    if (handle < 0) return -1;
    uint32_t done = 0, cut = 0;
    int64_t end = -1, here = -1;
    // A batch as long as the last one (the same entry run again) needs
    // no cut, which costs more than the write.
    bool written = dosWrite(handle, batchBytes, size, &done) == dosOk && done == size &&
                   dosSeek(handle, 0, dosSeekEnd, &end) == dosOk &&
                   (end == size || (dosSeek(handle, size, dosSeekSet, &here) == dosOk &&
                                    dosWrite(handle, batchBytes, 0, &cut) == dosOk));
    bool closed = dosClose(handle) == dosOk;
    return written && closed ? 0 : -1;
}

void homePath(const char* name, char* out, size_t size) {
    size_t n = std::strlen(HomeDirectory);
    const char* separator = (n > 0 && HomeDirectory[n - 1] == '\\') ? "" : "\\";
    std::snprintf(out, size, "%s%s%s", HomeDirectory, separator, name);
}

void changeToHomeDirectory() { changeDriveAndDirectory(HomeDirectory); }

}  // namespace

int writeCommandBatch(const char* text) { return overwriteDosText("$zq.bat", text); }

namespace {

constexpr char restartText[] = "@echo off\nvesk -\n$zq.bat\n";
constexpr char restartBytes[] = "@echo off\r\nvesk -\r\n$zq.bat\r\n";

// The restart batch is there exactly as written (nothing more).
bool restartBatchIntact(const char* path) {
    DosStream* stream = guardedOpenStream(path, "rb");
    if (stream == nullptr) return false;
    char bytes[sizeof restartBytes + 1];
    int32_t got = streamRead(stream, bytes, sizeof bytes);
    streamClose(stream);
    return got == static_cast<int32_t>(sizeof restartBytes - 1) &&
           std::memcmp(bytes, restartBytes, sizeof restartBytes - 1) == 0;
}

}  // namespace

int writeRestartBatch() {
    char path[dosMaxPath + 16];
    homePath("$vesk.bat", path, sizeof path);
    // Read back at every launch and written again unless it is whole: a
    // damaged or empty one is mended, an intact one costs no write.
    if (restartBatchIntact(path)) return 0;
    return writeDosText(path, restartText);
}

int writeClosingBatch() {
    changeToHomeDirectory();
    const char* shell = Settings->ShellWorkingDirectory;
    char drive = static_cast<char>('A' + dosGetDrive());
    if (std::isalpha(static_cast<unsigned char>(shell[0])) && shell[1] == ':')
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(shell[0])));
    char text[200];
    std::snprintf(text, sizeof text, "@echo off\n%s%c:\ncd %s\n", ReturnMode ? "" : "cls\n", drive, shell);
    return writeCommandBatch(text);
}

namespace {

sigset_t interruptSignals() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGQUIT);
    return interrupts;
}

}  // namespace

void holdInterruptsForHandOver() {
    // Ctrl-C typed while the interpreter takes over must not end the
    // desktop half way (the console gives the key back to the terminal
    // as a signal); the interpreter takes it over blocked and ignored.
    sigset_t interrupts = interruptSignals();
    sigprocmask(SIG_BLOCK, &interrupts, nullptr);
}

int announceLaunchExit(bool runBatch) {
    holdInterruptsForHandOver();
    if (pcWriteLaunchToken(runBatch) >= 0) return 0;
    sigset_t interrupts = interruptSignals();
    sigprocmask(SIG_UNBLOCK, &interrupts, nullptr);
    return -1;
}

void handOffClosingBatch() {
    if (writeClosingBatch() == 0) {
        announceLaunchExit(true);
        return;
    }
    std::fputs("Vesk could not write $zq.bat in its home directory (is the disk full?): the DOS prompt "
               "stays where it is.\n",
               stderr);
    announceLaunchExit(false);
}
