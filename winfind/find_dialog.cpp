// The find dialog "WSEEKR": start, colours, drawing, the link with the
// frame and the dispatch of its commands.
#include "winfind/search_logic.h"
#include "winfind/wseekr.h"

#include <cstdio>

// Runs the finder's dialog: StartDialog fills the controls and the shared Search record, and
// Command turns their notifications into search calls or changes to that record. The search itself
// advances in slices from the message loop while Search.searching is set, so messages arrive here
// in the middle of a search. Dialog and frame are tied in both directions: FollowFrame keeps their
// positions equal, and FinishFinder takes both down.
static const ToolButton FinderButtons[] = {
    {ID_FIND_START, 406, "Search for the requested file pattern"},
    {ID_FIND_CLEAR, 408, "Clear the contents of the List Box"},
    {ID_FIND_DONE, 410, "Finish with Seekr for now."},
};

// Set while the dialog places itself, so that its own moves do not drag
// the frame along before the frame is behind it.
static int placing = 0;

static void StartDialog(HWND dialog)
{
    placing = 1;
    FinderDialog = dialog;
    HICON icon = LoadIconA(FinderInstance, "WSEEKR");
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)icon);
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)icon);
    Search.includeSubdirectories = 0;
    CheckDlgButton(dialog, ID_FIND_SUBDIRECTORIES, BST_UNCHECKED);
    HWND pattern = GetDlgItem(dialog, ID_FIND_PATTERN);
    // One less than the buffer, to leave room for the terminator.
    SendMessageA(pattern, EM_LIMITTEXT, PatternSize - 1, 0);
    // FinishFinder undoes this with RestoreEnterKey while the control still exists.
    SubclassEnterKey(pattern);
    FillDriveList(GetDlgItem(dialog, ID_FIND_DRIVES), GetDlgItem(dialog, ID_FIND_SCRATCH));
    LRESULT chosen = SendDlgItemMessageA(dialog, ID_FIND_DRIVES, CB_GETCURSEL, 0, 0);
    Search.driveText[0] = 0;
    // CB_GETLBTEXT takes no buffer size, so the length is checked first; it does not count the
    // terminator, hence "less than". Without a chosen drive the text stays empty.
    if (chosen >= 0 && SendDlgItemMessageA(dialog, ID_FIND_DRIVES, CB_GETLBTEXTLEN, chosen, 0) < FinderDriveTextSize)
        SendDlgItemMessageA(dialog, ID_FIND_DRIVES, CB_GETLBTEXT, chosen, (LPARAM)Search.driveText);
    PlaceFrameBehind(FinderFrame, dialog);
    SetDlgItemTextA(dialog, ID_FIND_PATTERN, "*.*");

    char current[MAX_PATH] = "";
    ReadCurrentDirectory(current, sizeof current);
    StartFromCurrent(current, Search.startFrom, sizeof Search.startFrom);
    // 130 characters and a terminator fit the 131 bytes into which Command reads this field.
    SendDlgItemMessageA(dialog, ID_FIND_START_FROM, EM_LIMITTEXT, 130, 0);
    // Setting the text can send a change notification, on which Command derives Search.startFrom
    // again. The text ends with a backslash, so "\WORK\" comes out as "\WORK\" once more.
    SetDlgItemTextA(dialog, ID_FIND_START_FROM, Search.startFrom);

    SendDlgItemMessageA(dialog, ID_FIND_RESULTS, WM_SETFONT, (WPARAM)HelvFont, FALSE);
    SendDlgItemMessageA(dialog, ID_FIND_STATUS, WM_SETFONT, (WPARAM)HelvFont, FALSE);
    // Made once and kept; WinMain deletes it after the message loop.
    if (FaceBrush == nullptr)
        FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    char count[16];
    FoundCountText(0, count, sizeof count);
    SetDlgItemTextA(dialog, ID_FIND_COUNT, count);
    InvalidateRect(dialog, nullptr, TRUE);
    placing = 0;
}

// The dialog follows the frame; a move of its own takes the frame along.
static void FollowFrame(HWND dialog, int fromFrame)
{
    // A minimised frame is parked far off the screen, and following it there would lose the
    // dialog's place.
    if (placing || FinderFrame == nullptr || IsIconic(FinderFrame))
        return;
    RECT frame, own;
    GetWindowRect(FinderFrame, &frame);
    GetWindowRect(dialog, &own);
    if (frame.left == own.left && frame.top == own.top)
        return;
    // Both calls below cause a move message that comes back to this function before they return;
    // the flag makes it return at once.
    placing = 1;
    if (fromFrame)
        SetWindowPos(dialog, nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        PlaceFrameBehind(FinderFrame, dialog);
    placing = 0;
}

// The drive chosen becomes the current drive, with the directory it had;
// a drive that cannot be had gives way to the previous one again.
static void ChooseDrive(HWND dialog)
{
    HWND drives = GetDlgItem(dialog, ID_FIND_DRIVES);
    LRESULT index = SendMessageA(drives, CB_GETCURSEL, 0, 0);
    // With no choice, or a text too long for the buffer, the drive and a running search stay as
    // they are.
    if (index < 0 || SendMessageA(drives, CB_GETLBTEXTLEN, index, 0) >= FinderDriveTextSize)
        return;
    // The search names its directories on the current drive.
    StopSearch();
    SendMessageA(drives, CB_GETLBTEXT, index, (LPARAM)Search.driveText);
    // Must be read before the change, as it is the way back.
    char noted = CurrentDriveLetter();
    char directory[MAX_PATH];
    // Changing the drive is not enough: its directory must be readable as well, or the old drive
    // is restored.
    if (ChangeDrive(Search.driveText[0]) && ReadCurrentDirectory(directory, sizeof directory))
        return;
    if (noted != 0)
        ChangeDrive(noted);
    snprintf(Search.driveText, sizeof Search.driveText, "%c:", noted);
    // The search covers the whole list and matches the start of a line, so "C:" also finds a line
    // with more text after the colon.
    SendMessageA(drives, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)Search.driveText);
}

