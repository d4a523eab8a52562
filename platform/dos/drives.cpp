// The drive table: current drive, the IOCTL questions about a drive, the
// phantom floppy's drive map and the disk figures.
#include "platform/dos/dos_internal.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vdos {

Drive drives[driveCount];
int currentDrive = 2;
int phantomActiveLetter = 1;

int driveFromNumber(int number) {
    int d = number == 0 ? currentDrive : number - 1;
    if (d < 0 || d >= driveCount || !drives[d].present) return -1;
    return d;
}

void followHostDirectory() {
    if (currentDrive < 0 || currentDrive >= driveCount || !drives[currentDrive].present) return;
    if (chdir(drives[currentDrive].currentHost) != 0) {
        // The directory went away under us: DOS would still report it, the
        // host at least stays on the drive.
        (void)!chdir(drives[currentDrive].hostRoot);
    }
}

}  // namespace vdos

using namespace vdos;

int dosGetDrive() { return currentDrive; }

// Selecting B: while it is a phantom makes B: the active letter of the one
// floppy, as DOS does after asking for the diskette.
int dosSetDrive(int drive) {
    if (drive >= 0 && drive < driveCount && drives[drive].present) {
        currentDrive = drive;
        if (drives[1].present && drives[1].phantom && (drive == 0 || drive == 1))
            phantomActiveLetter = drive + 1;
        followHostDirectory();
    }
    return reportedLastDrive;
}

bool dosDriveExists(int drive) { return drive >= 0 && drive < driveCount && drives[drive].present; }

int dosGetCurrentDir(int drive, char* out) {
    int d = driveFromNumber(drive);
    if (d < 0) return dosErrInvalidDrive;
    memcpy(out, drives[d].currentDir, strlen(drives[d].currentDir) + 1);
    return dosOk;
}

int dosDriveIsRemovable(int drive, bool* removable) {
    int d = driveFromNumber(drive);
    if (d < 0) return dosErrInvalidDrive;
    *removable = drives[d].removable;
    return dosOk;
}

int dosDriveIsRemote(int drive, bool* remote) {
    int d = driveFromNumber(drive);
    if (d < 0) return dosErrInvalidDrive;
    *remote = drives[d].remote;
    return dosOk;
}

// A drive that does not exist has no other letters either: 0.
int dosGetLogicalDriveMap(int drive) {
    int d = driveFromNumber(drive);
    if (d < 0 || d > 1 || !drives[1].present || !drives[1].phantom) return 0;
    return phantomActiveLetter;
}

int dosSetLogicalDriveMap(int drive) {
    int d = driveFromNumber(drive);
    if (d < 0) return dosErrInvalidDrive;
    if (d <= 1 && drives[1].present && drives[1].phantom) phantomActiveLetter = d + 1;
    return dosOk;
}

namespace {

constexpr uint64_t disketteCluster = 1024;

uint64_t clustersOf(uint64_t bytes) { return (bytes + disketteCluster - 1) / disketteCluster; }

// The clusters that the files and directories under a host directory
// would take on a diskette (each directory one cluster, as on FAT).
uint64_t clustersUsedBelow(const char* hostDir, int depth) {
    DIR* dir = opendir(hostDir);
    if (!dir) return 0;
    uint64_t used = 0;
    while (struct dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        char path[hostPathSize];
        if (snprintf(path, sizeof path, "%s/%s", hostDir, e->d_name) >= static_cast<int>(sizeof path)) continue;
        struct stat st;
        if (stat(path, &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            used += 1;
            if (depth < 16) used += clustersUsedBelow(path, depth + 1);
        } else if (S_ISREG(st.st_mode)) {
            used += clustersOf(static_cast<uint64_t>(st.st_size));
        }
    }
    closedir(dir);
    return used;
}

// A diskette of a set size: what is not taken by its files is free.
void disketteFigures(const Drive& drive, DosDiskFree* out) {
    uint64_t total = drive.capacity / disketteCluster;
    uint64_t used = clustersUsedBelow(drive.hostRoot, 0);
    out->bytesPerSector = 512;
    out->sectorsPerCluster = static_cast<uint32_t>(disketteCluster / 512);
    out->totalClusters = static_cast<uint32_t>(total);
    out->freeClusters = static_cast<uint32_t>(used < total ? total - used : 0);
    out->totalBytes = total * disketteCluster;
    out->freeBytes = static_cast<uint64_t>(out->freeClusters) * disketteCluster;
}

}  // namespace

// 64-bit byte counts; the 32-bit cluster fields take larger clusters
// until the counts fit, so that bytes = clusters * sectors * 512 stays
// true as far as it can.
int dosDiskFree(int drive, DosDiskFree* out) {
    int d = driveFromNumber(drive);
    if (d < 0) return dosErrInvalidDrive;
    if (drives[d].capacity > 0) {
        struct stat st;
        if (stat(drives[d].hostRoot, &st) != 0) return dosErrNotReady;
        disketteFigures(drives[d], out);
        return dosOk;
    }
    struct statvfs vfs;
    if (statvfs(drives[d].hostRoot, &vfs) != 0) return dosErrNotReady;
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    if (unit == 0) unit = 512;
    out->freeBytes = static_cast<uint64_t>(vfs.f_bavail) * unit;
    out->totalBytes = static_cast<uint64_t>(vfs.f_blocks) * unit;
    out->bytesPerSector = 512;
    uint64_t sectors = unit >= 512 ? unit / 512 : 1;
    while (out->totalBytes / (sectors * 512) > UINT32_MAX) sectors *= 2;
    if (sectors > UINT32_MAX) sectors = UINT32_MAX;
    out->sectorsPerCluster = static_cast<uint32_t>(sectors);
    uint64_t cluster = sectors * 512;
    out->totalClusters = static_cast<uint32_t>(out->totalBytes / cluster);
    out->freeClusters = static_cast<uint32_t>(out->freeBytes / cluster);
    return dosOk;
}
