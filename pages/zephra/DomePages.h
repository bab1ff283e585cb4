// The Zephra dome's settings pages (device type 1) with hooks of their own (the pages that are only
// rows are in DomeTablePages.cpp). Each class names its template (its controls are the IDC_ZEPHRA_ names
// the templates give them); its rows and what it does differently are in its own .cpp.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

// The Zephra dome's second camera page: shutter, night mode with its threshold and colour, image
// stabilisation and backlight compensation. The shutter list follows the device's video standard
// (NTSC or PAL); switching backlight compensation on moves the shutter to the list's position 7
// (1/60 s on NTSC, 1/50 s on PAL), written before the backlight compensation.
class CDomeCamera2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_261;
    // The shutter list's position that backlight compensation chooses.
    static constexpr int kBacklightShutterPosition = 7;
    static constexpr int kShutterPositions = 22;

    CDomeCamera2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The shutter values of the list's positions: 0 (automatic) first, then N for 1/N s.
    static const int (&ShutterTable(bool pal))[kShutterPositions];
    // Whether the view's device is PAL (its video type is not 0).
    bool Pal() const { return ViewVideoType() != 0; }

protected:
    bool UploadRow(const PageRow& row, int value) override;
    void AfterChange(const PageRow& row, int value) override;

private:
    // Moves the shutter to position 7 unless it is there; online writes it. false: the dome
    // refused it (the shutter is back to its previous value).
    bool coupleShutter();
};

// The Zephra dome's first PTZ page: auto-pan speed, tour period, fixed PTZ speed, what the dome does
// after a period of inactivity, and the Swivex flip. It opens the report's "PTZ" group.
class CDomePTZ1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_262;

    CDomePTZ1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Zephra dome's second PTZ page: the tracker, the dome's communication with a tracker and the
// camera height the tracker works with. The tracker and the camera height count only while the
// communication is on (TrackerCommunication 1): otherwise their controls are disabled, and
// switching the communication off takes them out of the transfers. Online the page first asks the dome whether it has a tracker interface.
class CDomePTZ2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_274;
    static constexpr int kLowestHeight = 8, kHighestHeight = 100;

    CDomePTZ2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void BindOtherControls() override;
    void AfterChange(const PageRow& row, int value) override;

private:
    // Whether the tracker and the camera height may be changed: the dome has a tracker interface
    // and talks to the tracker.
    static bool trackerUsable(const CSettingsPage& page);
};

// The Zephra dome's alarm input page, one per input ("Input 1" to "Input 4"; the index comes from
// the name): contact type, the shot the dome goes to on alarm, and whether the alarm is
// transmitted, shown on screen and starts tracking. Only input 4 offers the pressure contact.
// Online the page asks the dome whether it has alarm inputs and a tracker, and disables what the
// dome lacks.
class CDomeAlarmInputDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_259;
    // The input whose contact may be a pressure switch (index 3).
    static constexpr int kPressureInput = 3;

    CDomeAlarmInputDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Zephra dome's alarm output page: which alarm inputs trigger the output (four check boxes that
// make one mask, bit n - 1 for input n), how long the output stays active, and the tracker period,
// which only a dome that talks to a tracker (TrackerCommunication 1) uses.
class CDomeAlarmOutputDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_260;
    static constexpr UINT kTriggers[dome::kAlarmInputs] = {IDC_ZEPHRA_TRIGGER1, IDC_ZEPHRA_TRIGGER2,
        IDC_ZEPHRA_TRIGGER3, IDC_ZEPHRA_TRIGGER4};

    CDomeAlarmOutputDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void WriteReportLines(ReportContext& context) override;

private:
    void showTriggers();
    // Whether the tracker period may be changed: the dome has alarm inputs and a tracker interface
    // and talks to the tracker.
    static bool trackerPeriodUsable(const CSettingsPage& page);
};

// The Zephra dome's miscellaneous page: its four-digit password, its control address and the baud
// rate of its control line. The two numbers are typed (digits only, at most four) and written once,
// when the entry is finished; the password is never shown in clear, on the page or in the report.
class CDomeMiscDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_266;
    static constexpr int kDigits = 4;

    CDomeMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;

private:
    void showNumber(UINT box);
};