void FinishFinder(void)
{
    StopSearch();
    // A copy is needed because WM_DESTROY clears FinderDialog. The frame owns the dialog, so
    // closing the frame normally destroys it, and the DestroyWindow below serves the case without
    // a frame.
    HWND dialog = FinderDialog;
    // Gone from the screen at once, whatever taking the windows down costs.
    ShowWindow(dialog, SW_HIDE);
    RestoreEnterKey(GetDlgItem(dialog, ID_FIND_PATTERN));
    if (FinderFrame != nullptr)
        SendMessageA(FinderFrame, WM_CLOSE, 0, 0);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
}

static void Command(HWND dialog, int id, int code)
{
    switch (id) {
    case ID_FIND_START:
        StartSearch();
        break;
    case ID_FIND_CLEAR:
        // Stopped first, so that a running search cannot put new lines into the emptied list.
        StopSearch();
        ClearResults();
        break;
    case ID_FIND_DONE:
        FinishFinder();
        break;
    case ID_FIND_SUBDIRECTORIES:
        if (code == BN_CLICKED) {
            // The record is what counts; the check mark is then set from it, so the two cannot
            // drift apart.
            Search.includeSubdirectories = !Search.includeSubdirectories;
            CheckDlgButton(dialog, ID_FIND_SUBDIRECTORIES, Search.includeSubdirectories ? BST_CHECKED : BST_UNCHECKED);
        }
        break;
    case ID_FIND_START_FROM: {
        char text[131];
        // Runs on any notification from the field, whatever its code, so Search.startFrom follows
        // the typing.
        GetDlgItemTextA(dialog, ID_FIND_START_FROM, text, sizeof text);
        StartFromField(text, Search.startFrom, sizeof Search.startFrom);
        break;
    }
    case ID_FIND_DRIVES:
        if (code == CBN_SELCHANGE)
            ChooseDrive(dialog);
        break;
    case ID_FIND_RESULTS:
        if (code == LBN_DBLCLK)
            OpenHit();
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartDialog(dialog);
        return TRUE;
    case WM_MEASUREITEM:
        MeasureListLine((MEASUREITEMSTRUCT*)lParam, dialog);
        return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* request = (const DRAWITEMSTRUCT*)lParam;
        if (request->CtlType == ODT_BUTTON)
            DrawToolButton(request, FinderInstance, GetDlgItem(dialog, ID_FIND_STATUS), FinderButtons,
                           (int)(sizeof FinderButtons / sizeof FinderButtons[0]));
        else if (request->CtlID == ID_FIND_DRIVES)
            DrawListLine(request, DriveListKind);
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // Colour messages can come before StartDialog has made the brush; FALSE leaves the default
        // colours.
        if (FaceBrush == nullptr)
            return FALSE;
        return DialogColours((HDC)wParam, FaceBrush);
    case WM_SETCURSOR:
        // The window answers while a search runs; the cursor says it is
        // working.
        if (Search.searching) {
            SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
            // A dialog procedure's TRUE says only that the message was handled; the answer itself
            // goes through DWLP_MSGRESULT. Without it the cursor would be set back.
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        Command(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_ACTIVATE:
        // Posted, so that the focus moves to the pattern after the activation has run its course.
        if (LOWORD(wParam) != WA_INACTIVE)
            PostMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, ID_FIND_PATTERN), TRUE);
        return FALSE;
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(dialog, ID_FIND_PATTERN));
        return TRUE;
    case WM_MOVE:
        // The frame sets the flag only while it passes on its own move, which tells FollowFrame
        // which of the two has to follow.
        FollowFrame(dialog, ForwardingFrameMove);
        return TRUE;
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits itself: dragging by the title bar gives 0xF012, which the
        // mask turns into SC_MOVE, 0xF010.
        UINT command = (UINT)(wParam & 0xFFF0);
        if ((command == SC_MOVE || command == SC_MINIMIZE || command == SC_CLOSE) && FinderFrame != nullptr) {
            if (command == SC_CLOSE) {
                FinishFinder();
            } else {
                // The frame carries out the move or minimise, and the dialog goes with it.
                SendMessageA(FinderFrame, WM_SYSCOMMAND, wParam, lParam);
            }
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE:
        FinishFinder();
        return TRUE;
    case WM_DESTROY:
        // With the handle cleared, the frame stops forwarding messages and the message loop stops
        // offering them to the dialog.
        FinderDialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
