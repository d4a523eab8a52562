// File handles: open errors, read/write/seek, truncation by a zero write,
// 64-bit offsets, devices, file times.
#include "tests/dos/dos_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

// Exercises the handle calls: files and devices are opened or created by DOS name, used through
// small integer handles, and the outcome is compared with what the host then holds. The calls
// return an error code and hand their results back through pointers. Handles 0 to 4 are the
// standard ones, and opened files get 5 to 254, so a test that keeps handles open uses up a shared
// table. Several tests look at the host file only after dosClose, because times and permissions
// must hold once the handle is gone.
class DosHandles : public DosTree {};

TEST_F(DosHandles, OpenErrors) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/dir"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/ro.txt", "read only"));
    // The mode is changed after the content is written, as the file could not be filled by an
    // ordinary user afterwards.
    chmod((c + "/ro.txt").c_str(), 0444);
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/rw.txt", ""));
    struct Case {
        const char* path;
        uint8_t mode;
        // Rows that expect dosOk also have their handle checked against the range for files and
        // closed again.
        int error;
    } cases[] = {
        {"DIR", dosOpenRead, dosErrAccessDenied},
        {"C:\\", dosOpenRead, dosErrAccessDenied},
        {"MISSING.TXT", dosOpenRead, dosErrFileNotFound},
        {"NODIR\\FILE.TXT", dosOpenRead, dosErrPathNotFound},
        {"RW.TXT\\FILE.TXT", dosOpenRead, dosErrPathNotFound},
        {"RO.TXT", dosOpenWrite, dosErrAccessDenied},
        {"RO.TXT", dosOpenReadWrite, dosErrAccessDenied},
        {"RO.TXT", dosOpenRead, dosOk},
        {"RW.TXT", 3, dosErrInvalidAccess},
        {"RW.TXT", dosOpenReadWrite | 0x40, dosOk},  // sharing bits are accepted
    };
    for (const auto& k : cases) {
        int handle = -1;
        EXPECT_EQ(dosOpen(k.path, k.mode, &handle), k.error) << k.path << " mode " << int(k.mode);
        if (k.error == dosOk) {
            EXPECT_GE(handle, 5);
            EXPECT_LE(handle, 254);
            dosClose(handle);
        }
    }
    int handle;
    // Creating truncates an existing file, so the refusal has to come before any damage; the
    // content is compared at the end of the test.
    EXPECT_EQ(dosCreate("RO.TXT", 0, &handle), dosErrAccessDenied);
    EXPECT_EQ(dosCreate("DIR", 0, &handle), dosErrAccessDenied);
    EXPECT_EQ(dosCreate("NODIR\\NEW.TXT", 0, &handle), dosErrPathNotFound);
    EXPECT_EQ(dosCreateNew("RW.TXT", 0, &handle), dosErrFileExists);
    // The name is free and the directory exists, so it is the directory attribute that is refused:
    // dosCreate does not make directories.
    EXPECT_EQ(dosCreate("NEW.TXT", dosAttrDirectory, &handle), dosErrAccessDenied);
    EXPECT_EQ(readHostFile(c + "/ro.txt"), "read only");
}

