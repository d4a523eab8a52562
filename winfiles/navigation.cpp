// Moving a pane: the start directory, the drive list and the directory
// list. The process's current drive and directory follow.
#include "winfiles/wvesk.h"

#include <cstdio>
#include <cstring>

// Sets the pane's drive text and path but touches no control; RefreshPane must follow to show
// them. The pane has a usable path after either result: 1 means the current directory was taken, 0
// that the drive root stands in for it.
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
    // Both panes share the one drive list, so a choice applies to whichever pane is active.
    int p = ActivePane();
    Pane& pane = Panes[p];
    HWND drives = GetDlgItem(MainDialog, ID_DRIVE_LIST);
    // A negative index means no line is chosen. CB_GETLBTEXT takes no buffer size, so the length
    // is checked first, and a length equal to DriveTextSize is refused because the terminator
    // needs a place too.
    LRESULT index = SendMessageA(drives, CB_GETCURSEL, 0, 0);
    if (index < 0 || SendMessageA(drives, CB_GETLBTEXTLEN, index, 0) >= DriveTextSize)
        return;
    SendMessageA(drives, CB_GETLBTEXT, index, (LPARAM)pane.driveText);
    // Read before ChangeDrive, since it is the way back when the new drive fails.
    char noted = CurrentDriveLetter();

    // The directory goes into a local buffer, so pane.path keeps its old value until both the
    // drive change and the read have succeeded.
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
    // The drive text was already overwritten with the refused drive and the combo box shows it, so
    // both are set back.
    snprintf(pane.driveText, sizeof pane.driveText, "%c:", noted);
    SelectPaneDrive(p);
}

// Returns 1 with the text, or 0 when the line does not exist or its text with terminator would not
// fit. LB_GETTEXT has no size argument, so the length must be asked for first.
static int LineText(HWND list, int line, char* text, size_t size)
{
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, line, 0);
    if (length < 0 || (size_t)length >= size)
        return 0;
    return SendMessageA(list, LB_GETTEXT, line, (LPARAM)text) >= 0;
}

// Makes a target the pane's directory; nothing changes when it cannot be
// entered.
static void EnterTarget(int p, const char* target)
{
    Pane& pane = Panes[p];
    // Noted before the change, because ChangeDirectory may succeed and the new path still prove
    // too long for the pane.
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
    // From here on the change is certain. RefreshPane lists pane.path, so the path must be stored
    // before that call.
    lstrcpynA(pane.path, path, sizeof pane.path);
    SetDlgItemTextA(MainDialog, pane.pathLine, pane.path);
    RefreshPane(p);
}

void EnterDirectoryLine(int p)
{
    Pane& pane = Panes[p];
    HWND tree = GetDlgItem(MainDialog, pane.directoryList);
    LRESULT line = SendMessageA(tree, LB_GETCURSEL, 0, 0);
    if (line < 0)
        return;
    uint32_t data = (uint32_t)SendMessageA(tree, LB_GETITEMDATA, line, 0);
    // The line's item data carries the icon code in its high part and the depth below the root in
    // its low part. The code decides how the target is built.
    int code = LineDataHigh(data);
    int level = LineDataLow(data);
    if (code == IconListed)
        return;

    char target[ListPathSize];
    // The first line's own text is used as the target path, so no level is needed.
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

    EnterTarget(p, target);
}

// Shares EnterTarget with the directory lines. At a drive root ParentTarget returns 0 and nothing
// happens.
void EnterParent(int p)
{
    Pane& pane = Panes[p];
    char listed[ListPathSize];
    char target[ListPathSize];
    GetWindowTextA(GetDlgItem(MainDialog, pane.directoryList), listed, sizeof listed);
    if (ParentTarget(listed, target, sizeof target))
        EnterTarget(p, target);
}

// Returns 1 when the key was used up here, and 0 when the caller should go on handling the
// message.
int HandlePaneKey(const MSG* message)
{
    if (MainDialog == nullptr || message->message != WM_KEYDOWN)
        return 0;
    if (message->wParam != VK_RETURN && message->wParam != VK_BACK)
        return 0;
    for (int p = 0; p < 2; ++p) {
        HWND tree = GetDlgItem(MainDialog, Panes[p].directoryList);
        HWND files = GetDlgItem(MainDialog, Panes[p].fileList);
        if (message->hwnd != tree && message->hwnd != files)
            continue;
        if (message->wParam == VK_RETURN) {
            // Enter acts on a directory-list line as a double-click does;
            // in a file list it stays the dialog's own key.
            if (message->hwnd != tree)
                return 0;
            ActivateFromClick(p, 1);
            EnterDirectoryLine(p);
        } else {
            // Backspace works from either list of the pane. The argument 1 is passed for the file
            // list too, because the pane's drive must be current before its parent is entered.
            ActivateFromClick(p, 1);
            EnterParent(p);
        }
        return 1;
    }
    return 0;
}
