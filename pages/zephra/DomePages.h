// The Zephra dome's settings pages (device type 1). Each class names its template and its
// controls; its rows and what it does differently are in its own .cpp.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

#include <string>
#include <vector>

// The Zephra dome's first camera page: white balance, gain control, maximum gain level, sharpness,
// synchronisation and line-lock delay. It opens the report's "Camera" group.
class CDomeCamera1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_152;
    enum : UINT {
        kWhiteBalanceCaption = 1053, kWhiteBalance = 1056, kWhiteBalanceSelect = 1048,
        kGainCaption = 1054, kGainOn = 1057, kGainOff = 1058, kGainSelect = 1049,
        kMaxGainCaption = 1055, kMaxGain = 1059, kMaxGainSelect = 1050,
        kSharpnessCaption = 1010, kSharpness = 1027, kSharpnessSelect = 1051,
        kSyncCaption = 1012, kSync = 1011, kSyncSelect = 1052,
        kDelayCaption = 1133, kDelay = 1132, kDelaySelect = 1134,
    };

    CDomeCamera1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Zephra dome's second camera page: shutter, night mode with its threshold and colour, image
// stabilisation and backlight compensation. The shutter list follows the device's video standard
// (NTSC or PAL); switching backlight compensation on moves the shutter to the list's position 7
// (1/60 s on NTSC, 1/50 s on PAL), written before the backlight compensation.
class CDomeCamera2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_261;
    enum : UINT {
        kShutterCaption = 1005, kShutter = 1066, kShutterSelect = 1069,
        kNightModeCaption = 1135, kNightMode = 1007, kNightModeSelect = 1050,
        kThresholdCaption = 1008, kThreshold = 1028, kThresholdSelect = 1052,
        kColorCaption = 1009, kColorOn = 1010, kColorOff = 1011, kColorSelect = 1053,
        kStabilizationCaption = 1012, kStabilizationOn = 1013, kStabilizationOff = 1014, kStabilizationSelect = 1054,
        kBacklightCaption = 1016, kBacklightOn = 1017, kBacklightOff = 1018, kBacklightSelect = 1055,
    };
    // The shutter list's position that backlight compensation chooses.
    static constexpr int kBacklightShutterPosition = 7;
    static constexpr int kShutterPositions = 22;

    CDomeCamera2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The shutter values of the list's positions: 0 (automatic) first, then N for 1/N s.
    static const int (&ShutterTable(bool pal))[kShutterPositions];
    // Whether the view's device is PAL (its video type is not 0).
    bool Pal() const;

    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    void BindOtherControls() override;
    bool UploadRow(const PageRow& row, int value) override;
    void AfterChange(const PageRow& row, int value) override;

private:
    // Moves the shutter to position 7 unless it is there; online writes it. false: the dome
    // refused it (the shutter is back to its previous value).
    bool coupleShutter();
};

// The Zephra dome's first lens page: focus and iris automation, the iris level, the iris and focus
// speeds and the maximum zoom speed. It opens the report's "Lens" group.
class CDomeLens1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_263;
    enum : UINT {
        kFocusCaption = 1142, kFocus = 1141, kFocusSelect = 1143,
        kIrisCaption = 1144, kIris = 1006, kIrisSelect = 1049,
        kIrisLevelCaption = 1008, kIrisLevel = 1145, kIrisLevelSelect = 1050,
        kIrisSpeedCaption = 1009, kIrisSpeed = 1027, kIrisSpeedSelect = 1052,
        kFocusSpeedCaption = 1010, kFocusSpeed = 1028, kFocusSpeedSelect = 1053,
        kZoomSpeedCaption = 1011, kZoomSpeed = 1012, kZoomSpeedSelect = 1054,
    };

    CDomeLens1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Zephra dome's second lens page: digital zoom and the polarity of zoom, focus and iris.
class CDomeLens2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_264;
    enum : UINT {
        kZoomCaption = 1149, kZoomOn = 1146, kZoomOff = 1147, kZoomSelect = 1148,
        kZoomPolarityCaption = 1263, kZoomPolarity = 1264, kZoomPolaritySelect = 1265,
        kFocusPolarityCaption = 1145, kFocusPolarity = 1007, kFocusPolaritySelect = 1050,
        kIrisPolarityCaption = 1150, kIrisPolarity = 1008, kIrisPolaritySelect = 1051,
    };

    CDomeLens2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

};

// The Zephra dome's first PTZ page: auto-pan speed, tour period, fixed PTZ speed, what the dome does
// after a period of inactivity, and the Swivex flip. It opens the report's "PTZ" group.
class CDomePTZ1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_262;
    enum : UINT {
        kPanSpeedCaption = 1136, kPanSpeed = 1137, kPanSpeedSelect = 1138,
        kTourCaption = 1005, kTour = 1013, kTourSelect = 1049,
        kFixedSpeedCaption = 1139, kFixedSpeed = 1028, kFixedSpeedSelect = 1050,
        kInactivityCaption = 1140, kInactivity = 1008, kInactivitySelect = 1052,
        kInactivityPeriodCaption = 1009, kInactivityPeriod = 1014, kInactivityPeriodSelect = 1053,
        kSwivexCaption = 1010, kSwivexOn = 1011, kSwivexOff = 1012, kSwivexSelect = 1054,
    };

    CDomePTZ1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

