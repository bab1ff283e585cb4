#include "pages/camplatform/CameraQuarnMode.h"

#include "binding/calyx/CalyxDefaults.h"
#include "binding/fixed/CameraSteps.h"
#include "core/MessageDialogs.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"

namespace {

constexpr int kYes = 6, kNo = 7;
constexpr int kYesNoButtons = 4;
constexpr UINT kRestoreQuestion = IDS_DO_YOU_WANT_TO_SET_THE_SETTINGS_OF, kRestoreDone = IDS_DEFAULT_VALUES_ARE_RESET;
constexpr UINT kCopyQuestion = IDS_DO_YOU_WANT_TO_COPY_THE_SETTINGS_OF, kCopyTarget = IDS_THE_CURRENT_MODE_TO_MODE;
constexpr UINT kYesText = IDS_YES;
// The camera answers the reset before it has settled its mode: the read-back waits this long.
constexpr DWORD kResetSettleMs = 500;
// "Mode 1" to "Mode 6": the stored modes' titles, the list items of both mode lists.
constexpr UINT kModeTitles[] = {132, 133, 134, 2524, 2525, 2526};
const std::vector<PageChoice> kModeChoices = {{1, IDS_MODE_1_2}, {2, IDS_MODE_2_2}, {3, IDS_MODE_3_2}, {4, IDS_MODE_4},
    {5, IDS_MODE_5}, {6, IDS_MODE_6}};

const PageRule kOnline{.test = [](const CSettingsPage& page) { return page.Online(); }};
const PageRule kOffline{.test = [](const CSettingsPage& page) { return !page.Online(); }};

// The settings of a mode an online restore of a Melos/Brask camera writes, in this order.
using Key = calyx::Key;
constexpr Key kRestored[] = {Key::ALCLevel, Key::PeakAverage, Key::ALCSpeed, Key::AnalougueSystem, Key::Shutter,
    Key::DefaultShutter, Key::FixedShutter, Key::SensitivityUp, Key::Gain, Key::MaxGain, Key::FixedGain,
    Key::DayNightColor, Key::DayNightSwitchLevel, Key::DayNightPriority, Key::DayNightIRContrast,
    Key::DayNightMonoBurst, Key::WDRBLCMode, Key::AutoBlack, Key::BlackLevel, Key::ContourLevel,
    Key::DynamicNoiseReduction, Key::QMXR, Key::WhiteBalance, Key::ColorSpeed, Key::RGain, Key::GGain, Key::BGain,
    Key::AutoRedPaint, Key::AutoBluePaint, Key::HoldRedPaint, Key::HoldBluePaint, Key::Saturation, Key::VMDMode};

// The page opens its mode's group: the mode's title first. The online page (mode 0) is the
// camera's current mode and is titled as the first one. Neither the current mode nor the restore
// has a Select box.
const PageDescriptor kPage{.title = IDS_MODE,
                          .groupText = [](const CSettingsPage& page) { const int mode = page.Index(); return LoadStringById((mode >= 1 && mode <= 6) ? kModeTitles[mode - 1] : kModeTitles[0]); },
                          .unusedControls = {IDC_PLATFORM_QUARN_MODE_MODE_SELECT, IDC_PLATFORM_RESTORE_SELECT}};

CCameraQuarnMode& quarnMode(CSettingsPage& page) { return static_cast<CCameraQuarnMode&>(page); }

// Ten characters, padded with blanks; the Rux 5085 family shows its mode names in capitals and
// digits only.
const PageText kName{
    .field = [](CSettingsPage& page, int) {
        CCameraQuarnMode& p = quarnMode(page);
        if (!p.SettingsArea())
            return PageTextField{};
        const int m = p.ModeIndex();
        return PageTextField{p.CalyxBinding() ? p.Plexa()->Mode[m].ModeName : p.Camera()->Mode[m].ModeId,
                             sizeof(PlexaModeRecord::ModeName)};
    },
    .length = CCameraQuarnMode::kNameLength,
    .pattern = "[0-9A-Z ]*",
    .patternWhen = {.test = [](const CSettingsPage& page) { return static_cast<const CCameraQuarnMode&>(page).Rux(); }},
    .upload = [](CSettingsPage& page, int, const char* text) {
        CCameraQuarnMode& p = quarnMode(page);
        return p.CalyxBinding() ? CCalyxSteps(p.Image()).UploadCalyxModeId(text, p.ModeIndex())
                                : CCameraSteps(p.Image()).UploadCameraModeId(p.ModeIndex(), text);
    },
    .download = [](CSettingsPage& page, int, char* buffer, int size) {
        CCameraQuarnMode& p = quarnMode(page);
        return p.CalyxBinding() ? CCalyxSteps(p.Image()).DownloadCalyxModeId(p.ModeIndex(), buffer, size)
                                : CCameraSteps(p.Image()).DownloadCameraModeId(p.ModeIndex(), buffer, size);
    },
};
static_assert(sizeof(PlexaModeRecord::ModeName) == sizeof(CAMERA_MODE_STRUCT::ModeId));

} // namespace