TEST_F(DosHandles, CreatedInLowerCaseReadWriteAndAccessChecks) {
    int handle;
    ASSERT_EQ(dosCreateNew("C:\\NewFile.TXT", 0, &handle), dosOk);
    EXPECT_TRUE(hostExists(c + "/newfile.txt"));
    uint32_t done;
    ASSERT_EQ(dosWrite(handle, "hello world", 11, &done), dosOk);
    EXPECT_EQ(done, 11u);
    int64_t position;
    // Reading and writing share one position. After the write it stands at 11, and a read without
    // this seek would return nothing.
    ASSERT_EQ(dosSeek(handle, 0, dosSeekSet, &position), dosOk);
    char buffer[32] = {};
    ASSERT_EQ(dosRead(handle, buffer, sizeof buffer, &done), dosOk);
    EXPECT_EQ(std::string(buffer, done), "hello world");
    // Reading at the end of the file is not an error: the call succeeds and the count of 0 tells
    // the end.
    ASSERT_EQ(dosRead(handle, buffer, sizeof buffer, &done), dosOk);
    EXPECT_EQ(done, 0u);  // end of file
    EXPECT_EQ(dosClose(handle), dosOk);
    EXPECT_EQ(dosClose(handle), dosErrInvalidHandle);
    EXPECT_EQ(dosRead(handle, buffer, 1, &done), dosErrInvalidHandle);
    // Numbers outside the table on either side are refused like a closed handle.
    EXPECT_EQ(dosRead(300, buffer, 1, &done), dosErrInvalidHandle);
    EXPECT_EQ(dosRead(-1, buffer, 1, &done), dosErrInvalidHandle);

    ASSERT_EQ(dosOpen("newfile.txt", dosOpenRead, &handle), dosOk);
    EXPECT_EQ(dosWrite(handle, "x", 1, &done), dosErrAccessDenied);
    dosClose(handle);
    ASSERT_EQ(dosOpen("newfile.txt", dosOpenWrite, &handle), dosOk);
    EXPECT_EQ(dosRead(handle, buffer, 1, &done), dosErrAccessDenied);
    // Opening for writing starts at position 0 and keeps the content, so one byte turns "hello
    // world" into "Jello world". dosCreate below empties the file instead.
    ASSERT_EQ(dosWrite(handle, "J", 1, &done), dosOk);
    dosClose(handle);
    EXPECT_EQ(readHostFile(c + "/newfile.txt"), "Jello world");
    // Create truncates.
    ASSERT_EQ(dosCreate("NEWFILE.TXT", 0, &handle), dosOk);
    dosClose(handle);
    EXPECT_EQ(readHostFile(c + "/newfile.txt"), "");
}

TEST_F(DosHandles, ZeroByteWriteSetsTheSizeToThePosition) {
    ASSERT_EQ(dosPut("T.TXT", "0123456789"), dosOk);
    int handle;
    ASSERT_EQ(dosOpen("T.TXT", dosOpenReadWrite, &handle), dosOk);
    int64_t position;
    uint32_t done;
    ASSERT_EQ(dosSeek(handle, 4, dosSeekSet, &position), dosOk);
    // A write of no bytes sets the file's length to the current position: at 4, the ten characters
    // are cut to "0123".
    ASSERT_EQ(dosWrite(handle, "", 0, &done), dosOk);
    EXPECT_EQ(readHostFile(c + "/t.txt"), "0123");
    // Beyond the end it extends with zeros.
    ASSERT_EQ(dosSeek(handle, 2, dosSeekEnd, &position), dosOk);
    // The end is now at 4, so two beyond it is 6. Seeking alone does not lengthen the file; the
    // empty write that follows does.
    EXPECT_EQ(position, 6);
    ASSERT_EQ(dosWrite(handle, "", 0, &done), dosOk);
    // The length is given because the text holds zero bytes, at the first of which a plain literal
    // would end.
    EXPECT_EQ(readHostFile(c + "/t.txt"), std::string("0123\0\0", 6));
    ASSERT_EQ(dosSeek(handle, -1, dosSeekCurrent, &position), dosOk);
    EXPECT_EQ(position, 5);
    // A seek that would land before the start is refused, and so is an origin other than the three
    // known ones.
    EXPECT_EQ(dosSeek(handle, -10, dosSeekSet, &position), dosErrInvalidFunction);
    EXPECT_EQ(dosSeek(handle, 0, 3, &position), dosErrInvalidFunction);
    dosClose(handle);
}

