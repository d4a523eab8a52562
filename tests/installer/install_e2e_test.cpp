// install end to end: the real program in a pseudo-terminal, answering its
// dialogs, installing from prepared diskettes in drive A: into drive C:.
#include "tests/installer/install_run.h"

#include "platform/dos/dos.h"

#include <sys/stat.h>

#include <string>
#include <vector>

using vesk::pty::becomes;
using vesk::pty::ok;

namespace {

// Both closing lines appear once the installer has left its own screen, so looking for them tells
// a finished run from one that was broken off.
const char closing[] = "Type \"ZQ\" to start Vesk for DOS";
const char closingWindows[] = "Type \"WIN WVESK\" to start Vesk for Windows";

// Every file of the table in the target, byte for byte, with the date,
// time and attributes it had on its diskette.
void expectInstalled(InstallRun& run, const std::string& target, const std::string& dosTarget) {
    for (const DisketteFile& f : run.files) {
        // The content is read by the host path and the directory entry by the DOS path, so the
        // same copy is checked from both sides.
        EXPECT_EQ(InstallRun::read(target + "/" + f.name), f.content) << f.name;
        InstallRun::DosEntry copied = run.dosEntry(dosTarget + "\\" + f.name);
        // A fatal assertion here leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(copied.found) << f.name;
        struct tm local;
        time_t when = f.modified;
        localtime_r(&when, &local);
        // struct tm counts years from 1900 and months from 0, while the packed date takes calendar
        // values, hence the additions. Local time is used because a DOS directory entry knows no
        // time zone.
        EXPECT_EQ(copied.date, dosPackDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)) << f.name;
        EXPECT_EQ(copied.time, dosPackTime(local.tm_hour, local.tm_min, local.tm_sec)) << f.name;
        EXPECT_EQ(copied.attributes, f.attributes) << f.name;
    }
    struct stat st;
    ASSERT_EQ(stat((target + "/install.exe").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "a copied program stays runnable";
}

TEST(InstallEndToEnd, EverythingFromOneDisketteThenZqAutoexecAndWindows) {
    InstallRun run;
    // Diskette 0 carries all the files, so this run does not have to ask for another disk.
    run.insertDiskette(0);
    ASSERT_EQ(run.start(), 0) << run.session.error();
    ASSERT_TRUE(ok(run.session.wait_text("Select YES if you are NOT running")));
    // The installer's own screen: the title on the top row, the fill.
    vesk::pty::Session& s = run.session;
    // The screen is read inside lambdas because the program draws while the test runs; a value
    // taken once could be older than the drawing.
    EXPECT_TRUE(becomes(s, [&] { return s.screen().text(0, 25, 21); }, "Vesk 1.0 Installation"));
    EXPECT_TRUE(becomes(s, [&] { return s.screen().cell(0, 0).bg.index; }, 7));
    EXPECT_TRUE(becomes(s, [&] { return s.screen().cell(0, 25).fg.index; }, 4));
    EXPECT_TRUE(becomes(s, [&] { return s.screen().cell(3, 3).ch; }, U'\u2592'));
    EXPECT_TRUE(becomes(s, [&] { return s.screen().cell(3, 3).fg.index; }, 6));
    EXPECT_TRUE(ok(s.wait_row_text(11, "Install from within Windows")));
    EXPECT_TRUE(ok(s.wait_row_text(13, "Yes       No       Abort")));
    // The arguments are the target directory, whether autoexec.bat is to start the program, and
    // the keys for the list of path directories. Enter accepts the list's selection, which is why
    // zq.bat turns up in C:\BIN as well.
    ASSERT_TRUE(ok(run.answerQuestions("C:\\VESK", true, "Enter")));
    ASSERT_TRUE(ok(run.answer("DOS Installation complete.  Press any key", "x")));
    vesk::pty::ExitStatus status = run.waitExit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);

    expectInstalled(run, run.c + "/vesk", "C:\\VESK");
    // The file has no line end after the program's path. The copy in the path directory is the
    // same byte for byte and still names the program in C:\VESK.
    EXPECT_EQ(InstallRun::read(run.c + "/vesk/zq.bat"), "@echo off\r\nC:\\VESK\\vesk.exe");
    EXPECT_EQ(InstallRun::read(run.c + "/bin/zq.bat"), "@echo off\r\nC:\\VESK\\vesk.exe");
    // The machine starts without an autoexec.bat, so the installer creates it. Its one line calls
    // the batch file in the target, not the copy in C:\BIN.
    EXPECT_EQ(InstallRun::read(run.c + "/autoexec.bat"), "C:\\VESK\\zq.bat\r\n");
    // The record joins the interpreter's arguments and the host path of the install directory with
    // bars.
    EXPECT_EQ(run.interpreterCall(), "/c|win wvsetup.exe|" + run.c + "/vesk\n");
    // The screen as it was, then the closing lines.
    EXPECT_FALSE(run.session.screen().alt_screen());
    EXPECT_TRUE(run.session.screen().contains("Starting Windows to complete installation ... "));
    EXPECT_FALSE(run.session.screen().contains("failed"));
    EXPECT_TRUE(run.session.screen().contains(closing));
    EXPECT_TRUE(run.session.screen().contains(closingWindows));
    // The copy messages belong to the installer's own screen, which is gone by now, so they are
    // looked for in the whole output of the session.
    EXPECT_NE(run.session.output().find("Copying bwcc.dll"), std::string::npos);
}

TEST(InstallEndToEnd, ASecondRunFindsAutoexecDoneAndLeavesItAlone) {
    InstallRun run;
    // A read-only copy could not be written over a second time.
    for (DisketteFile& f : run.files) f.attributes &= static_cast<uint8_t>(~dosAttrReadOnly);
    run.insertDiskette(0);
    // The last line here has no line end. The installer must add one before its own line, or the
    // two would run together as PATH C:\DOSC:\VESK\zq.bat.
    InstallRun::write(run.c + "/autoexec.bat", "PATH C:\\DOS");
    for (int pass = 0; pass < 2; pass++) {
        ASSERT_EQ(run.start(), 0);
        ASSERT_TRUE(ok(run.answerQuestions("C:\\VESK", true, "Esc")));
        // The first pass adds the line to autoexec.bat. The second finds it there, says so in one
        // more message, and still has to finish with code 0.
        if (pass == 1) {
            ASSERT_TRUE(ok(run.answer("Failed to modify autoexec, is VESK already installed?", "x")));
        }
        ASSERT_TRUE(ok(run.answer("DOS Installation complete.  Press any key", "x")));
        EXPECT_EQ(run.waitExit().code, 0);
        EXPECT_EQ(InstallRun::read(run.c + "/autoexec.bat"), "PATH C:\\DOS\r\nC:\\VESK\\zq.bat\r\n") << pass;
    }
    // Esc in the path list declines the copy, so the batch file exists in the target directory
    // alone.
    EXPECT_FALSE(InstallRun::exists(run.c + "/bin/zq.bat"));
    expectInstalled(run, run.c + "/vesk", "C:\\VESK");
}

TEST(InstallEndToEnd, IntoItsOwnDirectoryCopiesNothingAndStillWritesZq) {
    InstallRun run;
    run.insertDiskette(0);
    std::vector<std::string> before = InstallRun::names(run.floppy);
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.answerQuestions("A:\\", false, "Esc")));
    ASSERT_TRUE(ok(run.answer("DOS Installation complete.  Press any key", "x")));
    EXPECT_EQ(run.waitExit().code, 0);
    std::vector<std::string> after = before;
    // Source and target are one directory, so the listing may differ from the one taken before by
    // the new batch file and nothing else.
    after.push_back("zq.bat");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(InstallRun::names(run.floppy), after);
    EXPECT_EQ(InstallRun::read(run.floppy + "/zq.bat"), "@echo off\r\nA:\\vesk.exe");
    for (const DisketteFile& f : run.files) {
        InstallRun::DosEntry entry = run.dosEntry("A:\\" + f.name);
        EXPECT_EQ(entry.attributes, f.attributes) << f.name << " untouched";
    }
    EXPECT_FALSE(InstallRun::exists(run.c + "/autoexec.bat"));
    EXPECT_EQ(run.interpreterCall(), "/c|win wvsetup.exe|" + run.floppy + "\n");
}

