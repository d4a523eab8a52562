// The rules by which vcom reads a command line, as tables.
#include "platform/vcom/vcom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// For an internal command, tail is the argument text after the name and its separator. For cmdNone
// it is the line itself, so "wine notepad" comes back whole.
struct InternalCase {
    const char* line;
    int command;
    const char* tail;
};

TEST(VcomLineParse, InternalCommandsAndTheirArguments) {
    // A letter right after the name makes another word ("echoes", "cdrom"), while punctuation may
    // follow directly. echo swallows one such mark, so "echo.text" gives "text", but cd keeps it
    // as part of its argument: "cd.." gives "..".
    const InternalCase cases[] = {
        {"echo hello world", cmdEcho, "hello world"},
        {"ECHO   spaced", cmdEcho, "spaced"},
        {"echo.", cmdEcho, ""},
        {"echo.text", cmdEcho, "text"},
        {"echo:x", cmdEcho, "x"},
        {"echo", cmdEcho, ""},
        {"echoes", cmdNone, "echoes"},
        {"cls", cmdCls, ""},
        {"rem anything | at > all", cmdRem, "anything | at > all"},
        {"cd \\", cmdCd, "\\"},
        {"cd..", cmdCd, ".."},
        {"cd\\vesk", cmdCd, "\\vesk"},
        {"CHDIR sub", cmdCd, "sub"},
        {"cdrom", cmdNone, "cdrom"},
        {"call other.bat x", cmdCall, "other.bat x"},
        {"callme", cmdNone, "callme"},
        {"  exit", cmdExit, ""},
        {"exit 3", cmdExit, "3"},
        {"set A=b", cmdSet, "A=b"},
        {"prompt $p$g", cmdPrompt, "$p$g"},
        {"shift", cmdShift, ""},
        {"goto end", cmdGoto, "end"},
        {"pause", cmdPause, ""},
        {"win wvesk.exe", cmdWin, "wvesk.exe"},
        {"wine notepad", cmdNone, "wine notepad"},
        {"C:\\VESK\\VESK.EXE -", cmdNone, "C:\\VESK\\VESK.EXE -"},
    };
    for (const InternalCase& c : cases) {
        // Starts as null so that a call which leaves tail unset fails the string comparison, even
        // where the expected tail is empty.
        const char* tail = nullptr;
        EXPECT_EQ(findInternal(c.line, &tail), c.command) << c.line;
        EXPECT_STREQ(tail, c.tail) << c.line;
    }
}

TEST(VcomLineParse, AtSignsAndDriveChanges) {
    bool quiet = false;
    EXPECT_STREQ(skipAtSigns("@echo off", &quiet), "echo off");
    EXPECT_TRUE(quiet);
    // Several signs may lead the line, with blanks before and between them; all are skipped.
    EXPECT_STREQ(skipAtSigns("  @ @cls", &quiet), "cls");
    EXPECT_TRUE(quiet);
    EXPECT_STREQ(skipAtSigns("echo on", &quiet), "echo on");
    // quiet was true from the call before, so this holds only if skipAtSigns also writes false
    // when a line has no sign.
    EXPECT_FALSE(quiet);

    struct DriveCase {
        const char* line;
        int rc;
        int drive;
    };
    // Drives count from A as 0, so C is 2 and Z is 25. Blanks around the letter and colon are
    // allowed, but anything else after the colon makes the line no drive change.
    const DriveCase drives[] = {{"C:", 0, 2}, {" d: ", 0, 3}, {"z:", 0, 25}, {"C:\\", -1, 0},
                                {"C:x", -1, 0}, {"1:", -1, 0}, {"CD", -1, 0}, {"", -1, 0}};
    for (const DriveCase& c : drives) {
        int drive = -1;
        EXPECT_EQ(parseDriveChange(c.line, &drive), c.rc) << c.line;
        // The drive in a refused row is only a filler; nothing is expected of the output then.
        if (c.rc == 0) {
            EXPECT_EQ(drive, c.drive) << c.line;
        }
    }
}

