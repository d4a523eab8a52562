/*
 * Checks that resolvePath splits a command argument into a directory and a name, and that joinPath
 * puts such parts together again. Each table row gives a current directory, an argument, the two
 * expected parts and the expected result. One test body runs the rows, each on a freshly built
 * tree on the temporary drive C:.
 */
#include "shell_fixture.h"

#include "desktop/shell/path_resolution.h"
#include "platform/dos/dos.h"

#include <string>

namespace {

struct ResolveCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* from;  // current directory when resolving
    const char* argument;
    const char* directory;
    const char* namePart;
    int result;
};

class PathResolutionTest : public ShellTest, public testing::WithParamInterface<ResolveCase> {
protected:
    // The base SetUp comes first because it creates the drive directory these entries go into, and
    // sub must exist before sub/deep. The host names are lower case while the rows ask in upper
    // case.
    void SetUp() override {
        ShellTest::SetUp();
        makeDirectory("sub");
        makeDirectory("sub/deep");
        makeFile("a.txt");
        makeFile("sub/b.txt");
    }
};

TEST_P(PathResolutionTest, Resolves) {
    ASSERT_EQ(dosChangeDir("C:\\"), 0);
    ASSERT_EQ(dosChangeDir(GetParam().from), 0);
    ResolvedPath r;
    EXPECT_EQ(resolvePath(GetParam().argument, &r), GetParam().result);
    EXPECT_STREQ(r.directory, GetParam().directory);
    EXPECT_STREQ(r.name, GetParam().namePart);
}

// An argument naming an existing directory, such as SUB, goes wholly into the directory part and
// leaves the name empty. Result 1 goes with a missing directory, a missing drive or an overlong
// name, and the parts are still filled in: NOPE\X.TXT gives NOPE and X.TXT.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathResolutionTest,
    testing::Values(ResolveCase{"ADirectory", "C:\\", "SUB", "C:\\SUB", "", 0},
                    ResolveCase{"TrailingBackslash", "C:\\", "SUB\\", "C:\\SUB", "", 0},
                    ResolveCase{"TheRoot", "C:\\SUB", "C:\\", "C:\\", "", 0},
                    ResolveCase{"TheRootOfTheCurrentDrive", "C:\\SUB", "\\", "C:\\", "", 0},
                    ResolveCase{"AFileHere", "C:\\", "A.TXT", "C:\\", "A.TXT", 0},
                    ResolveCase{"APatternHere", "C:\\SUB", "*.TXT", "C:\\SUB", "*.TXT", 0},
                    ResolveCase{"AFileInASubdirectory", "C:\\", "SUB\\B.TXT", "C:\\SUB", "B.TXT", 0},
                    ResolveCase{"AFileInTheRootNotInTheDrivesCurrentDirectory", "C:\\SUB", "C:\\A.TXT", "C:\\",
                                "A.TXT", 0},
                    ResolveCase{"AFileInTheRootOfTheCurrentDrive", "C:\\SUB", "\\A.TXT", "C:\\", "A.TXT", 0},
                    ResolveCase{"TheParent", "C:\\SUB\\DEEP", "..", "C:\\SUB", "", 0},
                    ResolveCase{"AFileInTheParent", "C:\\SUB", "..\\A.TXT", "C:\\", "A.TXT", 0},
                    ResolveCase{"AMissingDirectoryStaysAsWritten", "C:\\", "NOPE\\X.TXT", "NOPE", "X.TXT", 1},
                    ResolveCase{"ADrive", "C:\\", "D:", "D:\\", "", 0},
                    ResolveCase{"ANameOnADrive", "C:\\", "D:FOO.TXT", "D:\\", "FOO.TXT", 0},
                    ResolveCase{"AMissingDrive", "C:\\", "Q:FOO.TXT", "Q:", "FOO.TXT", 1},
                    ResolveCase{"ALongNameNamesNothing", "C:\\", "VERYLONGNAME12345.TXT", "VERYLONGNAME12345.TXT", "", 1}),
    [](const testing::TestParamInfo<ResolveCase>& info) { return info.param.name; });

TEST(JoinPath, PutsOneBackslashAndDefaultsTheName) {
    char out[100];
    joinPath("C:\\", "", out, sizeof out);
    EXPECT_STREQ(out, "C:\\*.*");
    joinPath("C:\\SUB", "A.TXT", out, sizeof out);
    EXPECT_STREQ(out, "C:\\SUB\\A.TXT");
    // After a bare drive no backslash is added, since C:\X would name the root instead of the
    // drive's current directory.
    joinPath("C:", "X", out, sizeof out);
    EXPECT_STREQ(out, "C:X");
}

}  // namespace
