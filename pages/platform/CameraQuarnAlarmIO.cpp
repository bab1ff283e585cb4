#include "pages/platform/CameraQuarnAlarmIO.h"

#include "pages/PageFactory.h"
#include "pages/platform/PlatformCommonPage.h"
#include "session/DeviceSession.h"

namespace {

constexpr UINT kExternalDevice = 2521, kVmd = 592, kMonoModeActive = 2523, kIrFilterToggle = 2522;
constexpr UINT kNone = 599, kHigh = 600, kLow = 601, kMono = 607;
constexpr UINT kModeTexts[] = {604, 605, 606, 2524, 2525, 2526};  // "Mode 1" to "Mode 6"

const std::vector<PageChoice> kOutputs = {{0, kExternalDevice}, {1, kVmd}, {2, kMonoModeActive}, {3, kIrFilterToggle}};
const std::vector<PageChoice> kRecorderOutputs = {{0, kExternalDevice}, {1, kVmd}};
// The general action list: 0 none, 1 to 6 switch to that camera mode, 7 monochrome.
const std::vector<PageChoice> kActions = {{0, kNone}, {1, 604}, {2, 605}, {3, 606}, {4, 2524}, {5, 2525}, {6, 2526},
                                          {7, kMono}};
// The recorder's action register counts its modes from 0.
const std::vector<PageChoice> kRecorderActions = {{0, 604}, {1, 605}, {2, 606}, {3, 2524}, {4, 2525}, {5, 2526}};
const std::vector<PageChoice> kRelay = {{0, 596}, {1, 597}};
const std::vector<PageChoice> kContactRelay = {{0, 2606}, {1, 2605}};

// The camera may leave its own "Mono" code in the image: it shows as the list's "Mono".
int actionPosition(const CSettingsPage& page, int value)
{
    const auto& alarm = static_cast<const CCameraQuarnAlarmIO&>(page);
    const PageRow* row = page.RowOf(CCameraQuarnAlarmIO::kAction);
    if (!row)
        return -1;
    const std::vector<PageChoice>& choices = alarm.ChoicesOf(*row);
    if (value == CCameraQuarnAlarmIO::kDeviceMono && &choices == &kActions)
        value = 7;
    return page.ChoiceIndex(*row, value);
}

} // namespace

CCameraQuarnAlarmIO::CCameraQuarnAlarmIO(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the order of the report and of the re-read. A stored value no item stands for leaves
    // the list as it is.
    static const PageRow kRows[] = {
        {.setting = "AlarmOutSelect", .caption = {kOutputCaption, 2517}, .kind = PageControl::List, .control = kOutput,
         .select = kOutputSelect, .at = PLATFORM_COMMON(AlarmOutSelect)},
        // Open (0) and Closed (1); any other value checks Closed.
        {.setting = "AlarmOutRelay", .caption = {kRelayCaption, 595}, .kind = PageControl::Pair, .control = kRelayOpen,
         .control2 = kRelayClosed, .fallback = 1, .select = kRelaySelect, .at = PLATFORM_COMMON(AlarmOutRelay)},
        {.setting = "AlarmInActive", .caption = {kInputCaption, 2073}, .kind = PageControl::List, .control = kInput,
         .choices = {{0, kNone}, {1, kHigh}, {2, kLow}}, .select = kInputSelect, .at = PLATFORM_COMMON(AlarmInActive)},
        {.setting = "AlarmInAction", .caption = {kActionCaption, 2519}, .kind = PageControl::List, .control = kAction,
         .select = kActionSelect, .at = PLATFORM_COMMON(AlarmInAction), .positionOfValue = actionPosition},
        {.setting = "AlarmOutContact", .caption = {kContactCaption, 2598}, .kind = PageControl::List, .control = kContact,
         .choices = {{0, 2599}, {1, 2600}}, .select = kContactSelect, .at = PLATFORM_COMMON(AlarmOutContact)},
    };
    SetRows(kRows);
}

bool CCameraQuarnAlarmIO::recorder() const { return Session() && Session()->IsKwrRecorder(Online()); }

bool CCameraQuarnAlarmIO::contactFlag() const { return Session() && Session()->HasAlarmContact(Online()); }

const std::vector<PageChoice>& CCameraQuarnAlarmIO::ChoicesOf(const PageRow& r) const
{
    switch (r.control) {
    case kOutput: return recorder() ? kRecorderOutputs : kOutputs;
    case kAction: return recorder() ? kRecorderActions : kActions;
    case kRelayOpen: return m_bContactCaptions ? kContactRelay : kRelay;
    default: return r.choices;
    }
}

