// DOS paths: the lexical canonical form (drive, current directory, "." and
// "..", 8.3 components, DOS's length limit) and its resolution to a host
// path through the directory listings, aliases and any case included.
#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>

namespace vdos {

// Turns DOS path text into component lists and host paths, and host errno values into DOS error
// codes. parseDosPath builds a DosPath from the text and the drive table alone; walkDirectories
// then maps its components one by one to host names, and resolveDosPath adds the last one, which
// may not exist. dosTruename needs just the first stage, dosToHostPath both. The drive table, with
// each drive's host root and its current directory in DOS and host form, is shared state that this
// code reads and does not change.
int dosErrorFromErrno(int error, int fallback) {
    switch (error) {
    case ENOENT: return dosErrFileNotFound;
    case ENOTDIR: return dosErrPathNotFound;
    case EACCES: case EPERM: case EROFS: case EEXIST: case ENOTEMPTY: case EISDIR: case EBUSY:
    case ETXTBSY:
        return dosErrAccessDenied;
    case EMFILE: case ENFILE: return dosErrTooManyOpenFiles;
    case EXDEV: return dosErrNotSameDevice;
    case ENOSPC: case EDQUOT: return dosErrDiskFull;
    default: return fallback;
    }
}

static bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Components are pushed on out->parts and ".." pops one, so with current directory WORK\SUB the
// text "..\X" yields WORK, X. Existence is not checked. After an error, out may be partly filled.
int parseDosPath(const char* path, bool wildcardLast, DosPath* out) {
    if (!path || !*path) return dosErrPathNotFound;
    const char* p = path;
    int drive = currentDrive;
    // "C:X" without a separator is relative to the current directory of C, not of the current
    // drive.
    if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') {
        drive = upperAscii(p[0]) - 'A';
        p += 2;
    }
    if (drive < 0 || drive >= driveCount || !drives[drive].present) return dosErrPathNotFound;
    out->drive = drive;
    out->count = 0;
    out->trailingSeparator = false;

    if (!isSeparator(*p)) {
        // Relative: start from the drive's current directory, which is
        // kept in canonical form already.
        const char* c = drives[drive].currentDir;
        while (*c) {
            const char* start = c;
            while (*c && *c != '\\') ++c;
            size_t length = static_cast<size_t>(c - start);
            // A length equal to dosNameSize is refused too, since the terminator needs a byte.
            if (out->count == maxDosComponents || length >= dosNameSize) return dosErrPathNotFound;
            memcpy(out->parts[out->count], start, length);
            out->parts[out->count][length] = 0;
            ++out->count;
            if (*c) ++c;
        }
    }

    while (*p) {
        while (isSeparator(*p)) ++p;  // doubled separators are taken as one
        if (!*p) break;
        const char* start = p;
        while (*p && !isSeparator(*p)) ++p;
        size_t length = static_cast<size_t>(p - start);
        const char* after = p;
        while (isSeparator(*after)) ++after;
        // Looking past the separators lets "*.TXT\" still count as a last component, where
        // wildcards may be allowed; in "*\X" the star is refused.
        bool last = *after == 0;
        bool separatorFollows = *p != 0;
        if (length == 1 && start[0] == '.') continue;
        if (length == 2 && start[0] == '.' && start[1] == '.') {
            if (out->count > 0) --out->count;  // never above the root
            continue;
        }
        if (out->count == maxDosComponents) return dosErrPathNotFound;
        if (!normalizeComponent(start, length, wildcardLast && last, out->parts[out->count]))
            return dosErrPathNotFound;
        ++out->count;
        // Each stored component overwrites the flag, so it describes the final one: true for "A\",
        // false for "A\." because A was not last in the text.
        out->trailingSeparator = last && separatorFollows;
    }

    // Counts the characters of the full form without its terminator: parts A and BC give 3 + 1 +
    // (2 + 1) = 7, as in "X:\A\BC". Refusing total equal to dosMaxPath leaves room for the
    // terminator.
    size_t total = 3;  // "X:\"
    for (int i = 0; i < out->count; ++i) total += strlen(out->parts[i]) + (i > 0 ? 1 : 0);
    if (total >= static_cast<size_t>(dosMaxPath)) return dosErrPathNotFound;
    return dosOk;
}

// Writes the first count components without drive or leading backslash, the form currentDir is
// kept in; count 0 gives an empty string. When it returns false for lack of room, out may hold an
// unterminated part.
bool formatDirForm(const DosPath& path, int count, char* out, size_t outSize) {
    size_t o = 0;
    if (outSize == 0) return false;
    for (int i = 0; i < count; ++i) {
        size_t length = strlen(path.parts[i]);
        if (o + length + (i > 0 ? 1 : 0) + 1 > outSize) return false;
        if (i > 0) out[o++] = '\\';
        memcpy(out + o, path.parts[i], length);
        o += length;
    }
    out[o] = 0;
    return true;
}

