#include "pages/calyx/CalyxColorPage.h"

#include "pages/PageFactory.h"

namespace {
constexpr int kAtw = 0, kHold = 3, kManual = 5;
constexpr int kPaintRange = 5, kGainRange = 30;
const PageRule kWhenAtw{.setting = "WhiteBalance", .values = {kAtw}};
// The report has a colour section for new-generation models only (of the view reported).
const PageDescriptor kPage{.title = IDS_COLOR_6, .reportedWhen = {.test = CCalyxPage::NewGenerationView}};
} // namespace

CCalyxColorPage::CCalyxColorPage(CWnd* parent, const std::string& name, int resourceId, const Controls& controls)
    : CCalyxPage(parent, name, resourceId), m_controls(controls)
{
    SetDescriptor(kPage);
}

CCalyxColorPage::Mode CCalyxColorPage::WhiteBalanceMode() const
{
    if (!Calyx())
        return Mode::Other;
    switch (Calyx()->WhiteBalance) {
    case kAtw: return Mode::Atw;
    case kHold: return Mode::Hold;
    case kManual: return manualOffered() ? Mode::Manual : Mode::Other;
    default: return Mode::Other;
    }
}

bool CCalyxColorPage::Adjustable() const
{
    const CALYX_SETTINGS_STRUCT* c = Calyx();
    if (!Online() || !c)
        return true;
    if (manualOffered() && Caps().calyxWdr)
        return c->DayNightColor != 1;  // 1: monochrome
    return c->Lunex != 1;              // 1: forced night sensitivity, a monochrome picture
}

const PageSetting* CCalyxColorPage::sliderSetting(const PageRow& row, Mode mode) const
{
    const bool red = row.control == m_controls.red;
    if (!red && row.control != m_controls.blue)
        return nullptr;
    switch (mode) {
    case Mode::Atw: return red ? CALYX_MODE(AutoRedPaint) : CALYX_MODE(AutoBluePaint);
    case Mode::Hold: return red ? CALYX_MODE(HoldRedPaint) : CALYX_MODE(HoldBluePaint);
    case Mode::Manual: return red ? CALYX_MODE(RGain) : CALYX_MODE(BGain);
    case Mode::Other: return nullptr;
    }
    return nullptr;
}

const char* CCalyxColorPage::sliderKey(const PageRow& row, Mode mode) const
{
    // Another white balance than the page offers is looked up as the gain.
    const PageSetting* setting = sliderSetting(row, mode == Mode::Other ? Mode::Manual : mode);
    return setting ? static_cast<const CalyxSetting*>(setting)->record->key : nullptr;
}

std::int32_t* CCalyxColorPage::FieldOf(const PageRow& row)
{
    if (row.control == m_controls.red || row.control == m_controls.blue) {
        const PageSetting* setting = sliderSetting(row, WhiteBalanceMode());
        return setting && View() ? Policy().Field(*this, *setting) : nullptr;
    }
    return CCalyxPage::FieldOf(row);
}

bool CCalyxColorPage::UploadRow(const PageRow& row, int value)
{
    if (row.control == m_controls.red || row.control == m_controls.blue) {
        // Another white balance than the page offers: the slider stands for nothing to write.
        const PageSetting* setting = sliderSetting(row, WhiteBalanceMode());
        return setting ? Policy().Upload(*this, *setting, value) : true;
    }
    return CCalyxPage::UploadRow(row, value);
}

void CCalyxColorPage::UpdateControlLayout()
{
    // The range first, so a value of the mode is never cut to the range of the mode before.
    const int range = WhiteBalanceMode() == Mode::Manual ? kGainRange : kPaintRange;
    for (UINT id : {m_controls.red, m_controls.green, m_controls.blue})
        if (CSliderEditWrapper* w = id ? Slider(id) : nullptr)
            w->SetRange(-range, range);
    CCalyxPage::UpdateControlLayout();
}

