#include "pages/calyx/CalyxAGCDlg.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"

CCalyxAGCDlg::CCalyxAGCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId, kSelectCaption)
{
    static const PageRow kRows[] = {
        // Fixed, AES, FL.
        {.setting = "Shutter", .caption = {kShutterCaption, 2143}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 2144}, {1, 2145}, {2, 2146}}, .select = kShutterSelect,
         .at = CALYX_MODE(Shutter), .report = ReportAs::Choice},
        // The times come from ChoicesOf (by the video standard).
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 2147}, .kind = PageControl::List, .control = kDefault,
         .select = kDefaultSelect, .at = CALYX_MODE(DefaultShutter), .report = ReportAs::Choice},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 2148}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = CALYX_MODE(FixedShutter), .report = ReportAs::Choice},
        // The field holds position + 1: 1 "Off", 2 "2x" ... 10 "10x" (the 0 some configurations hold
        // is no choice).
        {.setting = "SensitivityUp", .caption = {kSensCaption, 2149}, .kind = PageControl::List, .control = kSens,
         .choices = {{1, 2150}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .select = kSensSelect, .at = CALYX_MODE(SensitivityUp), .report = ReportAs::Choice},
        // AGC (1) or Fixed (0); the maximum gain's place shows for any value but 0.
        {.setting = "Gain", .caption = {kGainCaption, 2151}, .kind = PageControl::Pair, .control = kGainAGC,
         .control2 = kGainFixed, .choices = {{1, 2152}, {0, 2153}}, .select = kGainSelect,
         .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
        {.setting = "MaxGain", .caption = {kMaxGainCaption, 2154}, .kind = PageControl::Slider, .control = kMaxGain,
         .range = {0, 28}, .select = kMaxGainSelect, .at = CALYX_MODE(MaxGain)},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 2155}, .kind = PageControl::Slider,
         .control = kFixedGain, .range = {0, 28}, .select = kFixedGainSelect, .at = CALYX_MODE(FixedGain)},
        // Off, Forced, Auto.
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 2157}, {1, 2158}, {2, 2159}}, .select = kLunexSelect,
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
    return shutterList(row) < 0 ? row.choices : shuttertimes::Choices(pal() ? 1 : 0);
}

BOOL CCalyxAGCDlg::OnInitDialog()
{
    // The lists are made for this window: the standard of now.
    m_bWindowPal = ViewVideoType() != 0;
    return CCalyxPage::OnInitDialog();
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
