// The editor's part of the bottom screen line.
#pragma once

// Recomposes the status text (file name, "?" while modified) and puts the
// status line on the screen at once.
void refreshEditorStatus();
// A transient text such as "Reading name", shown at once.
void showEditorStatus(const char* format, const char* name);
