// What the settings pages ask of the window that creates them: the device session they show and
// change, and the main dialog they follow. The shell's page containers give both; a test's host
// window gives its own. Application thread only.
#pragma once

#include "platform/win/WinDefs.h"

class CDeviceSession;
class IPageSession;
class IMainDialogPageLink;
class CWnd;
class CString;
class CKLTEditBox;

// A window that creates settings pages (the settings navigator, the main dialog's page area, a
// test's host) gives them the device session they show and change, and the main dialog whose
// input flags and page choice they follow.
class IPageContainer
{
public:
    virtual ~IPageContainer() = default;
    virtual CDeviceSession* SessionForPages() = 0;
    // The main dialog while it takes part (nullptr: none, the calls are left out).
    virtual IMainDialogPageLink* MainDialogForPages() { return nullptr; }
};

// The container of a page created with this parent: the parent or the nearest window above it
// that is one; nullptr without one.
IPageContainer* PageContainerFor(CWnd* parent);
// The session of a page created with this parent: its container's (nullptr without one), and what
// a page sees of it (session/PageSessionView.h).
CDeviceSession* PageSessionFor(CWnd* parent);
IPageSession* PageViewFor(CWnd* parent);
// The main dialog a page of this container follows now (nullptr: none).
IMainDialogPageLink* PageMainDialog(IPageContainer* container);

// The main dialog's window, which a page disables while a question of its own is open, as the
// session's services name it; nullptr when there is none (or what they name is no window).
HWND PageMainWindow(const IPageSession* session);
HWND PageMainWindow(const CDeviceSession* session);
// A message dialog request of a page, owned by the main dialog's window (core/MessageDialogs.h);
// nullptr when none opened at once (or the session has no message dialogs).
void* PageMessageDialog(const IPageSession* session, int kind, int buttons, UINT captionId, const CString& text,
                        int callerTag);
void* PageMessageDialog(const CDeviceSession* session, int kind, int buttons, UINT captionId, const CString& text,
                        int callerTag);
// The same with the page's own window (or another) as the owner.
void* PageMessageDialog(const IPageSession* session, HWND owner, int kind, int buttons, UINT captionId,
                        const CString& text, int callerTag);
void* PageMessageDialog(const CDeviceSession* session, HWND owner, int kind, int buttons, UINT captionId,
                        const CString& text, int callerTag);

// Makes the main dialog of the container select its page for the current device again (after an
// offline restore that replaced what the pages show); nothing without one.
void SelectControlPageAgain(IPageContainer* container);

// The status line of a request to the device that failed: what did not happen, and how the
// calling thread's last request ended ("no answer from the device", "refused by the device" ...).
CString DeviceRequestFailedLine(const CString& what);
// A code or number typed into a box that its command cannot carry is refused with the range: the
// text shows beside the box and goes to the status log.
void RefuseWithRange(CKLTEditBox* box, IPageSession* session, const CString& range);
