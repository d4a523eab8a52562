// Directory and drive operations for the whole desktop. Each refuses a
// path on the phantom drive B: (see file_guard.h); device names are left
// to DOS, which refuses them as directories anyway. Results: 0 for
// success and -1 for failure.
#pragma once

// Makes one directory.
int guardedMakeDirectory(const char* path);

// Removes an empty directory. DOS refuses to remove a directory that is
// current on some drive, so first the directory is entered and left
// again: back to the saved current directory of its drive when it could
// be entered, else to the root of the current drive; afterwards the
// saved current directories (of the current drive and of the path's
// drive) are restored. The path is made absolute before any of that, so a
// relative name cannot come to mean another directory meanwhile.
// Removing the directory that is current on its drive therefore fails:
// leaving it returns to it.
int guardedRemoveDirectory(const char* path);

// The file manager's removal: the saved current directories are left for
// the file manager's directory and then the root of that directory's
// drive, so its listed directory (or one above it) can go too; afterwards
// the saved directories are restored where they still exist, and where
// one was removed its drive stays at the root.
int guardedRemoveDirectoryFileManager(const char* path, const char* fileManagerPath);

// Selects drive d (0 = A:). B: is never selected while it is a phantom
// of A:. 0 when d is the current drive afterwards, else -1.
int guardedSelectDrive(int drive);