TEST(InstallEndToEnd, ThreeSmallDiskettesAreAskedForInTurn) {
    InstallRun run;
    run.insertDiskette(1);
    // 360K is 368,640 bytes, so the free room stays below 500,000 whatever is on the diskette. In
    // that class the installer asks for the later diskettes by their own numbers.
    ASSERT_EQ(run.start({}, ",size=360K"), 0);
    ASSERT_TRUE(ok(run.answerQuestions("C:\\VESK", false, "Esc")));
    ASSERT_TRUE(ok(run.session.wait_text("Please insert disk number 2, ESC to abort")));
    // Diskette 1's files are there already.
    EXPECT_EQ(InstallRun::read(run.c + "/vesk/wvsetup.inf"), "[Apps]\r\n");
    EXPECT_FALSE(InstallRun::exists(run.c + "/vesk/wvesk.exe"));
    // A key without the diskette asks again.
    run.session.key("Enter");
    ASSERT_TRUE(ok(run.session.wait_text("Please insert disk number 2, ESC to abort")));
    run.insertDiskette(2);
    run.session.key("Enter");
    // No keys go with this answer, because the diskette has to be changed first. The key sent
    // after the change makes the installer look again.
    ASSERT_TRUE(ok(run.answer("Please insert disk number 3, ESC to abort", "")));
    run.insertDiskette(3);
    // Space does here what Enter did for diskette 2: going on is not tied to one key.
    run.session.key("Space");
    ASSERT_TRUE(ok(run.answer("DOS Installation complete.  Press any key", "x")));
    EXPECT_EQ(run.waitExit().code, 0);
    expectInstalled(run, run.c + "/vesk", "C:\\VESK");
    EXPECT_EQ(InstallRun::read(run.c + "/vesk/zq.bat"), "@echo off\r\nC:\\VESK\\vesk.exe");
}

