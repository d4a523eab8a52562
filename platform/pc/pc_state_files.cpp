// Files of the PC state directory ($VESK_PC) that carry the hand-off to
// the command interpreter: each is written as a new file put in the old
// one's place in one step, every write and the close checked, so a full
// disk or a failed write leaves the previous file whole and the caller
// knows. They are read back at once and mean nothing after a power cut:
// the new file swaps places with the old, which is then deleted, rather
// than being renamed over it, a rename ext4 makes wait for a flush.
#include "platform/pc/pc_state.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool pcStatePath(const char* name, char* out, size_t size) {
    if (pc.settings.stateDirectory[0] == 0) return false;
    return std::snprintf(out, size, "%s/%s", pc.settings.stateDirectory, name) < static_cast<int>(size);
}

int pcWriteStateFile(const char* name, const void* bytes, size_t length) {
    char path[300], temporary[310];
    if (!pcStatePath(name, path, sizeof path)) return 1;
    std::snprintf(temporary, sizeof temporary, "%s.new", path);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const char* p = static_cast<const char*>(bytes);
    bool ok = true;
    for (size_t done = 0; done < length && ok;) {
        ssize_t n = write(fd, p + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) ok = false;
    if (ok && renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_EXCHANGE) == 0) {
        unlink(temporary);
        return 0;
    }
    // No old file to swap with (the interpreter took it), or a file
    // system that cannot exchange.
    if (ok && rename(temporary, path) == 0) return 0;
    unlink(temporary);
    return -1;
}

int pcWriteLaunchToken(bool runBatch) {
    char text[32];
    // "direct": the desktop draws on the alternate screen and saves what it
    // writes on the DOS screen itself, so its restart may have the
    // terminal without a relay in between.
    int n = std::snprintf(text, sizeof text, "%d %s\n", static_cast<int>(getpid()), runBatch ? "run direct" : "stop");
    return pcWriteStateFile("launch", text, static_cast<size_t>(n));
}
