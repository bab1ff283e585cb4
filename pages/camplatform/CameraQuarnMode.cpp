#include "pages/camplatform/CameraQuarnMode.h"

#include "binding/calyx/CalyxDefaults.h"
#include "binding/fixed/CameraSteps.h"
#include "core/MessageDialogs.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/DeviceText.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"

#include <algorithm>
#include <cstring>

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

} // namespace

CCameraQuarnMode::CCameraQuarnMode(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // The name, the current mode and the copy target live in fields of their own per binding
    // (FieldOf, SelectByteOf); the page writes them itself.
    static const PageRow kRows[] = {
        {.setting = "ModeId", .caption = {IDC_PLATFORM_NAME_CAPTION, IDS_MODE_ID}, .select = IDC_PLATFORM_NAME_SELECT,
         .report = ReportAs::Nothing, .extras = {IDC_PLATFORM_NAME}},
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

char* CCameraQuarnMode::NameField()
{
    if (!SettingsArea())
        return nullptr;
    return CalyxBinding() ? Plexa()->Mode[ModeIndex()].ModeName : Camera()->Mode[ModeIndex()].ModeId;
}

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

// ---- Showing --------------------------------------------------------------------------------------------

void CCameraQuarnMode::BindOtherControls()
{
    CEditWrapper& edit = AddEdit(IDC_PLATFORM_NAME);
    if (edit.Ctrl()) {
        edit->SetMaxLength(kNameLength);
        edit->SetAlignment(0);
        // The Rux 5085 family shows its mode names in capitals and digits only.
        if (Rux())
            edit->SetValidationPattern("[0-9A-Z ]*");
    }
}

void CCameraQuarnMode::showName()
{
    const char* field = NameField();
    CEditWrapper* edit = Edit(IDC_PLATFORM_NAME);
    if (!field || !edit || !edit->Ctrl())
        return;
    edit->Ctrl()->SetText(devicetext::Show(field, kNameLength));
}

void CCameraQuarnMode::ArrangeGroups() { showName(); }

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

bool CCameraQuarnMode::OnOtherControl(UINT controlId, LPARAM, bool& failed)
{
    if (controlId == IDC_PLATFORM_NAME) {
        failed = !writeName();
        return true;
    }
    return false;
}

bool CCameraQuarnMode::writeName()
{
    char* field = NameField();
    if (!field)
        return true;
    CString typed;
    if (CEditWrapper* edit = Edit(IDC_PLATFORM_NAME))
        edit->GetEditText(typed);
    std::string bytes;  // the name's code-page bytes; the box refuses what the code page lacks
    if (!devicetext::FromTyped(typed, bytes))
        return false;
    // Ten characters: the name, then blanks; the terminator after the tenth.
    char buffer[kNameLength + 1];
    std::memset(buffer, ' ', kNameLength);
    buffer[kNameLength] = 0;
    std::memcpy(buffer, bytes.data(), std::min(bytes.size(), std::size_t(kNameLength)));
    bool ok = true;
    if (Online()) {
        ok = CalyxBinding() ? CCalyxSteps(Image()).UploadCalyxModeId(buffer, ModeIndex())
                            : CCameraSteps(Image()).UploadCameraModeId(ModeIndex(), buffer);
        if (!ok) {
            std::memset(buffer, ' ', kNameLength);
            std::memcpy(buffer, field, strnlen(field, kNameLength));
        }
    }
    std::memcpy(field, buffer, kNameLength);
    field[kNameLength] = 0;
    return ok;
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
    char* field = NameField();
    if (!field)
        return;
    const int m = ModeIndex();
    std::int32_t* current = FieldOf(row(IDC_PLATFORM_MODE_LIST));
    if (CalyxBinding()) {
        CCalyxSteps steps(Image());
        steps.DownloadCalyxModeId(m, field, kNameLength + 1);
        int value = 0;
        if (current && steps.GetCalyxCurrentMode(&value))
            *current = value;
    } else {
        CCameraSteps steps(Image());
        steps.DownloadCameraModeId(m, field, kNameLength + 1);
        int value = 0;
        if (current && steps.GetCameraCurrentMode(value))
            *current = value;
    }
    field[kNameLength] = 0;
}

// ---- Report ----------------------------------------------------------------------------------------------------

void CCameraQuarnMode::WriteReportLines(ReportContext& context)
{
    const char* field = NameField();
    if (!field || !LineRule("ModeId"))
        return;
    // A name is the camera's text: a "$" in it must not start a markup code.
    Print(context, "%r$t%s$n", IDS_MODE_ID, EscapeMarkup(devicetext::Show(field, kNameLength)).c_str());
}

REGISTER_PAGE_CLASS(CCameraQuarnMode);