// Which diskette a missing wvesk.exe is asked on, by the free room of the
// distribution drive; Esc there ends the installation, the copies so far
// staying, nothing else written.
TEST(InstallEndToEnd, TheDisketteAskedForFollowsTheMediaClass) {
    struct Case {
        const char* what;
        // Counted in units of 1024 bytes: 300 gives 307,200 bytes and 700 gives 716,800, one below
        // and one between the two limits named in the cases.
        int freeKilobytes;  // -1: the host's room
        const char* asked;
    } cases[] = {
        {"below 500,000 bytes free", 300, "Please insert disk number 2, ESC to abort"},
        {"500,000 to 999,999 bytes free", 700, "Please insert disk number 1, ESC to abort"},
        {"a million bytes or more", -1, "Please insert disk number 1, ESC to abort"},
    };
    for (const Case& k : cases) {
        InstallRun run;
        run.insertDiskette(1);
        std::string flags;
        if (k.freeKilobytes >= 0) {
            // The drive's size is what diskette 1's files take plus the free room wanted. Each
            // file is rounded up to whole kilobytes, so one of 1025 bytes counts as 2.
            uint64_t used = 0;
            for (const DisketteFile& f : run.files)
                if (f.diskette == 1) used += (f.content.size() + 1023) / 1024;
            flags = ",size=" + std::to_string(used + static_cast<uint64_t>(k.freeKilobytes)) + "K";
        }
        ASSERT_EQ(run.start({}, flags), 0) << k.what;
        ASSERT_TRUE(ok(run.answerQuestions("C:\\VESK", true, "Esc"))) << k.what;
        ASSERT_TRUE(ok(run.answer(k.asked, "Esc"))) << k.what;
        vesk::pty::ExitStatus status = run.waitExit();
        EXPECT_EQ(status.code, 0) << k.what;
        EXPECT_TRUE(InstallRun::exists(run.c + "/vesk/wvsetup.inf")) << k.what;
        EXPECT_FALSE(InstallRun::exists(run.c + "/vesk/zq.bat")) << k.what;
        // The autoexec question was answered with yes, so the missing file shows that this step
        // comes only after all the copying.
        EXPECT_FALSE(InstallRun::exists(run.c + "/autoexec.bat")) << k.what;
        EXPECT_EQ(run.interpreterCall(), "") << k.what;
        EXPECT_FALSE(run.session.screen().contains(closing)) << k.what;
    }
}

