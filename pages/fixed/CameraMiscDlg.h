// The miscellaneous pages of the fixed cameras: on-screen feedback, the camera's own buttons, the
// sync input termination (full page only) and the button that restores every setting of the
// camera (online) or of the offline configuration to its default. CCameraMiscDlg is the full page,
// CCameraVantorDNMiscDlg the day/night model's, CCameraMidMiscDlg the first series'.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraMiscBase : public CFixedCameraPage
{
public:
    CCameraMiscBase(CWnd* parent, const std::string& name, int resourceId, UINT restoreButton);

    BOOL OnInitDialog() override
    {
        m_bRestorePending = false;
        return CFixedCameraPage::OnInitDialog();
    }
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    // Asks before restoring the defaults (the restore button's click).
    void OnRestore();

    static constexpr int kRestoreTag = 100;

protected:
    void BindOtherControls() override;
    void OnQuestionAnswer(int tag, int button) override;
    void ReadFromDevice() override;

    UINT m_nRestoreButton;
    // An online restore waits for the camera's settings to be read back before it says so.
    bool m_bRestorePending = false;
};

class CCameraMiscDlg : public CCameraMiscBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_244;
    enum : UINT {
        kFeedbackCaption = IDC_FIXED_MISC_FEEDBACK_CAPTION, kFeedbackOn = IDC_FIXED_MISC_FEEDBACK_ON,
            kFeedbackOff = IDC_FIXED_MISC_FEEDBACK_OFF, kFeedbackSelect = IDC_FIXED_MISC_FEEDBACK_SELECT,
        kButtonsCaption = IDC_FIXED_MISC_BUTTONS_CAPTION, kButtonsOn = IDC_FIXED_MISC_BUTTONS_ON,
            kButtonsOff = IDC_FIXED_MISC_BUTTONS_OFF, kButtonsSelect = IDC_FIXED_MISC_BUTTONS_SELECT,
    };
    CCameraMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraVantorDNMiscDlg : public CCameraMiscBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_892;
    enum : UINT {
        kFeedbackCaption = IDC_FIXED_VANTOR_DN_MISC_FEEDBACK_CAPTION,
            kFeedbackOn = IDC_FIXED_VANTOR_DN_MISC_FEEDBACK_ON, kFeedbackOff = IDC_FIXED_VANTOR_DN_MISC_FEEDBACK_OFF,
            kFeedbackSelect = IDC_FIXED_VANTOR_DN_MISC_FEEDBACK_SELECT,
        kButtonsCaption = IDC_FIXED_VANTOR_DN_MISC_BUTTONS_CAPTION, kButtonsOn = IDC_FIXED_VANTOR_DN_MISC_BUTTONS_ON,
            kButtonsOff = IDC_FIXED_VANTOR_DN_MISC_BUTTONS_OFF,
            kButtonsSelect = IDC_FIXED_VANTOR_DN_MISC_BUTTONS_SELECT, 
    };
    CCameraVantorDNMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraMidMiscDlg : public CCameraMiscBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_293;
    enum : UINT {
        kFeedbackCaption = IDC_FIXED_MID_MISC_FEEDBACK_CAPTION, kFeedbackOn = IDC_FIXED_MID_MISC_FEEDBACK_ON,
            kFeedbackOff = IDC_FIXED_MID_MISC_FEEDBACK_OFF, kFeedbackSelect = IDC_FIXED_MID_MISC_FEEDBACK_SELECT,
        kButtonsCaption = IDC_FIXED_MID_MISC_BUTTONS_CAPTION, kButtonsOn = IDC_FIXED_MID_MISC_BUTTONS_ON,
            kButtonsOff = IDC_FIXED_MID_MISC_BUTTONS_OFF, kButtonsSelect = IDC_FIXED_MID_MISC_BUTTONS_SELECT, 
    };
    CCameraMidMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
