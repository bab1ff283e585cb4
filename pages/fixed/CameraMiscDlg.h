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
    // The restore button is a command, not a setting: it asks before it restores the defaults.
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    static constexpr int kRestoreTag = 100;

protected:
    void BindOtherControls() override;
    void OnQuestionAnswer(int tag, int button) override;
    void ReadFromDevice() override;

private:
    UINT m_nRestoreButton;
    // An online restore waits for the camera's settings to be read back before it says so.
    bool m_bRestorePending = false;
};

SETTINGS_TABLE_PAGE(CCameraMiscDlg, CCameraMiscBase, IDD_CAMERA_PAGES_COMMON_244);
SETTINGS_TABLE_PAGE(CCameraVantorDNMiscDlg, CCameraMiscBase, IDD_CAMERA_PAGES_COMMON_892);
SETTINGS_TABLE_PAGE(CCameraMidMiscDlg, CCameraMiscBase, IDD_CAMERA_PAGES_COMMON_293);
