#include "pages/fixed/CameraModeDlg.h"

#include "pages/PageFactory.h"

#include "binding/fixed/CameraSteps.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"

#include <string>

namespace {
constexpr int kNameLength = 10;   // characters of a mode name
constexpr UINT kResetDoneText = IDS_DEFAULT_VALUES_ARE_RESET;
constexpr UINT kQuestionText = IDS_DO_YOU_WANT_TO_SET_THE_SETTINGS_OF;
constexpr UINT kDownloadFailedText = IDS_DOWNLOAD_FAILED;

// The current-mode page is no report page: it writes nothing. It has no Select column.
const PageDescriptor kCurrentModePage{.title = IDS_CURRENT_MODE,
                                      .reportedWhen = {.test = [](const CSettingsPage&) { return false; }},
                                      .unreportedOpensColumns = false, .unusedControls = {kSelectCaptionId}};
// The mode page heads its mode's group ("Mode 1" to "Mode 3").
const PageDescriptor kModePage{.title = IDS_MODE, .groupText = [](const CSettingsPage& p) {
                                   const int mode = p.Index();
                                   return (mode >= 1 && mode <= 3) ? LoadStringById(UINT(IDS_MODE_1_2 + mode - 1)) : CString();
                               }};
} // namespace

// ---- Shared part -------------------------------------------------------------------------------------

PageText CCameraModePageBase::NameText(char pad, const char* pattern)
{
    return {.field = [](CSettingsPage& p, int) {
                CCameraModePageBase& mode = static_cast<CCameraModePageBase&>(p);
                return mode.Settings() ? PageTextField{mode.Mode().ModeId, sizeof mode.Mode().ModeId} : PageTextField{};
            },
            .length = kNameLength,
            .pad = pad,
            .pattern = pattern,
            .upload = [](CSettingsPage& p, int, const char* text) {
                CCameraModePageBase& mode = static_cast<CCameraModePageBase&>(p);
                return mode.Camera().UploadCameraModeId(mode.ModeIndex(), text);
            },
            .download = [](CSettingsPage& p, int, char* buffer, int size) {
                CCameraModePageBase& mode = static_cast<CCameraModePageBase&>(p);
                return mode.Camera().DownloadCameraModeId(mode.ModeIndex(), buffer, size);
            }};
}

PageCommand CCameraModePageBase::RestoreCommand()
{
    return {.text = IDS_RESTORE_MODE_DEFAULTS,
            .send = [](CSettingsPage& page) { static_cast<CCameraModePageBase&>(page).RestoreMode(); },
            .busyWatched = true, .question = kQuestionText, .questionTag = kRestoreTag};
}

void CCameraModePageBase::RestoreMode()
{
    if (!View())
        return;
    if (Restore())
        View()->PostStatusLine(LoadStringById(kResetDoneText), false);
}

// ---- Current-mode page ----------------------------------------------------------------------------------

// The current mode's record is mode record 0 (the page's name gives 0); its name is padded with
// blanks, as the built-in defaults write them.
CCameraCurrentModeDlg::CCameraCurrentModeDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraModePageBase(parent, name, resourceId)
{
    SetDescriptor(kCurrentModePage);
    static const PageRow kRows[] = {
        {.setting = "ModeId", .caption = {IDC_FIXED_CURRENT_MODE_NAME_CAPTION, IDS_MODE_ID},
         .control = IDC_FIXED_CURRENT_MODE_NAME, .text = NameText(' ', nullptr)},
        {.kind = PageControl::Command, .control = IDC_FIXED_CURRENT_MODE_RESTORE, .report = ReportAs::Nothing,
         .command = RestoreCommand()}};
    SetRows(kRows);
}

void CCameraCurrentModeDlg::BindOtherControls()
{
    AddCaption(IDC_FIXED_CURRENT_MODE_MODE_CAPTION, IDS_CURRENT_MODE_2);
    AddList(IDC_FIXED_MODE_LIST, {IDS_MODE_1_2, IDS_MODE_2_2, IDS_MODE_3_2});
}

void CCameraCurrentModeDlg::UpdateControlLayout()
{
    CCameraModePageBase::UpdateControlLayout();  // the name
    if (!Settings() || !View())
        return;
    // The camera says which mode it runs; when it does not answer, the page says so rather than
    // showing a mode it does not know.
    int current = 1;
    const bool read = Online() && Camera().GetCameraCurrentMode(current);
    if (read)
        Settings()->CurrentMode = current;
    if (CComboWrapper* modes = List(IDC_FIXED_MODE_LIST); modes && modes->Ctrl()) {
        if (read || !Online())
            modes->Ctrl()->SelectByItemData(Settings()->CurrentMode - 1);
        else
            static_cast<QComboBox*>(modes->Ctrl())->setCurrentIndex(-1);
    }
    if (CLineWrapper* caption = Caption(IDC_FIXED_CURRENT_MODE_MODE_CAPTION)) {
        if (read || !Online())
            caption->SetText(IDS_CURRENT_MODE_2);
        else if (caption->Ctrl())
            caption->Ctrl()->SetText(LoadStringById(IDS_CURRENT_MODE_2) + ": " + LoadStringById(kDownloadFailedText));
    }
}

bool CCameraCurrentModeDlg::OnOtherControl(UINT controlId, LPARAM value, bool& failed)
{
    if (controlId == IDC_FIXED_MODE_LIST) {
        if (!Settings())
            return true;
        Settings()->CurrentMode = int(value) + 1;
        Camera().UploadCameraCurrentMode(Settings()->CurrentMode);  // the step reports its result
        StartReload();  // shows the mode and name the camera now reports
        return true;
    }
    (void)failed;
    return false;
}

bool CCameraCurrentModeDlg::Restore()
{
    if (!CCameraSteps(Image()).ResetCameraModeDefaults(0))
        return false;
    Sleep(500);
    if (Online())
        StartReload();
    return true;
}

// ---- Mode page --------------------------------------------------------------------------------------------

// The name is followed by zeros; the box takes printable ASCII only.
CCameraModeDlg::CCameraModeDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraModePageBase(parent, name, resourceId)
{
    SetDescriptor(kModePage);
    static const PageRow kRows[] = {
        {.setting = "ModeId", .caption = {IDC_FIXED_MODE_NAME_CAPTION, IDS_MODE_ID}, .control = IDC_FIXED_MODE_NAME,
         .select = IDC_FIXED_SELECT, .at = CAMERA_SETTING(ModeId), .text = NameText('\0', "[\\x20-\\x7e]*")},
        {.kind = PageControl::Command, .control = IDC_FIXED_MODE_RESTORE, .report = ReportAs::Nothing,
         .command = RestoreCommand()}};
    SetRows(kRows);
}

bool CCameraModeDlg::Restore()
{
    CCameraSteps(Image()).SetCameraModeDefaults(ModeIndex(), Online());
    if (!Online())
        MarkModified();  // the restored mode is a change of the configuration
    UpdateControlLayout();
    SelectControlPageAgain();
    return true;
}

REGISTER_PAGE_CLASS(CCameraCurrentModeDlg);
REGISTER_PAGE_CLASS(CCameraModeDlg);
