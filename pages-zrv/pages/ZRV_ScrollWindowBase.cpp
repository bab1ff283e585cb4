/*
 * Turns wheel and page-key messages of a hooked window into calls of the subclass's scroll
 * methods. Messages handled here return 0; the rest go on to the default handling.
 */
#include "pages-zrv/pages/ZRV_ScrollWindowBase.h"

#include "platform/win/Window.h"

#include <cstdlib>

ZRV_ScrollWindowBase::~ZRV_ScrollWindowBase() = default;

void ZRV_ScrollWindowBase::Attach(CWnd* window, int)
{
    m_pWindow = window;
    HookWindow(window);
}

LRESULT ZRV_ScrollWindowBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEWHEEL:
        // The high word is a signed turn; the cast keeps backward turns negative.
        m_wheel += short(HIWORD(wParam));
        if (std::abs(m_wheel) >= 120) {
            ScrollUp(m_wheel / 120);
            m_wheel = 0;
        }
        return 0;
    case WM_KEYDOWN:
        // The page keys by their key codes: as characters the same codes are '!' and '"',
        // which must not scroll.
        if (wParam == VK_PRIOR) {
            ScrollUp(GetPageSize());
            return 0;
        }
        if (wParam == VK_NEXT) {
            ScrollDown(GetPageSize());
            return 0;
        }
        break;
    // Not consumed: the window's own handling of the message still runs.
    case WM_DESTROY: OnDestroyWindow(); break;
    default: break;
    }
    return Default(message, wParam, lParam);
}
