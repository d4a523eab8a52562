// The drive map and the single-floppy fix-up of start-up.
#include "tests/dos_services/services_fixture.h"

using ServicesDriveMap = Services;

TEST_F(ServicesDriveMap, APhantomFloppyIsSeenAndFixedUp) {
    startSingleFloppy();
    EXPECT_TRUE(phantomFloppyPresent());
    dosSetDrive(1);  // B: current and active, as after a diskette change
    ASSERT_EQ(dosGetDrive(), 1);
    // The logical map counts from 1, so 2 is B: and 1 is A:, while the current drive counts from
    // 0, where B: is 1.
    ASSERT_EQ(dosGetLogicalDriveMap(2), 2);
    EXPECT_TRUE(singleFloppyFixUp());
    EXPECT_EQ(dosGetDrive(), 0);
    EXPECT_EQ(dosGetLogicalDriveMap(2), 1);
    EXPECT_TRUE(phantomFloppyPresent());
}

TEST_F(ServicesDriveMap, TheFixUpLeavesAnotherCurrentDriveAlone) {
    startSingleFloppy();
    dosSetDrive(1);
    // Passing through B: first makes it the active floppy letter; moving on to D: leaves that
    // mapping, so the fix-up still has something to undo.
    dosSetDrive(3);
    ASSERT_EQ(dosGetLogicalDriveMap(2), 2);
    EXPECT_TRUE(singleFloppyFixUp());
    EXPECT_EQ(dosGetDrive(), 3);
    EXPECT_EQ(dosGetLogicalDriveMap(2), 1);
}

TEST_F(ServicesDriveMap, WithoutAPhantomNothingChanges) {
    // The first pass starts nothing and uses the drives the fixture set up.
    for (int floppies = 0; floppies <= 2; ++floppies) {
        if (floppies == 1) start(("A=" + a + ",floppy;C=" + c).c_str(), c);
        if (floppies == 2) startTwoFloppies();
        EXPECT_FALSE(phantomFloppyPresent()) << floppies;
        int before = dosGetDrive();
        EXPECT_FALSE(singleFloppyFixUp()) << floppies;
        EXPECT_EQ(dosGetDrive(), before);
    }
    // The two-floppy setup of the last pass is still in force here.
    dosSetDrive(1);
    EXPECT_FALSE(singleFloppyFixUp());
    EXPECT_EQ(dosGetDrive(), 1);  // a real B: stays current
}
