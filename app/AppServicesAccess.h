// The application's own ways to its services, for the application layer (the shell and its tests):
// status lines and message dialog requests through the application object of the process. The
// layers below never use these; they get the services handed down (core/Services.h).
#pragma once

#include "core/MessageDialogs.h"
#include "platform/CString.h"
#include "platform/Types.h"

// Posts a status text to the application thread; a heap text (freeFlag 1) is handed over.
BOOL PostStatusText(CString* text, WPARAM freeFlag);
// Copies text into a heap CString and posts it.
BOOL PostStatusLine(const CString& text);

// The application object's message dialog requests (CMessageDialogs); without an application
// object nothing is recorded and nullptr or false is returned.
void* CreateMessageDialog(void* parent, int kind, int buttons, UINT captionId, const CString& text, int callerTag);
std::vector<MessageDialogRequest> RecordedMessageDialogs();
bool FindMessageDialogRequest(int sequence, MessageDialogRequest& out);
void ClearRecordedMessageDialogs();
