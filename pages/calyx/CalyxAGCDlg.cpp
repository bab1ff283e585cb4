#include "pages/calyx/CalyxAGCDlg.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"

namespace {
CString shutterTime(CSettingsPage&, int value)
{
    CString text;
    text.Format("1/%d", value);
    return text;
}
} // namespace

CCalyxAGCDlg::CCalyxAGCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId, kSelectCaption)
{
    static const PageRow kRows[] = {
        // Fixed, AES, FL; the report says "Fixed" for any other value.
        {.setting = "Shutter", .caption = {kShutterCaption, 2143}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 2144}, {1, 2145}, {2, 2146}}, .reportFallback = 0, .select = kShutterSelect,
         .at = CALYX_MODE(Shutter), .report = ReportAs::Choice},
        // The times come from ChoicesOf (by the video standard); the report prints the stored time.
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 2147}, .kind = PageControl::List, .control = kDefault,
         .fallback = 0, .select = kDefaultSelect, .at = CALYX_MODE(DefaultShutter), .report = ReportAs::Custom,
         .reportText = shutterTime},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 2148}, .kind = PageControl::List, .control = kFixed,
         .fallback = 0, .select = kFixedSelect, .at = CALYX_MODE(FixedShutter), .report = ReportAs::Custom,
         .reportText = shutterTime},
        // The field holds position + 1: 1 "Off", 2 "2x" ... 10 "10x". A value no item stands for (the
        // 0 some configurations hold) leaves the list where it was, "Off" after filling, and the
        // report says what the page shows.
        {.setting = "SensitivityUp", .caption = {kSensCaption, 2149}, .kind = PageControl::List, .control = kSens,
         .choices = {{1, 2150}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .reportFallback = 0, .select = kSensSelect, .at = CALYX_MODE(SensitivityUp), .report = ReportAs::Choice},
        // AGC (1) or Fixed (0): any value but 0 is an automatic gain, on the page and in the report.
        {.setting = "Gain", .caption = {kGainCaption, 2151}, .kind = PageControl::Pair, .control = kGainAGC,
         .control2 = kGainFixed, .choices = {{1, 2152}, {0, 2153}}, .fallback = 0, .select = kGainSelect,
         .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
        {.setting = "MaxGain", .caption = {kMaxGainCaption, 2154}, .kind = PageControl::Slider, .control = kMaxGain,
         .range = {0, 28}, .select = kMaxGainSelect, .at = CALYX_MODE(MaxGain)},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 2155}, .kind = PageControl::Slider,
         .control = kFixedGain, .range = {0, 28}, .select = kFixedGainSelect, .at = CALYX_MODE(FixedGain)},
        // Off, Forced, Auto; "Off" in the report for any other value.
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 2157}, {1, 2158}, {2, 2159}}, .reportFallback = 0, .select = kLunexSelect,
         .at = CALYX_MODE(Lunex), .report = ReportAs::Choice},
    };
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
    const int list = shutterList(row);
    if (list < 0)
        return row.choices;
    std::vector<PageChoice>& choices = m_choices[list];
    choices = shuttertimes::Choices(pal() ? 1 : 0);
    if (m_hWnd && m_hasExtra[list]) {
        m_extraText[list] = "1/" + std::to_string(m_extra[list]);
        choices.push_back({m_extra[list], 0, m_extraText[list].c_str()});
    }
    return choices;
}

BOOL CCalyxAGCDlg::OnInitDialog()
{
    // The lists are made for this window: the standard of now, no stored time of their own yet.
    m_bWindowPal = ViewVideoType() != 0;
    m_hasExtra[0] = m_hasExtra[1] = false;
    return CCalyxPage::OnInitDialog();
}

void CCalyxAGCDlg::keepStoredTime(const PageRow& row)
{
    const int list = shutterList(row);
    const std::int32_t* field = FieldOf(row);
    if (list < 0 || !field)
        return;
    const int value = *field;
    if (shuttertimes::Holds(pal() ? 1 : 0, value) || (m_hasExtra[list] && m_extra[list] == value))
        return;
    m_hasExtra[list] = true;
    m_extra[list] = value;
    if (CComboWrapper* w = List(row.control)) {
        w->ResetContent();
        for (const PageChoice& c : ChoicesOf(row))
            w->AddString(c.text);
    }
}

