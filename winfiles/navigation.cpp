// Moving a pane: the start directory, the drive list and the directory
// list. The process's current drive and directory follow.
#include "winfiles/wvesk.h"

#include <cstdio>
#include <cstring>

int StartInCurrentDirectory(int p)
{
    Pane& pane = Panes[p];
    char letter = CurrentDriveLetter();
    if (letter == 0)
        letter = 'c';
    snprintf(pane.driveText, sizeof pane.driveText, "%c:", letter);
    if (!ReadCurrentDirectory(pane.path, sizeof pane.path)) {
        // Too deep for the pane's path: its drive root instead.
        snprintf(pane.path, sizeof pane.path, "%c:\\", letter);
        return 0;
    }
    return 1;
}

void ChooseDrive(void)
{
    int p = ActivePane();
    Pane& pane = Panes[p];
    HWND drives = GetDlgItem(MainDialog, ID_DRIVE_LIST);
    LRESULT index = SendMessageA(drives, CB_GETCURSEL, 0, 0);
    if (index < 0 || SendMessageA(drives, CB_GETLBTEXTLEN, index, 0) >= DriveTextSize)
        return;
    SendMessageA(drives, CB_GETLBTEXT, index, (LPARAM)pane.driveText);
    char noted = CurrentDriveLetter();

    char path[ListPathSize];
    if (ChangeDrive(pane.driveText[0]) && ReadCurrentDirectory(path, sizeof path)) {
        lstrcpynA(pane.path, path, sizeof pane.path);
        RefreshPane(p);
        SendDlgItemMessageA(MainDialog, pane.directoryList, LB_SETTOPINDEX, 0, 0);
        return;
    }
    // No disk, or not readable: the previous drive comes back.
    if (noted != 0)
        ChangeDrive(noted);
    snprintf(pane.driveText, sizeof pane.driveText, "%c:", noted);
    SelectPaneDrive(p);
}

static int LineText(HWND list, int line, char* text, size_t size)
{
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, line, 0);
    if (length < 0 || (size_t)length >= size)
        return 0;
    return SendMessageA(list, LB_GETTEXT, line, (LPARAM)text) >= 0;
}

void EnterDirectoryLine(int p)
{
    Pane& pane = Panes[p];
    HWND tree = GetDlgItem(MainDialog, pane.directoryList);
    LRESULT line = SendMessageA(tree, LB_GETCURSEL, 0, 0);
    if (line < 0)
        return;
    uint32_t data = (uint32_t)SendMessageA(tree, LB_GETITEMDATA, line, 0);
    int code = LineDataHigh(data);
    int level = LineDataLow(data);
    if (code == IconListed)
        return;

    char target[ListPathSize];
    if (line == 0) {
        if (!LineText(tree, 0, target, sizeof target))
            return;
    } else if (code == IconAncestor) {
        char listed[ListPathSize];
        GetWindowTextA(tree, listed, sizeof listed);
        if (!AncestorTarget(listed, level, target, sizeof target))
            return;
    } else if (code == IconSubdirectory) {
        char pathLine[ListPathSize];
        char name[LineTextSize];
        GetDlgItemTextA(MainDialog, pane.pathLine, pathLine, sizeof pathLine);
        if (!LineText(tree, (int)line, name, sizeof name) || !SubdirectoryTarget(pathLine, name, target, sizeof target))
            return;
    } else {
        return;
    }

    char previous[MAX_PATH];
    DWORD previousLength = GetCurrentDirectoryA(sizeof previous, previous);
    if (!ChangeDirectory(target))
        return;
    char path[ListPathSize];
    if (!ReadCurrentDirectory(path, sizeof path)) {
        // Deeper than a pane's path can hold: stay where we were.
        if (previousLength > 0 && previousLength < sizeof previous)
            ChangeDirectory(previous);
        return;
    }
    lstrcpynA(pane.path, path, sizeof pane.path);
    SetDlgItemTextA(MainDialog, pane.pathLine, pane.path);
    RefreshPane(p);
}
