// The miscellaneous pages of the fixed cameras: on-screen feedback, the camera's own buttons, the
// sync input termination (full page only) and the button that restores every setting of the
// camera (online) or of the offline configuration to its default. CCameraMiscDlg is the full page,
// CCameraVantorDNMiscDlg the day/night model's, CCameraMidMiscDlg the first series': pages of rows on
// the base below, without a class of their own (REGISTER_TABLE_PAGE, CameraMiscDlg.cpp).
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraMiscBase : public CFixedCameraPage
{
public:
    using CFixedCameraPage::CFixedCameraPage;

    BOOL OnInitDialog() override
    {
        m_bRestorePending = false;
        return CFixedCameraPage::OnInitDialog();
    }
    // The restore button is a command that asks before it restores the defaults (the answer's tag).
    static constexpr int kRestoreTag = 100;
    // The answer Yes: every setting of the camera (online) or of the configuration to its default.
    void RestoreAll();

protected:
    void ReadFromDevice() override;

private:
    // An online restore waits for the camera's settings to be read back before it says so.
    bool m_bRestorePending = false;
};
