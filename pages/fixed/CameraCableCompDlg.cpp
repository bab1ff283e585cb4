#include "pages/fixed/CameraCableCompDlg.h"

#include "pages/PageFactory.h"
#include "adapters/DeviceControl.h"

namespace {
const PageDescriptor kCablePage{.title = 148, .opensColumns = false};
const PageDescriptor kIdPage{.title = 144, .group = 143};
} // namespace
#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageServices.h"
#include "pages/fixed/CameraValueTables.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <cstring>

namespace {
constexpr int kYes = 6;
} // namespace

CCameraCableCompDlg::CCameraCableCompDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kCablePage);
    static const PageRow kRows[] = {
        // Off, and the cable types.
        {.setting = "CableCompType", .caption = {kTypeCaption, 621}, .kind = PageControl::List, .control = kType,
         .choices = {{0, 622}, {1, 623}, {2, 624}, {3, 625}, {4, 626}}, .select = kTypeSelect,
         .at = CAMERA_SETTING(CableCompType), .report = ReportAs::Choice},
        // Without compensation the level rests (showing the page leaves it as stored) and is not reported.
        {.setting = "CableCompLevel", .caption = {kLevelCaption, 627}, .kind = PageControl::Slider, .control = kLevel,
         .range = {0, 15}, .select = kLevelSelect, .at = CAMERA_SETTING(CableCompLevel),
         .enabledWhen = {"CableCompType", {0}, true}, .reportedWhen = {"CableCompType", {0}, true}},
    };
    SetRows(kRows);
}

void CCameraCableCompDlg::BindOtherControls()
{
    AddPushButton(kAutoSetup, 628);
    WatchBusy(kAutoSetup);  // the measurement needs the line
}

void CCameraCableCompDlg::AfterChange(const PageRow& row, int value)
{
    if (row.control != kType)
        return;
    if (value == 0 && Settings() && Settings()->CableCompLevel != 0) {
        // The user's "Off" means level 0: offline the configuration takes it, online the camera
        // gets it too (when it refuses, the stored level stays).
        if (!Online())
            Settings()->CableCompLevel = 0;
        else if (Camera().UploadCameraCableCompLevel(0))
            Settings()->CableCompLevel = 0;
    }
}

LRESULT CCameraCableCompDlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    if (controlId == kAutoSetup) {
        OnAutoSetup();
        return 0;
    }
    return CFixedCameraPage::OnSettingChanged(controlId, value);
}

void CCameraCableCompDlg::OnAutoSetup()
{
    if (View() && View()->IsOnline()) {
        AskQuestion(811, kAutoSetupTag);
        return;
    }
    PageMessageDialog(View(), 0, 0, 815, CString(), 0);
}

void CCameraCableCompDlg::OnQuestionAnswer(int tag, int button)
{
    if (tag != kAutoSetupTag || button != kYes || !View() || !Settings())
        return;
    // The cable type of the list's current entry, whatever the image holds.
    int type = Settings()->CableCompType;
    if (CComboWrapper* list = List(kType))
        if (list->GetCurSel() >= 0)
            type = list->GetCurSel();
    int level = Settings()->CableCompLevel;
    const bool ok = View()->Control().MeasureCableCompensation(type, &level);
    if (ok) {
        Settings()->CableCompLevel = level;
        if (!Online())
            MarkModified();
        View()->PostStatusLine(LoadStringById(826), false);
        UpdateControlLayout();
    } else {
        View()->PostStatusLine(LoadStringById(827), false);
    }
}


// ---- Camera identification ---------------------------------------------------------------------------

CCameraCameraIDDlg::CCameraCameraIDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kIdPage);
    static const PageRow kRows[] = {
        // The text: written by the page on the finished entry (OnOtherControl), reported by WriteReportLines.
        {.setting = "CameraId", .caption = {kIdCaption, 552}, .select = kIdSelect, .at = CAMERA_SETTING(CameraId),
         .report = ReportAs::Nothing, .extras = {kId}},
        // Off, and the positions.
        {.setting = "CameraIdPosition", .caption = {kPositionCaption, 553}, .kind = PageControl::List,
         .control = kPosition, .choices = {{0, 556}, {1, 554}, {2, 555}}, 
         .select = kPositionSelect, .at = CAMERA_SETTING(CameraIdPosition), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

void CCameraCameraIDDlg::BindOtherControls()
{
    CEditWrapper& edit = AddEdit(kId);
    if (CKLTEditBox* box = edit.Ctrl()) {
        box->SetMaxLength(camtables::kCameraIdLength);
        box->SetAlignment(0);
    }
}

void CCameraCameraIDDlg::ArrangeGroups()
{
    CEditWrapper* edit = dynamic_cast<CEditWrapper*>(Wrapper(kId));
    if (edit && edit->Ctrl() && Settings())
        edit->Ctrl()->SetText(camtables::CameraIdFromField(Settings()->CameraId, sizeof Settings()->CameraId).c_str());
}

bool CCameraCameraIDDlg::OnOtherControl(UINT controlId, LPARAM, bool& failed)
{
    if (controlId != kId || !Settings())
        return false;
    CString typed;
    if (CEditWrapper* edit = dynamic_cast<CEditWrapper*>(Wrapper(kId)))
        edit->GetEditText(typed);
    char text[sizeof Settings()->CameraId];
    if (!camtables::BuildCameraIdText(typed, text, sizeof text))
        return failed = true;  // a character the camera cannot hold: nothing is written
    if (Online() && !Camera().UploadCameraCameraId(text)) {
        // The camera refused: the stored text stays and the re-read shows the camera's.
        camtables::BuildCameraIdText(camtables::CameraIdFromField(Settings()->CameraId, sizeof text), text, sizeof text);
        failed = true;
    }
    std::memcpy(Settings()->CameraId, text, sizeof text);
    return true;
}

void CCameraCameraIDDlg::ReadFromDevice()
{
    if (Settings()) {
        char buffer[sizeof Settings()->CameraId] = {};
        if (Camera().DownloadCameraCameraId(buffer, camtables::kCameraIdLength + 1)) {
            buffer[camtables::kCameraIdLength] = '\0';
            std::memcpy(Settings()->CameraId, buffer, sizeof buffer);
        }
    }
    CFixedCameraPage::ReadFromDevice();
}

void CCameraCameraIDDlg::WriteReportLines(ReportContext& context)
{
    // The text first, as stored (its blanks kept).
    if (LineRule("CameraId")) {
        const CString id = camtables::CameraIdFromField(Settings()->CameraId, sizeof Settings()->CameraId);
        Print(context, "%r$t%s$n", 552, EscapeMarkup(id).c_str());
    }
    CFixedCameraPage::WriteReportLines(context);
}

REGISTER_PAGE_CLASS(CCameraCableCompDlg);
REGISTER_PAGE_CLASS(CCameraCameraIDDlg);
