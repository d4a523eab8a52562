// Rename, delete, make and remove directory: their results and errors.
#include "tests/dos/dos_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

// Adds nothing to DosTree but a suite name.
class DosEntries : public DosTree {};

TEST_F(DosEntries, RenameResults) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/src"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/dst"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/src/a.txt", "a"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/src/b.txt", "b"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(d + "/other.txt", ""));
    // The cases run in order on one tree, and later ones use names made by earlier ones. The
    // refused renames have to leave A.TXT in place for the first success.
    struct Case {
        const char* from;
        const char* to;
        int error;
    } cases[] = {
        {"SRC\\A.TXT", "D:\\A.TXT", dosErrNotSameDevice},
        {"SRC\\A.TXT", "SRC\\B.TXT", dosErrAccessDenied},   // the target exists
        {"SRC\\A.TXT", "src\\b.txt", dosErrAccessDenied},
        {"SRC\\A.TXT", "SRC\\A.TXT", dosErrAccessDenied},
        {"SRC\\NONE.TXT", "SRC\\C.TXT", dosErrFileNotFound},
        {"NODIR\\A.TXT", "SRC\\C.TXT", dosErrPathNotFound},
        {"SRC\\A.TXT", "NODIR\\C.TXT", dosErrPathNotFound},
        {"SRC\\A.TXT", "SRC\\*.TXT", dosErrPathNotFound},
        {"SRC\\A.TXT", "SRC\\NUL", dosErrAccessDenied},
        {"C:\\", "C:\\X", dosErrAccessDenied},
        {"SRC\\A.TXT", "SRC\\Renamed.Txt", dosOk},          // created in lower case
        {"SRC\\RENAMED.TXT", "DST\\MOVED.TXT", dosOk},      // moved to another directory
        {"DST", "TARGET", dosOk},                           // a directory renamed
        {"SRC", "TARGET\\SRC", dosOk},                      // and moved
        {"TARGET", "TARGET\\SRC\\INSIDE", dosErrAccessDenied},  // not into itself
    };
    for (const auto& k : cases) EXPECT_EQ(dosRename(k.from, k.to), k.error) << k.from << " -> " << k.to;
    // The file went from src/a.txt to src/renamed.txt and dst/moved.txt, and then came along when
    // dst became target.
    EXPECT_EQ(readHostFile(c + "/target/moved.txt"), "a");
    EXPECT_EQ(readHostFile(c + "/target/src/b.txt"), "b");
    // Both directories ended up in one, and the name typed as TARGET was created in lower case.
    EXPECT_EQ(hostNames(c), std::vector<std::string>({"target"}));
}

// A directory that is some drive's current one, or lies above it, cannot be renamed, since the
// remembered path would no longer lead anywhere.
TEST_F(DosEntries, RenameKeepsCurrentDirectoriesInPlace) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/work"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/work/deep"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(d + "/x"));
    ASSERT_EQ(dosChangeDir("C:\\WORK\\DEEP"), dosOk);
    // WORK itself is not current, but WORK\DEEP below it is.
    EXPECT_EQ(dosRename("C:\\WORK", "C:\\OTHER"), dosErrAccessDenied);
    EXPECT_EQ(dosRename("C:\\WORK\\DEEP", "C:\\DEEP"), dosErrAccessDenied);
    ASSERT_EQ(dosChangeDir("D:\\X"), dosOk);
    // C: is the current drive, so this shows that the directories remembered for other drives are
    // protected too.
    EXPECT_EQ(dosRename("D:\\X", "D:\\Y"), dosErrAccessDenied);
    ASSERT_EQ(dosChangeDir("C:\\"), dosOk);
    // Going back to the root frees both directories, and the rename that was refused before now
    // succeeds.
    EXPECT_EQ(dosRename("C:\\WORK", "C:\\OTHER"), dosOk);
    EXPECT_TRUE(hostExists(c + "/other/deep"));
}