TEST_F(DosHandles, SeekBeyondTheEndAndSixtyFourBitOffsets) {
    int handle;
    ASSERT_EQ(dosCreate("SPARSE.BIN", 0, &handle), dosOk);
    // The value is 5368709127, which does not fit in 32 bits, so an offset cut short on its way
    // would show in the position returned.
    const int64_t far = (int64_t(5) << 30) + 7;  // past 4 GiB
    int64_t position;
    ASSERT_EQ(dosSeek(handle, far, dosSeekSet, &position), dosOk);
    EXPECT_EQ(position, far);
    uint32_t done;
    ASSERT_EQ(dosWrite(handle, "end", 3, &done), dosOk);
    ASSERT_EQ(dosSeek(handle, 0, dosSeekEnd, &position), dosOk);
    EXPECT_EQ(position, far + 3);
    ASSERT_EQ(dosSeek(handle, far - 2, dosSeekSet, &position), dosOk);
    char buffer[8] = {};
    ASSERT_EQ(dosRead(handle, buffer, sizeof buffer, &done), dosOk);
    // The read starts two bytes before the written text and asks for eight, but five are left: two
    // zeros from the gap and "end".
    EXPECT_EQ(done, 5u);
    EXPECT_EQ(std::string(buffer, 5), std::string("\0\0end", 5));
    ASSERT_EQ(dosSeek(handle, int64_t(1) << 32, dosSeekSet, &position), dosOk);
    ASSERT_EQ(dosRead(handle, buffer, 4, &done), dosOk);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    dosClose(handle);
    struct stat st;
    ASSERT_EQ(stat((c + "/sparse.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, far + 3);
}

TEST_F(DosHandles, HandleTableRunsOutWithError4) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/f.txt", ""));
    std::vector<int> open;
    int handle;
    int rc;
    while ((rc = dosOpen("F.TXT", dosOpenRead, &handle)) == dosOk) open.push_back(handle);
    EXPECT_EQ(rc, dosErrTooManyOpenFiles);
    EXPECT_EQ(open.size(), 250u);  // 5..254
    EXPECT_EQ(open.front(), 5);
    EXPECT_EQ(open.back(), 254);
    dosClose(open[10]);
    ASSERT_EQ(dosOpen("F.TXT", dosOpenRead, &handle), dosOk);
    // The freed number, 15, is the only one left and must be handed out again. The loop below
    // therefore closes it as part of the list.
    EXPECT_EQ(handle, open[10]);
    for (int h : open) dosClose(h);
}

TEST_F(DosHandles, DevicesOpenInAnyDirectoryAndCase) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/sub"));
    int handle;
    uint32_t done;
    char buffer[4];
    for (const char* name : {"NUL", "nul.txt", "C:\\SUB\\NUL", "CON", "aux", "CLOCK$", "COM1"}) {
        ASSERT_EQ(dosOpen(name, dosOpenReadWrite, &handle), dosOk) << name;
        ASSERT_EQ(dosRead(handle, buffer, sizeof buffer, &done), dosOk) << name;
        // A read from these devices reports the end of the file at once, while a write claims to
        // have taken all its bytes.
        EXPECT_EQ(done, 0u) << name;
        ASSERT_EQ(dosWrite(handle, "abc", 3, &done), dosOk) << name;
        EXPECT_EQ(done, 3u) << name;
        dosClose(handle);
    }
    // A device name works in any directory, but that directory has to exist.
    EXPECT_EQ(dosOpen("C:\\NOSUCH\\NUL", dosOpenRead, &handle), dosErrPathNotFound);
    EXPECT_EQ(dosDelete("NUL"), dosErrAccessDenied);
    EXPECT_EQ(dosCreateNew("CON", 0, &handle), dosErrFileExists);
    // None of the opens may have left a real file called nul or con behind; in the root only the
    // directory sub remains.
    EXPECT_EQ(hostNames(c + "/sub").size(), 0u);
    EXPECT_EQ(hostNames(c).size(), 1u);
}

TEST_F(DosHandles, PrinterDevicesWriteToTheSink) {
    setenv("VESK_LPT1", (root + "/lpt1.prn").c_str(), 1);
    setenv("VESK_LPT2", (root + "/lpt2.prn").c_str(), 1);
    // The DOS is started again after the variables are set, so that it finds its printers in
    // place.
    start(("C=" + c).c_str(), c);
    int handle;
    uint32_t done;
    ASSERT_EQ(dosOpen("PRN", dosOpenWrite, &handle), dosOk);
    ASSERT_EQ(dosWrite(handle, "to prn\r\n", 8, &done), dosOk);
    dosClose(handle);
    ASSERT_EQ(dosOpen("LPT2.LST", dosOpenWrite, &handle), dosOk);
    ASSERT_EQ(dosWrite(handle, "two", 3, &done), dosOk);
    dosClose(handle);
    // Handle 4 is used without opening anything. Its text lands behind that of PRN in the same
    // file, so closing PRN did not end the output or start it afresh.
    ASSERT_EQ(dosWrite(4, "std", 3, &done), dosOk);  // the standard printer handle
    ASSERT_EQ(dosOpen("LPT3", dosOpenWrite, &handle), dosOk);
    // A port without a printer can still be opened; the fault appears at the first write.
    EXPECT_EQ(dosWrite(handle, "x", 1, &done), dosErrWriteFault);  // no printer there
    dosClose(handle);
    EXPECT_EQ(readHostFile(root + "/lpt1.prn"), "to prn\r\nstd");
    EXPECT_EQ(readHostFile(root + "/lpt2.prn"), "two");
}

TEST_F(DosHandles, FileTimesRoundTripAndSurviveLaterWrites) {
    int handle;
    ASSERT_EQ(dosCreate("STAMP.TXT", 0, &handle), dosOk);
    const uint16_t date = dosPackDate(1994, 6, 15);
    // DOS times count in steps of two seconds, so even seconds are needed for the time to come
    // back unchanged.
    const uint16_t time = dosPackTime(13, 45, 30);
    ASSERT_EQ(dosSetFileTime(handle, date, time), dosOk);
    uint16_t gotDate;
    uint16_t gotTime;
    ASSERT_EQ(dosGetFileTime(handle, &gotDate, &gotTime), dosOk);
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, time);
    uint32_t done;
    // A write makes the host stamp the file with the present time. The time set before must win
    // over that, both in the search record and in the host's own stat.
    ASSERT_EQ(dosWrite(handle, "later", 5, &done), dosOk);
    ASSERT_EQ(dosClose(handle), dosOk);
    DosFindData dta;
    ASSERT_EQ(dosFindFirst("STAMP.TXT", 0, &dta), dosOk);
    EXPECT_EQ(+dta.date, date);
    EXPECT_EQ(+dta.time, time);
    struct stat st;
    ASSERT_EQ(stat((c + "/stamp.txt").c_str(), &st), 0);
    struct tm local;
    localtime_r(&st.st_mtime, &local);
    EXPECT_EQ(local.tm_year + 1900, 1994);
    EXPECT_EQ(local.tm_hour, 13);
    // Host times outside DOS's range come back clamped.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/old.txt", ""));
    // Zero is the start of 1970, earlier than DOS can express, and is reported as midnight on 1
    // January 1980.
    ASSERT_NO_FATAL_FAILURE(setHostModified(c + "/old.txt", 0));
    ASSERT_EQ(dosOpen("OLD.TXT", dosOpenRead, &handle), dosOk);
    ASSERT_EQ(dosGetFileTime(handle, &gotDate, &gotTime), dosOk);
    EXPECT_EQ(gotDate, dosPackDate(1980, 1, 1));
    EXPECT_EQ(gotTime, 0);
    dosClose(handle);
}

