// COPY, MOVE, REN, DEL and COPY to PRN: their checks and the special names.
#include "shell_fixture.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using FileCommands = ShellTest;

// Runs file command lines through the shell fixture, then compares the lines printed with the
// files left on the host directories behind drives C and D. The table cases cover refusals and
// device names and share one pair of files that must survive; the single tests cover commands that
// change something. Keys have to be queued before run(), because a command reads them while it
// executes, and starved tells whether it wanted one more than was queued. output() holds the lines
// of the latest run only, so a test can run several commands and check each in turn.
struct FileMessageCase {
    const char* name;
    const char* line;
    Lines output;
};

class FileMessages : public ShellTest, public testing::WithParamInterface<FileMessageCase> {};

// Two .txt files are needed, not one: the wildcard rows rely on *.txt matching twice. new.txt is
// the target in several rows, so its absence shows that a refused command did not leave an empty
// file behind.
TEST_P(FileMessages, PrintAndChangeNothing) {
    makeFile("a.txt", "A");
    makeFile("b.txt", "B");
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
    EXPECT_EQ(hostBytes("a.txt"), "A");
    EXPECT_EQ(hostBytes("b.txt"), "B");
    EXPECT_FALSE(hostExists("new.txt"));
}

// A single file name as target needs exactly one match: *.txt finds two files and x*.txt finds
// none, and both get the "Cannot ..." line without a count. With a drive as target, no match is no
// error, just a count of 0. COPY with one argument targets the working directory, so a.txt meets
// itself. Arguments appear upper-cased in the messages. The row copying from con expects the
// editor message because the test opens no editor window.
INSTANTIATE_TEST_SUITE_P(
    Commands, FileMessages,
    testing::Values(FileMessageCase{"CopyNothing", "copy", {"Required parameter missing"}},
                    FileMessageCase{"CopyTooMany", "copy a.txt b.txt c.txt", {"Too many parameters - C.TXT"}},
                    FileMessageCase{"CopySwitch", "copy a.txt /v", {"Invalid switch - /V"}},
                    FileMessageCase{"MoveFirstSwitch", "move /y a.txt", {"Invalid switch - /Y"}},
                    FileMessageCase{"RenNothing", "ren", {"Required parameter missing"}},
                    FileMessageCase{"CopyTwoOntoOneName", "copy *.txt new.txt", {"Cannot copy requested file(s)"}},
                    FileMessageCase{"MoveTwoOntoOneName", "move *.txt new.txt", {"Cannot move requested file(s)"}},
                    FileMessageCase{"RenameNothingOntoAName", "rename x*.txt new.txt", {"Cannot move requested file(s)"}},
                    FileMessageCase{"CopyOntoItself", "copy a.txt",
                                    {"C:\\A.TXT", "File cannot be copied onto itself", "         0 file(s) copied"}},
                    FileMessageCase{"MoveOntoItself", "move a.txt c:\\",
                                    {"C:\\A.TXT", "File cannot be moved onto itself", "         0 file(s) moved"}},
                    FileMessageCase{"CopyMatchingNothing", "copy *.bat d:", {"         0 file(s) copied"}},
                    FileMessageCase{"DelNothing", "del", {"Required parameter missing"}},
                    FileMessageCase{"EraseTooMany", "erase a.txt b.txt", {"Too many parameters - B.TXT"}},
                    FileMessageCase{"DelSwitch", "del /p", {"Invalid switch - /P"}},
                    FileMessageCase{"DelMatchingNothing", "del *.bat", {"         0 file(s) deleted"}},
                    FileMessageCase{"DelADevice", "del con", {"         0 file(s) deleted"}},
                    FileMessageCase{"DelALongName", "del averyveryverylongname", {"         0 file(s) deleted"}},
                    FileMessageCase{"CopyToTheConsoleTypesIt", "copy a.txt con", {"A"}},
                    FileMessageCase{"CopyFromTheConsoleEdits", "copy con new.txt", {"Editor window is currently not open"}}),
    [](const testing::TestParamInfo<FileMessageCase>& info) { return info.param.name; });

// No key is queued, so the port list finds nothing to read and counts as cancelled. That ends the
// command without the usual file name and count lines.
TEST_F(FileCommands, CopyToThePrinterAsksForThePort) {
    makeFile("a.txt", "A");
    run("copy a.txt prn");
    EXPECT_TRUE(starved) << "the port list waited";
    EXPECT_EQ(output(), Lines{}) << "cancelled: nothing printed, no count";
}

}  // namespace

