// The Windows side of the listing module, shared by the file manager and
// the file finder: it fills the drive, directory and file lists with the
// lines that listing_logic decides, and draws them.
#pragma once

#include <windows.h>

#include <cstddef>

#include "winshared/file_services.h"
#include "winshared/listing_logic.h"
#include "winshared/open_logic.h"
#include "winshared/program_services.h"
#include "winshared/listing_types.h"

// Which list a line is drawn for.
enum ListKind { DriveListKind = 0, TreeListKind = 1, FileListKind = 2 };

// Transparent colour of every list picture.
#define PICTURE_KEY_COLOUR RGB(0, 0, 255)

// Pictures of the lists: drive pictures 2..6 by DriveType - 2 and line
// pictures 9..14 by ListIcon - 9, loaded once from the program's resources.
extern HBITMAP DrivePictures[5];
extern HBITMAP LinePictures[6];
void LoadListPictures(HINSTANCE instance);
void FreeListPictures(void);

// The process's current drive and directory, with one current directory
// per drive as DOS keeps them.
char CurrentDriveLetter(void);
int ChangeDirectory(const char* path);
int ChangeDrive(char letter);
// The current directory in 8.3 form; 0 when it does not fit `size`.
int ReadCurrentDirectory(char* buffer, size_t size);

DriveType ClassifyDrive(int drive);
void FillDriveList(HWND driveList, HWND scratchList);
void FillDirectoryList(HWND directoryList, HWND scratchList, char* path);
void FillFileList(HWND fileList, HWND scratchList, char* path, int form);

struct SummaryTexts {
    char line1[PaneLineSize];
    char line2[PaneLineSize];
    char statistics[StatisticsSize];
};
int SummarizeDirectory(const char* path, char driveLetter, DirectorySummary* summary, SummaryTexts* texts);

void DrawKeyedBitmap(HDC dc, int x, int y, HBITMAP bitmap, COLORREF key);
void DrawListLine(const DRAWITEMSTRUCT* request, int kind);
// Height of every owner-drawn list line, fixed at the first request.
int ListLineHeight(HWND dialog);
void MeasureListLine(MEASUREITEMSTRUCT* request, HWND dialog);

// The Enter key of an edit field: swallowed, and command EnterKeyCommand
// posted to the field's parent instead. Restore before the dialog ends.
#define EnterKeyCommand 104
void SubclassEnterKey(HWND field);
void RestoreEnterKey(HWND field);

// The colour rule of every dialog: transparent text on the button face,
// the background painted with the dialog's button-face brush.
INT_PTR DialogColours(HDC dc, HBRUSH brush);
// A font of height 10 and weight 400 of the face.
HFONT MakeDialogFont(const char* face);
// Puts the (invisible) frame exactly behind its dialog, at its size.
void PlaceFrameBehind(HWND frame, HWND dialog);

// Picture buttons: a raised picture and, the next number, a pressed one;
// while pressed the status line shows the help text.
struct ToolButton {
    int id;
    int picture;
    const char* helpText;
};
void DrawToolButton(const DRAWITEMSTRUCT* request, HINSTANCE instance, HWND statusLine, const ToolButton* table,
                    int count);
