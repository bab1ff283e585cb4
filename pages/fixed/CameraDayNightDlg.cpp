#include "pages/fixed/CameraDayNightDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTSliderEdit.h"

namespace {

std::vector<PageChoice> delayChoices()
{
    std::vector<PageChoice> choices;
    for (int p = 0; p < 10; ++p)
        choices.push_back({camtables::SwitchDelayValue(p), 0, camtables::kSwitchDelayTexts[p]});
    return choices;
}

// The mode and the switch level of both day/night pages (device type 8: the Plexa record).
#define VIMCO_DAY_NIGHT_ROWS                                                                                       \
    {.setting = "DayNightColor", .caption = {kModeCaption, 440}, .kind = PageControl::List, .control = kMode,      \
     .choices = {{0, 441}, {1, 442}, {2, 443}}, .select = kModeSelect,                        \
     .at = CAMERA_MODE_OR_CALYX(DayNightColor)},                                                                   \
    {.setting = "DayNightSwitchLevel", .caption = {kLevelCaption, 444}, .kind = PageControl::Slider,               \
     .control = kLevel, .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_MODE_OR_CALYX(DayNightSwitchLevel)},

} // namespace

CCameraDayNightDlg::CCameraDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    if (Session()) {
        m_bRux = Session()->IsRux5085Family(Online());
        m_bCalyx = !m_bRux && Session()->IsQuarnCalyx(Online());
    }
    // The page writes its own report (WriteReport); the rows' report settings are not used.
    static const PageRow kRows[] = {
        VIMCO_DAY_NIGHT_ROWS
        // The switch delay and the illuminator: the Rux cameras only (RowApplies).
        {.setting = "DayNightSwitchDelay", .caption = {kDelayCaption, 2706}, .kind = PageControl::List,
         .control = kDelay, .choices = delayChoices(), .select = kDelaySelect, .at = CAMERA_MODE(DayNightSwitchDelay)},
        {.setting = "DayNightPriority", .caption = {kPriorityCaption, 445}, .kind = PageControl::Pair,
         .control = kMotion, .control2 = kColour, .choices = {{1, 447}, {0, 446}}, 
         .select = kPrioritySelect, .at = CAMERA_MODE_OR_CALYX(DayNightPriority)},
        {.setting = "DayNightIRContrast", .caption = {kIRCaption, 448}, .kind = PageControl::Pair, .control = kEnhanced,
         .control2 = kNormal, .choices = {{1, 450}, {0, 449}}, .select = kIRSelect,
         .at = CAMERA_MODE_OR_CALYX(DayNightIRContrast)},
        {.setting = "IlluminationIntensity", .caption = {kIlluminatorCaption, 2594}, .kind = PageControl::Slider,
         .control = kIlluminator, .range = {0, 15}, .select = kIlluminatorSelect,
         .at = CAMERA_MODE(IlluminatorIntensity)},
        // "Color Burst" on the platform cameras, else "Mono Burst" (CaptionTextOf).
        {.setting = "DayNightMonoBurst", .caption = {kBurstCaption, 2000}, .kind = PageControl::Pair,
         .control = kBurstOn, .control2 = kBurstOff, .choices = camtables::kOnOff, 
         .select = kBurstSelect, .at = CAMERA_MODE_OR_CALYX(DayNightMonoBurst)},
    };
    SetRows(kRows);
}

UINT CCameraDayNightDlg::CaptionTextOf(const PageRow& row) const
{
    if (row.control == kBurstOn && Session() && (Session()->IsQuarnVantor(Online()) || Session()->IsQuarnCalyx(Online())))
        return 2565;
    return row.caption.text;
}

void CCameraDayNightDlg::BindOtherControls()
{
    if (!m_bRux)
        return;
    // The Rux cameras take these values from the sliders alone.
    for (UINT id : {UINT(kLevel), UINT(kIlluminator)})
        if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
            w->Ctrl()->SetEditBoxEnabled(FALSE);
}

bool CCameraDayNightDlg::RowApplies(const PageRow& row) const
{
    // The switch delay and the illuminator exist only on the Rux cameras; elsewhere their group
    // is hidden, so it can be neither changed nor reported.
    if (row.control == kDelay || row.control == kIlluminator)
        return m_bRux;
    return true;
}

