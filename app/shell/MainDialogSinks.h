// What the device adapters ask of the main dialog when a device reports something on its own
// (alarm or motion, a closed menu, a reset): the camera, dome and Tarn/Calyx event sinks over the
// main dialog, installed while the main dialog exists. Device events arrive on the application
// thread, where the main dialog lives.
#pragma once

#include "adapters/CameraAdapter.h"
#include "adapters/DeviceEventSink.h"

class CQVDlg;
class CDeviceSession;

class CMainDialogSinks : public CDeviceEventSink, public ICameraEventSink
{
public:
    CMainDialogSinks(CQVDlg& dialog, CDeviceSession& session);
    // Gives the adapters back their defaults.
    ~CMainDialogSinks() override;

    bool MainDialogExists() override;
    void AddStatusLine(const CString& line) override;
    void ShowAlarmState(bool on) override;
    void ShowMotionState(bool on) override;
    void SelectControlPage() override;
    void ResetOnlineSettingsToDefaults() override;
    void BeginDownload() override;
    int OnlineCurrentMode() override;
    void ResetCameraPageValue() override;

private:
    CQVDlg& m_dialog;
    CDeviceSession& m_session;
};
