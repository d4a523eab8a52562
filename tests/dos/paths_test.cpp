// "..", DOS's path length limits and the translations between DOS and
// host paths.
#include "tests/dos/dos_test_support.h"

#include <sys/stat.h>

// Checks how DOS paths are normalised, limited in length and translated to and from host paths.
// Two limits apply: a full path may have at most 79 characters, and a current directory at most
// 63, counted without drive and leading backslash. The tests build trees that sit exactly on each
// limit, so a pass and a refusal differ by one character. Changing directory in DOS also moves the
// host working directory, so both are checked together.
class DosPaths : public DosTree {};

TEST_F(DosPaths, DotDotNeverClimbsAboveTheRoot) {
    ASSERT_EQ(dosMakeDir("C:\\A"), dosOk);
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/top.txt", "top"));
    // The current directory is already the root, and going up from there succeeds without moving.
    EXPECT_EQ(dosChangeDir(".."), dosOk);
    EXPECT_EQ(dosCurrentDir(0), "");
    EXPECT_EQ(dosChangeDir("C:\\..\\..\\A"), dosOk);
    EXPECT_EQ(dosCurrentDir(0), "A");
    // From C:\A the first ".." reaches the root and the other two have no effect, so this reads
    // top.txt in the root.
    EXPECT_EQ(dosContents("..\\..\\..\\top.txt"), "top");
    EXPECT_EQ(dosChangeDir("..\\.."), dosOk);
    EXPECT_EQ(dosCurrentDir(0), "");
    EXPECT_EQ(hostWorkingDirectory(), c);
    char dos[dosMaxPath];
    EXPECT_EQ(dosTruename("C:\\A\\..\\..\\..\\B", dos, sizeof dos), dosOk);
    EXPECT_STREQ(dos, "C:\\B");
}

TEST_F(DosPaths, AFullPathOf80CharactersFails) {
    // Two characters for the drive and eight levels of nine give 74; adding \BBBB makes 79 and
    // \BBBBB makes 80.
    std::string dosDir = "C:";
    std::string hostDir = c;
    for (int i = 0; i < 8; ++i) {
        dosDir += "\\AAAAAAAA";
        hostDir += "/aaaaaaaa";
        // The levels are made on the host because the eighth is 71 characters below the root, past
        // the 63 at which dosMakeDir stops.
        ASSERT_NO_FATAL_FAILURE(makeHostDir(hostDir));
    }
    std::string p79 = dosDir + "\\BBBB";   // 79 characters
    std::string p80 = dosDir + "\\BBBBB";  // 80
    ASSERT_EQ(p79.size(), 79u);
    ASSERT_EQ(p80.size(), 80u);
    char dos[100];
    EXPECT_EQ(dosTruename(p79.c_str(), dos, sizeof dos), dosOk);
    EXPECT_EQ(dosTruename(p80.c_str(), dos, sizeof dos), dosErrPathNotFound);
    EXPECT_EQ(dosPut(p79.c_str(), "deep"), dosOk);
    EXPECT_EQ(dosPut(p80.c_str(), "deeper"), dosErrPathNotFound);
    EXPECT_EQ(dosContents(p79.c_str()), "deep");
    EXPECT_EQ(findNames(p79.c_str(), 0), "BBBB");
    EXPECT_EQ(findNames((dosDir + "\\*.*").c_str(), 0), "BBBB");
    // The search reports the same error 3 as the other calls, not an empty result.
    EXPECT_EQ(findNames(p80.c_str(), 0), "<error 3>");
    EXPECT_TRUE(hostExists(hostDir + "/bbbb"));
    EXPECT_FALSE(hostExists(hostDir + "/bbbbb"));
    // A host path that would be 80 characters in DOS has no DOS name.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(hostDir + "/ccccc", ""));
    // Both files exist on the host, so the length of the DOS path alone decides: bbbb gives 79
    // characters and ccccc gives 80.
    EXPECT_EQ(dosFromHostPath((hostDir + "/bbbb").c_str(), dos, sizeof dos), dosOk);
    EXPECT_EQ(dosFromHostPath((hostDir + "/ccccc").c_str(), dos, sizeof dos), dosErrPathNotFound);
}

// Four "AAAAAAAA.EEE" levels are 51 characters; with BBBBBBBB.CC below
// them the directory form is 63 characters, with BBBBBBBB.CCC 64.
static std::string makeDeepTree(const std::string& c, std::string* dosBase) {
    std::string host = c;
    *dosBase = "C:";
    // Four names of 12 characters and three separators make 51. One more separator and the 11
    // characters of BBBBBBBB.CC make 63.
    for (int i = 0; i < 4; ++i) {
        host += "/aaaaaaaa.eee";
        *dosBase += "\\AAAAAAAA.EEE";
        mkdir(host.c_str(), 0755);
    }
    mkdir((host + "/bbbbbbbb.cc").c_str(), 0755);
    // The directory of 64 characters can only be made from the host side, since dosMakeDir refuses
    // that length.
    mkdir((host + "/bbbbbbbb.ccc").c_str(), 0755);
    return host;
}

