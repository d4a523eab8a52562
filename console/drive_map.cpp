/*
 * Detects a phantom B: and switches to A:; map calls count drives from 1, dosGetDrive from 0.
 */
#include "console/drive_map.h"

#include "platform/dos/dos.h"

bool phantomFloppyPresent() { return dosGetLogicalDriveMap(2) != 0; }

bool singleFloppyFixUp() {
    if (!phantomFloppyPresent()) return false;
    dosSetLogicalDriveMap(1);
    if (dosGetDrive() == 1) dosSetDrive(0);
    return true;
}
