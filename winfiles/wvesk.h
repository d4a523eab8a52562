// The file manager's global records and operations.
#pragma once

#include <windows.h>

#include "winfiles/pane_logic.h"
#include "winfiles/wvesk_ids.h"
#include "winshared/winshared.h"

enum { UpperPane = 0, LowerPane = 1 };
constexpr int DriveTextSize = 18;
enum { ConfirmNone = 0, ConfirmFull = 1 };

// One of the two panes: its controls, its directory, its list form and
// the names selected in its file list.
struct Pane {
    int check;
    int title;
    int pathLine;
    int directoryList;
    int fileList;
    int statisticsButton;
    int formButton;
    int summaryLine1;
    int summaryLine2;
    char path[ListPathSize];
    char driveText[DriveTextSize];
    int form;
    SelectionTable selection;
    char statistics[StatisticsSize];
};

extern Pane Panes[2];
extern HINSTANCE ProgramInstance;
extern HWND FrameWindow;
extern HWND MainDialog;
extern int ScreenWidth;
extern int ScreenHeight;
extern int ShowCommand;
extern int ConfirmMode;
extern HFONT CourierFont;
extern HFONT LongFormFont;
extern HFONT LongFormNarrowFont;
extern HFONT HelvFont;
extern HBRUSH FaceBrush;
extern int FileListWidth;

extern const char FrameClassName[];
// Set while the frame passes its move notification on to the dialog.
extern int ForwardingFrameMove;

// frame.cpp
int ClaimSingleInstance(void);
int RegisterFrameClass(void);
HWND CreateFrameWindow(void);

// main_dialog.cpp
INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// panes.cpp
int ActivePane(void);
void RefreshPane(int pane);
void ActivatePane(int pane);
void ActivateFromClick(int pane, int fromDirectoryList);
void RebuildSelection(int pane);
void SelectPaneDrive(int pane);

// navigation.cpp
void ChooseDrive(void);
void EnterDirectoryLine(int pane);
void EnterParent(int pane);
// Enter on a directory-list line enters it; Backspace in either list of a
// pane goes to its parent. Returns 1 when the key was taken.
int HandlePaneKey(const MSG* message);
int StartInCurrentDirectory(int pane);

// tool_commands.cpp
extern const ToolButton ToolButtons[];
extern const int ToolButtonCount;
int IsToolButton(int id);
void RunToolCommand(int id);
void ClearStatusLine(void);
void SetConfirmMode(int mode);
void OpenLastSelected(int pane, int mode);
void FinishProgram(void);

// list_font.cpp
void MakeFileListFonts(HWND dialog, int listWidth);
void FreeFileListFonts(void);
// The short form's Courier, or the long form's font that fits its lines.
void FitFileListFont(int pane);

// statistics.cpp
void ShowStatistics(int pane);
void SwitchListForm(int pane);

// The Command System and Associate dialogs, and their Browse buttons.
void RunCommandDialog(void);
void RunAssociateDialog(void);
// The chosen file's path, as one word of a command line; 0 when none.
int BrowseForProgram(const char* title, const char* filter, char* chosen, size_t chosenSize);

// The file operation dialogs.
void RunCreateDialog(void);
void RunRenameDialog(void);
void RunCopyDialog(void);
void RunMoveDialog(void);
void RunDeleteDialog(void);

// about.cpp
void RunAboutBox(HWND owner);
