// Runs dialogs on the headless PC: scripted keys and mouse events in,
// shadow cells and video memory out.
#pragma once

#include "console/console.h"
#include "console/dialog.h"
#include "console/schemes.h"
#include "console/screen.h"
#include "platform/pc/pc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DialogTest : public testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    // Starts the console; "vga" with extended gives 50 rows.
    void start(const ConsoleProfile& profile = desktopConsole, int scheme = 13, bool extended = false);

    // Script: KeyCodes as keystrokes, text as characters, clicks as a left
    // press and release at a screen cell.
    static void key(KeyCode k);
    static void keys(std::initializer_list<KeyCode> ks);
    static void type(const char* text);
    static void click(int column, int screenRow);
    static void rightClick(int column, int screenRow);

    // A desktop of recognisable cells, copied to the screen.
    static void paintBackground();
    // The visible rows of the shadow and the video memory, to compare.
    static std::vector<ScreenCell> visibleShadow();
    static std::vector<ScreenCell> videoCells();
    // Video memory equals the shadow's visible rows (clock cells aside).
    static bool videoShowsShadow();

    static std::string shadowText(int row, int column, int length);
    static std::string videoText(int screenRow, int column, int length);
    static uint8_t shadowAttr(int row, int column) { return shadowCell(row, column).attr; }
    static uint8_t role(int r) { return currentScheme().textAttrs[r]; }

    // The screen as a form drawn on it looks, without running it.
    static const DialogForm& shown(int form);

    // Set when a dialog waited for input the script did not give (an Esc
    // is given then, so the test goes on and fails).
    static bool& starved;
};

bool operator==(const ScreenCell& a, const ScreenCell& b);
