// The directory list: the path from the root down, then the subdirectories.
#include "winshared/winshared.h"

#include <cstdio>

// The subdirectories of a pattern into the sorted scratch list, as "[name]".
// The platform's own LB_DIR gives long names; the lists keep 8.3 names.
static void ScratchSubdirectories(HWND scratchList, const char* pattern)
{
    EntryFind find;
    DirEntry entry;
    for (int more = FindFirstEntry(pattern, AttrDirectory, &find, &entry); more; more = FindNextEntry(&find, &entry)) {
        // The mask adds directories to the ordinary files and does not exclude the files, so they
        // are dropped here.
        if (!(entry.attrib & AttrDirectory))
            continue;
        // Twelve name characters, two brackets and the terminator make 15.
        char text[EntryNameSize + 2];
        snprintf(text, sizeof text, "[%s]", entry.name);
        LowerText(text);
        SendMessageA(scratchList, LB_ADDSTRING, 0, (LPARAM)text);
    }
}

static void AddTreeLine(HWND list, const TreeLine* line)
{
    LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line->text);
    // The list may place the line anywhere, so the data is attached at the index it returned.
    if (index >= 0)
        SendMessageA(list, LB_SETITEMDATA, index, (LPARAM)PackLineData(line->level, line->icon));
}

static int HasVerticalScrollRange(HWND list)
{
    RECT client;
    GetClientRect(list, &client);
    LRESULT height = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // Twenty lines of 16 pixels need 320, so a client area 300 high scrolls.
    return height > 0 && count * height > client.bottom - client.top;
}

// Fills in two stages: the path lines from the root down, then the subdirectories, sorted by
// passing through scratchList. path is normalised in place, so the caller's buffer changes. A path
// that cannot be normalised leaves both lists as they were.
void FillDirectoryList(HWND directoryList, HWND scratchList, char* path)
{
    if (directoryList == nullptr || path == nullptr)
        return;
    char pattern[ListPathSize + 8];
    if (!NormaliseListPath(path, pattern, sizeof pattern))
        return;
    // Drawing stays off until the list is complete; every way out after this point must turn it on
    // again.
    SendMessageA(directoryList, WM_SETREDRAW, FALSE, 0);
    SendMessageA(directoryList, LB_RESETCONTENT, 0, 0);
    SendMessageA(scratchList, LB_RESETCONTENT, 0, 0);
    SetWindowTextA(directoryList, path);

    // A level takes at least a character and a backslash, so half the path size, 40 lines, is
    // enough.
    TreeLine lines[ListPathSize / 2];
    int depth = BuildPathLines(path, lines, (int)(sizeof lines / sizeof lines[0]));
    for (int i = 0; i < depth; ++i)
        AddTreeLine(directoryList, &lines[i]);

    if (pattern[0])
        ScratchSubdirectories(scratchList, pattern);
    int count = (int)SendMessageA(scratchList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char entry[LineTextSize];
        // The reported length lacks the terminator: 63 characters fit, 64 are passed over.
        if (SendMessageA(scratchList, LB_GETTEXTLEN, i, 0) >= (LRESULT)sizeof entry)
            continue;
        SendMessageA(scratchList, LB_GETTEXT, i, (LPARAM)entry);
        TreeLine line;
        // depth is the number of path lines, which puts subdirectories one level below the listed
        // directory.
        if (SubdirectoryLine(entry, depth, &line))
            AddTreeLine(directoryList, &line);
    }

    SendMessageA(directoryList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(directoryList, nullptr, TRUE);
    if (HasVerticalScrollRange(directoryList))
        SendMessageA(directoryList, LB_SETTOPINDEX, TreeTopIndex(depth), 0);
}
