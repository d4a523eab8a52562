// Random command lines and editing keys through the shell, under the
// sanitizers in the second test run: whatever is typed, nothing crashes,
// texts stay inside their buffers and the shell's state stays sound.
// Runs for VESK_SHELL_FUZZ_SECONDS (default 2) with seed
// VESK_SHELL_FUZZ_SEED; prints how many lines ran.
#include "shell_fixture.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_window.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The one source of randomness for all choices here, so adding or reordering a draw changes what a
// given seed produces.
std::mt19937 rng;
// Gives 0 to n - 1. An n of zero or less gives 0 without drawing a number, which also avoids a
// division by zero.
int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
bool chance(int percent) { return pick(100) < percent; }

// Besides plain names this holds forms with the argument joined on, such as dir/w and del*.*, and
// changes to drives the fixture does not set up, such as q:.
const char* const commands[] = {"ARGS",  "VESK", "CD",  "CHDIR", "CLS",  "COPY", "DEL",  "DIR",   "ECHO",
                                "EDIT",  "ERASE", "EXIT", "FF",    "HELP", "MD",   "MKDIR", "MORE", "MOVE",
                                "PWD",   "RD",   "REM", "REN",   "RENAME", "RMDIR", "TYPE", "VER", "c:",
                                "d:",    "q:",   "b:",  "cd..",  "cd\\", "dir/w", "copy", "ls", "del*.*"};
const char* const words[] = {"SUB",     "SUB\\DEEP", "..",   "\\",    "C:\\",   "D:",     "Q:",    "*.*",   "A*.TXT",
                             "A.TXT",   "B.TXT",     "CON",  "PRN",   "NUL",    "AUX",    "CLOCK$", "/W",   "/P",
                             "/X",      "/",         "%1",   "%f",    "C:",     "D:\\X",  "SUB\\*.*", "X.",  ".\\A.TXT",
                             "..\\..",  "C:\\SUB\\", "LPT1", "A:B",   "\"A\"", "X+Y",    "A;B",    "LONGFILENAMEXX.TXT"};
// The space appears twice, which doubles its share. Users of this array subtract 1 from sizeof so
// that the terminating NUL is not picked.
const char specials[] = "*?.\\/:;,+\"$  \t";
// These turn a line into an external command or ask for a value: rarer.
const char rareSpecials[] = "%<|>";

// Gives a table word six times in ten, otherwise a made-up one of 1 to 12 characters. One in ten
// of the made-up words may reach 130, longer than the 126 characters the command line holds.
std::string randomWord() {
    if (chance(60)) return words[pick(sizeof words / sizeof words[0])];
    std::string w;
    int n = 1 + pick(chance(10) ? 130 : 12);
    for (int i = 0; i < n; i++) {
        int k = pick(10);
        if (chance(1)) {
            w += rareSpecials[pick(sizeof rareSpecials - 1)];
            continue;
        }
        // Of ten values of k, three give a special character, six a capital letter and one an
        // arbitrary byte from 1 to 255. NUL is left out because it would end the text early
        // wherever the word is passed on as a C string.
        w += k < 3 ? specials[pick(sizeof specials - 1)] : k < 9 ? static_cast<char>('A' + pick(26)) : static_cast<char>(1 + pick(255));
    }
    return w;
}

std::string randomLine() {
    std::string line;
    if (chance(5)) line += std::string(pick(4), ' ');
    line += chance(85) ? commands[pick(sizeof commands / sizeof commands[0])] : randomWord();
    int arguments = pick(5);
    // One argument in five follows without a space, which yields joined forms such as DIR/W.
    for (int i = 0; i < arguments; i++) line += (chance(80) ? " " : "") + randomWord();
    return line;
}

// Enter is not among these, because the loop sends it itself once the random keys are done.
const KeyCode editingKeys[] = {keyBackspace, keyEsc,   keyHome,     keyUp,       keyLeft,    keyRight,
                               keyEnd,       keyDown,  keyDel,      keyCtrlLeft, keyCtrlRight, keyPgUp,
                               keyPgDn,      keyCtrlPgUp, keyCtrlPgDn, 0x0107, 0x00FF};

