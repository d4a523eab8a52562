/*
 * Brings the console up and down and sets its video mode. startConsole stores the profile, starts
 * the PC layer if needed, records the adapter and hooks up the timer tick. setVideoMode then picks
 * rows and scheme and ends in reloadGlyphs, which redraws the clock and restarts the mouse for the
 * new size. restoreDosScreen writes back rows of the text held since the start.
 */
#include "console/console.h"

#include "console/clock.h"
#include "console/glyphs.h"
#include "console/input.h"
#include "console/schemes.h"
#include "console/screen.h"
#include "platform/pc/pc.h"

#include <cstring>

const ConsoleProfile desktopConsole = {true, true, true, true, true, true};
const ConsoleProfile installerConsole = {false, false, false, false, false, false};

AdapterInfo Adapter;
ConsoleProfile ActiveConsole = desktopConsole;
uint8_t DosScreenText[dosScreenRows * 80];
uint8_t VideoModeChanged = 0;
void (*ScreenFitChanged)() = nullptr;

namespace {
// Palette register 6 carries the rounded schemes' own colour.
constexpr int roundedPaletteRegister = 6;
}

int startConsole(const ConsoleProfile& profile, char* error, int errorSize) {
    ActiveConsole = profile;
    // Tests start a headless PC first; a program gets the terminal.
    if (!pcStarted() && pcStart(pcBackendTerminal, error, static_cast<size_t>(errorSize)) != 0) return -1;
    std::memset(DosScreenText, ' ', sizeof DosScreenText);
    if (profile.captureDosScreen) {
        int cursorRow = 0;
        pcLoadDosScreen(DosScreenText, dosScreenRows, &cursorRow);
    }
    PcAdapter a;
    pcDetectAdapter(&a);
    Adapter.adapterClass = a.adapterClass;
    Adapter.monochrome = a.monochrome;
    // The profile can switch this off, and setVideoMode then asks for 25 lines even when extended
    // is set.
    Adapter.glyphCapable = a.glyphCapable && profile.glyphPatches;
    Adapter.enhancedKeyboard = true;
    Adapter.startupCursorShape = pcVideoStartupCursorShape();
    clockInit();
    pcSetTickHandler(consoleTick);
    pcSetTickDemand(consoleTicksWanted);
    std::memset(&Mouse, 0, sizeof Mouse);
    Mouse.windowWidth = screenColumns;
    Mouse.windowHeight = 25;
    return 0;
}

void stopConsole() {
    pcSetTickHandler(nullptr);
    pcSetTickDemand(nullptr);
    pcMouseReset();
    pcStop();
}

void stopConsoleForExit() {
    pcSetTickHandler(nullptr);
    pcSetTickDemand(nullptr);
    pcMouseReset();
    pcStopForExit();
}

int setVideoMode(int scheme, bool extended) {
    int rows = 25;
    bool shortScreen = ActiveConsole.shortScreen;
    if (Adapter.adapterClass == 0 || !Adapter.glyphCapable || !extended) {
        rows = pcSetVideoMode(25, shortScreen);
    } else {
        rows = pcSetVideoMode(Adapter.adapterClass == 2 ? 50 : 43, shortScreen);
    }
    // The rows granted, not those asked for, count from here on; reloadGlyphs reads ScreenRows for
    // the glyph set and the mouse window.
    ScreenRows = rows;
    // With more rows the view could run past the end of the shadow, so its top moves up.
    if (ViewportTop > shadowRows - 1 - rows) ViewportTop = shadowRows - 1 - rows;
    hideCursor();
    selectColourScheme(scheme);
    clockReadTimeAndDate();
    VideoModeChanged = 1;
    reloadGlyphs();
    return rows;
}

void reloadGlyphs() {
    const ColourScheme& s = currentScheme();
    // Back to the standard glyphs first, or patches of the previous scheme could remain.
    pcVideoResetGlyphs();
    if (ActiveConsole.glyphPatches && Adapter.glyphCapable && s.fontMode != fontStandard) {
        // For schemes other than bevel, fontMode is itself the value written to the palette
        // register.
        if (s.fontMode != fontBevel) pcVideoSetPaletteRegister(roundedPaletteRegister, s.fontMode);
        GlyphSet set = glyphPatchesFor(s.fontMode, ScreenRows);
        for (int i = 0; i < set.count; i++) pcVideoSetGlyph(set.patches[i].code, set.patches[i].lookAlike);
    }
    VideoModeChanged = 0;
    // Without this, clockShow would skip texts that have not changed.
    clockForgetShown();
    clockShow();
    Mouse.windowColumn = 0;
    Mouse.windowRow = 0;
    Mouse.windowWidth = screenColumns;
    Mouse.windowHeight = ScreenRows;
    restartMouse();
}

void restoreDosScreen(int n) {
    // n = 30 gives rows 6..29; n = 160 starts at 136 and, cut to 150 below, writes 14 rows.
    int first = n < 24 ? 0 : n - 24;
    if (n > dosScreenRows) n = dosScreenRows;
    if (n <= first) return;
    pcWriteDosScreen(DosScreenText + first * 80, n - first, n - first);
}

int stuffKeys(const uint16_t* keystrokes, int count) { return pcStuffKeys(keystrokes, count); }
