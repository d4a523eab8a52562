// Opening for writing: which flags create, which truncate, and that an
// existing file is never cut unless asked.
#include "tests/dos_services/services_fixture.h"

using ServicesOpenWrite = Services;

// Each row opens a fresh C:\OUT.DAT and, if that works, writes two bytes, so the final contents
// show whether the old text was kept, cut or appended to.
TEST_F(ServicesOpenWrite, FlagsDecideBetweenOpeningCreatingAndTruncating) {
    struct Case {
        int flags;
        bool exists;
        bool opens;
        const char* after;  // the file after writing "XY"; null: no file
    };
    // Writing starts at offset 0 and replaces only what it covers, so "XY" over "old content"
    // leaves "XYd content"; after truncation only "XY" remains, and append puts it behind the old
    // 11 bytes. Truncation alone does not create a missing file, and the exclusive flag makes an
    // existing one a failure.
    const Case cases[] = {
        {fileWrite, true, true, "XYd content"},
        {fileWrite, false, false, nullptr},
        {fileWrite | fileTruncate, true, true, "XY"},
        {fileWrite | fileTruncate, false, false, nullptr},
        {fileWrite | fileCreate, true, true, "XYd content"},
        {fileWrite | fileCreate, false, true, "XY"},
        {fileWrite | fileCreate | fileTruncate, true, true, "XY"},
        {fileWrite | fileCreate | fileTruncate, false, true, "XY"},
        {fileWrite | fileCreate | fileExclusive, true, false, "old content"},
        {fileWrite | fileCreate | fileExclusive, false, true, "XY"},
        {fileWrite | fileAppend, true, true, "old contentXY"},
        {fileReadWrite | fileCreate | fileAppend | fileBinary, true, true, "old contentXY"},
        {fileWrite | fileCreate | fileText, true, true, "XYd content"},
    };
    for (const Case& t : cases) {
        std::string host = c + "/out.dat";
        // The file of the previous row has to go, or a row with exists false would find it and
        // test the wrong case.
        remove(host.c_str());
        if (t.exists) writeHostFile(host, "old content");
        int handle = guardedOpenWrite("C:\\OUT.DAT", t.flags, filePermitReadWrite);
        EXPECT_EQ(handle >= 0, t.opens) << std::hex << t.flags << " exists " << t.exists;
        if (handle >= 0) {
            uint32_t done;
            EXPECT_EQ(dosWrite(handle, "XY", 2, &done), dosOk);
            dosClose(handle);
        }
        // Checked even when the open failed: a refused open must neither change an existing file
        // nor leave a new one behind.
        if (t.after) EXPECT_EQ(readHostFile(host), t.after) << std::hex << t.flags << " exists " << t.exists;
        else EXPECT_FALSE(hostExists(host)) << std::hex << t.flags;
    }
}

TEST_F(ServicesOpenWrite, ANewFileWithoutWritePermissionIsReadOnly) {
    int handle = guardedOpenWrite("C:\\LOCKED.DAT", fileWrite | fileCreate, filePermitRead);
    ASSERT_GE(handle, 0);
    uint32_t done;
    EXPECT_EQ(dosWrite(handle, "once", 4, &done), dosOk);  // its own handle still writes
    dosClose(handle);
    EXPECT_EQ(readHostFile(c + "/locked.dat"), "once");
    int attributes = guardedGetAttributes("C:\\LOCKED.DAT");
    ASSERT_GE(attributes, 0);
    EXPECT_TRUE(attributes & dosAttrReadOnly);
    // Read-only now: no second writer, with or without truncation.
    EXPECT_EQ(guardedOpenWrite("C:\\LOCKED.DAT", fileWrite, filePermitReadWrite), -1);
    // The refusal has to come before the cut, so the next check expects "once" to be intact.
    EXPECT_EQ(guardedOpenWrite("C:\\LOCKED.DAT", fileWrite | fileCreate | fileTruncate, filePermitReadWrite), -1);
    EXPECT_EQ(readHostFile(c + "/locked.dat"), "once");
    handle = guardedOpenRead("C:\\LOCKED.DAT", fileRead);
    EXPECT_GE(handle, 0);
    dosClose(handle);
}

TEST_F(ServicesOpenWrite, TruncatingKeepsTheAttributesOfAnExistingFile) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/hidden.dat", "long old text"));
    ASSERT_EQ(guardedSetAttributes("C:\\HIDDEN.DAT", dosAttrHidden | dosAttrArchive), 0);
    // The hidden bit is read back because the host's file system may not store it; without it
    // there is nothing to preserve and the test is skipped.
    if (!(guardedGetAttributes("C:\\HIDDEN.DAT") & dosAttrHidden)) GTEST_SKIP() << "no extended attributes here";
    int handle = guardedOpenWrite("C:\\HIDDEN.DAT", fileWrite | fileCreate | fileTruncate, filePermitReadWrite);
    ASSERT_GE(handle, 0);
    dosClose(handle);
    EXPECT_EQ(readHostFile(c + "/hidden.dat"), "");
    // Masked so that only the hidden bit is compared, whatever the other attributes are.
    EXPECT_EQ(guardedGetAttributes("C:\\HIDDEN.DAT") & dosAttrHidden, dosAttrHidden);
}

TEST_F(ServicesOpenWrite, DirectoriesAndMissingDirectoriesAreNotFiles) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/dir"));
    EXPECT_EQ(guardedOpenWrite("C:\\DIR", fileWrite | fileCreate, filePermitReadWrite), -1);
    EXPECT_EQ(guardedOpenWrite("C:\\NODIR\\FILE.TXT", fileWrite | fileCreate, filePermitReadWrite), -1);
    EXPECT_EQ(guardedOpenRead("C:\\DIR", fileRead), -1);
    EXPECT_EQ(guardedOpenRead("C:\\MISSING.TXT", fileRead), -1);
    // The refused creates must leave no entry, so the directory made above is still the only name
    // in C:.
    EXPECT_TRUE(hostNames(c) == std::vector<std::string>{"dir"});
}
