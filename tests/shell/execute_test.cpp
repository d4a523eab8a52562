// Running a command line: the echo, the history, the working directory
// and the dispatch rules.
#include "shell_fixture.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/settings/locks.h"
#include "desktop/settings/password.h"
#include "desktop/shell/shell_state.h"
#include "platform/dos/dos.h"

#include <string>
#include <vector>

namespace {

using Execute = ShellTest;
using Lines = std::vector<std::string>;

// Follows one command line from the prompt to its result: the echo, the history entry, the working
// directory, and the choice between an internal command, an external one and a refusal. Settings
// switch groups of commands off, which lets a test see how a line was classified from the message
// alone. The locked tests at the end add the password question, with the answer queued as keys
// before run(). Echo, output, history, typed line and launch mode are each checked afterwards,
// because a refused line changes some of them and leaves others alone.
TEST_F(Execute, EchoesThePromptAndTheLineAsTyped) {
    run("ver");
    EXPECT_EQ(echo(), "C:\\> ver");
    EXPECT_EQ(output(), Lines{"DOS version 6.22"});
    EXPECT_STREQ(Settings->shellHistory, "ver\n");
}

// The echo is the prompt, which ends in a blank, plus the three typed blanks. Nothing enters the
// history.
TEST_F(Execute, ABlankLineIsOnlyEchoed) {
    run("   ");
    EXPECT_EQ(buffer(), Lines{"C:\\>    "});
    EXPECT_EQ(Settings->shellHistory[0], 0);
}

TEST_F(Execute, ALongLineKeepsItsTailInTheEcho) {
    setWorkingDirectory("C:\\");
    std::string line = "rem " + std::string(100, 'x') + "END";
    run(line);
    // The row holds 80 characters and the prompt takes 5, leaving 75 of the 107 typed: 72 times x
    // and END.
    EXPECT_EQ(echo(), "C:\\> " + line.substr(line.size() - 75));
    EXPECT_EQ(echo().size(), 80u);
}

// The history runs from newest to oldest and holds a line once, so the second "ver" replaces the
// first.
TEST_F(Execute, ARepeatedCommandMovesToTheFront) {
    run("ver");
    run("pwd");
    run("ver");
    EXPECT_STREQ(Settings->shellHistory, "ver\npwd\n");
}

TEST_F(Execute, AMissingWorkingDirectoryRunsNothing) {
    makeDirectory("gone");
    run("cd gone");
    ASSERT_EQ(workingDirectory(), "C:\\GONE");
    // Removes the directory on the host, so the shell still believes it is in C:\GONE when the
    // next line runs.
    rmdir((driveC + "/gone").c_str());
    run("md new");
    EXPECT_EQ(echo(), "C:\\GONE> md new");
    EXPECT_EQ(output(), Lines{"Working directory does not exist"});
    EXPECT_FALSE(hostExists("new"));
    // The shell falls back to the root, while the echo above still shows the old prompt and the
    // refused line is in the history.
    EXPECT_EQ(workingDirectory(), "C:\\");
    EXPECT_STREQ(Settings->shellHistory, "md new\ncd gone\n");
}

TEST_F(Execute, CommandsAreUpperCasedAndTheDesktopStaysWhereItWas) {
    makeDirectory("sub");
    run("cd sub");
    EXPECT_EQ(workingDirectory(), "C:\\SUB");
    EXPECT_EQ(currentDirectory(), "C:\\") << "the desktop's own directory is back";
    run("CD..");
    EXPECT_EQ(workingDirectory(), "C:\\");
    run("cd sub");
    run("CD\\");
    EXPECT_EQ(workingDirectory(), "C:\\");
}

TEST_F(Execute, ADriveChangeTakesTheDrivesCurrentDirectory) {
    makeDirectory("data", driveD);
    // Sets the current directory of drive D without switching to it; "d:" has to pick it up.
    ASSERT_EQ(dosChangeDir("D:\\DATA"), 0);
    run("d:");
    EXPECT_EQ(output(), Lines{});
    EXPECT_EQ(workingDirectory(), "D:\\DATA");
    EXPECT_EQ(currentDirectory(), "C:\\") << "left in the old working directory";
    run("pwd");
    EXPECT_EQ(output(), Lines{"D:\\DATA"});
    EXPECT_EQ(echo(), "D:\\DATA> pwd");
}

TEST_F(Execute, AMissingDriveIsRefused) {
    run("q:");
    EXPECT_EQ(output(), Lines{"Invalid drive specification"});
    EXPECT_EQ(workingDirectory(), "C:\\");
}

// Only a bare drive letter with its colon changes the drive. With a path behind it the line is a
// program name, and the working directory stays.
TEST_F(Execute, ADriveWithMoreAfterItIsACommand) {
    Settings->shellExternalsDisabled = 1;
    run("D:\\BIN\\TOOL.EXE /q");
    EXPECT_EQ(output(), Lines{"External commands are currently disabled"});
    EXPECT_EQ(workingDirectory(), "C:\\");
}

TEST_F(Execute, RedirectionMakesAnyLineExternal) {
    // With external commands disabled, the message shows that a line was taken as external, and no
    // program is started.
    Settings->shellExternalsDisabled = 1;
    for (const char* line : {"echo hi > x.txt", "type a.txt | more", "more < a.txt"}) {
        run(line);
        EXPECT_EQ(output(), Lines{"External commands are currently disabled"}) << line;
    }
}

TEST_F(Execute, UnknownCommandsAreExternal) {
    Settings->shellExternalsDisabled = 1;
    run("ls -l");
    EXPECT_EQ(output(), Lines{"External commands are currently disabled"});
}

TEST_F(Execute, CopyAndDeleteCommandsCanBeDisabled) {
    Settings->shellCopyDelDisabled = 1;
    makeFile("a.txt", "keep");
    // Both names of each command are listed, and the directory commands belong to the group as
    // well. VER below shows that other commands still run.
    for (const char* line : {"del a.txt", "erase a.txt", "copy a.txt b.txt", "move a.txt b.txt", "ren a.txt b.txt",
                             "rename a.txt b.txt", "md x", "mkdir x", "rd x", "rmdir x"}) {
        run(line);
        EXPECT_EQ(output(), Lines{"This command is currently disabled"}) << line;
    }
    EXPECT_EQ(hostBytes("a.txt"), "keep");
    EXPECT_FALSE(hostExists("b.txt"));
    EXPECT_FALSE(hostExists("x"));
    run("ver");
    EXPECT_EQ(output(), Lines{"DOS version 6.22"});
}

// The mode is 2 after an ordinary command and becomes 3 when the setting is on, even if the
// command itself was refused.
TEST_F(Execute, MinimizeShellLockingPassesTheCheckAfterAnInternalCommand) {
    run("ver");
    EXPECT_EQ(ShellLaunchMode, 2);
    Settings->minimizeShellLocking = 1;
    Settings->shellCopyDelDisabled = 1;
    run("del x");
    EXPECT_EQ(ShellLaunchMode, 3) << "also after a refused copy/delete command";
}

// %1 makes the shell ask for a value, and no key is queued to give one. The line is already in the
// history by then and stays on the command line for another try.
TEST_F(Execute, ACancelledArgumentKeepsTheLine) {
    run("echo %1");
    EXPECT_TRUE(starved) << "the value was asked for";
    EXPECT_EQ(lineCount(), 0) << "nothing echoed";
    EXPECT_STREQ(CommandLine.text, "echo %1");
    EXPECT_STREQ(Settings->shellHistory, "echo %1\n");
}

// A slash starts a new token even without a blank before it, so world/x becomes two. Each token is
// followed by one blank, whatever the spacing typed.
TEST_F(Execute, EchoPrintsTheTokensUpperCased) {
    run("echo Hello  world/x");
    EXPECT_EQ(output(), Lines{"HELLO WORLD /X "});
    run("echo");
    EXPECT_EQ(output(), Lines{""});
}

TEST_F(Execute, CommandsThatDoNothing) {
    for (const char* line : {"rem anything at all", "exit", "vesk now"}) {
        run(line);
        EXPECT_EQ(output(), Lines{}) << line;
    }
}

TEST_F(Execute, TheLineIsResetAfterwards) {
    run("ver");
    EXPECT_STREQ(CommandLine.text, "");
    EXPECT_EQ(CommandLine.cursor, 0);
    EXPECT_EQ(OutputBusy, 0);
    EXPECT_STREQ(ShellPrompt, "C:\\> ");
}

TEST_F(Execute, ThePromptFollowsThePromptVariable) {
    // $n gives the drive letter and $g the > sign, so the directory does not show in the prompt.
    setenv("PROMPT", "$n$g", 1);
    makeDirectory("sub");
    run("cd sub");
    EXPECT_STREQ(ShellPrompt, "C>");
    run("ver");
    EXPECT_EQ(echo(), "C>ver");
}

}  // namespace

