// The guards: reserved device names by the whole last component, and the
// phantom B: refused by every operation.
#include "tests/dos_services/services_fixture.h"

namespace {

// One attempt of a guarded operation on a path; true when it succeeded.
struct Attempt {
    const char* name;
    // A lambda without captures converts to a plain function pointer, which lets the table below
    // hold them all.
    bool (*run)(const char* path);
};

// A negative handle is a refusal. A handle that did open is closed at once, so that no attempt
// leaves the file open for the next one.
bool closeIfOpen(int handle) {
    if (handle < 0) return false;
    dosClose(handle);
    return true;
}

bool closeIfOpen(DosStream* stream) {
    if (!stream) return false;
    streamClose(stream);
    return true;
}

// Each attempt should succeed on an ordinary existing file and fail on a refused name. Some of
// them destroy the file: "open stream w" empties it and "delete" removes it. A test that expects
// success must therefore write the file anew before each attempt.
const Attempt fileAttempts[] = {
    {"find first",
     [](const char* p) {
         DosFindData found;
         return guardedFindFirst(p, &found, 0x37) == 0;
     }},
    {"open for reading", [](const char* p) { return closeIfOpen(guardedOpenRead(p, fileRead | fileBinary)); }},
    {"open for writing",
     [](const char* p) { return closeIfOpen(guardedOpenWrite(p, fileWrite | fileCreate, filePermitReadWrite)); }},
    {"open stream rb", [](const char* p) { return closeIfOpen(guardedOpenStream(p, "rb")); }},
    {"open stream w", [](const char* p) { return closeIfOpen(guardedOpenStream(p, "w")); }},
    {"get attributes", [](const char* p) { return guardedGetAttributes(p) >= 0; }},
    {"set attributes", [](const char* p) { return guardedSetAttributes(p, dosAttrArchive) == 0; }},
    {"file exists", [](const char* p) { return fileExists(p); }},
    {"delete", [](const char* p) { return guardedDelete(p) == 0; }},
};

}  // namespace

using ServicesGuard = Services;

TEST_F(ServicesGuard, ReservedDeviceNamesAreRefusedByTheirLastComponent) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/sub"));
    // The names vary in letter case, in both kinds of slash, and in having a drive without a
    // directory or a step upwards, since only the last component may decide.
    const char* devices[] = {"CON", "con", "Nul", "NUL", "C:\\SUB\\prn", "aux", "CLOCK$",
                             "clock$", "D:\\Aux", "C:NUL", "SUB/con", "..\\CON"};
    for (const char* device : devices) {
        EXPECT_TRUE(isReservedDeviceName(device)) << device;
        for (const Attempt& attempt : fileAttempts) EXPECT_FALSE(attempt.run(device)) << attempt.name << " " << device;
    }
    // Several attempts would create a missing file, so a name let through by mistake could show up
    // as an extra entry here.
    EXPECT_TRUE(hostNames(c) == std::vector<std::string>{"sub"});
    EXPECT_TRUE(hostNames(c + "/sub").empty());
    // DOS alone would have opened the device.
    int handle;
    // Opening the device through DOS succeeds, which shows that the refusals above come from the
    // guard.
    ASSERT_EQ(dosOpen("NUL", dosOpenWrite, &handle), dosOk);
    dosClose(handle);
}

TEST_F(ServicesGuard, NamesThatOnlyBeginWithADeviceNameAreFiles) {
    const char* names[] = {"CONFIG.SYS", "c:\\config.sys", "CONSOLE", "NULL.DAT", "PRNT.TXT", "AUXFILE", "CLOCK.TXT"};
    for (const char* name : names) {
        EXPECT_FALSE(isReservedDeviceName(name)) << name;
        int handle = guardedOpenWrite(name, fileWrite | fileCreate | fileTruncate, filePermitReadWrite);
        // Ends the test on failure, because the write and close below need a valid handle.
        ASSERT_GE(handle, 0) << name;
        uint32_t done;
        ASSERT_EQ(dosWrite(handle, "data", 4, &done), dosOk);
        dosClose(handle);
        EXPECT_EQ(dosContents(name), "data") << name;
        EXPECT_TRUE(fileExists(name)) << name;
        EXPECT_GE(guardedGetAttributes(name), 0) << name;
        // Renaming away and back tries the name once as the source and once as the target, and
        // leaves the file under its own name for the delete.
        ASSERT_EQ(guardedRename(name, "MOVED.TMP"), 0) << name;
        ASSERT_EQ(guardedRename("MOVED.TMP", name), 0) << name;
        EXPECT_EQ(guardedDelete(name), 0) << name;
        EXPECT_FALSE(fileExists(name)) << name;
    }
}