TEST(InstallEndToEnd, ACopyErrorShowsItsMessageAndEndsWithCode1) {
    struct Case {
        const char* what;
        const char* message;
        // The three failed file copies end with 1. The target directory that cannot be created
        // ends with 0, after its message.
        int exitCode;
        const char* missingAfter;  // in the target
    } cases[] = {
        {"a source that is a directory", "Aborting ... Cannot access source file", 1, "vesk.doc"},
        {"a destination that is a directory", "Aborting ... Cannot create destination file", 1, "zq.bat"},
        {"a destination that cannot grow", "Aborting ... Cannot write to destination file", 1, "vesk.exe"},
        {"a target whose parent is missing", "Aborting ... Cannot create target directory", 0, ""},
    };
    for (int i = 0; i < 4; i++) {
        const Case& k = cases[i];
        InstallRun run;
        run.insertDiskette(0);
        std::string directory = "C:\\VESK";
        // In the third case a shell sets the limit: ulimit -f counts blocks of 512 bytes, and 40
        // of them are 20480. The signal for passing the limit is ignored, so the write fails with
        // an error instead of killing the program. exec hands both settings on to the installer.
        std::vector<std::string> command;
        if (i == 0) {
            // A directory takes the file's name, so the name is still found on the diskette but
            // cannot be read as a file.
            remove((run.floppy + "/vesk.doc").c_str());
            mkdir((run.floppy + "/vesk.doc").c_str(), 0755);
        } else if (i == 1) {
            // The target exists beforehand here, to hold the directory that stands where vesk.hlp
            // should be created.
            mkdir((run.c + "/vesk").c_str(), 0755);
            mkdir((run.c + "/vesk/vesk.hlp").c_str(), 0755);
        } else if (i == 2) {
            // Files beyond 20480 bytes cannot be written: vesk.exe is bigger.
            command = {"/bin/sh", "-c", "ulimit -f 40; trap '' XFSZ; exec ./install.exe"};
        } else {
            // C:\NOPE does not exist, and the installer does not create the parents of a target.
            directory = "C:\\NOPE\\VESK";
        }
        ASSERT_EQ(run.start({}, "", "", command), 0) << k.what;
        ASSERT_TRUE(ok(run.answerQuestions(directory, true, "Esc"))) << k.what;
        ASSERT_TRUE(ok(run.answer(k.message, "x"))) << k.what;
        vesk::pty::ExitStatus status = run.waitExit();
        EXPECT_TRUE(status.exited) << k.what;
        EXPECT_EQ(status.code, k.exitCode) << k.what;
        // An empty name marks the case in which no target comes to be; there the missing parent
        // must still be missing.
        if (k.missingAfter[0] != 0) {
            EXPECT_TRUE(InstallRun::exists(run.c + "/vesk")) << k.what;
            // For the write that fails half way, this also shows that no partial vesk.exe is left
            // in the target.
            EXPECT_FALSE(InstallRun::exists(run.c + "/vesk/" + k.missingAfter)) << k.what;
        } else {
            EXPECT_FALSE(InstallRun::exists(run.c + "/nope")) << k.what;
        }
        EXPECT_FALSE(InstallRun::exists(run.c + "/vesk/zq.bat")) << k.what;
        EXPECT_FALSE(InstallRun::exists(run.c + "/autoexec.bat")) << k.what;
        EXPECT_EQ(run.interpreterCall(), "") << k.what;
    }
}

