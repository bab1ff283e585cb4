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

// The skinned window as the user sees it: the skin's frame and caption around the window's client
// area.
inline QImage ShotOfSkinnedWindow(HWND hwnd)
{
    CKLTStyleWindowHook* skin = KLTFindSkin(hwnd);
    QWidget* client = GetWindowWidget(hwnd);
    if (!skin || !client)
        return {};
    const CRect frame = skin->GetFrameRect();
    QImage image(frame.Width(), frame.Height(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        HDC h = CreatePainterDC(&painter);
        skin->PaintNonClient(CDC::FromHandle(h));
        DeleteDC(h);
        const CRect in = skin->GetInsets();
        painter.drawImage(in.left, in.top, client->grab().toImage());
    }
    return image;
}

inline COLORREF PixelRef(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
