/*
 * Each constructor obtains a window's device context or falls back to a memory DC, and m_scratch
 * records which, so that the destructor picks the matching release call.
 */
#include "platform/win/PaintDC.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    HDC dc = ::BeginPaint(m_hWnd, &m_ps);
    if (!dc) {
        // Not inside a paint event of this window: draw nowhere rather than on a stale painter.
        dc = CreateMemoryDC(nullptr);
        m_scratch = true;
    }
    Attach(dc);
}

CPaintDC::~CPaintDC()
{
    // The handle leaves the base object before it is released below.
    HDC dc = Detach();
    if (m_scratch)
        ::DeleteDC(dc);
    else
        ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : CPaintDC(wnd)
{
    // Only drawing lost to a scratch DC needs a repaint; a real paint DC already reached the
    // window.
    if (m_scratch && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) {
        dc = CreateMemoryDC(nullptr);
        m_scratch = true;
        if (::IsWindow(m_hWnd))
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    Attach(dc);
}

CWindowDC::~CWindowDC()
{
    HDC dc = Detach();
    if (m_scratch)
        ::DeleteDC(dc);
    else
        ::ReleaseDC(m_hWnd, dc);
}
