// On DOS the current drive and directories belong to the system: a
// program that changes them (the desktop goes to its home directory before
// it ends) leaves the command interpreter there. Here each process has its
// own, so a program leaves them in the PC state directory for the
// interpreter that started it:
//   $VESK_PC/curdir   lines "X:\DIR", one per drive, the current drive first.
// It is written anew and renamed over the old one, so a failed write
// leaves the last good one.
#include "platform/dos/dos.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool handoffPath(char* out, size_t outSize) {
    const char* dir = std::getenv("VESK_PC");
    if (dir == nullptr || dir[0] != '/') return false;
    return std::snprintf(out, outSize, "%s/curdir", dir) < static_cast<int>(outSize);
}

}  // namespace

size_t dosCurrentDirectoriesText(char* text, size_t size) {
    size_t used = 0;
    if (size == 0) return 0;
    text[0] = 0;
    int current = dosGetDrive();
    for (int pass = 0; pass < 2; pass++) {
        for (int d = 0; d < 26; d++) {
            if ((pass == 0) != (d == current) || !dosDriveExists(d)) continue;
            char dir[dosMaxCurrentDir];
            if (dosGetCurrentDir(d + 1, dir) != dosOk) continue;
            int w = std::snprintf(text + used, size - used, "%c:\\%s\n", 'A' + d, dir);
            if (w > 0 && static_cast<size_t>(w) < size - used) used += static_cast<size_t>(w);
            text[used] = 0;
        }
    }
    return used;
}

int dosPublishCurrentDirectories() {
    char path[4096];
    if (!handoffPath(path, sizeof path)) return 1;
    char text[2048];
    size_t used = dosCurrentDirectoriesText(text, sizeof text);
    char temp[4096 + 8];
    std::snprintf(temp, sizeof temp, "%s.new", path);
    int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    bool ok = true;
    for (size_t done = 0; done < used && ok;) {
        ssize_t w = write(fd, text + done, used - done);
        if (w < 0 && errno == EINTR) continue;
        ok = w > 0;
        if (ok) done += static_cast<size_t>(w);
    }
    // A full disk may only tell at the close.
    if (close(fd) != 0) ok = false;
    if (ok && rename(temp, path) == 0) return 0;
    unlink(temp);
    return -1;
}
