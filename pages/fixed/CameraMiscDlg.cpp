/*
 * Builds three settings pages from row tables on one base class and carries out the restore behind
 * their command row. Online, RestoreAll sends the command and starts a reload; m_bRestorePending
 * carries the request over to ReadFromDevice, which posts the result once the rows have been read.
 * Offline, the configuration is reset at once and the line is posted directly.
 */
#include "pages/fixed/CameraMiscDlg.h"

#include "binding/fixed/CameraSteps.h"
#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"

namespace {
// Used by the full page and by the first series' page, so a change here reaches both.
const PageDescriptor kMiscPage{.title = IDS_MISCELLANEOUS, .opensColumns = false, .closesColumns = true};
const PageDescriptor kDNMiscPage{.title = IDS_MISCELLANEOUS, .group = IDS_INSTALLER_OPTIONS, .closesColumns = true};
// The row's command is handed a CSettingsPage and the cast is unchecked, so this may stand only in
// tables of pages built on CCameraMiscBase.
void restoreAll(CSettingsPage& page) { static_cast<CCameraMiscBase&>(page).RestoreAll(); }
} // namespace

// On-screen feedback and the camera's buttons, on every misc page (P: their ids' common part). The
// model table names the buttons' setting "ButtonMode"; the binding step looks up "ButtonsMode".
#define VIMCO_MISC_ROWS(P)                                                                                         \
    {.setting = "OSDFeedback", .caption = {P##_FEEDBACK_CAPTION, IDS_OSD_FEEDBACK}, .kind = PageControl::Pair,     \
     .control = P##_FEEDBACK_ON, .control2 = P##_FEEDBACK_OFF, .choices = camtables::kOnOff,                       \
     .select = P##_FEEDBACK_SELECT, .at = CAMERA_SETTING(OSDFeedback), .report = ReportAs::Choice},                \
    {.setting = "ButtonMode", .caption = {P##_BUTTONS_CAPTION, IDS_CAMERA_BUTTONS}, .kind = PageControl::Pair,     \
     .control = P##_BUTTONS_ON, .control2 = P##_BUTTONS_OFF, .choices = {{1, IDS_ENABLED_2}, {0, IDS_DISABLED_2}}, \
     .select = P##_BUTTONS_SELECT, .at = CAMERA_SETTING(ButtonsMode), .report = ReportAs::Choice},                \
    {.kind = PageControl::Command, .control = P##_RESTORE, .report = ReportAs::Nothing,                            \
     .command = {.text = IDS_RESTORE_ALL_DEFAULTS_2, .send = restoreAll, .busyWatched = true,                      \
                 .question = IDS_DO_YOU_WANT_TO_SET_THE_SETTINGS_TO, .questionTag = CCameraMiscBase::kRestoreTag}},

void CCameraMiscBase::RestoreAll()
{
    // Without a view the result could not be posted, so nothing is restored either.
    if (!View())
        return;
    if (Online()) {
        // The command goes out without a reply of its own; the camera has taken it when its
        // settings read back, so the success line waits for that read.
        if (!CCameraSteps(Image()).RestoreCameraFactoryDefaults())
            return;
        // Blocks for half a second between the command and the start of the read-back.
        Sleep(500);
        // Set before StartReload, so that the read finds it however soon it runs.
        m_bRestorePending = true;
        StartReload();
        return;
    }
    CCameraSteps(Image()).SetCameraDefaults(false);
    MarkModified();
    SelectControlPageAgain();
    View()->PostStatusLine(LoadStringById(IDS_DEFAULT_VALUES_ARE_RESET), false);
}

void CCameraMiscBase::ReadFromDevice()
{
    // The result decides the line below: a failed read after a restore is posted as an error.
    const bool answered = ReadRows();
    // Ordinary reads find the flag false and post nothing. Clearing it before posting gives one
    // line for each restore; without a view it stays set until a later read or OnInitDialog.
    if (m_bRestorePending && View()) {
        m_bRestorePending = false;
        const UINT line = answered ? IDS_DEFAULT_VALUES_ARE_RESET : IDS_ERROR_OCCURRED_DURING_OPERATION;
        View()->PostStatusLine(LoadStringById(line), false);
    }
}

// ---- The three pages ----------------------------------------------------------------------------------

namespace {
// The macro's last row ends with a comma, so further rows can follow it directly.
const PageRow kMiscRows[] = {
    VIMCO_MISC_ROWS(IDC_FIXED_MISC)
    // Low, High.
    {.setting = "SyncIn", .caption = {IDC_FIXED_MISC_SYNC_CAPTION, IDS_SYNC_IN}, .kind = PageControl::List,
     .control = IDC_FIXED_MISC_SYNC, .choices = {{0, IDS_75_OHM}, {1, IDS_HIGH_4}},
     .select = IDC_FIXED_MISC_SYNC_SELECT, .at = CAMERA_SETTING(SyncIn), .report = ReportAs::Choice},
};
const PageRow kDNMiscRows[] = {VIMCO_MISC_ROWS(IDC_FIXED_VANTOR_DN_MISC)};
const PageRow kMidMiscRows[] = {VIMCO_MISC_ROWS(IDC_FIXED_MID_MISC)};
} // namespace
#undef VIMCO_MISC_ROWS

REGISTER_TABLE_PAGE(CCameraMiscDlg, CCameraMiscBase, IDD_CAMERA_PAGES_COMMON_244, kMiscPage, kMiscRows);
REGISTER_TABLE_PAGE(CCameraVantorDNMiscDlg, CCameraMiscBase, IDD_CAMERA_PAGES_COMMON_892, kDNMiscPage, kDNMiscRows);
REGISTER_TABLE_PAGE(CCameraMidMiscDlg, CCameraMiscBase, IDD_CAMERA_PAGES_COMMON_293, kMiscPage, kMidMiscRows);
