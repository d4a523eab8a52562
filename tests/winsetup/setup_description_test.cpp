// Reading wvsetup.inf: sections, trimming, limits and the refusals.
#include "winsetup/setup_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The last line gets its CR LF too. Element i of the list is line i + 1 of the text, which the
// expected line numbers rely on.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

struct Parsed {
    int result;
    SetupDescription description;
    SetupProblem problem;
};

// Makes no check of its own, so that refused texts can go through it as well. The size is passed
// along with the data, which lets a NUL inside the text reach the parser.
Parsed Parse(const std::string& text) {
    Parsed p;
    p.result = ParseDescription(text.data(), text.size(), &p.description, &p.problem);
    return p;
}

const std::vector<std::string> group = {"[Apps]", "DefPMGroup=vesk.grp,Vesk"};

// The group lines go first. A case can open [Apps] again and give a second DefPMGroup, which is
// still judged although a good one came before it.
std::vector<std::string> With(std::vector<std::string> lines) {
    std::vector<std::string> all = group;
    all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

TEST(SetupDescription, ReadsEverySectionTrimmedAndKeepsTheValuesNotUsed) {
    Parsed p = Parse(Lines({
        "; Vesk for Windows",
        "",
        "[Apps]",
        "  AppName = Vesk for Windows \t",
        "defdir=C:\\VESK",
        "SPACENEEDED=1200000 bytes",
        "DefPMGroup = vesk.grp , Vesk Desktop ",
        "Unknown=kept nowhere",
        "[Dirs]",
        "0 = .",
        "1=bin",
        "[Files]",
        " Vesk for Windows , wvesk.exe , 0 , 9 , Y",
        "Control library,bwcc.dll,1,11,no",
        "[PM Info]",
        "wvesk.exe , Vesk for Windows , wvesk.exe , 2",
        "wseekr.exe,Vesk Finder",
        "[End]",
    }));
    ASSERT_EQ(p.result, 1) << p.problem.refusal << " line " << p.problem.line;
    const SetupDescription& d = p.description;
    EXPECT_STREQ(d.apps.appName, "Vesk for Windows");
    EXPECT_STREQ(d.apps.defDir, "C:\\VESK");
    // Keys match whatever their case, and the text after the digits is dropped: "1200000 bytes"
    // gives 1200000.
    EXPECT_EQ(d.apps.spaceNeeded, 1200000u);
    EXPECT_STREQ(d.apps.groupFile, "vesk.grp");
    EXPECT_STREQ(d.apps.groupName, "Vesk Desktop");
    ASSERT_EQ(d.directoryCount, 2);
    EXPECT_EQ(d.directories[1].number, 1);
    EXPECT_STREQ(d.directories[1].path, "bin");
    ASSERT_EQ(d.fileCount, 2);
    EXPECT_STREQ(d.files[0].name, "Vesk for Windows");
    EXPECT_STREQ(d.files[0].file, "wvesk.exe");
    EXPECT_EQ(d.files[0].directoryNumber, 0);
    EXPECT_EQ(d.files[0].number, 9);
    // Y counts as well as y; the "no" of the second file gives false.
    EXPECT_TRUE(d.files[0].flag);
    EXPECT_FALSE(d.files[1].flag);
    ASSERT_EQ(d.itemCount, 2);
    EXPECT_STREQ(d.items[0].iconFile, "wvesk.exe");
    EXPECT_EQ(d.items[0].iconIndex, 2);
    EXPECT_STREQ(d.items[1].description, "Vesk Finder");
    // An item without icon fields keeps an empty name and index 0 here. The program becomes its
    // own icon later, when the command is formatted.
    EXPECT_STREQ(d.items[1].iconFile, "");
    EXPECT_EQ(d.items[1].iconIndex, 0);
}

// The numbers count the entries stored, not the lines given, so an ignored line shows as a lower
// count.
struct SectionCase {
    const char* what;
    std::vector<std::string> lines;
    int directories, files, items;
};

class SectionRules : public testing::TestWithParam<SectionCase> {};

TEST_P(SectionRules, CountWhatIsRead) {
    const SectionCase& c = GetParam();
    Parsed p = Parse(Lines(With(c.lines)));
    ASSERT_EQ(p.result, 1) << p.problem.refusal << " line " << p.problem.line;
    EXPECT_EQ(p.description.directoryCount, c.directories);
    EXPECT_EQ(p.description.fileCount, c.files);
    EXPECT_EQ(p.description.itemCount, c.items);
}

// [End] stops the reading for good: the [PM Info] after it adds no item. The long line has 2 + 96
// + 1 = 99 characters, the most a line may have, and its path trims down to x, so the limit on
// paths doesn't come into play.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionRules,
    testing::Values(
        SectionCase{"without [End] the last line counts", {"[Dirs]", "0=.", "[PM Info]", "a.exe,A"}, 1, 0, 1},
        SectionCase{"nothing after [End]", {"[Dirs]", "0=.", "[End]", "1=x", "[PM Info]", "a.exe,A"}, 1, 0, 0},
        SectionCase{"an unknown section's lines are ignored", {"[Other]", "0=.", "a,b,0,0,y", "[Dirs]", "1=x"}, 1, 0, 0},
        SectionCase{"headers compare exactly", {"[dirs]", "0=.", "[Dirs] ", "1=x", "[PMInfo]", "a.exe,A"}, 1, 0, 0},
        SectionCase{"comments and blank lines", {"[Files]", "; a,b,0,0,y", "   ", "\t", "a,b,0,0,y"}, 0, 1, 0},
        SectionCase{"a path may hold '='", {"[Dirs]", "0=a=b"}, 1, 0, 0},
        SectionCase{"a line of 99 characters", {"[Dirs]", "0=" + std::string(96, ' ') + "x"}, 1, 0, 0},
        SectionCase{"an unread section may hold anything", {"[Notes]", "no=form, at all"}, 0, 0, 0}));