namespace {

// Sets up the state in which a command asks for the password: a password is stored, the desktop is
// locked and the shell's window carries its lock flag.
class LockedShell : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        digestPassword("secret", 1234, Settings->password);
        Settings->desktopLocked = 1;
        WindowTable[0].lockFlag = 1;
    }
};

// The line enters the history before the password is checked, but the echo and the command come
// after it. Enter ends the entry and the blank dismisses the box, so starved staying false means
// there was no second question.
TEST_F(LockedShell, ACommandAsksThePasswordAndAWrongOneRunsNothing) {
    type("wrong");
    key(keyEnter);
    key(' ');  // the "Incorrect password." box
    run("md new");
    EXPECT_FALSE(starved);
    EXPECT_FALSE(hostExists("new"));
    EXPECT_EQ(lineCount(), 0) << "nothing echoed";
    EXPECT_STREQ(CommandLine.text, "md new") << "the line stays";
    EXPECT_STREQ(Settings->shellHistory, "md new\n");
}

TEST_F(LockedShell, TheRightPasswordRunsTheCommandAndIsAskedAgainNextTime) {
    type("secret");
    key(keyEnter);
    run("md new");
    EXPECT_TRUE(hostExists("new"));
    EXPECT_EQ(ShellLaunchMode, 2);
    // The launch mode is still 2, so the question returns; with no keys queued it counts as
    // cancelled.
    run("md other");
    EXPECT_TRUE(starved) << "asked again";
    EXPECT_FALSE(hostExists("other"));
}

