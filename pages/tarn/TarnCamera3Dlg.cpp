#include "pages/tarn/TarnCamera3Dlg.h"

#include "binding/tarn/TarnSteps.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

namespace {
constexpr int kIlluminatorAuto = 2;

const CTarnCamera3Dlg& page3(const CSettingsPage& page) { return static_cast<const CTarnCamera3Dlg&>(page); }
bool holm(const CSettingsPage& page) { return page3(page).HolmModel(); }
bool holmAutoIlluminator(const CSettingsPage& page)
{
    return holm(page) && page.SettingsArea() && page.SettingsArea()->Tarn.IlluminatorSetup == kIlluminatorAuto;
}
bool preCompTaken(const CSettingsPage& page) { return page3(page).BoardTakes(CTarnCamera3Dlg::kPreComp); }
// The Holm models carry no Varrel line or audio.
bool varrelTaken(const CSettingsPage& page) { return !holm(page) && page3(page).BoardTakes(CTarnCamera3Dlg::kVarrel); }
bool irAuto(const CSettingsPage& page) { return page3(page).IrAuto(); }
// The washer is a command to the running dome: it has no meaning in a configuration.
bool online(const CSettingsPage& page) { return page.Online(); }
} // namespace

CTarnCamera3Dlg::CTarnCamera3Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    // The Holm rows are hidden on the other models (and reported for every model).
    static const PageRow kRows[] = {
        {.setting = "Pre-Comp", .caption = {kPreCompCaption, 2368}, .kind = PageControl::Slider, .control = kPreComp,
         .range = {1, 10}, .select = kPreCompSelect, .at = TARN_SETTING(PreComp),
         .enabledWhen = {.test = preCompTaken}},
        {.setting = "AudioVarrel", .caption = {kAudioCaption, 2374}, .kind = PageControl::Pair, .control = kVarrel,
         .control2 = kAudio, .choices = {{0, 2375}, {1, 2376}}, .select = kAudioSelect,
         .at = TARN_SETTING(AudioVarrel), .report = ReportAs::Choice, .enabledWhen = {.test = varrelTaken}},
        {.setting = "Wiper", .caption = {kWiperCaption, 2618}, .kind = PageControl::List, .control = kWiper,
         .choices = {{0, 2621}, {1, 2622}, {2, 2623}, {3, 2624}}, .select = kWiperSelect, .at = TARN_SETTING(Wiper),
         .report = ReportAs::Choice, .extras = {kOneShot}, .shownWhen = {.test = holm}},
        {.setting = "WiperWasher", .caption = {kWasherCaption, 2620}, .kind = PageControl::Pair,
         .control = kWasherStart, .control2 = kWasherOff, .choices = {{1, 2622}, {0, 2621}},
         .select = kWasherSelect, .at = TARN_SETTING(WiperWasher), .report = ReportAs::Choice,
         .shownWhen = {.test = holm}, .enabledWhen = {.test = online}},
        {.setting = "Illuminator", .caption = {kIlluminatorCaption, 2593}, .kind = PageControl::List,
         .control = kIlluminator, .choices = {{0, 2621}, {1, kOnTextId}, {2, 2595}}, .select = kIlluminatorSelect,
         .at = TARN_SETTING(Illuminator), .report = ReportAs::Choice, .shownWhen = {.test = holmAutoIlluminator}},
        // "Auto" only with an illuminator set up as automatic.
        {.setting = "IR Focus Correction", .caption = {kIrFocusCaption, 2642}, .kind = PageControl::List,
         .control = kIrFocus, .choices = {{0, 2621}, {1, kOnTextId}, {2, 2595, nullptr, irAuto}}, .select = kIrFocusSelect,
         .at = TARN_SETTING(IRFocusCorrection), .report = ReportAs::Choice, .shownWhen = {.test = holm}},
    };
    static const PageDescriptor kPage = {.title = 2380, .closesColumns = true, .head = ReportHead::TitleOnly,
                                         .tail = ReportTail::DetailClosed};
    SetRows(kRows);
    SetDescriptor(kPage);
}

bool CTarnCamera3Dlg::HolmModel() const
{
    return Caps().holmZ41 || Caps().holmZ17 || Caps().holmZ41Tessel;
}

BOOL CTarnCamera3Dlg::OnInitDialog()
{
    m_bIrAuto = SettingsArea() && SettingsArea()->Tarn.IlluminatorSetup == kIlluminatorAuto;
    return CTarnPage::OnInitDialog();
}

void CTarnCamera3Dlg::BindOtherControls() { AddPushButton(kOneShot, 2624); }

bool CTarnCamera3Dlg::BoardTakes(UINT control) const
{
    // The same boards the dome's steps write to: elsewhere a step would send nothing.
    if (!Online() || !View())
        return true;
    const int board = View()->GetTarnBoardKind();
    if (control == kPreComp)
        return board == 1 || board == 3 || board == 4 || board == 5;
    if (control == kVarrel)
        return board == 2;
    return true;
}

void CTarnCamera3Dlg::ArrangeGroups()
{
    const PageRow* wiper = RowOf(kWiper);
    const bool wiperOff = wiper && Found(*wiper) && State(*wiper) == 0;
    EnableControl(kOneShot, HolmModel() && ValueOfControl(kWiper) == kWiperOneShot && !wiperOff);
}

bool CTarnCamera3Dlg::UploadRow(const PageRow& row, int value)
{
    // A board that does not take the setting gets nothing: the change is not kept.
    if (!BoardTakes(row.control))
        return false;
    return CTarnPage::UploadRow(row, value);
}

bool CTarnCamera3Dlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    if (controlId != kOneShot)
        return false;
    // The wiper's one-shot command again: the value the step stores is the one already there; a
    // refusal leaves nothing to put back (the step's status line says so).
    if (Online() && View())
        CTarnSteps(Image()).UploadTarnWiper2(kWiperOneShot);
    return true;
}

REGISTER_PAGE_CLASS(CTarnCamera3Dlg);
