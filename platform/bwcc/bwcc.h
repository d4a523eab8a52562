// The custom control library as the programs see it: two calls imported by
// ordinal and the class names and styles used in dialog templates.
#pragma once

#include <windows.h>

#define BOR_SHADE_CLASS "BorShade"
#define BOR_STATIC_CLASS "BorStatic"
#define BOR_CHECK_CLASS "BorCheck"

// BorShade styles: the low nibble picks the kind, 0x8000 a deeper bevel.
#define SHADE_PANEL 0x0001
#define SHADE_HDIP 0x0002
#define SHADE_VDIP 0x0003
#define SHADE_KIND_MASK 0x000F
#define SHADE_DEEP 0x8000

extern "C" {
// Registers the control classes; safe to call more than once. Returns 1.
int WINAPI BorStartUp(void);
// Runs a dialog template modally, as DialogBox does.
INT_PTR WINAPI BorModalDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
}
