#include "pages/fixed/CameraAlarmDlg.h"

#include "pages/PageFactory.h"
#include "binding/fixed/CameraSteps.h"
#include "session/ConfigImage.h"
#include "platform/res/Resources.h"
#include "session/DeviceSession.h"

namespace {

using Up = bool (CCameraSteps::*)(int);
using Down = bool (CCameraSteps::*)(int&);

PageRow commonRow(const char* setting, UINT caption, UINT captionText, PageControl kind, UINT control, UINT control2,
                  UINT select, int selectIndex, std::int32_t CAMERA_SETTINGS_STRUCT::*field, Up up, Down down)
{
    PageRow row;
    row.setting = setting;
    row.captionCtrl = caption;
    row.captionText = captionText;
    row.kind = kind;
    row.control = control;
    row.control2 = control2;
    row.selectBox = select;
    row.selectIndex = selectIndex;
    row.commonSelect = true;
    row.commonField = field;
    row.upload = [up](CFixedCameraPage& p, int v) {
        CCameraSteps steps(p.Image());
        return (steps.*up)(v);
    };
    row.download = [down](CFixedCameraPage& p, int& v) {
        CCameraSteps steps(p.Image());
        return (steps.*down)(v);
    };
    row.report = ReportAs::Choice;
    return row;
}

PageRow polarityRow(UINT caption, UINT list, UINT select, UINT captionText = 598)
{
    PageRow row = commonRow("AlarmInActive", caption, captionText, PageControl::List, list, 0, select,
                            CameraSelect::AlarmInActive, &CAMERA_SETTINGS_STRUCT::AlarmInActive,
                            &CCameraSteps::UploadCameraAlarmInActive, &CCameraSteps::DownloadCameraAlarmInActive);
    row.choices = {{0, 599}, {1, 600}, {2, 601}};
    row.reportFallback = 0;  // "None"
    return row;
}

PageRow actionRow(UINT caption, UINT list, UINT select, UINT captionText = 602)
{
    return commonRow("AlarmInAction", caption, captionText, PageControl::List, list, 0, select, CameraSelect::AlarmInAction,
                     &CAMERA_SETTINGS_STRUCT::AlarmInAction, &CCameraSteps::UploadCameraAlarmInAction,
                     &CCameraSteps::DownloadCameraAlarmInAction);
}

PageRow sourceRow(UINT caption, UINT list, UINT select, UINT captionText = 591)
{
    PageRow row = commonRow("AlarmOutSelect", caption, captionText, PageControl::List, list, 0, select,
                            CameraSelect::AlarmOutSelect, &CAMERA_SETTINGS_STRUCT::AlarmOutSelect,
                            &CCameraSteps::UploadCameraAlarmOutSelect, &CCameraSteps::DownloadCameraAlarmOutSelect);
    return row;
}

PageRow relayRow(UINT caption, UINT first, UINT second, UINT select)
{
    return commonRow("AlarmOutRelay", caption, 595, PageControl::Pair, first, second, select, CameraSelect::AlarmOutRelay,
                     &CAMERA_SETTINGS_STRUCT::AlarmOutRelay, &CCameraSteps::UploadCameraAlarmOutRelay,
                     &CCameraSteps::DownloadCameraAlarmOutRelay);
}

PageRow contactRow(UINT caption, UINT list, UINT select, UINT captionText = 2598)
{
    PageRow row = commonRow("AlarmOutContact", caption, captionText, PageControl::List, list, 0, select,
                            CameraSelect::AlarmOutContact, &CAMERA_SETTINGS_STRUCT::AlarmOutContact,
                            &CCameraSteps::UploadCameraAlarmOutContact, &CCameraSteps::DownloadCameraAlarmOutContact);
    row.choices = {{0, 2599}, {1, 2600}};
    row.reportFallback = 0;  // "N.O."
    return row;
}

// Under this condition the alarm pages offer the model's further choices.
bool modelCondition(CFixedCameraPage& p)
{
    CDeviceSession* s = p.Session();
    if (!s)
        return false;
    return p.DeviceType() == 5 ? s->IsKpx2D10Family(p.Online()) : s->IsPlatformCamera(p.Online());
}

int fieldValue(CFixedCameraPage& page, UINT control)
{
    for (const PageRow& row : page.Rows())
        if (row.control == control || (control && row.control2 == control))
            if (const std::int32_t* f = page.FieldOf(row))
                return *f;
    return 0;
}

} // namespace

