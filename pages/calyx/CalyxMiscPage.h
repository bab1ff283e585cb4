// What both Calyx miscellaneous pages share: the on-screen feedback, the camera's buttons and the
// heater (a model may lack the heater: the row is then hidden), and the button that restores every
// setting of the camera (online) or of the offline configuration to its default.
//
// - The restore asks first (string 810); the main dialog is disabled until the answer comes. The
//   question's window is owned by the page and the page sits inside the main dialog, so nothing of
//   the page takes input while the question is open either; the answer enables both again.
// - Offline, Yes fills the offline configuration with its type's defaults, marks it modified, shows
//   the main dialog's page again and says "Default values are reset successfully!" when they were
//   applied (a running transfer refuses them).
// - Online, Yes sends the restore command; when it went out, the page waits 500 ms and has the main
//   dialog read every setting of the device. The success line follows once the page has read its
//   own settings back after that download: a camera that no longer answers gets no success line.
// - The restore button is disabled while the worker runs a long device operation.
// - The camera buttons' row is looked up under "ButtonsMode", the key its steps gate on: a
//   model without them has the pair disabled and no report line.
// - The report opens no two-column block and closes the one the earlier pages opened ("$k").
#pragma once

#include "pages/calyx/CalyxPage.h"

class CCalyxMiscPage : public CCalyxPage
{
public:
    static constexpr int kRestoreTag = 100;
    static constexpr UINT kRestoreText = 2232;
    static constexpr UINT kRestoreQuestion = 810;
    static constexpr UINT kRestoreDone = 812;
    static constexpr UINT kRestoreWaitMs = 500;

    CCalyxMiscPage(CWnd* parent, const std::string& name, int resourceId, UINT restoreButton);

    BOOL OnInitDialog() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    UINT RestoreButton() const { return m_nRestoreButton; }

protected:
    void BindOtherControls() override;
    void OnQuestionAnswer(int tag, int button) override;
    void ReadFromDevice() override;
    UINT ReportTitle() const override { return 2351; }
    bool ReportOpensColumns() const override { return false; }
    bool ReportClosesColumns() const override { return true; }

    // The device's restore command (online).
    virtual bool SendRestoreCommand();

private:
    void restoreOffline();
    void restoreOnline();

    UINT m_nRestoreButton;
    // An online restore waits for the settings to read back before it says so.
    bool m_bRestorePending = false;
};
