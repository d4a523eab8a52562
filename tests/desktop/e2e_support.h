// Starting the real desktop in a pseudo-terminal with a home directory and
// drives of its own, for end-to-end tests.
#pragma once

#include "tests/driver/gtest_support.h"
#include "tests/driver/ptydriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct DesktopRun {
    std::string root;  // a fresh directory, removed at the end
    std::string home;  // root/home: HOME and drive C:
    std::string vesk;  // root/home/vesk: the desktop's home directory
    vesk::pty::Session session;

    DesktopRun();
    ~DesktopRun();
    // Starts vesk; extra "NAME=value" settings override the defaults.
    int start(int rows = 25, int cols = 80, std::vector<std::string> env = {}, std::vector<std::string> args = {},
              const std::string& primaryText = "user@host:~$ ");
    // Starts another program (the command interpreter, say) with the same
    // home, drives and settings, in the given directory.
    int startProgram(const std::string& program, std::vector<std::string> args, std::vector<std::string> env,
                     const std::string& cwd, int rows = 25, int cols = 80,
                     const std::string& primaryText = "user@host:~$ ");
    vesk::pty::Outcome waitReady(int timeoutMs = vesk::pty::patience_ms);
    // A first start asks whether to create the sample configuration.
    vesk::pty::Outcome answerSampleQuestion(bool yes);
    // waitReady, then no to the sample question: an empty desktop.
    vesk::pty::Outcome startEmpty(int rows = 25, int cols = 80, std::vector<std::string> env = {});
    std::string row(int r) { return session.screen().row_text(r); }
    // Until screen row r begins with the text.
    vesk::pty::Outcome waitRowStarts(int r, const std::string& text, int timeoutMs = vesk::pty::patience_ms);
    // Until the menu bar names this window as the focused one.
    vesk::pty::Outcome waitFocused(const std::string& title);
    // F5 and the window's letter, until it is focused and the picker gone.
    void focusWindow(char letter, const std::string& title);
    // The viewport's top row as the status line shows it, or -1.
    int statusViewportTop();
    // As an installed user has it: vesk.exe in the desktop's home
    // directory C:\VESK, and zq.bat there to start it. Returns 0 or -1.
    int installAsUser();
    // Layout, Menu entries, Add program with the program picker declined,
    // which leaves the entry form empty.
    void openEntryForm();
    // Description, directory and commands typed into the open entry form,
    // lines of the commands separated by Enter, then " Create ".
    void fillEntryForm(const std::string& description, const std::string& directory,
                       const std::vector<std::string>& commands);
    int rows() const { return rows_; }
    // Keep every byte the programs send (session.output()), for tests
    // that count what happened on the terminal.
    bool keepOutput = false;

private:
    int rows_ = 25;
};

// The bytes of a host file ("" when it cannot be read).
std::string hostFileText(const std::string& path);

// Runs the binary with the given stdin/stdout wiring and environment and
// returns its exit status and what it wrote to standard error.
struct PlainRun {
    int status;  // as from waitpid
    std::string standardError;
};
PlainRun runWithoutTerminal(const std::vector<std::string>& env, const std::vector<std::string>& args = {});
