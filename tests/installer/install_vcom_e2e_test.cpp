// As a new user does it: at the command interpreter's prompt on drive A:,
// INSTALL; then ZQ, as the installer's closing line says, starts the
// installed desktop, whose sample configuration offers Vesk for Windows.
#include "tests/installer/install_run.h"

#include <string>

using vesk::pty::ok;

namespace {

TEST(InstallThroughTheInterpreter, ThenZqStartsTheInstalledDesktop) {
    InstallRun run;
    for (DisketteFile& f : run.files) {
        if (f.name == "vesk.exe") f.content = InstallRun::read(VESK_BINARY);
        // Stand-ins that say when they ran.
        if (f.name == "wvsetup.exe") f.content = "#!/bin/sh\necho ran > wvsetup.ran\n";
    }
    run.insertDiskette(0);
    // The interpreter names itself in COMSPEC; the host PATH lets it find
    // Wine where there is one.
    ASSERT_EQ(run.start({"COMSPEC=", "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")},
                        "", "", {VCOM_BINARY}),
              0)
        << run.session.error();
    ASSERT_TRUE(ok(run.session.wait_text("A:\\>")));
    run.session.type("install\n");
    ASSERT_TRUE(ok(run.answerQuestions("C:\\VESK", false, "Esc")));
    ASSERT_TRUE(ok(run.answer("DOS Installation complete.  Press any key", "x")));
    ASSERT_TRUE(ok(run.session.wait_text("Starting Windows to complete installation ...")));
    // Without Wine the interpreter says so, and may wait for a key.
    const char closing[] = "Type \"WIN WVESK\" to start Vesk for Windows";
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] { return run.session.screen().contains(closing) || run.session.screen().contains("ress any key"); }, 30000,
        "the closing lines")));
    if (!run.session.screen().contains(closing)) {
        run.session.key("Enter");
        ASSERT_TRUE(ok(run.session.wait_text(closing)));
    }
    // The interpreter goes on where the installer left it: in the target,
    // where zq.bat is.
    ASSERT_TRUE(ok(run.session.wait_text("C:\\VESK>")));
    EXPECT_EQ(InstallRun::read(run.c + "/vesk/zq.bat"), "@echo off\r\nC:\\VESK\\vesk.exe");

    run.session.type("ZQ\n");
    ASSERT_TRUE(ok(run.session.wait_text("Create sample configuration?")));
    run.session.key("Enter");
    ASSERT_TRUE(ok(run.session.wait_gone("Create sample")));
    // The desktop keeps its configuration next to the installed vesk.exe.
    // It is written in parts: wait for the last of them.
    std::string configuration;
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] {
            configuration = InstallRun::read(run.c + "/vesk/vesk.cfg");
            return configuration.find("Vesk for Windows") != std::string::npos &&
                   configuration.find("win wvesk.exe") != std::string::npos &&
                   configuration.find("c:\\vesk") != std::string::npos;
        },
        vesk::pty::patience_ms, "the sample configuration in C:\\VESK\\vesk.cfg")));
    EXPECT_NE(configuration.find("Vesk for Windows"), std::string::npos);
    EXPECT_NE(configuration.find("win wvesk.exe"), std::string::npos);
    EXPECT_NE(configuration.find("c:\\vesk"), std::string::npos);
    run.session.key("F10");
    ASSERT_TRUE(ok(run.session.wait_for([&] { return !run.session.screen().alt_screen(); }, vesk::pty::patience_ms,
                                        "the desktop to end")));
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] {
            const vesk::pty::Screen& screen = run.session.screen();
            return screen.row_text(screen.cursor().row).find("C:\\VESK>") != std::string::npos;
        },
        vesk::pty::patience_ms, "the prompt where the cursor is")));
    run.session.type("exit\n");
    EXPECT_EQ(run.waitExit().code, 0);
}

}  // namespace
