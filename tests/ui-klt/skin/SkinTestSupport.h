// Helpers of the skin and message dialog tests: pumping, and pictures of skinned windows.
#pragma once

#include "platform/win/Dialog.h"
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
