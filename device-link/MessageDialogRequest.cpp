/*
 * Keeps a bounded, numbered record of dialog requests and opens a dialog through an installed
 * factory. A request is recorded first; if no dialog opens at once, its number is posted to the
 * application, which can later open it from the record. The mutex guards the record and the
 * numbering, while the factory pointer is atomic.
 */
#include "device-link/MessageDialogRequest.h"

#include "device-link/AppServices.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace {

constexpr std::size_t kMaxKept = 100;

std::mutex g_mutex;
std::deque<MessageDialogRequest> g_requests;
int g_nextSequence = 1;
std::atomic<MessageDialogFactory> g_factory{nullptr};

} // namespace

void* CreateMessageDialog(void* parent, int kind, int buttons, UINT captionId, const CString& text, int callerTag)
{
    MessageDialogRequest request;
    request.parent = parent;
    request.kind = kind;
    request.buttons = buttons;
    request.captionId = captionId;
    request.text = text;
    request.callerTag = callerTag;
    {
        // Numbering and appending share one lock, so the record stays in sequence order.
        std::lock_guard lock(g_mutex);
        request.sequence = g_nextSequence++;
        g_requests.push_back(request);
        // With 100 kept, request 101 pushes out request 1, whose number then finds nothing.
        if (g_requests.size() > kMaxKept)
            g_requests.pop_front();
    }
    // The factory runs outside the lock; a null result falls through to the announcement.
    if (MessageDialogFactory factory = g_factory.load(); factory && parent)
        if (void* dialog = factory(parent, kind, buttons, captionId, text, callerTag))
            return dialog;
    if (IAppServices* app = AppServices())
        app->PostAppMessage(WM_APP_MESSAGE_DIALOG, WPARAM(request.sequence), LPARAM(captionId));
    return nullptr;
}

void SetMessageDialogFactory(MessageDialogFactory factory) { g_factory.store(factory); }

void* OpenRecordedMessageDialog(int sequence)
{
    MessageDialogFactory factory = g_factory.load();
    MessageDialogRequest request;
    if (!factory || !FindMessageDialogRequest(sequence, request))
        return nullptr;
    return factory(request.parent, request.kind, request.buttons, request.captionId, request.text, request.callerTag);
}

std::vector<MessageDialogRequest> RecordedMessageDialogs()
{
    std::lock_guard lock(g_mutex);
    return {g_requests.begin(), g_requests.end()};
}

bool FindMessageDialogRequest(int sequence, MessageDialogRequest& out)
{
    std::lock_guard lock(g_mutex);
    for (const MessageDialogRequest& r : g_requests)
        if (r.sequence == sequence) {
            out = r;
            return true;
        }
    return false;
}

void ClearRecordedMessageDialogs()
{
    // The numbering goes on, so a number announced earlier cannot match a newer request.
    std::lock_guard lock(g_mutex);
    g_requests.clear();
}
