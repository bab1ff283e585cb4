/*
 * Forwards status texts and dialog requests to services that may be absent, settling who frees a
 * heap text when there is no status log.
 */
#include "core/Services.h"

#include "core/MessageDialogs.h"

BOOL CServices::PostStatusText(CString* text, WPARAM freeFlag) const
{
    if (!m_status) {
        // With freeFlag 0 the text stays the caller's.
        if (freeFlag)
            delete text;
        return FALSE;
    }
    return m_status->PostStatusText(text, freeFlag);
}

BOOL CServices::PostStatusLine(const CString& text) const { return PostStatusText(new CString(text), 1); }

void* CServices::CreateMessageDialog(void* parent, int kind, int buttons, UINT captionId, const CString& text,
                                     int callerTag) const
{
    return m_dialogs ? m_dialogs->Create(parent, kind, buttons, captionId, text, callerTag) : nullptr;
}
