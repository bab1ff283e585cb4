// A control of a dialog template built in a test: a visible child of the dialog.
#pragma once

#include "platform/res/DialogTemplate.h"
#include "platform/win/WinDefs.h"

namespace testsupport {

inline DialogControlTemplate Control(const char* cls, const char* text, int id, DWORD style, int x, int y, int cx,
                                     int cy)
{
    DialogControlTemplate c;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.style = style | WS_CHILD | WS_VISIBLE;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

} // namespace testsupport
