// The two Calyx colour pages, the ordinary set's CCalyxColorDlg and the Plexa set's
// CCalyxPlexaColorDlg: the white-balance mode decides what the red, green and blue sliders edit.
//
//   white balance   red slider      green slider          blue slider      range
//   0 ATW           AutoRedPaint    0, disabled           AutoBluePaint    -5 to 5
//   3 AWB Hold      HoldRedPaint    0, disabled           HoldBluePaint    -5 to 5
//   5 Manual        RGain           GGain                 BGain            -30 to 30 (ordinary page only)
//   any other       keeps its place, a move is neither stored nor written; the list shows ATW
//
// Each slider's availability is that of the step it writes in the mode (the paint steps have their
// own model-table keys), so a slider is never open for a write the step would skip. The red and
// blue Select boxes show the gain's flag and set the gain's and both paints' flags together.
// Online a monochrome camera (Lunex 1, or on a wide-dynamic-range model the day/night colour 1)
// locks every colour control; the re-read reads both, so the lock follows the camera.
#include "pages/calyx/CalyxPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {
constexpr int kAtw = 0, kHold = 3, kManual = 5;
constexpr int kPaintRange = 5, kGainRange = 30;
const PageRule kWhenAtw{.setting = "WhiteBalance", .values = {kAtw}};
// The report has a colour section for new-generation models only (of the view reported).
const PageDescriptor kPage{.title = IDS_COLOR_6, .reportedWhen = {.test = CCalyxPage::NewGenerationView}};
} // namespace

// The base of both pages: the rows are the page's table (the ordinary page's has the green gain,
// the speed and the saturation, and the Manual mode).
class CCalyxColorPage : public CCalyxPage
{
public:
    using CCalyxPage::CCalyxPage;

    // What the red and blue rows stand for under the white balance (their settingOf).
    static const PageSetting* Red(const CSettingsPage& page) { return paintOrGain(true, modeOf(page)); }
    static const PageSetting* Blue(const CSettingsPage& page) { return paintOrGain(false, modeOf(page)); }

    void UpdateControlLayout() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;

protected:
    void ArrangeGroups() override;
    void ReadFromDevice() override;
    // The red and blue lines: the paint or gain of the mode, by its key's line rule.
    bool ReportLineApplies(const PageRow& row) override;

private:
    enum class Mode { Atw, Hold, Manual, Other };
    static Mode modeOf(const CSettingsPage& page);
    // The setting the red or blue slider stands for in a mode (nullptr: none).
    static const PageSetting* paintOrGain(bool red, Mode mode);
    static bool redOrBlue(const PageRow& row) { return row.settingOf == Red || row.settingOf == Blue; }
    // The model-table key of the step a red or blue row writes in the mode (another white balance
    // than the page offers is looked up as the gain).
    static const char* sliderKey(const PageRow& row, Mode mode);
    bool manualOffered() const { return RowOfSetting("GGain") != nullptr; }
    // Whether the colour controls may be changed: not while the connected camera is monochrome.
    bool adjustable() const;
};

CCalyxColorPage::Mode CCalyxColorPage::modeOf(const CSettingsPage& page)
{
    const auto& self = static_cast<const CCalyxColorPage&>(page);
    switch (self.Calyx() ? self.Calyx()->WhiteBalance : -1) {
    case kAtw: return Mode::Atw;
    case kHold: return Mode::Hold;
    case kManual: return self.manualOffered() ? Mode::Manual : Mode::Other;
    default: return Mode::Other;
    }
}

bool CCalyxColorPage::adjustable() const
{
    const CALYX_SETTINGS_STRUCT* c = Calyx();
    if (!Online() || !c)
        return true;
    if (manualOffered() && Caps().calyxWdr)
        return c->DayNightColor != 1;  // 1: monochrome
    return c->Lunex != 1;              // 1: forced night sensitivity, a monochrome picture
}

