#include "pages/fixed/CameraAlarmDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"
#include "session/ConfigImage.h"
#include "platform/res/Resources.h"

namespace {
const PageDescriptor kInPage{.title = 147, .opensColumns = false};
const PageDescriptor kOutPage{.title = 146, .opensColumns = false};
const PageDescriptor kDNOutPage{.title = 113, .closesColumns = true};
const PageDescriptor kRuxPage{.title = 113, .closesColumns = true};

// The remote relay applies while the output follows the remote command (source 0).
const PageRule kRemote{"AlarmOutSelect", {0}};
const PageRule kContactAnswered{.test = [](const CSettingsPage& p) {
    return static_cast<const CCameraAlarmOutDlg&>(p).ContactAnswered();
}};

bool monoOffered(const CSettingsPage& p) { return static_cast<const CAlarmPageBase&>(p).MonoOffered(); }

// None, Low, High.
#define VIMCO_ALARM_POLARITY_ROW(captionText)                                                                      \
    {.setting = "AlarmInActive", .caption = {kActiveCaption, captionText}, .kind = PageControl::List,              \
     .control = kActive, .choices = {{0, 599}, {1, 600}, {2, 601}}, .select = kActiveSelect,   \
     .at = CAMERA_SETTING(AlarmInActive), .report = ReportAs::Choice}

} // namespace

CAlarmPageBase::CAlarmPageBase(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId), m_bMono(PlatformModel(*this, Online()))
{
}

// ---- Alarm input -------------------------------------------------------------------------------------

