/*
 * Puts the console's global state into a known condition, starts the headless PC, and feeds and
 * reads it for the dialog tests. SetUp leaves the PC off, so a test calls start before it draws or
 * runs a dialog, and can choose the adapter or scheme first. Input is queued ahead of the dialog
 * that consumes it. Results are read back from the shadow, by desktop row, or from video memory,
 * by screen row.
 */
#include "dialog_fixture.h"

#include "console/input.h"
#include "tests/support/headless_script.h"

#include <cstdlib>
#include <cstring>

// Another name for the script helper's own flag, so the check in TearDown sees what the helper
// set.
bool& DialogTest::starved = ScriptStarved;

bool operator==(const ScreenCell& a, const ScreenCell& b) { return a.ch == b.ch && a.attr == b.attr; }

// The shadow, viewport, callbacks and flags are globals that outlive a test, so each is reset
// here.
void DialogTest::SetUp() {
    pcPowerOff();
    std::memset(ShadowScreen, 0, sizeof ShadowScreen);
    ViewportTop = 0;
    Dirty.dirty = false;
    ActiveDialogs = desktopDialogs;
    DialogCallbacks = {};
    DeferredFullCopy = false;
    ChooseAtOnce = false;
    scriptClear();
}

// The pending events are counted before the PC is powered off. A leftover event means the dialog
// ended earlier than the script expected.
void DialogTest::TearDown() {
    EXPECT_FALSE(starved) << "a dialog waited for input the script did not give";
    EXPECT_EQ(pcHeadlessPending(), 0) << "script events left over";
    stopConsole();
    pcPowerOff();
    unsetenv("VESK_ADAPTER");
}

// The order matters: the console needs a running PC, and the mode needs the console. A failed
// assertion leaves this method but not the test that called it.
void DialogTest::start(const ConsoleProfile& profile, int scheme, bool extended) {
    char error[200];
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(profile, error, sizeof error), 0) << error;
    setVideoMode(scheme, extended);
    scriptInstall();
}

void DialogTest::key(KeyCode k) { scriptKey(k); }

void DialogTest::keys(std::initializer_list<KeyCode> ks) { scriptKeys(ks); }

void DialogTest::type(const char* text) { scriptText(text); }

void DialogTest::click(int column, int screenRow) { scriptClick(column, screenRow); }

// Goes directly to the PC's queue as a single event, without the release that a left click adds.
void DialogTest::rightClick(int column, int screenRow) { pcHeadlessPushMouse(3, column, screenRow); }

void DialogTest::paintBackground() {
    // Row 3, column 5 becomes 'I' with attribute 13h. Neighbouring cells differ, so a box drawn
    // one cell off or a cell not restored is noticed. Rows outside the viewport are painted too.
    for (int r = 0; r < shadowRows; r++)
        for (int c = 0; c < screenColumns; c++)
            shadowCell(r, c) = ScreenCell{static_cast<uint8_t>('A' + (r + c) % 26), static_cast<uint8_t>(0x10 + r % 7)};
    copyFullScreen();
}

// Starts at the viewport's top row, so index 0 is the screen's top left cell, as in videoCells.
std::vector<ScreenCell> DialogTest::visibleShadow() {
    return std::vector<ScreenCell>(&ShadowScreen[ViewportTop * screenColumns],
                                   &ShadowScreen[(ViewportTop + ScreenRows) * screenColumns]);
}

std::vector<ScreenCell> DialogTest::videoCells() {
    return std::vector<ScreenCell>(pcVideoCells(), pcVideoCells() + ScreenRows * screenColumns);
}

bool DialogTest::videoShowsShadow() {
    std::vector<ScreenCell> shadow = visibleShadow();
    std::vector<ScreenCell> video = videoCells();
    for (int r = 0; r < ScreenRows; r++)
        for (int c = 0; c < screenColumns; c++) {
            if (r == ScreenRows - 1 && c >= 53) continue;  // the clock's cells
            if (!(shadow[r * 80 + c] == video[r * 80 + c])) return false;
        }
    return true;
}

std::string DialogTest::shadowText(int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length; i++) s += static_cast<char>(shadowCell(row, column + i).ch);
    return s;
}

// Counts rows from the top of the screen, where shadowText counts from the top of the desktop; the
// two differ by ViewportTop.
std::string DialogTest::videoText(int screenRow, int column, int length) {
    std::string s;
    for (int i = 0; i < length; i++) s += static_cast<char>(pcVideoCells()[screenRow * 80 + column + i].ch);
    return s;
}

// Returns the entry in the global table, so its position is the one just computed and changes when
// the form is shown again.
const DialogForm& DialogTest::shown(int form) {
    showDialog(form);
    return DialogForms[form];
}
