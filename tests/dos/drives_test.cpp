// The drive table from VESK_DRIVES, per-drive current directories with the
// host working directory following, the phantom B:, disk figures.
#include "tests/dos/dos_test_support.h"

#include <sys/statvfs.h>
#include <unistd.h>

// Adds nothing to DosTree; it gives these tests their own suite name.
class DosDrives : public DosTree {};

TEST_F(DosDrives, DefaultsAreHomeAsCAndRootAsZ) {
    std::string home = root + "/home";
    ASSERT_NO_FATAL_FAILURE(makeHostDir(home));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(home + "/projects"));
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    // A null setting unsets VESK_DRIVES and runs dosInit again, so the C: and D: from SetUp give
    // way to the defaults.
    start(nullptr, home + "/projects");
    // dosDriveExists, dosGetDrive and dosSetDrive count from 0 for A:, so 2 is C: and 25 is Z:.
    // dosCurrentDir counts from 1 for A:, with 0 for the current drive, so there Z: is 26.
    EXPECT_TRUE(dosDriveExists(2));
    EXPECT_TRUE(dosDriveExists(25));
    EXPECT_FALSE(dosDriveExists(3));
    EXPECT_EQ(dosGetDrive(), 2);  // C: covers the directory more closely than Z:
    EXPECT_EQ(dosCurrentDir(0), "PROJECTS");
    EXPECT_EQ(dosCurrentDir(26), "");
    EXPECT_EQ(hostWorkingDirectory(), home + "/projects");

    start(nullptr, "/usr");  // outside the home directory: Z:
    EXPECT_EQ(dosGetDrive(), 25);
    EXPECT_EQ(dosCurrentDir(0), "USR");
    EXPECT_EQ(dosCurrentDir(3), "");
    EXPECT_EQ(hostWorkingDirectory(), "/usr");
    // HOME belongs to the whole process, so later tests would otherwise inherit a directory that
    // is about to be removed.
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(DosDrives, SettingAddsOverridesAndRemoves) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(root + "/fl"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(root + "/net"));
    // Entries are split at semicolons, and a space before a letter is allowed. "Z=" with no path
    // removes the default Z:.
    std::string setting = "C=" + c + ";A=" + root + "/fl,floppy; N=" + root + "/net,remote,label=Server1;Z=";
    start(setting.c_str(), c);
    EXPECT_TRUE(dosDriveExists(0));
    EXPECT_FALSE(dosDriveExists(1));
    EXPECT_FALSE(dosDriveExists(25));
    EXPECT_FALSE(dosDriveExists(3));
    bool flag = false;
    // These queries count from 1 for A:, so 1 is the floppy, 3 is C: and 14 is N:. A letter
    // without a drive gives an error, not false.
    EXPECT_EQ(dosDriveIsRemovable(1, &flag), dosOk);
    EXPECT_TRUE(flag);
    EXPECT_EQ(dosDriveIsRemovable(3, &flag), dosOk);
    EXPECT_FALSE(flag);
    EXPECT_EQ(dosDriveIsRemote(14, &flag), dosOk);
    EXPECT_TRUE(flag);
    EXPECT_EQ(dosDriveIsRemote(0, &flag), dosOk);  // the current drive, C:
    EXPECT_FALSE(flag);
    EXPECT_EQ(dosDriveIsRemote(26, &flag), dosErrInvalidDrive);
    EXPECT_EQ(dosDriveIsRemovable(2, &flag), dosErrInvalidDrive);

    // The label was set as "Server1" and comes back in upper case. A drive without a label has no
    // volume entry to find.
    EXPECT_EQ(findNames("N:\\*.*", dosAttrVolume), "SERVER1");
    EXPECT_EQ(findNames("C:\\*.*", dosAttrVolume), "<error 18>");
    start(("C=" + c + ",label=VESKDESKTOP").c_str(), c);
    // A label is returned in 8.3 form: the 11 characters of VESKDESKTOP split into VESKDESK and
    // TOP.
    EXPECT_EQ(findNames("C:\\*.*", dosAttrVolume), "VESKDESK.TOP");
    // The search pattern applies to the label as well, so VESK* finds it and X* does not.
    EXPECT_EQ(findNames("C:\\VESK*.*", dosAttrVolume), "VESKDESK.TOP");
    EXPECT_EQ(findNames("C:\\X*.*", dosAttrVolume), "<error 18>");
}

