#include "ui-klt/core/MenuSupport.h"

#include "platform/SystemInfo.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/WindowInternal.h"

#include <QCoreApplication>
#include <QString>


namespace {

// The look the menus and dialogs draw in, for the user-interface thread (where they are drawn).
thread_local int g_osKind = KLTQueryOsKind();

} // namespace

int KLTOsKindFromVersion(bool nt, int major, int minor)
{
    if (!nt && major < 4)
        return 0;
    if (nt) {
        if (major == 4)
            return 5;
        if (major == 5 && minor == 0)
            return 6;
        if (major == 5 && minor == 1)
            return 7;
        return 1;
    }
    if (major == 4 && minor == 10)
        return 3;
    if (major == 4 && minor == 90)
        return 4;
    return 2;
}

int KLTQueryOsKind() { return KLTOsKindFromVersion(true, 10, 0); }

int KLTGetOsKind() { return g_osKind; }

void KLTSetOsKind(int kind) { g_osKind = kind; }

COLORREF KLTBlendColors(COLORREF a, COLORREF b)
{
    auto mix = [](int x, int y) { return MulDiv(86, x, 100) + MulDiv(14, y, 100); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

COLORREF KLTScaleColor(int scale, COLORREF c)
{
    auto s = [scale](int x) { return MulDiv(x, 255 - scale, 255); };
    return RGB(s(GetRValue(c)), s(GetGValue(c)), s(GetBValue(c)));
}

COLORREF KLTDarkenColorBlue(COLORREF c)
{
    return RGB(MulDiv(GetRValue(c), 7, 10), MulDiv(GetGValue(c), 7, 10), MulDiv(GetBValue(c) + 55, 7, 10));
}

COLORREF KLTMenuBarColor() { return g_osKind == 7 ? 0x9C6435 : 0x8A6550; }

QString KLTMarlettSymbol(char glyph)
{
    switch (glyph) {
    case '0': return QString(QChar(0x2582)); // minimise: a bar at the bottom of the box
    case '1': return QString(QChar(0x25A1)); // maximise
    case '2': return QString(QChar(0x2750)); // restore
    case 'r': return QString(QChar(0x2715)); // close
    case '3': return QString(QChar(0x25C0));
    case '4': return QString(QChar(0x25B6));
    case '5': return QString(QChar(0x25B2));
    case '6': return QString(QChar(0x25BC));
    case '7': return QString(QChar(0x25C2));
    case '8': return QString(QChar(0x25B8)); // submenu arrow
    case 'a': return QString(QChar(0x2713)); // check mark
    case 'b': return QString(QChar(0x2714)); // heavy check mark (checked menu items)
    case 'h': return QString(QChar(0x2022)); // bullet
    case 'i': return QString(QChar(0x2219)); // small bullet
    case 'n': return QString(QChar(0x25CF)); // radio dot
    case 'u': return QString(QChar(0x25B4));
    case 't': return QString(QChar(0x25BE));
    default: return QString(QLatin1Char(glyph));
    }
}

void KLTDrawMarlettGlyph(CDC* dc, const RECT* rect, char glyph, BOOL bold)
{
    if (!dc || !rect)
        return;
    CRect r(*rect);
    r.DeflateRect(2, 2);
    CFont font;
    // The symbol font of the original desktop is not here; its symbols come from a font that
    // has them, at the size and weight that font was asked for.
    font.CreateFont(-r.Height(), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                    "DejaVu Sans");
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(CString(KLTMarlettSymbol(glyph)), &r, DT_CENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

UINT KLTStartFreeTimer(HWND hwnd, UINT elapseMs)
{
    if (!::IsWindow(hwnd))
        return 0;
    const WindowObject* wo = winlayer::Get(hwnd);
    for (UINT id = 31; id <= 99; ++id) {
        // An id the window already uses would be taken over, not added: skip it.
        if (wo && wo->timers.count(id))
            continue;
        if (const UINT_PTR result = ::SetTimer(hwnd, id, elapseMs, nullptr))
            return UINT(result);
    }
    return 0;
}

void KLTReportLastError()
{
    const DWORD e = ::GetLastError();
    if (e == 0)
        return;
    CString text = platform::SystemMessageText(e);
    if (text.IsEmpty())
        text.Format("Error message 0x%lx not found", static_cast<unsigned long>(e));
    // Before the application object exists (static initialisation) and after it is gone (exit)
    // no box can be shown: the report goes to the diagnostic output instead.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
        qWarning("Error: %s", text.c_str());
        return;
    }
    ::MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONINFORMATION);
}