// The first right answer raises the mode to 3, and the second command passes without any key.
TEST_F(LockedShell, MinimizeShellLockingAsksOnce) {
    Settings->minimizeShellLocking = 1;
    type("secret");
    key(keyEnter);
    run("md new");
    EXPECT_EQ(ShellLaunchMode, 3);
    run("md other");
    EXPECT_FALSE(starved);
    EXPECT_TRUE(hostExists("other"));
}

TEST_F(LockedShell, AnUnlockedDesktopAsksNothing) {
    // The stored password and the window's lock flag remain, yet nothing is asked: the desktop
    // lock decides.
    Settings->desktopLocked = 0;
    run("md new");
    EXPECT_FALSE(starved);
    EXPECT_TRUE(hostExists("new"));
}

}  // namespace

namespace {

TEST_F(LockedShell, LockingTheDesktopAgainBringsTheCheckBack) {
    Settings->minimizeShellLocking = 1;
    type("secret");
    key(keyEnter);
    run("ver");
    ASSERT_EQ(ShellLaunchMode, 3);
    // Applying the locks takes the mode from 3 back to 2, so a password given earlier no longer
    // counts.
    applyLocks();
    EXPECT_EQ(ShellLaunchMode, 2);
    EXPECT_EQ(WindowTable[0].state, stateNormal) << "the shell stays open";
}

}  // namespace
