#include "pages/fixed/CameraMiscDlg.h"

#include "pages/PageFactory.h"
#include "binding/fixed/CameraSteps.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kYes = 6;
constexpr UINT kWorkerPollMs = 100;
} // namespace

CCameraMiscBase::CCameraMiscBase(CWnd* parent, const std::string& name, int resourceId, UINT restoreButton)
    : CFixedCameraPage(parent, name, resourceId), m_nRestoreButton(restoreButton)
{
}

void CCameraMiscBase::AddFeedbackAndButtons(UINT feedbackCaption, UINT on, UINT off, UINT feedbackSelect,
                                            UINT buttonsCaption, UINT enabled, UINT disabled, UINT buttonsSelect)
{
    PageRow feedback;
    feedback.setting = "OSDFeedback";
    feedback.captionCtrl = feedbackCaption;
    feedback.captionText = 641;
    feedback.kind = PageControl::Pair;
    feedback.control = on;
    feedback.control2 = off;
    feedback.choices = {{1, kOnTextId}, {0, kOffTextId}};
    feedback.fallback = 0;        // any value but 0 checks "On" ...
    feedback.reportFallback = 1;  // ... and the report says "On" only for 1
    feedback.selectBox = feedbackSelect;
    feedback.selectIndex = CameraSelect::OSDFeedback;
    feedback.commonSelect = true;
    feedback.commonField = &CAMERA_SETTINGS_STRUCT::OSDFeedback;
    feedback.upload = [](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraOSDFeedback(v); };
    feedback.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraOSDFeedback(v); };
    feedback.report = ReportAs::Choice;
    AddRow(feedback);

    // The model table names this setting "ButtonMode"; the binding step looks up "ButtonsMode".
    PageRow buttons;
    buttons.setting = "ButtonMode";
    buttons.captionCtrl = buttonsCaption;
    buttons.captionText = 642;
    buttons.kind = PageControl::Pair;
    buttons.control = enabled;
    buttons.control2 = disabled;
    buttons.choices = {{1, 643}, {0, 644}};
    buttons.fallback = 0;
    buttons.reportFallback = 1;
    buttons.selectBox = buttonsSelect;
    buttons.selectIndex = CameraSelect::ButtonsMode;
    buttons.commonSelect = true;
    buttons.commonField = &CAMERA_SETTINGS_STRUCT::ButtonsMode;
    buttons.upload = [](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraButtonsMode(v); };
    buttons.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraButtonsMode(v); };
    buttons.report = ReportAs::Choice;
    AddRow(buttons);
}

void CCameraMiscBase::BindOtherControls() { AddPushButton(m_nRestoreButton, 648); }

BOOL CCameraMiscBase::OnInitDialog()
{
    const BOOL result = CFixedCameraPage::OnInitDialog();
    m_bRestoreDisabled = false;
    m_bRestorePending = false;
    SetTimer(kPageWorkerTimer, kWorkerPollMs);
    return result;
}

LRESULT CCameraMiscBase::OnSettingChanged(UINT controlId, LPARAM value)
{
    // The restore button is a command, not a setting: only the answer "Yes" changes anything.
    if (controlId == m_nRestoreButton) {
        OnRestore();
        return 0;
    }
    return CFixedCameraPage::OnSettingChanged(controlId, value);
}

void CCameraMiscBase::OnRestore() { AskQuestion(810, kRestoreTag); }

void CCameraMiscBase::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kPageWorkerTimer || !Session())
        return;
    const bool busy = Session()->IsWorkerBusy();
    if (busy && !m_bRestoreDisabled) {
        m_bRestoreDisabled = true;
        EnableControl(m_nRestoreButton, false);
    } else if (!busy && m_bRestoreDisabled) {
        m_bRestoreDisabled = false;
        EnableControl(m_nRestoreButton, true);
    }
}

