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
constexpr int kYes = 6;
constexpr int kNoIndex = -1;
constexpr UINT kCableCompCaption = 148, kSetText = 826, kFailedText = 827, kNoteText = 2587;
constexpr UINT kLevelQuestion = 2588, kAutoSetupQuestion = 811, kNoDevice = 815;

// The cable types and their texts; the Rux 5085 family's list lacks "Coax 12".
const std::vector<PageChoice> kAllCables = {{0, 622}, {1, 623}, {2, 624}, {3, 625}, {4, 626}};
const std::vector<PageChoice> kRuxCables = {{0, 622}, {1, 623}, {2, 624}, {4, 626}};
const std::vector<PageChoice>& cables(const CSettingsPage& page) { return page.Caps().rux ? kRuxCables : kAllCables; }
// The KJN-9095 has no cable compensation.
const PageRule kCableRows{.test = [](const CSettingsPage& page) {
    return !page.Caps().kjn9095;
}};

// The camera's order of the re-read: notch and sync input, heater, camera buttons, level, type.
const PageDescriptor kPage{.title = 2494,
                           .closesColumns = true,
                           .readOrder = {CCameraQuarnConnections::kNotchOn, CCameraQuarnConnections::kSyncHigh,
                                         CCameraQuarnConnections::kHeaterAuto, CCameraQuarnConnections::kButtonsOn,
                                         CCameraQuarnConnections::kLevel, CCameraQuarnConnections::kCable}};
bool khs(const CSettingsPage& page) { return page.Caps().khs5085; }
} // namespace

