// Shared inside bwcc.dll: the window procedures of the three classes and
// the small painting helpers they have in common.
#pragma once

#include <windows.h>

extern HINSTANCE BwccInstance;

LRESULT CALLBACK BorShadeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK BorStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK BorCheckProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One-pixel frame: topLeft on the upper and left edges, bottomRight on the others.
void PaintFrame(HDC dc, const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
// Asks the parent for the brush and colours of a control (WM_CTLCOLOR...),
// falling back to the button face when the parent gives none.
HBRUSH ParentColours(HWND window, HDC dc, UINT colourMessage);
// Font set with WM_SETFONT, kept in the window's extra bytes at `slot`.
HFONT SelectControlFont(HWND window, HDC dc, int slot);