TEST(SetupDescription, LineFeedsAloneAndAMissingLastLineEndAreLinesToo) {
    // The last item has no line end after it, so it would be lost if a line were taken in just at
    // its line feed.
    std::string text = "[Apps]\nDefPMGroup=,Vesk\n[PM Info]\na.exe,A\nb.exe,B";
    Parsed p = Parse(text);
    ASSERT_EQ(p.result, 1);
    EXPECT_EQ(p.description.itemCount, 2);
    EXPECT_STREQ(p.description.items[1].programFile, "b.exe");
}

TEST(SetupDescription, ReadingStopsAtANul) {
    std::string text = Lines({"[Apps]", "DefPMGroup=,Vesk", "[PM Info]", "a.exe,A"});
    // The NUL is appended as a string of length 1, because a literal that starts with a NUL would
    // append nothing. The bytes after it are within the size passed to the parser, so b.exe is
    // left out because of the NUL and not because the text ends.
    text += std::string(1, '\0') + "b.exe,B\r\n";
    Parsed p = Parse(text);
    ASSERT_EQ(p.result, 1);
    EXPECT_EQ(p.description.itemCount, 1);
}

struct RefusalCase {
    const char* what;
    std::vector<std::string> lines;  // after the group lines
    int refusal;
    int line;  // counted with the two group lines
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

// What was read before the refusal isn't checked, so these cases settle nothing about the content
// of the description after a 0.
TEST_P(Refusals, NameTheProblemAndItsLine) {
    const RefusalCase& c = GetParam();
    Parsed p = Parse(Lines(With(c.lines)));
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.problem.refusal, c.refusal);
    EXPECT_EQ(p.problem.line, c.line);
}

std::vector<std::string> Many(const char* header, int count, const char* pattern) {
    std::vector<std::string> lines = {header};
    for (int i = 0; i < count; i++) {
        char line[64];
        std::snprintf(line, sizeof line, pattern, i);
        lines.push_back(line);
    }
    return lines;
}