void CCalyxColorPage::ArrangeGroups()
{
    const bool adjustable = Adjustable();
    const Mode mode = WhiteBalanceMode();
    for (const PageRow& row : Rows()) {
        if (row.control == m_controls.red || row.control == m_controls.blue) {
            EnableRow(row, adjustable && LineRule(sliderKey(row, mode)));
        } else if (row.control == m_controls.speed) {
            EnableByRule(row, adjustable && Calyx() && Calyx()->WhiteBalance == kAtw);
        } else if (row.control == m_controls.green) {
            EnableByRule(row, adjustable && mode == Mode::Manual);
            if (mode != Mode::Manual)
                if (CSliderEditWrapper* w = Slider(row.control); w && w->Ctrl())
                    w->Ctrl()->SetPos(0);
        } else {
            EnableByRule(row, adjustable);
        }
    }
}

void CCalyxColorPage::AfterChange(const PageRow& row, int value)
{
    (void)value;
    if (row.control != m_controls.whiteBalance)
        return;
    // The sliders change their meaning: offline at once, online after the camera's values are read.
    if (Online())
        StartReload();
    else
        UpdateControlLayout();
}

LRESULT CCalyxColorPage::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CCalyxPage::OnSettingChanged(controlId, value);
    BYTE* flags = SelectFlags();
    if (!Online() && flags) {
        // One box for the gain and both paints of a colour.
        if (controlId == m_controls.redSelect)
            flags[CalyxSelect::AutoRedPaint] = flags[CalyxSelect::HoldRedPaint] = flags[CalyxSelect::RGain];
        else if (controlId == m_controls.blueSelect)
            flags[CalyxSelect::AutoBluePaint] = flags[CalyxSelect::HoldBluePaint] = flags[CalyxSelect::BGain];
    }
    // A refused white balance shows the controls of the mode the page still holds at once.
    if (Online() && manualOffered() && controlId == m_controls.whiteBalance && m_hWnd)
        UpdateControlLayout();
    return result;
}

void CCalyxColorPage::read(const PageSetting* setting)
{
    std::int32_t* field = Policy().Field(*this, *setting);
    if (!field)
        return;
    int value = *field;
    if (Policy().Download(*this, *setting, value))
        *field = value;
}

void CCalyxColorPage::ReadFromDevice()
{
    // The white balance and the settings of every mode (only the paints on the Plexa page), then
    // what decides the monochrome lock, so the lock follows the camera's picture.
    const bool ordinary = manualOffered();
    const struct
    {
        const PageSetting* setting;
        bool plexa;
    } reads[] = {{CALYX_MODE(WhiteBalance), true},  {CALYX_MODE(ColorSpeed), false},  {CALYX_MODE(AutoRedPaint), true},
                 {CALYX_MODE(HoldRedPaint), true},  {CALYX_MODE(RGain), false},       {CALYX_MODE(GGain), false},
                 {CALYX_MODE(AutoBluePaint), true}, {CALYX_MODE(HoldBluePaint), true}, {CALYX_MODE(BGain), false},
                 {CALYX_MODE(Saturation), false},   {CALYX_MODE(Lunex), true},        {CALYX_MODE(DayNightColor), false}};
    for (const auto& r : reads)
        if (ordinary || r.plexa)
            read(r.setting);
}

bool CCalyxColorPage::ReportLineApplies(const PageRow& row)
{
    if (row.control != m_controls.red && row.control != m_controls.blue)
        return true;
    const Mode mode = WhiteBalanceMode();
    return sliderSetting(row, mode) && LineRule(sliderKey(row, mode));
}

// ---- The two pages ------------------------------------------------------------------------------

