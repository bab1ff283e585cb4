#pragma once

#include "platform/Clock.h"

#include <QEvent>
#include <QObject>

#include <vector>

namespace testsupport {

// Paint events of the widgets it is installed on, with the program's time of each.
class PaintWatch : public QObject
{
public:
    std::vector<DWORD> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back(GetTickCount());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace testsupport
