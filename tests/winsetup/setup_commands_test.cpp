// The Program Manager commands of a description and where its files lie.
#include "winsetup/setup_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses a text that must be accepted. ASSERT can't be used in a function that returns a value, so
// a refusal is recorded as a failure with its code and line, and the caller still goes on with
// whatever the parser left in d.
SetupDescription Read(const std::string& text) {
    SetupDescription d;
    SetupProblem problem;
    EXPECT_EQ(ParseDescription(text.data(), text.size(), &d, &problem), 1) << problem.refusal << " " << problem.line;
    return d;
}

// Makes the group command first, then the items in the order of the description. The first
// formatter that returns 0 ends the list, so a command that can't be made shows up in the
// comparison as a list that is too short.
std::vector<std::string> Commands(const SetupDescription& d, const char* directory) {
    std::vector<std::string> commands;
    char command[600];
    if (!FormatCreateGroup(&d, command, sizeof command)) return commands;
    commands.push_back(command);
    for (int i = 0; i < d.itemCount; i++) {
        if (!FormatAddItem(&d, i, directory, command, sizeof command)) break;
        commands.push_back(command);
    }
    return commands;
}

const char files[] =
    "[Dirs]\r\n1=.\r\n2=ICONS\r\n"
    "[Files]\r\nVesk for Windows,wvesk.exe,1,9,y\r\nVesk Finder,wseekr.exe,1,10,y\r\n"
    "Icons,vesk.ico,2,12,n\r\n";

struct CommandCase {
    const char* what;
    std::string text;
    std::vector<std::string> commands;
};

class CommandTexts : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandTexts, AreExactly) {
    const CommandCase& c = GetParam();
    EXPECT_EQ(Commands(Read(c.text), "C:\\VESK\\"), c.commands);
}

// An icon file is looked up in [Files] as the program is: vesk.ico has number 2, so it comes from
// ICONS. Without that field the program's path is used again with index 0. WSEEKR.EXE finds
// wseekr.exe whatever the case, and the command keeps the item's spelling. A blank group file
// leaves out the second parameter of CreateGroup.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTexts,
    testing::Values(
        CommandCase{"with a group file and icons of their own",
                    std::string("[Apps]\r\nDefPMGroup=vesk.grp,Vesk Desktop\r\n") + files +
                        "[PM Info]\r\nwvesk.exe,Vesk for Windows,vesk.ico,1\r\nwseekr.exe,Vesk Finder,wseekr.exe,0\r\n",
                    {"[CreateGroup(Vesk Desktop,vesk.grp)]",
                     "[AddItem(C:\\VESK\\.\\wvesk.exe,Vesk for Windows,C:\\VESK\\ICONS\\vesk.ico,1)]",
                     "[AddItem(C:\\VESK\\.\\wseekr.exe,Vesk Finder,C:\\VESK\\.\\wseekr.exe,0)]"}},
        CommandCase{"without a group file",
                    std::string("[Apps]\r\nDefPMGroup= ,Vesk Desktop\r\n") + files +
                        "[PM Info]\r\nwvesk.exe,Vesk for Windows,vesk.ico,3\r\n",
                    {"[CreateGroup(Vesk Desktop)]",
                     "[AddItem(C:\\VESK\\.\\wvesk.exe,Vesk for Windows,C:\\VESK\\ICONS\\vesk.ico,3)]"}},
        CommandCase{"without icon fields the program is its own icon",
                    std::string("[Apps]\r\nDefPMGroup=,Vesk\r\n") + files + "[PM Info]\r\nWSEEKR.EXE,Vesk Finder\r\n",
                    {"[CreateGroup(Vesk)]",
                     "[AddItem(C:\\VESK\\.\\WSEEKR.EXE,Vesk Finder,C:\\VESK\\.\\WSEEKR.EXE,0)]"}},
        CommandCase{"an icon file without an index",
                    std::string("[Apps]\r\nDefPMGroup=,Vesk\r\n") + files + "[PM Info]\r\nwvesk.exe,Vesk,vesk.ico\r\n",
                    {"[CreateGroup(Vesk)]", "[AddItem(C:\\VESK\\.\\wvesk.exe,Vesk,C:\\VESK\\ICONS\\vesk.ico,0)]"}},
        CommandCase{"the last [Dirs] entry of a number counts",
                    "[Apps]\r\nDefPMGroup=,Vesk\r\n[Dirs]\r\n1=OLD\r\n1=NEW\r\n[Files]\r\nA,a.exe,1,1,y\r\n"
                    "[PM Info]\r\na.exe,A\r\n",
                    {"[CreateGroup(Vesk)]", "[AddItem(C:\\VESK\\NEW\\a.exe,A,C:\\VESK\\NEW\\a.exe,0)]"}},
        CommandCase{"the first [Files] entry of a name counts",
                    "[Apps]\r\nDefPMGroup=,Vesk\r\n[Dirs]\r\n1=ONE\r\n2=TWO\r\n[Files]\r\nA,a.exe,2,1,y\r\n"
                    "B,A.EXE,1,1,y\r\n[PM Info]\r\na.exe,A\r\n",
                    {"[CreateGroup(Vesk)]", "[AddItem(C:\\VESK\\TWO\\a.exe,A,C:\\VESK\\TWO\\a.exe,0)]"}},
        // Text that would end a parameter or the command goes quoted, so
        // it never makes a command of its own.
        CommandCase{"characters that end a parameter or a command",
                    std::string("[Apps]\r\nDefPMGroup=g(1).grp,Tools [old]\r\n") + files +
                        "[PM Info]\r\nwvesk.exe,A)][CreateGroup(Evil)][(\r\nwseekr.exe,Finder (files)\r\n",
                    {"[CreateGroup(\"Tools [old]\",\"g(1).grp\")]",
                     "[AddItem(C:\\VESK\\.\\wvesk.exe,\"A)][CreateGroup(Evil)][(\",C:\\VESK\\.\\wvesk.exe,0)]",
                     "[AddItem(C:\\VESK\\.\\wseekr.exe,\"Finder (files)\",C:\\VESK\\.\\wseekr.exe,0)]"}},
        CommandCase{"no items: the group alone", "[Apps]\r\nDefPMGroup=g.grp,Group\r\n", {"[CreateGroup(Group,g.grp)]"}}));

