// Requests for the modeless message dialog. Until the main dialog exists, a request is recorded
// (so the shell, and tests, can see what would have been shown) and announced to the application
// thread as WM_APP_MESSAGE_DIALOG with the request's sequence number in wParam and the message
// caption id in lParam; the shell's handler fetches the request by its number and shows it.
#pragma once

#include "device-link/AppMessages.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <vector>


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

// Records a message dialog request. When the user-interface library installed its factory and the
// call runs on the application thread with a live owner window, the dialog opens at once and is
// returned; otherwise the request is announced to the application thread (see above) and nullptr
// is returned. The caller does not wait for the answer either way.
void* CreateMessageDialog(void* parent, int kind, int buttons, UINT captionId, const CString& text, int callerTag);

// Builds and shows the real dialog (owner window, kind, buttons, caption id, text, tag); nullptr
// when it cannot (no owner window, not the application thread). Installed by the user-interface
// library; nullptr removes it.
using MessageDialogFactory = void* (*)(void* parent, int kind, int buttons, UINT captionId, const CString& text,
                                       int callerTag);
void SetMessageDialogFactory(MessageDialogFactory factory);
// Opens the dialog of a recorded request through the factory (the handler of
// WM_APP_MESSAGE_DIALOG calls it with wParam); nullptr when the request or the factory is gone.
void* OpenRecordedMessageDialog(int sequence);

// The requests made so far, oldest first (at most the newest 100 are kept).
std::vector<MessageDialogRequest> RecordedMessageDialogs();
bool FindMessageDialogRequest(int sequence, MessageDialogRequest& out);
void ClearRecordedMessageDialogs();
