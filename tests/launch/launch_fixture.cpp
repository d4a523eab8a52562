/*
 * Prepares the host directories, installs the desktop and drives it through the one session held
 * by run. Calls build on each other: SetUp installs, startDesktop leaves the desktop ready with
 * the sample question answered, and addEntry works from that screen. Starts are counted in the
 * session's output, while what launched programs did is read from files on the host.
 */
#include "tests/launch/launch_fixture.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using vesk::pty::ok;
using vesk::pty::Outcome;

void InstalledDesktop::SetUp() {
    pc = run.root + "/pc";
    bin = run.home + "/bin";
    work = run.home + "/w";
    mkdir(pc.c_str(), 0755);
    mkdir(bin.c_str(), 0755);
    mkdir(work.c_str(), 0755);
    ASSERT_EQ(run.installAsUser(), 0);
    run.keepOutput = true;
}

void InstalledDesktop::startDesktop(std::vector<std::string> env, bool direct) {
    if (direct) {
        env.push_back("VESK_VCOM=" VCOM_BINARY);
        ASSERT_EQ(run.startProgram(run.vesk + "/vesk.exe", {}, env, run.home), 0) << run.session.error();
    } else {
        env.push_back("VESK_PC=" + pc);
        ASSERT_EQ(run.startProgram(VCOM_BINARY, {"zq.bat"}, env, run.vesk), 0) << run.session.error();
    }
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
}

Outcome InstalledDesktop::waitFor(const std::string& text, int ms) { return run.session.wait_text(text, ms); }

Outcome InstalledDesktop::waitGone(const std::string& text, int ms) { return run.session.wait_gone(text, ms); }

void InstalledDesktop::addEntry(const std::string& description, const std::string& directory,
                                const std::vector<std::string>& commands) {
    ASSERT_NO_FATAL_FAILURE(run.openEntryForm());
    run.fillEntryForm(description, directory, commands);
    ASSERT_TRUE(ok(waitGone("CREATE A MENU ENTRY")));
    // The title can vanish before the repaint is over, so the screen must also be still for 100 ms
    // before a test sends keys.
    ASSERT_TRUE(ok(run.session.wait_quiet(100, vesk::pty::patience_ms)));
}

void InstalledDesktop::writeProgram(const std::string& name, const std::string& body) {
    std::string path = bin + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

int InstalledDesktop::desktopStarts() {
    const std::string& out = run.session.output();
    // Alternate screen on, directly followed by line wrap off, marks one start; a program that
    // only switches screens is not counted.
    const std::string enter = "\x1b[?1049h\x1b[?7l";
    int count = 0;
    for (size_t at = out.find(enter); at != std::string::npos; at = out.find(enter, at + 1)) count++;
    return count;
}

Outcome InstalledDesktop::waitDesktopStarts(int count, int ms) {
    // The sequence is output before the first frame, hence the second wait. Each wait gets the
    // full ms, so together they may take twice that.
    Outcome started = run.session.wait_for([&] { return desktopStarts() >= count; }, ms,
                                           "the desktop started " + std::to_string(count) + " times");
    if (!started) return started;
    return run.waitReady(ms);
}

int InstalledDesktop::desktopPid() {
    std::string path = "/proc/" + std::to_string(run.session.pid()) + "/task/" + std::to_string(run.session.pid()) +
                       "/children";
    // The kernel lists child ids separated by blanks; the first is taken, and an empty list leaves
    // 0.
    std::istringstream children(readFile(path));
    int pid = 0;
    children >> pid;
    return pid;
}

std::string InstalledDesktop::readFile(const std::string& path) { return hostFileText(path); }

bool InstalledDesktop::exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> InstalledDesktop::lines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}
