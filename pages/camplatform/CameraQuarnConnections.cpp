/*
 * Builds the connections page from a table of rows and takes two operations out of the ordinary
 * path: writing the cable compensation level and having the camera measure its cable. A change of
 * the level slider is caught in OnSettingChanged and turned into a question, and only
 * OnQuestionAnswer stores or uploads the level. The measurement starts from the Auto Setup command
 * row, passes the cable type chosen in the list and stores the level that comes back. When online,
 * both store a level only after the camera step has succeeded.
 */
#include "pages/camplatform/CameraQuarnConnections.h"

#include "adapters/DeviceControl.h"
#include "core/MessageDialogs.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

namespace {
// The Windows code of the Yes button (IDYES). OnQuestionAnswer takes any other button as a
// refusal.
constexpr int kYes = 6;
constexpr int kNoIndex = -1;
constexpr UINT kCableCompCaption = IDS_CABLE_COMPENSATION, kSetText = IDS_CABLE_COMPENSATION_IS_SUCCESSFULLY,
    kFailedText = IDS_FAILED_TO_SET_CABLE_COMPENSATION, kNoteText = IDS_BE_SURE_TO_SELECT_THE_CORRECT_CABLE;
constexpr UINT kLevelQuestion = IDS_MANUALLY_SETTING_CABLE_COMPENSATION,
    kAutoSetupQuestion = IDS_ARE_YOU_SURE_TO_OVERWRITE_THE, kNoDevice = IDS_THERE_IS_NO_COMPATIBLE_DEVICE;

// The cable types and their texts; the Rux 5085 family's list lacks "Coax 12".
const std::vector<PageChoice> kAllCables = {{0, IDS_OFF_6}, {1, IDS_DEFAULT}, {2, IDS_RG59}, {3, IDS_COAX_12},
    {4, IDS_COAX_6}};
// With one type left out, position and value part here: the item at position 3 stands for value 4.
// Code that reads the list has to go through the choices, as chosenCableType does.
const std::vector<PageChoice> kRuxCables = {{0, IDS_OFF_6}, {1, IDS_DEFAULT}, {2, IDS_RG59}, {4, IDS_COAX_6}};
const std::vector<PageChoice>& cables(const CSettingsPage& page) { return page.Caps().rux ? kRuxCables : kAllCables; }
// The KJN-9095 has no cable compensation.
const PageRule kCableRows{.test = [](const CSettingsPage& page) {
    // BindOtherControls makes the same test before it creates the note, so the two conditions have
    // to stay in step.
    return !page.Caps().kjn9095;
}};

// The camera's order of the re-read: notch and sync input, heater, camera buttons, level, type.
const PageDescriptor kPage{.title = IDS_CONNECTIONS, .closesColumns = true,
                          .readOrder = {IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_ON, IDC_PLATFORM_SYNC_HIGH,
                          IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_AUTO, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON,
                          IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, IDC_PLATFORM_CABLE}};
bool khs(const CSettingsPage& page) { return page.Caps().khs5085; }
} // namespace

