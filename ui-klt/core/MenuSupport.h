// Helpers of the menu code and the styled windows: the OS kind (which the drawing details branch
// on), colour arithmetic and the flat menu-bar colour, one symbol of the window-symbol font, a
// window timer on a free id, and the report of a failed system call in a message box.
#pragma once

#include "platform/CString.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinDefs.h"

// OS kinds of the original desktop: 0 Win32s, 1 NT not listed below (and every later version),
// 2 Windows 95, 3 Windows 98, 4 Windows Me, 5 NT 4, 6 Windows 2000, 7 Windows XP.
int KLTOsKindFromVersion(bool nt, int major, int minor);
// This system runs on a later version than all of these: 1.
int KLTQueryOsKind();
// The process-wide OS kind, set once at start-up from KLTQueryOsKind. KLTSetOsKind exists for
// tests of the drawing branches.
int KLTGetOsKind();
void KLTSetOsKind(int kind);

// 86 % of a and 14 % of b per channel.
COLORREF KLTBlendColors(COLORREF a, COLORREF b);
// Each channel scaled by (255 - scale) / 255: 0 leaves the colour, 255 gives black.
COLORREF KLTScaleColor(int scale, COLORREF c);
COLORREF KLTDarkenColorBlue(COLORREF c);
// 0x9C6435 on the XP kind, else 0x8A6550.
COLORREF KLTMenuBarColor();

// One symbol of the window-symbol font ("Marlett": '0' minimise, '1' maximise, '2' restore,
// 'r' close, '3'..'6' arrows, '8' submenu arrow, 'a' check mark, 'h' bullet ...), centred in the
// rectangle shrunk by 2, in the DC's text colour.
void KLTDrawMarlettGlyph(CDC* dc, const RECT* rect, char glyph, BOOL bold);
// The symbol drawn for a glyph of that font (the font itself is not on this system).
QString KLTMarlettSymbol(char glyph);

// A window timer on the first id from 31 to 99 the window does not use; 0 when the handle is no
// window or all of them are in use.
UINT KLTStartFreeTimer(HWND hwnd, UINT elapseMs);

// The report of a failed system call: the text of the thread's last error (GetLastError) in a message box
// captioned "Error" (MessageBox, so tests answer it through SetMessageBoxHook); nothing when no
// error is pending. Without an application object (static initialisation, exit) the text goes to
// the diagnostic output instead of a box.
void KLTReportLastError();
