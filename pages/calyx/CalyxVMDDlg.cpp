#include "pages/calyx/CalyxPadPage.h"

#include "pages/engine/AreaSet.h"

#include "adapters/DeviceControl.h"
#include "binding/fixed/CameraSteps.h"
#include "pages/PageFactory.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "core/Services.h"

namespace {
constexpr UINT kOffText = IDS_OFF_3, kSilentText = IDS_SILENT, kOsdText = IDS_OSD;
// The Select flags of a setting of every area, which one box sets together.
template <int First>
std::vector<const PageSetting*> allAreas()
{
    return {&calyxsetting::kFlag<First>, &calyxsetting::kFlag<First + 1>, &calyxsetting::kFlag<First + 2>,
            &calyxsetting::kFlag<First + 3>};
}
static_assert(kCalyxMotionAreas == 4, "one flag a motion area");
const PageRule kOnline{.test = [](const CSettingsPage& page) { return page.Online(); }};
const PageRule kOffline{.test = [](const CSettingsPage& page) { return !page.Online(); }};
const PageRule kAlways{.test = [](const CSettingsPage&) { return true; }};

const CCalyxPadPage::Setup kPad{
    .padCaption = {IDC_CALYX_VMD_SETUP_CAPTION, 2220},
    .menuValue = [](const CSettingsPage& page) { return 2001 + page.Index(); },
    .arrowRule = CCameraKeyPad::ArrowRule::PressReleaseOnDownReleaseOnUp,
};
// The hidden rows keep their places: offline the window group stands in the pad's room.
const PageDescriptor kPage{.title = IDS_VMD_2, .closesColumns = true, .keepsPlaces = true};
const PageRow kRows[] = {
    // Off, Silent, OSD.
    {.setting = "VMDMode", .caption = {IDC_CALYX_VMD_MODE_CAPTION, IDS_VMD_MODE_2}, .kind = PageControl::List,
     .control = IDC_CALYX_VMD_MODE, .choices = {{0, kOffText}, {1, kSilentText}, {2, kOsdText}},
     .select = IDC_CALYX_VMD_MODE_SELECT, .at = CALYX_MODE(VMDMode), .report = ReportAs::Choice},
    // The chosen area's state (the report's lines are the page's own); its box stands for the
    // states of all four areas.
    {.setting = "VMDAreaState", .caption = {IDC_CALYX_STATE_CAPTION, IDS_AREA_STATE_2}, .kind = PageControl::Pair,
     .control = IDC_CALYX_STATE_ON, .control2 = IDC_CALYX_STATE_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
     .select = IDC_CALYX_STATE_SELECT, .at = CALYX_AREA(VMDAreaState), .report = ReportAs::Nothing,
     .selectsAlso = allAreas<CalyxSelect::VMDAreaState>()},
    // The chosen area's sensitivity (online only), available by the key its steps look up.
    {.setting = "VMDSensitivity", .caption = {0, IDS_SENSITIVITY_2}, .kind = PageControl::Slider,
     .control = IDC_CALYX_SENSITIVITY, .range = {0, 127}, .at = CALYX_AREA(VMDSensitivity),
     .report = ReportAs::Nothing, .shownWhen = kOnline, .sliderOnlyWhen = kAlways},
    // The live level and Reset, online only.
    {.report = ReportAs::Nothing,
     .extras = {IDC_CALYX_MOTION_CAPTION, IDC_CALYX_MOTION, IDC_CALYX_SENSITIVITY_CAPTION, IDC_CALYX_RESET},
     .shownWhen = kOnline},
    // The chosen area's window: edited in the camera's menu, shown as text; its caption and box
    // offline only, the box standing for the windows of all four areas.
    {.caption = {IDC_CALYX_VMD_WINDOW_CAPTION, IDS_AREA_SIZE}, .select = IDC_CALYX_VMD_WINDOW_SELECT,
     .at = &calyxsetting::kFlag<CalyxSelect::VMDArea, true>, .report = ReportAs::Nothing,
     .shownWhen = kOffline, .selectsAlso = allAreas<CalyxSelect::VMDArea>()},
    // The alarm text is not this camera's: its group stays hidden.
    {.report = ReportAs::Nothing,
     .extras = {IDC_CALYX_ALARM_TEXT_CAPTION, IDC_CALYX_ALARM_TEXT, IDC_CALYX_ALARM_TEXT_SELECT},
     .shownWhen = {.test = [](const CSettingsPage&) { return false; }}},
};
// The list chooses the area (the page's index, which the area rows follow); its window is edited
// in the camera's menu and shows as text, offline the next row below the area state, 100 pixels
// wider than the On button.
const AreaSet kAreas{
    .caption = {IDC_CALYX_AREA_CAPTION, IDS_AREA_SELECT_2},
    .list = IDC_CALYX_AREA,
    .count = kCalyxMotionAreas,
    .byIndex = true,
    .group = {IDC_CALYX_VMD_WINDOW_CAPTION, IDC_CALYX_VMD_WINDOW, IDC_CALYX_VMD_WINDOW_SELECT},
    .textIsLabel = true,
    .rect = [](CSettingsPage& page, int) -> const std::int32_t* {
        const CALYX_SETTINGS_STRUCT* calyx = static_cast<CCalyxPage&>(page).Calyx();
        return calyx ? calyx->VMDArea[CCalyxPolicy::AreaOf(page)] : nullptr;
    },
    .anchor = {IDC_CALYX_STATE_CAPTION, IDC_CALYX_STATE_ON, IDC_CALYX_STATE_SELECT},
    .pitchFrom = IDC_CALYX_AREA_CAPTION,
    .widen = 100,
    .textBeforeBox = true,
    .levelBar = IDC_CALYX_MOTION,
    .level = [](CSettingsPage& page, int area, int& level) {
        return page.LivePollPeriod() &&
               page.View()->Control().GetCalyxVMDAreaLevel(area, &level, CCalyxPolicy::kLiveMode);
    },
    .reset = {IDC_CALYX_RESET, IDS_RESET},
    .sendReset = [](CSettingsPage& page, int area) {
        if (page.Online() && page.View())
            page.View()->Control().SendCalyxVMDAreaCommand(area, CCalyxPolicy::kLiveMode);
    },
};
} // namespace

