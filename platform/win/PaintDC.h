// Device contexts of a window: CPaintDC inside WM_PAINT, CClientDC elsewhere. Qt paints a window
// only within its paint event, so outside one a client DC draws into a scratch bitmap and asks for
// a repaint instead; the window's WM_PAINT then draws the current state.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/win/Wnd.h"

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd = nullptr;
    bool m_scratch = false;
};

class CClientDC : public CPaintDC
{
public:
    explicit CClientDC(CWnd* wnd);
};

class CWindowDC : public CClientDC
{
public:
    explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};
