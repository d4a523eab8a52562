// Making and removing directories, the two removals' directory juggling,
// and selecting drives.
#include "tests/dos_services/services_fixture.h"

#include <cctype>
#include <unistd.h>

namespace {

// The host directory of a DOS directory below a drive's root.
std::string hostOf(const std::string& driveRoot, const char* dosDir) {
    std::string host = driveRoot;
    if (*dosDir) host += '/';
    for (const char* p = dosDir; *p; ++p) host += *p == '\\' ? '/' : static_cast<char>(std::tolower(*p));
    return host;
}

}  // namespace

class ServicesDirectories : public Services {
protected:
    void SetUp() override {
        Services::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/work"));
        ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/gone"));
        ASSERT_NO_FATAL_FAILURE(makeHostDir(d + "/x"));
    }
    // Each case starts with the empty directories WORK\SUB and D:\X\Y.
    void makeLeaves() {
        ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/work/sub"));
        ASSERT_NO_FATAL_FAILURE(makeHostDir(d + "/x/y"));
    }
    void dropLeaves() {
        ASSERT_EQ(dosChangeDir("C:\\"), dosOk);
        ASSERT_EQ(dosChangeDir("D:\\"), dosOk);
        rmdir((c + "/work/sub").c_str());
        rmdir((d + "/x/y").c_str());
    }
    // Current directories of C: and D:, C: the current drive.
    void enter(const char* onC, const char* onD) {
        ASSERT_EQ(dosChangeDir((std::string("C:\\") + onC).c_str()), dosOk) << onC;
        ASSERT_EQ(dosChangeDir((std::string("D:\\") + onD).c_str()), dosOk) << onD;
        ASSERT_EQ(dosGetDrive(), 2);
    }
};

TEST_F(ServicesDirectories, MakeDirectoryMakesOneNewDirectory) {
    EXPECT_EQ(guardedMakeDirectory("C:\\WORK\\NEW"), 0);
    EXPECT_TRUE(hostExists(c + "/work/new"));
    EXPECT_EQ(guardedMakeDirectory("C:\\WORK\\NEW"), -1);
    EXPECT_EQ(guardedMakeDirectory("C:\\NO\\NEW"), -1);
    EXPECT_EQ(guardedMakeDirectory("C:\\"), -1);
}

TEST_F(ServicesDirectories, RemoveDirectoryRestoresTheCurrentDirectories) {
    struct Case {
        const char* onC;
        const char* onD;
        const char* path;
        int result;
        const char* hostDir;  // the directory the path names, below root
        bool remains;
    };
    const Case cases[] = {
        {"WORK", "", "SUB", 0, "/c/work/sub", false},
        {"WORK", "X", "D:\\X\\Y", 0, "/d/x/y", false},
        {"WORK", "X", "d:y", 0, "/d/x/y", false},
        {"", "X\\Y", "C:\\WORK\\SUB", 0, "/c/work/sub", false},
        // The directory current on its drive is entered, left for itself
        // again, and so stays current: DOS refuses.
        {"WORK\\SUB", "", "C:\\WORK\\SUB", -1, "/c/work/sub", true},
        {"WORK\\SUB", "", ".", -1, "/c/work/sub", true},
        {"WORK", "X\\Y", "D:\\X\\Y", -1, "/d/x/y", true},
        // Not empty, a root.
        {"WORK", "", "C:\\WORK", -1, "/c/work", true},
        {"WORK", "", "C:\\", -1, "/c", true},
        // A name that cannot be entered from WORK sends the current drive
        // to its root meanwhile; it still means WORK\GONE, never \GONE.
        {"WORK", "", "GONE", -1, "/c/gone", true},
    };
    for (const Case& t : cases) {
        makeLeaves();
        ASSERT_NO_FATAL_FAILURE(enter(t.onC, t.onD));
        EXPECT_EQ(guardedRemoveDirectory(t.path), t.result) << t.path << " from " << t.onC;
        EXPECT_EQ(hostExists(root + t.hostDir), t.remains) << t.path << " from " << t.onC;
        EXPECT_EQ(dosGetDrive(), 2);
        EXPECT_EQ(dosCurrentDir(3), t.onC) << t.path;
        EXPECT_EQ(dosCurrentDir(4), t.onD) << t.path;
        EXPECT_EQ(hostWorkingDirectory(), hostOf(c, t.onC)) << t.path;
        ASSERT_NO_FATAL_FAILURE(dropLeaves());
    }
}

TEST_F(ServicesDirectories, TheFileManagerVariantLeavesForTheRootOfItsDrive) {
    struct Case {
        const char* onC;
        const char* onD;
        const char* path;
        const char* fileManagerPath;
        int result;
        const char* hostDir;
        bool remains;
        const char* onCAfter;  // where a removed saved directory leaves its drive
        const char* onDAfter;
    };
    const Case cases[] = {
        {"WORK", "", "C:\\WORK\\SUB", "C:\\WORK", 0, "/c/work/sub", false, "WORK", ""},
        // The listed directory itself, current too: it can go, and its
        // drive stays at the root.
        {"WORK\\SUB", "", "C:\\WORK\\SUB", "C:\\WORK\\SUB", 0, "/c/work/sub", false, "", ""},
        {"WORK\\SUB", "", ".", "C:\\WORK", 0, "/c/work/sub", false, "", ""},
        {"WORK", "X\\Y", "D:\\X\\Y", "D:\\X\\Y", 0, "/d/x/y", false, "WORK", ""},
        {"WORK", "X", "D:\\X\\Y", "D:\\X", 0, "/d/x/y", false, "WORK", "X"},
        // Current on a drive the file manager does not list: DOS refuses.
        {"WORK", "X\\Y", "D:\\X\\Y", "C:\\WORK", -1, "/d/x/y", true, "WORK", "X\\Y"},
        {"WORK", "", "C:\\WORK", "C:\\WORK", -1, "/c/work", true, "WORK", ""},
    };
    for (const Case& t : cases) {
        makeLeaves();
        ASSERT_NO_FATAL_FAILURE(enter(t.onC, t.onD));
        EXPECT_EQ(guardedRemoveDirectoryFileManager(t.path, t.fileManagerPath), t.result)
            << t.path << " listed " << t.fileManagerPath;
        EXPECT_EQ(hostExists(root + t.hostDir), t.remains) << t.path << " listed " << t.fileManagerPath;
        EXPECT_EQ(dosGetDrive(), 2);
        EXPECT_EQ(dosCurrentDir(3), t.onCAfter) << t.path << " listed " << t.fileManagerPath;
        EXPECT_EQ(dosCurrentDir(4), t.onDAfter) << t.path << " listed " << t.fileManagerPath;
        ASSERT_NO_FATAL_FAILURE(dropLeaves());
    }
}

TEST_F(ServicesDirectories, SelectDriveSelectsOnlyDrivesThatExist) {
    EXPECT_EQ(guardedSelectDrive(3), 0);
    EXPECT_EQ(dosGetDrive(), 3);
    EXPECT_EQ(hostWorkingDirectory(), d);
    for (int absent : {0, 1, 7, 24, 26, -1}) {
        EXPECT_EQ(guardedSelectDrive(absent), -1) << absent;
        EXPECT_EQ(dosGetDrive(), 3);
    }
    EXPECT_EQ(guardedSelectDrive(2), 0);
}
