// Running a search into the results list: started by Start (or Enter in
// the pattern field), carried on in slices between messages, ended by its
// last directory, a full list, Clear, Done or another Start.
#include "winfind/search_logic.h"
#include "winfind/wseekr.h"

#include <cstdio>
#include <cstring>

// A slice of searching between two looks at the message queue.
static const DWORD SliceMilliseconds = 15;

static HWND Results(void)
{
    return GetDlgItem(FinderDialog, ID_FIND_RESULTS);
}

static void ShowCount(void)
{
    char text[16];
    FoundCountText(Search.found, text, sizeof text);
    SetDlgItemTextA(FinderDialog, ID_FIND_COUNT, text);
}

void ClearStatusLine(void)
{
    char blanks[68];
    memset(blanks, ' ', 67);
    blanks[67] = 0;
    SetDlgItemTextA(FinderDialog, ID_FIND_STATUS, blanks);
}

void ClearResults(void)
{
    HWND results = Results();
    SendMessageA(results, LB_RESETCONTENT, 0, 0);
    SendMessageA(results, LB_SETHORIZONTALEXTENT, 0, 0);
    UpdateWindow(results);
    Search.found = 0;
    Search.longestHit = 0;
    ShowCount();
    ClearStatusLine();
}

void StartSearch(void)
{
    StopSearch();
    char pattern[PatternSize];
    GetDlgItemTextA(FinderDialog, ID_FIND_PATTERN, pattern, sizeof pattern);
    ClearResults();
    SendMessageA(Results(), WM_SETREDRAW, FALSE, 0);
    char root[StartFromSize];
    SearchRoot(Search.startFrom, Search.driveText[0], root, sizeof root);
    SearchStart(&Walker, root, pattern, Search.includeSubdirectories);
    Search.searching = 1;
    // Cleared again when the search ends.
    SetDlgItemTextA(FinderDialog, ID_FIND_STATUS, "Searching...");
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
}

static void EndSearch(void)
{
    Search.searching = 0;
    SearchStop(&Walker);
    HWND results = Results();
    SendMessageA(results, WM_SETREDRAW, TRUE, 0);
    if (Search.longestHit > 0) {
        HDC dc = GetDC(results);
        HGDIOBJ old = SelectObject(dc, HelvFont);
        SIZE size = {};
        GetTextExtentPoint32A(dc, Search.longestText, (int)Search.longestHit, &size);
        SelectObject(dc, old);
        ReleaseDC(results, dc);
        SendMessageA(results, LB_SETHORIZONTALEXTENT, size.cx + 8, 0);
    }
    InvalidateRect(results, nullptr, TRUE);
    SendMessageA(results, LB_SETTOPINDEX, 0, 0);
    ShowCount();
    UpdateWindow(results);
    ClearStatusLine();
    POINT p;
    GetCursorPos(&p);
    SetCursorPos(p.x, p.y); // the arrow comes back without waiting for a move
}

void ContinueSearch(void)
{
    DWORD start = GetTickCount();
    HWND results = Results();
    char hit[LongPathSize];
    do {
        for (int n = 0; n < 64; ++n) {
            int step = SearchStep(&Walker, hit, sizeof hit);
            if (step < 0) {
                EndSearch();
                return;
            }
            if (step == 0)
                continue;
            LRESULT added = SendMessageA(results, LB_ADDSTRING, 0, (LPARAM)hit);
            if (added == LB_ERR || added == LB_ERRSPACE) {
                // A full list ends the search; what it holds stays.
                EndSearch();
                return;
            }
            ++Search.found;
            size_t length = strlen(hit);
            if (length > Search.longestHit) {
                Search.longestHit = length;
                memcpy(Search.longestText, hit, length + 1);
            }
        }
    } while (GetTickCount() - start < SliceMilliseconds);
    ShowCount();
}

void StopSearch(void)
{
    if (Search.searching)
        EndSearch();
}

void OpenHit(void)
{
    HWND results = Results();
    LRESULT line = SendMessageA(results, LB_GETCURSEL, 0, 0);
    if (line < 0 || SendMessageA(results, LB_GETTEXTLEN, line, 0) >= LongPathSize)
        return;
    char path[LongPathSize];
    SendMessageA(results, LB_GETTEXT, line, (LPARAM)path);
    // A hit without a drive is on the current drive; one that cannot be
    // started shows nothing.
    OpenItem(path, "", OpenRun);
}
