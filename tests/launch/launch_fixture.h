// The desktop as an installed user has it, for launch tests: vesk.exe in
// its home directory C:\VESK, started by zq.bat through the command
// interpreter, the sample configuration created; helper programs in C:\BIN
// and a working directory C:\W.
#pragma once

#include "tests/desktop/e2e_support.h"

#include <string>
#include <vector>

class InstalledDesktop : public testing::Test {
protected:
    DesktopRun run;
    std::string pc;   // VESK_PC
    std::string bin;  // C:\BIN on the host
    std::string work; // C:\W on the host

    void SetUp() override;
    // Starts zq.bat through vcom (or with `direct`, vesk.exe from a
    // shell) and answers the sample question with yes.
    void startDesktop(std::vector<std::string> env = {}, bool direct = false);

    vesk::pty::Outcome waitFor(const std::string& text, int ms = vesk::pty::patience_ms);
    vesk::pty::Outcome waitGone(const std::string& text, int ms = vesk::pty::patience_ms);
    // Layout, Menu entries, Add program (the program picker declined),
    // the form filled and created; the new entry is then selected.
    void addEntry(const std::string& description, const std::string& directory,
                  const std::vector<std::string>& commands);
    // A script in C:\BIN (its DOS name: C:\BIN\ and the name upper-cased).
    void writeProgram(const std::string& name, const std::string& body);

    // How often the desktop took over the terminal so far, and a wait until
    // it has done so `count` times and drawn its first frame.
    int desktopStarts();
    vesk::pty::Outcome waitDesktopStarts(int count, int ms = vesk::pty::patience_ms);
    // The desktop running under vcom, by its process id (0: none).
    int desktopPid();

    static std::string readFile(const std::string& path);
    static bool exists(const std::string& path);
    // Lines of a log file the helper programs append to.
    static std::vector<std::string> lines(const std::string& path);
};
