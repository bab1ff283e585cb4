#include "pages/PageServices.h"

#include "device-link/AppServices.h"
#include "platform/win/Window.h"
#include "platform/win/Wnd.h"

namespace {
CDeviceSession* g_session = nullptr;
std::function<void()>& selector()
{
    static std::function<void()> s;
    return s;
}
} // namespace

CDeviceSession* PageSession() { return g_session; }

CDeviceSession* PageSessionFor(CWnd* parent)
{
    for (CWnd* w = parent; w; w = w->GetParent())
        if (auto* container = dynamic_cast<IPageContainer*>(w))
            return container->SessionForPages();
    return g_session;
}
void SetPageSession(CDeviceSession* session) { g_session = session; }

HWND PageMainWindow()
{
    IAppServices* app = AppServices();
    const HWND hwnd = app ? static_cast<HWND>(app->MainWindow()) : nullptr;
    return hwnd && ::IsWindow(hwnd) ? hwnd : nullptr;
}

void SetControlPageSelector(std::function<void()> s) { selector() = std::move(s); }

void SelectControlPageAgain()
{
    if (selector())
        selector()();
}
