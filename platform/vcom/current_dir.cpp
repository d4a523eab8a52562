// On DOS the current drive and directories belong to the system: a
// program that changes them (the desktop goes to its home directory before
// it ends) leaves the interpreter there. Here each process has its own, so
// a program says where it left the system in the PC state directory:
//   $VESK_PC/curdir   lines "X:\DIR", one per drive; the first line is
//                     the current drive.
// We take that over after each program (what was there before it started
// is stale and goes), and write ours when we end, for an interpreter that
// started us. A desktop with a hand-off channel says the same lines there.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace {

bool handoffPath(char* out, size_t outSize) {
    const char* dir = std::getenv("VESK_PC");
    if (dir == nullptr || dir[0] != '/') return false;
    return std::snprintf(out, outSize, "%s/curdir", dir) < static_cast<int>(outSize);
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void forgetProgramDirectory() {
    char path[vcomPathMax];
    if (handoffPath(path, sizeof path)) unlink(path);
}

namespace {

void adoptDirectories(char* text) {
    int currentDrive = -1;
    char* save = nullptr;
    for (char* line = strtok_r(text, "\r\n", &save); line != nullptr; line = strtok_r(nullptr, "\r\n", &save)) {
        char letter = upper(line[0]);
        if (letter < 'A' || letter > 'Z' || line[1] != ':' || !dosDriveExists(letter - 'A')) continue;
        if (currentDrive < 0) currentDrive = letter - 'A';
        // Where the drive already is needs no change (the desktop ends
        // where it started); a directory that went away meanwhile leaves
        // that drive as it was.
        char here[dosMaxCurrentDir + 4];
        char dir[dosMaxCurrentDir];
        bool same = dosGetCurrentDir(letter - 'A' + 1, dir) == dosOk &&
                    std::snprintf(here, sizeof here, "%c:\\%s", letter, dir) > 0 && strcasecmp(here, line) == 0;
        if (line[2] != 0 && !same) dosChangeDir(line);
    }
    if (currentDrive >= 0) dosSetDrive(currentDrive);
}

}  // namespace

void adoptProgramDirectory() {
    char text[2048];
    // A desktop that said its launch on the channel left no file.
    if (const char* said = handOffMessage()) {
        const char* lines = std::strchr(said, '\n');
        std::snprintf(text, sizeof text, "%s", lines != nullptr ? lines + 1 : "");
        adoptDirectories(text);
        return;
    }
    char path[vcomPathMax];
    if (!handoffPath(path, sizeof path)) return;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    unlink(path);
    if (n <= 0) return;
    text[n] = 0;
    adoptDirectories(text);
}

void publishDirectory() { dosPublishCurrentDirectories(); }
