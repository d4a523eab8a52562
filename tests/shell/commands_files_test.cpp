// COPY, MOVE, REN, DEL and COPY to PRN: their checks and the special names.
#include "shell_fixture.h"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using FileCommands = ShellTest;

struct FileMessageCase {
    const char* name;
    const char* line;
    Lines output;
};

class FileMessages : public ShellTest, public testing::WithParamInterface<FileMessageCase> {};

TEST_P(FileMessages, PrintAndChangeNothing) {
    makeFile("a.txt", "A");
    makeFile("b.txt", "B");
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
    EXPECT_EQ(hostBytes("a.txt"), "A");
    EXPECT_EQ(hostBytes("b.txt"), "B");
    EXPECT_FALSE(hostExists("new.txt"));
}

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

TEST_F(FileCommands, CopyToThePrinterAsksForThePort) {
    makeFile("a.txt", "A");
    run("copy a.txt prn");
    EXPECT_TRUE(starved) << "the port list waited";
    EXPECT_EQ(output(), Lines{}) << "cancelled: nothing printed, no count";
}

}  // namespace
