#include "shell_fixture.h"

#include "console/console.h"
#include "console/screen.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/program/dialog_hooks.h"
#include "desktop/program/kind_registry.h"
#include "desktop/program/pulldown_items.h"
#include "desktop/program/startup.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/entries.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/shell_execute.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_window.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

bool ShellTest::starved = false;

namespace {

std::string makeTemporary() {
    char dir[] = "/tmp/vesk-shell-XXXXXX";
    if (mkdtemp(dir) == nullptr) return "";
    return dir;
}

// An external command hands off and ends the process: inside a test that
// would pass silently, so it fails loudly instead.
bool testRunning = false;

void failIfATestEnded() {
    if (!testRunning) return;
    std::fputs("a shell test ended the process (an external command handed off?)\n", stderr);
    std::_Exit(99);
}

void onStarved() {
    ShellTest::starved = true;
    pcHeadlessPushKeystroke(keyEsc);
}

std::string lineText(int line) {
    const char* text = reinterpret_cast<const char*>(DosScreenText + line * 80);
    return std::string(text, strnlen(text, 80));
}

}  // namespace

void ShellTest::SetUp() {
    driveC = makeTemporary();
    driveD = makeTemporary();
    ASSERT_FALSE(driveC.empty());
    ASSERT_FALSE(driveD.empty());
    starved = false;
    static bool guardInstalled = false;
    if (!guardInstalled) std::atexit(failIfATestEnded);
    guardInstalled = true;
    testRunning = true;
    pcPowerOff();
    setenv("VESK_DRIVES", ("C=" + driveC + ";D=" + driveD + ",label=DATADISK;Z=").c_str(), 1);
    setenv("VESK_ADAPTER", "vga", 1);
    unsetenv("PROMPT");
    printerFile = driveC + "-lpt1";
    setenv("VESK_LPT1", printerFile.c_str(), 1);
    char error[200];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    ASSERT_EQ(reserveDesktopMemory(), 0);
    std::strcpy(HomeDirectory, "C:\\");
    ReturnMode = 0;
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(desktopConsole, error, sizeof error), 0) << error;
    pcHeadlessSetStarvedHandler(onStarved);
    installDialogHooks();
    installFixedMenus();
    registerWindowKinds();
    std::memset(EntryTable, 0, entryTableBlockSize);
    std::memset(Settings, 0, settingsBlockSize);
    std::memset(WindowTable, 0, windowTableBlockSize);
    setVideoMode(13, false);
    ViewportTop = 0;
    dosSetDrive(2);
    dosChangeDir("C:\\");
    std::strcpy(Settings->ShellWorkingDirectory, "C:\\");
    WindowRecord& w = WindowTable[0];
    std::strcpy(w.title, "DOS Shell");
    w.inUse = 1;
    w.x = 0;
    w.y = 1;
    w.width = 80;
    w.height = 23;  // 19 text rows
    w.kind = kindDosShell;
    shellInit(0);
}

void ShellTest::TearDown() {
    testRunning = false;
    stopConsole();
    pcPowerOff();
    unsetenv("VESK_DRIVES");
    unsetenv("VESK_ADAPTER");
    unsetenv("PROMPT");
    unsetenv("VESK_LPT1");
    std::string cmd = "rm -rf '" + driveC + "' '" + driveD + "' '" + printerFile + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

void ShellTest::makeDirectory(const std::string& path, const std::string& root) const {
    mkdir(((root.empty() ? driveC : root) + "/" + path).c_str(), 0755);
}

void ShellTest::makeFile(const std::string& path, const std::string& bytes, const std::string& root) const {
    std::ofstream out((root.empty() ? driveC : root) + "/" + path, std::ios::binary);
    out << bytes;
}

bool ShellTest::hostExists(const std::string& path, const std::string& root) const {
    struct stat st;
    return stat(((root.empty() ? driveC : root) + "/" + path).c_str(), &st) == 0;
}

std::string ShellTest::hostBytes(const std::string& path, const std::string& root) const {
    std::ifstream in((root.empty() ? driveC : root) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ShellTest::run(const std::string& line) {
    commandReset();
    for (char c : line) commandInsert(static_cast<uint8_t>(c));
    countBefore = lineCount();
    shellExecute();
}

std::vector<std::string> ShellTest::output() const {
    std::vector<std::string> lines;
    for (int i = countBefore + 1; i < lineCount(); i++) lines.push_back(lineText(i));
    return lines;
}

std::string ShellTest::echo() const { return countBefore < lineCount() ? lineText(countBefore) : ""; }

std::vector<std::string> ShellTest::buffer() {
    std::vector<std::string> lines;
    for (int i = 0; i < lineCount(); i++) lines.push_back(lineText(i));
    return lines;
}

int ShellTest::lineCount() { return WindowTable[0].kindWord3; }

std::string ShellTest::textRow(int row) {
    ClientArea a = clientArea(0);
    drawShellWindow(0, a.column, a.row, a.width, a.height);
    std::string s;
    for (int c = 0; c < a.width; c++) s += static_cast<char>(shadowCell(a.row + row, a.column + c).ch);
    return s;
}

// The terminal's mouse reports as the headless PC takes them.
constexpr uint8_t terminalLeftDown = 1;
constexpr uint8_t terminalLeftUp = 2;
constexpr uint8_t terminalMove = 5;

void ShellTest::mouseDown(int column, int row) { pcHeadlessPushMouse(terminalLeftDown, column, row); }
void ShellTest::mouseUp(int column, int row) { pcHeadlessPushMouse(terminalLeftUp, column, row); }
void ShellTest::mouseMove(int column, int row) { pcHeadlessPushMouse(terminalMove, column, row); }

void ShellTest::key(KeyCode k) { pcHeadlessPushKeystroke(k); }

void ShellTest::keys(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) key(k);
}

void ShellTest::type(const std::string& text) {
    for (char c : text) key(static_cast<uint8_t>(c));
}

int ShellTest::keysLeft() {
    pcPump();
    return pcHeadlessPending() + pcKeysWaiting();
}

std::string ShellTest::currentDirectory() {
    char dir[80];
    dosGetCurrentDir(0, dir);
    return std::string(1, static_cast<char>('A' + dosGetDrive())) + ":\\" + dir;
}

std::string ShellTest::workingDirectory() { return Settings->ShellWorkingDirectory; }

void ShellTest::setWorkingDirectory(const std::string& path) {
    std::strcpy(Settings->ShellWorkingDirectory, path.c_str());
}

void ShellTest::setWindowHeight(int height) {
    WindowTable[0].height = static_cast<int16_t>(height);
    shellRelayout(0);
}
