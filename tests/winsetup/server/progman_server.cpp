// progman.exe: a Program Manager for the tests. It answers the DDE initiate
// for "PROGMAN"/"PROGMAN", acknowledges execute commands and records each
// step in progman.log in its own directory, one line each:
//
//   LABEL ready                        the window is up
//   LABEL initiate                     it answered an initiate
//   LABEL execute TEXT ack|refused     a command and the answer it got
//   LABEL terminate                    the client ended the conversation
//   LABEL end session                  Windows is ending
//
// LABEL is the first command-line word, or "started" without one (when
// the installer started it itself). progman.ini in the same directory may
// say which command of this instance to refuse:
//
//   [Server]
//   Refuse=2            the second execute is answered "not acknowledged"
//   Answer=0            no initiate is answered at all
#include <windows.h>

#include <dde.h>

#include <cstdio>
#include <cstring>

namespace {

char Label[64] = "started";
char LogPath[MAX_PATH + 16];
int RefuseNumber = 0;
int AnswerInitiate = 1;
int ExecuteCount = 0;

void Record(const char* format, const char* text) {
    HANDLE log = CreateFileA(LogPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    char line[1200];
    int n = std::snprintf(line, sizeof line - 2, format, Label, text);
    if (n < 0) n = 0;
    if (n > static_cast<int>(sizeof line) - 2) n = sizeof line - 2;
    line[n++] = '\n';
    DWORD written = 0;
    WriteFile(log, line, static_cast<DWORD>(n), &written, nullptr);
    CloseHandle(log);
}

bool IsProgman(ATOM atom) {
    if (atom == 0) return true;  // any application or topic
    char name[64];
    return GlobalGetAtomNameA(atom, name, sizeof name) > 0 && lstrcmpiA(name, "PROGMAN") == 0;
}

void Initiate(HWND window, WPARAM wParam, LPARAM lParam) {
    if (!AnswerInitiate || !IsProgman(LOWORD(lParam)) || !IsProgman(HIWORD(lParam))) return;
    Record("%s initiate%s", "");
    ATOM application = GlobalAddAtomA("PROGMAN");
    ATOM topic = GlobalAddAtomA("PROGMAN");
    SendMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(application, topic));
}

void Execute(HWND window, WPARAM wParam, LPARAM lParam) {
    HGLOBAL commands = reinterpret_cast<HGLOBAL>(lParam);
    char text[1024] = "";
    const char* locked = static_cast<const char*>(GlobalLock(commands));
    if (locked != nullptr) {
        lstrcpynA(text, locked, sizeof text);
        GlobalUnlock(commands);
    }
    ExecuteCount++;
    bool refuse = ExecuteCount == RefuseNumber;
    Record(refuse ? "%s execute %s refused" : "%s execute %s ack", text);
    WORD status = refuse ? 0 : 0x8000;
    PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(window),
                 PackDDElParam(WM_DDE_ACK, status, reinterpret_cast<UINT_PTR>(commands)));
}

LRESULT CALLBACK ServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DDE_INITIATE:
        Initiate(window, wParam, lParam);
        return 0;
    case WM_DDE_EXECUTE:
        Execute(window, wParam, lParam);
        return 0;
    case WM_DDE_TERMINATE:
        Record("%s terminate%s", "");
        PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(window), 0);
        return 0;
    case WM_ENDSESSION:
        if (wParam) Record("%s end session%s", "");
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void ReadSettings() {
    char directory[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, directory, MAX_PATH);
    directory[length < MAX_PATH ? length : MAX_PATH] = 0;
    char* slash = std::strrchr(directory, '\\');
    if (slash != nullptr) slash[1] = 0;
    char ini[MAX_PATH + 16];
    std::snprintf(ini, sizeof ini, "%sprogman.ini", directory);
    std::snprintf(LogPath, sizeof LogPath, "%sprogman.log", directory);
    RefuseNumber = static_cast<int>(GetPrivateProfileIntA("Server", "Refuse", 0, ini));
    AnswerInitiate = static_cast<int>(GetPrivateProfileIntA("Server", "Answer", 1, ini));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    if (commandLine != nullptr && commandLine[0] != 0) lstrcpynA(Label, commandLine, sizeof Label);
    ReadSettings();
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = ServerProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "Progman";
    if (!RegisterClassA(&wc)) return 1;
    HWND window = CreateWindowA("Progman", "Program Manager", WS_OVERLAPPEDWINDOW, 40, 40, 320, 200, nullptr, nullptr,
                                instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, show);
    Record("%s ready%s", "");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