TEST_F(DosPaths, ACurrentDirectoryHoldsAtMost63Characters) {
    std::string base;
    std::string host = makeDeepTree(c, &base);
    // A refused change must leave the current directory as it was, here still the root.
    EXPECT_EQ(dosChangeDir((base + "\\BBBBBBBB.CCC").c_str()), dosErrPathNotFound);
    EXPECT_EQ(dosCurrentDir(0), "");
    ASSERT_EQ(dosChangeDir((base + "\\BBBBBBBB.CC").c_str()), dosOk);
    EXPECT_EQ(dosCurrentDir(0).size(), 63u);
    EXPECT_EQ(hostWorkingDirectory(), host + "/bbbbbbbb.cc");
    // The short relative name expands to 72 characters with drive and directory, which still fits
    // the limit of 79 for a full path.
    EXPECT_EQ(dosPut("X.TXT", "in deep"), dosOk);
    EXPECT_EQ(readHostFile(host + "/bbbbbbbb.cc/x.txt"), "in deep");
    // A directory is only made where it could be entered.
    EXPECT_EQ(dosMakeDir((base + "\\BBBBBBBB.CCD").c_str()), dosErrPathNotFound);
    // BBBBBBBB.CD comes to 63 characters and passes, where BBBBBBBB.CCD above comes to 64.
    EXPECT_EQ(dosMakeDir((base + "\\BBBBBBBB.CD").c_str()), dosOk);
    EXPECT_TRUE(hostExists(host + "/bbbbbbbb.cd"));
}

TEST_F(DosPaths, StartingInsideTooDeepADirectoryTakesTheDeepestThatFits) {
    std::string base;
    std::string host = makeDeepTree(c, &base);
    // The host directory given here would need 64 characters, so the session begins in its parent
    // of 51, and the host working directory moves up with it.
    start(("C=" + c).c_str(), host + "/bbbbbbbb.ccc");
    // Drive numbers here count from A = 0, so 2 is C:, whereas the 0 passed to dosCurrentDir
    // stands for the current drive.
    EXPECT_EQ(dosGetDrive(), 2);
    EXPECT_EQ(dosCurrentDir(0), "AAAAAAAA.EEE\\AAAAAAAA.EEE\\AAAAAAAA.EEE\\AAAAAAAA.EEE");
    EXPECT_EQ(hostWorkingDirectory(), host);
}

TEST_F(DosPaths, DosToHost) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/Sub"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/Sub/Readme.TXT", ""));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/Sub/nul.txt", ""));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/Sub/con", ""));
    // Components that exist keep their host spelling and only a missing last one is put in lower
    // case, so c:\sub\new.txt becomes Sub/new.txt. A missing directory on the way is an error.
    struct Case {
        const char* dos;
        std::string host;  // empty: refused
        int error;
    } cases[] = {
        {"C:\\SUB\\README.TXT", c + "/Sub/Readme.TXT", 0},
        {"c:\\sub\\new.txt", c + "/Sub/new.txt", 0},    // missing last: lower case
        {"C:\\SUB", c + "/Sub", 0},
        {"C:\\", c, 0},
        {"D:NOTHERE.DAT", d + "/nothere.dat", 0},
        {"Z:\\ETC", "/etc", 0},
        {"NUL", "/dev/null", 0},
        // A host file of a device's name is that file; the device only
        // where there is none.
        {"C:\\SUB\\NUL.TXT", c + "/Sub/nul.txt", 0},
        {"C:\\SUB\\CON", c + "/Sub/con", 0},
        {"C:\\SUB\\NUL.DAT", "/dev/null", 0},
        {"C:\\SUB\\PRN", "", dosErrAccessDenied},
        {"C:\\NOSUCH\\FILE.TXT", "", dosErrPathNotFound},
        {"C:\\SUB\\*.TXT", "", dosErrPathNotFound},
        {"Q:\\X", "", dosErrPathNotFound},
    };
    for (const Case& k : cases) {
        char host[PATH_MAX];
        int rc = dosToHostPath(k.dos, host, sizeof host);
        EXPECT_EQ(rc, k.error) << k.dos;
        // The host buffer is looked at only after success, because refused rows have no path to
        // compare.
        if (rc == dosOk) {
            EXPECT_EQ(std::string(host), k.host) << k.dos;
        }
    }
}

TEST_F(DosPaths, HostToDos) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/sub"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/inner"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/sub/file.txt", ""));
    // The root of E: lies inside that of C:, so /inner/x.dat could also be named C:\INNER\X.DAT;
    // the table expects the E: form.
    start(("C=" + c + ";E=" + c + "/inner").c_str(), c);
    struct Case {
        std::string host;
        const char* dos;  // null: refused with 3
    } cases[] = {
        {c + "/sub/file.txt", "C:\\SUB\\FILE.TXT"},
        {c, "C:\\"},
        {c + "/", "C:\\"},
        {c + "/sub/../sub/./file.txt", "C:\\SUB\\FILE.TXT"},
        {c + "/inner/x.dat", "E:\\X.DAT"},              // the longest root wins
        {"sub/file.txt", "C:\\SUB\\FILE.TXT"},          // relative to the host directory
        {c + "/sub/new.txt", "C:\\SUB\\NEW.TXT"},       // missing, valid 8.3
        {c + "/sub/missing long name.txt", nullptr},    // missing, no alias yet
        {c + "/nodir/file.txt", nullptr},
        {"/etc", "Z:\\ETC"},
        {"", nullptr},
    };
    for (const Case& k : cases) {
        char dos[dosMaxPath];
        int rc = dosFromHostPath(k.host.c_str(), dos, sizeof dos);
        if (k.dos) {
            EXPECT_EQ(rc, dosOk) << k.host;
            EXPECT_STREQ(dos, k.dos) << k.host;
        } else {
            EXPECT_EQ(rc, dosErrPathNotFound) << k.host;
        }
    }
    // With Z= left blank no drive covers the host root any more, so /etc, which was Z:\ETC before,
    // has no DOS name.
    start(("C=" + c + ";Z=").c_str(), c);
    char dos[dosMaxPath];
    EXPECT_EQ(dosFromHostPath("/etc", dos, sizeof dos), dosErrPathNotFound);
}
