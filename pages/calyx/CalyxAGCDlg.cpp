#include "pages/calyx/CalyxAGCDlg.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"

namespace {
const PageDescriptor kPage{.title = 2342, .closesColumns = true, .selectCaption = CCalyxAGCDlg::kSelectCaption};
// Shutter Fixed (0): the fixed shutter in the default shutter's place; AES (1) alone boosts the
// sensitivity; FL (2) fixes the default shutter. Gain Fixed (0): the fixed gain in the maximum
// gain's place.
const PageRule kWhenFixedShutter{.setting = "Shutter", .values = {0}};
const PageRule kWhenAes{.setting = "Shutter", .values = {1}};
const PageRule kWhenFixedGain{.setting = "Gain", .values = {0}};
} // namespace

CCalyxAGCDlg::CCalyxAGCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // Fixed, AES, FL.
        {.setting = "Shutter", .caption = {kShutterCaption, 2143}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 2144}, {1, 2145}, {2, 2146}}, .select = kShutterSelect,
         .at = CALYX_MODE(Shutter), .report = ReportAs::Choice},
        // The times come from ChoicesOf (by the video standard).
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 2147}, .kind = PageControl::List, .control = kDefault,
         .select = kDefaultSelect, .at = CALYX_MODE(DefaultShutter), .report = ReportAs::Choice,
         .enabledWhen = {.setting = "Shutter", .values = {2}, .negate = true}, .reportedWhen = kWhenAes},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 2148}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = CALYX_MODE(FixedShutter), .report = ReportAs::Choice,
         .shownWhen = kWhenFixedShutter, .reportedWhen = kWhenFixedShutter, .sharesPlaceWith = kDefault},
        // The field holds position + 1: 1 "Off", 2 "2x" ... 10 "10x" (the 0 some configurations hold
        // is no choice).
        {.setting = "SensitivityUp", .caption = {kSensCaption, 2149}, .kind = PageControl::List, .control = kSens,
         .choices = {{1, 2150}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .select = kSensSelect, .at = CALYX_MODE(SensitivityUp), .report = ReportAs::Choice, .enabledWhen = kWhenAes,
         .reportedWhen = kWhenAes},
        // AGC (1) or Fixed (0); the maximum gain's place shows for any value but 0.
        {.setting = "Gain", .caption = {kGainCaption, 2151}, .kind = PageControl::Pair, .control = kGainAGC,
         .control2 = kGainFixed, .choices = {{1, 2152}, {0, 2153}}, .select = kGainSelect,
         .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
        {.setting = "MaxGain", .caption = {kMaxGainCaption, 2154}, .kind = PageControl::Slider, .control = kMaxGain,
         .range = {0, 28}, .select = kMaxGainSelect, .at = CALYX_MODE(MaxGain),
         .reportedWhen = {.setting = "Gain", .values = {1}}},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 2155}, .kind = PageControl::Slider,
         .control = kFixedGain, .range = {0, 28}, .select = kFixedGainSelect, .at = CALYX_MODE(FixedGain),
         .shownWhen = kWhenFixedGain, .reportedWhen = kWhenFixedGain, .sharesPlaceWith = kMaxGain},
        // Off, Forced, Auto; a wide-dynamic-range model has no night sensitivity (the model of the
        // view reported).
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 2157}, {1, 2158}, {2, 2159}}, .select = kLunexSelect,
         .at = CALYX_MODE(Lunex), .report = ReportAs::Choice, .reportedWhen = {.test = NotWdrView}},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
    MarkOptional("Lunex");
}

bool CCalyxAGCDlg::pal() const { return m_hWnd ? m_bWindowPal : ViewVideoType() != 0; }

int CCalyxAGCDlg::shutterList(const PageRow& row) const
{
    if (row.control == kDefault)
        return 0;
    if (row.control == kFixed)
        return 1;
    return -1;
}

const std::vector<PageChoice>& CCalyxAGCDlg::ChoicesOf(const PageRow& row) const
{
    return shutterList(row) < 0 ? row.choices : shuttertimes::Choices(pal() ? 1 : 0);
}

BOOL CCalyxAGCDlg::OnInitDialog()
{
    // The lists are made for this window: the standard of now.
    m_bWindowPal = ViewVideoType() != 0;
    return CCalyxPage::OnInitDialog();
}

void CCalyxAGCDlg::ArrangeGroups()
{
    if (const PageRow* lunex = RowOfSetting("Lunex"); lunex && Calyx())
        EnableValueByRule(*lunex, Calyx()->Gain != 0);
}

REGISTER_PAGE_CLASS(CCalyxAGCDlg);
