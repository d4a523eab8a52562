/*
 * Gives each console test a powered-off PC and a zeroed shadow screen, and offers readers for the
 * shadow and video cells. The console state is global, so SetUp and TearDown both reset it to keep
 * tests independent.
 */
#include "console_fixture.h"

#include <cstdlib>
#include <cstring>

void ConsoleTest::SetUp() {
    pcPowerOff();
    std::memset(ShadowScreen, 0, sizeof ShadowScreen);
    ViewportTop = 0;
    Dirty.dirty = false;
}

void ConsoleTest::TearDown() {
    stopConsole();
    pcPowerOff();
    // A test may have picked an adapter through the environment, which would otherwise carry over
    // to the next test in the process.
    unsetenv("VESK_ADAPTER");
}

void ConsoleTest::start(const ConsoleProfile& profile, int scheme, bool extended) {
    char error[200];
    // The PC must run before the console starts on it, and a mode can be set only then. A failed
    // ASSERT returns from start alone, so the calling test still goes on.
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(profile, error, sizeof error), 0) << error;
    setVideoMode(scheme, extended);
}

std::string ConsoleTest::shadowText(int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length; i++) s += static_cast<char>(shadowCell(row, column + i).ch);
    return s;
}

std::string ConsoleTest::videoText(int row, int column, int length) {
    std::string s;
    // Cells lie row by row, 80 to a row: row 24, column 53 is cell 1973. Zero cells become zero
    // characters in the string and are not dropped.
    for (int i = 0; i < length; i++) s += static_cast<char>(pcVideoCells()[row * 80 + column + i].ch);
    return s;
}

uint8_t ConsoleTest::videoAttr(int row, int column) { return pcVideoCells()[row * 80 + column].attr; }
