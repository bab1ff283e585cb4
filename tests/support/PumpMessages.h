#pragma once

#include "platform/Thread.h"
#include "platform/win/Dialog.h"

#include <QCoreApplication>

namespace testsupport {

// Drains this thread's window messages and Qt's events, rounds times over: what a dialog's modal
// loop would have done between the test's steps.
inline void PumpMessages(int rounds = 30)
{
    for (int i = 0; i < rounds; ++i) {
        MSG msg;
        while (::PeekMessage(&msg, PM_NOREMOVE))
            if (!PumpOneMessage())
                break;
        QCoreApplication::processEvents();
    }
    // The test's own steps run outside any message handler: what windows destroyed meanwhile
    // left for deferred deletion goes now, as the program's outermost pump step lets it go.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