CCameraQuarnConnections::CCameraQuarnConnections(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the report's order. The Rux 5085 family has no sync input nor notch filter, only the
    // KHS-5085 has the heater.
    static const PageRow kRows[] = {
        {.setting = "Notch", .caption = {kNotchCaption, 2480}, .kind = PageControl::Pair, .control = kNotchOn,
         .control2 = kNotchOff, .choices = {{1, 859}, {0, 860}}, .select = kNotchSelect, .at = PLATFORM_COMMON(Notch),
         .report = ReportAs::Choice, .appliesWhen = {.test = NotRuxModel}},
        // The heater's Select flag is 32 bits wide.
        {.setting = "Heater", .caption = {kHeaterCaption, 2352}, .kind = PageControl::Pair, .control = kHeaterAuto,
         .control2 = kHeaterOff, .choices = {{1, 2353}, {0, 2354}}, .select = kHeaterSelect,
         .at = PLATFORM_COMMON(Heater), .report = ReportAs::Choice, .appliesWhen = {.test = khs}, .selectWidth = 4},
        {.setting = "ButtonsMode", .caption = {kButtonsCaption, 642}, .kind = PageControl::Pair, .control = kButtonsOn,
         .control2 = kButtonsOff, .choices = {{1, 859}, {0, 860}}, 
         .select = kButtonsSelect, .at = PLATFORM_COMMON_AT(ButtonsModeQuarn, CameraSelect::ButtonsModeQuarn, ButtonsMode),
         .report = ReportAs::Choice},
        {.setting = "SyncIn", .caption = {kSyncCaption, 2566}, .kind = PageControl::Pair, .control = kSyncHigh,
         .control2 = kSyncLow, .choices = {{1, 464}, {0, 646}}, .select = kSyncSelect, .at = PLATFORM_COMMON(SyncIn),
         .report = ReportAs::Choice, .appliesWhen = {.test = NotRuxModel}},
        // The cable rows are reported for every model and shown where it has them. The choices
        // follow the model.
        {.setting = "CableCompType", .caption = {kCableCaption, kCableCompCaption}, .kind = PageControl::List,
         .control = kCable, .select = kCableSelect, .at = PLATFORM_COMMON(CableCompType),
         .report = ReportAs::Choice, .shownWhen = kCableRows, .choicesOf = cables},
        // Written only on the user's confirmation (OnQuestionAnswer); without compensation it rests.
        // A typed level goes the same way as a dragged one: through the question.
        {.setting = "CableCompLevel", .caption = {kLevelCaption, 627}, .kind = PageControl::Slider, .control = kLevel,
         .range = {0, 15}, .select = kLevelSelect, .at = PLATFORM_COMMON(CableCompLevel), .shownWhen = kCableRows,
         .enabledWhen = {"CableCompType", {0}, true}, .dragOnlyWhen = {.test = RuxModel}},
        // The camera's measurement of the cable and the note under it.
        {.report = ReportAs::Nothing, .extras = {kAutoSetup, kNote}, .shownWhen = kCableRows},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraQuarnConnections::BindOtherControls()
{
    AddPushButton(kAutoSetup, 628);
    WatchBusy(kAutoSetup);  // the measurement needs the line
    if (!Caps().kjn9095) {
        CLabelWrapper& note = AddLabel(kNote);
        if (note.Ctrl())
            note.Ctrl()->SetSingleLine(FALSE);  // the note wraps at the page's width
        note.SetTextId(kNoteText, FALSE);
        note.FitHeightToText(this);
    }
}

LRESULT CCameraQuarnConnections::OnSettingChanged(UINT controlId, LPARAM value)
{
    switch (controlId) {
    case kLevel:
        if (!Online())
            MarkModified();
        if (Online() && DeviceBusy())
            return CPlatformPage::OnSettingChanged(controlId, value);  // nothing goes out now
        onLevelChanged();
        return 0;
    case kAutoSetup:
        OnAutoSetup();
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
    AskQuestion(kLevelQuestion, kLevelTag);
}

void CCameraQuarnConnections::OnAutoSetup()
{
    if (View() && View()->IsOnline()) {
        AskQuestion(kAutoSetupQuestion, kAutoSetupTag);
        return;
    }
    PageMessageDialog(View(), 0, 0, kNoDevice, CString(), 0);
}

int CCameraQuarnConnections::chosenCableType()
{
    const PageRow* row = RowOf(kCable);
    CAMERA_SETTINGS_STRUCT* camera = Camera();
    int type = camera ? camera->CableCompType : 0;
    CComboWrapper* list = List(kCable);
    if (row && list && list->GetCurSel() >= 0) {
        const std::vector<PageChoice>& choices = ChoicesOf(*row);
        const int position = list->GetCurSel();
        if (position < int(choices.size()))
            type = choices[size_t(position)].value;
    }
    return type;
}

void CCameraQuarnConnections::OnQuestionAnswer(int tag, int button)
{
    CAMERA_SETTINGS_STRUCT* camera = Camera();
    if (!View() || !camera)
        return;
    if (tag == kLevelTag) {
        CSliderEditWrapper* slider = Slider(kLevel);
        if (button != kYes || (Online() && DeviceBusy())) {
            if (slider && slider->Ctrl())
                slider->Ctrl()->SetPos(camera->CableCompLevel);
            return;
        }
        const int level = slider ? slider->GetPos() : camera->CableCompLevel;
        if (!Online()) {
            camera->CableCompLevel = level;
            return;
        }
        if (CCameraSteps(Image()).UploadCameraCableCompLevel(level)) {
            camera->CableCompLevel = level;
        } else {
            if (slider && slider->Ctrl())
                slider->Ctrl()->SetPos(camera->CableCompLevel);
            StartReload();
        }
        return;
    }
    if (tag != kAutoSetupTag || button != kYes || !Online() || !View()->IsCurrentViewOnline() || DeviceBusy())
        return;
    int level = camera->CableCompLevel;
    if (View()->Control().MeasureCableCompensation(chosenCableType(), &level)) {
        camera->CableCompLevel = level;
        View()->PostStatusLine(LoadStringById(kSetText), false);
        UpdateControlLayout();
        return;
    }
    Image().ReportStepResult(View()->GetOnlineDeviceType(), int(kFailedText), StepUploadFailed, kNoIndex);
    View()->PostStatusLine(LoadStringById(kFailedText), false);
}

REGISTER_PAGE_CLASS(CCameraQuarnConnections);
