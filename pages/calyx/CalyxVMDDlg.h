// The motion-detection page of the second-series Calyx models: the camera's detection mode, four
// detection areas with their On/Off state and sensitivity, and a live bar of the chosen area's
// motion level.
//
// The area list chooses the area the rows show and edit (the page's index; kept while the page
// object lives). Online the set-up pad drives the camera's own area editor of the chosen area (the
// first centre press opens it with 2001 + area, two more step it with the centre key; an arrow
// press sends a whole stroke and its button-up one more release), Reset sends the area command,
// and the level bar is polled every "VMDDelay" ms of the profile (1000 without one, at least 500),
// counted from the end of each poll; no level is read while the worker transfers. Changing the
// area closes an open editor first. Offline the pad, the bar, the sensitivity and Reset are
// hidden and the chosen area's window shows as text in the room below the area state.
//
// The area-state pair and its box follow the model's entry like every setting (a State of 0 keeps
// them disabled); the sensitivity is looked up under the key its steps use. One Select box stands
// for the states of all four areas and one for their windows. The report gives the mode and each
// area's state as the page shows it.
#pragma once

#include "pages/calyx/CalyxPadPage.h"
#include "resources/ResourceIds.h"

class CCalyxVMDDlg : public CCalyxPadPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_SETUP_PAD_PAGES_381;
    enum : UINT {
        kModeCaption = 1970, kMode = 1971, kModeSelect = 1972,
        kAreaCaption = 1973, kArea = 1974,
        kStateCaption = 1975, kStateOn = 1976, kStateOff = 1977, kStateSelect = 1978,
        kSetupCaption = 1979, kMotionCaption = 1980, kMotion = 1981,
        kSensitivityCaption = 1982, kSensitivity = 1983, kReset = 1984,
        kWindowCaption = 1985, kWindow = 1986, kWindowSelect = 1987,
        kAlarmTextCaption = 1988, kAlarmText = 1299, kAlarmTextSelect = 1989,
    };
    // Offline the window group stands this far below the area-state row (client pixels), its text
    // this much wider than the On button.
    static constexpr int kWindowShift = 68, kWindowWiden = 100;
    static constexpr int kPollDefaultMs = 1000, kPollMinimumMs = 500;
    static constexpr int kAlarmTextLength = 17;

    CCalyxVMDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;

    int SelectedArea() const { return Index(); }
    // The level poll's period (0: no poll, offline).
    UINT PollPeriod() const { return m_nPollPeriod; }
    // The level the bar shows (-1 without the bar).
    int Level();

protected:
    int MenuValue() const override { return 2001 + SelectedArea(); }
    BYTE* SelectByteOf(const PageRow& row) override;
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    void OnOtherTimer(UINT_PTR timerId) override;
    UINT ReportTitle() const override { return 2347; }
    bool ReportClosesColumns() const override { return true; }
    void WriteReportLines(ReportContext& context) override;

private:
    void pollLevel();
    UINT m_nPollPeriod = 0;
};
