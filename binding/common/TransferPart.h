// One running part of a bulk transfer (or the whole transfer where a family moves it as one list):
// the image's transfer-running flag while it runs, the selection rule, the stop check after each
// step with its progress step, and the result.
//
// A part stops when more than kMaxReadFailures consecutive register reads went unanswered
// (ReadFailureCount): it posts the transfer failure line, hides the progress bar, drops the
// requests not yet sent (those sent keep their replies) and runs no step any more; its result is
// then false. The next part of the same transfer stops again at its first check while the count
// stays high, so every remaining part reports its own failure. A step failure line the part has
// posted once (the same setting of each motion area of a mode) is not posted again while it runs.
#pragma once

#include "session/ConfigImage.h"

#include <functional>

class CProgressNotifier;

// Ends a bulk transfer stopped after too many unanswered reads: the failure line of its
// direction, the progress bar hidden, the device queues emptied, the transfer-running flag down.
// Always false, the stopped transfer's result.
bool StopBulkTransfer(CConfigImage& image, CProgressNotifier& progress, bool upload);

class CTransferPart
{
public:
    // A part stops after more than this many consecutive reads without a reply.
    static constexpr int kMaxReadFailures = 5;

    CTransferPart(CConfigImage& image, CProgressNotifier& progress, bool all, bool upload);

    bool Upload() const { return m_upload; }
    bool Stopped() const { return m_stopped; }

    // Whether a setting of this Select flag (of this 32-bit one) runs: the image's one rule
    // (CConfigImage::TransferTakes): all run when all are asked for, but an upload never sends
    // what the loaded file did not hold. takes: the connected model takes the setting (its step's
    // own checks let it run); only such a setting is named as one the file lacked.
    bool Selected(int flag, bool takes = true) const;
    bool Selected32(int byteIndex, bool takes = true) const;

    // One step of the transfer: runs when selected (as Selected answers), then the stop check.
    // False once the part has stopped.
    bool Step(bool selected, const std::function<bool()>& step);
    // A step without stop check and progress step, when selected.
    void Unchecked(bool selected, const std::function<bool()>& step);
    // The stop check and the progress step; false once the part has stopped.
    bool Check();

    // Clears the transfer-running flag; the logical AND of the steps run, false after a stop.
    bool Finish();

private:
    CConfigImage& m_image;
    CProgressNotifier& m_progress;
    bool m_all;
    bool m_upload;
    bool m_ok = true;
    bool m_stopped = false;
    CConfigImage::RepeatedFailuresSaidOnce m_failuresSaidOnce;
};
