#include "pages/camplatform/CameraQuarnVMD.h"

#include "pages/engine/AreaSet.h"

#include "adapters/DeviceControl.h"
#include "pages/PageFactory.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"

#include <algorithm>

namespace {

constexpr UINT kOffText = IDS_OFF_3, kSilentText = IDS_SILENT, kOsdText = IDS_OSD;

// Offline the rectangle takes the set-up group's room (the area set's anchor) and the rows below a
// hidden one move up.
const PageDescriptor kPage{.title = IDS_VMD_2, .closesColumns = true};
const CCameraQuarnVMD& vmd(const CSettingsPage& page) { return static_cast<const CCameraQuarnVMD&>(page); }
bool fourAreas(const CSettingsPage& page) { return vmd(page).FourAreas(); }
// The sensitivity online, and offline where the four areas keep one; the live level and Reset of
// the single-area cameras online; the rectangle offline.
const PageRule kSensitivityShown{.test = [](const CSettingsPage& page) { return page.Online() || fourAreas(page); }};
const PageRule kLevelShown{.test = [](const CSettingsPage& page) { return page.Online() && !fourAreas(page); }};
const PageRule kOffline{.test = [](const CSettingsPage& page) { return !page.Online(); }};
// The VMD modes of a camera mode, or the four-area cameras' area states.
const std::vector<PageChoice> kModes = {{0, kOffText}, {1, kSilentText}, {2, kOsdText}};
const std::vector<PageChoice> kAreaStates = {{0, kOffText}, {2, kSilentText}, {3, kOsdText}};
const std::vector<PageChoice>& modeChoices(const CSettingsPage& page) { return fourAreas(page) ? kAreaStates : kModes; }

// One box stands for the rectangles of all four areas, and on the four-area cameras one for the
// four area states that the list edits (the VMD mode flag would leave them out of a selective
// transfer).
AreaFlag rectFlag(const CSettingsPage& page, int area)
{
    const int m = vmd(page).ModeIndex();
    return {(vmd(page).CalyxBinding() ? PlexaSelect::ModeFlag(m, PlexaSelect::VMDArea)
                                      : CameraSelect::ModeFlag(m, CameraSelect::VMDArea)) + area};
}
AreaFlag stateFlag(const CSettingsPage& page, int area)
{
    return {fourAreas(page) ? CameraSelect::ModeFlag(vmd(page).ModeIndex(), CameraSelect::VMDAreaState) + area : -1};
}

// The alarm text of an area of the page's mode (the Calyx binding and the single-area cameras have
// one): 17 characters, blank-padded; the four-area cameras take digits, capitals and blanks.
const PageText kAlarmText{
    .field = [](CSettingsPage& page, int area) {
        const CCameraQuarnVMD& p = vmd(page);
        if (!p.SettingsArea())
            return PageTextField{};
        const int m = p.ModeIndex();
        if (p.CalyxBinding())
            return PageTextField{p.Plexa()->Mode[m].OSDAlarmText, sizeof(PlexaModeRecord::OSDAlarmText)};
        return PageTextField{p.Camera()->Mode[m].OSDAlarmText[p.FourAreas() ? std::clamp(area, 0, kCameraMotionAreas - 1) : 0],
                             sizeof(CAMERA_MODE_STRUCT::OSDAlarmText[0])};
    },
    .length = CCameraQuarnVMD::kTextLength,
    .pattern = "[0-9A-Z ]*",
    .patternWhen = {.test = fourAreas},
    .upload = [](CSettingsPage& page, int area, const char* text) {
        const CCameraQuarnVMD& p = vmd(page);
        return p.CalyxBinding() ? CCalyxSteps(p.Image()).UploadCalyxOSDAlarmText(0, text, p.ModeIndex())
                                : CCameraSteps(p.Image()).UploadCameraOSDAlarmText(p.ModeIndex(), p.FourAreas() ? area : 0, text);
    },
    .download = [](CSettingsPage& page, int area, char* buffer, int size) {
        const CCameraQuarnVMD& p = vmd(page);
        return p.CalyxBinding() ? CCalyxSteps(p.Image()).DownloadCalyxOSDAlarmText(0, buffer, p.ModeIndex(), size)
                                : CCameraSteps(p.Image()).DownloadCameraOSDAlarmText(p.ModeIndex(), area, buffer, size);
    },
    .trimsShown = true,
};

// The rectangles are edited on the camera: the list chooses the area the editor opens for.
const AreaSet kAreas{
    .caption = {IDC_PLATFORM_AREA_CAPTION, IDS_VMD_AREA},
    .list = IDC_PLATFORM_AREA,
    .count = kCameraMotionAreas,
    .listEnabledWhen = {.test = fourAreas},
    .leaveMenu = [](CSettingsPage& page) { static_cast<CCameraQuarnVMD&>(page).Pad().LeaveMenu(); },
    // The four-area cameras read the new area's state and text.
    .reloadsWhen = {.test = [](const CSettingsPage& page) { return fourAreas(page) && page.Online(); }},
    .group = {IDC_PLATFORM_RECT_CAPTION, IDC_PLATFORM_RECT},
    .rect = [](CSettingsPage& page, int area) -> const std::int32_t* {
        const CCameraQuarnVMD& p = vmd(page);
        if (!p.SettingsArea())
            return nullptr;
        const int m = p.ModeIndex();
        return p.CalyxBinding() ? p.Plexa()->Mode[m].VMDArea[area] : p.Camera()->Mode[m].VMDArea[area];
    },
    .anchor = {IDC_PLATFORM_AREA_CAPTION, IDC_PLATFORM_AREA},
    .shift = CCameraQuarnVMD::kRectShift,
    .widen = CCameraQuarnVMD::kRectWiden,
    // The four-area cameras have no live level on this page.
    .levelBar = IDC_PLATFORM_MOTION,
    .level = [](CSettingsPage& page, int, int& level) {
        const CCameraQuarnVMD& p = vmd(page);
        if (!p.View() || p.FourAreas())
            return false;
        CDeviceControl& control = p.View()->Control();
        return p.CalyxBinding() ? control.GetCalyxVMDAreaLevel(0, &level, p.ModeIndex())
                                : control.GetVMDAreaLevel(p.ModeIndex(), 0, &level);
    },
    .reset = {IDC_PLATFORM_RESET, IDS_RESET},
    .sendReset = [](CSettingsPage& page, int area) {
        const CCameraQuarnVMD& p = vmd(page);
        if (!p.Online() || !p.View() || p.FourAreas())
            return;
        CDeviceControl& control = p.View()->Control();
        if (p.CalyxBinding())
            control.SendCalyxVMDAreaCommand(area, 0);
        else
            control.SendVMDAreaCommand(p.ModeIndex(), area);
    },
    .boxes = {{IDC_PLATFORM_QUARN_VMD_MODE_SELECT, stateFlag}, {IDC_PLATFORM_RECT_SELECT, rectFlag}},
};
} // namespace

