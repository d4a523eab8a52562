// The main dialog: start, colours, drawing requests, the link with the
// frame, and the dispatch of its commands.
#include "winfiles/wvesk.h"

// Set while the dialog places itself, so that its own moves do not drag
// the frame along before the frame has been put behind it.
static int placing = 0;

// Each caller sets placing around this call, so that a move or size message it causes on the
// dialog is ignored by FollowFrame and WM_SIZE.
static void FrameBehindDialog(HWND dialog)
{
    PlaceFrameBehind(FrameWindow, dialog);
}

static void SetControlFont(HWND dialog, int id, HFONT font)
{
    SendDlgItemMessageA(dialog, id, WM_SETFONT, (WPARAM)font, FALSE);
}

// The order matters here. MainDialog, the fonts and the list width come first, because the pane
// calls below use them. The paths are then set, the panes filled from them, one pane made active,
// and the window moved last.
static void StartDialog(HWND dialog)
{
    // Held at 1 until the last line, as SetWindowPos sends WM_MOVE to this same procedure before
    // it returns.
    placing = 1;
    for (Pane& pane : Panes)
        SelectionEmpty(&pane.selection);
    // RefreshPane, ActivatePane and ActivePane find their controls through MainDialog, so it must
    // be set before any of them is called.
    MainDialog = dialog;
    // The frame carries the program's icon; the dialog shows it too, as it
    // is the window the user sees.
    HICON icon = LoadIconA(ProgramInstance, "VFLOPPY");
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)icon);
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)icon);
    if (FaceBrush == nullptr)
        FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));

    // The upper list is measured for both panes. SwitchListForm later derives its column widths
    // from the same FileListWidth.
    RECT list;
    GetClientRect(GetDlgItem(dialog, ID_UPPER_FILES), &list);
    FileListWidth = list.right - list.left;
    if (CourierFont == nullptr)
        MakeFileListFonts(dialog, FileListWidth);
    // One third from the start, as after a switch back to the short form.
    for (const Pane& pane : Panes)
        SendDlgItemMessageA(dialog, pane.fileList, LB_SETCOLUMNWIDTH, FileListWidth / 3, 0);

    // The drive list must be filled before a drive can be selected in it. StartInCurrentDirectory
    // then only sets the pane's drive and path, and RefreshPane puts them on the screen.
    FillDriveList(GetDlgItem(dialog, ID_DRIVE_LIST), GetDlgItem(dialog, ID_SCRATCH_LIST));
    StartInCurrentDirectory(UpperPane);
    StartInCurrentDirectory(LowerPane);
    RefreshPane(UpperPane);
    RefreshPane(LowerPane);
    // ActivePane reads only the upper check mark, so one of the two must be set before a command
    // runs. ActivatePane adds the matching Source and Destination titles.
    if (!IsDlgButtonChecked(dialog, ID_UPPER_CHECK) && !IsDlgButtonChecked(dialog, ID_LOWER_CHECK)) {
        CheckDlgButton(dialog, ID_UPPER_CHECK, BST_CHECKED);
        ActivatePane(UpperPane);
    }

    static const int helvFields[] = {ID_STATUS_LINE, ID_UPPER_PATH, ID_LOWER_PATH, ID_UPPER_TITLE, ID_LOWER_TITLE,
                                     ID_SUMMARY_UPPER_2, ID_SUMMARY_UPPER_1, ID_SUMMARY_LOWER_2, ID_SUMMARY_LOWER_1};
    for (int id : helvFields)
        SetControlFont(dialog, id, HelvFont);
    FitFileListFont(UpperPane);
    FitFileListFont(LowerPane);

    InvalidateRect(dialog, nullptr, TRUE);
    // The dialog starts at the top edge, a little in from the left: a 640 pixel screen gives x =
    // 640 / 16 = 40, a 1024 pixel screen gives 1024 / 10 = 102.
    int x = ScreenWidth <= 750 ? ScreenWidth / 16 : ScreenWidth / 10;
    SetWindowPos(dialog, nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    FrameBehindDialog(dialog);
    placing = 0;
}