TEST_F(DosHandles, StandardHandlesAreThere) {
    uint32_t done;
    EXPECT_EQ(dosWrite(3, "aux", 3, &done), dosOk);  // AUX swallows
    EXPECT_EQ(done, 3u);
    int64_t position;
    EXPECT_EQ(dosSeek(3, 10, dosSeekSet, &position), dosOk);
    // The seek succeeds on a device but moves nothing, so the position stays 0 and not 10.
    EXPECT_EQ(position, 0);
    EXPECT_EQ(dosClose(3), dosOk);
    EXPECT_EQ(dosWrite(3, "aux", 3, &done), dosErrInvalidHandle);
    // Closing it did not hand the number out again.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/f.txt", ""));
    int handle;
    ASSERT_EQ(dosOpen("F.TXT", dosOpenRead, &handle), dosOk);
    // Number 3 is free by now, yet files are numbered from 5 up, so a program's file cannot turn
    // up as its standard AUX.
    EXPECT_EQ(handle, 5);
    dosClose(handle);
}

// A Linux program copied from the DOS side stays runnable: what a create
// (or a cut to nothing) writes gets the execute permission when it begins
// as a program, and nothing else changes.
TEST_F(DosHandles, WrittenProgramsStayRunnable) {
    struct Case {
        const char* name;
        std::string content;
        bool truncateExisting;
        // The mode before matters only for files that exist already. Execute is added for those
        // who may read: 0640 becomes 0750, 0600 becomes 0700, and a new file's 0644 becomes 0755.
        mode_t before, after;
    } cases[] = {
        {"ELF.EXE", std::string("\x7f" "ELF") + std::string(20, '\0'), false, 0, 0755},
        {"SCRIPT", "#!/bin/sh\necho hi\n", false, 0, 0755},
        {"TEXT.TXT", "#include <x>\n", false, 0, 0644},
        {"MZ.EXE", "MZ\x90\0", false, 0, 0644},
        {"SHORT", "#", false, 0, 0644},
        {"OLD.EXE", std::string("\x7f" "ELF") + "...", true, 0640, 0750},
        {"KEPT.EXE", std::string("\x7f" "ELF") + "...", true, 0600, 0700},
    };
    // The modes of new files depend on the process's umask, so it is fixed for the test and put
    // back at the end.
    mode_t mask = umask(022);
    for (const Case& k : cases) {
        int handle = -1;
        std::string name = k.name;
        // The DOS creates host files in lower case, so the host path is built the same way. The
        // inner cast keeps tolower from getting a negative value, which is undefined.
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string host = c + "/" + name;
        if (k.truncateExisting) {
            writeHostFile(host, "old text");
            chmod(host.c_str(), k.before);
            ASSERT_EQ(dosOpen(k.name, dosOpenWrite, &handle), dosOk) << k.name;
            uint32_t done;
            // At position 0 the empty write cuts the old file to nothing, after which it counts as
            // newly written, just like a created one.
            ASSERT_EQ(dosWrite(handle, "", 0, &done), dosOk);
        } else {
            ASSERT_EQ(dosCreate(k.name, 0, &handle), dosOk) << k.name;
        }
        uint32_t done = 0;
        ASSERT_EQ(dosWrite(handle, k.content.data(), static_cast<uint32_t>(k.content.size()), &done), dosOk);
        ASSERT_EQ(dosClose(handle), dosOk);
        struct stat st;
        ASSERT_EQ(stat(host.c_str(), &st), 0) << k.name;
        EXPECT_EQ(st.st_mode & 0777, k.after) << k.name;
    }
    // Writing into a file without cutting it first is not a new file.
    writeHostFile(c + "/append", "#!/bin/sh\n");
    chmod((c + "/append").c_str(), 0644);
    int handle = -1;
    ASSERT_EQ(dosOpen("APPEND", dosOpenWrite, &handle), dosOk);
    uint32_t done;
    // The file begins with "#!" before and after this write, but it was not emptied first, so its
    // mode has to stay 0644.
    ASSERT_EQ(dosWrite(handle, "#!", 2, &done), dosOk);
    ASSERT_EQ(dosClose(handle), dosOk);
    struct stat st;
    ASSERT_EQ(stat((c + "/append").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    umask(mask);
}