// Each message quotes the entry at fault, or the whole setting when it leaves no drive.
// TWELVECHARSX is one character over the label limit.
TEST_F(DosDrives, MalformedSettingsAreNamed) {
    struct Case {
        std::string setting;
        std::string message;
    } cases[] = {
        {"Q=relative", "VESK_DRIVES: \"Q=relative\" needs an absolute host directory"},
        {"C=" + c + ";1=/tmp", "VESK_DRIVES: \"1=/tmp\" needs a drive letter A..Z before '='"},
        {"CD=/tmp", "VESK_DRIVES: \"CD=/tmp\" needs a drive letter A..Z before '='"},
        {"D", "VESK_DRIVES: \"D\" needs the form X=/host/dir"},
        {"D=" + root + "/missing", "VESK_DRIVES: \"D=" + root + "/missing\" names no existing host directory"},
        {"A=/tmp,floppy,fast", "VESK_DRIVES: \"A=/tmp,floppy,fast\" has an unknown flag \"fast\" (floppy, remote, label=NAME, size=N)"},
        {"A=/tmp,floppy,size=", "VESK_DRIVES: \"A=/tmp,floppy,size=\" needs a size such as size=360K or size=1440K"},
        {"A=/tmp,size=1.2M", "VESK_DRIVES: \"A=/tmp,size=1.2M\" needs a size such as size=360K or size=1440K"},
        {"A=/tmp,size=0", "VESK_DRIVES: \"A=/tmp,size=0\" needs a size such as size=360K or size=1440K"},
        {"A=/tmp,size=360KB", "VESK_DRIVES: \"A=/tmp,size=360KB\" needs a size such as size=360K or size=1440K"},
        {"A=/tmp,label=", "VESK_DRIVES: \"A=/tmp,label=\" needs a label of 1 to 11 valid characters"},
        {"A=/tmp,label=TWELVECHARSX", "VESK_DRIVES: \"A=/tmp,label=TWELVECHARSX\" needs a label of 1 to 11 valid characters"},
        {"B=phantom", "VESK_DRIVES: \"B=phantom\" needs a floppy drive A: to stand for"},
        {"D=phantom", "VESK_DRIVES: \"D=phantom\" names a phantom, which only B: can be"},
        {"C=;Z=", "VESK_DRIVES: \"C=;Z=\" leaves no drive"},
    };
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/keep.txt", "kept"));
    for (const Case& k : cases) {
        // The variable is set directly because start asserts that dosInit succeeds, and here it
        // has to refuse.
        setenv("VESK_DRIVES", k.setting.c_str(), 1);
        // The preset text shows up in the comparison if dosInit fails without writing a message.
        char error[300] = "unchanged";
        EXPECT_EQ(dosInit(error, sizeof error), -1) << k.setting;
        EXPECT_EQ(std::string(error), k.message);
    }
    // A refused setting leaves the drives as they were.
    EXPECT_EQ(dosContents("C:\\KEEP.TXT"), "kept");
    // D: is still there too, though several of the refused settings did not name it or gave it a
    // bad value.
    EXPECT_TRUE(dosDriveExists(3));
}

