/*
 * Powers the PC on and off around each test. The base tree is set up first, because the floppy
 * directories lie under its root, and torn down last.
 */
#include "tests/dos_services/services_fixture.h"

#include "platform/pc/pc.h"

void Services::SetUp() {
    DosTree::SetUp();
    char error[200];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    a = root + "/a";
    b = root + "/b";
    ASSERT_NO_FATAL_FAILURE(makeHostDir(a));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(b));
}

void Services::TearDown() {
    pcPowerOff();
    DosTree::TearDown();
}

void Services::startSingleFloppy() { start(("A=" + a + ",floppy;B=phantom;C=" + c + ";D=" + d).c_str(), c); }

void Services::startTwoFloppies() {
    start(("A=" + a + ",floppy;B=" + b + ",floppy;C=" + c + ";D=" + d).c_str(), c);
}
