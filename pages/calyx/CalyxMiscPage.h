// Both Calyx miscellaneous pages, the ordinary set's CCalyxMiscDlg and the Plexa set's
// CCalyxPlexaMiscDlg: the on-screen feedback, the camera's buttons and the heater (a model may lack
// the heater: the row is then hidden), and the button that restores every setting of the camera
// (online) or of the offline configuration to its default. The two templates hold the same rows.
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
#include "resources/ResourceIds.h"

#include <array>

class CCalyxMiscPage : public CCalyxPage
{
public:
    // The controls of a template's rows, its restore button and the text of the heater's first
    // button.
    struct Controls
    {
        UINT feedbackCaption, feedbackOn, feedbackOff, feedbackSelect;
        UINT buttonsCaption, buttonsOn, buttonsOff, buttonsSelect;
        UINT heaterCaption, heaterOn, heaterOff, heaterSelect;
        UINT restore, heaterOnText;
    };
    static constexpr int kRestoreTag = 100;
    static constexpr UINT kRestoreText = IDS_RESTORE_ALL_DEFAULTS;
    static constexpr UINT kRestoreQuestion = IDS_DO_YOU_WANT_TO_SET_THE_SETTINGS_TO;
    static constexpr UINT kRestoreDone = IDS_DEFAULT_VALUES_ARE_RESET;
    static constexpr UINT kRestoreWaitMs = 500;

    // rowsShown: false for a page that keeps, reads and reports the settings but shows its restore
    // button alone.
    CCalyxMiscPage(CWnd* parent, const std::string& name, int resourceId, const Controls& controls,
                   bool rowsShown = true);

    BOOL OnInitDialog() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    UINT RestoreButton() const { return m_nRestoreButton; }

protected:
    void BindOtherControls() override;
    void OnQuestionAnswer(int tag, int button) override;
    void ReadFromDevice() override;

    // The device's restore command (online).
    virtual bool SendRestoreCommand();

private:
    void restoreOffline();
    void restoreOnline();

    UINT m_nRestoreButton;
    std::array<PageRow, 3> m_rowTable;
    // An online restore waits for the settings to read back before it says so.
    bool m_bRestorePending = false;
};

// The ordinary set's page: the heater Auto or Off.
class CCalyxMiscDlg : public CCalyxMiscPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_MISC_PAGES_383;

    CCalyxMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate)
        : CCalyxMiscPage(parent, name, resourceId,
                         {IDC_CALYX_MISC_FEEDBACK_CAPTION, IDC_CALYX_MISC_FEEDBACK_ON, IDC_CALYX_MISC_FEEDBACK_OFF,
                          IDC_CALYX_MISC_FEEDBACK_SELECT, IDC_CALYX_MISC_BUTTONS_CAPTION, IDC_CALYX_MISC_BUTTONS_ON,
                          IDC_CALYX_MISC_BUTTONS_OFF, IDC_CALYX_MISC_BUTTONS_SELECT, IDC_CALYX_MISC_HEATER_CAPTION,
                              IDC_CALYX_HEATER_AUTO, IDC_CALYX_MISC_HEATER_OFF, IDC_CALYX_MISC_HEATER_SELECT,
                              IDC_CALYX_MISC_RESTORE,
                          2353})
    {
    }
};

// The Plexa set's page, also the "Defaults" page of the Melos/Brask and Quarn trees (device types
// 8, 9 and 10). It holds the on-screen feedback, camera buttons and heater (On or Off) of the
// first-series models, reads them and reports them, but shows only its restore button; on types 8,
// 9 and 10 it neither reads nor reports them, the button stands where the feedback's "On" button
// is, and the fixed camera's restore command serves types 9 and 10.
class CCalyxPlexaMiscDlg : public CCalyxMiscPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_MISC_PAGES_389;

    CCalyxPlexaMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;
    // Whether the page serves the first-series settings (not only the restore).
    static bool HasSettings(const CSettingsPage& page);

protected:
    bool RowApplies(const PageRow& row) const override;
    bool SendRestoreCommand() override;

private:
    // The view is a Melos/Brask (8) or Quarn (9, 10) device: the page serves the restore alone.
    bool restoreOnly() const;
};