CCalyxColorDlg::CCalyxColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxColorPage(parent, name, resourceId,
                      {IDC_CALYX_COLOR_WHITE_BALANCE, IDC_CALYX_COLOR_SPEED, IDC_CALYX_COLOR_RED,
                       IDC_CALYX_COLOR_RED_SELECT, IDC_CALYX_GREEN, IDC_CALYX_COLOR_BLUE, IDC_CALYX_COLOR_BLUE_SELECT,
                       IDC_CALYX_SATURATION})
{
    // The red and blue rows stand for the paint or the gain of the white-balance mode (the page's
    // FieldOf and UploadRow); their Select boxes show the gain's flag.
    static const PageRow kRows[] = {
        {.setting = "WhiteBalance", .caption = {IDC_CALYX_COLOR_WHITE_BALANCE_CAPTION, IDS_WHITE_BALANCE_3},
         .kind = PageControl::List,
         .control = IDC_CALYX_COLOR_WHITE_BALANCE, .choices = {{0, IDS_ATW_2}, {3, IDS_AWB_HOLD_2}, {5, IDS_MANUAL_4}},
         .select = IDC_CALYX_COLOR_WHITE_BALANCE_SELECT, .at = CALYX_MODE(WhiteBalance), .report = ReportAs::Choice},
        {.setting = "ColorSpeed", .caption = {IDC_CALYX_COLOR_SPEED_CAPTION, IDS_SPEED_2}, .kind = PageControl::List,
         .control = IDC_CALYX_COLOR_SPEED,
         .choices = {{0, IDS_FAST_5}, {1, IDS_MEDIUM_7}, {2, IDS_SLOW_5}}, .select = IDC_CALYX_COLOR_SPEED_SELECT,
         .at = CALYX_MODE(ColorSpeed),
         .report = ReportAs::Choice, .reportedWhen = kWhenAtw},
        {.caption = {IDC_CALYX_COLOR_RED_CAPTION, IDS_R_GAIN_2}, .kind = PageControl::Slider,
         .control = IDC_CALYX_COLOR_RED,
         .range = {-30, 30},
         .select = IDC_CALYX_COLOR_RED_SELECT, .at = CALYX_MODE(RGain)},
        {.setting = "GGain", .caption = {IDC_CALYX_GREEN_CAPTION, IDS_G_GAIN_2}, .kind = PageControl::Slider,
         .control = IDC_CALYX_GREEN,
         .range = {-30, 30}, .select = IDC_CALYX_GREEN_SELECT, .at = CALYX_MODE(GGain),
         .reportedWhen = {.setting = "WhiteBalance", .values = {kManual}}},
        {.caption = {IDC_CALYX_COLOR_BLUE_CAPTION, IDS_B_GAIN_2}, .kind = PageControl::Slider,
         .control = IDC_CALYX_COLOR_BLUE,
         .range = {-30, 30},
         .select = IDC_CALYX_COLOR_BLUE_SELECT, .at = CALYX_MODE(BGain)},
        {.setting = "Saturation", .caption = {IDC_CALYX_SATURATION_CAPTION, IDS_SATURATION_2},
         .kind = PageControl::Slider,
         .control = IDC_CALYX_SATURATION, .range = {-15, 5}, .select = IDC_CALYX_SATURATION_SELECT,
         .at = CALYX_MODE(Saturation)},
    };
    SetRows(kRows);
}

CCalyxPlexaColorDlg::CCalyxPlexaColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxColorPage(parent, name, resourceId,
        {IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE, 0, IDC_CALYX_PLEXA_COLOR_RED, IDC_CALYX_PLEXA_COLOR_RED_SELECT, 0,
        IDC_CALYX_PLEXA_COLOR_BLUE, IDC_CALYX_PLEXA_COLOR_BLUE_SELECT, 0})
{
    static const PageRow kRows[] = {
        {.setting = "WhiteBalance", .caption = {IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE_CAPTION, IDS_WHITE_BALANCE_3},
         .kind = PageControl::List,
         .control = IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE, .choices = {{0, IDS_ATW_2}, {3, IDS_AWB_HOLD_2}},
         .select = IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE_SELECT,
         .at = CALYX_MODE(WhiteBalance), .report = ReportAs::Choice},
        {.caption = {IDC_CALYX_PLEXA_COLOR_RED_CAPTION, IDS_R_GAIN_2}, .kind = PageControl::Slider,
         .control = IDC_CALYX_PLEXA_COLOR_RED, .range = {-5, 5},
         .select = IDC_CALYX_PLEXA_COLOR_RED_SELECT, .at = CALYX_MODE(RGain)},
        {.caption = {IDC_CALYX_PLEXA_COLOR_BLUE_CAPTION, IDS_B_GAIN_2}, .kind = PageControl::Slider,
         .control = IDC_CALYX_PLEXA_COLOR_BLUE, .range = {-5, 5},
         .select = IDC_CALYX_PLEXA_COLOR_BLUE_SELECT, .at = CALYX_MODE(BGain)},
    };
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxColorDlg);
REGISTER_PAGE_CLASS(CCalyxPlexaColorDlg);
