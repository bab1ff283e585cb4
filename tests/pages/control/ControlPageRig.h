// What the control-page tests share: the stand-ins for the main dialog (its input flags and the
// adapters' event sinks, which let commands out only while a main dialog exists) and a host
// dialog template for the pages.
#pragma once

#include "adapters/CameraAdapter.h"
#include "adapters/DeviceEventSink.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageServices.h"
#include "platform/res/Resources.h"
#include "platform/win/Dialog.h"

namespace controlrig {

class MainDialogStub : public IMainDialogPageLink
{
public:
    bool IsModalDialogOpen() const override { return modal; }
    void SetLeftButtonDown(bool down) override { leftDown = down; }
    bool modal = false;
    bool leftDown = false;
};

class Sinks : public ICameraEventSink
{
public:
    bool MainDialogExists() override { return true; }
    int OnlineCurrentMode() override { return 0; }
    void SelectControlPage() override {}
    void AddStatusLine(const CString&) override {}
    void ShowMotionState(bool) override {}
    void ShowAlarmState(bool) override {}
    void ResetCameraPageValue() override {}
};

class DialogSink : public CDeviceEventSink
{
public:
    bool MainDialogExists() override { return true; }
};

// The window that holds the pages: their session and the main dialog they follow.
class HostDialog : public CDialog, public IPageContainer
{
public:
    CDeviceSession* SessionForPages() override { return session; }
    IMainDialogPageLink* MainDialogForPages() override { return mainDialog; }
    CDeviceSession* session = nullptr;
    IMainDialogPageLink* mainDialog = nullptr;
};

// A plain popup dialog of that template id to hold the pages.
inline void RegisterHostTemplate(UINT id)
{
    EnsureProgramResources();
    DialogTemplate host;
    host.id = id;
    host.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    host.cx = 300;
    host.cy = 240;
    host.fontName = "MS Shell Dlg";
    RegisterDialogTemplate(host);
}

} // namespace controlrig