void CCalyxAGCDlg::UpdateControlLayout()
{
    // A re-read may bring a time the list lacks: it gets its item before the values are shown.
    keepStoredTime(row("DefaultShutter"));
    keepStoredTime(row("FixedShutter"));
    CCalyxPage::UpdateControlLayout();
}

void CCalyxAGCDlg::arrangeShutterGroups(int shutter)
{
    const PageRow& defaultShutter = row("DefaultShutter");
    const PageRow& fixedShutter = row("FixedShutter");
    if (shutter != 0) {
        ShowControl(kDefaultCaption, true);
        ShowControl(kDefault, true);
        ShowSelectByRule(defaultShutter, true);
        ShowControl(kFixedCaption, false);
        ShowControl(kFixed, false);
        ShowControl(kFixedSelect, false);
    } else {
        const CRect caption = ControlRect(kDefaultCaption);
        const CRect list = ControlRect(kDefault);
        const CRect box = ControlRect(kDefaultSelect);
        ShowControl(kDefaultCaption, false);
        ShowControl(kDefault, false);
        ShowControl(kDefaultSelect, false);
        MoveControl(kFixedCaption, caption);
        MoveControl(kFixed, list);
        MoveControl(kFixedSelect, box);
        ShowControl(kFixedCaption, true);
        ShowControl(kFixed, true);
        ShowSelectByRule(fixedShutter, true);
    }
    EnableByRule(row("SensitivityUp"), shutter == 1);
    EnableByRule(defaultShutter, shutter != 2);
}

void CCalyxAGCDlg::arrangeGainGroups(int gain)
{
    if (gain != 0) {
        ShowControl(kMaxGainCaption, true);
        ShowControl(kMaxGain, true);
        ShowSelectByRule(row("MaxGain"), true);
        ShowControl(kFixedGainCaption, false);
        ShowControl(kFixedGain, false);
        ShowControl(kFixedGainSelect, false);
    } else {
        const CRect caption = ControlRect(kMaxGainCaption);
        const CRect slider = ControlRect(kMaxGain);
        const CRect box = ControlRect(kMaxGainSelect);
        ShowControl(kMaxGainCaption, false);
        ShowControl(kMaxGain, false);
        ShowControl(kMaxGainSelect, false);
        MoveControl(kFixedGainCaption, caption);
        MoveControl(kFixedGain, slider);
        MoveControl(kFixedGainSelect, box);
        ShowControl(kFixedGainCaption, true);
        ShowControl(kFixedGain, true);
        ShowSelectByRule(row("FixedGain"), true);
    }
    // The list alone: its Select box keeps what the lookup gave it.
    EnableValueByRule(row("Lunex"), gain != 0);
}

void CCalyxAGCDlg::ArrangeGroups()
{
    if (!Calyx())
        return;
    arrangeShutterGroups(Calyx()->Shutter);
    arrangeGainGroups(Calyx()->Gain);
}

void CCalyxAGCDlg::AfterChange(const PageRow& changed, int value)
{
    if (changed.control == kShutter)
        arrangeShutterGroups(value);
    else if (changed.control == kGainAGC)
        arrangeGainGroups(value);
}

bool CCalyxAGCDlg::ReportLineApplies(const PageRow& line)
{
    const CALYX_SETTINGS_STRUCT* c = Calyx();
    if (!c)
        return false;
    switch (line.control) {
    case kFixed: return c->Shutter == 0;
    case kDefault:
    case kSens: return c->Shutter == 1;
    case kFixedGain: return c->Gain == 0;
    case kMaxGain: return c->Gain == 1;
    // A wide-dynamic-range model has no night sensitivity: the model of the view reported.
    case kLunex: return !ViewIsWdrModel();
    default: return true;
    }
}

REGISTER_PAGE_CLASS(CCalyxAGCDlg);