class RandomLines : public ShellTest {
protected:
    // Called again during the run because the random commands may delete, rename or overwrite
    // these files. The 300 characters of b.txt have no line break, so they exceed the 80 columns
    // of a buffer line.
    void populate() {
        makeDirectory("sub");
        makeDirectory("sub/deep");
        makeFile("a.txt", "alpha\r\nbeta\tgamma\r\n");
        makeFile("b.txt", std::string(300, 'b'));
        makeFile("sub/c.txt", "c");
        makeFile("d.dat", "d", driveD);
    }
    void checkState() {
        // positionCount counts the places the cursor can stand, including the one after the last
        // character: an empty line has 1 and a full line of 126 characters has 127.
        ASSERT_EQ(static_cast<int>(std::strlen(CommandLine.text)) + 1, CommandLine.positionCount);
        ASSERT_LE(CommandLine.positionCount, 127);
        ASSERT_GE(CommandLine.cursor, 0);
        ASSERT_LT(CommandLine.cursor, CommandLine.positionCount);
        ASSERT_GE(lineCount(), 0);
        ASSERT_LE(lineCount(), 150);
        ASSERT_GE(WindowTable[0].kindWord2, 0);
        ASSERT_LE(WindowTable[0].kindWord2, lineCount());
        // strnlen stops at the given size, so a missing terminator fails the check instead of
        // sending the scan past the field.
        ASSERT_LT(strnlen(Settings->ShellWorkingDirectory, 70), 68u);
        ASSERT_EQ(std::string(Settings->ShellWorkingDirectory).substr(1, 2), ":\\");
        ASSERT_LT(strnlen(Settings->shellHistory, 512), 511u);
        ASSERT_LE(std::strlen(ShellPrompt), 72u);
    }
};

TEST_F(RandomLines, NothingTypedBreaksTheShell) {
    const char* seedSetting = std::getenv("VESK_SHELL_FUZZ_SEED");
    const char* secondsSetting = std::getenv("VESK_SHELL_FUZZ_SECONDS");
    unsigned seed = seedSetting ? static_cast<unsigned>(std::strtoul(seedSetting, nullptr, 10)) : 14;
    double seconds = secondsSetting ? std::atof(secondsSetting) : 2.0;
    rng.seed(seed);
    // External commands would end the process; their refusal is a line.
    Settings->shellExternalsDisabled = 1;
    populate();
    auto start = std::chrono::steady_clock::now();
    long lines = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        if (lines % 40 == 0) populate();
        if (chance(3)) setenv("PROMPT", randomWord().c_str(), 1);
        if (chance(3)) unsetenv("PROMPT");
        // Heights 5 to 24 give 1 to 20 text rows, which includes the one-row window that has no
        // room for a More line.
        if (chance(2)) setWindowHeight(5 + pick(20));
        if (chance(10)) {
            for (int i = pick(20); i > 0; i--)
                shellKey(chance(50) ? editingKeys[pick(sizeof editingKeys / sizeof editingKeys[0])]
                                    : static_cast<KeyCode>(32 + pick(95)));
            shellKey(keyEnter);
        } else {
            // Answers for whatever a command may wait for.
            for (int i = pick(3); i > 0; i--) key(chance(50) ? KeyCode{keyEsc} : chance(50) ? KeyCode{keyCtrlC} : KeyCode{' '});
            // The answers are queued beforehand because run returns only when the command has
            // finished.
            run(randomLine());
        }
        lines++;
        // A failed ASSERT inside checkState leaves only that function; this wrapper ends the test
        // as well, so the message names the line that did it.
        ASSERT_NO_FATAL_FAILURE(checkState()) << "after line " << lines << ": " << CommandLine.text;
        // Keys left over belong to no command.
        while (keysLeft() > 0) readKey();
    }
    std::printf("random shell lines: %ld in %.1f s, seed %u\n", lines, seconds, seed);
    // A duration of 0, which atof also gives for text that is not a number, runs no lines and
    // fails here.
    EXPECT_GT(lines, 0);
}

}  // namespace
