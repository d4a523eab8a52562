// The two panes: refreshing, activation and the selection table.
#include "winfiles/wvesk.h"

#include <cstdio>
#include <cstring>

// The check mark is the only record of which pane is active. When neither box is checked the
// answer is the lower pane.
int ActivePane(void)
{
    return IsDlgButtonChecked(MainDialog, ID_UPPER_CHECK) ? UpperPane : LowerPane;
}

// Lists the pane again from pane.path, which must be set beforehand and must begin with the drive
// letter, as its first character is passed on as the drive.
void RefreshPane(int p)
{
    Pane& pane = Panes[p];
    HWND tree = GetDlgItem(MainDialog, pane.directoryList);
    HWND files = GetDlgItem(MainDialog, pane.fileList);
    HWND scratch = GetDlgItem(MainDialog, ID_SCRATCH_LIST);
    // Painting is off while the lists are emptied and filled, which avoids flicker. Any way out of
    // this function must turn it on again.
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    SendMessageA(files, WM_SETREDRAW, FALSE, 0);
    FillDirectoryList(tree, scratch, pane.path);
    FillFileList(files, scratch, pane.path, pane.form);
    FitFileListFont(p);
    SetDlgItemTextA(MainDialog, pane.pathLine, pane.path);

    DirectorySummary summary;
    SummaryTexts texts;
    SummarizeDirectory(pane.path, pane.path[0], &summary, &texts);
    lstrcpynA(pane.statistics, texts.statistics, sizeof pane.statistics);
    // The layout has no summary fields; these reach them should a layout
    // ever carry them.
    SetDlgItemTextA(MainDialog, pane.summaryLine1, texts.line1);
    SetDlgItemTextA(MainDialog, pane.summaryLine2, texts.line2);

    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    SendMessageA(files, WM_SETREDRAW, TRUE, 0);
    // Turning redraw on does not paint what changed in the meantime, so both lists are
    // invalidated.
    InvalidateRect(tree, nullptr, TRUE);
    InvalidateRect(files, nullptr, TRUE);
    // The refilled list has no selected lines, so the count must go back to 0 with it.
    SelectionEmpty(&pane.selection);
}

// Sets the titles and clears the other pane, but does not set the check mark. The caller does
// that, as ActivateFromClick shows.
void ActivatePane(int p)
{
    const Pane& other = Panes[1 - p];
    // Index -1 applies to every line. LB_SETSEL sends no LBN_SELCHANGE, so the other pane's table
    // has to be emptied by hand.
    SendDlgItemMessageA(MainDialog, other.fileList, LB_SETSEL, FALSE, -1);
    SelectionEmpty(&Panes[1 - p].selection);
    const char* upper = p == UpperPane ? "Source" : "Destination";
    const char* lower = p == UpperPane ? "Destination" : "Source";
    SetDlgItemTextA(MainDialog, ID_UPPER_TITLE, "            ");
    SetDlgItemTextA(MainDialog, ID_UPPER_TITLE, upper);
    SetDlgItemTextA(MainDialog, ID_LOWER_TITLE, "            ");
    SetDlgItemTextA(MainDialog, ID_LOWER_TITLE, lower);
}

void SelectPaneDrive(int p)
{
    // Searching from -1 starts at the top of the list. Selecting this way sends no CBN_SELCHANGE,
    // so ChooseDrive is not called again.
    SendDlgItemMessageA(MainDialog, ID_DRIVE_LIST, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)Panes[p].driveText);
}

void ActivateFromClick(int p, int fromDirectoryList)
{
    Pane& pane = Panes[p];
    CheckRadioButton(MainDialog, ID_UPPER_CHECK, ID_LOWER_CHECK, pane.check);
    ActivatePane(p);
    // With both panes on one drive, the drive list and the current drive already fit, so nothing
    // more is needed.
    if (pane.driveText[0] == Panes[1 - p].driveText[0])
        return;
    // Only a directory-list click changes the process's drive; a click in the file list or on the
    // check box just updates the drive shown. An empty path line leaves pane.path as it was.
    if (fromDirectoryList) {
        char path[ListPathSize];
        if (GetDlgItemTextA(MainDialog, pane.pathLine, path, sizeof path) > 0)
            lstrcpynA(pane.path, path, sizeof pane.path);
        ChangeDrive(pane.driveText[0]);
    }
    SelectPaneDrive(p);
}

void RebuildSelection(int p)
{
    Pane& pane = Panes[p];
    HWND list = GetDlgItem(MainDialog, pane.fileList);
    LRESULT selected = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (selected < 0)
        selected = 0;
    // The whole selection is refused rather than cut short, and slot 0 is forgotten too, so that
    // no later command acts on an old name.
    if (selected > SelectionSlots) {
        SelectionForget(&pane.selection);
        MessageBoxA(MainDialog, "Too many items Selected.", nullptr, MB_OK);
        return;
    }
    // Static because the texts alone take 254 * 133 = 33782 bytes, much for a stack. The contents
    // are valid only during one call.
    static int indices[SelectionSlots];
    static char texts[SelectionSlots][SelectionLineSize];
    static const char* lines[SelectionSlots];
    LRESULT got = SendMessageA(list, LB_GETSELITEMS, SelectionSlots, (LPARAM)indices);
    if (got < 0)
        got = 0;
    for (int i = 0; i < got; ++i) {
        texts[i][0] = 0;
        // A line too long for the buffer leaves an empty text, so each index still has its entry.
        if (SendMessageA(list, LB_GETTEXTLEN, indices[i], 0) < SelectionLineSize)
            SendMessageA(list, LB_GETTEXT, indices[i], (LPARAM)texts[i]);
        lines[i] = texts[i];
    }
    // The list reports the indices in ascending order, which SelectionRebuild relies on to put the
    // last line into slot 0.
    SelectionRebuild(&pane.selection, lines, (int)got);
}