// The dialog follows the frame; a move the dialog makes by itself (its
// sizing border) takes the frame along instead.
static void FollowFrame(HWND dialog, int fromFrame)
{
    // The placing test ends the recursion, since either move below can bring another WM_MOVE here.
    // A minimized frame is left alone because its window rectangle is not its place on the screen.
    if (placing || FrameWindow == nullptr || IsIconic(FrameWindow))
        return;
    RECT frame, own;
    GetWindowRect(FrameWindow, &frame);
    GetWindowRect(dialog, &own);
    // Only the top left corners are compared. A change of size is handled under WM_SIZE.
    if (frame.left == own.left && frame.top == own.top)
        return;
    placing = 1;
    // With fromFrame set the dialog takes the frame's corner. The two zeros are no size, as
    // SWP_NOSIZE makes the call ignore them.
    if (fromFrame)
        SetWindowPos(dialog, nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        FrameBehindDialog(dialog);
    placing = 0;
}

// Returns the index into Panes, 0 or 1, of the pane that owns the control, or -1 for a control of
// neither pane. Callers must test for -1 before they index Panes with it.
static int PaneOfControl(int id)
{
    for (int p = 0; p < 2; ++p) {
        const Pane& pane = Panes[p];
        if (id == pane.check || id == pane.directoryList || id == pane.fileList || id == pane.statisticsButton ||
            id == pane.formButton)
            return p;
    }
    return -1;
}

static void Command(HWND dialog, int id, int code)
{
    // Worked out once for all branches. Each branch tests pane >= 0 before it reads Panes[pane],
    // so the order of the two conditions must stay.
    int pane = PaneOfControl(id);
    if (id == ID_DRIVE_LIST) {
        if (code == CBN_SELCHANGE)
            ChooseDrive();
    } else if (pane >= 0 && id == Panes[pane].directoryList) {
        // Activation comes before the directory change: it makes this pane's drive the current one
        // when the two panes are on different drives, and EnterDirectoryLine then works from
        // there.
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
            ActivateFromClick(pane, 1);
        if (code == LBN_DBLCLK)
            EnterDirectoryLine(pane);
    } else if (pane >= 0 && id == Panes[pane].fileList) {
        if (code == LBN_SELCHANGE) {
            // ActivatePane clears the other pane's selection, so at most one pane holds selected
            // names once RebuildSelection has read this one.
            ActivateFromClick(pane, 0);
            RebuildSelection(pane);
        } else if (code == LBN_DBLCLK && IsDlgButtonChecked(dialog, Panes[pane].check)) {
            // Opening needs this pane's check mark, so a double-click acts only in the active
            // pane.
            OpenLastSelected(pane, OpenRun);
        }
    } else if (pane >= 0 && id == Panes[pane].check) {
        if (code == BN_CLICKED)
            ActivateFromClick(pane, 0);
    } else if (pane >= 0 && id == Panes[pane].statisticsButton) {
        if (code == BN_CLICKED) {
            ShowStatistics(pane);
            ClearStatusLine();
        }
    } else if (pane >= 0 && id == Panes[pane].formButton) {
        if (code == BN_CLICKED) {
            SwitchListForm(pane);
            ClearStatusLine();
        }
    } else if (id == CMD_DONE) {
        FinishProgram();
    } else if (id == CMD_ABOUT) {
        RunAboutBox(dialog);
    } else if (id == CMD_CONFIRM_FULL || id == CMD_CONFIRM_NONE) {
        SetConfirmMode(id == CMD_CONFIRM_FULL ? ConfirmFull : ConfirmNone);
    } else if (IsToolButton(id) || id == CMD_ASSOCIATE || id == CMD_MENU_BAR) {
        // BN_CLICKED is 0, which is also the code of a menu choice, so a button and a menu item
        // with the same id both get through. Other button notifications are dropped.
        if (code == BN_CLICKED)
            RunToolCommand(id);
    }
}

static void DrawItem(HWND dialog, const DRAWITEMSTRUCT* request)
{
    // Buttons are told apart by control type and share one table. The lists are told apart by id,
    // which decides the kind of line drawn, and an unknown id draws nothing.
    int id = (int)request->CtlID;
    if (request->CtlType == ODT_BUTTON)
        DrawToolButton(request, ProgramInstance, GetDlgItem(dialog, ID_STATUS_LINE), ToolButtons, ToolButtonCount);
    else if (id == ID_DRIVE_LIST)
        DrawListLine(request, DriveListKind);
    else if (id == ID_UPPER_TREE || id == ID_LOWER_TREE)
        DrawListLine(request, TreeListKind);
    else if (id == ID_UPPER_FILES || id == ID_LOWER_FILES)
        DrawListLine(request, FileListKind);
}

// TRUE tells the dialog manager that the message is done, and FALSE leaves it the default
// handling. The colour messages are the exception: their return value is itself the brush to paint
// with.
INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartDialog(dialog);
        return TRUE;
    case WM_MEASUREITEM:
        MeasureListLine((MEASUREITEMSTRUCT*)lParam, dialog);
        return TRUE;
    case WM_DRAWITEM:
        DrawItem(dialog, (const DRAWITEMSTRUCT*)lParam);
        return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // Colour messages can come before StartDialog has made the brush. FALSE then gives the
        // default colours.
        if (FaceBrush == nullptr)
            return FALSE;
        return DialogColours((HDC)wParam, FaceBrush);
    case WM_COMMAND:
        Command(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_MOVE:
        // Sent on by the frame when it moved, or the dialog's own move.
        FollowFrame(dialog, ForwardingFrameMove);
        return TRUE;
    case WM_SIZE:
        // The frame takes the dialog's new size, so that it never shows
        // around a dialog made smaller.
        if (!placing && wParam != SIZE_MINIMIZED && FrameWindow != nullptr && !IsIconic(FrameWindow)) {
            // The guard is needed because placing the frame can send a move back to the dialog.
            placing = 1;
            FrameBehindDialog(dialog);
            placing = 0;
        }
        return TRUE;
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of the command for itself, so they must be masked off
        // before comparing. A drag by the title bar can arrive as 0xF012, which becomes 0xF010,
        // SC_MOVE.
        UINT command = (UINT)(wParam & 0xFFF0);
        if ((command == SC_MOVE || command == SC_MINIMIZE || command == SC_CLOSE) && FrameWindow != nullptr) {
            // The frame carries out the move, minimize or close. The zero result together with
            // TRUE keeps the dialog from doing the same a second time.
            SendMessageA(FrameWindow, WM_SYSCOMMAND, wParam, lParam);
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    }
    // The dialog does not end itself on a close request; it passes the request to the frame.
    case WM_CLOSE:
        if (FrameWindow != nullptr)
            SendMessageA(FrameWindow, WM_CLOSE, 0, 0);
        return TRUE;
    case WM_DESTROY:
        // HandlePaneKey tests this pointer and ignores keys once it is null.
        MainDialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
