// The installer's decisions: the file table and media classes, where the
// target is, the PATH list, the batch files byte for byte, and the copy.
#include "installer/distribution_files.h"
#include "installer/install_batch.h"
#include "installer/install_copy.h"
#include "installer/install_target.h"
#include "platform/pc/pc.h"
#include "tests/dos/dos_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Joining the table into one string checks names, diskettes, order and count at once.
// InstallRun::files lists the same twelve in the same order, so a change here has to be made there
// too.
TEST(DistributionFiles, TheTableInCopyingOrderWithTheirDiskettes) {
    std::string table;
    for (const DistributionFile& f : DistributionFiles) table += std::string(f.name) + ":" + std::to_string(f.diskette) + " ";
    EXPECT_EQ(table,
              "vesk.exe:1 vesk.hlp:1 vesk.doc:1 readme:1 products:1 order.frm:1 install.exe:1 wvsetup.exe:1 "
              "wvsetup.inf:1 wvesk.exe:2 wseekr.exe:2 bwcc.dll:3 ");
}

// The values sit on both sides of each limit: 499999 is still small, 500000 medium, 1000000 large.
// 1 << 40 has only zeros in its low 32 bits, so a count cut to 32 bits would come out as small.
TEST(DistributionFiles, MediaClassAndTheDisketteAskedFor) {
    struct Case {
        uint64_t free;
        int mediaClass;
        int asked[distributionFileCount];
    } cases[] = {
        {0, mediaSmall, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3}},
        {499999, mediaSmall, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3}},
        {500000, mediaMedium, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {999999, mediaMedium, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {1000000, mediaLarge, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {uint64_t{1} << 40, mediaLarge, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        int mediaClass = mediaClassFromFree(k.free);
        EXPECT_EQ(mediaClass, k.mediaClass) << k.free;
        // Only the small class expects each file's own diskette, such as 2 for wvesk.exe at index
        // 9; the larger classes expect diskette 1 throughout.
        for (int i = 0; i < distributionFileCount; i++)
            EXPECT_EQ(disketteToAsk(mediaClass, i), k.asked[i]) << k.free << " file " << i;
    }
}

class InstallerTree : public DosTree {
protected:
    // The base class comes first, as the directories go into the drives it sets up. Tests also
    // count on what is not made here: NOPE has to stay missing.
    void SetUp() override {
        DosTree::SetUp();
        makeHostDir(c + "/exist");
        makeHostDir(c + "/exist/sub");
        makeHostDir(d + "/data");
    }
};

TEST_F(InstallerTree, TheTargetIsMadeAbsoluteAndUpperCase) {
    // Gives both drives a current directory for the relative names: "sub" becomes C:\EXIST\SUB,
    // "..\new" climbs to C:\NEW, and "D:new" starts from D:'s own directory, giving D:\DATA\NEW.
    // When the parent is missing, as in "nope\vesk", the name is only put in upper case and stays
    // relative.
    ASSERT_EQ(dosChangeDir("C:\\EXIST"), dosOk);
    ASSERT_EQ(dosChangeDir("D:\\DATA"), dosOk);
    struct Case {
        const char* typed;
        const char* resolved;
    } cases[] = {
        {"C:\\VESK", "C:\\VESK"},
        {"c:\\vesk", "C:\\VESK"},
        {"C:\\EXIST", "C:\\EXIST"},
        {"c:\\exist\\sub\\", "C:\\EXIST\\SUB"},
        {"sub", "C:\\EXIST\\SUB"},
        {"vesk", "C:\\EXIST\\VESK"},
        {"..\\new", "C:\\NEW"},
        {"\\vesk", "C:\\VESK"},
        {"D:new", "D:\\DATA\\NEW"},
        {"d:", "D:\\DATA"},
        {"C:\\", "C:\\"},
        {"C:\\NOPE\\VESK", "C:\\NOPE\\VESK"},
        {"nope\\vesk", "NOPE\\VESK"},
    };
    for (const Case& k : cases) {
        char out[targetPathSize * 2];
        resolveTarget(k.typed, out, sizeof out);
        EXPECT_STREQ(out, k.resolved) << k.typed;
    }
    // Looking at the directories changes no drive's current directory.
    EXPECT_EQ(dosGetDrive(), 2);
    // dosGetDrive() counts from A: as 0, so C: is 2, while dosCurrentDir() counts from A: as 1, so
    // C: is 3 and D: is 4.
    EXPECT_EQ(dosCurrentDir(3), "EXIST");
    EXPECT_EQ(dosCurrentDir(4), "DATA");
}

// Case and a closing backslash make no difference. C:\VESK is the whole beginning of C:\VESK2, so
// comparing only up to the shorter length would wrongly match them.
TEST_F(InstallerTree, SameDirectory) {
    EXPECT_TRUE(sameDirectory("A:", "A:\\"));
    EXPECT_TRUE(sameDirectory("C:\\VESK", "c:\\vesk\\"));
    EXPECT_FALSE(sameDirectory("C:\\VESK", "C:\\VESK2"));
    EXPECT_FALSE(sameDirectory("C:\\", "D:\\"));
}

TEST_F(InstallerTree, PathListOneDirectoryALine) {
    makeHostDir(c + "/bin");
    // A host PATH has colons and slashes. The directory on C: comes back under its drive letter,
    // /usr/bin under z:, and the missing one is dropped. The string must outlive the loop, since
    // the table keeps only its c_str().
    std::string hostForm = c + "/bin:/usr/bin:/no/such/dir";
    struct Case {
        const char* path;
        const char* lines;
    } cases[] = {
        {"C:\\BIN;C:\\DOS", "c:\\bin\nc:\\dos\n"},
        {"C:\\BIN;", "c:\\bin\n\n"},
        {"C:\\WINDOWS", "c:\\windows\n"},
        {"", "\n"},
        {hostForm.c_str(), "c:\\bin\nz:\\usr\\bin\n"},
        {"/no/such/dir", "\n"},
    };
    for (const Case& k : cases) {
        char out[4096];
        ASSERT_EQ(pathListText(k.path, out, sizeof out), 0) << k.path;
        EXPECT_STREQ(out, k.lines) << k.path;
    }
    char out[16];
    // No PATH at all is an error, unlike an empty PATH, which succeeds with one empty line.
    EXPECT_EQ(pathListText(nullptr, out, sizeof out), -1);
}

TEST_F(InstallerTree, ZqBatchByteForByte) {
    // The expected text has no line end after vesk.exe. The second write shows that the file is
    // replaced and not added to.
    ASSERT_EQ(writeStartBatch("C:\\EXIST"), 0);
    EXPECT_EQ(readHostFile(c + "/exist/zq.bat"), "@echo off\r\nC:\\EXIST\\vesk.exe");
    // Written again, it is the same.
    ASSERT_EQ(writeStartBatch("C:\\EXIST"), 0);
    EXPECT_EQ(readHostFile(c + "/exist/zq.bat"), "@echo off\r\nC:\\EXIST\\vesk.exe");
    EXPECT_EQ(writeStartBatch("C:\\NOPE"), -1);
    // The interpreter would expand %OS%: each percent sign goes doubled.
    makeHostDir(c + "/v%os%");
    ASSERT_EQ(writeStartBatch("C:\\V%OS%"), 0);
    EXPECT_EQ(readHostFile(c + "/v%os%/zq.bat"), "@echo off\r\nC:\\V%%OS%%\\vesk.exe");
}

// A last line without its end gets one first, or the two would run together as "PATH
// C:\DOSC:\VESK\zq.bat". Ctrl-Z marks the end of a DOS text, so it is dropped before the new line
// goes in. Any mention of zq.bat, whatever its directory or case, leaves the file as it was.
TEST_F(InstallerTree, AutoexecLineByteForByte) {
    struct Case {
        const char* what;
        const char* comspec;       // null: unset
        const char* file;          // host file below the root
        const char* before;        // null: no file
        const char* after;
        int result;
    } cases[] = {
        {"a new file", "C:\\COMMAND.COM", "c/autoexec.bat", nullptr, "C:\\VESK\\zq.bat\r\n", autoexecAdded},
        {"appended", "C:\\COMMAND.COM", "c/autoexec.bat", "PATH C:\\DOS\r\n", "PATH C:\\DOS\r\nC:\\VESK\\zq.bat\r\n",
         autoexecAdded},
        {"a last line without its end", "C:\\COMMAND.COM", "c/autoexec.bat", "PATH C:\\DOS",
         "PATH C:\\DOS\r\nC:\\VESK\\zq.bat\r\n", autoexecAdded},
        {"a final Ctrl-Z", "C:\\COMMAND.COM", "c/autoexec.bat", "PATH C:\\DOS\r\n\x1A",
         "PATH C:\\DOS\r\nC:\\VESK\\zq.bat\r\n", autoexecAdded},
        {"already there, any case", "C:\\COMMAND.COM", "c/autoexec.bat", "call d:\\old\\Zq.Bat\r\n",
         "call d:\\old\\Zq.Bat\r\n", autoexecAlreadyThere},
        {"the boot drive from COMSPEC", "D:\\DOS\\COMMAND.COM", "d/autoexec.bat", "REM\r\n",
         "REM\r\nC:\\VESK\\zq.bat\r\n", autoexecAdded},
        {"without COMSPEC drive C:", nullptr, "c/autoexec.bat", nullptr, "C:\\VESK\\zq.bat\r\n", autoexecAdded},
    };
    for (const Case& k : cases) {
        std::string host = root + "/" + k.file;
        // Each case starts without the file, so a null `before` really tests its creation.
        std::remove(host.c_str());
        if (k.before != nullptr) writeHostFile(host, k.before);
        if (k.comspec != nullptr) setenv("COMSPEC", k.comspec, 1);
        else unsetenv("COMSPEC");
        static char scratch[16000];
        EXPECT_EQ(addToAutoexec("C:\\VESK", scratch), k.result) << k.what;
        EXPECT_EQ(readHostFile(host), k.after) << k.what;
        std::remove(host.c_str());
    }
    // A percent sign of the target goes doubled, as in zq.bat.
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    static char scratch[16000];
    // The loop removed its last autoexec.bat, so the new line is all the file holds.
    EXPECT_EQ(addToAutoexec("C:\\V%OS%", scratch), autoexecAdded);
    EXPECT_EQ(readHostFile(c + "/autoexec.bat"), "C:\\V%%OS%%\\zq.bat\r\n");
    // The name has to be free, because a directory is made under it below to block the writing.
    std::remove((c + "/autoexec.bat").c_str());
    // A host path names the interpreter too.
    setenv("COMSPEC", (d + "/command.com").c_str(), 1);
    char path[100];
    autoexecPath(path, sizeof path);
    EXPECT_STREQ(path, "D:\\autoexec.bat");
    // What cannot be written is said.
    makeHostDir(c + "/autoexec.bat");
    // COMSPEC still points to D: from the check above; without this the line would go into D:'s
    // autoexec.bat and succeed.
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    EXPECT_EQ(addToAutoexec("C:\\VESK", scratch), autoexecNotWritten);
    unsetenv("COMSPEC");
}

class InstallerCopy : public InstallerTree {
protected:
    void SetUp() override {
        InstallerTree::SetUp();
        char error[200];
        // A fatal failure in SetUp keeps the test body from running, so no copy is tried without
        // its buffer.
        ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
        ASSERT_EQ(reserveCopyBuffer(), 0);
    }
};

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    // i * 7 alone would repeat every 256 bytes; with i / 251 added, byte 0 is 0 and byte 256 is 1.
    for (size_t i = 0; i < size; i++) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST_F(InstallerCopy, EveryByteWithTheDateTimeAndAttributes) {
    // Three full buffers and 17 bytes more, so the copy has to handle a short last read as well.
    std::string content = pattern(3 * copyBufferSize + 17);
    writeHostFile(c + "/big.bin", content);
    setHostModified(c + "/big.bin", 768326706);  // 1994-05-07, an even second
    ASSERT_EQ(dosSetAttributes("C:\\BIG.BIN", dosAttrReadOnly | dosAttrSystem), dosOk);
    ASSERT_EQ(copyFileContents("C:\\BIG.BIN", "C:\\EXIST\\BIG.BIN"), copyDone);
    EXPECT_EQ(readHostFile(c + "/exist/big.bin"), content);
    uint8_t attributes = 0;
    ASSERT_EQ(dosGetAttributes("C:\\EXIST\\BIG.BIN", &attributes), dosOk);
    EXPECT_EQ(attributes, dosAttrReadOnly | dosAttrSystem);
    struct stat st;
    ASSERT_EQ(stat((c + "/exist/big.bin").c_str(), &st), 0);
    // Holds to the second only because the source time is even; DOS could not keep an odd one.
    EXPECT_EQ(st.st_mtime, 768326706);
    // An empty file is copied too.
    writeHostFile(c + "/empty", "");
    ASSERT_EQ(copyFileContents("C:\\EMPTY", "C:\\EXIST\\EMPTY"), copyDone);
    EXPECT_TRUE(hostExists(c + "/exist/empty"));
}

TEST_F(InstallerCopy, FailuresAndThePartialCopyGoesAway) {
    writeHostFile(c + "/a.txt", "text");
    // Four failures in turn: a missing source, a directory as source, a missing target directory,
    // and a target name that is already a directory. The first two name A.TXT as destination, so
    // its absence afterwards shows that a bad source leaves no empty file behind.
    EXPECT_EQ(copyFileContents("C:\\MISSING.TXT", "C:\\EXIST\\A.TXT"), copyCannotAccessSource);
    EXPECT_EQ(copyFileContents("C:\\EXIST", "C:\\EXIST\\A.TXT"), copyCannotAccessSource);
    EXPECT_EQ(copyFileContents("C:\\A.TXT", "C:\\NOPE\\A.TXT"), copyCannotCreateDestination);
    EXPECT_EQ(copyFileContents("C:\\A.TXT", "C:\\EXIST\\SUB"), copyCannotCreateDestination);
    EXPECT_FALSE(hostExists(c + "/exist/a.txt"));

    // A destination that cannot grow: the write stops short.
    writeHostFile(c + "/big.bin", pattern(50000));
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail or stop short, here at 20000 of 50000 bytes.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the old value can be put back without privileges.
    small.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = copyFileContents("C:\\BIG.BIN", "C:\\EXIST\\BIG.BIN");
    // Limit and signal are restored before the checks, so that neither their output nor later
    // tests run under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, copyCannotWriteDestination);
    EXPECT_FALSE(hostExists(c + "/exist/big.bin"));
}

}  // namespace
