#include "pages/camplatform/CameraQuarnAlarmIO.h"

#include "pages/PageFactory.h"

namespace {

constexpr UINT kExternalDevice = 2521, kVmd = 592, kMonoModeActive = 2523, kIrFilterToggle = 2522;
constexpr UINT kNone = 599, kHigh = 600, kLow = 601, kMono = 607;

const std::vector<PageChoice> kOutputs = {{0, kExternalDevice}, {1, kVmd}, {2, kMonoModeActive}, {3, kIrFilterToggle}};
const std::vector<PageChoice> kRecorderOutputs = {{0, kExternalDevice}, {1, kVmd}};
// The general action list: 0 none, 1 to 6 switch to that camera mode, 7 monochrome.
const std::vector<PageChoice> kActions = {{0, kNone}, {1, 604}, {2, 605}, {3, 606}, {4, 2524}, {5, 2525}, {6, 2526},
                                          {7, kMono}};
// The recorder's action register counts its modes from 0.
const std::vector<PageChoice> kRecorderActions = {{0, 604}, {1, 605}, {2, 606}, {3, 2524}, {4, 2525}, {5, 2526}};
const std::vector<PageChoice> kRelay = {{0, 596}, {1, 597}};
const std::vector<PageChoice> kContactRelay = {{0, 2606}, {1, 2605}};

bool recorder(const CSettingsPage& page) { return page.Caps().kwrRecorder; }
bool hasContact(const CSettingsPage& page) { return page.View() && page.View()->HasAlarmContact(page.Online()); }

const std::vector<PageChoice>& outputs(const CSettingsPage& page) { return recorder(page) ? kRecorderOutputs : kOutputs; }
const std::vector<PageChoice>& actions(const CSettingsPage& page) { return recorder(page) ? kRecorderActions : kActions; }
// The words of the camera's relay: Active/Inactive where it has the contact.
const std::vector<PageChoice>& relays(const CSettingsPage& page) { return hasContact(page) ? kContactRelay : kRelay; }

// The camera may leave its own "Mono" code in the image: it shows as the list's "Mono".
int actionPosition(const CSettingsPage& page, int value)
{
    const PageRow* row = page.RowOf(CCameraQuarnAlarmIO::kAction);
    if (!row)
        return -1;
    if (value == CCameraQuarnAlarmIO::kDeviceMono && &actions(page) == &kActions)
        value = 7;
    return page.ChoiceIndex(*row, value);
}

// The relay row takes the contact row's place by hand (ArrangeGroups); hidden rows keep theirs.
const PageDescriptor kPage{.title = 113, .closesColumns = true, .keepsPlaces = true};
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
        {.setting = "AlarmOutSelect", .caption = {kOutputCaption, 2517}, .kind = PageControl::List, .control = kOutput,
         .select = kOutputSelect, .at = PLATFORM_COMMON(AlarmOutSelect), .report = ReportAs::Choice, .choicesOf = outputs},
        // Open (0) and Closed (1).
        {.setting = "AlarmOutRelay", .caption = {kRelayCaption, 595}, .kind = PageControl::Pair, .control = kRelayOpen,
         .control2 = kRelayClosed, .select = kRelaySelect, .at = PLATFORM_COMMON(AlarmOutRelay),
         .report = ReportAs::Choice, .reportCaption = 593, .shownWhen = kExternal, .reportedWhen = kExternal,
         .choicesOf = relays},
        {.setting = "AlarmInActive", .caption = {kInputCaption, 2073}, .kind = PageControl::List, .control = kInput,
         .choices = {{0, kNone}, {1, kHigh}, {2, kLow}}, .select = kInputSelect, .at = PLATFORM_COMMON(AlarmInActive),
         .report = ReportAs::Choice, .shownWhen = kInputShown, .enabledWhen = kInputFree},
        {.setting = "AlarmInAction", .caption = {kActionCaption, 2519}, .kind = PageControl::List, .control = kAction,
         .select = kActionSelect, .at = PLATFORM_COMMON(AlarmInAction), .report = ReportAs::Choice,
         .positionOfValue = actionPosition, .choicesOf = actions},
        {.setting = "AlarmOutContact", .caption = {kContactCaption, 2598}, .kind = PageControl::List, .control = kContact,
         .choices = {{0, 2599}, {1, 2600}}, .select = kContactSelect, .at = PLATFORM_COMMON(AlarmOutContact),
         .report = ReportAs::Choice, .shownWhen = kHasContact, .reportedWhen = kHasContact},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraQuarnAlarmIO::BindOtherControls()
{
    m_relayHome.clear();
    for (UINT id : {UINT(kRelayCaption), UINT(kRelayOpen), UINT(kRelayClosed), UINT(kRelaySelect)})
        m_relayHome.push_back({id, ControlRect(id)});
}

void CCameraQuarnAlarmIO::ArrangeGroups()
{
    EnableControl(kInputCaption, !recorder(*this));
    // Without a contact the relay row stands in the contact row's place; with one it goes back
    // below it.
    if (hasContact(*this))
        restoreRelayRow();
    else
        moveRelayRowUp();
}

void CCameraQuarnAlarmIO::moveRelayRowUp()
{
    const CRect caption = ControlRect(kContactCaption);
    const CRect list = ControlRect(kContact);
    const CRect box = ControlRect(kContactSelect);
    MoveControl(kRelayCaption, caption);
    MoveControl(kRelaySelect, box);
    // The buttons keep their own height: their top comes to the list's top.
    for (UINT id : {UINT(kRelayOpen), UINT(kRelayClosed)}) {
        CRect r = ControlRect(id);
        r.OffsetRect(0, list.top - r.top);
        MoveControl(id, r);
    }
}

void CCameraQuarnAlarmIO::restoreRelayRow()
{
    for (const Home& h : m_relayHome)
        MoveControl(h.id, h.rect);
}

void CCameraQuarnAlarmIO::ReadFromDevice()
{
    DownloadRow(row(kOutput));
    DownloadRow(row(kRelayOpen));
    DownloadRow(row(kInput));
    DownloadRow(row(kAction));
    // The contact read also tells whether the camera has a contact at all.
    if (Caps().platformCameraNoEncoder)
        DownloadRow(row(kContact));
}

REGISTER_PAGE_CLASS(CCameraQuarnAlarmIO);
