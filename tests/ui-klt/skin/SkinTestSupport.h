// Helpers of the skin and message dialog tests: pumping, and pictures of skinned windows.
#pragma once

#include "platform/win/Dialog.h"
#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/skin/KLTStyleWindowHook.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>

// Pumps until pred holds (at most steps pump steps that did something).
inline bool PumpUntil(const std::function<bool()>& pred, int steps = 200)
{
    for (int i = 0; i < steps && !pred(); ++i) {
        MSG msg;
        if (::PeekMessage(&msg, PM_NOREMOVE))
            PumpOneMessage();
        else
            QCoreApplication::processEvents();
    }
    return pred();
}

// The window as the user sees it: the frame widget with the skin's non-client area painted by the
// window itself, and the client area inside it.
inline QImage ShotOfSkinnedWindow(HWND hwnd)
{
    QWidget* outer = GetWindowOuterWidget(hwnd);
    return outer ? outer->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// The window rectangle, in screen coordinates.
inline CRect WindowRectOf(HWND hwnd)
{
    CRect r;
    ::GetWindowRect(hwnd, &r);
    return r;
}

inline COLORREF PixelRef(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline constexpr UINT kPlainTemplate = 9701;
inline constexpr UINT kBoxesTemplate = 9702;

// Two styled dialog templates: a plain one (caption, system menu, border) and one with the
// minimise and maximise boxes and a sizing frame.
inline void RegisterSkinTestTemplates()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    DialogTemplate t;
    t.id = kPlainTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER | DS_MODALFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 90;
    t.caption = "Styled dialog";
    t.fontName = "MS Sans Serif";
    DialogControlTemplate label{"Static", "Device name:", 1001, WS_CHILD | WS_VISIBLE, 0, 10, 12, 60, 10};
    DialogControlTemplate edit{"Edit", "Dome 7", 1002, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 75, 10, 110, 14};
    DialogControlTemplate ok{"Button", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 1, 0, 70, 60, 60, 16};
    t.controls = {label, edit, ok};
    RegisterDialogTemplate(t);
    t.id = kBoxesTemplate;
    t.style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
    RegisterDialogTemplate(t);
}

// A styled dialog that counts Cancel (the close button) and can end itself at once.
class TestDialog : public CKLTDialog
{
public:
    explicit TestDialog(UINT id, CWnd* parent = nullptr, bool endAtOnce = false)
        : CKLTDialog(id, parent), m_endAtOnce(endAtOnce)
    {
    }
    BOOL OnInitDialog() override
    {
        CKLTDialog::OnInitDialog();
        if (m_endAtOnce)
            ::PostMessage(m_hWnd, WM_KLT_END_DIALOG, 0, 0);
        return TRUE;
    }
    void OnCancel() override { ++cancels; }
    int cancels = 0;
    bool m_endAtOnce;
};
