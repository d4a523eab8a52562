// From the host world to DOS: the drive whose root covers a host path
// most closely, and the DOS names (aliases included) of its components.
#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vdos {

// Lexical clean-up of an absolute path: no "//", "." or "..".
static bool normalizeHostPath(const char* path, char* out, size_t outSize) {
    size_t o = 0;
    const char* p = path;
    if (outSize < 2) return false;
    out[o++] = '/';
    while (*p) {
        while (*p == '/') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != '/') ++p;
        size_t length = static_cast<size_t>(p - start);
        if (length == 1 && start[0] == '.') continue;
        // ".." drops the last name and the separator before it: "/a/b" shrinks to "/a/", then to
        // "/a". At the root o stays 1, so extra ".." parts change nothing and the leading slash
        // remains.
        if (length == 2 && start[0] == '.' && start[1] == '.') {
            while (o > 1 && out[o - 1] != '/') --o;
            if (o > 1) --o;
            continue;
        }
        if (o > 1) out[o++] = '/';
        // The + 1 keeps a byte in reserve after each name, so the next separator or the closing
        // zero can be written without a check of its own.
        if (o + length + 1 > outSize) return false;
        memcpy(out + o, start, length);
        o += length;
    }
    out[o] = 0;
    return true;
}

// Canonical absolute form, symbolic links resolved as far as the path
// exists, so that it compares with the drive roots.
static bool canonicalHostPath(const char* hostPath, char* out, size_t outSize) {
    char joined[hostPathSize];
    if (hostPath[0] == '/') {
        if (snprintf(joined, sizeof joined, "%s", hostPath) >= static_cast<int>(sizeof joined)) return false;
    } else {
        char cwd[hostPathSize];
        if (!getcwd(cwd, sizeof cwd)) return false;
        if (snprintf(joined, sizeof joined, "%s/%s", cwd, hostPath) >= static_cast<int>(sizeof joined))
            return false;
    }
    char lexical[hostPathSize];
    if (!normalizeHostPath(joined, lexical, sizeof lexical)) return false;
    char real[PATH_MAX];
    // realpath fails unless the whole path exists, hence the second try below with the last name
    // cut off.
    if (realpath(lexical, real)) return snprintf(out, outSize, "%s", real) < static_cast<int>(outSize);
    // Not there (yet): resolve the parent and keep the last name.
    char* slash = strrchr(lexical, '/');
    if (slash && slash != lexical) {
        *slash = 0;
        // When the parent resolves to "/" it is replaced by an empty string, or the result would
        // start with "//".
        if (realpath(lexical, real))
            return snprintf(out, outSize, "%s/%s", strcmp(real, "/") == 0 ? "" : real, slash + 1) <
                   static_cast<int>(outSize);
        *slash = '/';
    }
    // Reached for a missing name directly under "/", or when the parent does not resolve either.
    return snprintf(out, outSize, "%s", lexical) < static_cast<int>(outSize);
}

// Gives the length of the match, 0 for none, so the caller can compare roots. The character after
// the match must end the path or be a slash: "/srv/data" covers "/srv/data/x" but not
// "/srv/database".
static size_t rootCovers(const char* root, const char* path) {
    size_t length = strlen(root);
    if (strcmp(root, "/") == 0) return 1;
    if (strncmp(root, path, length) != 0) return 0;
    if (path[length] != 0 && path[length] != '/') return 0;
    return length;
}

// The DOS name of one existing host name in a directory, or of a name
// that does not exist yet when it is valid 8.3 already.
static bool dosNameOf(const char* hostDir, const char* hostName, bool mayBeMissing, char* dosName) {
    int slot;
    if (openListing(hostDir, &slot) == 0) {
        const Listing& listing = listings[slot];
        int found = findHostName(listing, hostName);
        if (found >= 0) {
            memcpy(dosName, listing.entries[found].dosName, dosNameSize);
            // A listed entry with an empty DOS name cannot be reached from DOS and counts as a
            // failure.
            return dosName[0] != 0;
        }
        return mayBeMissing && shortHostName(hostName, dosName);
    }
    return shortHostName(hostName, dosName);
}

// Returns dosOk with *complete false when the path is too deep or too long. Then out and host both
// describe the deepest ancestor that fits, which is enough for choosing a current directory.
int hostToDosPath(const char* hostPath, int maxDirLength, DosPath* out, bool* complete, char* host,
                  size_t hostSize) {
    char path[hostPathSize];
    *complete = false;
    if (!hostPath || !*hostPath || !canonicalHostPath(hostPath, path, sizeof path)) return dosErrPathNotFound;
    int best = -1;
    size_t bestLength = 0;
    for (int d = 0; d < driveCount; ++d) {
        if (!drives[d].present) continue;
        size_t covered = rootCovers(drives[d].hostRoot, path);
        // Strictly greater, so of two drives with the same root the lower letter wins.
        if (covered > bestLength) {
            best = d;
            bestLength = covered;
        }
    }
    if (best < 0) return dosErrPathNotFound;
    out->drive = best;
    out->count = 0;
    out->trailingSeparator = false;
    if (snprintf(host, hostSize, "%s", drives[best].hostRoot) >= static_cast<int>(hostSize))
        return dosErrPathNotFound;

    const char* p = path + bestLength;
    size_t dirLength = 0;
    while (*p) {
        while (*p == '/') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != '/') ++p;
        char hostName[256];
        size_t length = static_cast<size_t>(p - start);
        if (length >= sizeof hostName) return dosErrPathNotFound;
        memcpy(hostName, start, length);
        hostName[length] = 0;
        // Looks past trailing slashes: only the last component may be missing from its directory.
        const char* rest = p;
        while (*rest == '/') ++rest;
        char dosName[dosNameSize];
        if (!dosNameOf(host, hostName, *rest == 0, dosName)) return dosErrPathNotFound;
        // Counts one separator between names, none before the first: "WORK" gives 4, "WORK\NOTES"
        // 4 + 1 + 5 = 10.
        size_t grown = dirLength + (out->count > 0 ? 1 : 0) + strlen(dosName);
        // Tested before out or host changes, so the two stay in step.
        if (out->count == maxDosComponents || grown > static_cast<size_t>(maxDirLength)) return dosOk;
        memcpy(out->parts[out->count++], dosName, dosNameSize);
        dirLength = grown;
        // host grows by the real name, not the alias, because the next round lists that directory.
        if (!appendHostName(host, hostSize, hostName)) return dosErrPathNotFound;
    }
    *complete = true;
    return dosOk;
}

}  // namespace vdos

using namespace vdos;

int dosFromHostPath(const char* hostPath, char* out, size_t outSize) {
    DosPath path;
    bool complete;
    char host[hostPathSize];
    // "X:\" and the rest must stay below DOS's 80 characters.
    int rc = hostToDosPath(hostPath, dosMaxPath - 4, &path, &complete, host, sizeof host);
    if (rc != dosOk) return rc;
    // An incomplete result names an ancestor, not the file asked for, so it is refused here.
    if (!complete || !formatDosPath(path, path.count, out, outSize)) return dosErrPathNotFound;
    return dosOk;
}
