// ZRV_ScrollWindowBase: a message hook that gives a window scrolling by mouse wheel and by the
// Page Up and Page Down keys; a subclass does the scrolling. Wheel turns add up until they make a
// whole step of 120 units (three turns of 40 give one step). Application thread only.
#pragma once

#include "ui-klt/core/MsgHook.h"

class ZRV_ScrollWindowBase : public CMsgHook
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    ~ZRV_ScrollWindowBase() override;

    // count > 0 scrolls towards the start, < 0 towards the end (wheel steps), in the subclass's
    // units; GetPageSize is the count of one page.
    virtual void ScrollUp(int count) = 0;
    virtual void ScrollDown(int count) = 0;
    virtual int GetPageSize() = 0;

    // Hooks the window to scroll (the two values are not used).
    virtual void Attach(CWnd* window, int unused = 0);
    virtual void OnDestroyWindow() {}

    int GetWheelAccumulator() const { return m_wheel; }

protected:
    CWnd* m_pWindow = nullptr;
    int m_wheel = 0;
};
