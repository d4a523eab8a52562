// The finder's global records and operations.
#pragma once

#include <windows.h>

#include "winfind/search_walker.h"
#include "winfind/wseekr_ids.h"
#include "winshared/winshared.h"

constexpr int StartFromSize = 81;
constexpr int FinderDriveTextSize = 18;

// What is searched for, and what has been found.
struct SearchState {
    char startFrom[StartFromSize]; // no drive; begins and ends with a backslash
    char driveText[FinderDriveTextSize];
    int includeSubdirectories;
    int found;
    int searching;
    size_t longestHit; // for the results list's horizontal extent
    char longestText[LongPathSize];
};

extern SearchState Search;
extern SearchWalker Walker;
extern HINSTANCE FinderInstance;
extern HWND FinderFrame;
extern HWND FinderDialog;
extern int ScreenWidth;
extern int ScreenHeight;
extern HFONT HelvFont;
extern HBRUSH FaceBrush;
extern const char FinderClassName[];
extern int ForwardingFrameMove;

// frame.cpp
int ClaimSingleInstance(void);
int RegisterFrameClass(void);
HWND CreateFrameWindow(void);

// find_dialog.cpp
INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void FinishFinder(void);

// search_run.cpp
void StartSearch(void);
// One slice of the running search; called while the queue is empty.
void ContinueSearch(void);
void StopSearch(void);
void ClearResults(void);
void ClearStatusLine(void);
void OpenHit(void);
