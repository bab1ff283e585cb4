/*
 * Links a settings page to its surroundings: it climbs from the parent window to the nearest page
 * container, and takes the session and main dialog from there. Message dialogs, refusals and
 * failure lines then go out through that session or come back as text. The overloads taking a
 * device session convert it to the page view and join the same path.
 */
#include "pages/PageServices.h"

#include "adapters/AppAdapter.h"
#include "core/Services.h"
#include "pages/MainDialogPageLink.h"
#include "platform/win/Window.h"
#include "platform/win/Wnd.h"
#include "resources/ResourceIds.h"
#include "session/PageSessionView.h"
#include "ui-klt/controls/KLTEditBox.h"

namespace {
// The session as the pages see it; the session's own pointer is the same object.
const IPageSession* viewOf(const CDeviceSession* session)
{
    // The cast only satisfies PageViewOf, which is given a non-const pointer; the result is const
    // again, so callers of this helper cannot change the session through it.
    return PageViewOf(const_cast<CDeviceSession*>(session));
}
} // namespace

IPageContainer* PageContainerFor(CWnd* parent)
{
    // The search starts at the parent itself, so with nested containers the innermost one wins.
    // The cast works across classes because a container window derives from both CWnd and
    // IPageContainer.
    for (CWnd* w = parent; w; w = w->GetParent())
        if (auto* container = dynamic_cast<IPageContainer*>(w))
            return container;
    return nullptr;
}

CDeviceSession* PageSessionFor(CWnd* parent)
{
    IPageContainer* container = PageContainerFor(parent);
    return container ? container->SessionForPages() : nullptr;
}

IPageSession* PageViewFor(CWnd* parent) { return PageViewOf(PageSessionFor(parent)); }

IMainDialogPageLink* PageMainDialog(IPageContainer* container)
{
    return container ? container->MainDialogForPages() : nullptr;
}

HWND PageMainWindow(const IPageSession* session)
{
    const HWND hwnd = session ? static_cast<HWND>(session->Services().MainWindow()) : nullptr;
    // A handle that no longer names a window becomes null, so a message dialog is not given a dead
    // owner.
    return hwnd && ::IsWindow(hwnd) ? hwnd : nullptr;
}

HWND PageMainWindow(const CDeviceSession* session) { return PageMainWindow(viewOf(session)); }

void* PageMessageDialog(const IPageSession* session, int kind, int buttons, UINT captionId, const CString& text,
                        int callerTag)
{
    return PageMessageDialog(session, PageMainWindow(session), kind, buttons, captionId, text, callerTag);
}

void* PageMessageDialog(const CDeviceSession* session, int kind, int buttons, UINT captionId, const CString& text,
                        int callerTag)
{
    return PageMessageDialog(viewOf(session), kind, buttons, captionId, text, callerTag);
}

void* PageMessageDialog(const IPageSession* session, HWND owner, int kind, int buttons, UINT captionId,
                        const CString& text, int callerTag)
{
    if (!session)
        return nullptr;
    return session->Services().CreateMessageDialog(owner, kind, buttons, captionId, text, callerTag);
}

void* PageMessageDialog(const CDeviceSession* session, HWND owner, int kind, int buttons, UINT captionId,
                        const CString& text, int callerTag)
{
    return PageMessageDialog(viewOf(session), owner, kind, buttons, captionId, text, callerTag);
}

void SelectControlPageAgain(IPageContainer* container)
{
    if (IMainDialogPageLink* main = PageMainDialog(container))
        main->SelectControlPageAgain();
}

CString DeviceRequestFailedLine(const CString& what)
{
    // This stays the reason for the outcomes that just break out of the switch below.
    UINT how = IDS_REQUEST_NOT_SENT;
    // The outcome belongs to the latest request, so call this before making another one, or the
    // line gives the wrong reason.
    switch (CAppAdapter::LastOutcome()) {
    case RequestOutcome::NoReply: how = IDS_REQUEST_NO_ANSWER; break;
    case RequestOutcome::DeviceError: how = IDS_REQUEST_REFUSED; break;
    case RequestOutcome::Garbled: how = IDS_REQUEST_GARBLED; break;
    // A request that failed before it was made (no device of that kind) was not sent either.
    case RequestOutcome::Ok:
    case RequestOutcome::NotQueued: break;
    }
    return what + ": " + LoadStringById(how) + ".";
}

void RefuseWithRange(CKLTEditBox* box, IPageSession* session, const CString& range)
{
    // Box and session are checked separately: without a box the range still reaches the status
    // line, and without a session it still shows beside the box.
    if (box)
        box->ShowRefusal(range);
    if (session)
        session->PostStatusLine(range, false);
}