private:
    // Both periods: 3 to 50 sec, then 1 to 10 min (positions 0 to 15).
    mutable PeriodList m_periods;
};

// The Zephra dome's second PTZ page: the tracker, the dome's communication with a tracker and the
// camera height the tracker works with. The tracker and the camera height count only while the
// communication is on (TrackerCommunication 1): otherwise their controls are disabled, and
// switching the communication off takes them out of the transfers. Online the page first asks the dome whether it has a tracker interface.
class CDomePTZ2Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_274;
    enum : UINT {
        kTrackerCaption = 1252, kTrackerOn = 1253, kTrackerOff = 1254, kTrackerSelect = 1255,
        kCommunicationCaption = 1140, kCommunicationOn = 1013, kCommunicationOff = 1014, kCommunicationSelect = 1055,
        kHeightCaption = 1139, kHeight = 1256, kHeightSelect = 1257,
    };
    static constexpr int kLowestHeight = 8, kHighestHeight = 100;

    CDomePTZ2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;

protected:
    void BindOtherControls() override;
    void AfterChange(const PageRow& row, int value) override;

private:
    // Whether the tracker and the camera height may be changed: the dome has a tracker interface
    // and talks to the tracker.
    static bool trackerUsable(const CSettingsPage& page);
    bool m_bTrackerPresent = true;
};

// The Zephra dome's first display page: titles and camera display on screen, the menu language,
// the display's position and brightness. It opens the report's "Display" group.
class CDomeDisplay1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_265;
    enum : UINT {
        kTitleCaption = 1261, kTitle = 1007, kTitleSelect = 1260,
        kCameraCaption = 1115, kCameraOn = 1116, kCameraOff = 1117, kCameraSelect = 1074,
        kLanguageCaption = 1005, kLanguage = 1006, kLanguageSelect = 1144,
        kPositionCaption = 1168, kPosition = 1167, kPositionSelect = 1169,
        kBrightnessCaption = 1170, kBrightness = 1171, kBrightnessSelect = 1172,
    };

    CDomeDisplay1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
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
    enum : UINT {
        kInputCaption = 1121, kInput = 1115, kInputSelect = 1122,
        kGotoCaption = 1120, kGoto = 1116, kGotoSelect = 1071,
        kTransmitCaption = 1119, kTransmitOn = 1117, kTransmitOff = 1118, kTransmitSelect = 1072,
        kOsdCaption = 1112, kOsdOn = 1113, kOsdOff = 1114, kOsdSelect = 1073,
        kTrackCaption = 1123, kTrackOn = 1124, kTrackOff = 1125, kTrackSelect = 1074,
    };
    // The input whose contact may be a pressure switch (index 3).
    static constexpr int kPressureInput = 3;

    CDomeAlarmInputDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
};

// The Zephra dome's alarm output page: which alarm inputs trigger the output (four check boxes that
// make one mask, bit n - 1 for input n), how long the output stays active, and the tracker period,
// which only a dome that talks to a tracker (TrackerCommunication 1) uses.
class CDomeAlarmOutputDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_260;
    enum : UINT {
        kTriggerCaption = 1131, kTrigger1 = 1129, kTrigger2 = 1123, kTrigger3 = 1124, kTrigger4 = 1125,
        kTriggerSelect = 1127,
        kPeriodCaption = 1126, kPeriod = 1130, kPeriodSelect = 1128,
        kTrackerPeriodCaption = 1132, kTrackerPeriod = 1133, kTrackerPeriodSelect = 1134,
    };
    static constexpr UINT kTriggers[dome::kAlarmInputs] = {kTrigger1, kTrigger2, kTrigger3, kTrigger4};

    CDomeAlarmOutputDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void WriteReportLines(ReportContext& context) override;

private:
    void showTriggers();
    // Whether the tracker period may be changed: the dome has alarm inputs and a tracker interface
    // and talks to the tracker.
    static bool trackerPeriodUsable(const CSettingsPage& page);
    bool m_bAlarmInputsPresent = true;
    bool m_bTrackerPresent = true;
    // The output periods: "Follow Input", 1 to 30 sec, 1 to 10 min, "Latched" (codes 0 to 15).
    mutable PeriodList m_periods;
};

// The Zephra dome's miscellaneous page: its four-digit password, its control address and the baud
// rate of its control line. The two numbers are typed (digits only, at most four) and written once,
// when the entry is finished; the password is never shown in clear, on the page or in the report.
class CDomeMiscDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_266;
    enum : UINT {
        kPasswordCaption = 1152, kPassword = 1151, kPasswordSelect = 1153,
        kAddressCaption = 1154, kAddress = 1155, kAddressSelect = 1156,
        kBaudCaption = 1147, kBaud = 1009, kBaudSelect = 1052,
    };
    static constexpr int kDigits = 4;

    CDomeMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;

private:
    void showNumber(UINT box);
};
