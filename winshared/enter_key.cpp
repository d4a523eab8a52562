// The Enter key of a subclassed edit field: the character is swallowed and
// command 104 goes to the field's dialog, which starts what the field
// holds. Every other message goes to the field's own procedure.
#include "winshared/winshared.h"

static const char OwnProcedure[] = "Vesk.EnterKey.Own";

static LRESULT CALLBACK EnterKeyProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC own = (WNDPROC)GetPropA(field, OwnProcedure);
    if (own == nullptr)
        return DefWindowProcA(field, message, wParam, lParam);
    if (message == WM_GETDLGCODE) {
        // Without this the dialog would take Enter for its default button.
        const MSG* pending = (const MSG*)lParam;
        LRESULT code = CallWindowProcA(own, field, message, wParam, lParam);
        if (pending != nullptr && (pending->message == WM_KEYDOWN || pending->message == WM_CHAR) &&
            pending->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    if (message == WM_CHAR && wParam == '\r') {
        PostMessageA(GetParent(field), WM_COMMAND, EnterKeyCommand, 0);
        return 0;
    }
    return CallWindowProcA(own, field, message, wParam, lParam);
}

void SubclassEnterKey(HWND field)
{
    if (field == nullptr || GetPropA(field, OwnProcedure) != nullptr)
        return;
    WNDPROC own = (WNDPROC)GetWindowLongPtrA(field, GWLP_WNDPROC);
    SetPropA(field, OwnProcedure, (HANDLE)own);
    SetWindowLongPtrA(field, GWLP_WNDPROC, (LONG_PTR)EnterKeyProc);
}

void RestoreEnterKey(HWND field)
{
    if (field == nullptr)
        return;
    WNDPROC own = (WNDPROC)GetPropA(field, OwnProcedure);
    if (own == nullptr)
        return;
    SetWindowLongPtrA(field, GWLP_WNDPROC, (LONG_PTR)own);
    RemovePropA(field, OwnProcedure);
}
