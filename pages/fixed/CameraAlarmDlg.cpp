/*
 * Describes the alarm input and output pages as row tables: a row ties a setting to its controls,
 * its choices and the rules for when it is shown and reported. Two tests cover what varies by
 * camera: monoOffered opens further choices, and contactAnswered decides on the contact group and
 * the relay's wording. Four pages are nothing but a table registered at the end.
 * CCameraAlarmOutDlg is a class because it keeps the contact answer from its construction and
 * filters what is read from the device.
 */
#include "pages/fixed/CameraAlarmDlg.h"

#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"

namespace {
// Shared by the generic and the day/night input page, which are registered with different rows; a
// change here alters both.
const PageDescriptor kInPage{.title = IDS_ALARM_IN, .opensColumns = false};
const PageDescriptor kOutPage{.title = IDS_ALARM_OUT, .opensColumns = false};
const PageDescriptor kDNOutPage{.title = IDS_ALARM, .closesColumns = true};
// readOrder holds controls, not settings, and the relay pair goes by its first control, the Off
// button. The output action's control, IDC_FIXED_OUTPUT, is absent from it.
const PageDescriptor kRuxPage{.title = IDS_ALARM, .closesColumns = true,
                              .readOrder = {IDC_FIXED_RUX_ALARM_IO_RELAY_OFF, IDC_FIXED_RUX_ALARM_IO_ACTIVE,
                                            IDC_FIXED_RUX_ALARM_IO_ACTION, IDC_FIXED_RUX_ALARM_IO_CONTACT}};

// The remote relay applies while the output follows the remote command (source 0).
const PageRule kRemote{"AlarmOutSelect", {0}};
// False without a view. Otherwise the view answers for the page's present connection state, so two
// calls on the same page can give different results.
bool contactAnswered(const CSettingsPage& p) { return p.View() && p.View()->HasAlarmContact(p.Online()); }

// The choices the platform cameras' models add (the monochrome action, more sources).
bool monoOffered(const CSettingsPage& p) { return CFixedCameraPage::PlatformModel(p, p.Online()); }

// None, Low, High.
#define VIMCO_ALARM_POLARITY_ROW(P)                                                                               \
    {.setting = "AlarmInActive", .caption = {P##_CAPTION, IDS_ACTIVE_2}, .kind = PageControl::List,               \
     .control = P, .choices = {{0, IDS_NONE}, {1, IDS_HIGH}, {2, IDS_LOW}}, .select = P##_SELECT,                 \
     .at = CAMERA_SETTING(AlarmInActive), .report = ReportAs::Choice}

// ---- Alarm input -------------------------------------------------------------------------------------

const PageRow kInRows[] = {
    VIMCO_ALARM_POLARITY_ROW(IDC_FIXED_ALARM_IN_ACTIVE),
    // Off, Day, Night, ... and, where the model offers it, Mono; the camera knows the
    // monochrome action as 100: the "Mono" entry shows it too.
    {.setting = "AlarmInAction", .caption = {IDC_FIXED_ALARM_IN_ACTION_CAPTION, IDS_ACTION},
     .kind = PageControl::List,
     .control = IDC_FIXED_ALARM_IN_ACTION,
     .choices = {{0, IDS_NONE_3}, {1, IDS_MODE_1}, {2, IDS_MODE_2}, {3, IDS_MODE_3},
                 {4, IDS_MONO, nullptr, monoOffered}},
     .select = IDC_FIXED_ALARM_IN_ACTION_SELECT, .at = CAMERA_SETTING(AlarmInAction), .report = ReportAs::Choice,
     .positionOfValue = [](const CSettingsPage& p, int v) {
         // Example: 100 gives position 4 where the monochrome action is offered and -1 where it is
         // not; 4 behaves the same way, and 3 gives 3 in both cases. -1 is no entry of the list,
         // which keeps a value the model does not offer from pointing past the last visible
         // choice.
         const bool mono = monoOffered(p);
         if (v == 100)
             return mono ? 4 : -1;
         // Values 0 to 3 are returned as positions unchanged, which holds only while the choices
         // stand in value order without a gap.
         return (v >= 0 && v <= (mono ? 4 : 3)) ? v : -1;
     }},
};

// The day/night input page: the same polarity row under other control ids, and an action list cut
// down to two entries.
const PageRow kDNInRows[] = {
    VIMCO_ALARM_POLARITY_ROW(IDC_FIXED_VANTOR_DN_ALARM_IN_ACTIVE),
    // This model's monochrome action is 1 (100 on the camera): both read "Mono".
    {.setting = "AlarmInAction", .caption = {IDC_FIXED_VANTOR_DN_ALARM_IN_ACTION_CAPTION, IDS_ACTION},
     .kind = PageControl::List, .control = IDC_FIXED_VANTOR_DN_ALARM_IN_ACTION,
     .choices = {{0, IDS_NONE_3}, {1, IDS_MONO, nullptr, monoOffered}},
     .select = IDC_FIXED_VANTOR_DN_ALARM_IN_ACTION_SELECT, .at = CAMERA_SETTING(AlarmInAction),
     .report = ReportAs::Choice,
     .positionOfValue = [](const CSettingsPage& p, int v) {
         // 0 reads as None on any model, so it is settled before the model is asked. Of the rest
         // only 1 and 100 can reach position 1; a 2, which is a mode on the generic page, has no
         // entry here and gives -1.
         if (v == 0)
             return 0;
         return monoOffered(p) && (v == 1 || v == 100) ? 1 : -1;
     }},
};
} // namespace

// ---- Alarm output -------------------------------------------------------------------------------------

CCameraAlarmOutDlg::CCameraAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId), m_bContactTexts(contactAnswered(*this))
{
    // By now the initialiser list has stored the contact answer. That works because the base class
    // is built first, and the test asks the base for its view and connection state.
    SetDescriptor(kOutPage);
    static const PageRow kRows[] = {
        // Remote and Alarm In, and on the model's cameras two more.
        {.setting = "AlarmOutSelect", .caption = {IDC_FIXED_ALARM_OUT_SOURCE_CAPTION, IDS_SELECT_2},
         .kind = PageControl::List, .control = IDC_FIXED_ALARM_OUT_SOURCE,
         .choices = {{0, IDS_REMOTE_2}, {1, IDS_VMD}, {2, IDS_DAY_NIGHT_3, nullptr, monoOffered},
                     {3, IDS_FILTER_MOVE, nullptr, monoOffered}},
         .select = IDC_FIXED_ALARM_OUT_SOURCE_SELECT, .at = CAMERA_SETTING(AlarmOutSelect), .report = ReportAs::Choice},
        // The texts follow the contact as the page was made.
        {.setting = "AlarmOutRelay", .caption = {IDC_FIXED_ALARM_OUT_RELAY_CAPTION, IDS_REMOTE},
         .kind = PageControl::Pair,
         .control = IDC_FIXED_ALARM_OUT_RELAY_ON,
         .control2 = IDC_FIXED_ALARM_OUT_RELAY_OFF, .select = IDC_FIXED_ALARM_OUT_RELAY_SELECT,
         .at = CAMERA_SETTING(AlarmOutRelay),
         .report = ReportAs::Choice, .shownWhen = kRemote, .reportedWhen = kRemote,
         .choicesOf = [](const CSettingsPage& p) -> const std::vector<PageChoice>& {
             // The vectors are static because the function returns a reference, and a plain local
             // would be gone on return. Their order follows the pair: the first choice belongs to
             // .control, here the On button, so 1 stands first.
             static const std::vector<PageChoice> contactRelay = {{1, IDS_ACTIVE}, {0, IDS_INACTIVE}};
             static const std::vector<PageChoice> relay = {{1, IDS_CLOSED}, {0, IDS_OPEN}};
             // Takes the answer kept at construction instead of asking again, so the button texts
             // stay the same even when a later read changes what contactAnswered says. The cast
             // holds because only CCameraAlarmOutDlg sets this table.
             return static_cast<const CCameraAlarmOutDlg&>(p).ContactTexts() ? contactRelay : relay;
         }},
        // Only the platform cameras without encoder have the contact register (ReadFromDevice); the
        // group shows where the camera answered it (the relay moves up into its place otherwise).
        {.setting = "AlarmOutContact", .caption = {IDC_FIXED_ALARM_OUT_CONTACT_CAPTION, IDS_ALARM_CONTACT},
         .kind = PageControl::List, .control = IDC_FIXED_ALARM_OUT_CONTACT, .choices = camtables::kContacts,
         .select = IDC_FIXED_ALARM_OUT_CONTACT_SELECT, .at = CAMERA_SETTING(AlarmOutContact),
         .report = ReportAs::Choice, .shownWhen = {.test = contactAnswered}, .reportedWhen = {.test = contactAnswered}},
    };
    SetRows(kRows);
}

