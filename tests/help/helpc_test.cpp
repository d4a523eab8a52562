/*
 * Tests the help compiler in two ways: through its functions, and as the finished program started
 * from a shell. The function tests send a source through parsing, checking and image building,
 * then compare the bytes with helpImage or search the collected faults for an expected text. The
 * program test covers what only the command line shows: exit codes, and whether an output file
 * appears.
 */
#include "tests/help/help_image.h"
#include "tools/helpc/helpc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Parses and checks a source; the compiled bytes, or the faults.
struct Compiled {
    std::string image;
    std::vector<std::string> errors;
};

// Each stage runs only while no fault has been recorded, because checking needs topics that parsed
// and building needs topics that passed the check. An image is therefore never built once there is
// a fault.
Compiled compile(const std::string& source, const std::vector<int>& required = {}) {
    Compiled c;
    std::vector<HelpTopic> topics;
    parseHelpSource(source, "src", &topics, &c.errors);
    if (c.errors.empty()) checkHelpTopics(topics, required, &c.errors);
    if (c.errors.empty()) c.image = buildHelpImage(topics);
    return c;
}

std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const std::string& e : errors) s += e + "\n";
    return s;
}

// The source mixes what the compiler has to tidy up: a remark, blank lines around a text, trailing
// spaces, a doubled @ that stands for one, both kinds of line end, and UTF-8 that becomes code
// page 437. The root sign turns from three bytes into FB and pi from two into E3.
TEST(HelpCompiler, WritesIndexAndTextsByteForByte) {
    const char* source =
        "@rem the shell's DIR and CD\n"
        "\n"
        "@topic 7 DIR command\n"
        "\n"
        "Lists files.   \n"
        "@@ marks\n"
        "\n"
        "@topic 3 CD\r\n"
        "Changes directory.\r\n"
        "Wurzel \xE2\x88\x9A und \xCF\x80\n";  // UTF-8 root sign and pi
    Compiled c = compile(source);
    ASSERT_EQ(c.errors.size(), 0u) << joined(c.errors);
    const ImageTopic want[] = {
        {7, "DIR command", "Lists files.\r\n@ marks\r\n"},
        {3, "CD", "Changes directory.\r\nWurzel \xFB und \xE3\r\n"},
    };
    // Topic 7 stays ahead of topic 3, so the index follows the source and is not sorted by number.
    EXPECT_EQ(c.image, helpImage(want, 2));
    // The index takes 4000 bytes. The first text is 14 + 9 = 23 bytes and the second 20 + 16 = 36,
    // each line counted with its CR and LF.
    EXPECT_EQ(c.image.size(), 4000u + 23u + 36u);
}

TEST(HelpCompiler, RefusesWhatBreaksTheFormat) {
    struct Case {
        const char* name;
        std::string source;
        const char* fault;
    };
    // One line more than the 20 a text may have.
    std::string twentyOneLines;
    for (int i = 0; i < 21; i++) twentyOneLines += "line\n";
    // The index has room for 100 entries of 40 bytes, but slot 0 is not used, so the hundredth
    // topic is the first that does not fit.
    std::string hundredTopics;
    for (int i = 1; i <= 100; i++) hundredTopics += "@topic " + std::to_string(i) + " T\ntext\n";
    const Case cases[] = {
        {"LongLine", "@topic 1 T\n" + std::string(77, 'x') + "\n", "src:2: line of 77 characters (at most 76)"},
        {"TallText", "@topic 1 T\n" + twentyOneLines, "src:1: text of 21 lines (at most 20)"},
        {"LongTitle", "@topic 1 " + std::string(32, 't') + "\ntext\n", "title of 32 characters (at most 31)"},
        {"NoTitle", "@topic 1\ntext\n", "src:1: topic without a title"},
        {"NoText", "@topic 1 T\n\n\n@topic 2 U\ntext\n", "src:1: topic without text"},
        {"Twice", "@topic 5 T\na\n@topic 5 U\nb\n", "src:3: topic 5 again (first at src:1)"},
        {"Zero", "@topic 0 T\na\n", "topic number 0 outside 1..32767"},
        {"TooLarge", "@topic 40000 T\na\n", "topic number 40000 outside"},
        {"NoNumber", "@topic T\na\n", "src:1: @topic needs a number and a title"},
        {"Tab", "@topic 1 T\na\tb\n", "src:2: line has a tab"},
        {"ControlCharacter", "@topic 1 T\na\x07\n", "src:2: line has a control character"},
        {"NotInCodePage", "@topic 1 T\n\xE2\x82\xAC 5\n", "not in code page 437 (U+20AC)"},
        {"MalformedUtf8", "@topic 1 T\n\xC3\n", "src:2: line has malformed UTF-8"},
        {"TextFirst", "stray\n@topic 1 T\na\n", "src:1: text before the first @topic"},
        {"UnknownDirective", "@topic 1 T\n@include x\n", "src:2: unknown directive"},
        {"TooManyTopics", hundredTopics, "100 topics, the index holds 99"},
    };
    for (const Case& c : cases) {
        Compiled out = compile(c.source);
        // The faults are searched as one text, so a case may name just part of a message and other
        // faults may stand beside it.
        EXPECT_NE(joined(out.errors).find(c.fault), std::string::npos) << c.name << ":\n" << joined(out.errors);
        EXPECT_TRUE(out.image.empty()) << c.name;
    }
}