// Every way out before the copy leaves the machine as it was.
TEST(InstallEndToEnd, EndingBeforeTheCopyChangesNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> steps;  // wait for, then keys
    } cases[] = {
        {"Windows is running",
         {{"Select YES if you are NOT running", "Right Enter"},
          {"Please exit Windows first then re-run install.exe", "x"}}},
        {"Abort at the first question", {{"Select YES if you are NOT running", "Right Right Enter"}}},
        {"Esc at the first question", {{"Select YES if you are NOT running", "Esc"}}},
        {"Cancel at the directory",
         {{"Select YES if you are NOT running", "Enter"}, {"Specify directory to install Vesk", "Tab Tab Enter"}}},
        {"Abort at the autoexec question",
         {{"Select YES if you are NOT running", "Enter"}, {"Specify directory to install Vesk", "Enter"},
          {"Start Vesk from autoexec.bat?", "Left Enter"}}},
    };
    for (const Case& k : cases) {
        InstallRun run;
        run.insertDiskette(0);
        ASSERT_EQ(run.start(), 0) << k.what;
        // Each step waits for its text before sending keys, so no key reaches a dialog that is not
        // yet there.
        for (const auto& step : k.steps) ASSERT_TRUE(ok(run.answer(step.first, step.second))) << k.what;
        vesk::pty::ExitStatus status = run.waitExit();
        EXPECT_EQ(status.code, 0) << k.what;
        EXPECT_FALSE(run.session.screen().alt_screen()) << k.what;
        // The prompt was on the terminal before the installer started, so seeing it again shows
        // that the old screen came back.
        EXPECT_TRUE(run.session.screen().contains("C:\\> ")) << k.what;
        // These two entries are what the prepared drive C: starts with. Comparing the whole
        // listing catches a new file of whatever name.
        EXPECT_EQ(InstallRun::names(run.c), (std::vector<std::string>{"bin", "command.com"})) << k.what;
        EXPECT_FALSE(run.session.screen().contains("Starting Windows")) << k.what;
    }
}

TEST(InstallEndToEnd, ThePathListOffersPathsDirectoriesOrNothing) {
    struct Case {
        const char* what;
        // A PATH that is set but names no directory still brings up the list, with Cancel as the
        // one choice. Without a PATH there is no list, and the installer goes straight to its last
        // message.
        std::string path;  // "PATH=" unsets it
        std::string listKeys;
        const char* shown;  // a line the list shows, or null for no list
        std::string copiedTo;
    } cases[] = {
        {"the second directory", "PATH=C:\\DOS;C:\\BIN", "Down Enter", "c:\\bin", "bin"},
        {"Cancel", "PATH=C:\\BIN", "Tab Enter", "c:\\bin", ""},
        {"an empty PATH", "PATH=;", "Enter", " Cancel ", ""},
        {"no PATH", "PATH=", "", nullptr, ""},
    };
    for (const Case& k : cases) {
        InstallRun run;
        run.insertDiskette(0);
        ASSERT_EQ(run.start({k.path}), 0) << k.what;
        // The empty keys leave the list open, so the test can look at what it shows before it
        // answers.
        ASSERT_TRUE(ok(run.answerQuestions("C:\\VESK", false, ""))) << k.what;
        if (k.shown != nullptr) {
            ASSERT_TRUE(ok(run.session.wait_text("Copy zq.bat to which dir?"))) << k.what;
            EXPECT_TRUE(ok(run.session.wait_text(k.shown))) << k.what;
            run.session.keys(k.listKeys);
        }
        ASSERT_TRUE(ok(run.answer("DOS Installation complete.  Press any key", "x"))) << k.what;
        EXPECT_EQ(run.waitExit().code, 0) << k.what;
        // The one directory a case can copy to is C:\BIN, so it is enough to ask whether a name is
        // given.
        EXPECT_EQ(InstallRun::exists(run.c + "/bin/zq.bat"), !k.copiedTo.empty()) << k.what;
        // C:\DOS comes first in the PATH of the first case. Down has moved past it, so nothing may
        // have been written there.
        EXPECT_EQ(InstallRun::names(run.c + "/dos").size(), 0u) << k.what;
    }
}