TEST_F(ServicesGuard, RenameChecksBothNames) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/source.txt", "kept"));
    // A device name is tried first as the target, then as the source. The file must survive both,
    // and the last rename shows that the same source moves once both names are ordinary.
    EXPECT_EQ(guardedRename("C:\\SOURCE.TXT", "C:\\CON"), -1);
    EXPECT_EQ(guardedRename("nul", "C:\\TARGET.TXT"), -1);
    EXPECT_EQ(readHostFile(c + "/source.txt"), "kept");
    EXPECT_EQ(guardedRename("C:\\SOURCE.TXT", "C:\\TARGET.TXT"), 0);
    EXPECT_TRUE(hostExists(c + "/target.txt"));
}

// The guard lets CON.TXT through; DOS itself then takes it for the CON
// device, as real DOS does: opens give a device that reads as empty and
// swallows writes, searches and attributes find nothing.
TEST_F(ServicesGuard, ConWithAnExtensionIsTheDeviceToDos) {
    // A real host file of that name shows whether the calls reach the device or the file: its text
    // must neither be overwritten by the stream nor be read back.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/con.txt", "host text"));
    EXPECT_FALSE(isReservedDeviceName("CON.TXT"));
    DosStream* out = guardedOpenStream("C:\\CON.TXT", "w");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(streamPuts(out, "swallowed\n"), 0);
    EXPECT_EQ(streamClose(out), 0);
    EXPECT_EQ(readHostFile(c + "/con.txt"), "host text");
    int handle = guardedOpenRead("CON.TXT", fileRead);
    ASSERT_GE(handle, 0);
    char buffer[16];
    // Starts at 99 so that the 0 checked below must have been stored by the read.
    uint32_t done = 99;
    EXPECT_EQ(dosRead(handle, buffer, sizeof buffer, &done), dosOk);
    EXPECT_EQ(done, 0u);
    dosClose(handle);
    DosFindData found;
    EXPECT_EQ(guardedFindFirst("CON.TXT", &found, 0x37), -1);
    EXPECT_EQ(guardedGetAttributes("CON.TXT"), -1);
    EXPECT_EQ(guardedDelete("CON.TXT"), -1);
    EXPECT_FALSE(fileExists("CON.TXT"));
    EXPECT_TRUE(hostExists(c + "/con.txt"));
}

TEST_F(ServicesGuard, ThePhantomBIsRefusedByEveryFileOperation) {
    startSingleFloppy();
    ASSERT_TRUE(phantomFloppyPresent());
    for (const Attempt& attempt : fileAttempts) {
        ASSERT_NO_FATAL_FAILURE(writeHostFile(a + "/file.txt", "floppy"));
        // The same attempt has to work through A:, otherwise a failure through B: would say
        // nothing about the guard.
        EXPECT_TRUE(attempt.run("A:\\FILE.TXT")) << attempt.name;  // the same file by its own letter
        // The attempt through A: may have emptied or deleted the file. Writing it again gives the
        // B: paths something to damage, and leaves file.txt in place for the listing after the
        // loop.
        ASSERT_NO_FATAL_FAILURE(writeHostFile(a + "/file.txt", "floppy"));
        for (const char* path : {"B:\\FILE.TXT", "b:\\file.txt", "B:FILE.TXT", "b:FILE.TXT"}) {
            EXPECT_FALSE(attempt.run(path)) << attempt.name << " " << path;
            EXPECT_EQ(readHostFile(a + "/file.txt"), "floppy") << attempt.name << " " << path;
        }
    }
    // The phantom is refused as the source and also as the target alone, when the source on A: is
    // a valid file.
    EXPECT_EQ(guardedRename("B:\\FILE.TXT", "B:\\NEW.TXT"), -1);
    EXPECT_EQ(guardedRename("A:\\FILE.TXT", "B:\\NEW.TXT"), -1);
    EXPECT_TRUE(hostNames(a) == std::vector<std::string>{"file.txt"});
    EXPECT_EQ(dosGetDrive(), 2);
}

