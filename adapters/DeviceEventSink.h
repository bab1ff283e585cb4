// What the Calyx and Tarn adapters ask of the main dialog and of the configuration image when a
// device reports something on its own (motion, alarms, a closed menu, a factory reset). The shell
// installs its own sink once the main dialog exists; the defaults below keep the adapters usable
// before that: status lines go to the status log, indicators and page changes are left alone.
#pragma once

#include "core/Services.h"
#include "platform/CString.h"

class CDeviceEventSink
{
public:
    // The defaults reach the status log and the main dialog through these services.
    explicit CDeviceEventSink(const CServices& services = {}) : m_services(services) {}
    virtual ~CDeviceEventSink() = default;

    // Whether the main dialog exists (the control commands are refused before it does).
    virtual bool MainDialogExists();
    // A status line without time stamp.
    virtual void AddStatusLine(const CString& line);
    virtual void ShowAlarmState(bool /*on*/) {}
    virtual void ShowMotionState(bool /*on*/) {}
    // The main dialog chooses its page for the current device again.
    virtual void SelectControlPage() {}
    // The configuration image's online settings become the defaults of the online device type.
    virtual void ResetOnlineSettingsToDefaults() {}
    // The main dialog starts downloading the device's settings again (identity 1, status 0,
    // immediate 1).
    virtual void BeginDownload() {}

private:
    CServices m_services;
};
