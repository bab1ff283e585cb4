#include "pages/camplatform/CameraQuarnWhiteBalance.h"

#include "pages/PageFactory.h"

namespace {

// White balance values as the camera knows them.
constexpr int kAtw = 0, kAwbHold = 3, kManual = 5;
// The red and blue range of the paint offsets and of the manual gains.
constexpr int kPaintRange = 5, kGainRange = 50;

const std::vector<PageChoice> kIndoorOutdoorModes = {{1, IDS_ATW_INDOOR}, {2, IDS_ATW_OUTDOOR},
    {kAwbHold, IDS_AWB_HOLD}, {kManual, IDS_MANUAL}};
const std::vector<PageChoice> kModes = {{kAtw, IDS_ATW}, {kAwbHold, IDS_AWB_HOLD}, {kManual, IDS_MANUAL}};


const PageDescriptor kPage{.title = IDS_COLOR};

using Page = CCameraQuarnWhiteBalance;
const Page& page(const CSettingsPage& p) { return static_cast<const Page&>(p); }
bool balanceIs(const CSettingsPage& p, std::vector<int> values) { return p.RuleHolds({"WhiteBalance", std::move(values)}); }
// A value no item stands for has neither speed nor gains. The speed belongs to the automatic
// modes; the indoor/outdoor variant has red and blue gains under AWB hold and manual only, the
// green gain is the manual mode's. A monochrome mode has no colour to set.
bool speedFree(const CSettingsPage& p) { return page(p).IndoorOutdoor() ? balanceIs(p, {1, 2}) : balanceIs(p, {kAtw}); }
bool redBlueShown(const CSettingsPage& p) { return !page(p).IndoorOutdoor() || balanceIs(p, {kAwbHold, kManual}); }
bool greenShown(const CSettingsPage& p) { return !page(p).IndoorOutdoor() && balanceIs(p, {kManual}); }
bool colourFree(const CSettingsPage& p) { return page(p).ColourShown(); }
bool greenFree(const CSettingsPage& p) { return colourFree(p) && balanceIs(p, {page(p).IndoorOutdoor() ? kAwbHold : kManual}); }
// The speed line under ATW, where the list holds it.
bool speedReported(const CSettingsPage& p) { return !page(p).IndoorOutdoor() && balanceIs(p, {kAtw}); }
const std::vector<PageChoice>& balances(const CSettingsPage& p) { return page(p).IndoorOutdoor() ? kIndoorOutdoorModes : kModes; }
// The red, green and blue range: the manual gains' (the indoor/outdoor variant has no other), else
// the paint offsets'.
PageRange colourRange(const CSettingsPage& p)
{
    return page(p).IndoorOutdoor() || balanceIs(p, {kManual}) ? PageRange{-kGainRange, kGainRange}
                                                              : PageRange{-kPaintRange, kPaintRange};
}
// The indoor/outdoor variant is set with the sliders alone, and its saturation reaches higher.
PageRange saturationRange(const CSettingsPage& p) { return page(p).IndoorOutdoor() ? PageRange{-15, 15} : PageRange{-15, 5}; }
const PageRule kIndoorOutdoor{.test = [](const CSettingsPage& p) { return page(p).IndoorOutdoor(); }};

// What the red and the blue slider stand for under the stored white balance: the automatic or
// the hold paint offsets or the manual gain; under another value nothing (shown as they are,
// neither written nor stored).
const PageSetting* redSetting(const CSettingsPage& p)
{
    if (page(p).IndoorOutdoor() || balanceIs(p, {kManual}))
        return PLATFORM_MODE(RGain);
    return balanceIs(p, {kAtw}) ? PLATFORM_MODE(AutoRedPaint) : balanceIs(p, {kAwbHold}) ? PLATFORM_MODE(HoldRedPaint) : nullptr;
}
const PageSetting* blueSetting(const CSettingsPage& p)
{
    if (page(p).IndoorOutdoor() || balanceIs(p, {kManual}))
        return PLATFORM_MODE(BGain);
    return balanceIs(p, {kAtw}) ? PLATFORM_MODE(AutoBluePaint) : balanceIs(p, {kAwbHold}) ? PLATFORM_MODE(HoldBluePaint) : nullptr;
}
} // namespace

