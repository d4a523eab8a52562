// Rename and delete of directory entries.
#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vdos {

// Copies the first parentLength bytes of the host path and ends them, so the buffer needs
// parentLength + 1 bytes; both callers pass hostPathSize.
static void parentOf(const Resolved& resolved, char* parent) {
    memcpy(parent, resolved.host, resolved.parentLength);
    parent[resolved.parentLength] = 0;
}

// Points into resolved.host, so the result lasts only as long as that Resolved; the path must
// contain a slash. "/d/A.TXT" gives "A.TXT".
static const char* nameOf(const Resolved& resolved) { return strrchr(resolved.host, '/') + 1; }

}  // namespace vdos

using namespace vdos;

// Moves between directories of one drive work, for directories too; a
// directory holding some drive's current directory stays where it is.
int dosRename(const char* oldPath, const char* newPath) {
    DosPath oldParsed;
    DosPath newParsed;
    // Both names are parsed before either is resolved, so a rename across drives reports that
    // error even when the old file is missing.
    int rc = parseDosPath(oldPath, false, &oldParsed);
    if (rc != dosOk) return rc;
    rc = parseDosPath(newPath, false, &newParsed);
    if (rc != dosOk) return rc;
    if (oldParsed.drive != newParsed.drive) return dosErrNotSameDevice;

    Resolved from;
    rc = resolveDosPath(oldPath, resolveDevices, &from);
    if (rc != dosOk) return rc;
    if (from.device != deviceNone || !from.exists) return dosErrFileNotFound;
    if (from.path.count == 0) return dosErrAccessDenied;
    Resolved to;
    rc = resolveDosPath(newPath, resolveDevices, &to);
    if (rc != dosOk) return rc;
    if (to.device != deviceNone || to.path.count == 0 || to.exists) return dosErrAccessDenied;
    if (from.path.trailingSeparator && !from.isDirectory) return dosErrPathNotFound;
    if (from.isDirectory && holdsCurrentDirectory(from.host)) return dosErrAccessDenied;
    keepModelHostName(to, from);

    // to.exists may be stale by now; RENAME_NOREPLACE makes the kernel itself refuse a target that
    // has appeared since.
    int moved = renameat2(AT_FDCWD, from.host, AT_FDCWD, to.host, RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
        // EINVAL is also what a file system without RENAME_NOREPLACE says.
        struct stat st;
        // Plain rename would replace a target, so its absence is checked by hand here; lstat also
        // counts a dangling link as taken.
        if (lstat(to.host, &st) == 0) return dosErrAccessDenied;
        // The slash test keeps siblings apart: from "/d/A", "/d/A/B" is refused but "/d/AB" goes
        // on.
        if (strncmp(to.host, from.host, strlen(from.host)) == 0 && to.host[strlen(from.host)] == '/')
            return dosErrAccessDenied;  // into itself
        moved = rename(from.host, to.host);
    }
    if (moved != 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR) return dosErrPathNotFound;
        if (error == EINVAL) return dosErrAccessDenied;
        return dosErrorFromErrno(error, dosErrAccessDenied);
    }
    // Reached only after the move succeeded, so a failed rename leaves the listings as they were.
    char parent[hostPathSize];
    parentOf(from, parent);
    noteRemoved(parent, nameOf(from));
    parentOf(to, parent);
    noteAdded(parent, nameOf(to), from.isDirectory);
    if (from.isDirectory) forgetListing(from.host);
    return dosOk;
}

int dosDelete(const char* path) {
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.device != deviceNone) return dosErrAccessDenied;
    if (!resolved.exists) return dosErrFileNotFound;
    if (resolved.path.trailingSeparator) return dosErrPathNotFound;
    // A symbolic link is a name of its own: deleting it, whatever it
    // points to, leaves the target alone.
    struct stat own;
    // The root is never treated as a link, and if lstat fails the ordinary checks below apply.
    bool link = resolved.path.count > 0 && lstat(resolved.host, &own) == 0 && S_ISLNK(own.st_mode);
    if (!link) {
        if (resolved.isDirectory || resolved.path.count == 0) return dosErrAccessDenied;
        // unlink goes by the directory's permissions, not the file's, so a read-only file must be
        // refused here: mode 0444 is, 0644 is not.
        if (resolved.statOk && S_ISREG(resolved.st.st_mode) && !(resolved.st.st_mode & S_IWUSR))
            return dosErrAccessDenied;
    }
    if (unlink(resolved.host) != 0) {
        int error = errno;
        // The file can vanish between resolving and unlinking; that reads the same as never having
        // existed.
        if (error == ENOENT) return dosErrFileNotFound;
        return dosErrorFromErrno(error, dosErrAccessDenied);
    }
    char parent[hostPathSize];
    parentOf(resolved, parent);
    noteRemoved(parent, nameOf(resolved));
    return dosOk;
}
