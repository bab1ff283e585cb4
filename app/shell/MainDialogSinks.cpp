/*
 * Carries device events from the adapters to the main dialog and the session. The constructor
 * installs this object as event sink in those of the camera, Tarn and Calyx adapters that the
 * session has, and the destructor takes it out again; in between, the overrides forward their
 * calls and keep no state of their own. The dome differs: it keeps its own sink and is only given
 * a callback for the alarm indicator.
 */
#include "app/shell/MainDialogSinks.h"

#include "adapters/CalyxAdapter.h"
#include "adapters/DomeAdapter.h"
#include "adapters/TarnAdapter.h"
#include "app/shell/QVDlg.h"
#include "binding/zephra/DomeBinding.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {
// The dome's events go to the binding's image sink (it keeps the alarm state in the online block);
// only its alarm indicator is the main dialog's.
CDomeImageEventSink* domeSink(CDeviceSession& session)
{
    CDomeAdapter* dome = session.GetDomeAdapter();
    // The cast gives null for a missing sink as well as for one of another type; both callers then
    // leave the indicator alone.
    return dome ? dynamic_cast<CDomeImageEventSink*>(dome->GetEventSink()) : nullptr;
}
} // namespace

CMainDialogSinks::CMainDialogSinks(CQVDlg& dialog, CDeviceSession& session) : m_dialog(dialog), m_session(session)
{
    if (CCameraAdapter* camera = session.GetCameraAdapter())
        camera->SetEventSink(this);
    if (CTarnAdapter* tarn = session.GetTarnAdapter())
        tarn->SetEventSink(this);
    if (CCalyxAdapter* calyx = session.GetCalyxAdapter())
        calyx->SetEventSink(this);
    // The callback captures this object, so it must not outlive it: the destructor clears it.
    if (CDomeImageEventSink* dome = domeSink(session))
        dome->SetAlarmIndicator([this](bool on) { m_dialog.ShowAlarmState(on); });
}

CMainDialogSinks::~CMainDialogSinks()
{
    // The adapters are asked for again, not remembered, so the session must still exist when this
    // runs.
    if (CCameraAdapter* camera = m_session.GetCameraAdapter())
        camera->SetEventSink(nullptr);
    if (CTarnAdapter* tarn = m_session.GetTarnAdapter())
        tarn->SetEventSink(nullptr);
    if (CCalyxAdapter* calyx = m_session.GetCalyxAdapter())
        calyx->SetEventSink(nullptr);
    if (CDomeImageEventSink* dome = domeSink(m_session))
        dome->SetAlarmIndicator(nullptr);
}

bool CMainDialogSinks::MainDialogExists() { return m_dialog.IsInitialised(); }
void CMainDialogSinks::AddStatusLine(const CString& line) { m_dialog.AddStatusLine(line, false); }
void CMainDialogSinks::ShowAlarmState(bool on) { m_dialog.ShowAlarmState(on); }
void CMainDialogSinks::ShowMotionState(bool on) { m_dialog.ShowMotionState(on); }
void CMainDialogSinks::SelectControlPage() { m_dialog.SelectControlPage(); }
void CMainDialogSinks::ResetOnlineSettingsToDefaults() { m_session.Image().SetDefaults(true); }
void CMainDialogSinks::BeginDownload() { m_dialog.BeginDownload(1, 0, 1); }
int CMainDialogSinks::OnlineCurrentMode() { return m_session.Image().CameraBlock(true).CurrentMode; }
void CMainDialogSinks::ResetCameraPageValue() { m_session.ResetCameraPageValue(); }