int CCameraDayNightDlg::dayNightMode() { return ValueOfControl(kMode); }

void CCameraDayNightDlg::ArrangeGroups()
{
    const int m = dayNightMode();
    for (const PageRow& row : Rows()) {
        if (!RowApplies(row))
            continue;
        // A setting the model's table switches off stays off whatever the mode.
        const bool available = State(row) != 0;
        bool enable = true;
        switch (row.control) {
        case kLevel:
        case kMotion:
        case kDelay:
        case kIlluminator: enable = m == 2; break;
        case kBurstOn: enable = m != 0; break;
        case kEnhanced:
            if (m_bRux) {
                // The Rux cameras take the enhanced contrast in every mode; "Normal" keeps the
                // state the lookup gave it.
                EnableControl(kEnhanced, available);
                EnableControl(kIRSelect, available);
                continue;
            }
            enable = m != 0;
            break;
        default: continue;
        }
        EnableRow(row, available && enable);
    }
    // The Rux cameras' rows (switch delay, illuminator) leave no gap where they are hidden.
    StackGroups({{{kModeCaption, kMode, kModeSelect}},
                 {{kLevelCaption, kLevel, kLevelSelect}},
                 {{kDelayCaption, kDelay, kDelaySelect}, m_bRux},
                 {{kPriorityCaption, kMotion, kColour, kPrioritySelect}},
                 {{kIRCaption, kEnhanced, kNormal, kIRSelect}},
                 {{kIlluminatorCaption, kIlluminator, kIlluminatorSelect}, m_bRux},
                 {{kBurstCaption, kBurstOn, kBurstOff, kBurstSelect}}});
}

void CCameraDayNightDlg::AfterChange(const PageRow& row, int)
{
    if (row.control == kMode)
        UpdateControlLayout();
}

void CCameraDayNightDlg::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    Print(context, "$K(2)");
    CDeviceSession* s = Session();
    if (!s)
        return;
    const bool modelWrites = DeviceType() == 5 ? s->IsKpx2D10Family(false) : s->IsPlatformCamera(false);
    if (!modelWrites && !s->IsQuarnVantor(Online()) && !s->IsQuarnCalyx(Online()))
        return;
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), 142, context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    const int m = ValueOfControl(kMode);
    PrintChoice(context, 440, *RowOf(kMode), m);
    const bool platform = s->IsQuarnVantor(Online()) || s->IsQuarnCalyx(Online());
    auto irLine = [&] { PrintChoice(context, 448, *RowOf(kEnhanced), ValueOfControl(kEnhanced)); };
    auto burstLine = [&] { PrintChoice(context, platform ? 2565 : 2000, *RowOf(kBurstOn), ValueOfControl(kBurstOn)); };
    if (m == 1) {
        irLine();
        burstLine();
    } else if (m == 2) {
        Print(context, "%r$t%d$n", 444, ValueOfControl(kLevel));
        PrintChoice(context, 445, *RowOf(kMotion), ValueOfControl(kMotion));
        irLine();
        burstLine();
    }
    Print(context, "%s", context.settingTabStops.c_str());
}

// ---- The day/night model's page --------------------------------------------------------------------

CCameraDNVantorDayNightDlg::CCameraDNVantorDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {VIMCO_DAY_NIGHT_ROWS};
    SetRows(kRows);
}
#undef VIMCO_DAY_NIGHT_ROWS

void CCameraDNVantorDayNightDlg::ArrangeGroups()
{
    const bool automatic = ValueOfControl(kMode) == 2;
    if (const PageRow* row = RowOf(kLevel))
        EnableRow(*row, State(*row) != 0 && automatic);
}

void CCameraDNVantorDayNightDlg::AfterChange(const PageRow& row, int)
{
    if (row.control == kMode)
        UpdateControlLayout();
}

void CCameraDNVantorDayNightDlg::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    Print(context, "$K(2)");
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), 142, context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    const int m = ValueOfControl(kMode);
    PrintChoice(context, 440, *RowOf(kMode), m);
    if (m == 2)
        Print(context, "%r$t%d$n", 444, ValueOfControl(kLevel));
    Print(context, "%s", context.settingTabStops.c_str());
}

REGISTER_PAGE_CLASS(CCameraDayNightDlg);
REGISTER_PAGE_CLASS(CCameraDNVantorDayNightDlg);
