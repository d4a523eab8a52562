/*
 * Checks which letters detectDrives marks as present, and that detection leaves the current drive
 * and directory alone.
 */
#include "picker_fixture.h"

#include "desktop/filemgr/drives.h"
#include "platform/dos/dos.h"

namespace {

class Drives : public PickerTest {};

std::string presentLetters() {
    std::string s;
    for (int d = 0; d < driveLetterCount; d++)
        if (drivePresent[d] != 0) s += static_cast<char>('A' + d);
    return s;
}

TEST_F(Drives, MarksTheDrivesThatCanBeSelectedAndKeepsTheCurrentOne) {
    makeDirectory(driveD, "WORK");
    // Drives count from 0 here, so 3 is D: and 2 is C:.
    dosSetDrive(3);
    ASSERT_EQ(dosChangeDir("\\WORK"), 0);
    detectDrives();
    EXPECT_EQ(presentLetters(), "CD");
    EXPECT_EQ(presentDriveCount, 2);
    EXPECT_EQ(currentDirectory(), "D:\\WORK");
}

TEST_F(Drives, APhantomBIsNotADrive) {
    std::string floppy = driveC + "/floppy";
    makeDirectory(driveC, "floppy");
    makeDirectory(driveC, "more");
    // B is listed but phantom and must not appear; M shows that gaps between letters do not end
    // the search.
    extraDrives = "A=" + floppy + ",floppy;B=phantom;M=" + driveC + "/more";
    restart();
    detectDrives();
    EXPECT_EQ(presentLetters(), "ACDM");
    EXPECT_EQ(presentDriveCount, 4);
    EXPECT_EQ(dosGetDrive(), 2);
}

}  // namespace
