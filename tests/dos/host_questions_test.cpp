// What this DOS offers beyond INT 21h for file commands: host identity of
// paths, links, the kernel's copy between handles, and long names that
// travel with copies and moves.
#include "tests/dos/dos_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

// Builds small host trees in the directories c and d, maps drives onto them with start, and checks
// how DOS calls answer questions that depend on the host file system. Files are prepared or read
// back through host calls while the action under test goes through DOS paths or handles, so each
// result is seen from both sides. Drive maps overlap and links cross them on purpose, which gives
// one file several DOS names.
class DosHostQuestions : public DosTree {};

TEST_F(DosHostQuestions, SameFileAndWithin) {
    makeHostDir(c + "/a");
    makeHostDir(c + "/a/b");
    makeHostDir(c + "/ab");
    writeHostFile(c + "/a/f.txt", "f");
    // The hard link gives one file two unrelated names, so a comparison of path text cannot pass
    // the HARD.TXT case; the symlink does the same across drives.
    ASSERT_EQ(link((c + "/a/f.txt").c_str(), (c + "/hard.txt").c_str()), 0);
    ASSERT_EQ(symlink((c + "/a").c_str(), (d + "/toa").c_str()), 0);
    start(("C=" + c + ";D=" + d + ";E=" + c + "/a").c_str(), c);
    struct Same {
        const char* a;
        const char* b;
        bool same;
    } same[] = {
        {"C:\\A\\F.TXT", "c:\\a\\f.txt", true},
        {"C:\\A\\F.TXT", "E:\\F.TXT", true},
        {"C:\\A\\F.TXT", "D:\\TOA\\F.TXT", true},
        {"C:\\A\\F.TXT", "C:\\HARD.TXT", true},
        {"C:\\A", "E:\\", true},
        {"C:\\A\\F.TXT", "C:\\A\\G.TXT", false},
        {"C:\\A", "C:\\AB", false},
    };
    for (const auto& k : same) EXPECT_EQ(dosSameFile(k.a, k.b), k.same) << k.a << " " << k.b;
    struct Within {
        const char* path;
        const char* directory;
        bool within;
    } within[] = {
        {"C:\\A\\B", "C:\\A", true},
        {"C:\\A", "C:\\A", true},
        {"C:\\A\\NEW", "C:\\A", true},  // need not exist yet
        {"D:\\TOA\\B\\NEW", "C:\\A", true},
        {"E:\\B", "C:\\A", true},
        {"C:\\AB", "C:\\A", false},
        {"C:\\A", "C:\\A\\B", false},
        {"D:\\X", "C:\\", false},
        {"C:\\A", "C:\\", true},
    };
    // Containment goes by whole components after links and drives are resolved: C:\AB begins with
    // the text C:\A but is not inside it, and a directory counts as within itself.
    for (const auto& k : within) EXPECT_EQ(dosPathWithin(k.path, k.directory), k.within) << k.path << " " << k.directory;
    EXPECT_TRUE(dosIsLink("D:\\TOA"));
    EXPECT_FALSE(dosIsLink("C:\\A"));
    EXPECT_FALSE(dosIsLink("C:\\HARD.TXT"));
    EXPECT_FALSE(dosIsLink("C:\\NONE"));
}

TEST_F(DosHostQuestions, DeleteTakesALinkNotItsTarget) {
    makeHostDir(c + "/dir");
    writeHostFile(c + "/dir/keep.txt", "keep");
    ASSERT_EQ(symlink((c + "/dir").c_str(), (c + "/link").c_str()), 0);
    // The real directory is refused, while the link to it goes away as if it were a file.
    EXPECT_EQ(dosDelete("C:\\DIR"), dosErrAccessDenied);
    EXPECT_EQ(dosDelete("C:\\LINK"), dosOk);
    EXPECT_FALSE(hostExists(c + "/link"));
    EXPECT_EQ(readHostFile(c + "/dir/keep.txt"), "keep");
}

TEST_F(DosHostQuestions, KernelCopyBetweenHandles) {
    std::string text(100000, 'z');
    writeHostFile(c + "/src.bin", text);
    int from;
    int to;
    ASSERT_EQ(dosOpen("SRC.BIN", dosOpenRead, &from), dosOk);
    ASSERT_EQ(dosCreate("DST.BIN", 0, &to), dosOk);
    uint64_t done = 0;
    EXPECT_EQ(dosCopyHandles(from, to, 60000, &done), dosOk);
    EXPECT_EQ(done, 60000u);
    // Both handles carry on from their positions after the first call, so only 100000 - 60000 =
    // 40000 bytes are left. A short count with dosOk marks the end of the source.
    EXPECT_EQ(dosCopyHandles(from, to, 60000, &done), dosOk);
    EXPECT_EQ(done, 40000u) << "the source ended";
    int nul;
    ASSERT_EQ(dosOpen("NUL", dosOpenWrite, &nul), dosOk);
    // The source is already at its end here, yet a device as destination still gives an error and
    // not a zero count.
    EXPECT_EQ(dosCopyHandles(from, nul, 10, &done), dosErrInvalidFunction);
    // The handle named from was opened for reading only, so it cannot be the destination.
    EXPECT_EQ(dosCopyHandles(to, from, 10, &done), dosErrAccessDenied);
    EXPECT_EQ(dosClose(nul), dosOk);
    EXPECT_EQ(dosClose(from), dosOk);
    EXPECT_EQ(dosClose(to), dosOk);
    EXPECT_EQ(readHostFile(c + "/dst.bin"), text);
}

TEST_F(DosHostQuestions, LongNamesTravelUnderTheirOwnDosName) {
    makeHostDir(c + "/sub");
    writeHostFile(c + "/Long File Name.text", "long");
    writeHostFile(c + "/Mixed.Txt", "mixed");
    int handle;
    ASSERT_EQ(dosCreateCopyOf("D:\\LONGFI~1.TEX", "C:\\LONGFI~1.TEX", 0, &handle), dosOk);
    dosClose(handle);
    EXPECT_TRUE(hostExists(d + "/Long File Name.text"));
    ASSERT_EQ(dosCreateCopyOf("D:\\OTHER.TXT", "C:\\LONGFI~1.TEX", 0, &handle), dosOk);
    dosClose(handle);
    EXPECT_TRUE(hostExists(d + "/other.txt")) << "another DOS name is a name of its own";
    // The previous call left OTHER.TXT in place, and an existing target is refused, not
    // overwritten.
    EXPECT_EQ(dosCreateCopyOf("D:\\OTHER.TXT", "C:\\LONGFI~1.TEX", 0, &handle), dosErrFileExists);
    EXPECT_EQ(dosRename("C:\\LONGFI~1.TEX", "C:\\SUB\\LONGFI~1.TEX"), dosOk);
    EXPECT_EQ(dosRename("C:\\MIXED.TXT", "C:\\SUB\\MIXED.TXT"), dosOk);
    EXPECT_EQ(hostNames(c + "/sub"), (std::vector<std::string>{"Long File Name.text", "Mixed.Txt"}));
    // The new name differs from the old DOS name, so the host spelling is not carried over and the
    // file becomes lower case new.txt.
    EXPECT_EQ(dosRename("C:\\SUB\\MIXED.TXT", "C:\\SUB\\NEW.TXT"), dosOk);
    EXPECT_TRUE(hostExists(c + "/sub/new.txt"));
}