CCameraQuarnMode::CCameraQuarnMode(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // The name, the current mode and the copy target live in fields of their own per binding
    // (the name's text, FieldOf, SelectByteOf).
    static const PageRow kRows[] = {
        {.setting = "ModeId", .caption = {IDC_PLATFORM_NAME_CAPTION, IDS_MODE_ID}, .control = IDC_PLATFORM_NAME,
         .select = IDC_PLATFORM_NAME_SELECT, .text = kName},
        // The camera's current mode can only be chosen on the connected camera; once it runs another
        // mode the page reads that mode's name.
        {.setting = "Mode", .caption = {IDC_PLATFORM_QUARN_MODE_MODE_CAPTION, IDS_CAMERA_MODE},
         .kind = PageControl::List, .control = IDC_PLATFORM_MODE_LIST, .choices = kModeChoices,
         .report = ReportAs::Nothing, .shownWhen = kOnline, .rereadsOnChange = true},
        {.setting = "CopyMode", .caption = {IDC_PLATFORM_COPY_CAPTION, IDS_COPY_ACTIVE_MODE}, .kind = PageControl::List,
         .control = IDC_PLATFORM_COPY_LIST, .choices = kModeChoices, .select = IDC_PLATFORM_COPY_SELECT,
         .report = ReportAs::Nothing, .shownWhen = kOnline},
        // Offline the restore stands directly under the name, where the Camera Mode row is authored
        // (the button, in its own size, at the list's corner).
        // The restore waits while the worker transfers.
        {.caption = {IDC_PLATFORM_RESTORE_CAPTION, IDS_RESTORE_MODE_DEFAULTS_2}, .kind = PageControl::Command,
         .control = IDC_PLATFORM_RESTORE, .report = ReportAs::Nothing, .shownWhen = kOffline,
         .standsInFor = IDC_PLATFORM_MODE_LIST,
         .command = {.text = kYesText, .send = [](CSettingsPage& page) { static_cast<CCameraQuarnMode&>(page).Restore(); },
                     .busyWatched = true, .question = kRestoreQuestion, .questionTag = kRestoreTag}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

// ---- Fields of both bindings -------------------------------------------------------------------------

std::int32_t* CCameraQuarnMode::FieldOf(const PageRow& r)
{
    if (!SettingsArea())
        return nullptr;
    const bool calyx = CalyxBinding();
    if (r.control == IDC_PLATFORM_MODE_LIST)
        return calyx ? &Plexa()->Common.CurrentMode : &Camera()->CurrentModeQuarn;
    if (r.control == IDC_PLATFORM_COPY_LIST)
        return calyx ? &Plexa()->Mode[ModeIndex()].CopyMode : &Camera()->Mode[ModeIndex()].CopyMode;
    return nullptr;
}

BYTE* CCameraQuarnMode::SelectByteOf(const PageRow& r)
{
    BYTE* flags = SelectFlags();
    if (!flags)
        return nullptr;
    const bool calyx = CalyxBinding();
    const int m = ModeIndex();
    int index = -1;
    if (r.select == IDC_PLATFORM_NAME_SELECT)
        index = calyx ? PlexaSelect::ModeFlag(m, PlexaSelect::ModeId) : CameraSelect::ModeFlag(m, CameraSelect::ModeId);
    else if (r.select == IDC_PLATFORM_COPY_SELECT)
        index = calyx ? PlexaSelect::ModeFlag(m, PlexaSelect::CopyMode) : CameraSelect::ModeFlag(m, CameraSelect::CopyMode);
    return (index >= 0 && index < kConfigSelectFlagCount) ? &flags[index] : nullptr;
}

bool CCameraQuarnMode::UploadRow(const PageRow& r, int value)
{
    if (!View())
        return false;
    const bool calyx = CalyxBinding();
    if (r.control == IDC_PLATFORM_MODE_LIST)
        return calyx ? CCalyxSteps(Image()).UploadCalyxCurrentMode(value) : CCameraSteps(Image()).UploadCameraCurrentMode(value);
    if (r.control == IDC_PLATFORM_COPY_LIST)
        return calyx ? CCalyxSteps(Image()).UploadCalyxCopyMode(ModeIndex(), value)
                     : CCameraSteps(Image()).UploadCameraCopyMode(ModeIndex(), value);
    return true;
}

// ---- Changes -----------------------------------------------------------------------------------------------

LRESULT CCameraQuarnMode::OnSettingChanged(UINT controlId, LPARAM value)
{
    // The copy is asked first; nothing is written before the answer.
    if (controlId == IDC_PLATFORM_COPY_LIST && !(Online() && DeviceBusy())) {
        if (!Online())
            MarkModified();
        const int target = int(value) + 1;
        const std::int32_t* current = FieldOf(row(IDC_PLATFORM_MODE_LIST));
        if (target >= 1 && target <= 6 && !(current && *current == target))
            askCopy(target);
        return 0;
    }
    return CPlatformPage::OnSettingChanged(controlId, value);
}

void CCameraQuarnMode::askCopy(int target)
{
    CString second;
    second.Format(LoadStringById(kCopyTarget).c_str(), target);
    PageMessageDialog(View(), m_hWnd, 0, kYesNoButtons, kCopyQuestion, second, kCopyTag);
    if (HWND main = PageMainWindow(View()))
        ::EnableWindow(main, FALSE);
    m_bQuestionOpen = true;
}

void CCameraQuarnMode::copyMode()
{
    CComboWrapper* list = List(IDC_PLATFORM_COPY_LIST);
    std::int32_t* field = FieldOf(row(IDC_PLATFORM_COPY_LIST));
    if (!list || !list->Ctrl() || !field)
        return;
    const int position = list->Ctrl()->GetCurSel() >= 0 ? int(list->Ctrl()->GetCurSelItemData()) : -1;
    if (position < 0 || position >= 6)
        return;
    int value = position + 1;
    if (Online()) {
        if (DeviceBusy()) {
            UpdateControlLayout();
            return;
        }
        if (!UploadRow(row(IDC_PLATFORM_COPY_LIST), value)) {
            value = *field;
            StartReload();
        }
    }
    *field = value;
}

void CCameraQuarnMode::OnQuestionAnswer(int tag, int button)
{
    if (tag == kCopyTag) {
        if (button == kYes)
            copyMode();
        else if (button == kNo)
            UpdateControlLayout();  // the list shows the stored target again
    }
}

void CCameraQuarnMode::Restore()
{
    if (View() && restoreDefaults())
        View()->PostStatusLine(LoadStringById(kRestoreDone), false);
}

bool CCameraQuarnMode::restoreDefaults()
{
    const int m = ModeIndex();
    if (!Online()) {
        if (CalyxBinding())
            FillPlexaModeDefaults(Plexa()->Mode[m], m, View()->GetOfflineVideoType());
        else
            CCameraSteps(Image()).SetCameraModeDefaults(m, false);
        // The restored mode is a change of the configuration: loading another one asks first.
        MarkModified();
        UpdateControlLayout();
        SelectControlPageAgain();
        return true;
    }
    if (DeviceBusy())
        return false;
    if (CalyxBinding()) {
        const bool ok = restorePlexaOnline();
        StartReload();
        return ok;
    }
    if (!CCameraSteps(Image()).ResetCameraModeDefaults(m))
        return false;
    Sleep(kResetSettleMs);
    // The worker reads the camera's current mode and its common settings into the online block;
    // the page shows them once that read has ended (the re-read waits for the worker).
    View()->RequestWorkerOperation(CWorkerThread::kOpActiveSettings, 0);
    StartReload();
    return true;
}

// A Melos/Brask camera has no reset command: the Plexa defaults of the mode it runs are written
// into the page's mode with the Calyx steps.
bool CCameraQuarnMode::restorePlexaOnline()
{
    CCalyxSteps steps(Image());
    int current = 0;
    if (!steps.GetCalyxCurrentMode(&current) || current < kPlexaFirstStoredMode || current > kPlexaLastStoredMode)
        return false;
    PLEXA_SETTINGS_STRUCT defaults{};
    const int m = ModeIndex();
    PlexaModeRecord& d = defaults.Mode[m];
    FillPlexaModeDefaults(d, current, View()->GetOnlineVideoType());
    bool ok = steps.UploadCalyxModeId(d.ModeName, m);
    for (calyx::Key key : kRestored)
        ok = steps.Upload(calyx::Record(key), m, *calyx::kPlexaFields[int(key)](defaults, m)) && ok;
    for (int area = 0; area < kCalyxMotionAreas; ++area) {
        ok = steps.UploadCalyxVMDAreaState(area, d.VMDAreaState[area], m) && ok;
        ok = steps.UploadCalyxVMDSensitivity(area, d.VMDSensitivity[area], m) && ok;
        ok = steps.UploadCalyxVMDArea(area, d.VMDArea[area], m) && ok;
    }
    ok = steps.UploadCalyxOSDAlarmText(0, d.OSDAlarmText, m) && ok;
    return ok;
}

// ---- Re-read ---------------------------------------------------------------------------------------------

void CCameraQuarnMode::ReadFromDevice()
{
    DownloadRow(row(IDC_PLATFORM_NAME));
    std::int32_t* current = FieldOf(row(IDC_PLATFORM_MODE_LIST));
    int value = 0;
    if (current && (CalyxBinding() ? CCalyxSteps(Image()).GetCalyxCurrentMode(&value)
                                   : CCameraSteps(Image()).GetCameraCurrentMode(value)))
        *current = value;
}

REGISTER_PAGE_CLASS(CCameraQuarnMode);
