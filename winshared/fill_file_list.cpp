// The file list: the entries of a directory in the order the file system
// gives them, in the short or the long form.
#include "winshared/winshared.h"

void FillFileList(HWND fileList, HWND scratchList, char* path, int form)
{
    if (fileList == nullptr || path == nullptr)
        return;
    char pattern[ListPathSize + 8];
    if (!NormaliseListPath(path, pattern, sizeof pattern))
        return;
    SendMessageA(fileList, WM_SETREDRAW, FALSE, 0);
    SendMessageA(fileList, LB_RESETCONTENT, 0, 0);
    SendMessageA(scratchList, LB_RESETCONTENT, 0, 0);
    SetWindowTextA(fileList, path);

    EntryFind find;
    DirEntry entry;
    if (pattern[0]) {
        for (int more = FindFirstEntry(pattern, AttrDirectory, &find, &entry); more;
             more = FindNextEntry(&find, &entry)) {
            FileLine line;
            if (!FileLineFromEntry(&entry, form, &line))
                continue;
            LRESULT index = SendMessageA(fileList, LB_ADDSTRING, 0, (LPARAM)line.text);
            if (index >= 0)
                SendMessageA(fileList, LB_SETITEMDATA, index, (LPARAM)PackLineData(line.level, line.icon));
        }
    }

    SendMessageA(fileList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(fileList, nullptr, TRUE);
    SendMessageA(fileList, LB_SETTOPINDEX, 0, 0);
}