CCameraQuarnWhiteBalance::CCameraQuarnWhiteBalance(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // The red and blue rows name the manual gain; what they stand for follows the white balance
    // (settingOf). Their Select boxes show the gain's flag and set all three. Another white balance
    // mode brings other offsets and gains: an online change reads them all.
    static const PageRow kRows[] = {
        {.setting = "WhiteBalance", .caption = {IDC_PLATFORM_BALANCE_CAPTION, IDS_WHITE_BALANCE},
         .kind = PageControl::List, .control = IDC_PLATFORM_BALANCE, .select = IDC_PLATFORM_BALANCE_SELECT,
         .at = PLATFORM_MODE(WhiteBalance), .report = ReportAs::Choice, .enabledWhen = {.test = colourFree},
         .rereadsOnChange = true, .choicesOf = balances},
        {.setting = "ColorSpeed", .caption = {IDC_PLATFORM_SPEED_CAPTION, IDS_WHITE_BALANCE_SPEED},
         .kind = PageControl::List, .control = IDC_PLATFORM_SPEED,
         .choices = {{0, IDS_FAST_2}, {1, IDS_MEDIUM_3}, {2, IDS_SLOW_2}}, .select = IDC_PLATFORM_SPEED_SELECT,
         .at = PLATFORM_MODE(ColorSpeed), .report = ReportAs::Choice, .enabledWhen = {.test = speedFree},
         .reportedWhen = {.test = speedReported}},
        {.setting = "RGain", .caption = {IDC_PLATFORM_RED_CAPTION, IDS_R_GAIN}, .kind = PageControl::Slider,
         .control = IDC_PLATFORM_RED, .select = IDC_PLATFORM_RED_SELECT,
         .at = PLATFORM_MODE(RGain), .shownWhen = {.test = redBlueShown}, .enabledWhen = {.test = colourFree},
         .reportedWhen = {.test = redBlueShown}, .dragOnlyWhen = kIndoorOutdoor, .settingOf = redSetting,
         .selectsAlso = {PLATFORM_MODE(AutoRedPaint), PLATFORM_MODE(HoldRedPaint)}, .rangeOf = colourRange},
        {.setting = "GGain", .caption = {IDC_PLATFORM_GREEN_CAPTION, IDS_G_GAIN}, .kind = PageControl::Slider,
         .control = IDC_PLATFORM_GREEN, .select = IDC_PLATFORM_GREEN_SELECT,
         .at = PLATFORM_MODE(GGain), .shownWhen = {.test = greenShown}, .enabledWhen = {.test = greenFree},
         .reportedWhen = {.test = greenShown}, .rangeOf = colourRange},
        {.setting = "BGain", .caption = {IDC_PLATFORM_BLUE_CAPTION, IDS_B_GAIN}, .kind = PageControl::Slider,
         .control = IDC_PLATFORM_BLUE, .select = IDC_PLATFORM_BLUE_SELECT,
         .at = PLATFORM_MODE(BGain), .shownWhen = {.test = redBlueShown}, .enabledWhen = {.test = colourFree},
         .reportedWhen = {.test = redBlueShown}, .dragOnlyWhen = kIndoorOutdoor, .settingOf = blueSetting,
         .selectsAlso = {PLATFORM_MODE(AutoBluePaint), PLATFORM_MODE(HoldBluePaint)}, .rangeOf = colourRange},
        {.setting = "Saturation", .caption = {IDC_PLATFORM_SATURATION_CAPTION, IDS_SATURATION},
         .kind = PageControl::Slider, .control = IDC_PLATFORM_SATURATION, .select = IDC_PLATFORM_SATURATION_SELECT,
         .at = PLATFORM_MODE(Saturation), .enabledWhen = {.test = colourFree}, .dragOnlyWhen = kIndoorOutdoor,
         .rangeOf = saturationRange},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

bool CCameraQuarnWhiteBalance::IndoorOutdoor() const
{
    return !CalyxBinding() && Rux();
}

// ---- Showing ---------------------------------------------------------------------------------------

bool CCameraQuarnWhiteBalance::ColourShown() const
{
    // A monochrome mode of a platform camera has no colour to set; only the camera's own block
    // knows the mode's day/night colour.
    if (!View() || !Online() || CalyxBinding() || !Caps().platformCamera || !SettingsArea())
        return true;
    return Stored(PLATFORM_CAMERA(DayNightColor)) != 1;
}

void CCameraQuarnWhiteBalance::ArrangeGroups()
{
    // A model without the speed keeps its caption disabled too.
    EnableControl(IDC_PLATFORM_SPEED_CAPTION, speedFree(*this) && State(*RowOf(IDC_PLATFORM_SPEED)) != 0);
}

// ---- Re-read ----------------------------------------------------------------------------------------

void CCameraQuarnWhiteBalance::ReadFromDevice()
{
    DownloadSetting(PLATFORM_MODE(WhiteBalance));
    DownloadSetting(PLATFORM_MODE(ColorSpeed));
    if (CalyxBinding()) {
        for (const PageSetting* s : {PLATFORM_MODE(RGain), PLATFORM_MODE(GGain), PLATFORM_MODE(BGain),
                                     PLATFORM_MODE(AutoRedPaint), PLATFORM_MODE(HoldRedPaint),
                                     PLATFORM_MODE(AutoBluePaint), PLATFORM_MODE(HoldBluePaint)})
            DownloadSetting(s);
    } else {
        DownloadSetting(PLATFORM_MODE(RGain));
        DownloadSetting(PLATFORM_MODE(BGain));
        if (!IndoorOutdoor())
            for (const PageSetting* s : {PLATFORM_MODE(GGain), PLATFORM_MODE(AutoRedPaint), PLATFORM_MODE(HoldRedPaint),
                                         PLATFORM_MODE(AutoBluePaint), PLATFORM_MODE(HoldBluePaint)})
                DownloadSetting(s);
    }
    DownloadSetting(PLATFORM_MODE(Saturation));
}

REGISTER_PAGE_CLASS(CCameraQuarnWhiteBalance);
