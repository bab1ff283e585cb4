// A memory DC with its own bitmap, for checking pixels after drawing.
#pragma once

#include "platform/gdi/DC.h"

struct Surface
{
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;

    Surface(int w, int h, COLORREF fill = RGB(255, 255, 255), bool mono = false)
    {
        dc.CreateCompatibleDC(nullptr);
        if (mono)
            bitmap.CreateBitmap(w, h, 1, 1, nullptr);
        else
            bitmap.CreateCompatibleBitmap(nullptr, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    ~Surface() { dc.SelectObject(old); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
};