TEST(VcomLineParse, ProgramWordAndPipes) {
    struct WordCase {
        const char* line;
        const char* word;
        const char* tail;
    };
    // A slash ends the word in "dir/w", where it begins a switch, but not in "/usr/bin/env" or
    // "./run.sh", where it belongs to a host path. The tail starts at the very character that
    // ended the word, so a blank, '>' or '|' stays in it for later parsing.
    const WordCase cases[] = {
        {"dir/w", "dir", "/w"},
        {"C:\\APPS\\WP.EXE letter.doc", "C:\\APPS\\WP.EXE", " letter.doc"},
        {"  $zq", "$zq", ""},
        {"prog>out.txt", "prog", ">out.txt"},
        {"/usr/bin/env -i", "/usr/bin/env", " -i"},
        {"./run.sh a b", "./run.sh", " a b"},
        {"ls|wc", "ls", "|wc"},
    };
    for (const WordCase& c : cases) {
        char word[256];
        const char* tail = nullptr;
        splitCommandWord(c.line, word, sizeof word, &tail);
        EXPECT_STREQ(word, c.word) << c.line;
        EXPECT_STREQ(tail, c.tail) << c.line;
    }
    EXPECT_TRUE(hasPipe("dir | more"));
    EXPECT_TRUE(hasPipe("a|b"));
    EXPECT_FALSE(hasPipe("echo \"a|b\""));
    EXPECT_FALSE(hasPipe("plain words"));
}

TEST(VcomLineParse, BatchParametersAndVariables) {
    setenv("VCOM_TEST_VALUE", "value", 1);
    setenv("VCOM_UPPER", "upper", 1);
    // Removed in case the environment of the test run has it, since the row that uses it expects
    // an empty replacement.
    unsetenv("VCOM_NOT_SET");
    const char* args[] = {"T.BAT", "one", "two"};
    struct SubstCase {
        const char* in;
        const char* out;
    };
    // args holds three entries, so %3 is past the end and becomes empty. A doubled percent gives
    // one, and a percent that opens no closed name stays as text, as in "50% off". Names are found
    // whatever their case: %vcom_upper% reads VCOM_UPPER.
    const SubstCase cases[] = {
        {"%0 %1 %2 [%3]", "T.BAT one two []"},
        {"%1%2", "onetwo"},
        {"100%%", "100%"},
        {"%VCOM_TEST_VALUE%!", "value!"},
        {"%vcom_upper%", "upper"},
        {"[%VCOM_NOT_SET%]", "[]"},
        {"50% off", "50% off"},
        {"trailing %", "trailing %"},
        {"no percent at all", "no percent at all"},
    };
    for (const SubstCase& c : cases) {
        char out[256];
        ASSERT_EQ(substituteBatchLine(c.in, args, 3, out, sizeof out), 0) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
    // "onetwo" needs seven bytes with its terminator, so four are too few: the call must report
    // failure rather than hand back a shortened line.
    char tiny[4];
    EXPECT_EQ(substituteBatchLine("%1%2", args, 3, tiny, sizeof tiny), -1);
}

TEST(VcomLineParse, Redirections) {
    struct RedirectCase {
        const char* in;
        int rc;
        const char* text;
        const char* input;
        const char* output;
        bool append;
    };
    // Cutting out a redirection leaves the blanks on both sides of it, hence the two in "prog  b",
    // while blanks left at the end are dropped. A sign inside quotes is plain text, and a sign
    // with no file name after it is an error.
    const RedirectCase cases[] = {
        {"prog a > out.txt", 0, "prog a", "", "out.txt", false},
        {"prog >>log b", 0, "prog  b", "", "log", true},
        {"prog < in.txt", 0, "prog", "in.txt", "", false},
        {"sort <in >out", 0, "sort", "in", "out", false},
        {"echo \"a > b\"", 0, "echo \"a > b\"", "", "", false},
        {"prog >", -1, "", "", "", false},
    };
    for (const RedirectCase& c : cases) {
        // takeRedirections cuts the redirections out of the text in place, so it needs a writable
        // copy of the row's literal.
        char text[256];
        std::snprintf(text, sizeof text, "%s", c.in);
        VcomRedirect r;
        EXPECT_EQ(takeRedirections(text, &r), c.rc) << c.in;
        if (c.rc != 0) continue;
        EXPECT_STREQ(text, c.text) << c.in;
        EXPECT_STREQ(r.input, c.input) << c.in;
        EXPECT_STREQ(r.output, c.output) << c.in;
        EXPECT_EQ(r.append, c.append) << c.in;
    }
}

TEST(VcomLineParse, Words) {
    struct WordsCase {
        const char* in;
        bool keepQuotes;
        std::vector<std::string> words;
    };
    // Quotes may open in the middle of a word and join what they hold to it: a"b c"d is the one
    // word "ab cd". An empty pair of quotes is still a word, whereas an empty line has none.
    const WordsCase cases[] = {
        {"a b  c", false, {"a", "b", "c"}},
        {"  \"two words\" x", false, {"two words", "x"}},
        {"  \"two words\" x", true, {"\"two words\"", "x"}},
        {"a\"b c\"d", false, {"ab cd"}},
        {"\"\"", false, {""}},
        {"", false, {}},
    };
    for (const WordsCase& c : cases) {
        char storage[256];
        char* words[16];
        int n = splitWords(c.in, c.keepQuotes, storage, sizeof storage, words, 16);
        // The count must agree before the loop below indexes c.words, so a mismatch ends the test
        // here.
        ASSERT_EQ(n, static_cast<int>(c.words.size())) << c.in;
        for (int i = 0; i < n; i++) EXPECT_EQ(words[i], c.words[static_cast<size_t>(i)]) << c.in;
    }
}

TEST(VcomLineParse, ArgumentsAsDosSplitsThemWithTheirQuotesNoted) {
    struct ArgumentsCase {
        const char* in;
        std::vector<std::string> words;
        std::vector<bool> quoted;
    };
    // Only blanks separate and double quotes group: every other character
    // is part of a word, whatever a shell would make of it.
    const ArgumentsCase cases[] = {
        {"a b  c", {"a", "b", "c"}, {false, false, false}},
        {"&$0$IFS.X don't.txt `x` $(y) a;b", {"&$0$IFS.X", "don't.txt", "`x`", "$(y)", "a;b"},
         {false, false, false, false, false}},
        {"\"*.TXT\" *.TXT", {"*.TXT", "*.TXT"}, {true, false}},
        {"x\"a b\"y 'c d'", {"xa by", "'c", "d'"}, {true, false, false}},
        {"\"\"", {""}, {true}},
        {"", {}, {}},
    };
    for (const ArgumentsCase& c : cases) {
        char storage[256];
        char* words[16];
        bool quoted[16];
        int n = splitArguments(c.in, storage, sizeof storage, words, quoted, 16);
        ASSERT_EQ(n, static_cast<int>(c.words.size())) << c.in;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(words[i], c.words[static_cast<size_t>(i)]) << c.in;
            EXPECT_EQ(quoted[i], c.quoted[static_cast<size_t>(i)]) << c.in << " word " << i;
        }
    }
    // There is room for four words and the line has three, so it is the four bytes of storage that
    // run out, already at "longer".
    char small[4];
    char* words[4];
    bool quoted[4];
    EXPECT_EQ(splitArguments("longer than four", small, sizeof small, words, quoted, 4), -1);
}