TEST_F(DosDrives, EachDriveKeepsItsDirectoryAndTheHostFollows) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/one"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(d + "/two"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(d + "/two/three"));
    ASSERT_EQ(dosChangeDir("ONE"), dosOk);
    EXPECT_EQ(hostWorkingDirectory(), c + "/one");
    // Changing another drive's directory leaves the host where it is.
    ASSERT_EQ(dosChangeDir("D:\\TWO"), dosOk);
    // dosChangeDir with a drive letter changes that drive's remembered directory but not the
    // current drive.
    EXPECT_EQ(dosGetDrive(), 2);
    EXPECT_EQ(hostWorkingDirectory(), c + "/one");
    EXPECT_EQ(dosCurrentDir(4), "TWO");
    // The result is 26 although not every letter has a drive, so it is no count of existing
    // drives.
    EXPECT_EQ(dosSetDrive(3), 26);
    EXPECT_EQ(dosGetDrive(), 3);
    // Selecting D: moves the host to the directory remembered for it, TWO, and not to its root.
    EXPECT_EQ(hostWorkingDirectory(), d + "/two");
    ASSERT_EQ(dosChangeDir("three"), dosOk);
    EXPECT_EQ(hostWorkingDirectory(), d + "/two/three");
    EXPECT_EQ(dosCurrentDir(0), "TWO\\THREE");
    EXPECT_EQ(dosCurrentDir(3), "ONE");
    // Relative paths on another drive start from that drive's directory.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/one/f.txt", "in one"));
    // D: is current here, yet C:F.TXT is found through ONE, the directory C: remembers.
    EXPECT_EQ(dosContents("C:F.TXT"), "in one");
    dosSetDrive(2);
    EXPECT_EQ(hostWorkingDirectory(), c + "/one");
    // No such drive: nothing changes.
    dosSetDrive(17);
    // 17 counted from 0 is R:, which does not exist. The call is ignored and C: stays current. The
    // next line asks for the same letter as 18, counted from 1.
    EXPECT_EQ(dosGetDrive(), 2);
    EXPECT_EQ(dosCurrentDir(18), "<error 15>");
    EXPECT_EQ(dosChangeDir("Q:\\"), dosErrPathNotFound);
    EXPECT_EQ(dosChangeDir("NOSUCH"), dosErrPathNotFound);
    // A file is not a directory to change to, and gives the same error as a missing one.
    EXPECT_EQ(dosChangeDir("F.TXT"), dosErrPathNotFound);
    EXPECT_EQ(dosCurrentDir(0), "ONE");
}

TEST_F(DosDrives, PhantomBIsTheFloppyUnderASecondLetter) {
    std::string floppy = root + "/floppy";
    ASSERT_NO_FATAL_FAILURE(makeHostDir(floppy));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(floppy + "/disk.txt", "on the diskette"));
    start(("C=" + c + ";A=" + floppy + ",floppy;B=phantom").c_str(), c);
    EXPECT_TRUE(dosDriveExists(1));
    // The result is 0 for a drive with a single letter, otherwise the active letter counted from
    // 1: 1 for A:, 2 for B:. Asking through either letter gives the same answer.
    EXPECT_EQ(dosGetLogicalDriveMap(2), 1);  // non-zero: B: is a phantom, A: active
    EXPECT_EQ(dosGetLogicalDriveMap(1), 1);
    EXPECT_EQ(dosGetLogicalDriveMap(3), 0);
    EXPECT_EQ(dosSetLogicalDriveMap(2), dosOk);
    EXPECT_EQ(dosGetLogicalDriveMap(2), 2);
    EXPECT_EQ(dosSetLogicalDriveMap(1), dosOk);
    EXPECT_EQ(dosGetLogicalDriveMap(2), 1);
    // A: was made active again just above, so B: paths reach the diskette whichever letter is
    // active.
    EXPECT_EQ(dosContents("B:\\DISK.TXT"), "on the diskette");
    EXPECT_EQ(findNames("B:\\*.*", 0), "DISK.TXT");
    bool removable = false;
    EXPECT_EQ(dosDriveIsRemovable(2, &removable), dosOk);
    EXPECT_TRUE(removable);
    // Without the phantom, B: has one letter or none.
    start(("C=" + c + ";A=" + floppy + ",floppy").c_str(), c);
    EXPECT_EQ(dosGetLogicalDriveMap(2), 0);
    EXPECT_FALSE(dosDriveExists(1));
}

