// The motion detection page of one camera mode: the VMD mode, and per detection area (chosen in
// the area list) its state, its sensitivity and its rectangle as text. Online a set-up group adds
// the key pad that drives the camera's area editor, the live motion level of the area (polled on
// a timer that rests while the worker runs a transfer) and the area's reset. Offline the area
// group takes the set-up group's room.
#pragma once

#include "pages/fixed/CameraPadPage.h"

class CCameraVMDDlg : public CCameraPadPage
{
public:
    static constexpr int kTemplate = 243;
    enum : UINT {
        kModeCaption = 1223, kMode = 1222, kModeSelect = 1224,
        kAreaListCaption = 1221, kAreaList = 1219,
        kStateCaption = 1209, kStateOn = 1210, kStateOff = 1211, kStateSelect = 1212,
        kSizeCaption = 1225, kSize = 1226, kSizeSelect = 1220,
        kSetupCaption = 1213, kMotionCaption = 1217, kMotion = 1214, kSensitivityCaption = 1218, kSensitivity = 1215,
        kReset = 1216,
        kUp = 1032, kDown = 1033, kLeft = 1034, kRight = 1035, kCentre = 1012,
    };
    static constexpr int kAreaShift = 68;

    CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;

    int AreaIndex() const { return m_nArea; }
    int PollPeriod() const { return m_nPollPeriod; }
    // The poll period of the live motion level: "VMDDelay" of the profile, at least 500 ms.
    static int PollPeriodFromProfile();

protected:
    int MenuEnterValue() const override { return 2001 + m_nArea; }
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void OnOtherTimer(UINT_PTR timerId) override;
    UINT ReportTitle() const override { return 141; }
    void WriteReportLines(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;

private:
    int m_nArea = 0;
    int m_nPollPeriod = 1000;
    bool m_bAreaMoved = false;
};
