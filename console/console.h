// Starting and stopping the console, the display adapter, the video mode
// and the DOS screen left behind by the previous program.
#pragma once

#include <cstdint>

// What a program takes of the console. The desktop takes everything; the
// installer a 25-row screen without clock, glyph patches, right button or
// DOS screen capture.
struct ConsoleProfile {
    bool virtualDesktop;  // 150 rows to scroll over, else just the screen
    bool clock;           // clock and date cells in the bottom-right corner
    bool glyphPatches;
    bool rightButton;
    bool captureDosScreen;
    // A 24-row terminal shows the 25-line mode as 24 rows (everything the
    // program places goes by ScreenRows); else it gets the size notice.
    bool shortScreen;
};

extern const ConsoleProfile desktopConsole;
extern const ConsoleProfile installerConsole;

struct AdapterInfo {
    int adapterClass;        // 0 CGA/MDA/MCGA, 1 EGA (43 lines), 2 VGA (50 lines)
    bool monochrome;         // video memory at B000h
    bool glyphCapable;
    bool enhancedKeyboard;
    uint16_t startupCursorShape;
};
extern AdapterInfo Adapter;
extern ConsoleProfile ActiveConsole;

constexpr int dosScreenRows = 150;
// The characters of the DOS screen: 150 rows of 80, blank-filled.
extern uint8_t DosScreenText[dosScreenRows * 80];

// Takes over screen, keyboard, mouse and timer. Returns 0, or -1 with a
// one-line message (no terminal, or a faulty setting of the emulated PC).
int startConsole(const ConsoleProfile& profile, char* error, int errorSize);
void stopConsole();
// As stopConsole, for a process that ends at once after it.
void stopConsoleForExit();

// Sets the text mode for the scheme; extended asks for 43 (EGA) or 50
// (VGA) lines. Returns the screen rows, which also go to ScreenRows.
int setVideoMode(int scheme, bool extended);

// Writes DOS screen rows n - 24 .. n - 1 back to the terminal (after
// stopConsole), cursor on the row after them.
void restoreDosScreen(int n);

// Fills the BIOS keyboard buffer with exactly these keystrokes, which go
// out to the next program at once: 0; 1 when no program would read them
// (no PC state directory); -1 when they could not be written.
int stuffKeys(const uint16_t* keystrokes, int count);

// Called (from readKey) when the terminal's size changed so that the mode
// last set should be set again: a taller mode fits now, or no longer fits.
extern void (*ScreenFitChanged)();

// Set while a mode change is pending a glyph reload.
extern uint8_t VideoModeChanged;
void reloadGlyphs();