const PageSetting* CCalyxColorPage::paintOrGain(bool red, Mode mode)
{
    switch (mode) {
    case Mode::Atw: return red ? CALYX_MODE(AutoRedPaint) : CALYX_MODE(AutoBluePaint);
    case Mode::Hold: return red ? CALYX_MODE(HoldRedPaint) : CALYX_MODE(HoldBluePaint);
    case Mode::Manual: return red ? CALYX_MODE(RGain) : CALYX_MODE(BGain);
    case Mode::Other: return nullptr;
    }
    return nullptr;
}

const char* CCalyxColorPage::sliderKey(const PageRow& row, Mode mode)
{
    const PageSetting* setting = paintOrGain(row.settingOf == Red, mode == Mode::Other ? Mode::Manual : mode);
    return static_cast<const CalyxSetting*>(setting)->record->key;
}

void CCalyxColorPage::UpdateControlLayout()
{
    // The range first, so a value of the mode is never cut to the range of the mode before.
    const int range = modeOf(*this) == Mode::Manual ? kGainRange : kPaintRange;
    for (const PageRow& row : Rows())
        if (redOrBlue(row) || &row == RowOfSetting("GGain"))
            if (CSliderEditWrapper* w = Slider(row.control))
                w->SetRange(-range, range);
    CCalyxPage::UpdateControlLayout();
}

void CCalyxColorPage::ArrangeGroups()
{
    const bool open = adjustable();
    const Mode mode = modeOf(*this);
    for (const PageRow& row : Rows()) {
        if (redOrBlue(row)) {
            EnableRow(row, open && LineRule(sliderKey(row, mode)));
        } else if (&row == RowOfSetting("ColorSpeed")) {
            EnableByRule(row, open && Calyx() && Calyx()->WhiteBalance == kAtw);
        } else if (&row == RowOfSetting("GGain")) {
            EnableByRule(row, open && mode == Mode::Manual);
            if (mode != Mode::Manual)
                if (CSliderEditWrapper* w = Slider(row.control); w && w->Ctrl())
                    w->Ctrl()->SetPos(0);
        } else {
            EnableByRule(row, open);
        }
    }
}

LRESULT CCalyxColorPage::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CCalyxPage::OnSettingChanged(controlId, value);
    // The sliders change their meaning with the white balance: offline at once, online after the
    // camera's values are read (the row re-reads the page); a refused one shows the controls of the
    // mode the page still holds at once.
    if (controlId == RowOfSetting("WhiteBalance")->control && m_hWnd && (!Online() || manualOffered()))
        UpdateControlLayout();
    return result;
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
    for (const auto& r : reads) {
        std::int32_t* field = ordinary || r.plexa ? Policy().Field(*this, *r.setting) : nullptr;
        if (int value = field ? *field : 0; field && Policy().Download(*this, *r.setting, value))
            *field = value;
    }
}

bool CCalyxColorPage::ReportLineApplies(const PageRow& row)
{
    return !redOrBlue(row) || (SettingOf(row) && LineRule(sliderKey(row, modeOf(*this))));
}

// ---- The two pages ------------------------------------------------------------------------------

