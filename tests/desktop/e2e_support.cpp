/*
 * Gives a test a desktop of its own: directories, a pseudo-terminal session, waits that poll the
 * emulated screen and helpers that type their way through the menus. start and startEmpty both end
 * in startProgram, which replaces the session but keeps the directories, so a restart finds what
 * the run before it saved. runWithoutTerminal bypasses the session and spawns the binary directly,
 * to catch its standard error.
 */
#include "e2e_support.h"

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

DesktopRun::DesktopRun() {
    char dir[] = "/tmp/vesk-e2e-XXXXXX";
    root = mkdtemp(dir) ? dir : "/tmp";
    home = root + "/home";
    vesk = home + "/vesk";
    mkdir(home.c_str(), 0755);
    mkdir(vesk.c_str(), 0755);
}

DesktopRun::~DesktopRun() {
    session.kill_now();
    std::string cmd = "rm -rf '" + root + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

int DesktopRun::start(int rows, int cols, std::vector<std::string> env, std::vector<std::string> args,
                      const std::string& primaryText) {
    return startProgram(VESK_BINARY, args, env, home, rows, cols, primaryText);
}

int DesktopRun::startProgram(const std::string& program, std::vector<std::string> args, std::vector<std::string> env,
                             const std::string& cwd, int rows, int cols, const std::string& primaryText) {
    rows_ = rows;
    // A session runs one program: a restart gets a fresh one.
    session.~Session();
    // Built in the storage of the destroyed one, so the member is valid again; references into the
    // old session, such as to its output(), end here.
    new (&session) vesk::pty::Session();
    vesk::pty::Launch l;
    l.program = program;
    l.args = args;
    l.env = {"HOME=" + home, "VESK=" + vesk, "VESK_ADAPTER=vga"};
    // Appended after the defaults, so the last of two equal names has to win, as when
    // VESK_ADAPTER=auto is given over vga.
    for (std::string& e : env) l.env.push_back(e);
    l.cwd = cwd;
    l.rows = rows;
    l.cols = cols;
    l.primary_text = primaryText;
    l.keep_output = keepOutput;
    return session.start(l);
}

vesk::pty::Outcome DesktopRun::waitReady(int timeoutMs) {
    // The screen may sit centred in a larger terminal: its status line is
    // the last row that has one, its menu bar a row above it.
    return session.wait_for(
        [this] {
            for (int last = session.screen().rows() - 1; last > 0; last--) {
                std::string status = session.screen().row_text(last);
                if (status.find("Line = ") == std::string::npos) continue;
                // The colon comes with the clock; without it the frame is still being drawn, so
                // this poll fails and the next one looks again.
                if (status.find(':') == std::string::npos) return false;
                for (int bar = last - 1; bar >= 0; bar--)
                    if (session.screen().row_text(bar).find("Help") != std::string::npos) return true;
                return false;
            }
            return false;
        },
        timeoutMs, "the desktop's first frame");
}

vesk::pty::Outcome DesktopRun::waitRowStarts(int r, const std::string& text, int timeoutMs) {
    // rfind with position 0 tries only column 0 of the terminal, so a desktop centred with a left
    // margin does not match.
    return session.wait_for([&] { return row(r).rfind(text, 0) == 0; }, timeoutMs,
                            "row " + std::to_string(r) + " to begin with \"" + text + "\"");
}

vesk::pty::Outcome DesktopRun::waitFocused(const std::string& title) {
    return session.wait_for([&] { return row(0).find(" " + title + " ") != std::string::npos; },
                            vesk::pty::patience_ms, "the focused window " + title);
}

// A failed ASSERT returns from this helper only, which is why it is void; the calling test runs on
// unless it checks HasFatalFailure.
void DesktopRun::focusWindow(char letter, const std::string& title) {
    ASSERT_TRUE(session.key("F5"));
    ASSERT_TRUE(vesk::pty::ok(session.wait_text("Switch window focus to?")));
    session.type(std::string(1, letter));
    ASSERT_TRUE(session.key("Enter"));
    ASSERT_TRUE(vesk::pty::ok(waitFocused(title)));
    ASSERT_TRUE(vesk::pty::ok(session.wait_gone("Switch window focus to?")));
}

int DesktopRun::statusViewportTop() {
    std::string status = row(24);
    size_t at = status.find("Line = ");
    // Skips the 7 characters of "Line = "; stoi stops at the space after the number. The line
    // shown counts from 1, the result from 0, so "Line = 14 " gives 13.
    return at == std::string::npos ? -1 : std::stoi(status.substr(at + 7)) - 1;
}

int DesktopRun::installAsUser() {
    if (symlink(VESK_BINARY, (vesk + "/vesk.exe").c_str()) != 0) return -1;
    std::ofstream(vesk + "/zq.bat") << "@echo off\r\nC:\\VESK\\VESK.EXE\r\n";
    return 0;
}

void DesktopRun::openEntryForm() {
    ASSERT_TRUE(session.key("Alt-L"));
    ASSERT_TRUE(vesk::pty::ok(session.wait_text("Menu entries")));
    session.type("m");
    ASSERT_TRUE(vesk::pty::ok(session.wait_text("Add program")));
    session.type("a");
    ASSERT_TRUE(vesk::pty::ok(session.wait_text("Select a program")));
    ASSERT_TRUE(session.key("Esc"));
    ASSERT_TRUE(vesk::pty::ok(session.wait_text("CREATE A MENU ENTRY")));
}

void DesktopRun::fillEntryForm(const std::string& description, const std::string& directory,
                               const std::vector<std::string>& commands) {
    session.type(description);
    session.key("Tab");
    session.type(directory);
    session.key("Tab");
    for (size_t i = 0; i < commands.size(); i++) {
        // Enter goes between commands and not after the last, because Tab leaves the field: two
        // commands are typed as first, Enter, second, Tab, Enter.
        if (i > 0) session.key("Enter");
        session.type(commands[i]);
    }
    session.key("Tab");  // " Create "
    session.key("Enter");
}

std::string hostFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

PlainRun runWithoutTerminal(const std::vector<std::string>& env, const std::vector<std::string>& args) {
    int errPipe[2];
    // Status -1 remains when the pipe or the spawn fails; WIFEXITED is false for it, so the
    // callers' check stops there.
    PlainRun result{-1, ""};
    if (pipe(errPipe) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> argStrings = {VESK_BINARY};
    for (const std::string& a : args) argStrings.push_back(a);
    std::vector<char*> argv;
    // Pointers are taken only once argStrings is full, as a push_back could move the strings.
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The settings given replace the test's own: a program reads the first
    // of two HOME entries.
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; e++) {
        std::string entry = *e;
        // With the '=' kept in the name, a given "VESK_DRIVES=..." does not displace an inherited
        // "VESK=...".
        std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : env) replaced = replaced || given.rfind(name, 0) == 0;
        if (!replaced) envStrings.push_back(entry);
    }
    for (const std::string& e : env) envStrings.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, VESK_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) return result;
    posix_spawn_file_actions_destroy(&actions);
    // The pipe ends only when no write end is open; with this one left, the read loop would never
    // finish.
    close(errPipe[1]);
    char buf[512];
    ssize_t n;
    while ((n = read(errPipe[0], buf, sizeof buf)) > 0) result.standardError.append(buf, static_cast<size_t>(n));
    close(errPipe[0]);
    // Reaped after the pipe is drained: waiting first could hang on a child blocked writing to a
    // full pipe.
    waitpid(pid, &result.status, 0);
    return result;
}

vesk::pty::Outcome DesktopRun::answerSampleQuestion(bool yes) {
    vesk::pty::Outcome asked = session.wait_text("Create sample configuration?");
    if (!asked) return asked;
    session.key(yes ? "Enter" : "Esc");
    return session.wait_for([this] { return !session.screen().contains("Create sample configuration?"); }, vesk::pty::patience_ms,
                            "the question to close");
}

// For a first start, the one that asks the question; with a saved configuration use start and
// waitReady, or the wait for the question fails.
vesk::pty::Outcome DesktopRun::startEmpty(int rows, int cols, std::vector<std::string> env) {
    if (start(rows, cols, env) != 0) return vesk::pty::Outcome{false, session.error()};
    vesk::pty::Outcome ready = waitReady();
    if (!ready) return ready;
    return answerSampleQuestion(false);
}