// The line is that of the first item that can't be placed, or 0 if the check must succeed; the
// test derives the expected result and refusal from it.
struct PlacementCase {
    const char* what;
    const char* items;
    int line;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, IsCheckedBeforeAnyCommand) {
    const PlacementCase& c = GetParam();
    SetupDescription d = Read(std::string("[Apps]\r\nDefPMGroup=,Vesk\r\n") + files + "[PM Info]\r\n" + c.items);
    // Set beforehand, because the checks below also read it after a success.
    SetupProblem problem = {refusedNone, 0};
    EXPECT_EQ(CheckItemsPlaced(&d, &problem), c.line == 0 ? 1 : 0);
    EXPECT_EQ(problem.refusal, c.line == 0 ? refusedNone : refusedUnplaced);
    EXPECT_EQ(problem.line, c.line);
}

// The items start on line 11 of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    testing::Values(PlacementCase{"every file placed", "wvesk.exe,W\r\nwseekr.exe,S,vesk.ico,1\r\n", 0},
                    PlacementCase{"a program without [Files] entry", "wvesk.exe,W\r\nvesk.exe,V\r\n", 12},
                    PlacementCase{"an icon without [Files] entry", "wvesk.exe,W,other.ico,0\r\n", 11}));

// Parsing accepts number 7 though [Dirs] has no such entry; the gap shows later, in the lookup,
// the formatter and the check. The item is the eighth line of the text, and that is the line to be
// reported.
TEST(SetupCommands, AFileWhoseNumberHasNoDirectoryIsNotPlaced) {
    SetupDescription d = Read("[Apps]\r\nDefPMGroup=,Vesk\r\n[Dirs]\r\n1=.\r\n[Files]\r\nA,a.exe,7,1,y\r\n"
                              "[PM Info]\r\na.exe,A\r\n");
    EXPECT_EQ(DirectoryOfFile(&d, "a.exe"), nullptr);
    char command[600];
    EXPECT_EQ(FormatAddItem(&d, 0, "C:\\VESK\\", command, sizeof command), 0);
    SetupProblem problem;
    EXPECT_EQ(CheckItemsPlaced(&d, &problem), 0);
    EXPECT_EQ(problem.line, 8);
}

// The parentheses in the directory put both the program and the icon path in quotes, while the
// description A needs none. The quotes enclose the whole path, not just the directory.
TEST(SetupCommands, TheProgramsOwnDirectoryGoesQuotedWhenItEndsAParameter) {
    SetupDescription d = Read("[Apps]\r\nDefPMGroup=,Vesk\r\n[Dirs]\r\n1=.\r\n[Files]\r\nA,a.exe,1,1,y\r\n"
                              "[PM Info]\r\na.exe,A\r\n");
    char command[600];
    ASSERT_EQ(FormatAddItem(&d, 0, "C:\\VESK(1)\\", command, sizeof command), 1);
    EXPECT_STREQ(command, "[AddItem(\"C:\\VESK(1)\\.\\a.exe\",A,\"C:\\VESK(1)\\.\\a.exe\",0)]");
}

TEST(SetupCommands, ACommandThatDoesNotFitIsNotMade) {
    SetupDescription d = Read("[Apps]\r\nDefPMGroup=,Vesk\r\n[Dirs]\r\n1=.\r\n[Files]\r\nA,a.exe,1,1,y\r\n"
                              "[PM Info]\r\na.exe,A\r\n");
    char small[20];
    // This command has 19 characters and with its closing NUL fills the 20 bytes exactly.
    EXPECT_EQ(FormatCreateGroup(&d, small, sizeof small), 1);
    EXPECT_STREQ(small, "[CreateGroup(Vesk)]");
    EXPECT_EQ(FormatAddItem(&d, 0, "C:\\VESK\\", small, sizeof small), 0);
    // The path goes in twice, about 407 characters each time, which makes a command of some 830.
    // That would fit in 1000 bytes, so the refusal expected here comes from a limit other than the
    // size of the buffer.
    std::string deep(400, 'd');
    char command[1000];
    EXPECT_EQ(FormatAddItem(&d, 0, deep.c_str(), command, sizeof command), 0);
}

}  // namespace
