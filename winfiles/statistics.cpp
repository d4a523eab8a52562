// The statistics box and the switch between the short and long list forms.
#include "winfiles/wvesk.h"

#include <cstdio>
#include <cstring>

// Sizes are read from the disk at the time of the call. A name whose path does not fit, that
// cannot be found or that is a directory adds nothing to the sum.
static int32_t SelectedBytes(const Pane& pane)
{
    char directory[ListPathSize];
    GetDlgItemTextA(MainDialog, pane.pathLine, directory, sizeof directory);
    int32_t sum = 0;
    for (int i = 0; i < pane.selection.count; ++i) {
        char path[ListPathSize + SelectionNameSize];
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!JoinPath(directory, pane.selection.names[i], path, sizeof path))
            continue;
        if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // The high half is widened before the shift, or its bits would be lost. A high part of 1
        // stands for 4294967296 bytes, which AddBytes holds at its limit.
        sum = AddBytes(sum, ((int64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow);
    }
    return sum;
}

void ShowStatistics(int p)
{
    Pane& pane = Panes[p];
    char selection[256] = "";
    // Only the active pane gets the selection part. For the other pane the string stays empty and
    // the box shows the directory statistics alone.
    if (p == ActivePane())
        SelectionStatisticsText(pane.selection.count, SelectedBytes(pane), selection, sizeof selection);

    DirectorySummary summary;
    SummaryTexts texts;
    // Summarized anew each time, so the box reflects the directory as it is now. The stored texts
    // of both panes are cleared again below.
    SummarizeDirectory(pane.path, pane.path[0], &summary, &texts);
    lstrcpynA(pane.statistics, texts.statistics, sizeof pane.statistics);

    static char text[StatisticsSize + sizeof selection];
    snprintf(text, sizeof text, "%s%s", pane.statistics, selection);
    MessageBoxA(MainDialog, text, "File System Statistics", MB_OK);
    ClearStatusLine();
    Panes[UpperPane].statistics[0] = 0;
    Panes[LowerPane].statistics[0] = 0;
}

void SwitchListForm(int p)
{
    Pane& pane = Panes[p];
    // The form is switched first, as the column width and the filling below both depend on it.
    pane.form = pane.form == ShortForm ? LongForm : ShortForm;
    HWND files = GetDlgItem(MainDialog, pane.fileList);
    // With a list 300 pixels wide, the short form gets columns of 100, three side by side, and the
    // long form a single one of 300.
    SendMessageA(files, LB_SETCOLUMNWIDTH, pane.form == ShortForm ? FileListWidth / 3 : FileListWidth, 0);
    FillFileList(files, GetDlgItem(MainDialog, ID_SCRATCH_LIST), pane.path, pane.form);
    FitFileListFont(p);
    // Refilling removes the marks from the lines, so the count must follow. The directory list is
    // not touched.
    SelectionEmpty(&pane.selection);
}
