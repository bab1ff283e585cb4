#include "pages/camplatform/CameraQuarnAlarmIO.h"

#include "pages/PageFactory.h"

namespace {

constexpr UINT kExternalDevice = IDS_EXTERNAL_DEVICE, kVmd = IDS_VMD, kMonoModeActive = IDS_MONO_MODE_ACTIVE,
    kIrFilterToggle = IDS_IR_FILTER_TOGGLE;
constexpr UINT kNone = IDS_NONE, kHigh = IDS_HIGH, kLow = IDS_LOW, kMono = IDS_MONO;

const std::vector<PageChoice> kOutputs = {{0, kExternalDevice}, {1, kVmd}, {2, kMonoModeActive}, {3, kIrFilterToggle}};
const std::vector<PageChoice> kRecorderOutputs = {{0, kExternalDevice}, {1, kVmd}};
// The general action list: 0 none, 1 to 6 switch to that camera mode, 7 monochrome.
const std::vector<PageChoice> kActions = {{0, kNone}, {1, IDS_MODE_1}, {2, IDS_MODE_2}, {3, IDS_MODE_3},
                                          {4, IDS_MODE_4}, {5, IDS_MODE_5}, {6, IDS_MODE_6},
                                          {7, kMono}};
// The recorder's action register counts its modes from 0.
const std::vector<PageChoice> kRecorderActions = {{0, IDS_MODE_1}, {1, IDS_MODE_2}, {2, IDS_MODE_3}, {3, IDS_MODE_4},
    {4, IDS_MODE_5}, {5, IDS_MODE_6}};
const std::vector<PageChoice> kRelay = {{0, IDS_OPEN}, {1, IDS_CLOSED}};
const std::vector<PageChoice> kContactRelay = {{0, IDS_INACTIVE}, {1, IDS_ACTIVE}};

bool recorder(const CSettingsPage& page) { return page.Caps().kwrRecorder; }
bool hasContact(const CSettingsPage& page) { return page.View() && page.View()->HasAlarmContact(page.Online()); }

const std::vector<PageChoice>& outputs(const CSettingsPage& page) { return recorder(page) ? kRecorderOutputs : kOutputs; }
const std::vector<PageChoice>& actions(const CSettingsPage& page) { return recorder(page) ? kRecorderActions : kActions; }
// The words of the camera's relay: Active/Inactive where it has the contact.
const std::vector<PageChoice>& relays(const CSettingsPage& page) { return hasContact(page) ? kContactRelay : kRelay; }

// The camera may leave its own "Mono" code in the image: it shows as the list's "Mono".
int actionPosition(const CSettingsPage& page, int value)
{
    const PageRow* row = page.RowOf(IDC_PLATFORM_ACTION);
    if (!row)
        return -1;
    if (value == CCameraQuarnAlarmIO::kDeviceMono && &actions(page) == &kActions)
        value = 7;
    return page.ChoiceIndex(*row, value);
}

// Hidden rows keep their places; the relay row stands in the contact row's while that is hidden.
const PageDescriptor kPage{.title = IDS_ALARM, .closesColumns = true, .keepsPlaces = true};
// The encoder has no alarm input (it has a page of its own; kept for a view that shows this one),
// and the recorder's is fixed.
const PageRule kInputShown{.test = [](const CSettingsPage& page) {
    return !page.Caps().kweEncoder;
}};
const PageRule kInputFree{.test = [](const CSettingsPage& page) { return !recorder(page); }};
// The remote relay is the output's only while an external device drives it; the contact row is
// there where the camera has a contact.
const PageRule kExternal{"AlarmOutSelect", {0}};
const PageRule kHasContact{.test = hasContact};
} // namespace

CCameraQuarnAlarmIO::CCameraQuarnAlarmIO(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the order of the report and of the re-read.
    static const PageRow kRows[] = {
        {.setting = "AlarmOutSelect", .caption = {IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT_CAPTION, IDS_ALARM_OUTPUT_2},
         .kind = PageControl::List, .control = IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT,
         .select = IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT_SELECT, .at = PLATFORM_CAMERA(AlarmOutSelect),
         .report = ReportAs::Choice, .choicesOf = outputs},
        // Open (0) and Closed (1).
        {.setting = "AlarmOutRelay", .caption = {IDC_PLATFORM_RELAY_CAPTION, IDS_REMOTE}, .kind = PageControl::Pair,
         .control = IDC_PLATFORM_RELAY_OPEN, .control2 = IDC_PLATFORM_RELAY_CLOSED, .select = IDC_PLATFORM_RELAY_SELECT,
         .at = PLATFORM_CAMERA(AlarmOutRelay), .report = ReportAs::Choice, .reportCaption = IDS_REMOTE_2,
         .shownWhen = kExternal, .reportedWhen = kExternal, .standsInFor = IDC_PLATFORM_CONTACT, .choicesOf = relays},
        {.setting = "AlarmInActive", .caption = {IDC_PLATFORM_INPUT_CAPTION, IDS_ALARM_INPUT},
         .kind = PageControl::List, .control = IDC_PLATFORM_INPUT, .choices = {{0, kNone}, {1, kHigh}, {2, kLow}},
         .select = IDC_PLATFORM_INPUT_SELECT, .at = PLATFORM_CAMERA(AlarmInActive), .report = ReportAs::Choice,
         .shownWhen = kInputShown, .enabledWhen = kInputFree},
        {.setting = "AlarmInAction", .caption = {IDC_PLATFORM_ACTION_CAPTION, IDS_ALARM_ACTION},
         .kind = PageControl::List, .control = IDC_PLATFORM_ACTION, .select = IDC_PLATFORM_ACTION_SELECT,
         .at = PLATFORM_CAMERA(AlarmInAction), .report = ReportAs::Choice, .positionOfValue = actionPosition,
         .choicesOf = actions},
        {.setting = "AlarmOutContact", .caption = {IDC_PLATFORM_CONTACT_CAPTION, IDS_ALARM_CONTACT},
         .kind = PageControl::List, .control = IDC_PLATFORM_CONTACT, .choices = {{0, IDS_N_O}, {1, IDS_N_C}},
         .select = IDC_PLATFORM_CONTACT_SELECT, .at = PLATFORM_CAMERA(AlarmOutContact), .report = ReportAs::Choice,
         .shownWhen = kHasContact, .reportedWhen = kHasContact},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraQuarnAlarmIO::ArrangeGroups()
{
    EnableControl(IDC_PLATFORM_INPUT_CAPTION, !recorder(*this));
}

void CCameraQuarnAlarmIO::ReadFromDevice()
{
    DownloadRow(row(IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT));
    DownloadRow(row(IDC_PLATFORM_RELAY_OPEN));
    DownloadRow(row(IDC_PLATFORM_INPUT));
    DownloadRow(row(IDC_PLATFORM_ACTION));
    // The contact read also tells whether the camera has a contact at all.
    if (Caps().platformCameraNoEncoder)
        DownloadRow(row(IDC_PLATFORM_CONTACT));
}

REGISTER_PAGE_CLASS(CCameraQuarnAlarmIO);