// ---- Alarm input -------------------------------------------------------------------------------------

CCameraAlarmInDlg::CCameraAlarmInDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    AddRow(polarityRow(kActiveCaption, kActive, kActiveSelect));
    PageRow action = actionRow(kActionCaption, kAction, kActionSelect);
    const bool mono = modelCondition(*this);
    action.choices = {{0, 603}, {1, 604}, {2, 605}, {3, 606}};
    if (mono)
        action.choices.push_back({4, 607});
    // The camera knows the monochrome action as 100: the "Mono" entry shows it too.
    action.positionOfValue = [mono](CFixedCameraPage&, int v) {
        if (v == 100)
            return mono ? 4 : -1;
        return (v >= 0 && v <= (mono ? 4 : 3)) ? v : -1;
    };
    action.report = ReportAs::Custom;
    action.reportTextId = [](CFixedCameraPage&, int v) {
        static const int texts[5] = {603, 604, 605, 606, 607};
        return int(v == 100 ? 607 : (v >= 0 && v <= 4) ? texts[v] : 603);
    };
    AddRow(action);
}

void CCameraAlarmInDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

CCameraVantorDNAlarmInDlg::CCameraVantorDNAlarmInDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    AddRow(polarityRow(kActiveCaption, kActive, kActiveSelect));
    PageRow action = actionRow(kActionCaption, kAction, kActionSelect);
    const bool mono = modelCondition(*this);
    action.choices = {{0, 603}};
    if (mono)
        action.choices.push_back({1, 607});
    action.positionOfValue = [mono](CFixedCameraPage&, int v) {
        if (v == 0)
            return 0;
        return mono && (v == 1 || v == 100) ? 1 : -1;
    };
    // This model's monochrome action is 1 (100 on the camera): both read "Mono".
    action.report = ReportAs::Custom;
    action.reportTextId = [](CFixedCameraPage&, int v) { return int(v == 1 || v == 4 || v == 100 ? 607 : 603); };
    AddRow(action);
}

void CCameraVantorDNAlarmInDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

// ---- Alarm output -------------------------------------------------------------------------------------

CCameraAlarmOutDlg::CCameraAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    m_bContactTexts = contactAnswered();

    PageRow source = sourceRow(kSourceCaption, kSource, kSourceSelect);
    source.choices = {{0, 593}, {1, 592}};
    if (modelCondition(*this)) {
        source.choices.push_back({2, 594});
        source.choices.push_back({3, 2002});
    }
    source.report = ReportAs::Custom;
    source.reportTextId = [](CFixedCameraPage&, int v) {
        static const int texts[4] = {593, 592, 594, 2002};
        return int(v >= 0 && v <= 3 ? texts[v] : 592);
    };
    AddRow(source);

    PageRow relay = relayRow(kRelayCaption, kRelayOn, kRelayOff, kRelaySelect);
    relay.choices = m_bContactTexts ? std::vector<PageChoice>{{1, 2605}, {0, 2606}} : std::vector<PageChoice>{{1, 597}, {0, 596}};
    relay.fallback = 0;  // any value but 0 checks the first button
    relay.report = ReportAs::Custom;
    relay.reportTextId = [this](CFixedCameraPage&, int v) {
        if (contactAnswered())
            return int(v == 1 ? 2605 : 2606);
        return int(v == 1 ? 597 : 596);
    };
    AddRow(relay);

    PageRow contact = contactRow(kContactCaption, kContact, kContactSelect);
    // Only the platform cameras without encoder have the contact register; its read tells the
    // session whether the camera answered it.
    contact.download = [](CFixedCameraPage& p, int& v) {
        if (!p.Session() || !p.Session()->IsPlatformCameraNoEncoder(p.Online()))
            return true;
        return p.Camera().DownloadCameraAlarmOutContact(v);
    };
    AddRow(contact);
}