bool formatDosPath(const DosPath& path, int count, char* out, size_t outSize) {
    // The smallest result, the root "X:\", takes four bytes with its terminator.
    if (outSize < 4) return false;
    out[0] = static_cast<char>('A' + path.drive);
    out[1] = ':';
    out[2] = '\\';
    return formatDirForm(path, count, out + 3, outSize - 3);
}

// The size is checked before anything is written, so on failure host is unchanged. No slash is
// added after one already there: "/" plus "a" gives "/a".
bool appendHostName(char* host, size_t hostSize, const char* name) {
    size_t length = strlen(host);
    size_t nameLength = strlen(name);
    bool slash = !(length > 0 && host[length - 1] == '/');
    if (length + (slash ? 1 : 0) + nameLength + 1 > hostSize) return false;
    if (slash) host[length++] = '/';
    memcpy(host + length, name, nameLength + 1);
    return true;
}

// Looks a DOS name up in a host directory; copies the host name found.
// Returns 1 found, 0 not there, -1 when the directory cannot be listed.
static int lookUp(const char* hostDir, const char* dosName, char* hostName, size_t hostNameSize,
                  uint8_t* type) {
    int slot;
    if (openListing(hostDir, &slot) != 0) return -1;
    const Listing& listing = listings[slot];
    int found = findDosName(listing, dosName);
    if (found < 0) return 0;
    const ListEntry& entry = listing.entries[found];
    // A host name too long for the caller's buffer counts as not there rather than being cut,
    // which would name another file.
    if (entry.nameLength + 1u > hostNameSize) return 0;
    memcpy(hostName, entryHostName(listing, entry), entry.nameLength + 1u);
    *type = entry.type;
    return 1;
}

// A directory that can be searched but not listed still lets its known
// names through: the name as DOS spells it and in lower case.
static int lookUpUnlisted(const char* hostDir, const char* dosName, char* hostName, size_t hostNameSize,
                          uint8_t* type) {
    char candidate[hostPathSize];
    for (int spelling = 0; spelling < 2; ++spelling) {
        // Rebuilt for each spelling, because appendHostName has extended it in the round before.
        snprintf(candidate, sizeof candidate, "%s", hostDir);
        char name[dosNameSize];
        for (int i = 0;; ++i) {
            name[i] = spelling ? lowerAscii(dosName[i]) : dosName[i];
            if (!dosName[i]) break;
        }
        if (!appendHostName(candidate, sizeof candidate, name)) return 0;
        struct stat st;
        // lstat lets a link count as present even when its target is gone. The type stays unknown,
        // so isDirectoryEntry has to ask the file system later.
        if (lstat(candidate, &st) == 0) {
            snprintf(hostName, hostNameSize, "%s", name);
            *type = DT_UNKNOWN;
            return 1;
        }
    }
    return 0;
}

static int findComponent(const char* hostDir, const char* dosName, char* hostName, size_t hostNameSize,
                         uint8_t* type) {
    int found = lookUp(hostDir, dosName, hostName, hostNameSize, type);
    // Guessing spellings is for a listing that failed (-1); a plain 0 is a definite answer. The
    // caller therefore sees just 1 or 0.
    if (found < 0) found = lookUpUnlisted(hostDir, dosName, hostName, hostNameSize, type);
    return found;
}

static bool isDirectoryEntry(const char* hostPath, uint8_t type) {
    if (type == DT_DIR) return true;
    // The listing's type settles the other kinds without a system call. A link may lead to a
    // directory, so stat follows it.
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat st;
    return stat(hostPath, &st) == 0 && S_ISDIR(st.st_mode);
}

// How many leading components of a path are the drive's current
// directory: all of them, or none.
int currentDirPrefix(const DosPath& path, int count) {
    const char* current = drives[path.drive].currentDir;
    if (!*current) return 0;
    int matched = 0;
    while (*current) {
        const char* end = strchr(current, '\\');
        size_t length = end ? static_cast<size_t>(end - current) : strlen(current);
        // The lengths must agree before the text is compared, or WORK would match WORK2. With
        // current directory A\B, the path A\B\C gives 2, while A\C and A alone give 0.
        if (matched == count || strlen(path.parts[matched]) != length ||
            strncmp(path.parts[matched], current, length) != 0)
            return 0;
        ++matched;
        current += length + (end ? 1 : 0);
    }
    return matched;
}

// Paths inside a drive's current directory start from its host path: an
// alias on the way there may have been renumbered since the directory was
// entered (an older sibling went away), the host path has not.
int walkDirectories(const DosPath& path, int count, char* host, size_t hostSize) {
    // With current directory A\B and path A\B\C, first is 2 and only C is looked up, below
    // currentHost.
    int first = currentDirPrefix(path, count);
    const char* start = first > 0 ? drives[path.drive].currentHost : drives[path.drive].hostRoot;
    if (snprintf(host, hostSize, "%s", start) >= static_cast<int>(hostSize)) return dosErrPathNotFound;
    for (int i = first; i < count; ++i) {
        char hostName[256];
        uint8_t type;
        if (findComponent(host, path.parts[i], hostName, sizeof hostName, &type) != 1)
            return dosErrPathNotFound;
        if (!appendHostName(host, hostSize, hostName)) return dosErrPathNotFound;
        // Tested after the append, because the check needs the component's full host path.
        if (!isDirectoryEntry(host, type)) return dosErrPathNotFound;
    }
    return dosOk;
}

