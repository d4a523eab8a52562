// The emulated PC's state shared by the programs of one session (keyboard
// buffer, DOS screen) lives in the directory VESK_PC names. Without one we
// make a private directory for our children and remove it at the end.
//
// The private directory is named vesk-pc-PID-XXXXXX after the interpreter
// that made it. An interpreter killed outright (SIGKILL) cannot remove its
// own, so every start first removes those of ours whose interpreter is
// gone: no kill leaves litter behind for longer than the next start.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char privateDirectory[256];
bool madePrivate = false;
constexpr char prefix[] = "vesk-pc-";

bool usableBase(const char* base) {
    struct stat st;
    return base != nullptr && base[0] == '/' && std::strlen(base) < 200 && stat(base, &st) == 0 &&
           S_ISDIR(st.st_mode) && access(base, W_OK | X_OK) == 0;
}

// Removes the files in a directory (the state files: no subdirectories)
// and the directory, without following links.
void removeStateDirectory(int baseFd, const char* name) {
    int fd = openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0) {
        if (DIR* dir = fdopendir(fd)) {
            while (dirent* e = readdir(dir)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                unlinkat(dirfd(dir), e->d_name, 0);
            }
            closedir(dir);
        } else {
            close(fd);
        }
    }
    unlinkat(baseFd, name, AT_REMOVEDIR);
}

// The interpreter named in a private directory's name, or 0 when the name
// is not of that form.
pid_t ownerOf(const char* name) {
    if (std::strncmp(name, prefix, sizeof prefix - 1) != 0) return 0;
    char* end = nullptr;
    long pid = std::strtol(name + sizeof prefix - 1, &end, 10);
    if (pid <= 0 || end == nullptr || *end != '-') return 0;
    return static_cast<pid_t>(pid);
}

// A directory of ours whose interpreter no longer runs is a leftover.
void removeLeftovers(const char* base) {
    int baseFd = open(base, O_RDONLY | O_DIRECTORY);
    if (baseFd < 0) return;
    DIR* dir = fdopendir(baseFd);
    if (dir == nullptr) {
        close(baseFd);
        return;
    }
    while (dirent* e = readdir(dir)) {
        pid_t owner = ownerOf(e->d_name);
        if (owner == 0) continue;
        struct stat st;
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;
        removeStateDirectory(dirfd(dir), e->d_name);
    }
    closedir(dir);
}

}  // namespace

int stateDirPrepare(char* error, size_t errorSize) {
    const char* given = std::getenv("VESK_PC");
    if (given != nullptr && given[0] != 0) return 0;
    const char* bases[] = {std::getenv("XDG_RUNTIME_DIR"), "/tmp"};
    for (const char* base : bases) {
        if (!usableBase(base)) continue;
        removeLeftovers(base);
        std::snprintf(privateDirectory, sizeof privateDirectory, "%s/%s%ld-XXXXXX", base, prefix,
                      static_cast<long>(getpid()));
        if (mkdtemp(privateDirectory) == nullptr) continue;
        madePrivate = true;
        setenv("VESK_PC", privateDirectory, 1);
        return 0;
    }
    std::snprintf(error, errorSize, "no directory for the PC state (VESK_PC unset, and neither $XDG_RUNTIME_DIR nor /tmp is writable)");
    return -1;
}

void stateDirCleanup() {
    if (!madePrivate) return;
    madePrivate = false;
    removeStateDirectory(AT_FDCWD, privateDirectory);
}
