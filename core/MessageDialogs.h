// Requests for the modeless message dialog. Until the main dialog exists, a request is recorded
// (so the shell, and tests, can see what would have been shown) and announced to the application
// thread with the announcement message it was given (the program's WM_APP_MESSAGE_DIALOG), the
// request's sequence number in wParam and the message caption id in lParam; the shell's handler fetches the request by its number and shows it. The
// application object owns one CMessageDialogs, built with the user-interface library's factory,
// and hands it down with its services.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <deque>
#include <mutex>
#include <vector>

class IAppThread;

// Message dialog kinds and button sets.
constexpr int kMessageDialogError = 2;
constexpr int kMessageButtonsOk = 0;

struct MessageDialogRequest
{
    int sequence = 0;
    void* parent = nullptr;
    int kind = 0;
    int buttons = 0;
    UINT captionId = 0;
    CString text;
    int callerTag = 0;
};

// Builds and shows the real dialog (owner window, kind, buttons, caption id, text, tag); nullptr
// when it cannot (no owner window, not the application thread).
using MessageDialogFactory = void* (*)(void* parent, int kind, int buttons, UINT captionId, const CString& text,
                                       int callerTag);

class CMessageDialogs
{
public:
    // appThread: where requests are announced, with announceMessage (nullptr: nowhere); factory:
    // the real dialog (nullptr: requests are only recorded and announced).
    CMessageDialogs(IAppThread* appThread, MessageDialogFactory factory, UINT announceMessage = 0);

    // Records a message dialog request. With a factory, a call on the application thread with a
    // live owner window opens the dialog at once and returns it; otherwise the request is announced
    // to the application thread (see above) and nullptr is returned. The caller does not wait for
    // the answer either way.
    void* Create(void* parent, int kind, int buttons, UINT captionId, const CString& text, int callerTag);
    // The requests made so far, oldest first (at most the newest 100 are kept).
    std::vector<MessageDialogRequest> Recorded() const;
    bool Find(int sequence, MessageDialogRequest& out) const;
    void Clear();

private:
    IAppThread* const m_appThread;
    const MessageDialogFactory m_factory;
    const UINT m_announceMessage;
    mutable std::mutex m_mutex;
    std::deque<MessageDialogRequest> m_requests;
    int m_nextSequence = 1;
};
