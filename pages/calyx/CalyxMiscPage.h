// Both Calyx miscellaneous pages, the ordinary set's CCalyxMiscDlg and the Plexa set's
// CCalyxPlexaMiscDlg: the on-screen feedback, the camera's buttons and the heater (a model may lack
// the heater: the row is then hidden), and the button that restores every setting of the camera
// (online) or of the offline configuration to its default, after a question (string 810) that
// keeps the main dialog disabled until it is answered. The restore button is disabled while the
// worker runs a long device operation.
// - Offline, Yes fills the offline configuration with its type's defaults, marks it modified, shows
//   the main dialog's page again and says "Default values are reset successfully!" when they were
//   applied (a running transfer refuses them).
// - Online, Yes sends the restore command; when it went out, the page waits 500 ms and has the main
//   dialog read every setting of the device. The success line follows once the page has read its
//   own settings back after that download: a camera that no longer answers gets no success line.
// - The camera buttons' row is looked up under "ButtonsMode", the key its steps gate on.
// - The report opens no two-column block and closes the one the earlier pages opened ("$k").
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

#include <span>

class CCalyxMiscPage : public CCalyxPage
{
public:
    static constexpr int kRestoreTag = 100;
    static constexpr UINT kRestoreText = IDS_RESTORE_ALL_DEFAULTS;
    static constexpr UINT kRestoreQuestion = IDS_DO_YOU_WANT_TO_SET_THE_SETTINGS_TO;
    static constexpr UINT kRestoreDone = IDS_DEFAULT_VALUES_ARE_RESET;
    static constexpr UINT kRestoreWaitMs = 500;

    // The page's rows: the template's feedback, buttons and heater and its restore button.
    CCalyxMiscPage(CWnd* parent, const std::string& name, int resourceId, std::span<const PageRow> rows);

    BOOL OnInitDialog() override;
    // The answer Yes to the restore question: the offline configuration's defaults, or the
    // camera's restore command.
    static void Restore(CSettingsPage& page);

protected:
    void ReadFromDevice() override;

private:
    void restoreOffline();
    void restoreOnline();

    // An online restore waits for the settings to read back before it says so.
    bool m_bRestorePending = false;
};

// The ordinary set's page: the heater Auto or Off.
class CCalyxMiscDlg : public CCalyxMiscPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_MISC_PAGES_383;

    CCalyxMiscDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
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

    // Whether the page serves the first-series settings (not only the restore): not on a
    // Melos/Brask (8) or Quarn (9, 10) view.
    static bool HasSettings(const CSettingsPage& page) { return !page.Caps().quarnCalyx && !page.Caps().quarnVantor; }

protected:
    // On types 8, 9 and 10 only the restore button belongs to the page.
    bool RowApplies(const PageRow& row) const override;
};