namespace {
using Page = CCalyxColorPage;

// The red and blue rows stand for the paint or the gain of the white-balance mode (settingOf);
// their Select boxes show the gain's flag and set the paints' too.
PageRow redRow(UINT caption, UINT slider, int range, UINT select)
{
    return {.caption = {caption, IDS_R_GAIN_2}, .kind = PageControl::Slider, .control = slider,
            .range = {-range, range}, .select = select, .at = CALYX_MODE(RGain), .settingOf = Page::Red,
            .selectsAlso = {CALYX_MODE(AutoRedPaint), CALYX_MODE(HoldRedPaint)}};
}
PageRow blueRow(UINT caption, UINT slider, int range, UINT select)
{
    return {.caption = {caption, IDS_B_GAIN_2}, .kind = PageControl::Slider, .control = slider,
            .range = {-range, range}, .select = select, .at = CALYX_MODE(BGain), .settingOf = Page::Blue,
            .selectsAlso = {CALYX_MODE(AutoBluePaint), CALYX_MODE(HoldBluePaint)}};
}

// The ordinary set's page: white balance (ATW, AWB Hold, Manual) with its speed, the red, green and
// blue sliders of the mode, and the saturation.
const PageRow kColorRows[] = {
    {.setting = "WhiteBalance", .caption = {IDC_CALYX_COLOR_WHITE_BALANCE_CAPTION, IDS_WHITE_BALANCE_3},
     .kind = PageControl::List, .control = IDC_CALYX_COLOR_WHITE_BALANCE,
     .choices = {{kAtw, IDS_ATW_2}, {kHold, IDS_AWB_HOLD_2}, {kManual, IDS_MANUAL_4}},
     .select = IDC_CALYX_COLOR_WHITE_BALANCE_SELECT, .at = CALYX_MODE(WhiteBalance), .report = ReportAs::Choice,
     .rereadsOnChange = true},
    {.setting = "ColorSpeed", .caption = {IDC_CALYX_COLOR_SPEED_CAPTION, IDS_SPEED_2}, .kind = PageControl::List,
     .control = IDC_CALYX_COLOR_SPEED, .choices = {{0, IDS_FAST_5}, {1, IDS_MEDIUM_7}, {2, IDS_SLOW_5}},
     .select = IDC_CALYX_COLOR_SPEED_SELECT, .at = CALYX_MODE(ColorSpeed), .report = ReportAs::Choice,
     .reportedWhen = kWhenAtw},
    redRow(IDC_CALYX_COLOR_RED_CAPTION, IDC_CALYX_COLOR_RED, kGainRange, IDC_CALYX_COLOR_RED_SELECT),
    {.setting = "GGain", .caption = {IDC_CALYX_GREEN_CAPTION, IDS_G_GAIN_2}, .kind = PageControl::Slider,
     .control = IDC_CALYX_GREEN, .range = {-kGainRange, kGainRange}, .select = IDC_CALYX_GREEN_SELECT,
     .at = CALYX_MODE(GGain), .reportedWhen = {.setting = "WhiteBalance", .values = {kManual}}},
    blueRow(IDC_CALYX_COLOR_BLUE_CAPTION, IDC_CALYX_COLOR_BLUE, kGainRange, IDC_CALYX_COLOR_BLUE_SELECT),
    {.setting = "Saturation", .caption = {IDC_CALYX_SATURATION_CAPTION, IDS_SATURATION_2},
     .kind = PageControl::Slider, .control = IDC_CALYX_SATURATION, .range = {-15, 5},
     .select = IDC_CALYX_SATURATION_SELECT, .at = CALYX_MODE(Saturation)},
};

// The Plexa set's page (new-generation first-series models): white balance (ATW or AWB Hold) with
// the red and blue paints of the mode.
const PageRow kPlexaColorRows[] = {
    {.setting = "WhiteBalance", .caption = {IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE_CAPTION, IDS_WHITE_BALANCE_3},
     .kind = PageControl::List, .control = IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE,
     .choices = {{kAtw, IDS_ATW_2}, {kHold, IDS_AWB_HOLD_2}}, .select = IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE_SELECT,
     .at = CALYX_MODE(WhiteBalance), .report = ReportAs::Choice, .rereadsOnChange = true},
    redRow(IDC_CALYX_PLEXA_COLOR_RED_CAPTION, IDC_CALYX_PLEXA_COLOR_RED, kPaintRange,
           IDC_CALYX_PLEXA_COLOR_RED_SELECT),
    blueRow(IDC_CALYX_PLEXA_COLOR_BLUE_CAPTION, IDC_CALYX_PLEXA_COLOR_BLUE, kPaintRange,
            IDC_CALYX_PLEXA_COLOR_BLUE_SELECT),
};
} // namespace

REGISTER_TABLE_PAGE(CCalyxColorDlg, CCalyxColorPage, IDD_CALYX_COLOR_PAGES_379, kPage, kColorRows);
REGISTER_TABLE_PAGE(CCalyxPlexaColorDlg, CCalyxColorPage, IDD_CALYX_COLOR_PAGES_388, kPage, kPlexaColorRows);
