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
        kFeedbackCaption = 1194, kFeedbackOn = 1195, kFeedbackOff = 1196, kFeedbackSelect = 1197,
        kButtonsCaption = 1276, kButtonsOn = 1273, kButtonsOff = 1274, kButtonsSelect = 1275,
        kSyncCaption = 1290, kSync = 1291, kSyncSelect = 1277, kRestore = 1272,
    };
    CCameraMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraVantorDNMiscDlg : public CCameraMiscBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_892;
    enum : UINT {
        kFeedbackCaption = 2506, kFeedbackOn = 2507, kFeedbackOff = 2508, kFeedbackSelect = 2509,
        kButtonsCaption = 2510, kButtonsOn = 2511, kButtonsOff = 2512, kButtonsSelect = 2513, kRestore = 2517,
    };
    CCameraVantorDNMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraMidMiscDlg : public CCameraMiscBase
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_293;
    enum : UINT {
        kFeedbackCaption = 1353, kFeedbackOn = 1354, kFeedbackOff = 1355, kFeedbackSelect = 1356,
        kButtonsCaption = 1357, kButtonsOn = 1358, kButtonsOff = 1359, kButtonsSelect = 1360, kRestore = 1361,
    };
    CCameraMidMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
