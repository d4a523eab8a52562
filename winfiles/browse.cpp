// The Browse buttons: the Windows file-open dialog, owned by the main
// dialog and starting in the Source directory.
#include "winfiles/wvesk.h"

#include <commdlg.h>

#include <cstring>

int BrowseForProgram(const char* title, const char* filterText, char* chosen, size_t chosenSize)
{
    // The filter's parts are separated by its last character.
    char filter[128];
    size_t length = strlen(filterText);
    if (length == 0 || length >= sizeof filter)
        return 0;
    memcpy(filter, filterText, length + 1);
    char separator = filter[length - 1];
    for (size_t i = 0; i < length; ++i)
        if (filter[i] == separator)
            filter[i] = 0;

    char directory[ListPathSize];
    GetDlgItemTextA(MainDialog, Panes[ActivePane()].pathLine, directory, sizeof directory);
    char file[256] = "";
    char fileTitle[256] = "";
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = MainDialog;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = sizeof fileTitle;
    request.lpstrInitialDir = directory;
    request.lpstrTitle = title;
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP;
    if (!GetOpenFileNameA(&request))
        return 0;
    // The 8.3 spelling where the path has a blank: a path goes into a
    // command line as one word.
    char shortPath[256];
    const char* path = file;
    if (strchr(file, ' ') != nullptr) {
        DWORD shortLength = GetShortPathNameA(file, shortPath, sizeof shortPath);
        if (shortLength > 0 && shortLength < sizeof shortPath && strchr(shortPath, ' ') == nullptr)
            path = shortPath;
    }
    if (path == file && strchr(file, ' ') != nullptr)
        return QuotedWord(file, chosen, chosenSize);
    if (strlen(path) + 1 > chosenSize)
        return 0;
    memcpy(chosen, path, strlen(path) + 1);
    return 1;
}