TEST(VcomLineParse, PipelinesAreCutOutsideQuotes) {
    struct PipeCase {
        const char* in;
        std::vector<std::string> parts;  // empty: refused
    };
    // Parts keep the blanks around them. A bar with nothing before or after it is refused, and so
    // is "a || b", whose middle part is empty.
    const PipeCase cases[] = {
        {"dir | sort | more", {"dir ", " sort ", " more"}},
        {"echo \"a|b\" | tr a b", {"echo \"a|b\" ", " tr a b"}},
        {"ls|wc", {"ls", "wc"}},
        {"ls |", {}},
        {"| ls", {}},
        {"a || b", {}},
        {"a|b|c|d|e", {}},  // more parts than allowed
    };
    for (const PipeCase& c : cases) {
        char storage[256];
        // Four parts are the limit given to the call, so the row with five is refused as a whole
        // and not cut to the first four.
        char* parts[4];
        int n = splitPipeline(c.in, storage, sizeof storage, parts, 4);
        if (c.parts.empty()) {
            EXPECT_EQ(n, -1) << c.in;
            continue;
        }
        ASSERT_EQ(n, static_cast<int>(c.parts.size())) << c.in;
        for (int i = 0; i < n; i++) EXPECT_EQ(parts[i], c.parts[static_cast<size_t>(i)]) << c.in;
    }
}

