#include "pages/PageServices.h"

#include "pages/MainDialogPageLink.h"
#include "session/DeviceSession.h"
#include "platform/win/Window.h"
#include "platform/win/Wnd.h"

IPageContainer* PageContainerFor(CWnd* parent)
{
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

IMainDialogPageLink* PageMainDialog(IPageContainer* container)
{
    return container ? container->MainDialogForPages() : nullptr;
}

HWND PageMainWindow(const CDeviceSession* session)
{
    const HWND hwnd = session ? static_cast<HWND>(session->Services().MainWindow()) : nullptr;
    return hwnd && ::IsWindow(hwnd) ? hwnd : nullptr;
}

void* PageMessageDialog(const CDeviceSession* session, int kind, int buttons, UINT captionId, const CString& text,
                        int callerTag)
{
    return PageMessageDialog(session, PageMainWindow(session), kind, buttons, captionId, text, callerTag);
}

void* PageMessageDialog(const CDeviceSession* session, HWND owner, int kind, int buttons, UINT captionId,
                        const CString& text, int callerTag)
{
    if (!session)
        return nullptr;
    return session->Services().CreateMessageDialog(owner, kind, buttons, captionId, text, callerTag);
}

void SelectControlPageAgain(IPageContainer* container)
{
    if (IMainDialogPageLink* main = PageMainDialog(container))
        main->SelectControlPageAgain();
}
