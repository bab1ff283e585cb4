/*
 * Keeps a bounded, numbered history of dialog requests; each new one goes to the factory first
 * and, if no dialog results, its number is posted to the application thread. Recorded, Find and
 * Clear work on that same history under one mutex.
 */
#include "core/MessageDialogs.h"

#include "core/Services.h"

namespace {
constexpr std::size_t kMaxKept = 100;
}

CMessageDialogs::CMessageDialogs(IAppThread* appThread, MessageDialogFactory factory, UINT announceMessage)
    : m_appThread(appThread), m_factory(factory), m_announceMessage(announceMessage)
{
}

void* CMessageDialogs::Create(void* parent, int kind, int buttons, UINT captionId, const CString& text, int callerTag)
{
    MessageDialogRequest request;
    request.parent = parent;
    request.kind = kind;
    request.buttons = buttons;
    request.captionId = captionId;
    request.text = text;
    request.callerTag = callerTag;
    {
        std::lock_guard lock(m_mutex);
        request.sequence = m_nextSequence++;
        m_requests.push_back(request);
        // Trimming follows the push, so the 101st request drops the oldest and 100 remain; Find
        // then returns false for the dropped number.
        if (m_requests.size() > kMaxKept)
            m_requests.pop_front();
    }
    // The lock is released by now, so a factory that calls back into this object cannot deadlock
    // on the non-recursive mutex.
    if (m_factory && parent)
        if (void* dialog = m_factory(parent, kind, buttons, captionId, text, callerTag))
            return dialog;
    if (m_appThread && m_announceMessage)
        m_appThread->PostAppMessage(m_announceMessage, WPARAM(request.sequence), LPARAM(captionId));
    return nullptr;
}

std::vector<MessageDialogRequest> CMessageDialogs::Recorded() const
{
    std::lock_guard lock(m_mutex);
    return {m_requests.begin(), m_requests.end()};
}

bool CMessageDialogs::Find(int sequence, MessageDialogRequest& out) const
{
    std::lock_guard lock(m_mutex);
    for (const MessageDialogRequest& r : m_requests)
        if (r.sequence == sequence) {
            out = r;
            return true;
        }
    return false;
}

void CMessageDialogs::Clear()
{
    std::lock_guard lock(m_mutex);
    // m_nextSequence keeps counting, so a number announced before the clear does not match a later
    // request.
    m_requests.clear();
}
