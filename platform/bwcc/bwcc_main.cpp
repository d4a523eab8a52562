// Library entry, class registration and the modal dialog call.
#include "platform/bwcc/bwcc.h"
#include "platform/bwcc/bwcc_internal.h"

HINSTANCE BwccInstance = nullptr;

static int classesRegistered = 0;

// CS_GLOBALCLASS: dialog templates of other modules name these classes, and
// the dialog manager only finds a foreign module's class when it is global.
static int RegisterOneClass(const char* name, WNDPROC proc, int extraBytes, UINT style)
{
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS | style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = BwccInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (RegisterClassA(&wc))
        return 1;
    // Already there (a second call from the same process) is success too.
    WNDCLASSA existing;
    return GetClassInfoA(BwccInstance, name, &existing) ? 1 : 0;
}

extern "C" int WINAPI BorStartUp(void)
{
    if (classesRegistered)
        return 1;
    if (BwccInstance == nullptr)
        BwccInstance = GetModuleHandleA("bwcc.dll");
    int ok = RegisterOneClass(BOR_SHADE_CLASS, BorShadeProc, sizeof(LONG_PTR), 0);
    ok &= RegisterOneClass(BOR_STATIC_CLASS, BorStaticProc, sizeof(LONG_PTR), 0);
    ok &= RegisterOneClass(BOR_CHECK_CLASS, BorCheckProc, 3 * sizeof(LONG_PTR), CS_DBLCLKS);
    classesRegistered = ok;
    return 1;
}

extern "C" INT_PTR WINAPI BorModalDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc)
{
    BorStartUp();
    return DialogBoxParamA(instance, templateName, owner, dialogProc, 0);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        BwccInstance = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
