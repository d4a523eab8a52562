// The menu bar on the first screen row and the status line on the last.
#pragma once

constexpr int statusTextSize = 40;
extern char StatusText[statusTextSize + 1];

// "Line = n" with the viewport's first row, prefixed while locked.
void composeStatusText();
void drawMenuBar();
void drawStatusLine();
