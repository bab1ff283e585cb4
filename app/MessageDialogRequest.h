// Requests for the modeless message dialog. Until the main dialog exists, a request is recorded
// (so the shell, and tests, can see what would have been shown) and announced to the application
// thread as WM_APP_MESSAGE_DIALOG with the request's sequence number in wParam and the message
// caption id in lParam; the shell's handler fetches the request by its number and shows it.
#pragma once

#include "app/AppMessages.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <vector>

constexpr UINT WM_APP_MESSAGE_DIALOG = WM_USER + 1015;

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

// Records and announces a message dialog; the caller does not wait for it. Returns the dialog,
// which is nullptr while no dialog can be built.
void* CreateMessageDialog(void* parent, int kind, int buttons, UINT captionId, const CString& text, int callerTag);

// The requests made so far, oldest first (at most the newest 100 are kept).
std::vector<MessageDialogRequest> RecordedMessageDialogs();
bool FindMessageDialogRequest(int sequence, MessageDialogRequest& out);
void ClearRecordedMessageDialogs();