CCameraQuarnConnections::CCameraQuarnConnections(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the report's order. The Rux 5085 family has no sync input nor notch filter, only the
    // KHS-5085 has the heater.
    static const PageRow kRows[] = {
        {.setting = "Notch", .caption = {IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_CAPTION, IDS_NOTCH_FILTER},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_ON,
         .control2 = IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_OFF, .choices = {{1, IDS_ON}, {0, IDS_OFF}},
         .select = IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_SELECT, .at = PLATFORM_CAMERA(Notch),
         .report = ReportAs::Choice, .appliesWhen = {.test = NotRuxModel}},
        // The heater's Select flag is 32 bits wide.
        {.setting = "Heater", .caption = {IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_CAPTION, IDS_HEATER},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_AUTO,
         .control2 = IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_OFF, .choices = {{1, IDS_AUTO_7}, {0, IDS_OFF_15}},
         .select = IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_SELECT, .at = PLATFORM_CAMERA(Heater),
         .report = ReportAs::Choice, .appliesWhen = {.test = khs}, .selectWidth = 4},
        {.setting = "ButtonsMode", .caption = {IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_CAPTION, IDS_CAMERA_BUTTONS},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON,
         .control2 = IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_OFF, .choices = {{1, IDS_ON}, {0, IDS_OFF}},
         .select = IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_SELECT,
         .at = PLATFORM_CAMERA_COPY(ButtonsModeQuarn, ButtonsMode),
         .report = ReportAs::Choice},
        {.setting = "SyncIn", .caption = {IDC_PLATFORM_SYNC_CAPTION, IDS_SYNC_INPUT}, .kind = PageControl::Pair,
         .control = IDC_PLATFORM_SYNC_HIGH, .control2 = IDC_PLATFORM_SYNC_LOW,
         .choices = {{1, IDS_HIGH_2}, {0, IDS_75_OHM}}, .select = IDC_PLATFORM_SYNC_SELECT,
         .at = PLATFORM_CAMERA(SyncIn), .report = ReportAs::Choice, .appliesWhen = {.test = NotRuxModel}},
        // The cable rows are reported for every model and shown where it has them. The choices
        // follow the model.
        {.setting = "CableCompType", .caption = {IDC_PLATFORM_CABLE_CAPTION, kCableCompCaption},
         .kind = PageControl::List, .control = IDC_PLATFORM_CABLE, .select = IDC_PLATFORM_CABLE_SELECT,
         .at = PLATFORM_CAMERA(CableCompType), .report = ReportAs::Choice, .shownWhen = kCableRows,
         .choicesOf = cables},
        // Written only on the user's confirmation (OnQuestionAnswer); without compensation it rests.
        // A typed level goes the same way as a dragged one: through the question.
        {.setting = "CableCompLevel", .caption = {IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL_CAPTION, IDS_CABLE_COMP_LEVEL},
         .kind = PageControl::Slider, .control = IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, .range = {0, 15},
         .select = IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL_SELECT, .at = PLATFORM_CAMERA(CableCompLevel),
         .shownWhen = kCableRows, .enabledWhen = {"CableCompType", {0}, true}, .dragOnlyWhen = {.test = RuxModel}},
        // The camera's measurement of the cable (it needs the line) and the note under it.
        {.kind = PageControl::Command, .control = IDC_PLATFORM_AUTO_SETUP, .report = ReportAs::Nothing,
         .extras = {IDC_PLATFORM_NOTE}, .shownWhen = kCableRows,
         .command = {.text = IDS_AUTO_SETUP, .send = [](CSettingsPage& page) {
                         // The command receives the base page type; the cast holds because this
                         // table is installed only by CCameraQuarnConnections. MeasureCable checks
                         // the connection again itself.
                         static_cast<CCameraQuarnConnections&>(page).MeasureCable(); },
                     .busyWatched = true, .question = kAutoSetupQuestion, .questionTag = kAutoSetupTag,
                     .offlineNotice = kNoDevice}},
    };
    // One static table serves every page of this class, so differences between models are
    // expressed in rules and in the cables callback, which are given the page.
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraQuarnConnections::BindOtherControls()
{
    if (!Caps().kjn9095) {
        // The note is created here because the command row names it only as an extra control and
        // gives it no text.
        CLabelWrapper& note = AddLabel(IDC_PLATFORM_NOTE);
        if (note.Ctrl())
            note.Ctrl()->SetSingleLine(FALSE);  // the note wraps at the page's width
        // The order counts: wrapping is switched on first, then the text is set, and only then is
        // the height fitted, since the height depends on both.
        note.SetTextId(kNoteText, FALSE);
        note.FitHeightToText(this);
    }
}

// Takes the level slider out of the normal handling, which serves the other controls. Returning 0
// without calling the base keeps the level from being written before the user has answered.
LRESULT CCameraQuarnConnections::OnSettingChanged(UINT controlId, LPARAM value)
{
    switch (controlId) {
    case IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL:
        if (!Online())
            MarkModified();
        if (Online() && DeviceBusy())
            return CPlatformPage::OnSettingChanged(controlId, value);  // nothing goes out now
        // The reported value is not passed on, because OnQuestionAnswer reads the slider itself
        // when the answer comes.
        onLevelChanged();
        return 0;
    default: return CPlatformPage::OnSettingChanged(controlId, value);
    }
}

void CCameraQuarnConnections::onLevelChanged()
{
    // One question per finished change: while it is open, later moves only change what its Yes
    // will write (the slider's position at the answer).
    if (m_bQuestionOpen)
        return;
    // The tag brings the answer back to the right branch of OnQuestionAnswer. For example, a move
    // to 8 opens the question; if the slider then goes on to 10 and the user says Yes, 10 is
    // written.
    AskQuestion(kLevelQuestion, kLevelTag);
}

// Starts from the stored type, or 0 without a camera record, and replaces it with the value behind
// the list's selected item. In the Rux list, position 3 gives type 4, where the full list would
// give type 3.
int CCameraQuarnConnections::chosenCableType()
{
    const PageRow* row = RowOf(IDC_PLATFORM_CABLE);
    CAMERA_SETTINGS_STRUCT* camera = Camera();
    int type = camera ? camera->CableCompType : 0;
    CComboWrapper* list = List(IDC_PLATFORM_CABLE);
    // GetCurSel is negative when nothing is selected; the stored type then stands.
    if (row && list && list->GetCurSel() >= 0) {
        const std::vector<PageChoice>& choices = ChoicesOf(*row);
        const int position = list->GetCurSel();
        // Guards the index in case the list control holds more items than the model's choices; the
        // stored type is kept then too.
        if (position < int(choices.size()))
            type = choices[size_t(position)].value;
    }
    return type;
}

// Settles the level question in one of three ways: put the slider back, store the level offline,
// or upload it and then store it. With 4 stored and the slider at 9, Yes on a connected camera
// uploads 9; success stores 9, failure returns the slider to 4.
void CCameraQuarnConnections::OnQuestionAnswer(int tag, int button)
{
    CAMERA_SETTINGS_STRUCT* camera = Camera();
    // Answers with other tags, such as kAutoSetupTag, have no part in the level and end here.
    if (tag != kLevelTag || !View() || !camera)
        return;
    CSliderEditWrapper* slider = Slider(IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL);
    // The device is asked again because it may have become busy while the question stood open. A
    // Yes at such a moment counts as a refusal, and the slider returns to the stored level.
    if (button != kYes || (Online() && DeviceBusy())) {
        if (slider && slider->Ctrl())
            slider->Ctrl()->SetPos(camera->CableCompLevel);
        return;
    }
    const int level = slider ? slider->GetPos() : camera->CableCompLevel;
    // Offline there is nothing to send, so the confirmed level goes straight into the record.
    if (!Online()) {
        camera->CableCompLevel = level;
        return;
    }
    // The record follows the camera: it takes the new level only once the upload has succeeded, so
    // a failed step leaves the old value to fall back on.
    if (CCameraSteps(Image()).UploadCameraCableCompLevel(level)) {
        camera->CableCompLevel = level;
    } else {
        if (slider && slider->Ctrl())
            slider->Ctrl()->SetPos(camera->CableCompLevel);
        // After a failed upload the page asks for a reload in addition to putting the slider back.
        StartReload();
    }
}

void CCameraQuarnConnections::MeasureCable()
{
    CAMERA_SETTINGS_STRUCT* camera = Camera();
    // The order of the tests matters: View() and the camera record must exist before either is
    // used. The measurement needs a connected camera, a view that shows it and an idle device;
    // otherwise the call ends without a message.
    if (!View() || !camera || !Online() || !View()->IsCurrentViewOnline() || DeviceBusy())
        return;
    // A local copy goes to the measurement, so a failed one cannot leave a half-made level in the
    // record.
    int level = camera->CableCompLevel;
    // The type comes from the list and not from the record, so the measurement follows what the
    // user sees selected. Only the level is stored afterwards.
    if (View()->Control().MeasureCableCompensation(chosenCableType(), &level)) {
        camera->CableCompLevel = level;
        View()->PostStatusLine(LoadStringById(kSetText), false);
        // Comes after the record has been changed, so that the update already works with the
        // measured level.
        UpdateControlLayout();
        return;
    }
    // A failure is entered as a failed upload step as well as shown in the status line; the stored
    // level stays as it was.
    Image().ReportStepResult(View()->GetOnlineDeviceType(), int(kFailedText), StepUploadFailed, kNoIndex);
    View()->PostStatusLine(LoadStringById(kFailedText), false);
}

REGISTER_PAGE_CLASS(CCameraQuarnConnections);
