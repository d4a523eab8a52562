// wvsetup: reads wvsetup.inf from its own directory, puts the group and
// items it describes into the Program Manager, says how that went and ends
// Windows, so that control goes back to the DOS installer.
#include "winsetup/setup_description.h"
#include "winsetup/wvsetup.h"
#include "winsetup/wvsetup_ids.h"

#include <windows.h>

#include <cstring>

namespace {

const char Caption[] = "Install";

// The description and where it came from, kept for the whole run.
SetupDescription Description;
char ProgramDirectory[MAX_PATH + 1];
char DescriptionPath[MAX_PATH + 8];

// A string of the table, filled in with the description file's path and a
// line number (texts that have no use for them leave them out).
void Report(HINSTANCE instance, int id, int line) {
    char format[512];
    if (LoadStringA(instance, static_cast<UINT>(id), format, sizeof format) == 0) return;
    char text[1100];
    wsprintfA(text, format, DescriptionPath, line);
    MessageBoxA(nullptr, text, Caption, MB_OK);
}

// The program's own directory (up to and including its last backslash) and
// the description file: the module path with the extension ".INF".
void FindPaths() {
    char module[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    module[length < MAX_PATH ? length : MAX_PATH] = 0;
    char* slash = std::strrchr(module, '\\');
    size_t directoryLength = slash != nullptr ? static_cast<size_t>(slash - module) + 1 : 0;
    std::memcpy(ProgramDirectory, module, directoryLength);
    ProgramDirectory[directoryLength] = 0;
    lstrcpyA(DescriptionPath, module);
    char* dot = std::strrchr(DescriptionPath + directoryLength, '.');
    if (dot != nullptr) *dot = 0;
    lstrcatA(DescriptionPath, ".INF");
}

// 1 with Description filled in; otherwise the problem was shown.
int ReadDescription(HINSTANCE instance) {
    // One byte more than a description may hold tells a longer file.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, maxDescriptionBytes + 1);
    char* text = static_cast<char*>(block);
    if (text == nullptr) {
        Report(instance, IDS_NO_MEMORY, 0);
        return 0;
    }
    HANDLE file = CreateFileA(DescriptionPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        GlobalFree(block);
        Report(instance, IDS_NO_DESCRIPTION, 0);
        return 0;
    }
    DWORD got = 0;
    BOOL read = ReadFile(file, text, maxDescriptionBytes + 1, &got, nullptr);
    CloseHandle(file);
    if (!read) {
        GlobalFree(block);
        Report(instance, IDS_NO_DESCRIPTION, 0);
        return 0;
    }
    SetupProblem problem;
    int ok = ParseDescription(text, got, &Description, &problem) && CheckItemsPlaced(&Description, &problem);
    GlobalFree(block);
    if (!ok) Report(instance, problem.refusal, problem.line);
    return ok;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // One installation at a time.
    HANDLE running = CreateMutexA(nullptr, FALSE, "Vesk wvsetup");
    if (running == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    if (!RegisterDdeClient(instance)) return 0;

    MessageBoxA(nullptr, "Please wait while Orvandel\n       is being installed in Windows.", "Orvandel Install",
                MB_OK);
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    ShowCursor(TRUE);

    FindPaths();
    if (!ReadDescription(instance)) {
        ShowCursor(FALSE);
        SetCursor(previous);
        return 0;
    }
    int done = SetUpProgramManager(instance, &Description, ProgramDirectory);
    Report(instance, done ? IDS_COMPLETED : IDS_NOT_IN_PROGMAN, 0);

    ShowCursor(FALSE);
    SetCursor(previous);
    ExitWindows(0, 0);
    return 0;
}
