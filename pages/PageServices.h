// What the settings pages ask of the application: the device session they show and change, and
// the main dialog's page choice. The application object (app/) sets both while it runs; tests set
// their own. Application thread only.
#pragma once

#include "platform/win/WinDefs.h"

#include <functional>

class CDeviceSession;
class CWnd;

// A window that creates settings pages (the settings navigator, the main dialog's page area, a
// test's host) gives them the device session they show and change.
class IPageContainer
{
public:
    virtual ~IPageContainer() = default;
    virtual CDeviceSession* SessionForPages() = 0;
};

// The session of a page created with this parent: the container's (the parent or the nearest
// window above it that is one); without a container, the session the application set up.
CDeviceSession* PageSessionFor(CWnd* parent);

// The device session the application set up for pages created outside a container (nullptr
// before it is built and after it is gone).
CDeviceSession* PageSession();
void SetPageSession(CDeviceSession* session);

// The main dialog's window, which a page disables while a question of its own is open; nullptr
// when there is none (or what the application names is no window).
HWND PageMainWindow();

// Makes the main dialog select its page for the current device again (after an offline restore
// that replaced what the pages show). Empty: nothing happens.
void SetControlPageSelector(std::function<void()> selector);
void SelectControlPageAgain();
