// Device contexts of a window: CPaintDC inside WM_PAINT, CClientDC elsewhere, CWindowDC for the
// whole window. Qt paints a window only within its paint event, so outside one a client or window
// DC draws into a scratch bitmap and asks for a repaint instead; the window's WM_PAINT (or
// WM_NCPAINT) then draws the current state.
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

// Window coordinates, the non-client area included.
class CWindowDC : public CDC
{
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
    bool m_scratch = false;
};
