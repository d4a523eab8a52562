#include "desktop/filemgr/drives.h"

#include "console/guarded_directories.h"
#include "platform/dos/dos.h"

int16_t drivePresent[driveLetterCount];
int16_t presentDriveCount;

void detectDrives() {
    int remembered = dosGetDrive();
    presentDriveCount = 0;
    for (int d = 0; d < driveLetterCount; d++) {
        guardedSelectDrive(d);
        drivePresent[d] = dosGetDrive() == d ? 1 : 0;
        presentDriveCount = static_cast<int16_t>(presentDriveCount + drivePresent[d]);
    }
    guardedSelectDrive(remembered);
    // The guarded select refuses only the phantom B:; should the process
    // have stood on that letter, it goes back there all the same.
    if (dosGetDrive() != remembered) dosSetDrive(remembered);
}