// The [Dirs] line of 100 characters also holds a path that is too long, while the [Notes] line can
// be refused for its length alone. The other long fields stay in lines under 100 characters, so
// there the limit of the field decides. 65536 is the first number that doesn't fit in 16 bits. A
// DefPMGroup without a comma or with a blank name counts as no group, but one with a second comma
// is a malformed line.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        RefusalCase{"a line of 100 characters", {"[Dirs]", "0=" + std::string(98, 'x')}, refusedTooLong, 4},
        RefusalCase{"even in an ignored section", {"[Notes]", std::string(100, 'x')}, refusedTooLong, 4},
        RefusalCase{"an [Apps] line without '='", {"[Apps]", "AppName Vesk"}, refusedMalformedLine, 4},
        RefusalCase{"AppName of 40 characters", {"[Apps]", "AppName=" + std::string(40, 'a')}, refusedTooLong, 4},
        RefusalCase{"a [Dirs] line without a number", {"[Dirs]", "bin=bin"}, refusedMalformedLine, 4},
        RefusalCase{"a [Dirs] number with letters", {"[Dirs]", "1a=bin"}, refusedMalformedLine, 4},
        RefusalCase{"a [Dirs] number over 16 bits", {"[Dirs]", "65536=bin"}, refusedMalformedLine, 4},
        RefusalCase{"a [Dirs] path of 30 characters", {"[Dirs]", "0=" + std::string(30, 'p')}, refusedTooLong, 4},
        RefusalCase{"26 [Dirs] entries", Many("[Dirs]", 26, "%d=d"), refusedTooMany, 29},
        RefusalCase{"a [Files] line of four fields", {"[Files]", "Name,a.exe,0,1"}, refusedMalformedLine, 4},
        RefusalCase{"a [Files] line of six fields", {"[Files]", "Name,a.exe,0,1,y,z"}, refusedMalformedLine, 4},
        RefusalCase{"a [Files] line without a file", {"[Files]", "Name, ,0,1,y"}, refusedMalformedLine, 4},
        RefusalCase{"a [Files] number that is no number", {"[Files]", "Name,a.exe,zero,1,y"}, refusedMalformedLine, 4},
        RefusalCase{"a [Files] name of 50 characters", {"[Files]", std::string(50, 'n') + ",a.exe,0,1,y"}, refusedTooLong, 4},
        RefusalCase{"a [Files] file of 14 characters", {"[Files]", "Name,abcdefghij.exe,0,1,y"}, refusedTooLong, 4},
        RefusalCase{"201 [Files] entries", Many("[Files]", 201, "F,f%d.exe,0,0,y"), refusedTooMany, 204},
        RefusalCase{"a [PM Info] line of one field", {"[PM Info]", "a.exe"}, refusedMalformedLine, 4},
        RefusalCase{"a [PM Info] line of five fields", {"[PM Info]", "a.exe,A,a.ico,0,x"}, refusedMalformedLine, 4},
        RefusalCase{"a [PM Info] icon index that is no number", {"[PM Info]", "a.exe,A,a.ico,one"}, refusedMalformedLine, 4},
        RefusalCase{"a description of 30 characters", {"[PM Info]", "a.exe," + std::string(30, 'd')}, refusedTooLong, 4},
        RefusalCase{"an icon file of 14 characters", {"[PM Info]", "a.exe,A,abcdefghij.ico"}, refusedTooLong, 4},
        RefusalCase{"21 [PM Info] entries", Many("[PM Info]", 21, "p%d.exe,P"), refusedTooMany, 24},
        RefusalCase{"DefPMGroup without a comma", {"[Apps]", "DefPMGroup=Vesk"}, refusedNoGroup, 4},
        RefusalCase{"DefPMGroup without a name", {"[Apps]", "DefPMGroup=vesk.grp, "}, refusedNoGroup, 4},
        RefusalCase{"DefPMGroup with two commas", {"[Apps]", "DefPMGroup=a,b,c"}, refusedMalformedLine, 4},
        RefusalCase{"a group file of 14 characters", {"[Apps]", "DefPMGroup=abcdefghij.grp,V"}, refusedTooLong, 4},
        RefusalCase{"a group name with a double quote", {"[Apps]", "DefPMGroup=v.grp,Vesk \"1\""}, refusedMalformedLine, 4},
        RefusalCase{"a [Dirs] path with a double quote", {"[Dirs]", "1=a\"b"}, refusedMalformedLine, 4},
        RefusalCase{"a description with a double quote", {"[PM Info]", "a.exe,The \"A\""}, refusedMalformedLine, 4},
        RefusalCase{"a group name of 30 characters", {"[Apps]", "DefPMGroup=v.grp," + std::string(30, 'g')}, refusedTooLong, 4}));

TEST(SetupDescription, WithoutDefPMGroupThereIsNoGroupToCreate) {
    Parsed p = Parse(Lines({"[Apps]", "AppName=Vesk", "[PM Info]", "a.exe,A"}));
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.problem.refusal, refusedNoGroup);
    // No line can be blamed for an entry that is missing, so the line is 0; a DefPMGroup that
    // names no group is reported with its own line.
    EXPECT_EQ(p.problem.line, 0);
}

TEST(SetupDescription, TheLimitOfTheWholeText) {
    std::string text = Lines(group);
    // Blanks fill the text up to exactly maxDescriptionBytes. They form one unterminated last line
    // that adds no entry, so the further blank below changes nothing but the size and must tip the
    // result.
    std::string longest = text + std::string(maxDescriptionBytes - text.size(), ' ');
    EXPECT_EQ(Parse(longest).result, 1);
    Parsed p = Parse(longest + " ");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.problem.refusal, refusedTooLarge);
}

}  // namespace