// Walks the rows in table order: source, relay, contact. A row added to the table is therefore
// read from the device with no further code here, unless it needs a condition like the contact's.
void CCameraAlarmOutDlg::ReadFromDevice()
{
    for (const PageRow& row : Rows()) {
        // The contact's read tells whether the camera has one; only those models are asked.
        if (row.control == IDC_FIXED_ALARM_OUT_CONTACT && !Caps().platformCameraNoEncoder)
            continue;
        DownloadRow(row);
    }
}

namespace {
// Unlike on the generic output page, the source choices do not depend on the model, and the
// contact row has no shown or reported rule. The relay pair is also mirrored: .control is the Off
// button, so choice 0 stands first.
const PageRow kDNOutRows[] = {
    {.setting = "AlarmOutSelect", .caption = {IDC_FIXED_DN_VANTOR_ALARM_OUT_SOURCE_CAPTION, IDS_SELECT_2},
     .kind = PageControl::List, .control = IDC_FIXED_DN_VANTOR_ALARM_OUT_SOURCE,
     .choices = {{0, IDS_REMOTE}, {1, IDS_VMD}, {2, IDS_DAY_NIGHT_3}, {3, IDS_FILTER_MOVE}},
     .select = IDC_FIXED_DN_VANTOR_ALARM_OUT_SOURCE_SELECT,
     .at = CAMERA_SETTING(AlarmOutSelect), .report = ReportAs::Choice},
    {.setting = "AlarmOutContact", .caption = {IDC_FIXED_DN_VANTOR_ALARM_OUT_CONTACT_CAPTION, IDS_ALARM_CONTACT},
     .kind = PageControl::List, .control = IDC_FIXED_DN_VANTOR_ALARM_OUT_CONTACT, .choices = camtables::kContacts,
     .select = IDC_FIXED_DN_VANTOR_ALARM_OUT_CONTACT_SELECT, .at = CAMERA_SETTING(AlarmOutContact),
     .report = ReportAs::Choice},
    {.setting = "AlarmOutRelay", .caption = {IDC_FIXED_DN_VANTOR_ALARM_OUT_RELAY_CAPTION, IDS_REMOTE},
     .kind = PageControl::Pair, .control = IDC_FIXED_DN_VANTOR_ALARM_OUT_RELAY_OFF,
     .control2 = IDC_FIXED_DN_VANTOR_ALARM_OUT_RELAY_ON, .choices = {{0, IDS_INACTIVE}, {1, IDS_ACTIVE}},
     .select = IDC_FIXED_DN_VANTOR_ALARM_OUT_RELAY_SELECT, .at = CAMERA_SETTING(AlarmOutRelay),
     .report = ReportAs::Choice, .reportCaption = IDS_REMOTE_2, .shownWhen = kRemote, .reportedWhen = kRemote},
};

// ---- Rux alarm input and output ---------------------------------------------------------------------

// In the report's order, with the report's captions. The output action is not read back: the
// image's value stays.
const PageRow kRuxRows[] = {
    {.setting = "AlarmOutSelect", .caption = {IDC_FIXED_RUX_ALARM_IO_OUTPUT_CAPTION, IDS_OUTPUT_ACTION},
     .kind = PageControl::List, .control = IDC_FIXED_OUTPUT,
     .choices = {{0, IDS_EXTERNAL_DEVICE}, {1, IDS_VMD}, {2, IDS_NIGHT_MODE}, {3, IDS_FILTER_TOGGLE}},
     .select = IDC_FIXED_RUX_ALARM_IO_OUTPUT_SELECT,
     .at = CAMERA_SETTING(AlarmOutSelect), .report = ReportAs::Choice, .reportCaption = IDS_ALARM_OUTPUT_2},
    // Texts by the contact.
    {.setting = "AlarmOutRelay", .caption = {IDC_FIXED_RUX_ALARM_IO_RELAY_CAPTION, IDS_REMOTE},
     .kind = PageControl::Pair,
     .control = IDC_FIXED_RUX_ALARM_IO_RELAY_OFF,
     .control2 = IDC_FIXED_RUX_ALARM_IO_RELAY_ON, .select = IDC_FIXED_RUX_ALARM_IO_RELAY_SELECT,
     .at = CAMERA_SETTING(AlarmOutRelay), .report = ReportAs::Choice,
     .reportCaption = IDS_REMOTE_2, .shownWhen = kRemote, .reportedWhen = kRemote,
     .choicesOf = [](const CSettingsPage& p) -> const std::vector<PageChoice>& {
         // Both lists start with 0 to match the Off button in .control, the reverse of
         // CCameraAlarmOutDlg. Copying the lists from there without swapping the controls would
         // exchange the meaning of the two buttons.
         static const std::vector<PageChoice> contactRelay = {{0, IDS_INACTIVE}, {1, IDS_ACTIVE}};
         static const std::vector<PageChoice> relay = {{0, IDS_OPEN}, {1, IDS_CLOSED}};
         // Asked anew at each call, since a page that is only a table has no member to keep the
         // answer in. The contact row below uses the same test for the report alone, so it has no
         // condition for being shown.
         return contactAnswered(p) ? contactRelay : relay;
     }},
    {.setting = "AlarmInActive", .caption = {IDC_FIXED_RUX_ALARM_IO_ACTIVE_CAPTION, IDS_INPUT},
     .kind = PageControl::List, .control = IDC_FIXED_RUX_ALARM_IO_ACTIVE,
     .choices = {{0, IDS_NONE}, {1, IDS_HIGH}, {2, IDS_LOW}}, .select = IDC_FIXED_RUX_ALARM_IO_ACTIVE_SELECT,
     .at = CAMERA_SETTING(AlarmInActive), .report = ReportAs::Choice, .reportCaption = IDS_ALARM_INPUT},
    {.setting = "AlarmInAction", .caption = {IDC_FIXED_RUX_ALARM_IO_ACTION_CAPTION, IDS_INPUT_ACTION},
     .kind = PageControl::List, .control = IDC_FIXED_RUX_ALARM_IO_ACTION,
     .choices = {{0, IDS_NONE}, {1, IDS_MODE_1}, {2, IDS_MODE_2}, {3, IDS_MODE_3}, {4, IDS_MODE_4}, {5, IDS_MODE_5},
                 {6, IDS_MODE_6}, {100, IDS_MONO}},
     .select = IDC_FIXED_RUX_ALARM_IO_ACTION_SELECT, .at = CAMERA_SETTING(AlarmInAction), .report = ReportAs::Choice,
     .reportCaption = IDS_ALARM_ACTION},
    {.setting = "AlarmOutContact", .caption = {IDC_FIXED_RUX_ALARM_IO_CONTACT_CAPTION, IDS_OUTPUT},
     .kind = PageControl::List, .control = IDC_FIXED_RUX_ALARM_IO_CONTACT, .choices = camtables::kContacts,
     .select = IDC_FIXED_RUX_ALARM_IO_CONTACT_SELECT, .at = CAMERA_SETTING(AlarmOutContact), .report = ReportAs::Choice,
     .reportCaption = IDS_ALARM_CONTACT, .reportedWhen = {.test = contactAnswered}},
};
#undef VIMCO_ALARM_POLARITY_ROW
} // namespace

// For a table page the macro gets the base class, the dialog template, the descriptor and the
// rows, so the tables have to be defined above this point.
REGISTER_TABLE_PAGE(CCameraAlarmInDlg, CFixedCameraPage, IDD_CAMERA_PAGES_COMMON_246, kInPage, kInRows);
REGISTER_TABLE_PAGE(CCameraVantorDNAlarmInDlg, CFixedCameraPage, IDD_CAMERA_PAGES_COMMON_894, kInPage, kDNInRows);
REGISTER_PAGE_CLASS(CCameraAlarmOutDlg);
REGISTER_TABLE_PAGE(CCameraDNVantorAlarmOutDlg, CFixedCameraPage, IDD_CAMERA_PAGES_COMMON_895, kDNOutPage,
                    kDNOutRows);
REGISTER_TABLE_PAGE(CCameraRuxAlarmIO, CFixedCameraPage, IDD_CAMERA_NAV_RUX_PAGES_2835, kRuxPage, kRuxRows);