TEST(HelpCompiler, RequiredTopicsMustBeThere) {
    std::vector<int> required;
    ASSERT_EQ(parseTopicList("1-3,9", &required), 0);
    EXPECT_EQ(required, (std::vector<int>{1, 2, 3, 9}));
    Compiled c = compile("@topic 1 A\na\n@topic 2 B\nb\n@topic 3 C\nc\n", required);
    EXPECT_EQ(joined(c.errors), "topic 9 is missing\n");
    std::vector<int> bad;
    // An empty list is accepted and asks for nothing. A range running backwards, a zero, an open
    // range and an empty item are each refused with 1.
    for (const char* list : {"", "x", "3-1", "0", "1-", "5,,6"})
        EXPECT_EQ(parseTopicList(list, &bad), list[0] == 0 ? 0 : 1) << list;
}

// The program as the build runs it: a faulty source leaves no file behind.
TEST(HelpCompiler, TheProgramWritesOnlyGoodFiles) {
    // The name has to be a writable array, because mkdtemp puts the directory's real name over the
    // X characters.
    char dir[] = "/tmp/vesk-helpc-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string good = std::string(dir) + "/good.txt", bad = std::string(dir) + "/bad.txt";
    std::string out = std::string(dir) + "/vesk.hlp";
    // Each stream is a temporary that closes at the end of its statement, so the sources are
    // complete on disk before the program reads them.
    std::ofstream(good) << "@topic 1 One\nfirst\n@topic 2 Two\nsecond\n";
    std::ofstream(bad) << "@topic 3 Three\n" << std::string(80, 'x') << "\n";
    // Gives the program's exit code, or -1 when the shell did not end normally. The error output
    // is dropped, as the codes are what counts here.
    auto run = [&](const std::string& args) {
        std::string command = std::string(HELPC_BINARY) + " " + args + " 2>/dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Together the two sources have all of topics 1 to 3, so the 80-character line alone makes
    // this run fail.
    EXPECT_EQ(run("-r 1-3 -o " + out + " " + good + " " + bad), 1);
    EXPECT_NE(access(out.c_str(), F_OK), 0) << "nothing written";
    EXPECT_EQ(run("-r 1-3 -o " + out + " " + good), 1) << "topic 3 missing";
    EXPECT_NE(access(out.c_str(), F_OK), 0);
    EXPECT_EQ(run("-r 1-2 -o " + out + " " + good), 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const ImageTopic want[] = {{1, "One", "first\r\n"}, {2, "Two", "second\r\n"}};
    EXPECT_EQ(bytes.str(), helpImage(want, 2));
    EXPECT_EQ(run("-o " + out), 2) << "no source";
    std::string cleanup = std::string("rm -rf ") + dir;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

}  // namespace