CCameraQuarnVMD::CCameraQuarnVMD(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPadPage(parent, name, resourceId,
                       {IDC_PLATFORM_QUARN_VMD_UP, IDC_PLATFORM_QUARN_VMD_DOWN, IDC_PLATFORM_QUARN_VMD_LEFT,
                       IDC_PLATFORM_QUARN_VMD_RIGHT, IDC_PLATFORM_QUARN_VMD_CENTRE},
                       {[this] { return padBinding(); }, [this] { return 2001 + ChosenArea(); }, [] { return 3; }})
{
    static const PageRow kRows[] = {
        // The VMD mode of the camera mode, or the chosen area's state (FieldOf).
        {.setting = "VMDMode", .caption = {IDC_PLATFORM_QUARN_VMD_MODE_CAPTION, IDS_VMD_4}, .kind = PageControl::List,
         .control = IDC_PLATFORM_MODE, .select = IDC_PLATFORM_QUARN_VMD_MODE_SELECT, .at = PLATFORM_MODE(VMDMode),
         .report = ReportAs::Nothing, .choicesOf = modeChoices},
        // The first area's sensitivity: one value per camera mode.
        {.setting = "VMDAreaSensitivity", .caption = {IDC_PLATFORM_SENSITIVITY_CAPTION, IDS_SENSITIVITY_2},
         .kind = PageControl::Slider,
         .control = IDC_PLATFORM_SENSITIVITY, .range = {0, 127}, .select = IDC_PLATFORM_SENSITIVITY_SELECT,
         .report = ReportAs::Nothing,
         .shownWhen = kSensitivityShown,
         // The four-area cameras show their one sensitivity's number; the others only the slider.
         .dragOnlyWhen = {.test = fourAreas}, .sliderOnlyWhen = {.test = [](const CSettingsPage& page) { return !fourAreas(page); }}},
        // The chosen area's alarm text. The camera's area editor stays open when it is written: the
        // text is not one of its settings.
        {.setting = "OSDAlarmText", .caption = {IDC_PLATFORM_TEXT_CAPTION, IDS_OSD_ALARM_TEXT},
         .control = IDC_PLATFORM_TEXT, .select = IDC_PLATFORM_TEXT_SELECT, .report = ReportAs::Nothing,
         .text = kAlarmText},
        // The rectangles are edited on the camera; the page shows the chosen one and carries the
        // Select flags of all four.
        // Online the key pad stands where the rectangle does offline: the rows below stay.
        {.caption = {IDC_PLATFORM_RECT_CAPTION, IDS_AREA_SIZE}, .select = IDC_PLATFORM_RECT_SELECT,
         .report = ReportAs::Nothing,
         .shownWhen = kOffline,
         .keepsPlace = true},
        {.report = ReportAs::Nothing, .extras = {IDC_PLATFORM_MOTION_CAPTION, IDC_PLATFORM_MOTION, IDC_PLATFORM_RESET},
         .shownWhen = kLevelShown},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
    UseAreaSet(kAreas);
    m_pad.SetDoubleClickReleases(false);
    UseLivePoll("VMDDelay", kPollDefaultMs, kPollMinimumMs);
    if (View())
        View()->UpdateCalyxModelFlags();
}

CCameraQuarnVMD::~CCameraQuarnVMD()
{
    // The window goes while the page is still this class, so that an open editor is closed.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CCameraQuarnVMD::FourAreas() const
{
    return !CalyxBinding() && Rux();
}

CCameraQuarnVMD::Binding CCameraQuarnVMD::padBinding() const
{
    if (!View())
        return Binding::None;
    return CalyxBinding() ? Binding::Calyx : Binding::Camera;
}

std::int32_t* CCameraQuarnVMD::FieldOf(const PageRow& row)
{
    if (!SettingsArea())
        return nullptr;
    const int m = ModeIndex();
    if (row.control == IDC_PLATFORM_MODE && FourAreas())
        return &Camera()->Mode[m].VMDAreaState[ChosenArea()];
    if (row.control == IDC_PLATFORM_SENSITIVITY)
        return CalyxBinding() ? &Plexa()->Mode[m].VMDSensitivity[0] : &Camera()->Mode[m].VMDSensitivity[0];
    return CPlatformPadPage::FieldOf(row);
}

BYTE* CCameraQuarnVMD::SelectByteOf(const PageRow& row)
{
    BYTE* flags = SelectFlags();
    if (!flags || !View())
        return nullptr;
    const int m = ModeIndex();
    const bool calyx = CalyxBinding();
    // A box that stands for the four areas reads the first area's flag; a change sets all four.
    if (row.select == IDC_PLATFORM_QUARN_VMD_MODE_SELECT && FourAreas())
        return &flags[CameraSelect::ModeFlag(m, CameraSelect::VMDAreaState)];
    if (row.select == IDC_PLATFORM_SENSITIVITY_SELECT)
        return FourAreas() ? &flags[CameraSelect::ModeFlag(m, CameraSelect::VMDSensitivity)] : nullptr;
    if (row.select == IDC_PLATFORM_TEXT_SELECT)
        return &flags[calyx ? PlexaSelect::ModeFlag(m, PlexaSelect::OSDAlarmText)
                            : CameraSelect::ModeFlag(m, CameraSelect::OSDAlarmText)];
    if (row.select == IDC_PLATFORM_RECT_SELECT)
        return &flags[calyx ? PlexaSelect::ModeFlag(m, PlexaSelect::VMDArea) : CameraSelect::ModeFlag(m, CameraSelect::VMDArea)];
    return CPlatformPadPage::SelectByteOf(row);
}

bool CCameraQuarnVMD::UploadRow(const PageRow& row, int value)
{
    if (!View())
        return false;
    const int m = ModeIndex();
    if (row.control == IDC_PLATFORM_MODE) {
        // The camera takes no setting while its area editor is open.
        m_pad.LeaveMenu();
        if (FourAreas())
            return CCameraSteps(Image()).UploadCameraVMDAreaState(m, ChosenArea(), value);
        return CPlatformPadPage::UploadRow(row, value);
    }
    if (row.control == IDC_PLATFORM_SENSITIVITY) {
        m_pad.LeaveMenu();
        if (CalyxBinding())
            return CCalyxSteps(Image()).UploadCalyxVMDSensitivity(0, value, m);
        // The four-area cameras keep one sensitivity, written to the current mode.
        return CCameraSteps(Image()).UploadCameraVMDSensitivity(FourAreas() ? 0 : m, 0, value);
    }
    return true;
}

void CCameraQuarnVMD::BindOtherControls()
{
    m_pad.Bind(IDC_PLATFORM_QUARN_VMD_SETUP_CAPTION, IDS_SETUP_4);
    AddCaption(IDC_PLATFORM_MOTION_CAPTION, IDS_MOTION_3);
}

BOOL CCameraQuarnVMD::OnInitDialog()
{
    CPlatformPadPage::OnInitDialog();
    // A menu another page left open is closed (online) or forgotten (offline).
    m_pad.LeaveMenu();
    m_pad.EnableArrows(false);
    return TRUE;
}

void CCameraQuarnVMD::ArrangeGroups()
{
    m_pad.Show(Online());
    if (Online())
        Invalidate();  // the disc behind the pad
}

void CCameraQuarnVMD::ReadFromDevice()
{
    if (!SettingsArea() || !View())
        return;
    const int m = ModeIndex();
    // A read that fails leaves its value as it was.
    const PageRow& text = *RowOf(IDC_PLATFORM_TEXT);
    if (CalyxBinding()) {
        CCalyxSteps steps(Image());
        PlexaModeRecord& r = Plexa()->Mode[m];
        ReadInto(r.VMDMode, [&](int& v) { return steps.DownloadCalyxVMDMode(&v, m); });
        ReadInto(r.VMDSensitivity[0], [&](int& v) { return steps.DownloadCalyxVMDSensitivity(0, &v, m); });
        ReadText(text, 0);
        return;
    }
    CCameraSteps steps(Image());
    CAMERA_MODE_STRUCT& r = Camera()->Mode[m];
    // The four-area cameras: every area's state and text; the others: the VMD mode and one text.
    const int areas = FourAreas() ? kCameraMotionAreas : 1;
    for (int area = 0; area < areas; ++area) {
        if (FourAreas())
            ReadInto(r.VMDAreaState[area], [&](int& v) { return steps.DownloadCameraVMDAreaState(m, area, v); });
        else
            ReadInto(r.VMDMode, [&](int& v) { return steps.DownloadCameraVMDMode(m, v); });
        ReadText(text, area);
    }
    ReadInto(r.VMDSensitivity[0], [&](int& v) { return steps.DownloadCameraVMDSensitivity(m, 0, v); });
}

void CCameraQuarnVMD::WriteReportLines(ReportContext& context)
{
    if (!SettingsArea() || !View())
        return;
    const int m = ModeIndex();
    const bool four = FourAreas();
    const bool calyx = CalyxBinding();
    // The single-area cameras: their VMD mode, in the words of the page's list.
    if (!four && LineRule("VMDMode"))
        PrintChoice(context, IDS_VMD_MODE_2, *RowOf(IDC_PLATFORM_MODE),
            calyx ? Plexa()->Mode[m].VMDMode : Camera()->Mode[m].VMDMode);
    // The four-area cameras: each area's state in the words of the list; the others: their one
    // area, on (1) or off (0), or its number.
    if (LineRule("VMDAreaState"))
        PrintAreaTable(context, IDS_AREA_SELECT_2, IDS_AREA_STATE_2, four ? kCameraMotionAreas : 1, [&](int area) {
            if (four)
                return ChoiceMarkup(*RowOf(IDC_PLATFORM_MODE), Camera()->Mode[m].VMDAreaState[area]);
            return OnOffMarkup(calyx ? Plexa()->Mode[m].VMDAreaState[0] : Camera()->Mode[m].VMDAreaState[0]);
        });
    if (LineRule("OSDAlarmText"))
        for (int area = 0; area < (four ? kCameraMotionAreas : 1); ++area)
            PrintText(context, *RowOf(IDC_PLATFORM_TEXT), area);
}

REGISTER_PAGE_CLASS(CCameraQuarnVMD);
