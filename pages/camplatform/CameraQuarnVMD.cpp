#include "pages/camplatform/CameraQuarnVMD.h"

#include "adapters/DeviceControl.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "platform/DeviceText.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTProgressBar.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr UINT kOffText = IDS_OFF_3, kSilentText = IDS_SILENT, kOsdText = IDS_OSD;

// A text from the camera as the report prints it: all its characters, trailing blanks too, and
// markup-escaped ("$" would start a code).
CString reportText(const char* field, int size)
{
    return EscapeMarkup(devicetext::Show(field, std::size_t(size)));
}


// Offline the rectangle takes the set-up group's room (moveRectangleGroup) and the rows below a
// hidden one move up.
const PageDescriptor kPage{.title = IDS_VMD_2, .closesColumns = true};
bool fourAreas(const CSettingsPage& page) { return static_cast<const CCameraQuarnVMD&>(page).FourAreas(); }
// The sensitivity online, and offline where the four areas keep one; the live level and Reset of
// the single-area cameras online; the rectangle offline.
const PageRule kSensitivityShown{.test = [](const CSettingsPage& page) { return page.Online() || fourAreas(page); }};
const PageRule kLevelShown{.test = [](const CSettingsPage& page) { return page.Online() && !fourAreas(page); }};
const PageRule kOffline{.test = [](const CSettingsPage& page) { return !page.Online(); }};
// The VMD modes of a camera mode, or the four-area cameras' area states.
const std::vector<PageChoice> kModes = {{0, kOffText}, {1, kSilentText}, {2, kOsdText}};
const std::vector<PageChoice> kAreaStates = {{0, kOffText}, {2, kSilentText}, {3, kOsdText}};
const std::vector<PageChoice>& modeChoices(const CSettingsPage& page) { return fourAreas(page) ? kAreaStates : kModes; }
} // namespace

CCameraQuarnVMD::CCameraQuarnVMD(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPadPage(parent, name, resourceId,
                       {IDC_PLATFORM_QUARN_VMD_UP, IDC_PLATFORM_QUARN_VMD_DOWN, IDC_PLATFORM_QUARN_VMD_LEFT,
                       IDC_PLATFORM_QUARN_VMD_RIGHT, IDC_PLATFORM_QUARN_VMD_CENTRE},
                       {[this] { return padBinding(); }, [this] { return 2001 + m_nArea; }, [] { return 3; }})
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
         .shownWhen = kSensitivityShown},
        // The alarm text: an edit box of the page (OnOtherControl) with its Select box.
        {.setting = "OSDAlarmText", .caption = {IDC_PLATFORM_TEXT_CAPTION, IDS_OSD_ALARM_TEXT},
         .select = IDC_PLATFORM_TEXT_SELECT,
         .report = ReportAs::Nothing, .extras = {IDC_PLATFORM_TEXT}},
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
        return &Camera()->Mode[m].VMDAreaState[m_nArea];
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
            return CCameraSteps(Image()).UploadCameraVMDAreaState(m, m_nArea, value);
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

char* CCameraQuarnVMD::alarmTextField(int area)
{
    if (!SettingsArea())
        return nullptr;
    const int m = ModeIndex();
    if (CalyxBinding())
        return Plexa()->Mode[m].OSDAlarmText;
    return Camera()->Mode[m].OSDAlarmText[FourAreas() ? std::clamp(area, 0, kCameraMotionAreas - 1) : 0];
}

int CCameraQuarnVMD::alarmTextSize() const
{
    return CalyxBinding() ? int(sizeof(PlexaModeRecord::OSDAlarmText)) : int(sizeof(CAMERA_MODE_STRUCT::OSDAlarmText[0]));
}

CString CCameraQuarnVMD::AlarmText(int area)
{
    const char* field = alarmTextField(area);
    if (!field)
        return CString();
    CString text = devicetext::Show(field, std::size_t(std::min(kTextLength, alarmTextSize())));
    text.TrimRight(' ');
    return text;
}

