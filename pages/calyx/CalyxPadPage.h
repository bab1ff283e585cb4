// The base of the Calyx pages that reach a setting through the camera's own on-screen set-up
// menu (the motion-detection areas, the backlight window): a Calyx page with the engine's shared
// camera key pad on the Calyx adapter's key and menu calls.
//
// Online the pad's centre button opens the camera's set-up menu of the page's item (the setup's
// menuValue) and then steps it; the engine closes a menu left open (the session's count) when the
// window opens, before every write and when it goes, and the arrows wait for the first centre
// press at every showing. Offline the engine hides the pad, a count left over is only forgotten,
// and the window the menu edits shows as text in the pad's room (each page's area set: the next
// row below its anchor row, at the rows' own pitch, the text widened but ending before the
// anchor's Select box); the window's caption and Select box are a row shown offline only.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "pages/engine/CameraKeyPad.h"
#include "resources/ResourceIds.h"

// The Calyx camera's keys and set-up menu (register 0x191 and 0x190 of group 0x20); a cycle is
// the opening and two centre strokes.
class CCalyxCameraKeys : public ICameraKeyLink
{
public:
    static const CCalyxCameraKeys& Instance();
    bool SendKey(CDeviceControl& control, int key, int action) const override;
    bool EnterMenu(CDeviceControl& control, int value) const override;
};

class CCalyxPadPage : public CCalyxPage
{
public:
    // The pad's buttons in the Calyx templates.
    enum : UINT { kUp = 1032, kDown = 1033, kLeft = 1034, kRight = 1035, kCentre = 1012 };

    // What differs between the pad pages: the pad's caption, the value that opens the camera's
    // menu of the page's item and how an arrow reaches the camera.
    struct Setup
    {
        PageCaption padCaption;
        int (*menuValue)(const CSettingsPage& page);
        CCameraKeyPad::ArrowRule arrowRule;
    };

    CCalyxPadPage(CWnd* parent, const std::string& name, int resourceId, const Setup& setup);

    CCameraKeyPad& Pad() { return *KeyPad(); }
};

// The backlight-compensation page of the ordinary Calyx set: the compensation On or Off and its
// level; the compensation window is edited in the camera's own set-up menu through the pad (the
// first centre press opens it with 2000, two more step it; an arrow sends a whole stroke on its
// press and nothing on its button-up). The pad's menu count is the session's, shared with the
// motion-detection page. Offline the pad is hidden and the stored window shows as text below the
// level (50 pixels wider than the slider). The report gives the mode as the page shows it and the
// level.
class CCalyxBLCDlg : public CCalyxPadPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_SETUP_PAD_PAGES_380;

    CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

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
// hidden and the chosen area's window shows as text in the room below the area state (100 pixels
// wider than the On button).
//
// The area-state pair and its box follow the model's entry like every setting (a State of 0 keeps
// them disabled); the sensitivity is looked up under the key its steps use. One Select box stands
// for the states of all four areas and one for their windows. The report gives the mode and each
// area's state as the page shows it.
class CCalyxVMDDlg : public CCalyxPadPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_SETUP_PAD_PAGES_381;

    CCalyxVMDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    int SelectedArea() const { return Index(); }
    // The level poll's period (0: no poll, offline).
    UINT PollPeriod() const { return LivePollPeriod(); }
    // The level the bar shows (-1 without the bar).
    int Level() { return AreaLevel(); }

protected:
    void BindOtherControls() override;
    void ReadFromDevice() override;
    void WriteReportLines(ReportContext& context) override;
};