TEST(VcomLineParse, StuffedKeystrokesAsThePromptReadsThem) {
    struct KeysCase {
        std::vector<uint16_t> keys;
        std::vector<std::string> lines;
    };
    // The low byte of a key is its character and the high byte its scan code, so 0x0524 and 0x24
    // both give '$'. A low byte of 0, or of 0xE0 with a scan code, marks a key without a character
    // and adds nothing to the line.
    const KeysCase cases[] = {
        {{0x24, 0x7A, 0x71, 0x0D}, {"$zq"}},                       // the desktop's hand-off
        {{0x0524, 0x2C7A, 0x1071, 0x1C0D}, {"$zq"}},               // with scan codes
        {{'a', 'b', 0x0E08, 'c', 0x0D}, {"ac"}},                   // Backspace
        {{'x', 0x011B, 'y', 0x0D}, {"y"}},                         // Esc clears
        {{'o', 'n', 'e', 0x0D, 't', 'w', 'o', 0x0D, 'p'}, {"one", "two"}},  // a partial line waits
        {{0x3B00, 'k', 0x48E0, 0x0D}, {"k"}},                      // F1, Up: extended keys
        {{0x0D}, {""}},
        {{0x82, 0x0D}, {"\xc3\xa9"}},                              // code page 437 to UTF-8
    };
    for (const KeysCase& c : cases) {
        char lines[4][64];
        // The lines go to one flat buffer, line i starting at i * 64. The result counts only lines
        // ended by Enter: the keys "one", Enter, "two", Enter, "p" give 2.
        int n = keystrokesToLines(c.keys.data(), static_cast<int>(c.keys.size()), &lines[0][0], 64, 4);
        ASSERT_EQ(n, static_cast<int>(c.lines.size()));
        for (int i = 0; i < n; i++) EXPECT_EQ(lines[i], c.lines[static_cast<size_t>(i)]);
    }
}

TEST(VcomLineParse, PromptCodes) {
    struct PromptCase {
        const char* prompt;
        const char* out;
    };
    // Codes work in either case. $h takes back the character before it, so "ab$h" leaves "a". An
    // unknown code and a lone '$' at the end both produce nothing.
    const PromptCase cases[] = {
        {"$p$g", "C:\\VESK\\SUB>"},
        {"$P$G", "C:\\VESK\\SUB>"},
        {"$n$g", "C>"},
        {"[$q$l$b$$]", "[=<|$]"},
        {"ab$h", "a"},
        {"one$_two", "one\ntwo"},
        {"$e[1m", "\x1b[1m"},
        {"x$", "x"},
        {"$z", ""},
    };
    for (const PromptCase& c : cases) {
        char out[128];
        // The directory is passed in, and $n takes its drive letter from it: "C:\VESK\SUB" gives
        // "C".
        expandPrompt(c.prompt, "C:\\VESK\\SUB", out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.prompt;
    }
}

TEST(VcomLineParse, WordKinds) {
    struct KindCase {
        const char* word;
        bool dosWord;
        bool dosPath;
        bool builtin;
    };
    // The three answers are independent: "WP.EXE" is both a DOS word and a DOS path word, "export"
    // is a DOS word and a builtin, and "FOO=bar" is none of them. An extension alone does not make
    // a path word, as "notes.txt" shows.
    const KindCase cases[] = {
        {"$zq", true, false, false},       {"WP.EXE", true, true, false},  {"run.bat", true, true, false},
        {"C:\\X\\Y", false, true, false},  {"d:prog", false, true, false}, {"ls", true, false, false},
        {"FOO=bar", false, false, false},  {"export", true, false, true},  {"[", false, false, true},
        {"notes.txt", true, false, false}, {"", false, false, false},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(isDosWord(c.word), c.dosWord) << c.word;
        EXPECT_EQ(isDosPathWord(c.word), c.dosPath) << c.word;
        EXPECT_EQ(isShellBuiltin(c.word), c.builtin) << c.word;
    }
}

TEST(VcomLineParse, PathVariableForms) {
    struct PathCase {
        const char* value;
        bool dosForm;
        std::vector<std::string> entries;
    };
    // The form decides the separator. "C:\DOS" has no semicolon, yet its colon belongs to the
    // drive and must not split it. A DOS list may also hold host directories, and its empty
    // entries are dropped.
    const PathCase cases[] = {
        {"C:\\BIN;D:\\TOOLS", true, {"C:\\BIN", "D:\\TOOLS"}},
        {"C:\\DOS", true, {"C:\\DOS"}},
        {"C:\\BIN;;/usr/bin", true, {"C:\\BIN", "/usr/bin"}},
        {"/usr/local/bin:/usr/bin:/bin", false, {"/usr/local/bin", "/usr/bin", "/bin"}},
        {"", false, {}},
    };
    for (const PathCase& c : cases) {
        char storage[256];
        char* entries[8];
        // Starts as the opposite of what is expected, so a call that never sets it fails in either
        // case.
        bool dosForm = !c.dosForm;
        int n = splitPathVariable(c.value, storage, sizeof storage, entries, 8, &dosForm);
        EXPECT_EQ(dosForm, c.dosForm) << c.value;
        ASSERT_EQ(n, static_cast<int>(c.entries.size())) << c.value;
        for (int i = 0; i < n; i++) EXPECT_EQ(entries[i], c.entries[static_cast<size_t>(i)]) << c.value;
    }
}

}  // namespace
