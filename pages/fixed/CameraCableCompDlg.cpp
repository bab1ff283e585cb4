#include "pages/fixed/CameraCableCompDlg.h"

#include "pages/PageFactory.h"
#include "adapters/DeviceControl.h"
#include "binding/fixed/CameraSteps.h"
#include "device-link/MessageDialogRequest.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageServices.h"
#include "pages/fixed/CameraValueTables.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <cstring>

namespace {
constexpr int kYes = 6;
constexpr UINT kWorkerPollMs = 100;
} // namespace

CCameraCableCompDlg::CCameraCableCompDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow type;
    type.setting = "CableCompType";
    type.captionCtrl = kTypeCaption;
    type.captionText = 621;
    type.kind = PageControl::List;
    type.control = kType;
    type.choices = {{0, 622}, {1, 623}, {2, 624}, {3, 625}, {4, 626}};
    type.reportFallback = 0;  // "Off"
    type.selectBox = kTypeSelect;
    type.selectIndex = CameraSelect::CableCompType;
    type.commonSelect = true;
    type.commonField = &CAMERA_SETTINGS_STRUCT::CableCompType;
    type.upload = [](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraCableCompType(v); };
    type.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraCableCompType(v); };
    type.report = ReportAs::Choice;
    AddRow(type);

    PageRow level;
    level.setting = "CableCompLevel";
    level.captionCtrl = kLevelCaption;
    level.captionText = 627;
    level.kind = PageControl::Slider;
    level.control = kLevel;
    level.minimum = 0;
    level.maximum = 15;
    level.selectBox = kLevelSelect;
    level.selectIndex = CameraSelect::CableCompLevel;
    level.commonSelect = true;
    level.commonField = &CAMERA_SETTINGS_STRUCT::CableCompLevel;
    level.upload = [](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraCableCompLevel(v); };
    level.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraCableCompLevel(v); };
    level.report = ReportAs::Number;
    AddRow(level);
}

void CCameraCableCompDlg::BindOtherControls() { AddPushButton(kAutoSetup, 628); }

BOOL CCameraCableCompDlg::OnInitDialog()
{
    m_bAutoSetupDisabled = false;
    const BOOL result = CFixedCameraPage::OnInitDialog();
    SetTimer(kPageWorkerTimer, kWorkerPollMs);
    return result;
}

void CCameraCableCompDlg::ArrangeGroups()
{
    if (!Settings())
        return;
    CAMERA_SETTINGS_STRUCT& s = *Settings();
    const bool off = s.CableCompType == 0;
    if (off && s.CableCompLevel != 0 && !Online()) {
        // No compensation means level 0; the offline configuration changes with it.
        s.CableCompLevel = 0;
        MarkModified();
        for (const PageRow& row : Rows())
            if (row.control == kLevel)
                ShowValue(row);
    }
    for (const PageRow& row : Rows())
        if (row.control == kLevel)
            EnableControl(kLevel, !off && row.state != 0);
}

void CCameraCableCompDlg::AfterChange(PageRow& row, int value)
{
    if (row.control != kType)
        return;
    if (value == 0 && Online() && Settings() && Settings()->CableCompLevel != 0) {
        // Online the camera gets the zeroed level too; when it refuses, the stored level stays.
        if (Camera().UploadCameraCableCompLevel(0))
            Settings()->CableCompLevel = 0;
    }
    UpdateControlLayout();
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
    if (Session() && Session()->IsOnline()) {
        AskQuestion(811, kAutoSetupTag);
        return;
    }
    CreateMessageDialog(PageMainWindow(), 0, 0, 815, CString(), 0);
}

void CCameraCableCompDlg::OnQuestionAnswer(int tag, int button)
{
    if (tag != kAutoSetupTag || button != kYes || !Session() || !Settings())
        return;
    // The cable type of the list's current entry, whatever the image holds.
    int type = Settings()->CableCompType;
    if (CComboWrapper* list = List(kType))
        if (list->GetCurSel() >= 0)
            type = list->GetCurSel();
    int level = Settings()->CableCompLevel;
    const bool ok = Session()->Control().MeasureCableCompensation(type, &level);
    if (ok) {
        Settings()->CableCompLevel = level;
        if (!Online())
            MarkModified();
        Session()->PostStatusLine(LoadStringById(826), false);
        UpdateControlLayout();
    } else {
        Session()->PostStatusLine(LoadStringById(827), false);
    }
}

void CCameraCableCompDlg::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kPageWorkerTimer || !Session())
        return;
    const bool busy = Session()->IsWorkerBusy();
    if (busy && !m_bAutoSetupDisabled) {
        m_bAutoSetupDisabled = true;
        EnableControl(kAutoSetup, false);
    } else if (!busy && m_bAutoSetupDisabled) {
        m_bAutoSetupDisabled = false;
        EnableControl(kAutoSetup, true);
    }
}

bool CCameraCableCompDlg::ReportLineApplies(const PageRow& row)
{
    return row.control != kLevel || (Settings() && Settings()->CableCompType != 0);
}

void CCameraCableCompDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

// ---- Camera identification ---------------------------------------------------------------------------

CCameraCameraIDDlg::CCameraCameraIDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow id;
    id.setting = "CameraId";
    id.captionCtrl = kIdCaption;
    id.captionText = 552;
    id.kind = PageControl::None;
    id.groupExtras = {kId};
    id.selectBox = kIdSelect;
    id.selectIndex = CameraSelect::CameraId;
    id.commonSelect = true;
    id.report = ReportAs::Nothing;
    AddRow(id);

    PageRow position;
    position.setting = "CameraIdPosition";
    position.captionCtrl = kPositionCaption;
    position.captionText = 553;
    position.kind = PageControl::List;
    position.control = kPosition;
    position.choices = {{0, 556}, {1, 554}, {2, 555}};
    position.reportFallback = 0;  // "Off"
    position.selectBox = kPositionSelect;
    position.selectIndex = CameraSelect::CameraIdPosition;
    position.commonSelect = true;
    position.commonField = &CAMERA_SETTINGS_STRUCT::CameraIdPosition;
    position.upload = [](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraCameraIdPosition(v); };
    position.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraCameraIdPosition(v); };
    position.report = ReportAs::Choice;
    AddRow(position);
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

void CCameraCameraIDDlg::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    Print(context, "$K(2)");
    // The page opens the "Installer Options" group of the report.
    Print(context, "%s", context.groupTabStops.c_str());
    if (context.withGroupHeadings)
        Print(context, "%s%r%s", context.groupHeadingStart.c_str(), 143, context.groupHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    if (LineRule("CameraId")) {
        const CString id = camtables::CameraIdFromField(Settings()->CameraId, sizeof Settings()->CameraId);
        Print(context, "%r$t%s$n", 552, EscapeMarkup(id).c_str());
    }
    WriteReportLines(context);
    Print(context, "%s", context.settingTabStops.c_str());
}

REGISTER_PAGE_CLASS(CCameraCableCompDlg, 242);
REGISTER_PAGE_CLASS(CCameraCameraIDDlg, 245);