CCalyxVMDDlg::CCalyxVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPadPage(parent, name, resourceId, kPad)
{
    SetDescriptor(kPage);
    SetRows(kRows);
    UseAreaSet(kAreas);
    UseLivePoll("VMDDelay", 1000, 500);
}

void CCalyxVMDDlg::BindOtherControls()
{
    AddLabel(IDC_CALYX_MOTION_CAPTION).SetTextId(2221, FALSE);
    AddLabel(IDC_CALYX_SENSITIVITY_CAPTION).SetTextId(2222, FALSE);
}

void CCalyxVMDDlg::ReadFromDevice()
{
    CALYX_SETTINGS_STRUCT* c = Calyx();
    if (!c || !View())
        return;
    // The camera's mode selector is held at the live mode while the page reads; a read that fails
    // leaves its field as it was.
    CCameraSteps camera(Image());
    camera.SetCameraAutoModeSelect(false);
    camera.SelectCameraMode(0);
    CCalyxSteps steps(Image());
    const int mode = CCalyxPolicy::kLiveMode;
    auto read = [](std::int32_t& field, auto&& download) {
        int v = field;
        if (download(&v))
            field = v;
    };
    read(c->VMDMode, [&](int* v) { return steps.DownloadCalyxVMDMode(v, mode); });
    for (int area = 0; area < kCalyxMotionAreas; ++area) {
        read(c->VMDAreaState[area], [&](int* v) { return steps.DownloadCalyxVMDAreaState(area, v, mode); });
        read(c->VMDSensitivity[area], [&](int* v) { return steps.DownloadCalyxVMDSensitivity(area, v, mode); });
    }
    camera.SetCameraAutoModeSelect(true);
}

void CCalyxVMDDlg::WriteReportLines(ReportContext& context)
{
    CCalyxPadPage::WriteReportLines(context);  // the mode
    const CALYX_SETTINGS_STRUCT* c = Calyx();
    if (!c || !LineRule("VMDAreaState"))
        return;
    PrintAreaTable(context, 2218, 2219, kCalyxMotionAreas,
                   [&](int area) { return ChoiceMarkup(*RowOfSetting("VMDAreaState"), c->VMDAreaState[area]); });
}

REGISTER_PAGE_CLASS(CCalyxVMDDlg);
