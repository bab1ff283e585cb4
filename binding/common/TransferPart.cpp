/*
 * Runs the steps of a bulk transfer and folds their results into m_ok. The constructor raises the
 * image's running flag, which also holds back StepNoticeDue, until Finish or StopBulkTransfer
 * lowers it. Once m_stopped is set, no further step is called.
 */
#include "binding/common/TransferPart.h"

#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

CTransferPart::CTransferPart(CConfigImage& image, CProgressNotifier& progress, bool all, bool upload)
    : m_image(image), m_progress(progress), m_all(all), m_upload(upload)
{
    m_image.m_bBulkTransferRunning = 1;
}

bool CTransferPart::Selected(int flag, bool takes) const { return m_image.TransferTakes(flag, m_all, m_upload, takes); }

bool CTransferPart::Selected32(int byteIndex, bool takes) const
{
    return m_image.TransferTakes32(byteIndex, m_all, m_upload, takes);
}

bool CTransferPart::Step(bool selected, const std::function<bool()>& step)
{
    if (m_stopped)
        return false;
    // step() stands before m_ok so that it still runs after an earlier failure; the reverse order
    // would short-circuit and skip it.
    if (selected)
        m_ok = step() && m_ok;
    return Check();
}

void CTransferPart::Unchecked(bool selected, const std::function<bool()>& step)
{
    if (!m_stopped && selected)
        m_ok = step() && m_ok;
}

bool StopBulkTransfer(CConfigImage& image, CProgressNotifier& progress, bool upload)
{
    image.ReportTransferFailure(upload);
    progress.Show(false);
    if (CDeviceSession* s = image.GetSession())
        s->FlushQueues();
    image.m_bBulkTransferRunning = 0;
    return false;
}

bool CTransferPart::Check()
{
    // A check after the stop returns here, so one part ends the transfer only once.
    if (m_stopped)
        return false;
    if (m_image.Services().ReadFailuresAbove(kMaxReadFailures)) {
        m_stopped = true;
        return StopBulkTransfer(m_image, m_progress, m_upload);
    }
    m_progress.Step();
    return true;
}

bool CTransferPart::Finish()
{
    m_image.m_bBulkTransferRunning = 0;
    return !m_stopped && m_ok;
}
