#include "pages/fixed/CameraModeDlg.h"

#include "pages/PageFactory.h"

#include "binding/fixed/CameraSteps.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <algorithm>
#include <cstring>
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

CString CutToBytes(const CString& text, int maxBytes)
{
    const std::string& s = text.str();
    if (int(s.size()) <= maxBytes)
        return text;
    size_t end = size_t(maxBytes);
    // Step back over continuation bytes to the start of the character that would be cut.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return CString(s.substr(0, end).c_str());
}

// ---- Shared part -------------------------------------------------------------------------------------

void CCameraModePageBase::BindOtherControls()
{
    AddCaption(m_ids.caption, IDS_MODE_ID);
    CEditWrapper& edit = AddEdit(m_ids.box);
    if (edit.Ctrl()) {
        edit->SetMaxLength(kNameLength);
        if (m_ids.asciiOnly)
            edit->SetValidationPattern("[\\x20-\\x7e]*");  // printable ASCII
        edit->SetAlignment(0);
    }
}

bool CCameraModePageBase::writeName(const CString& text)
{
    if (!Settings())
        return true;
    // Bounded in bytes, so that a name never runs past its field; refused, the stored name stays.
    CAMERA_MODE_STRUCT& mode = Mode();
    const char pad = m_ids.pad;
    char buffer[kNameLength + 1] = {};
    std::memset(buffer, pad, kNameLength);
    std::memcpy(buffer, text.c_str(), std::min(std::size_t(text.GetLength()), std::size_t(kNameLength)));
    bool ok = true;
    if (Online() && !Camera().UploadCameraModeId(ModeIndex(), buffer)) {
        ok = false;
        std::memset(buffer, pad, kNameLength);
        std::memcpy(buffer, mode.ModeId, strnlen(mode.ModeId, kNameLength));
    }
    std::memcpy(mode.ModeId, buffer, kNameLength + 1);
    return ok;
}

void CCameraModePageBase::ArrangeGroups()
{
    if (CEditWrapper* edit = Edit(m_ids.box); Settings() && edit && edit->Ctrl())
        edit->Ctrl()->SetText(devicetext::Show(Mode().ModeId));
}

bool CCameraModePageBase::OnOtherControl(UINT controlId, LPARAM, bool& failed)
{
    if (controlId == m_ids.box) {
        CString text;
        if (CEditWrapper* edit = Edit(m_ids.box))
            edit->GetEditText(text);
        std::string bytes;  // the name's code-page bytes; a character without one writes nothing
        failed = !devicetext::FromTyped(text, bytes) || !writeName(CString(bytes));
        return true;
    }
    return false;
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

void CCameraModePageBase::ReadFromDevice()
{
    if (!Settings())
        return;
    CAMERA_MODE_STRUCT& m = Mode();
    Camera().DownloadCameraModeId(ModeIndex(), m.ModeId, int(sizeof m.ModeId));
}

// ---- Current-mode page ----------------------------------------------------------------------------------

// The current mode's record is mode record 0 (the page's name gives 0); its name is padded with
// blanks, as the built-in defaults write them.
CCameraCurrentModeDlg::CCameraCurrentModeDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraModePageBase(parent, name, resourceId,
                          {IDC_FIXED_CURRENT_MODE_NAME_CAPTION, IDC_FIXED_CURRENT_MODE_NAME, ' ', false})
{
    SetDescriptor(kCurrentModePage);
    // The row carries the name's model-table lookup (its group: the name box).
    static const PageRow kRows[] = {{.setting = "ModeId", .report = ReportAs::Nothing,
        .extras = {IDC_FIXED_CURRENT_MODE_NAME}},
        {.kind = PageControl::Command, .control = IDC_FIXED_CURRENT_MODE_RESTORE, .report = ReportAs::Nothing,
         .command = RestoreCommand()}};
    SetRows(kRows);
}

void CCameraCurrentModeDlg::BindOtherControls()
{
    AddCaption(IDC_FIXED_CURRENT_MODE_MODE_CAPTION, IDS_CURRENT_MODE_2);
    AddList(IDC_FIXED_MODE_LIST, {IDS_MODE_1_2, IDS_MODE_2_2, IDS_MODE_3_2});
    CCameraModePageBase::BindOtherControls();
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
    return CCameraModePageBase::OnOtherControl(controlId, value, failed);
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
    : CCameraModePageBase(parent, name, resourceId,
                          {IDC_FIXED_MODE_NAME_CAPTION, IDC_FIXED_MODE_NAME, '\0', true})
{
    SetDescriptor(kModePage);
    static const PageRow kRows[] = {
        {.setting = "ModeId", .select = IDC_FIXED_SELECT, .at = CAMERA_SETTING(ModeId), .report = ReportAs::Nothing,
         .extras = {IDC_FIXED_MODE_NAME}},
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

void CCameraModeDlg::WriteReportLines(ReportContext& context)
{
    if (!LineRule("ModeId"))
        return;
    Print(context, "%r$t%s$n", IDS_MODE_ID, EscapeMarkup(devicetext::Show(Mode().ModeId)).c_str());
}

REGISTER_PAGE_CLASS(CCameraCurrentModeDlg);
REGISTER_PAGE_CLASS(CCameraModeDlg);