TEST_F(DosEntries, DeleteResults) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/ro.txt", ""));
    // Without a write bit the file is read-only for DOS, which is what refuses the delete, as the
    // host directory itself is writable.
    chmod((c + "/ro.txt").c_str(), 0444);
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/gone.txt", ""));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/dir"));
    struct Case {
        const char* path;
        int error;
    } cases[] = {
        {"RO.TXT", dosErrAccessDenied},
        {"DIR", dosErrAccessDenied},
        {"MISSING.TXT", dosErrFileNotFound},
        {"NODIR\\X.TXT", dosErrPathNotFound},
        {"*.TXT", dosErrPathNotFound},
        {"GONE.TXT", dosOk},
        {"gone.txt", dosErrFileNotFound},
    };
    // Order matters at the end: GONE.TXT is deleted, and the same name in lower case then finds
    // nothing.
    for (const auto& k : cases) EXPECT_EQ(dosDelete(k.path), k.error) << k.path;
    // The wildcard case must not have deleted ro.txt, and dir has to survive a delete meant for
    // files.
    EXPECT_EQ(hostNames(c), std::vector<std::string>({"dir", "ro.txt"}));
}

TEST_F(DosEntries, MakeDirectoryResults) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", ""));
    struct Case {
        const char* path;
        int error;
    } cases[] = {
        {"NewDir", dosOk},
        {"NEWDIR", dosErrAccessDenied},  // exists
        {"FILE.TXT", dosErrAccessDenied},
        {"NODIR\\SUB", dosErrPathNotFound},
        {"FILE.TXT\\SUB", dosErrPathNotFound},
        {"C:\\", dosErrAccessDenied},
        {"NUL", dosErrAccessDenied},
        {"newdir\\Sub.Dir", dosOk},
    };
    // The first case creates the directory that the second collides with and the last one builds
    // in. A file used as a parent counts as a missing path.
    for (const auto& k : cases) EXPECT_EQ(dosMakeDir(k.path), k.error) << k.path;
    EXPECT_TRUE(hostExists(c + "/newdir/sub.dir"));
}

TEST_F(DosEntries, RemoveDirectoryResults) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/full"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/full/f.txt", ""));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/here"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(d + "/there"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/empty"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/locked"));
    // This directory is empty, so the refusal comes from its missing write bit. The host alone
    // would allow the removal, as it looks at the parent's permission.
    chmod((c + "/locked").c_str(), 0555);
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", ""));
    // Each drive now has a current directory below its root. C: stays the current drive, so "." in
    // the cases means C:\HERE.
    ASSERT_EQ(dosChangeDir("D:\\THERE"), dosOk);
    ASSERT_EQ(dosChangeDir("C:\\HERE"), dosOk);
    struct Case {
        const char* path;
        int error;
    } cases[] = {
        {"C:\\FULL", dosErrAccessDenied},              // not empty
        {"C:\\HERE", dosErrCurrentDirectory},          // current on this drive
        {".", dosErrCurrentDirectory},
        {"D:\\THERE", dosErrCurrentDirectory},         // current on another drive
        {"C:\\", dosErrAccessDenied},                  // a root that is not current
        {"C:\\NOSUCH", dosErrPathNotFound},
        {"C:\\FILE.TXT", dosErrPathNotFound},
        {"C:\\LOCKED", dosErrAccessDenied},
        {"c:\\Empty", dosOk},
    };
    // A refused removal must change nothing, because several cases rely on directories the earlier
    // ones named.
    for (const auto& k : cases) EXPECT_EQ(dosRemoveDir(k.path), k.error) << k.path;
    EXPECT_FALSE(hostExists(c + "/empty"));
    ASSERT_EQ(dosChangeDir("D:\\"), dosOk);
    EXPECT_EQ(dosRemoveDir("D:\\"), dosErrCurrentDirectory);
    // THERE was refused while D: was in it; after the change to the root it can go.
    EXPECT_EQ(dosRemoveDir("D:\\THERE"), dosOk);
}
