// The client side of a DDE conversation: one invisible window per
// conversation, which finds its server when it is created (starting the
// server program once when nobody answers), forwards execute commands and
// waits for their acknowledgement, and ends the conversation when it is
// destroyed.
#include "winsetup/wvsetup.h"

#include <dde.h>

#include <cstring>

const char DdeClientClass[] = "DDEClient";

namespace {

// An execute that is never answered must not hold the installation up for
// ever: after this long it counts as refused.
constexpr DWORD executeTimeoutMs = 30000;
// How long a server may take to answer our terminate.
constexpr DWORD terminateTimeoutMs = 3000;

// Set while an initiate is broadcast: acknowledgements that arrive then
// are servers answering it.
bool Initiating = false;

HWND ServerOf(HWND client) { return reinterpret_cast<HWND>(GetWindowLongPtrA(client, 0)); }
void SetServer(HWND client, HWND server) { SetWindowLongPtrA(client, 0, reinterpret_cast<LONG_PTR>(server)); }

// Broadcasts the initiate; true when a server answered.
bool Initiate(HWND client, ATOM application, ATOM topic) {
    Initiating = true;
    SendMessageA(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client), MAKELPARAM(application, topic));
    Initiating = false;
    return ServerOf(client) != nullptr;
}

// Waits for a posted DDE message from `from`, other DDE messages going to
// the window procedure meanwhile. 1 with the message, 0 after the time.
int WaitForPosted(HWND client, UINT wanted, HWND from, DWORD timeoutMs, MSG* got) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, client, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
            if (msg.message == wanted && reinterpret_cast<HWND>(msg.wParam) == from) {
                *got = msg;
                return 1;
            }
            DispatchMessageA(&msg);
            // The server went away while we waited (its terminate was
            // answered by the window procedure).
            if (wanted != WM_DDE_TERMINATE && ServerOf(client) != from) return 0;
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return 0;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_POSTMESSAGE | QS_SENDMESSAGE);
    }
}

LRESULT Create(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!DefWindowProcA(window, message, wParam, lParam)) return FALSE;
    SetServer(window, nullptr);
    const ATOM* atoms = static_cast<const ATOM*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (Initiate(window, atoms[0], atoms[1])) return TRUE;
    // Nobody answered: start the server program by its name, once.
    char name[64];
    if (GlobalGetAtomNameA(atoms[0], name, sizeof name) > 0) WinExec(name, SW_RESTORE);
    if (Initiate(window, atoms[0], atoms[1])) return TRUE;
    // Without a conversation there is no window: CreateWindow fails.
    return FALSE;
}

void Acknowledged(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND sender = reinterpret_cast<HWND>(wParam);
    if (!Initiating) return;
    // The server made these atoms for us.
    GlobalDeleteAtom(LOWORD(lParam));
    GlobalDeleteAtom(HIWORD(lParam));
    if (ServerOf(window) == nullptr) {
        SetServer(window, sender);
    } else if (sender != ServerOf(window)) {
        PostMessageA(sender, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(window), 0);
    }
}

void DataArrived(HWND window, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) == ServerOf(window)) return;
    UINT_PTR data = 0, item = 0;
    if (UnpackDDElParam(WM_DDE_DATA, lParam, &data, &item)) {
        if (data != 0) GlobalFree(reinterpret_cast<HGLOBAL>(data));
        GlobalDeleteAtom(static_cast<ATOM>(item));
    }
    FreeDDElParam(WM_DDE_DATA, lParam);
}

void Terminated(HWND window, WPARAM wParam) {
    HWND server = ServerOf(window);
    // Only our own server ends the conversation; the answer of a server we
    // turned away is the end of its own.
    if (server == nullptr || reinterpret_cast<HWND>(wParam) != server) return;
    PostMessageA(server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(window), 0);
    SetServer(window, nullptr);
}

LRESULT Execute(HWND window, LPARAM commands) {
    HWND server = ServerOf(window);
    if (server == nullptr) return 0;
    LPARAM packed = PackDDElParam(WM_DDE_EXECUTE, 0, static_cast<UINT_PTR>(commands));
    if (!PostMessageA(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(window), packed)) {
        FreeDDElParam(WM_DDE_EXECUTE, packed);
        return 0;
    }
    MSG ack;
    if (!WaitForPosted(window, WM_DDE_ACK, server, executeTimeoutMs, &ack)) return 0;
    UINT_PTR status = 0, block = 0;
    UnpackDDElParam(WM_DDE_ACK, ack.lParam, &status, &block);
    FreeDDElParam(WM_DDE_ACK, ack.lParam);
    return (status & 0x8000) != 0 ? 1 : 0;
}

void Destroyed(HWND window) {
    HWND server = ServerOf(window);
    if (server == nullptr) return;
    PostMessageA(server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(window), 0);
    SetServer(window, nullptr);
    MSG answer;
    WaitForPosted(window, WM_DDE_TERMINATE, server, terminateTimeoutMs, &answer);
}

}  // namespace

LRESULT CALLBACK DDECLIENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return Create(window, message, wParam, lParam);
    case WM_DDE_ACK:
        Acknowledged(window, wParam, lParam);
        return 0;
    case WM_DDE_DATA:
        DataArrived(window, wParam, lParam);
        return 0;
    case WM_DDE_TERMINATE:
        Terminated(window, wParam);
        return 0;
    case WM_DDE_EXECUTE:
        return Execute(window, lParam);
    case WM_DESTROY:
        Destroyed(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int RegisterDdeClient(HINSTANCE instance) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DDECLIENTWNDPROC;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.lpszClassName = DdeClientClass;
    return RegisterClassA(&wc) != 0 ? 1 : 0;
}

int SendCommand(HWND client, const char* command) {
    size_t length = std::strlen(command);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 1);
    if (block == nullptr) return 0;
    char* text = static_cast<char*>(GlobalLock(block));
    if (text == nullptr) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(text, command, length + 1);
    GlobalUnlock(block);
    int acknowledged = static_cast<int>(SendMessageA(client, WM_DDE_EXECUTE, 0, reinterpret_cast<LPARAM>(block)));
    GlobalFree(block);
    return acknowledged;
}
