#include "pages/fixed/CameraCableCompDlg.h"

#include "adapters/DeviceControl.h"
#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/fixed/CameraValueTables.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <cstring>

namespace {
const PageDescriptor kCablePage{.title = IDS_CABLE_COMPENSATION, .opensColumns = false};
const PageDescriptor kIdPage{.title = IDS_CAMERA_ID, .group = IDS_INSTALLER_OPTIONS};
void measureCable(CSettingsPage& page) { static_cast<CCameraCableCompDlg&>(page).MeasureCable(); }
} // namespace

CCameraCableCompDlg::CCameraCableCompDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kCablePage);
    static const PageRow kRows[] = {
        // Off, and the cable types.
        {.setting = "CableCompType", .caption = {IDC_FIXED_TYPE_CAPTION, IDS_CABLE_COMP_TYPE},
         .kind = PageControl::List, .control = IDC_FIXED_TYPE,
         .choices = {{0, IDS_OFF_6}, {1, IDS_DEFAULT}, {2, IDS_RG59}, {3, IDS_COAX_12}, {4, IDS_COAX_6}},
         .select = IDC_FIXED_TYPE_SELECT, .at = CAMERA_SETTING(CableCompType), .report = ReportAs::Choice},
        // Without compensation the level rests (showing the page leaves it as stored) and is not reported.
        {.setting = "CableCompLevel", .caption = {IDC_FIXED_CABLE_COMP_LEVEL_CAPTION, IDS_CABLE_COMP_LEVEL},
         .kind = PageControl::Slider, .control = IDC_FIXED_CABLE_COMP_LEVEL, .range = {0, 15},
         .select = IDC_FIXED_CABLE_COMP_LEVEL_SELECT, .at = CAMERA_SETTING(CableCompLevel),
         .enabledWhen = {"CableCompType", {0}, true}, .reportedWhen = {"CableCompType", {0}, true}},
        // The measurement needs the line.
        {.kind = PageControl::Command, .control = IDC_FIXED_AUTO_SETUP, .report = ReportAs::Nothing,
         .command = {.text = IDS_AUTO_SETUP, .send = measureCable, .busyWatched = true,
                     .question = IDS_ARE_YOU_SURE_TO_OVERWRITE_THE, .questionTag = kAutoSetupTag,
                     .offlineNotice = IDS_THERE_IS_NO_COMPATIBLE_DEVICE}},
    };
    SetRows(kRows);
}

void CCameraCableCompDlg::AfterChange(const PageRow& row, int value)
{
    if (row.control != IDC_FIXED_TYPE)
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

void CCameraCableCompDlg::MeasureCable()
{
    if (!View() || !Settings())
        return;
    // The cable type of the list's current entry, whatever the image holds.
    int type = Settings()->CableCompType;
    if (CComboWrapper* list = List(IDC_FIXED_TYPE))
        if (list->GetCurSel() >= 0)
            type = list->GetCurSel();
    int level = Settings()->CableCompLevel;
    const bool ok = View()->Control().MeasureCableCompensation(type, &level);
    if (ok) {
        Settings()->CableCompLevel = level;
        if (!Online())
            MarkModified();
        View()->PostStatusLine(LoadStringById(IDS_CABLE_COMPENSATION_IS_SUCCESSFULLY), false);
        UpdateControlLayout();
    } else {
        View()->PostStatusLine(LoadStringById(IDS_FAILED_TO_SET_CABLE_COMPENSATION), false);
    }
}

// ---- Camera identification ---------------------------------------------------------------------------

CCameraCameraIDDlg::CCameraCameraIDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kIdPage);
    static const PageRow kRows[] = {
        // The text: written by the page on the finished entry (OnOtherControl), reported by WriteReportLines.
        {.setting = "CameraId", .caption = {IDC_FIXED_ID_CAPTION, IDS_CAMERA_ID_2}, .select = IDC_FIXED_ID_SELECT,
         .at = CAMERA_SETTING(CameraId), .report = ReportAs::Nothing, .extras = {IDC_FIXED_ID}},
        // Off, and the positions.
        {.setting = "CameraIdPosition", .caption = {IDC_FIXED_POSITION_CAPTION, IDS_ID_POSITION},
         .kind = PageControl::List,
         .control = IDC_FIXED_POSITION, .choices = {{0, IDS_OFF_19}, {1, IDS_TOP}, {2, IDS_BOTTOM}},
         .select = IDC_FIXED_POSITION_SELECT, .at = CAMERA_SETTING(CameraIdPosition), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

void CCameraCameraIDDlg::BindOtherControls()
{
    CEditWrapper& edit = AddEdit(IDC_FIXED_ID);
    if (CKLTEditBox* box = edit.Ctrl()) {
        box->SetMaxLength(camtables::kCameraIdLength);
        box->SetAlignment(0);
    }
}

void CCameraCameraIDDlg::ArrangeGroups()
{
    CEditWrapper* edit = dynamic_cast<CEditWrapper*>(Wrapper(IDC_FIXED_ID));
    if (edit && edit->Ctrl() && Settings())
        edit->Ctrl()->SetText(camtables::CameraIdFromField(Settings()->CameraId, sizeof Settings()->CameraId).c_str());
}

bool CCameraCameraIDDlg::OnOtherControl(UINT controlId, LPARAM, bool& failed)
{
    if (controlId != IDC_FIXED_ID || !Settings())
        return false;
    CString typed;
    if (CEditWrapper* edit = dynamic_cast<CEditWrapper*>(Wrapper(IDC_FIXED_ID)))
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
        Print(context, "%r$t%s$n", IDS_CAMERA_ID_2, EscapeMarkup(id).c_str());
    }
    CFixedCameraPage::WriteReportLines(context);
}

REGISTER_PAGE_CLASS(CCameraCableCompDlg);
REGISTER_PAGE_CLASS(CCameraCameraIDDlg);