namespace {

// The same command shape has two meanings: an existing directory as target keeps the source name,
// while a last part that does not exist becomes the new name. The printed line names the source in
// both cases.
TEST_F(FileCommands, CopyIntoADirectoryAndUnderANewName) {
    makeFile("a.txt", "alpha");
    makeDirectory("sub");
    run("copy a.txt sub");
    EXPECT_EQ(output(), (Lines{"C:\\A.TXT", "         1 file(s) copied"}));
    EXPECT_EQ(hostBytes("sub/a.txt"), "alpha");
    run("copy a.txt sub\\b.txt");
    EXPECT_EQ(output(), (Lines{"C:\\A.TXT", "         1 file(s) copied"}));
    EXPECT_EQ(hostBytes("sub/b.txt"), "alpha");
}

// Counterpart of the refused *.txt onto new.txt: o*.txt matches only.txt alone, so a single target
// name is allowed.
TEST_F(FileCommands, OneWildcardMatchCopiesUnderTheNewName) {
    makeFile("only.txt", "one");
    run("copy o*.txt new.txt");
    EXPECT_EQ(output(), (Lines{"C:\\ONLY.TXT", "         1 file(s) copied"}));
    EXPECT_EQ(hostBytes("new.txt"), "one");
}

TEST_F(FileCommands, CopyEveryMatchToAnotherDrive) {
    makeFile("a.txt", "A");
    makeFile("b.txt", "B");
    makeFile("c.dat", "C");
    run("copy *.txt d:");
    Lines out = output();
    // The order in which matches are found is not part of the check, so the names are sorted. The
    // last element stays out of the sort because the count line has to remain at the end.
    std::sort(out.begin(), out.end() - 1);
    EXPECT_EQ(out, (Lines{"C:\\A.TXT", "C:\\B.TXT", "         2 file(s) copied"}));
    EXPECT_EQ(hostBytes("a.txt", driveD), "A");
    EXPECT_EQ(hostBytes("b.txt", driveD), "B");
    EXPECT_FALSE(hostExists("c.dat", driveD));
}

TEST_F(FileCommands, ASourceInASubdirectoryAndATargetHere) {
    makeDirectory("sub");
    makeFile("sub/x.txt", "x");
    run("copy sub\\x.txt y.txt");
    EXPECT_EQ(output(), (Lines{"C:\\SUB\\X.TXT", "         1 file(s) copied"}));
    EXPECT_EQ(hostBytes("y.txt"), "x") << "the target is resolved from the working directory";
}

// REN reports its result with the wording of MOVE, "moved", and not with a wording of its own.
TEST_F(FileCommands, RenRenamesInTheWorkingDirectory) {
    makeFile("a.txt", "alpha");
    run("ren a.txt b.txt");
    EXPECT_EQ(output(), (Lines{"C:\\A.TXT", "         1 file(s) moved"}));
    EXPECT_FALSE(hostExists("a.txt"));
    EXPECT_EQ(hostBytes("b.txt"), "alpha");
}

TEST_F(FileCommands, MoveAcrossDrives) {
    makeDirectory("sub");
    makeFile("sub/m.txt", "moved");
    // Makes the source relative to C:\SUB, so the full path in the output shows that the name was
    // resolved from the shell's working directory.
    run("cd sub");
    run("move m.txt d:\\");
    EXPECT_EQ(output(), (Lines{"C:\\SUB\\M.TXT", "         1 file(s) moved"}));
    EXPECT_FALSE(hostExists("sub/m.txt"));
    EXPECT_EQ(hostBytes("m.txt", driveD), "moved");
}

TEST_F(FileCommands, CtrlCStopsTheLoopBeforeTheNextFile) {
    makeFile("a.txt");
    makeFile("b.txt");
    // The key is already waiting when the loop starts, so it is noticed at the first file and the
    // count stays 0.
    key(keyCtrlC);
    run("copy *.txt d:");
    Lines out = output();
    // Stops here if the size differs, since out[1] and out[2] are read below. The first line is
    // left unchecked because either file may come first.
    ASSERT_EQ(out.size(), 3u) << testing::PrintToString(out);
    EXPECT_EQ(out[1], "Ctrl-C pressed ... Aborting");
    EXPECT_EQ(out[2], "         0 file(s) copied");
}

TEST_F(FileCommands, DelDeletesEveryOrdinaryFileWithoutAsking) {
    makeFile("a.txt");
    makeFile("b.dat");
    makeFile("ro.txt");
    // Takes the write permission away, which makes the file read-only to DOS. DEL is expected to
    // remove it all the same.
    chmod((driveC + "/ro.txt").c_str(), 0444);
    // The leading dot is what makes this file hidden; nothing else sets an attribute.
    makeFile(".hidden");
    ASSERT_EQ(mkfifo((driveC + "/pipe").c_str(), 0644), 0);  // a system file to DOS
    makeDirectory("sub");
    run("del *.*");
    Lines out = output();
    // Three are counted: a.txt, b.dat and ro.txt. Only the last line is compared, as the order of
    // the names before it is not fixed.
    EXPECT_EQ(out.back(), "         3 file(s) deleted");
    EXPECT_FALSE(hostExists("a.txt"));
    EXPECT_FALSE(hostExists("b.dat"));
    EXPECT_FALSE(hostExists("ro.txt")) << "read-only files too";
    EXPECT_TRUE(hostExists(".hidden")) << "hidden files stay";
    EXPECT_TRUE(hostExists("pipe")) << "system files stay";
    EXPECT_TRUE(hostExists("sub"));
    EXPECT_FALSE(starved) << "no question asked";
}

// A directory name stands for the files in it: the file goes and is counted, the directory itself
// remains.
TEST_F(FileCommands, DelOfADirectoryDeletesItsFiles) {
    makeDirectory("sub");
    makeFile("sub/a.txt");
    run("erase sub");
    EXPECT_EQ(output(), (Lines{"C:\\SUB\\A.TXT", "         1 file(s) deleted"}));
    EXPECT_TRUE(hostExists("sub"));
    EXPECT_FALSE(hostExists("sub/a.txt"));
}

TEST_F(FileCommands, CopyToThePrinterPrintsOnTheChosenPort) {
    makeFile("a.txt", "print me");
    key(keyEnter);  // LPT1
    run("copy a.txt prn");
    Lines out = output();
    EXPECT_EQ(out, (Lines{"C:\\A.TXT", "         1 file(s) printed"}));
    // The form feed after the text is added by the print, not read from a.txt. The second argument
    // replaces the drive directory as the base, because the printer file is looked up from the
    // host root.
    EXPECT_EQ(hostBytes(printerFile, "/"), "print me\f");
}

}  // namespace