TEST(InstallEndToEnd, WindowsThatDoesNotStartIsSaid) {
    struct Case {
        const char* what;
        std::vector<std::string> settings;
    } cases[] = {
        {"the interpreter reports a failure", {"FAKE_EXIT=1"}},
        {"no COMSPEC", {"COMSPEC="}},
        {"COMSPEC names no program", {"COMSPEC=C:\\NOSUCH.COM"}},
    };
    // The installation counts as done in all three cases: the exit code is 0, the batch file is
    // written and the closing lines appear. Only the word "failed" after the starting message
    // tells them from a good run.
    for (const Case& k : cases) {
        InstallRun run;
        run.insertDiskette(0);
        ASSERT_EQ(run.start(k.settings), 0) << k.what;
        ASSERT_TRUE(ok(run.answerQuestions("C:\\VESK", false, "Esc"))) << k.what;
        ASSERT_TRUE(ok(run.answer("DOS Installation complete.  Press any key", "x"))) << k.what;
        EXPECT_EQ(run.waitExit().code, 0) << k.what;
        EXPECT_TRUE(run.session.screen().contains("Starting Windows to complete installation ... failed")) << k.what;
        EXPECT_TRUE(run.session.screen().contains(closing)) << k.what;
        EXPECT_TRUE(InstallRun::exists(run.c + "/vesk/zq.bat")) << k.what;
    }
}

TEST(InstallEndToEnd, RefusalsBeforeTheScreen) {
    struct Case {
        const char* what;
        // A name here is a directory under the run's root, so "c" starts the installer from drive
        // C: while its files are on the diskette.
        std::string cwd;  // "" the floppy
        std::vector<std::string> settings;
        const char* said;
    } cases[] = {
        {"started from another directory", "c", {}, "Please run install.exe from the current directory"},
        {"too little memory", "", {"VESK_FARMEM=1000"}, "Cannot allocate enough memory to continue"},
    };
    for (const Case& k : cases) {
        InstallRun run;
        run.insertDiskette(0);
        ASSERT_EQ(run.start(k.settings, "", k.cwd.empty() ? "" : run.root + "/" + k.cwd), 0) << k.what;
        vesk::pty::ExitStatus status = run.waitExit();
        // These refusals end with code 1, unlike leaving by a dialog, which gives 0.
        EXPECT_EQ(status.code, 1) << k.what;
        EXPECT_TRUE(run.session.screen().contains(k.said)) << k.what << "\n" << run.session.screen().dump();
        // Both checks come before the installer touches the disk, so there is not even an empty
        // target.
        EXPECT_FALSE(InstallRun::exists(run.c + "/vesk")) << k.what;
    }
}

TEST(InstallEndToEnd, AMonochromeScreenGetsTheMonochromeScheme) {
    InstallRun run;
    run.insertDiskette(0);
    ASSERT_EQ(run.start({"VESK_ADAPTER=mono"}), 0);
    ASSERT_TRUE(ok(run.session.wait_text("Select YES if you are NOT running")));
    vesk::pty::Session& s = run.session;
    // The monochrome scheme fills the background with the light shade, U+2591, where the colour
    // scheme has the medium one, U+2592. The title's text and place are the same in both.
    EXPECT_TRUE(becomes(s, [&] { return s.screen().cell(3, 3).ch; }, U'\u2591'));
    EXPECT_TRUE(becomes(s, [&] { return s.screen().text(0, 25, 21); }, "Vesk 1.0 Installation"));
    run.session.key("Esc");
    EXPECT_EQ(run.waitExit().code, 0);
}

}  // namespace
