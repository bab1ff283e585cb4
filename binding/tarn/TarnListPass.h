// One running Tarn list transfer (shared by the position and mask lists): the transfer-running
// flag while it lives, the selection rule, the result, and the stop check after each element (the
// stop itself is every bulk transfer's, StopBulkTransfer).
#pragma once

#include "binding/common/TransferPart.h"
#include "binding/tarn/TarnListTransfers.h"

#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <cstdint>

class CTarnListTransfers::Pass
{
public:
    Pass(CConfigImage& image, bool upload, bool all)
        : m_image(image), m_progress(image.Services()), m_upload(upload), m_all(all)
    {
        m_image.m_bBulkTransferRunning = 1;
    }
    ~Pass() { m_image.m_bBulkTransferRunning = 0; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    bool Selected(int flag) const { return m_image.TransferTakes(flag, m_all, m_upload); }
    void Add(bool ok) { m_ok = ok && m_ok; }
    bool Ok() const { return m_ok; }

    // After an element: more than five consecutive unanswered reads stop the transfer (failure
    // line of its direction, progress bar hidden, device queues emptied); otherwise the progress
    // bar takes one step. False when the transfer stopped.
    bool Check()
    {
        if (Exceeded()) {
            Stop();
            return false;
        }
        m_progress.Step();
        return true;
    }

    bool Exceeded() const { return CTarnTransfers::ReadFailuresExceeded(m_image.Services()); }

    void Stop() { StopBulkTransfer(m_image, m_progress, m_upload); }

    CProgressNotifier& Progress() { return m_progress; }

private:
    CConfigImage& m_image;
    CProgressNotifier m_progress;
    bool m_upload;
    bool m_all;
    bool m_ok = true;
};
