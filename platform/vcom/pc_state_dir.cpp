// The emulated PC's state shared by the programs of one session (keyboard
// buffer, DOS screen) lives in the directory VESK_PC names. Without one we
// make a private directory for our children and remove it at the end.
#include "platform/vcom/vcom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char privateDirectory[256];
bool madePrivate = false;

bool usableBase(const char* base) {
    struct stat st;
    return base != nullptr && base[0] == '/' && std::strlen(base) < 200 && stat(base, &st) == 0 &&
           S_ISDIR(st.st_mode) && access(base, W_OK | X_OK) == 0;
}

}  // namespace

int stateDirPrepare(char* error, size_t errorSize) {
    const char* given = std::getenv("VESK_PC");
    if (given != nullptr && given[0] != 0) return 0;
    const char* bases[] = {std::getenv("XDG_RUNTIME_DIR"), "/tmp"};
    for (const char* base : bases) {
        if (!usableBase(base)) continue;
        std::snprintf(privateDirectory, sizeof privateDirectory, "%s/vesk-pc-XXXXXX", base);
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
    DIR* dir = opendir(privateDirectory);
    if (dir != nullptr) {
        char path[512];
        while (dirent* e = readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            std::snprintf(path, sizeof path, "%s/%s", privateDirectory, e->d_name);
            unlink(path);
        }
        closedir(dir);
    }
    rmdir(privateDirectory);
}