TEST_F(ServicesGuard, ThePhantomBIsRefusedForDirectoriesAndDrives) {
    startSingleFloppy();
    ASSERT_NO_FATAL_FAILURE(makeHostDir(a + "/empty"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(a + "/sub"));
    EXPECT_EQ(guardedMakeDirectory("B:\\NEW"), -1);
    EXPECT_EQ(guardedRemoveDirectory("B:\\EMPTY"), -1);
    EXPECT_EQ(guardedRemoveDirectoryFileManager("B:\\EMPTY", "C:\\"), -1);
    // The file manager's path is checked as well: the directory to remove is on A: and empty, yet
    // a listed path on B: is enough to refuse.
    EXPECT_EQ(guardedRemoveDirectoryFileManager("A:\\EMPTY", "B:\\"), -1);
    EXPECT_FALSE(isOneDirectory("B:\\SUB"));
    EXPECT_TRUE(isOneDirectory("A:\\SUB"));
    EXPECT_TRUE(hostNames(a) == (std::vector<std::string>{"empty", "sub"}));
    EXPECT_EQ(guardedSelectDrive(1), -1);
    // This call reports failure as 1, where the guarded calls around it return -1.
    EXPECT_EQ(changeDriveAndDirectory("B:\\SUB"), 1);
    EXPECT_EQ(changeDriveAndDirectory("b:"), 1);
    EXPECT_EQ(dosGetDrive(), 2);
    // dosCurrentDir counts drives from 1, so 1 is A: here, while the 1 given to guardedSelectDrive
    // above is B:.
    EXPECT_EQ(dosCurrentDir(1), "");  // A:'s directory was not touched through B: either
    EXPECT_EQ(guardedSelectDrive(0), 0);
}

// Should B: become current behind the desktop's back, a path without a
// drive is on B: as well.
TEST_F(ServicesGuard, APathWithoutADriveIsOnTheCurrentPhantomB) {
    startSingleFloppy();
    ASSERT_NO_FATAL_FAILURE(writeHostFile(a + "/file.txt", "floppy"));
    // Plain DOS call, because guardedSelectDrive would refuse to make the phantom current.
    dosSetDrive(1);
    ASSERT_EQ(dosGetDrive(), 1);
    EXPECT_EQ(guardedOpenRead("FILE.TXT", fileRead), -1);
    // A leading backslash names the root but no drive, so this path is on the current drive too.
    EXPECT_EQ(guardedOpenStream("\\FILE.TXT", "r"), nullptr);
    int handle;
    ASSERT_EQ(dosOpen("FILE.TXT", dosOpenRead, &handle), dosOk);  // DOS alone reads it through B:
    dosClose(handle);
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/here.txt", "c"));
    handle = guardedOpenRead("C:\\HERE.TXT", fileRead);  // other drives are not affected
    EXPECT_GE(handle, 0);
    dosClose(handle);
}

TEST_F(ServicesGuard, ARealSecondFloppyIsAnOrdinaryDrive) {
    startTwoFloppies();
    ASSERT_NO_FATAL_FAILURE(writeHostFile(b + "/file.txt", "second"));
    EXPECT_FALSE(phantomFloppyPresent());
    EXPECT_FALSE(namesPhantomDrive("B:\\FILE.TXT"));
    for (const Attempt& attempt : fileAttempts) {
        // Written anew for each attempt, since the one before may have emptied or deleted it.
        ASSERT_NO_FATAL_FAILURE(writeHostFile(b + "/file.txt", "second"));
        EXPECT_TRUE(attempt.run("B:\\FILE.TXT")) << attempt.name;
    }
    // With a disk drive of its own, B: can also be selected, which the guard refuses for the
    // phantom.
    EXPECT_EQ(guardedSelectDrive(1), 0);
    EXPECT_EQ(dosGetDrive(), 1);
}