bool CCameraQuarnVMD::writeAlarmText(bool& failed)
{
    char* field = alarmTextField(m_nArea);
    CEditWrapper* edit = Edit(IDC_PLATFORM_TEXT);
    if (!field || !edit)
        return true;
    CString typed;
    edit->GetEditText(typed);
    std::string bytes;
    if (!devicetext::FromTyped(typed, bytes))
        bytes = std::string(field, strnlen(field, std::size_t(kTextLength)));  // the box refused it already
    // The camera takes 17 characters, blank-padded.
    bytes.resize(std::size_t(kTextLength), ' ');
    if (Online() && View()) {
        const bool ok = CalyxBinding() ? CCalyxSteps(Image()).UploadCalyxOSDAlarmText(0, bytes.c_str(), ModeIndex())
                                       : CCameraSteps(Image()).UploadCameraOSDAlarmText(
                                             ModeIndex(), FourAreas() ? m_nArea : 0, bytes.c_str());
        if (!ok) {
            failed = true;
            bytes.assign(field, strnlen(field, std::size_t(kTextLength)));
            bytes.resize(std::size_t(kTextLength), ' ');
        }
    }
    devicetext::Store(field, std::size_t(alarmTextSize()), bytes, std::size_t(kTextLength));
    return !failed;
}

void CCameraQuarnVMD::BindOtherControls()
{
    AddCaption(IDC_PLATFORM_AREA_CAPTION, IDS_VMD_AREA);
    CComboWrapper& areas = AddList(IDC_PLATFORM_AREA, {});
    for (const char* text : {"1", "2", "3", "4"})
        areas.AddString(text);
    CEditWrapper& text = AddEdit(IDC_PLATFORM_TEXT);
    if (CKLTEditBox* box = text.Ctrl()) {
        box->SetMaxLength(kTextLength);
        if (FourAreas())
            box->SetValidationPattern("[0-9A-Z ]*");
    }
    if (CSliderEditWrapper* slider = Slider(IDC_PLATFORM_SENSITIVITY); slider && slider->Ctrl()) {
        // The four-area cameras show their one sensitivity's number; the others only the slider.
        if (FourAreas()) {
            slider->Ctrl()->SetEditBoxEnabled(FALSE);
        } else {
            slider->Ctrl()->SetEditBoxWidth(0);
            slider->Ctrl()->SetDistanceBetweenSliderAndEditBox(0);
        }
    }
    // Before the rows are first laid out, so that the rectangle's offline place is its row's place.
    if (!Online())
        moveRectangleGroup();
    m_pad.Bind(IDC_PLATFORM_QUARN_VMD_SETUP_CAPTION, IDS_SETUP_4);
    AddCaption(IDC_PLATFORM_MOTION_CAPTION, IDS_MOTION_3);
    AddPushButton(IDC_PLATFORM_RESET, IDS_RESET);
    // The live level exists online only; offline the bar is not made (the control would show
    // itself again on every size message, over the offline rectangle group).
    if (!Online())
        return;
    CProgressBarWrapper& bar = AddLevelBar(IDC_PLATFORM_MOTION);
    if (CKLTProgressBar* b = bar.Ctrl()) {
        b->SetBarSpace(0);
        b->SetBarWidth(23);
        b->SetDisplayProgressValue(2);
        b->SetRange(0, 128, 0);
        b->SetPos(0, 0);
    }
}

BOOL CCameraQuarnVMD::OnInitDialog()
{
    CPlatformPadPage::OnInitDialog();
    // A menu another page left open is closed (online) or forgotten (offline).
    m_pad.LeaveMenu();
    m_pad.EnableArrows(false);
    EnableControl(IDC_PLATFORM_AREA, FourAreas());
    return TRUE;
}

