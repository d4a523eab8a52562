// Change, make and remove directories; each drive keeps its own current
// directory and the host working directory follows the current drive's.
#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace vdos {

// Resolves DOS paths to host paths, enters, makes or removes the directory there, and turns
// failures into DOS error codes. Entering updates a drive's current directory in both its DOS and
// its host form; the host form is what the two checks here compare with. Making and removing
// report to the listings only after the host call has succeeded.
bool isCurrentDirectoryOfAnyDrive(const struct stat& target) {
    for (int d = 0; d < driveCount; ++d) {
        if (!drives[d].present) continue;
        struct stat st;
        // Device and inode identify the directory however its path is spelled; a current directory
        // that has vanished fails stat and is passed over.
        if (stat(drives[d].currentHost, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino)
            return true;
    }
    return false;
}

// True when a host directory is, or lies above, some drive's current
// directory.
bool holdsCurrentDirectory(const char* hostPath) {
    size_t length = strlen(hostPath);
    for (int d = 0; d < driveCount; ++d) {
        if (!drives[d].present) continue;
        const char* current = drives[d].currentHost;
        // The prefix must end at a component boundary: /c/work holds /c/work/src but not
        // /c/workshop.
        if (strncmp(current, hostPath, length) == 0 && (current[length] == 0 || current[length] == '/'))
            return true;
    }
    return false;
}

}  // namespace vdos

using namespace vdos;

int dosChangeDir(const char* path) {
    Resolved resolved;
    int rc = resolveDosPath(path, 0, &resolved);
    if (rc != dosOk) return dosErrPathNotFound;
    if (!resolved.exists || !resolved.isDirectory) return dosErrPathNotFound;
    Drive& drive = drives[resolved.path.drive];
    char dirForm[dosMaxCurrentDir];
    // Tested before the drive is touched, so a path that does not fit leaves the current directory
    // as it was.
    if (!formatDirForm(resolved.path, resolved.path.count, dirForm, sizeof dirForm)) return dosErrPathNotFound;
    memcpy(drive.currentDir, dirForm, sizeof dirForm);
    snprintf(drive.currentHost, sizeof drive.currentHost, "%s", resolved.host);
    followHostDirectory();
    return dosOk;
}

// A directory is only made where it could also be entered: its path
// without "X:\" must fit the 63 characters of a current directory.
int dosMakeDir(const char* path) {
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.path.count == 0 || resolved.device != deviceNone || resolved.exists) return dosErrAccessDenied;
    char dirForm[dosMaxCurrentDir];
    if (!formatDirForm(resolved.path, resolved.path.count, dirForm, sizeof dirForm)) return dosErrPathNotFound;
    if (mkdir(resolved.host, 0777) != 0) {
        int error = errno;
        return error == ENOENT || error == ENOTDIR ? dosErrPathNotFound : dosErrAccessDenied;
    }
    const char* name = strrchr(resolved.host, '/') + 1;
    char parent[hostPathSize];
    memcpy(parent, resolved.host, resolved.parentLength);
    parent[resolved.parentLength] = 0;
    noteAdded(parent, name, true);
    return dosOk;
}

int dosRemoveDir(const char* path) {
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.device != deviceNone || !resolved.exists || !resolved.isDirectory) return dosErrPathNotFound;
    // Comes before the root test, so a root that is some drive's current directory reports that
    // error rather than access denied.
    if (resolved.statOk && isCurrentDirectoryOfAnyDrive(resolved.st)) return dosErrCurrentDirectory;
    if (resolved.path.count == 0) return dosErrAccessDenied;
    // The host's rmdir looks at write permission on the parent, not on the directory itself, so a
    // read-only directory has to be refused here.
    if (resolved.statOk && !(resolved.st.st_mode & S_IWUSR)) return dosErrAccessDenied;
    if (rmdir(resolved.host) != 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR) return dosErrPathNotFound;
        return dosErrorFromErrno(error, dosErrAccessDenied);
    }
    forgetListing(resolved.host);
    const char* name = strrchr(resolved.host, '/') + 1;
    char parent[hostPathSize];
    memcpy(parent, resolved.host, resolved.parentLength);
    parent[resolved.parentLength] = 0;
    noteRemoved(parent, name);
    return dosOk;
}