void CCameraMiscBase::OnQuestionAnswer(int tag, int button)
{
    if (tag != kRestoreTag || button != kYes || !Session())
        return;
    if (Online()) {
        // The command goes out without a reply of its own; the camera has taken it when its
        // settings read back, so the success line waits for that read.
        if (!Image().RestoreCameraFactoryDefaults())
            return;
        Sleep(500);
        m_bRestorePending = true;
        StartReload();
        return;
    }
    Image().SetCameraDefaults(false);
    MarkModified();
    SelectControlPageAgain();
    Session()->PostStatusLine(LoadStringById(812), false);
}

void CCameraMiscBase::ReadFromDevice()
{
    bool answered = true;
    for (PageRow& row : Rows()) {
        if (!row.download || !RowApplies(row))
            continue;
        if (std::int32_t* field = FieldOf(row)) {
            int value = *field;
            answered = row.download(*this, value) && answered;
            *field = value;
        }
    }
    if (m_bRestorePending && Session()) {
        m_bRestorePending = false;
        Session()->PostStatusLine(LoadStringById(answered ? 812 : 829), false);
    }
}

// ---- The three pages ----------------------------------------------------------------------------------

CCameraMiscDlg::CCameraMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraMiscBase(parent, name, resourceId, kRestore)
{
    AddFeedbackAndButtons(kFeedbackCaption, kFeedbackOn, kFeedbackOff, kFeedbackSelect, kButtonsCaption, kButtonsOn,
                          kButtonsOff, kButtonsSelect);
    PageRow sync;
    sync.setting = "SyncIn";
    sync.captionCtrl = kSyncCaption;
    sync.captionText = 645;
    sync.kind = PageControl::List;
    sync.control = kSync;
    sync.choices = {{0, 646}, {1, 647}};
    sync.reportFallback = 1;  // "High" for any value but 0
    sync.selectBox = kSyncSelect;
    sync.selectIndex = CameraSelect::SyncIn;
    sync.commonSelect = true;
    sync.commonField = &CAMERA_SETTINGS_STRUCT::SyncIn;
    sync.upload = [](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraSyncIn(v); };
    sync.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraSyncIn(v); };
    sync.report = ReportAs::Choice;
    AddRow(sync);
}

void CCameraMiscDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CCameraMiscDlg::WriteReportTail(ReportContext& context)
{
    CFixedCameraPage::WriteReportTail(context);
    Print(context, "$k");
}

CCameraVantorDNMiscDlg::CCameraVantorDNMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraMiscBase(parent, name, resourceId, kRestore)
{
    AddFeedbackAndButtons(kFeedbackCaption, kFeedbackOn, kFeedbackOff, kFeedbackSelect, kButtonsCaption, kButtonsOn,
                          kButtonsOff, kButtonsSelect);
}

void CCameraVantorDNMiscDlg::WriteReportHead(ReportContext& context)
{
    // This page opens the report group that follows it.
    Print(context, "$K(2)");
    Print(context, "%s", context.groupTabStops.c_str());
    if (context.withGroupHeadings)
        Print(context, "%s%r%s", context.groupHeadingStart.c_str(), 143, context.groupHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CCameraVantorDNMiscDlg::WriteReportTail(ReportContext& context)
{
    CFixedCameraPage::WriteReportTail(context);
    Print(context, "$k");
}

CCameraMidMiscDlg::CCameraMidMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraMiscBase(parent, name, resourceId, kRestore)
{
    AddFeedbackAndButtons(kFeedbackCaption, kFeedbackOn, kFeedbackOff, kFeedbackSelect, kButtonsCaption, kButtonsOn,
                          kButtonsOff, kButtonsSelect);
}

void CCameraMidMiscDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CCameraMidMiscDlg::WriteReportTail(ReportContext& context)
{
    CFixedCameraPage::WriteReportTail(context);
    Print(context, "$k");
}

REGISTER_PAGE_CLASS(CCameraMiscDlg, 244);
REGISTER_PAGE_CLASS(CCameraVantorDNMiscDlg, 892);
REGISTER_PAGE_CLASS(CCameraMidMiscDlg, 293);
