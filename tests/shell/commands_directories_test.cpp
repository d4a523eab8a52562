// CD, CHDIR, MD, MKDIR, RD, RMDIR and PWD against real directories.
#include "shell_fixture.h"

#include "desktop/shell/shell_state.h"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A command line together with everything it must print.
struct MessageCase {
    const char* name;
    const char* line;
    Lines output;
};

class ArgumentMessages : public ShellTest, public testing::WithParamInterface<MessageCase> {};

// All cases run against the same directories, an empty one and one holding a file, so that each
// command has something it could wrongly enter or remove.
TEST_P(ArgumentMessages, PrintsAndChangesNothing) {
    makeDirectory("sub");
    makeDirectory("full");
    makeFile("full/f.txt");
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
    // A refused CD must leave the shell where it was, and a refused RD must leave the file alone.
    EXPECT_EQ(workingDirectory(), "C:\\");
    EXPECT_TRUE(hostExists("full/f.txt"));
    // Several cases name x as the directory to make or remove. With "md x y" the surplus argument
    // has to be noticed before the first one is acted on.
    EXPECT_FALSE(hostExists("x")) << "nothing created";
}

// The message names the first argument that is too many, in capitals: "chdir a b c" complains
// about B. RD gives the same two lines for a full directory, a missing one and a file.
INSTANTIATE_TEST_SUITE_P(
    Commands, ArgumentMessages,
    testing::Values(MessageCase{"CdTooMany", "cd sub x", {"Too many parameters - X"}},
                    MessageCase{"ChdirTooMany", "chdir a b c", {"Too many parameters - B"}},
                    MessageCase{"CdSwitch", "cd /d", {"Invalid switch - /D"}},
                    MessageCase{"CdMissing", "cd nowhere", {"Invalid directory"}},
                    MessageCase{"CdFile", "cd full\\f.txt", {"Invalid directory"}},
                    MessageCase{"CdDevice", "cd nul", {"Invalid directory"}},
                    MessageCase{"MdNothing", "md", {"Required parameter missing"}},
                    MessageCase{"MdTooMany", "md x y", {"Too many parameters - Y"}},
                    MessageCase{"MdSwitch", "mkdir /x", {"Invalid switch - /X"}},
                    MessageCase{"MdExists", "md sub", {"Directory already exists"}},
                    MessageCase{"MdCannot", "md nowhere\\x", {"Unable to create directory"}},
                    MessageCase{"RdNothing", "rd", {"Required parameter missing"}},
                    MessageCase{"RdTooMany", "rmdir sub x", {"Too many parameters - X"}},
                    MessageCase{"RdSwitch", "rd /s", {"Invalid switch - /S"}},
                    MessageCase{"RdNotEmpty", "rd full", {"Invalid path, not directory,", "or directory not empty"}},
                    MessageCase{"RdMissing", "rd x", {"Invalid path, not directory,", "or directory not empty"}},
                    MessageCase{"RdAFile", "rd full\\f.txt", {"Invalid path, not directory,", "or directory not empty"}},
                    MessageCase{"PwdTooMany", "pwd x", {"Too many parameters - X"}},
                    MessageCase{"VerTooMany", "ver 5", {"Too many parameters - 5"}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

using Directories = ShellTest;

TEST_F(Directories, CdEntersAndPwdPrints) {
    makeDirectory("sub");
    makeDirectory("sub/deep");
    run("cd sub\\deep");
    // Success is silent, so the new directory has to be asked for with PWD.
    EXPECT_EQ(output(), Lines{});
    run("pwd");
    EXPECT_EQ(output(), Lines{"C:\\SUB\\DEEP"});
    // Goes up one level from C:\SUB\DEEP, not back to where the shell was before.
    run("chdir ..");
    EXPECT_EQ(workingDirectory(), "C:\\SUB");
}

TEST_F(Directories, CdToAnotherDriveMovesTheShellThere) {
    makeDirectory("work", driveD);
    // The path alone is enough to change the drive; no separate command comes first.
    run("cd d:\\work");
    EXPECT_EQ(workingDirectory(), "D:\\WORK");
    run("cd c:");
    EXPECT_EQ(workingDirectory(), "C:\\") << "a bare drive is its current directory";
}

TEST_F(Directories, CdWithoutArgumentOffersThePickerAndCancelChangesNothing) {
    makeDirectory("sub");
    run("cd");
    // No keys were queued, so the picker ran out of input, which here ends it without a choice.
    EXPECT_TRUE(starved) << "the picker waited for a choice";
    EXPECT_EQ(output(), Lines{});
    EXPECT_EQ(workingDirectory(), "C:\\");
}

TEST_F(Directories, CdWithoutArgumentEntersThePickedDirectory) {
    makeDirectory("sub");
    // The picker opens in C:\ on its directory list, "\" selected; the
    // second line is SUB.
    keys({keyDown, keyEnter, keyTab, keyEnter});
    run("cd");
    // The four keys were enough to finish the picker; one missing would have left it waiting.
    EXPECT_FALSE(starved);
    EXPECT_EQ(workingDirectory(), "C:\\SUB");
}

TEST_F(Directories, MdAndRdWorkRelativeToTheShell) {
    makeDirectory("sub");
    run("cd sub");
    // The name is taken from the shell's directory, C:\SUB, while hostExists counts from the root
    // of the drive, hence sub/new below.
    run("md new");
    EXPECT_EQ(output(), Lines{});
    EXPECT_TRUE(hostExists("sub/new"));
    run("rd new");
    EXPECT_EQ(output(), Lines{});
    EXPECT_FALSE(hostExists("sub/new"));
}

TEST_F(Directories, RdOfTheShellsOwnDirectoryIsRefused) {
    makeDirectory("sub");
    run("cd sub");
    // The directory is empty, so its contents are no reason to refuse. It is refused because the
    // shell is standing in it, with the same message as for a full one.
    run("rd .");
    EXPECT_EQ(output(), (Lines{"Invalid path, not directory,", "or directory not empty"}));
    EXPECT_TRUE(hostExists("sub"));
}

}  // namespace