bool CCameraAlarmOutDlg::contactAnswered() const { return Session() && Session()->m_bAlarmContactPresent; }

void CCameraAlarmOutDlg::ArrangeGroups()
{
    const bool remote = fieldValue(*this, kSource) == 0;
    const bool contact = contactAnswered();
    ShowControl(kContactCaption, contact);
    ShowControl(kContact, contact);
    ShowControl(kContactSelect, contact && !Online());
    if (!contact) {
        // The relay group takes the place of the hidden contact group.
        MoveControl(kRelayCaption, ControlRect(kContactCaption));
        MoveControl(kRelaySelect, ControlRect(kContactSelect));
        const CRect list = ControlRect(kContact);
        for (UINT id : {UINT(kRelayOn), UINT(kRelayOff)}) {
            CRect r = ControlRect(id);
            const int height = r.Height();
            r.top = list.top;
            r.bottom = list.top + height;
            MoveControl(id, r);
        }
    }
    ShowControl(kRelayCaption, remote);
    ShowControl(kRelayOn, remote);
    ShowControl(kRelayOff, remote);
    ShowControl(kRelaySelect, remote && !Online());
}

void CCameraAlarmOutDlg::AfterChange(PageRow& row, int)
{
    if (row.control == kSource)
        UpdateControlLayout();
}

bool CCameraAlarmOutDlg::ReportLineApplies(const PageRow& row)
{
    if (row.control == kRelayOn)
        return fieldValue(*this, kSource) == 0;
    if (row.control == kContact)
        return contactAnswered();
    return true;
}

void CCameraAlarmOutDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

CCameraDNVantorAlarmOutDlg::CCameraDNVantorAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow source = sourceRow(kSourceCaption, kSource, kSourceSelect);
    source.choices = {{0, 595}, {1, 592}, {2, 594}, {3, 2002}};
    source.report = ReportAs::Custom;
    source.reportTextId = [](CFixedCameraPage&, int v) {
        static const int texts[4] = {593, 592, 594, 2002};
        return int(v >= 0 && v <= 3 ? texts[v] : 592);
    };
    AddRow(source);

    AddRow(contactRow(kContactCaption, kContact, kContactSelect));

    PageRow relay = relayRow(kRelayCaption, kRelayOff, kRelayOn, kRelaySelect);
    relay.choices = {{0, 2606}, {1, 2605}};
    relay.fallback = 1;  // any value but 0 checks "Active"
    relay.reportCaption = 593;
    relay.report = ReportAs::Custom;
    relay.reportTextId = [](CFixedCameraPage&, int v) { return int(v == 0 ? 2606 : 2605); };
    AddRow(relay);
}

void CCameraDNVantorAlarmOutDlg::ArrangeGroups()
{
    const bool remote = fieldValue(*this, kSource) == 0;
    ShowControl(kRelayCaption, remote);
    ShowControl(kRelayOn, remote);
    ShowControl(kRelayOff, remote);
    ShowControl(kRelaySelect, remote && !Online());
}

void CCameraDNVantorAlarmOutDlg::AfterChange(PageRow& row, int)
{
    if (row.control == kSource)
        UpdateControlLayout();
}

bool CCameraDNVantorAlarmOutDlg::ReportLineApplies(const PageRow& row)
{
    return row.control != kRelayOff || fieldValue(*this, kSource) == 0;
}

void CCameraDNVantorAlarmOutDlg::WriteReportTail(ReportContext& context)
{
    CFixedCameraPage::WriteReportTail(context);
    Print(context, "$k");
}

// ---- Rux alarm input and output ---------------------------------------------------------------------

