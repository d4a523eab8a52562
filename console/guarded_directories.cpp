/*
 * Makes and removes directories and selects drives through DOS, once the guard has let the path or
 * drive through. Both removals keep one order: make paths absolute, save the current directories,
 * move away from the target, remove it, restore. The result of the removal is taken before
 * restoring, so a failed restore does not change what the caller gets.
 */
#include "console/guarded_directories.h"

#include "console/drive_map.h"
#include "console/file_guard.h"
#include "platform/dos/dos.h"

namespace {

constexpr int noDrive = -1;

// "X:\DIR" of a drive's current directory; empty when the drive has none.
struct SavedDirectory {
    int drive;
    char path[3 + dosMaxCurrentDir];
};

void saveDirectory(int drive, SavedDirectory* saved) {
    saved->drive = noDrive;
    saved->path[0] = 0;
    if (drive < 0 || !dosDriveExists(drive)) return;
    saved->path[0] = static_cast<char>('A' + drive);
    saved->path[1] = ':';
    saved->path[2] = '\\';
    // DOS counts drives from 1 here, as 0 means the current one: drive 2 gives the prefix "C:\"
    // and is asked for as 3.
    if (dosGetCurrentDir(drive + 1, saved->path + 3) != dosOk) {
        saved->path[0] = 0;
        return;
    }
    saved->drive = drive;
}

// Where a removed directory was saved the change fails and the drive
// stays where the juggling left it.
bool restoreDirectory(const SavedDirectory& saved) {
    return saved.drive != noDrive && dosChangeDir(saved.path) == dosOk;
}

int driveOf(const char* canonical) { return canonical[0] - 'A'; }

void rootOf(int drive, char* root) {
    root[0] = static_cast<char>('A' + drive);
    root[1] = ':';
    root[2] = '\\';
    root[3] = 0;
}

}  // namespace

int guardedMakeDirectory(const char* path) {
    if (guardRefuses(path, false)) return -1;
    return dosMakeDir(path) == dosOk ? 0 : -1;
}

int guardedRemoveDirectory(const char* path) {
    if (guardRefuses(path, false)) return -1;
    char target[dosMaxPath];
    if (dosTruename(path, target, sizeof target) != dosOk) return -1;
    SavedDirectory current;
    SavedDirectory ofTarget;
    saveDirectory(dosGetDrive(), &current);
    saveDirectory(driveOf(target), &ofTarget);
    char root[4];
    if (dosChangeDir(target) == dosOk) {
        // A saved directory that went away would leave the target current.
        if (!restoreDirectory(ofTarget)) {
            // Also reached when nothing was saved for this drive, since restoreDirectory then
            // returns false.
            rootOf(driveOf(target), root);
            dosChangeDir(root);
        }
    } else {
        rootOf(dosGetDrive(), root);
        dosChangeDir(root);
    }
    int rc = dosRemoveDir(target);
    restoreDirectory(ofTarget);
    restoreDirectory(current);
    return rc == dosOk ? 0 : -1;
}

int guardedRemoveDirectoryFileManager(const char* path, const char* fileManagerPath) {
    if (guardRefuses(path, false) || guardRefuses(fileManagerPath, false)) return -1;
    char target[dosMaxPath];
    char listed[dosMaxPath];
    if (dosTruename(path, target, sizeof target) != dosOk) return -1;
    if (dosTruename(fileManagerPath, listed, sizeof listed) != dosOk) return -1;
    SavedDirectory current;
    SavedDirectory ofListed;
    saveDirectory(dosGetDrive(), &current);
    saveDirectory(driveOf(listed), &ofListed);
    // The result is passed over because the change to the root follows either way: for C:\A\B the
    // drive ends at C:\.
    dosChangeDir(listed);
    char root[4];
    rootOf(driveOf(listed), root);
    dosChangeDir(root);
    int rc = dosRemoveDir(target);
    restoreDirectory(ofListed);
    restoreDirectory(current);
    return rc == dosOk ? 0 : -1;
}

int guardedSelectDrive(int drive) {
    if (drive == 1 && phantomFloppyPresent()) return -1;
    dosSetDrive(drive);
    // Success is judged by reading the current drive back, so selecting the drive that is already
    // current gives 0 too.
    return dosGetDrive() == drive ? 0 : -1;
}
