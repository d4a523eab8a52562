// FF: the files below the working directory whose names hold a text.
#include "shell_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Gives every test the same small tree, three levels deep, with files on each level.
class FindFiles : public ShellTest {
protected:
    void SetUp() override {
        // Has to come first: the calls below create their files on the drives that the base
        // fixture provides.
        ShellTest::SetUp();
        makeDirectory("tools");
        makeDirectory("tools/old");
        makeFile("go.bat");
        makeFile("tools/make.bat");
        makeFile("tools/old/setup.exe");
        // A name starting with a dot does not fit the 8.3 form and is listed as secret~1.bat.
        // Unlike DIR, this command does show it.
        makeFile("tools/old/.secret.bat");
        makeFile("readme.txt");
    }
    // The found paths, sorted, between "Searching ..." and the count.
    Lines found(const Lines& out) {
        EXPECT_FALSE(out.empty());
        // The checks above do not stop the test, so the helper must return here itself: with a
        // single line the range below would end before it begins.
        if (out.size() < 2) return {};
        EXPECT_EQ(out.front(), "Searching ...");
        Lines paths(out.begin() + 1, out.end() - 1);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(FindFiles, WithoutATextEveryFileBelow) {
    // The two directories are searched but are not results, so the count is the five files.
    run("ff");
    Lines out = output();
    EXPECT_EQ(found(out), (Lines{"c:\\go.bat", "c:\\readme.txt", "c:\\tools\\make.bat", "c:\\tools\\old\\secret~1.bat",
                                 "c:\\tools\\old\\setup.exe"}));
    EXPECT_EQ(out.back(), "        5 file(s) found");
}

TEST_F(FindFiles, ATextInTheName) {
    run("ff .bat");
    Lines out = output();
    EXPECT_EQ(found(out), (Lines{"c:\\go.bat", "c:\\tools\\make.bat", "c:\\tools\\old\\secret~1.bat"}));
    EXPECT_EQ(out.back(), "        3 file(s) found");
}

TEST_F(FindFiles, BelowTheWorkingDirectoryOnly) {
    run("cd tools");
    // readme.txt has an "e" as well, but it lies above the working directory and must not appear.
    run("ff e");
    EXPECT_EQ(found(output()), (Lines{"c:\\tools\\make.bat", "c:\\tools\\old\\secret~1.bat", "c:\\tools\\old\\setup.exe"}));
}

TEST_F(FindFiles, NothingFound) {
    run("ff zzz");
    EXPECT_EQ(output(), (Lines{"Searching ...", "        0 file(s) found"}));
}

struct FindMessageCase {
    const char* name;
    const char* line;
    Lines output;
};

// Builds on FindFiles so that there are files to find. The expected output has no "Searching ..."
// line, which shows that arguments are checked before the search begins.
class FindMessages : public FindFiles, public testing::WithParamInterface<FindMessageCase> {};

TEST_P(FindMessages, Print) {
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
}

const Lines aborting = {"Too many parameters - aborting"};

INSTANTIATE_TEST_SUITE_P(
    Options, FindMessages,
    testing::Values(FindMessageCase{"PagedTwice", "ff /p /p", aborting}, FindMessageCase{"TwoTexts", "ff a b", aborting},
                    FindMessageCase{"ThreeArguments", "ff /p a b", aborting},
                    FindMessageCase{"UnknownSwitch", "ff /s", {"Invalid switch - /S"}}),
    [](const testing::TestParamInfo<FindMessageCase>& info) { return info.param.name; });

TEST_F(FindFiles, PagedAndStoppedAtAPause) {
    setWindowHeight(7);  // 3 text rows: pages of 2
    // Queued before the run, to be read at the first pause.
    key(keyCtrlC);
    run("ff /p");
    Lines out = output();
    ASSERT_EQ(out.size(), 4u) << testing::PrintToString(out);
    EXPECT_EQ(out[0], "Searching ...");
    // The two lines before the pause are not compared, as the order of the search is not fixed. No
    // count follows a stopped search.
    EXPECT_EQ(out[3], "-- More --");
}

TEST_F(FindFiles, CtrlCStopsTheSearch) {
    key(keyCtrlC);
    run("ff");
    // Without paging the key is noticed during the search itself, and the message replaces the
    // count as the last line.
    EXPECT_EQ(output().back(), "Ctrl-C pressed ... Aborting");
}

}  // namespace