UINT CCameraQuarnAlarmIO::ActionTextId(int value) const
{
    if (recorder())
        return value >= 0 && value < 6 ? kModeTexts[value] : kNone;
    if (value >= 1 && value <= 6)
        return kModeTexts[value - 1];
    return value == 7 || value == kDeviceMono ? kMono : kNone;
}

BOOL CCameraQuarnAlarmIO::OnInitDialog()
{
    // The relay captions are chosen before the controls are set up; offline the flag asks the
    // model's table.
    if (Session())
        Session()->FindModel(Online());
    m_bContactCaptions = contactFlag();
    return CPlatformPage::OnInitDialog();
}

void CCameraQuarnAlarmIO::BindOtherControls()
{
    m_relayHome.clear();
    for (UINT id : {UINT(kRelayCaption), UINT(kRelayOpen), UINT(kRelayClosed), UINT(kRelaySelect)})
        m_relayHome.push_back({id, ControlRect(id)});
}

void CCameraQuarnAlarmIO::ArrangeGroups()
{
    // The recorder's input is fixed; a setting the model switches off stays off on any camera.
    const bool inputFree = !recorder();
    EnableByRule(row(kInput), inputFree);
    EnableControl(kInputCaption, inputFree);

    updateRelayRow();

    // The encoder has no alarm input (it has a page of its own; kept for a view that shows this one).
    if (Session() && Session()->IsKweEncoder(Online())) {
        ShowRow(row(kInput), false);
    } else {
        ShowControl(kInputCaption, true);
        ShowControl(kInput, true);
        ShowControl(kInputSelect, !Online());
    }

    if (contactFlag()) {
        // The relay row goes back below the contact row, which may have been hidden before.
        restoreRelayRow();
        ShowRow(row(kContact), true);
    } else {
        ShowRow(row(kContact), false);
        moveRelayRowUp();
    }
    ShowNoItemForUnlistedValues(*this);
}

void CCameraQuarnAlarmIO::updateRelayRow()
{
    // The remote relay is the output's only while an external device drives it.
    const bool external = ValueOf(row(kOutput)) == 0;
    ShowRow(row(kRelayOpen), external);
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

LRESULT CCameraQuarnAlarmIO::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CPlatformPage::OnSettingChanged(controlId, value);
    // The relay row follows the stored output source at once, a refused one included.
    if (m_hWnd && controlId == kOutput)
        updateRelayRow();
    return result;
}

void CCameraQuarnAlarmIO::ReadFromDevice()
{
    DownloadRow(row(kOutput));
    DownloadRow(row(kRelayOpen));
    DownloadRow(row(kInput));
    DownloadRow(row(kAction));
    // The contact read also tells whether the camera has a contact at all.
    if (Session() && Session()->IsPlatformCameraNoEncoder(Online()))
        DownloadRow(row(kContact));
}

void CCameraQuarnAlarmIO::WriteReportLines(ReportContext& context)
{
    if (!SettingsArea())
        return;
    const int output = ValueOf(row(kOutput));
    if (LineRule("AlarmOutSelect"))
        Print(context, "%r$t%r$n", 2517,
              int(output == 1 ? kVmd : output == 2 ? kMonoModeActive : output == 3 ? kIrFilterToggle : kExternalDevice));
    const bool contact = contactFlag();
    if (output == 0 && LineRule("AlarmOutRelay")) {
        const bool closed = ValueOf(row(kRelayOpen)) != 0;
        Print(context, "%r$t%r$n", 593, contact ? (closed ? 2605 : 2606) : (closed ? 597 : 596));
    }
    if (LineRule("AlarmInActive")) {
        const int active = ValueOf(row(kInput));
        Print(context, "%r$t%r$n", 2073, int(active == 1 ? kHigh : active == 2 ? kLow : kNone));
    }
    if (LineRule("AlarmInAction"))
        Print(context, "%r$t%r$n", 2519, int(ActionTextId(ValueOf(row(kAction)))));
    if (contact && LineRule("AlarmOutContact"))
        Print(context, "%r$t%r$n", 2598, ValueOf(row(kContact)) == 1 ? 2600 : 2599);
}

REGISTER_PAGE_CLASS(CCameraQuarnAlarmIO);