CCameraRuxAlarmIO::CCameraRuxAlarmIO(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    AddRow(polarityRow(kActiveCaption, kActive, kActiveSelect, 351));
    PageRow action = actionRow(kActionCaption, kAction, kActionSelect, 2831);
    action.choices = {{0, 599}, {1, 604}, {2, 605}, {3, 606}, {4, 2524}, {5, 2525}, {6, 2526}, {100, 607}};
    AddRow(action);
    AddRow(contactRow(kContactCaption, kContact, kContactSelect, 368));
    PageRow output = sourceRow(kOutputCaption, kOutput, kOutputSelect, 2832);
    output.choices = {{0, 2521}, {1, 592}, {2, 226}, {3, 2835}};
    output.download = nullptr;  // the output action is not read back: the image's value stays
    AddRow(output);
    const bool contactTexts = Session() && Session()->m_bAlarmContactPresent;
    PageRow relay = relayRow(kRelayCaption, kRelayOff, kRelayOn, kRelaySelect);
    relay.choices = contactTexts ? std::vector<PageChoice>{{0, 2606}, {1, 2605}} : std::vector<PageChoice>{{0, 596}, {1, 597}};
    relay.fallback = 1;
    AddRow(relay);
}

void CCameraRuxAlarmIO::ArrangeGroups()
{
    const bool remote = fieldValue(*this, kOutput) == 0;
    ShowControl(kRelayCaption, remote);
    ShowControl(kRelayOn, remote);
    ShowControl(kRelayOff, remote);
    ShowControl(kRelaySelect, remote && !Online());
}

void CCameraRuxAlarmIO::AfterChange(PageRow&, int) {}

LRESULT CCameraRuxAlarmIO::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CFixedCameraPage::OnSettingChanged(controlId, value);
    // Also after a failed write, so the relay group follows the restored output action at once.
    UpdateControlLayout();
    return result;
}

void CCameraRuxAlarmIO::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    const CAMERA_SETTINGS_STRUCT& s = *Settings();
    const bool contact = Session() && Session()->m_bAlarmContactPresent;
    WriteReportHead(context);
    if (LineRule("AlarmOutSelect")) {
        // The list's own texts for night mode and filter toggle.
        static const int outputs[4] = {2521, 592, 226, 2835};
        const int v = s.AlarmOutSelect;
        Print(context, "%r$t%r$n", 2517, v >= 0 && v <= 3 ? outputs[v] : 2521);
    }
    if (s.AlarmOutSelect == 0 && LineRule("AlarmOutRelay"))
        Print(context, "%r$t%r$n", 593, contact ? (s.AlarmOutRelay == 0 ? 2606 : 2605) : (s.AlarmOutRelay == 0 ? 596 : 597));
    if (LineRule("AlarmInActive")) {
        const int v = s.AlarmInActive;
        Print(context, "%r$t%r$n", 2073, v == 1 ? 600 : v == 2 ? 601 : 599);
    }
    if (LineRule("AlarmInAction")) {
        static const int actions[7] = {599, 604, 605, 606, 2524, 2525, 2526};
        const int v = s.AlarmInAction;
        Print(context, "%r$t%r$n", 2519, v == 7 || v == 100 ? 607 : (v >= 0 && v <= 6 ? actions[v] : 599));
    }
    if (contact && LineRule("AlarmOutContact"))
        Print(context, "%r$t%r$n", 2598, s.AlarmOutContact == 1 ? 2600 : 2599);
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$k");
}

REGISTER_PAGE_CLASS(CCameraAlarmInDlg, 246);
REGISTER_PAGE_CLASS(CCameraVantorDNAlarmInDlg, 894);
REGISTER_PAGE_CLASS(CCameraAlarmOutDlg, 208);
REGISTER_PAGE_CLASS(CCameraDNVantorAlarmOutDlg, 895);
REGISTER_PAGE_CLASS(CCameraRuxAlarmIO, 2835);