CCameraAlarmInDlg::CCameraAlarmInDlg(CWnd* parent, const std::string& name, int resourceId)
    : CAlarmPageBase(parent, name, resourceId)
{
    SetDescriptor(kInPage);
    static const PageRow kRows[] = {
        VIMCO_ALARM_POLARITY_ROW(598),
        // Off, Day, Night, ... and, where the model offers it, Mono (ChoicesOf); the camera knows the
        // monochrome action as 100: the "Mono" entry shows it too.
        {.setting = "AlarmInAction", .caption = {kActionCaption, 602}, .kind = PageControl::List, .control = kAction,
         .select = kActionSelect, .at = CAMERA_SETTING(AlarmInAction), .report = ReportAs::Choice,
         .positionOfValue = [](const CSettingsPage& p, int v) {
             const bool mono = monoOffered(p);
             if (v == 100)
                 return mono ? 4 : -1;
             return (v >= 0 && v <= (mono ? 4 : 3)) ? v : -1;
         }},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CCameraAlarmInDlg::ChoicesOf(const PageRow& row) const
{
    static const std::vector<PageChoice> actions = {{0, 603}, {1, 604}, {2, 605}, {3, 606}};
    static const std::vector<PageChoice> withMono = {{0, 603}, {1, 604}, {2, 605}, {3, 606}, {4, 607}};
    if (row.control != kAction)
        return row.choices;
    return MonoOffered() ? withMono : actions;
}

CCameraVantorDNAlarmInDlg::CCameraVantorDNAlarmInDlg(CWnd* parent, const std::string& name, int resourceId)
    : CAlarmPageBase(parent, name, resourceId)
{
    SetDescriptor(kInPage);
    static const PageRow kRows[] = {
        VIMCO_ALARM_POLARITY_ROW(598),
        // This model's monochrome action is 1 (100 on the camera): both read "Mono".
        {.setting = "AlarmInAction", .caption = {kActionCaption, 602}, .kind = PageControl::List, .control = kAction,
         .select = kActionSelect, .at = CAMERA_SETTING(AlarmInAction), .report = ReportAs::Choice,
         .positionOfValue = [](const CSettingsPage& p, int v) {
             if (v == 0)
                 return 0;
             return monoOffered(p) && (v == 1 || v == 100) ? 1 : -1;
         }},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CCameraVantorDNAlarmInDlg::ChoicesOf(const PageRow& row) const
{
    static const std::vector<PageChoice> actions = {{0, 603}};
    static const std::vector<PageChoice> withMono = {{0, 603}, {1, 607}};
    if (row.control != kAction)
        return row.choices;
    return MonoOffered() ? withMono : actions;
}

// ---- Alarm output -------------------------------------------------------------------------------------

CCameraAlarmOutDlg::CCameraAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId)
    : CAlarmPageBase(parent, name, resourceId)
{
    SetDescriptor(kOutPage);
    m_bContactTexts = ContactAnswered();
    static const PageRow kRows[] = {
        // Remote and Alarm In, and on the model's cameras two more (ChoicesOf).
        {.setting = "AlarmOutSelect", .caption = {kSourceCaption, 591}, .kind = PageControl::List, .control = kSource,
         .select = kSourceSelect, .at = CAMERA_SETTING(AlarmOutSelect), .report = ReportAs::Choice},
        // The texts follow the contact (ChoicesOf).
        {.setting = "AlarmOutRelay", .caption = {kRelayCaption, 595}, .kind = PageControl::Pair, .control = kRelayOn,
         .control2 = kRelayOff, .select = kRelaySelect, .at = CAMERA_SETTING(AlarmOutRelay),
         .report = ReportAs::Choice, .shownWhen = kRemote, .reportedWhen = kRemote},
        // Only the platform cameras without encoder have the contact register (ReadFromDevice); the
        // group shows where the camera answered it (the relay moves up into its place otherwise).
        {.setting = "AlarmOutContact", .caption = {kContactCaption, 2598}, .kind = PageControl::List,
         .control = kContact, .choices = camtables::kContacts, .select = kContactSelect,
         .at = CAMERA_SETTING(AlarmOutContact), .report = ReportAs::Choice, .shownWhen = kContactAnswered,
         .reportedWhen = kContactAnswered},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CCameraAlarmOutDlg::ChoicesOf(const PageRow& row) const
{
    static const std::vector<PageChoice> sources = {{0, 593}, {1, 592}};
    static const std::vector<PageChoice> allSources = {{0, 593}, {1, 592}, {2, 594}, {3, 2002}};
    static const std::vector<PageChoice> contactRelay = {{1, 2605}, {0, 2606}};
    static const std::vector<PageChoice> relay = {{1, 597}, {0, 596}};
    if (row.control == kSource)
        return MonoOffered() ? allSources : sources;
    if (row.control == kRelayOn)
        return m_bContactTexts ? contactRelay : relay;
    return row.choices;
}

bool CCameraAlarmOutDlg::ContactAnswered() const { return View() && View()->HasAlarmContact(Online()); }

void CCameraAlarmOutDlg::ReadFromDevice()
{
    for (const PageRow& row : Rows()) {
        // The contact's read tells whether the camera has one; only those models are asked.
        if (row.control == kContact && !Caps().platformCameraNoEncoder)
            continue;
        DownloadRow(row);
    }
}

CCameraDNVantorAlarmOutDlg::CCameraDNVantorAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kDNOutPage);
    static const PageRow kRows[] = {
        {.setting = "AlarmOutSelect", .caption = {kSourceCaption, 591}, .kind = PageControl::List, .control = kSource,
         .choices = {{0, 595}, {1, 592}, {2, 594}, {3, 2002}}, .select = kSourceSelect,
         .at = CAMERA_SETTING(AlarmOutSelect), .report = ReportAs::Choice},
        {.setting = "AlarmOutContact", .caption = {kContactCaption, 2598}, .kind = PageControl::List,
         .control = kContact, .choices = camtables::kContacts, .select = kContactSelect,
         .at = CAMERA_SETTING(AlarmOutContact), .report = ReportAs::Choice},
        {.setting = "AlarmOutRelay", .caption = {kRelayCaption, 595}, .kind = PageControl::Pair, .control = kRelayOff,
         .control2 = kRelayOn, .choices = {{0, 2606}, {1, 2605}}, .select = kRelaySelect,
         .at = CAMERA_SETTING(AlarmOutRelay), .report = ReportAs::Choice, .reportCaption = 593,
         .shownWhen = kRemote, .reportedWhen = kRemote},
    };
    SetRows(kRows);
}

// ---- Rux alarm input and output ---------------------------------------------------------------------

CCameraRuxAlarmIO::CCameraRuxAlarmIO(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kRuxPage);
    // In the report's order, with the report's captions.
    static const PageRow kRows[] = {
        // The output action is not read back (ReadFromDevice): the image's value stays.
        {.setting = "AlarmOutSelect", .caption = {kOutputCaption, 2832}, .kind = PageControl::List, .control = kOutput,
         .choices = {{0, 2521}, {1, 592}, {2, 226}, {3, 2835}}, .select = kOutputSelect,
         .at = CAMERA_SETTING(AlarmOutSelect), .report = ReportAs::Choice, .reportCaption = 2517},
        // Texts by the contact (ChoicesOf).
        {.setting = "AlarmOutRelay", .caption = {kRelayCaption, 595}, .kind = PageControl::Pair, .control = kRelayOff,
         .control2 = kRelayOn, .select = kRelaySelect, .at = CAMERA_SETTING(AlarmOutRelay), .report = ReportAs::Choice,
         .reportCaption = 593, .shownWhen = kRemote, .reportedWhen = kRemote},
        {.setting = "AlarmInActive", .caption = {kActiveCaption, 351}, .kind = PageControl::List, .control = kActive,
         .choices = {{0, 599}, {1, 600}, {2, 601}}, .select = kActiveSelect, .at = CAMERA_SETTING(AlarmInActive),
         .report = ReportAs::Choice, .reportCaption = 2073},
        {.setting = "AlarmInAction", .caption = {kActionCaption, 2831}, .kind = PageControl::List, .control = kAction,
         .choices = {{0, 599}, {1, 604}, {2, 605}, {3, 606}, {4, 2524}, {5, 2525}, {6, 2526}, {100, 607}},
         .select = kActionSelect, .at = CAMERA_SETTING(AlarmInAction), .report = ReportAs::Choice, .reportCaption = 2519},
        {.setting = "AlarmOutContact", .caption = {kContactCaption, 368}, .kind = PageControl::List,
         .control = kContact, .choices = camtables::kContacts, .select = kContactSelect,
         .at = CAMERA_SETTING(AlarmOutContact), .report = ReportAs::Choice, .reportCaption = 2598,
         .reportedWhen = {.test = [](const CSettingsPage& p) { return p.View() && p.View()->HasAlarmContact(p.Online()); }}},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CCameraRuxAlarmIO::ChoicesOf(const PageRow& row) const
{
    static const std::vector<PageChoice> contactRelay = {{0, 2606}, {1, 2605}};
    static const std::vector<PageChoice> relay = {{0, 596}, {1, 597}};
    if (row.control == kRelayOff)
        return View() && View()->HasAlarmContact(Online()) ? contactRelay : relay;
    return row.choices;
}

void CCameraRuxAlarmIO::ReadFromDevice()
{
    for (const PageRow& row : Rows())
        if (row.control != kOutput)
            DownloadRow(row);
}

#undef VIMCO_ALARM_POLARITY_ROW

REGISTER_PAGE_CLASS(CCameraAlarmInDlg);
REGISTER_PAGE_CLASS(CCameraVantorDNAlarmInDlg);
REGISTER_PAGE_CLASS(CCameraAlarmOutDlg);
REGISTER_PAGE_CLASS(CCameraDNVantorAlarmOutDlg);
REGISTER_PAGE_CLASS(CCameraRuxAlarmIO);
