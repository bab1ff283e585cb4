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

    CCalyxALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The ALC page of the Plexa set (the first-series Calyx models, which have fewer settings): the ALC
// level, the shutter (Fixed or FL; these models have no AES), the gain switched on or off and the
// night sensitivity (Lunex), which a model may lack.
class CCalyxPlexaALCDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_EXPOSURE_PAGES_386;

    CCalyxPlexaALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The enhance page of the ordinary Calyx set: auto black, sharpness, dynamic noise reduction and
// the dynamic range.
class CCalyxEnhanceDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_378;

    CCalyxEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The enhance page of the Plexa set: backlight compensation and auto black, both switched on or
// off.
class CCalyxPlexaEnhanceDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_387;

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