// dosOk means the path could be resolved, not that it exists: exists tells that, and st is
// meaningful only when statOk is set. A missing parent directory is an error, a missing last
// component is not.
int resolveDosPath(const char* text, unsigned flags, Resolved* out) {
    out->device = deviceNone;
    out->exists = false;
    out->isDirectory = false;
    out->statOk = false;
    int rc = parseDosPath(text, (flags & resolveWildcards) != 0, &out->path);
    if (rc != dosOk) return rc;
    const DosPath& path = out->path;
    if (path.count == 0) {
        snprintf(out->host, sizeof out->host, "%s", drives[path.drive].hostRoot);
        out->parentLength = strlen(out->host);
        out->exists = true;
        out->isDirectory = true;
        out->statOk = stat(out->host, &out->st) == 0;
        return dosOk;
    }
    // The count is not zero here, so the 0 returned for a drive at its root cannot match.
    if (currentDirPrefix(path, path.count) == path.count) {
        // The current directory itself, by its host path.
        const Drive& drive = drives[path.drive];
        snprintf(out->host, sizeof out->host, "%s", drive.currentHost);
        const char* slash = strrchr(out->host, '/');
        // The parent of "/a" is "/", whose slash must stay; for "/a/b" the length is 2, leaving
        // "/a".
        out->parentLength = slash == out->host ? 1 : static_cast<size_t>(slash - out->host);
        out->statOk = stat(out->host, &out->st) == 0;
        out->exists = out->statOk;
        out->isDirectory = out->statOk && S_ISDIR(out->st.st_mode);
        // If the remembered host path is gone, the ordinary walk follows. One component fewer no
        // longer covers the current directory, so that walk starts at the drive's root.
        if (out->exists) return dosOk;
    }
    rc = walkDirectories(path, path.count - 1, out->host, sizeof out->host);
    if (rc != dosOk) return rc;
    // Taken while host still holds just the parent; beginReplacement uses it to cut the directory
    // out again.
    out->parentLength = strlen(out->host);
    const char* last = path.parts[path.count - 1];
    // Comes after the walk, so a device name in a missing directory is still an error. For a
    // device, host remains the parent directory.
    if (flags & resolveDevices) {
        out->device = deviceFromComponent(last, strlen(last));
        if (out->device != deviceNone) return dosOk;
    }
    // A pattern names no single file: host stays the directory to search and exists stays false.
    if (hasWildcards(last)) return dosOk;

    char hostName[256];
    uint8_t type;
    int found = findComponent(out->host, last, hostName, sizeof hostName, &type);
    if (found != 1) {
        // Names the DOS side creates are lower case on the host.
        for (int i = 0;; ++i) {
            hostName[i] = lowerAscii(last[i]);
            if (!last[i]) break;
        }
    }
    if (!appendHostName(out->host, sizeof out->host, hostName)) return dosErrPathNotFound;
    if (found == 1) {
        out->exists = true;
        // Existence rests on the lookup alone here, and isDirectory stays false even for a
        // directory.
        if (flags & resolveNoStat) return dosOk;
        // For a link whose target is gone, lstat describes the link itself, so statOk holds and
        // isDirectory is false.
        out->statOk = stat(out->host, &out->st) == 0 || lstat(out->host, &out->st) == 0;
        out->isDirectory = out->statOk && S_ISDIR(out->st.st_mode);
    }
    return dosOk;
}

}  // namespace vdos

using namespace vdos;

// Purely lexical: the path need not exist, and its last component may hold wildcards.
int dosTruename(const char* path, char* out, size_t outSize) {
    DosPath parsed;
    int rc = parseDosPath(path, true, &parsed);
    if (rc != dosOk) return rc;
    if (!formatDosPath(parsed, parsed.count, out, outSize)) return dosErrPathNotFound;
    return dosOk;
}

int dosToHostPath(const char* dosPath, char* out, size_t outSize) {
    static_assert(sizeof(Resolved) < 16384, "resolved paths live on the stack");
    Resolved resolved;
    int rc = resolveDosPath(dosPath, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.device != deviceNone) {
        // A host file of that name is the file meant (NUL.TXT picked from
        // a listing); the device is meant only when there is none.
        Resolved file;
        // Without resolveDevices the second result has device none, so copying it also turns off
        // the device cases below.
        if (resolveDosPath(dosPath, 0, &file) == dosOk && file.exists) resolved = file;
    }
    const char* host = resolved.host;
    if (resolved.device == deviceNul) host = "/dev/null";
    else if (resolved.device == deviceCon) host = "/dev/tty";
    else if (resolved.device != deviceNone) return dosErrAccessDenied;
    // A result that would be cut short is an error, though out then already holds the shortened
    // text.
    if (snprintf(out, outSize, "%s", host) >= static_cast<int>(outSize)) return dosErrPathNotFound;
    return dosOk;
}