void CCameraQuarnVMD::showRectangle()
{
    if (!SettingsArea() || !m_hWnd)
        return;
    const int m = ModeIndex();
    const std::int32_t* r = CalyxBinding() ? Plexa()->Mode[m].VMDArea[m_nArea] : Camera()->Mode[m].VMDArea[m_nArea];
    CString text;
    text.Format("(%d,%d) - (%d,%d)", r[0], r[1], r[2], r[3]);
    SetDlgItemText(IDC_PLATFORM_RECT, text.c_str());
}

void CCameraQuarnVMD::ArrangeGroups()
{
    if (CComboWrapper* areas = List(IDC_PLATFORM_AREA); areas && areas->Ctrl())
        areas->Ctrl()->SelectByItemData(m_nArea);
    showRectangle();
    if (CEditWrapper* e = Edit(IDC_PLATFORM_TEXT); e && e->Ctrl())
        e->Ctrl()->SetText(AlarmText(m_nArea).c_str());
    const bool online = Online();
    m_pad.Show(online);
    if (!online) {
        // The rectangle's text follows its caption (the rows above may have moved it up).
        const CRect caption = ControlRect(IDC_PLATFORM_RECT_CAPTION);
        CRect text = ControlRect(IDC_PLATFORM_RECT);
        text.OffsetRect(0,
            caption.top + ControlRect(IDC_PLATFORM_AREA).top - ControlRect(IDC_PLATFORM_AREA_CAPTION).top - text.top);
        MoveControl(IDC_PLATFORM_RECT, text);
    }
    if (online)
        Invalidate();  // the disc behind the pad
}

void CCameraQuarnVMD::moveRectangleGroup()
{
    // Offline the rectangle takes the room of the set-up group, below the area list.
    CRect caption = ControlRect(IDC_PLATFORM_AREA_CAPTION);
    CRect label = ControlRect(IDC_PLATFORM_AREA);
    caption.OffsetRect(0, kRectShift);
    label.OffsetRect(0, kRectShift);
    label.right += kRectWiden;
    MoveControl(IDC_PLATFORM_RECT_CAPTION, caption);
    MoveControl(IDC_PLATFORM_RECT, label);
}

LRESULT CCameraQuarnVMD::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CPlatformPadPage::OnSettingChanged(controlId, value);
    // One box stands for the rectangles of all four areas, and on the four-area cameras one for
    // the four area states that the list edits (the VMD mode flag would leave them out of a
    // selective transfer).
    BYTE* flags = SelectFlags();
    if (!flags || !View() || Online())
        return result;
    const int m = ModeIndex();
    int first = -1;
    if (controlId == IDC_PLATFORM_RECT_SELECT)
        first = CalyxBinding() ? PlexaSelect::ModeFlag(m, PlexaSelect::VMDArea) : CameraSelect::ModeFlag(m, CameraSelect::VMDArea);
    else if (controlId == IDC_PLATFORM_QUARN_VMD_MODE_SELECT && FourAreas())
        first = CameraSelect::ModeFlag(m, CameraSelect::VMDAreaState);
    if (first >= 0)
        for (int area = 1; area < kCameraMotionAreas; ++area)
            flags[first + area] = flags[first];
    return result;
}

bool CCameraQuarnVMD::OnOtherControl(UINT controlId, LPARAM value, bool& failed)
{
    if (controlId == IDC_PLATFORM_AREA) {
        if (value >= 0 && value < kCameraMotionAreas)
            m_nArea = int(value);
        m_pad.LeaveMenu();
        if (FourAreas() && Online())
            StartReload();
        else
            UpdateControlLayout();
        return true;
    }
    if (controlId == IDC_PLATFORM_TEXT) {
        // The editor stays open: the text is not one of its settings.
        writeAlarmText(failed);
        return true;
    }
    if (controlId == IDC_PLATFORM_RESET) {
        m_pad.LeaveMenu();
        if (Online() && View() && !FourAreas()) {
            CDeviceControl& control = View()->Control();
            if (CalyxBinding())
                control.SendCalyxVMDAreaCommand(m_nArea, 0);
            else
                control.SendVMDAreaCommand(ModeIndex(), m_nArea);
        }
        return true;
    }
    return false;
}

