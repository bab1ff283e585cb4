#include "pages/tarn/TarnCamera3Dlg.h"

#include "binding/tarn/TarnSteps.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kIlluminatorAuto = 2;

} // namespace

CTarnCamera3Dlg::CTarnCamera3Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnGroupPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "Pre-Comp", .caption = {kPreCompCaption, 2368}, .kind = PageControl::Slider, .control = kPreComp,
         .range = {1, 10}, .select = kPreCompSelect, .at = TARN_SETTING(PreComp)},
        {.setting = "AudioVarrel", .caption = {kAudioCaption, 2374}, .kind = PageControl::Pair, .control = kVarrel,
         .control2 = kAudio, .choices = {{0, 2375}, {1, 2376}}, .select = kAudioSelect,
         .at = TARN_SETTING(AudioVarrel), .report = ReportAs::Choice},
        {.setting = "Wiper", .caption = {kWiperCaption, 2618}, .kind = PageControl::List, .control = kWiper,
         .choices = {{0, 2621}, {1, 2622}, {2, 2623}, {3, 2624}}, .select = kWiperSelect, .at = TARN_SETTING(Wiper),
         .report = ReportAs::Choice, .extras = {kOneShot}},
        {.setting = "WiperWasher", .caption = {kWasherCaption, 2620}, .kind = PageControl::Pair,
         .control = kWasherStart, .control2 = kWasherOff, .choices = {{1, 2622}, {0, 2621}},
         .select = kWasherSelect, .at = TARN_SETTING(WiperWasher), .report = ReportAs::Choice},
        {.setting = "Illuminator", .caption = {kIlluminatorCaption, 2593}, .kind = PageControl::List,
         .control = kIlluminator, .choices = {{0, 2621}, {1, kOnTextId}, {2, 2595}}, .select = kIlluminatorSelect,
         .at = TARN_SETTING(Illuminator), .report = ReportAs::Choice},
        // "Auto" only with an illuminator set up as automatic (ChoicesOf).
        {.setting = "IR Focus Correction", .caption = {kIrFocusCaption, 2642}, .kind = PageControl::List,
         .control = kIrFocus, .choices = {{0, 2621}, {1, kOnTextId}, {2, 2595}}, .select = kIrFocusSelect,
         .at = TARN_SETTING(IRFocusCorrection), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

bool CTarnCamera3Dlg::HolmModel() const
{
    CDeviceSession* s = Session();
    return s && (s->IsHolmZ41(Online()) || s->IsHolmZ17(Online()) || s->IsHolmZ41Type27());
}

BOOL CTarnCamera3Dlg::OnInitDialog()
{
    m_bIrAuto = SettingsArea() && SettingsArea()->Tarn.IlluminatorSetup == kIlluminatorAuto;
    return CTarnGroupPage::OnInitDialog();
}

const std::vector<PageChoice>& CTarnCamera3Dlg::ChoicesOf(const PageRow& row) const
{
    if (row.control != kIrFocus || m_bIrAuto)
        return row.choices;
    m_irChoices.assign(row.choices.begin(), row.choices.begin() + 2);
    return m_irChoices;
}

void CTarnCamera3Dlg::BindOtherControls() { AddPushButton(kOneShot, 2624); }

bool CTarnCamera3Dlg::BoardTakes(const PageRow& row) const
{
    // The same boards the dome's steps write to: elsewhere a step would send nothing.
    if (!Online() || !Session())
        return true;
    const int board = Session()->GetTarnBoardKind();
    if (row.control == kPreComp)
        return board == 1 || board == 3 || board == 4 || board == 5;
    if (row.control == kVarrel)
        return board == 2;
    return true;
}

void CTarnCamera3Dlg::ArrangeGroups()
{
    const bool holm = HolmModel();
    const int wiper = SettingsArea() ? SettingsArea()->Tarn.Wiper : 0;
    const bool illuminator = SettingsArea() && SettingsArea()->Tarn.IlluminatorSetup == kIlluminatorAuto;
    for (const PageRow& row : Rows()) {
        if (row.control == kPreComp) {
            if (!BoardTakes(row))
                EnableRow(row, false);
        } else if (row.control == kVarrel) {
            // The Holm models carry no Varrel line or audio.
            if (holm || !BoardTakes(row))
                EnableRow(row, false);
        } else if (!holm) {
            ShowRow(row, false);
        } else if (row.control == kIlluminator) {
            ShowRow(row, illuminator);
            if (Online())
                ShowControl(row.select, false);
        } else if (row.control == kWasherStart) {
            // A command to the running dome: it has no meaning in a configuration.
            EnableByRule(row, Online());
        }
    }
    const PageRow* wiperRow = RowOfSetting("Wiper");
    const bool wiperOff = wiperRow && Found(*wiperRow) && State(*wiperRow) == 0;
    EnableControl(kOneShot, holm && wiper == kWiperOneShot && !wiperOff);
}

void CTarnCamera3Dlg::AfterChange(const PageRow& row, int value)
{
    if (row.control == kWiper)
        EnableControl(kOneShot, value == kWiperOneShot);
}

bool CTarnCamera3Dlg::UploadRow(const PageRow& row, int value)
{
    // A board that does not take the setting gets nothing: the change is not kept.
    if (!BoardTakes(row))
        return false;
    return CTarnGroupPage::UploadRow(row, value);
}

bool CTarnCamera3Dlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    if (controlId != kOneShot)
        return false;
    // The wiper's one-shot command again: the value the step stores is the one already there; a
    // refusal leaves nothing to put back (the step's status line says so).
    if (Online() && Session())
        CTarnSteps(Image()).UploadTarnWiper2(kWiperOneShot);
    return true;
}

REGISTER_PAGE_CLASS(CTarnCamera3Dlg);
