// Drive classification. Win32 reports CD-ROM drives itself, so no separate
// CD-ROM query is needed.
#include "winshared/winshared.h"

DriveType ClassifyDrive(int drive)
{
    if (drive > 25 || drive < 0)
        return -1;
    char root[4] = {(char)('A' + drive), ':', '\\', 0};
    return DriveTypeFromPlatform(drive, GetDriveTypeA(root), 0);
}
