// TYPE, MORE, ECHO, VER and CLS.
#include "shell_fixture.h"

#include "console/console.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using TextCommands = ShellTest;

// Shows text files with TYPE and MORE and checks the exact lines that arrive in the shell buffer,
// along with VER and CLS. The trailing blank in most expected lines comes from the line end, which
// is shown as one blank whether it is CR LF or LF alone. Longer inputs are built by this helper,
// whose numbered lines reveal where a page or a Ctrl-C stopped the listing.
std::string numberedLines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// The empty line comes out as a single blank, and the last line gets none because no line end
// follows it.
TEST_F(TextCommands, TypeShowsControlCharactersAsBlanks) {
    makeFile("t.txt", "a\tb\r\nbell\x07here\r\n\r\nlast line without end");
    run("type t.txt");
    EXPECT_EQ(output(), (Lines{"a b ", "bell here ", " ", "last line without end"}));
}

TEST_F(TextCommands, TypeShowsNulBytesAsBlanks) {
    // The explicit length of 7 keeps the bytes after the NUL, where a plain C string would stop.
    makeFile("t.bin", std::string("ab\0cd\r\n", 7));
    run("type t.bin");
    EXPECT_EQ(output(), Lines{"ab cd "});
}

// Of the 100 characters 80 are kept and the rest is dropped, not wrapped onto a further line.
TEST_F(TextCommands, TypeCutsLongLinesAtEighty) {
    std::string longLine(100, 'x');
    makeFile("t.txt", longLine + "\nnext\n");
    run("type t.txt");
    EXPECT_EQ(output(), (Lines{std::string(80, 'x'), "next "}));
}

TEST_F(TextCommands, TypeSplitsLinesLongerThanItReads) {
    // One read takes 254 characters, so "bc" arrives in a second read and becomes a line of its
    // own. Read in one piece, it would have been lost in the cut at 80.
    std::string longLine = std::string(254, 'a') + "bc";
    makeFile("t.txt", longLine + "\n");
    run("type t.txt");
    EXPECT_EQ(output(), (Lines{std::string(80, 'a'), "bc "}));
}

TEST_F(TextCommands, TypeStopsAtCtrlZ) {
    makeFile("t.txt", "shown\r\n\x1ahidden\r\n");
    run("type t.txt");
    EXPECT_EQ(output(), Lines{"shown "});
}

// Both directories hold a t.txt, so the content tells which path was followed.
TEST_F(TextCommands, TypeFindsFilesInOtherDirectories) {
    makeDirectory("sub");
    makeFile("sub/t.txt", "deep\n");
    makeFile("t.txt", "top\n");
    run("cd sub");
    run("type ..\\t.txt");
    EXPECT_EQ(output(), Lines{"top "});
    run("type c:\\sub\\t.txt");
    EXPECT_EQ(output(), Lines{"deep "});
}

struct TypeMessageCase {
    const char* name;
    const char* line;
    Lines output;
};

class TypeMessages : public ShellTest, public testing::WithParamInterface<TypeMessageCase> {};

TEST_P(TypeMessages, Print) {
    makeFile("t.txt", "x\n");
    makeDirectory("sub");
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
}

// TYPE and MORE share their messages. Directories and device names are reported as files not
// found.
INSTANTIATE_TEST_SUITE_P(
    Commands, TypeMessages,
    testing::Values(TypeMessageCase{"Nothing", "type", {"Required parameter missing"}},
                    TypeMessageCase{"TooMany", "type t.txt u.txt", {"Too many parameters - U.TXT"}},
                    TypeMessageCase{"Switch", "more /p", {"Invalid switch - /P"}},
                    TypeMessageCase{"Missing", "type nofile.txt", {"File not found - NOFILE.TXT"}},
                    TypeMessageCase{"ADirectory", "more sub", {"File not found - SUB"}},
                    TypeMessageCase{"TheConsole", "type con", {"File not found - CON"}},
                    TypeMessageCase{"TheNullDevice", "type nul", {"File not found - NUL"}}),
    [](const testing::TestParamInfo<TypeMessageCase>& info) { return info.param.name; });

// The key is checked after a line is printed, so the first line still appears.
TEST_F(TextCommands, CtrlCEndsType) {
    makeFile("t.txt", numberedLines(50));
    key(keyCtrlC);
    run("type t.txt");
    EXPECT_EQ(output(), (Lines{"line 1 ", "Ctrl-C pressed ... Aborting"}));
}

TEST_F(TextCommands, MorePausesAfterEveryPage) {
    makeFile("t.txt", numberedLines(40));
    setWindowHeight(9);  // 5 text rows: 4 lines to a page
    // Space asks for the next page and Ctrl-C answers the second prompt. starved staying false
    // shows that no third prompt came.
    keys({' ', keyCtrlC});
    run("more t.txt");
    EXPECT_EQ(output(), (Lines{"line 1 ", "line 2 ", "line 3 ", "line 4 ", "-- More --", "line 5 ", "line 6 ",
                               "line 7 ", "line 8 ", "-- More --"}));
    EXPECT_FALSE(starved);
}

TEST_F(TextCommands, MoreStartsAFreshPage) {
    makeFile("t.txt", numberedLines(3));
    setWindowHeight(9);
    // Pretends an earlier command left three lines on the page. If MORE kept that count, it would
    // pause after its first line and find no key.
    PageCounter = 3;
    run("more t.txt");
    EXPECT_EQ(output(), (Lines{"line 1 ", "line 2 ", "line 3 "}));
    EXPECT_FALSE(starved);
}

TEST_F(TextCommands, VerShowsTheDosVersion) {
    run("ver");
    EXPECT_EQ(output(), Lines{"DOS version 6.22"});
}

TEST_F(TextCommands, ClsBlanksTheBufferAndThePromptComesFirst) {
    run("ver");
    run("cls now");
    EXPECT_EQ(lineCount(), 0);
    for (int i = 0; i < 12000; i++) ASSERT_EQ(DosScreenText[i], ' ') << i;
    // The prompt takes five characters; the sixth is checked to be blank, so nothing of the typed
    // line is left after it.
    EXPECT_EQ(textRow(0).substr(0, 6), "C:\\>  ");
}

}  // namespace
