/*
 * Runs the DOS shell inside the test process on a headless desktop and lets tests drive it and
 * read the result. SetUp builds the drives, settings and window record in that order and then
 * starts the shell on them. Keys and mouse events are queued, so a test must supply them before
 * the command that reads them. Text comes back either from the 80-byte lines of DosScreenText or,
 * through textRow, from the cells the window draws.
 */
#include "shell_fixture.h"

#include "console/console.h"
#include "console/screen.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/shell_execute.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_window.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_desktop.h"
#include "tests/support/headless_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

// A reference to the script's own flag, so a test sees the change as soon as a command runs out of
// keys.
bool& ShellTest::starved = ScriptStarved;

namespace {

// An external command hands off and ends the process: inside a test that
// would pass silently, so it fails loudly instead.
bool testRunning = false;

// Runs as an exit handler and does nothing once TearDown has cleared testRunning. It uses _Exit
// because calling exit again from a handler is undefined, and the status 99 makes the run fail.
void failIfATestEnded() {
    if (!testRunning) return;
    std::fputs("a shell test ended the process (an external command handed off?)\n", stderr);
    std::_Exit(99);
}

// A full line has no NUL after its 80 characters, so the length is bounded to keep the next line
// out of the text.
std::string lineText(int line) {
    const char* text = reinterpret_cast<const char*>(DosScreenText + line * 80);
    return std::string(text, strnlen(text, 80));
}

}  // namespace

void ShellTest::SetUp() {
    driveC = makeTemporaryDirectory("vesk-shell");
    driveD = makeTemporaryDirectory("vesk-shell");
    ASSERT_FALSE(driveC.empty());
    ASSERT_FALSE(driveD.empty());
    scriptClear();
    static bool guardInstalled = false;
    // Handlers add up with each registration, so this one is installed once per process and not
    // once per test.
    if (!guardInstalled) std::atexit(failIfATestEnded);
    guardInstalled = true;
    testRunning = true;
    // A PROMPT inherited from the host would change the prompt that tests compare with.
    unsetenv("PROMPT");
    // The file lies beside the directory of C:, not in it, so printed output does not appear among
    // the files of the drive.
    printerFile = driveC + "-lpt1";
    setenv("VESK_LPT1", printerFile.c_str(), 1);
    // A command that asks for input the script does not give is answered
    // with Esc; the tests look at starved.
    HeadlessDesktopSettings settings;
    settings.drives = "C=" + driveC + ";D=" + driveD + ",label=DATADISK;Z=";
    settings.menusAndKinds = true;
    settings.scriptedSteps = true;
    ASSERT_NO_FATAL_FAILURE(startHeadlessDesktop(settings));
    // Clears whatever the start left in these blocks, so it must come before the fields below are
    // set.
    std::memset(Settings, 0, settingsBlockSize);
    std::memset(WindowTable, 0, windowTableBlockSize);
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
    // Comes last because the shell counts the history and lays itself out from the settings and
    // window record filled in above.
    shellInit(0);
}

void ShellTest::TearDown() {
    testRunning = false;
    stopHeadlessDesktop();
    unsetenv("PROMPT");
    unsetenv("VESK_LPT1");
    EXPECT_EQ(removeTemporaryDirectory(driveC), 0);
    EXPECT_EQ(removeTemporaryDirectory(driveD), 0);
    // With -f the removal also succeeds when the test printed nothing and the file does not exist.
    std::string cmd = "rm -rf '" + printerFile + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// Makes one level only, so parents must exist. The result is ignored, which lets a test call this
// again for a directory that is already there.
void ShellTest::makeDirectory(const std::string& path, const std::string& root) const {
    mkdir(((root.empty() ? driveC : root) + "/" + path).c_str(), 0755);
}

// Replaces an existing file, and writes in binary so that line ends reach the disk exactly as
// given.
void ShellTest::makeFile(const std::string& path, const std::string& bytes, const std::string& root) const {
    std::ofstream out((root.empty() ? driveC : root) + "/" + path, std::ios::binary);
    out << bytes;
}

bool ShellTest::hostExists(const std::string& path, const std::string& root) const {
    struct stat st;
    return stat(((root.empty() ? driveC : root) + "/" + path).c_str(), &st) == 0;
}

// A missing file reads as empty text, so hostExists is needed to tell the two apart.
std::string ShellTest::hostBytes(const std::string& path, const std::string& root) const {
    std::ifstream in((root.empty() ? driveC : root) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ShellTest::run(const std::string& line) {
    commandReset();
    // Going through uint8_t keeps characters above 127 from turning into negative key codes.
    for (char c : line) commandInsert(static_cast<uint8_t>(c));
    countBefore = lineCount();
    shellExecute();
}

// Relies on no line being dropped during the run: a full buffer stays at 150 lines while its text
// shifts, so tests of that case read buffer() instead.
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

// Draws first, so the cells show the present state even if nothing has redrawn the window since
// the last change.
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

void ShellTest::key(KeyCode k) { scriptKey(k); }

void ShellTest::keys(std::initializer_list<KeyCode> ks) { scriptKeys(ks); }

void ShellTest::type(const std::string& text) {
    for (char c : text) key(static_cast<uint8_t>(c));
}

// Adds events still pending to keys already waiting, so a key counts whichever of the two places
// it has reached.
int ShellTest::keysLeft() {
    pcPump();
    return pcHeadlessPending() + pcKeysWaiting();
}

std::string ShellTest::currentDirectory() {
    char dir[80];
    // The returned path has neither drive nor leading backslash, so both are added below; drive
    // number 2 becomes C.
    dosGetCurrentDir(0, dir);
    return std::string(1, static_cast<char>('A' + dosGetDrive())) + ":\\" + dir;
}

std::string ShellTest::workingDirectory() { return Settings->ShellWorkingDirectory; }

// Changes only the shell's setting and leaves the DOS current directory alone, so a test can make
// the two differ.
void ShellTest::setWorkingDirectory(const std::string& path) {
    std::strcpy(Settings->ShellWorkingDirectory, path.c_str());
}

void ShellTest::setWindowHeight(int height) {
    WindowTable[0].height = static_cast<int16_t>(height);
    shellRelayout(0);
}
