// The Calyx pages without a base of their own (device type 4). Each class names its template and
// its controls; its rows and what it does differently are in its own .cpp.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

// The ALC page of the ordinary Calyx set: the level and the peak/average weighting of the automatic
// level control and its speed.
class CCalyxALCDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_EXPOSURE_PAGES_376;
    enum : UINT {
        kLevelCaption = 2083, kLevel = 2082, kLevelSelect = 2084,
        kPeakCaption = 2085, kPeak = 2086, kPeakSelect = 2087,
        kSpeedCaption = 2088, kSpeed = 2089, kSpeedSelect = 2090,
    };

    CCalyxALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The ALC page of the Plexa set (the first-series Calyx models, which have fewer settings): the ALC
// level, the shutter (Fixed or FL; these models have no AES), the gain switched on or off and the
// night sensitivity (Lunex), which a model may lack.
class CCalyxPlexaALCDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_EXPOSURE_PAGES_386;
    enum : UINT {
        kLevelCaption = 2036, kLevel = 2037, kLevelSelect = 2038,
        kShutterCaption = 2039, kShutter = 2040, kShutterSelect = 2041,
        kGainCaption = 2042, kGainOn = 2043, kGainOff = 2044, kGainSelect = 2045,
        kLunexCaption = 2046, kLunex = 2047, kLunexSelect = 2048,
    };

    CCalyxPlexaALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The enhance page of the ordinary Calyx set: auto black, sharpness, dynamic noise reduction and
// the dynamic range.
class CCalyxEnhanceDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_378;
    enum : UINT {
        kAutoBlackCaption = 1919, kAutoBlackOn = 1920, kAutoBlackOff = 1921, kAutoBlackSelect = 1922,
        kSharpnessCaption = 1926, kSharpness = 1927, kSharpnessSelect = 1928,
        kNoiseCaption = 1929, kNoiseAuto = 1930, kNoiseOff = 1931, kNoiseSelect = 1932,
        kRangeCaption = 1933, kRange = 1934, kRangeSelect = 1935,
    };

    CCalyxEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The enhance page of the Plexa set: backlight compensation and auto black, both switched on or
// off.
class CCalyxPlexaEnhanceDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_387;
    enum : UINT {
        kBlcCaption = 2049, kBlcOn = 2050, kBlcOff = 2051, kBlcSelect = 2052,
        kAutoBlackCaption = 2053, kAutoBlackOn = 2054, kAutoBlackOff = 2055, kAutoBlackSelect = 2056,
    };

    CCalyxPlexaEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The day/night page of the ordinary Calyx set (wide-dynamic-range models): the mode (Color,
// Monochrome, Auto), and by the mode the switch level and priority (Auto only), the infrared
// contrast and the colour burst in monochrome (Monochrome and Auto). A setting the model switches
// off stays disabled whatever the mode. The report has the section only for a wide-dynamic-range
// model of the view reported, with 1, 3 or 5 lines by the mode.
class CCalyxDayNightDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ID_DAY_NIGHT_PAGES_384;
    enum : UINT {
        kModeCaption = 2006, kMode = 2007, kModeSelect = 2008,
        kLevelCaption = 2009, kLevel = 2022, kLevelSelect = 2023,
        kPriorityCaption = 2024, kPriorityMotion = 2025, kPriorityColor = 2026, kPrioritySelect = 2027,
        kContrastCaption = 2028, kContrastEnhanced = 2029, kContrastNormal = 2030, kContrastSelect = 2031,
        kBurstCaption = 2032, kBurstOn = 2033, kBurstOff = 2034, kBurstSelect = 2035,
    };

    CCalyxDayNightDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The camera identification page of the ordinary Calyx set, first page of its "Installer Options"
// group: the text the camera shows in its picture (17 characters of the device code page, always
// stored and sent blank-padded to 17) and where it shows it.
class CCalyxCameraIDDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ID_DAY_NIGHT_PAGES_382;
    static constexpr int kIdLength = 17;
    enum : UINT {
        kIdCaption = 1988, kId = 1989, kIdSelect = 1990,
        kPositionCaption = 1991, kPosition = 1992, kPositionSelect = 1993,
    };

    CCalyxCameraIDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;

private:
    bool writeId();
};
