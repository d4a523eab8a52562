// The framed box that shows a help text in the middle of the screen.
#pragma once

struct HelpBoxSize {
    int left, top;      // top is a screen row
    int width, height;
    int lines;          // text lines shown
};

// Measures a text for a screen of `screenRows` rows: 3 + its longest line
// (a CR counted) wide, at least 10, 2 + its line feeds high. Lines are cut
// to 76 characters and the text to what fits between the menu bar and
// the status line; text after the last line feed is not shown.
HelpBoxSize measureHelpBox(const char* text, int screenRows);

// Draws the box and its text, copies it to the screen and redraws the
// status line, which shows the title read last.
void showHelpBox(const char* text);

// Waits for a key that is not a left-button press and returns it.
unsigned waitHelpKey();