void CCameraQuarnVMD::ReadFromDevice()
{
    if (!SettingsArea() || !View())
        return;
    const int m = ModeIndex();
    // A read that fails leaves its value as it was.
    auto readText = [](char* field, int size, auto read) {
        char buffer[32] = {};
        if (read(buffer, std::min(int(sizeof buffer), size)))
            devicetext::Store(field, std::size_t(size), std::string(buffer, strnlen(buffer, std::size_t(size))));
    };
    if (CalyxBinding()) {
        CCalyxSteps steps(Image());
        PlexaModeRecord& r = Plexa()->Mode[m];
        ReadInto(r.VMDMode, [&](int& v) { return steps.DownloadCalyxVMDMode(&v, m); });
        ReadInto(r.VMDSensitivity[0], [&](int& v) { return steps.DownloadCalyxVMDSensitivity(0, &v, m); });
        readText(r.OSDAlarmText, int(sizeof r.OSDAlarmText),
                 [&](char* b, int n) { return steps.DownloadCalyxOSDAlarmText(0, b, m, n); });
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
        readText(r.OSDAlarmText[area], int(sizeof r.OSDAlarmText[area]),
                 [&](char* b, int n) { return steps.DownloadCameraOSDAlarmText(m, area, b, n); });
    }
    ReadInto(r.VMDSensitivity[0], [&](int& v) { return steps.DownloadCameraVMDSensitivity(m, 0, v); });
}

void CCameraQuarnVMD::PollLiveValues()
{
    // The four-area cameras have no live level on this page.
    if (!View() || FourAreas())
        return;
    int level = 0;
    CDeviceControl& control = View()->Control();
    const bool ok = CalyxBinding() ? control.GetCalyxVMDAreaLevel(0, &level, ModeIndex())
                                   : control.GetVMDAreaLevel(ModeIndex(), 0, &level);
    if (!ok)
        return;  // the bar keeps its last level
    if (auto* bar = dynamic_cast<CProgressBarWrapper*>(Wrapper(IDC_PLATFORM_MOTION)); bar && bar->Ctrl())
        bar->Ctrl()->SetPos(level, 0);
}

int CCameraQuarnVMD::Level()
{
    auto* bar = dynamic_cast<CProgressBarWrapper*>(Wrapper(IDC_PLATFORM_MOTION));
    return bar && bar->Ctrl() ? bar->Ctrl()->GetPos(0) : -1;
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
    if (LineRule("VMDAreaState")) {
        Print(context, "%s%r$al$u$t%s%r%s", context.pageHeadingStart.c_str(), IDS_AREA_SELECT_2,
              context.pageHeadingStart.c_str(), IDS_AREA_STATE_2, context.pageHeadingEnd.c_str());
        // The four-area cameras: each area's state in the words of the list; the others: their one
        // area, on (1) or off (0), or its number.
        if (four) {
            for (int area = 0; area < kCameraMotionAreas; ++area)
                Print(context, "%d$t%s$n", area + 1,
                    ChoiceMarkup(*RowOf(IDC_PLATFORM_MODE), Camera()->Mode[m].VMDAreaState[area]).c_str());
        } else {
            const int state = calyx ? Plexa()->Mode[m].VMDAreaState[0] : Camera()->Mode[m].VMDAreaState[0];
            if (state == 0 || state == 1)
                Print(context, "%d$t%r$n", 1, int(state == 1 ? kOnTextId : kOffTextId));
            else
                Print(context, "%d$t%d$n", 1, state);
        }
    }
    if (LineRule("OSDAlarmText")) {
        const int texts = four ? kCameraMotionAreas : 1;
        const int size = std::min(kTextLength, alarmTextSize());
        for (int area = 0; area < texts; ++area)
            if (const char* field = alarmTextField(area))
                Print(context, "%r$t%s$n", IDS_OSD_ALARM_TEXT, reportText(field, size).c_str());
    }
}

REGISTER_PAGE_CLASS(CCameraQuarnVMD);
