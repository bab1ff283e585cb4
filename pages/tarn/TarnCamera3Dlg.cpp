#include "pages/tarn/TarnPages.h"

#include "binding/tarn/TarnSteps.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

namespace {
constexpr int kIlluminatorAuto = 2;

using P3 = CTarnCamera3Dlg;
bool holm(const CSettingsPage& page) { return page.Caps().holmZ41 || page.Caps().holmZ17 || page.Caps().holmZ41Tessel; }
bool holmAutoIlluminator(const CSettingsPage& page)
{
    return holm(page) && page.SettingsArea() && page.SettingsArea()->Tarn.IlluminatorSetup == kIlluminatorAuto;
}
// Whether the main board of the dome takes the setting of a row's control (true offline): the same
// boards the dome's steps write to, elsewhere a step would send nothing.
bool boardTakes(const CSettingsPage& page, UINT control)
{
    if (!page.Online() || !page.View())
        return true;
    const int board = page.View()->GetTarnBoardKind();
    if (control == IDC_TARN_PRE_COMP)
        return board == 1 || board == 3 || board == 4 || board == 5;
    return control != IDC_TARN_VARREL || board == 2;
}
bool preCompTaken(const CSettingsPage& page) { return boardTakes(page, IDC_TARN_PRE_COMP); }
// The Holm models carry no Varrel line or audio.
bool varrelTaken(const CSettingsPage& page) { return !holm(page) && boardTakes(page, IDC_TARN_VARREL); }
bool irAuto(const CSettingsPage& page) { return static_cast<const CTarnCamera3Dlg&>(page).IrAuto(); }
// The washer is a command to the running dome: it has no meaning in a configuration.
bool online(const CSettingsPage& page) { return page.Online(); }
// The one-shot stroke again, while the wiper is set to it (and the model has the wiper).
bool oneShotUsable(const CSettingsPage& page)
{
    const PageRow* wiper = page.RowOf(IDC_TARN_WIPER);
    const bool wiperOff = wiper && page.Found(*wiper) && page.State(*wiper) == 0;
    return holm(page) && wiper && const_cast<CSettingsPage&>(page).ValueOf(*wiper) == P3::kWiperOneShot && !wiperOff;
}
// The step stores the value already there; a refusal leaves nothing to put back (the step's
// status line says so).
void wiperOneShot(CSettingsPage& page)
{
    if (page.Online() && page.View())
        CTarnSteps(page.Image()).UploadTarnWiper2(P3::kWiperOneShot);
}
// The Holm rows are hidden on the other models (and reported for every model).
const PageRow kRows[] = {
    {.caption = {IDC_TARN_PRE_COMP_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_PRE_COMP,
     .range = {1, 10}, .select = IDC_TARN_PRE_COMP_SELECT, .at = TARN_SETTING(PreComp),
     .enabledWhen = {.test = preCompTaken}},
    {.caption = {IDC_TARN_AUDIO_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_VARREL,
     .control2 = IDC_TARN_AUDIO, .choices = {{0, IDS_VARREL}, {1, IDS_AUDIO}}, .select = IDC_TARN_AUDIO_SELECT,
     .at = TARN_SETTING(AudioVarrel), .report = ReportAs::Choice, .enabledWhen = {.test = varrelTaken}},
    {.caption = {IDC_TARN_WIPER_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_WIPER,
     .choices = {{0, IDS_OFF_4}, {1, IDS_START}, {2, IDS_INTERMITTENT}, {3, IDS_ONE_SHOT}},
     .select = IDC_TARN_WIPER_SELECT, .at = TARN_SETTING(Wiper), .report = ReportAs::Choice,
     .shownWhen = {.test = holm}},
    {.kind = PageControl::Command, .control = IDC_TARN_ONE_SHOT, .shownWhen = {.test = holm},
     .enabledWhen = {.test = oneShotUsable}, .command = {.text = IDS_ONE_SHOT, .send = wiperOneShot}},
    {.caption = {IDC_TARN_WASHER_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_WASHER_START,
     .control2 = IDC_TARN_WASHER_OFF, .choices = {{1, IDS_START}, {0, IDS_OFF_4}}, .select = IDC_TARN_WASHER_SELECT,
     .at = TARN_SETTING(WiperWasher), .report = ReportAs::Choice, .shownWhen = {.test = holm},
     .enabledWhen = {.test = online}},
    {.caption = {IDC_TARN_ILLUMINATOR_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_ILLUMINATOR,
     .choices = {{0, IDS_OFF_4}, {1, kOnTextId}, {2, IDS_AUTO_2}}, .select = IDC_TARN_ILLUMINATOR_SELECT,
     .at = TARN_SETTING(Illuminator), .report = ReportAs::Choice, .shownWhen = {.test = holmAutoIlluminator}},
    // "Auto" only with an illuminator set up as automatic.
    {.caption = {IDC_TARN_IR_FOCUS_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_IR_FOCUS,
     .choices = {{0, IDS_OFF_4}, {1, kOnTextId}, {2, IDS_AUTO_2, nullptr, irAuto}},
     .select = IDC_TARN_IR_FOCUS_SELECT, .at = TARN_SETTING(IRFocusCorrection), .report = ReportAs::Choice,
     .shownWhen = {.test = holm}},
};
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_4, .closesColumns = true, .head = ReportHead::TitleOnly,
                              .tail = ReportTail::DetailClosed};
} // namespace

CTarnCamera3Dlg::CTarnCamera3Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId, kRows, kPage)
{
}

BOOL CTarnCamera3Dlg::OnInitDialog()
{
    m_bIrAuto = SettingsArea() && SettingsArea()->Tarn.IlluminatorSetup == kIlluminatorAuto;
    return CTarnPage::OnInitDialog();
}

bool CTarnCamera3Dlg::UploadRow(const PageRow& row, int value)
{
    // A board that does not take the setting gets nothing: the change is not kept.
    if (!boardTakes(*this, row.control))
        return false;
    return CTarnPage::UploadRow(row, value);
}

REGISTER_PAGE_CLASS(CTarnCamera3Dlg);