TEST_F(DosDrives, DiskFreeFromStatvfs) {
    struct statvfs vfs;
    ASSERT_EQ(statvfs(c.c_str(), &vfs), 0);
    DosDiskFree free{};
    ASSERT_EQ(dosDiskFree(3, &free), dosOk);
    // statvfs counts f_blocks in units of f_frsize, so the product is the size in bytes.
    EXPECT_EQ(free.totalBytes, static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize);
    // Free space can change between the two calls on a live host, so it is checked for range and
    // not for an exact value.
    EXPECT_LE(free.freeBytes, free.totalBytes);
    EXPECT_GT(free.freeBytes, 0u);
    EXPECT_EQ(free.bytesPerSector, 512u);
    // Cluster counts are whole-number divisions of the byte figures, so a part cluster at the end
    // is dropped.
    uint64_t cluster = static_cast<uint64_t>(free.sectorsPerCluster) * free.bytesPerSector;
    EXPECT_EQ(free.totalClusters, free.totalBytes / cluster);
    EXPECT_EQ(free.freeClusters, free.freeBytes / cluster);
    EXPECT_EQ(dosDiskFree(9, &free), dosErrInvalidDrive);
}

// A diskette of a set size is as full as the files on it: each file takes
// whole 1024-byte clusters, each directory one.
TEST_F(DosDrives, DisketteFiguresFromItsSizeAndFiles) {
    std::string floppy = root + "/floppy";
    makeHostDir(floppy);
    struct Case {
        const char* size;
        uint64_t totalBytes;
    } sizes[] = {{"360K", 368640}, {"1440k", 1474560}, {"1M", 1048576}, {"2048", 2048}};
    // The size is read by dosInit, so each one needs a new start. K and M are powers of 1024 in
    // either case, as 360 * 1024 = 368640, and a bare number is bytes.
    for (const Case& k : sizes) {
        start(("C=" + c + ";A=" + floppy + ",floppy,size=" + k.size).c_str(), c);
        DosDiskFree free{};
        ASSERT_EQ(dosDiskFree(1, &free), dosOk) << k.size;
        EXPECT_EQ(free.totalBytes, k.totalBytes) << k.size;
        EXPECT_EQ(free.freeBytes, k.totalBytes) << k.size;
        EXPECT_EQ(free.sectorsPerCluster * free.bytesPerSector, 1024u);
    }
    start(("C=" + c + ";A=" + floppy + ",floppy,size=360K").c_str(), c);
    writeHostFile(floppy + "/one.txt", "x");
    writeHostFile(floppy + "/two.bin", std::string(1025, 'y'));
    makeHostDir(floppy + "/sub");
    writeHostFile(floppy + "/sub/three.txt", std::string(1024, 'z'));
    DosDiskFree free{};
    ASSERT_EQ(dosDiskFree(1, &free), dosOk);
    EXPECT_EQ(free.totalClusters, 360u);
    // One byte takes 1 cluster, 1025 bytes take 2, the directory takes 1 and the 1024 bytes inside
    // it exactly 1. That is 5 used and 355 free, and shows that subdirectories are counted.
    EXPECT_EQ(free.freeClusters, 360u - (1 + 2 + 1 + 1));
    EXPECT_EQ(free.freeBytes, (360u - 5) * 1024u);
    // More on it than it holds: nothing free, never less.
    writeHostFile(floppy + "/big.bin", std::string(400 * 1024, 'b'));
    // The new file alone needs 400 clusters of the 360, so a plain unsigned subtraction would wrap
    // to a huge number. No start comes in between, so usage has to be counted at the time of the
    // call.
    ASSERT_EQ(dosDiskFree(1, &free), dosOk);
    EXPECT_EQ(free.freeBytes, 0u);
}
