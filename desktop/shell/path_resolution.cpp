/*
 * Splits a path argument into a directory and a name by trying to enter directories, then reading
 * back where that led. The whole argument is tried first, then the part before the last backslash,
 * then a drive prefix, and last the current directory. The current directory is therefore both
 * input and side effect: callers set it before and restore it after.
 */
#include "desktop/shell/path_resolution.h"

#include "console/paths.h"
#include "desktop/shell/shell_state.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t longestBareName = 14;

void copyCut(char* out, size_t size, const char* text, size_t length) {
    if (length > size - 1) length = size - 1;
    std::memcpy(out, text, length);
    out[length] = 0;
}

void copyText(char* out, size_t size, const char* text) { copyCut(out, size, text, std::strlen(text)); }

bool startsWithDrive(const char* path) {
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// Correct only directly after a successful directory change, or when the current directory itself
// is meant.
int absolute(ResolvedPath* out) {
    readCurrentPath(out->directory, sizeof out->directory);
    return 0;
}

}  // namespace

int resolvePath(const char* argument, ResolvedPath* out) {
    char path[dosMaxPath];
    copyText(path, sizeof path, argument);
    removeBackslash(path);
    copyText(out->directory, sizeof out->directory, path);
    out->name[0] = 0;
    // A directory wins over a file reading, and its name part stays empty.
    if (changeDriveAndDirectory(path) == 0) return absolute(out);

    const char* slash = std::strrchr(path, '\\');
    if (slash != nullptr) {
        copyText(out->name, sizeof out->name, slash + 1);
        // The directory keeps its backslash until removeBackslash decides,
        // so that "C:\NAME" lies in the root and not in C:'s current one.
        copyCut(out->directory, sizeof out->directory, path, static_cast<size_t>(slash - path) + 1);
        removeBackslash(out->directory);
        if (changeDriveAndDirectory(out->directory) != 0) return 1;
        return absolute(out);
    }
    // The limit counts a drive prefix too: "D:FILENAME.EXT" has exactly 14 characters and passes.
    if (std::strlen(path) > longestBareName) return 1;
    if (startsWithDrive(path)) {
        // "D:A.TXT" splits into "D:" and "A.TXT"; entering "D:" then yields that drive's own
        // current directory.
        copyText(out->name, sizeof out->name, path + 2);
        copyCut(out->directory, sizeof out->directory, path, 2);
        if (changeDriveAndDirectory(out->directory) != 0) return 1;
        return absolute(out);
    }
    copyText(out->name, sizeof out->name, path);
    return absolute(out);
}

void joinPath(const char* directory, const char* name, char* out, int size) {
    size_t n = std::strlen(directory);
    bool needsBackslash = n > 0 && directory[n - 1] != '\\' && directory[n - 1] != ':';
    std::snprintf(out, static_cast<size_t>(size), "%s%s%s", directory, needsBackslash ? "\\" : "",
                  name[0] != 0 ? name : "*.*");
}
