// The base of the Calyx pages that reach a setting through the camera's own on-screen set-up
// menu (the motion-detection areas, the backlight window): a Calyx page with the engine's shared
// camera key pad on the Calyx adapter's key and menu calls.
//
// Online the pad's centre button opens the camera's set-up menu of the page's item (MenuValue)
// and then steps it; the arrows are disabled at every showing until the first centre press. The
// page leaves a menu open from anywhere (the session's count) when its window opens, before every
// write of a setting (the camera takes no setting while its menu is open) and when its window
// goes. Offline the pad is hidden and a count left over is only forgotten.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "pages/engine/CameraKeyPad.h"
#include "resources/ResourceIds.h"

#include <cstdint>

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

    CCalyxPadPage(CWnd* parent, const std::string& name, int resourceId);
    // The window goes while the page is still this class, so that an open menu is closed.
    ~CCalyxPadPage() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CCameraKeyPad& Pad() { return m_pad; }

protected:
    // The value that opens the camera's menu of the page's item.
    virtual int MenuValue() const = 0;
    // Binds the pad with its "Setup" caption (call in BindOtherControls).
    void BindPad(UINT captionId, UINT captionText) { m_pad.Bind(captionId, captionText); }
    bool UploadRow(const PageRow& row, int value) override;
    void OnPageDestroyed() override;

    // The window the camera's menu edits: its caption, its rectangle as text and its Select box.
    struct WindowGroup { UINT caption, text, select; };
    // A row of the page (caption, value control, Select box) the offline window group stands below.
    struct AnchorRow { UINT caption, value, select; };
    // Shows the window's rectangle (nullptr: the text is left) and the pad online; offline the pad
    // is hidden and the window group takes its room as the next row below the anchor row (as far
    // below it as the anchor's caption is below captionAbove, the caption of the row above it, so
    // the rows keep one pitch and leave no gap), its text widened by widen but ending before the
    // Select box.
    void ArrangeWindowGroup(const std::int32_t* rect, WindowGroup group, AnchorRow anchor, UINT captionAbove,
                            int widen);

private:
    CCameraKeyPad m_pad;
};

// The backlight-compensation page of the ordinary Calyx set: the compensation On or Off and its
// level; the compensation window is edited in the camera's own set-up menu through the pad (the
// first centre press opens it with 2000, two more step it; an arrow sends a whole stroke on its
// press and nothing on its button-up). The pad's menu count is the session's, shared with the
// motion-detection page. Offline the pad is hidden and the stored window shows as text below the
// level. The report gives the mode as the page shows it and the level.
class CCalyxBLCDlg : public CCalyxPadPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_SETUP_PAD_PAGES_380;
    // Offline the window group's text is this much wider than the level slider (client pixels).
    static constexpr int kWindowWiden = 50;
    static constexpr int kMenuValue = 2000;

    CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    int MenuValue() const override { return kMenuValue; }
    void BindOtherControls() override;
    void ArrangeGroups() override;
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
// hidden and the chosen area's window shows as text in the room below the area state.
//
// The area-state pair and its box follow the model's entry like every setting (a State of 0 keeps
// them disabled); the sensitivity is looked up under the key its steps use. One Select box stands
// for the states of all four areas and one for their windows. The report gives the mode and each
// area's state as the page shows it.
class CCalyxVMDDlg : public CCalyxPadPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_SETUP_PAD_PAGES_381;
    // Offline the window group's text is this much wider than the On button (client pixels).
    static constexpr int kWindowWiden = 100;
    static constexpr int kPollDefaultMs = 1000, kPollMinimumMs = 500;
    static constexpr int kAlarmTextLength = 17;

    CCalyxVMDDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;

    int SelectedArea() const { return Index(); }
    // The level poll's period (0: no poll, offline).
    UINT PollPeriod() const { return m_nPollPeriod; }
    // The level the bar shows (-1 without the bar).
    int Level();

protected:
    int MenuValue() const override { return 2001 + SelectedArea(); }
    void BindOtherControls() override;
    void ArrangeGroups() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void ReadFromDevice() override;
    void OnOtherTimer(UINT_PTR timerId) override;
    void WriteReportLines(ReportContext& context) override;

private:
    void pollLevel();
    UINT m_nPollPeriod = 0;
};
