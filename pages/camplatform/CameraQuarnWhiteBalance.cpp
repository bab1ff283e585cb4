#include "pages/camplatform/CameraQuarnWhiteBalance.h"

#include "pages/PageFactory.h"
#include "ui-klt/controls/KLTSliderEdit.h"

namespace {

// White balance values as the camera knows them.
constexpr int kAtw = 0, kAwbHold = 3, kManual = 5;
// The red and blue range of the paint offsets and of the manual gains.
constexpr int kPaintRange = 5, kGainRange = 50;

const std::vector<PageChoice> kIndoorOutdoorModes = {{1, 2704}, {2, 2705}, {kAwbHold, 483}, {kManual, 484}};
const std::vector<PageChoice> kModes = {{kAtw, 482}, {kAwbHold, 483}, {kManual, 484}};


const PageDescriptor kPage{.title = 139};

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
} // namespace

CCameraQuarnWhiteBalance::CCameraQuarnWhiteBalance(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // The red and blue rows name the manual gain; what they stand for follows the white balance
    // (FieldOf, UploadRow). Their Select boxes show the gain's flag and set all three.
    static const PageRow kRows[] = {
        {.setting = "WhiteBalance", .caption = {kBalanceCaption, 211}, .kind = PageControl::List, .control = kBalance,
         .select = kBalanceSelect, .at = PLATFORM_MODE(WhiteBalance), .report = ReportAs::Choice,
         .enabledWhen = {.test = colourFree}},
        {.setting = "ColorSpeed", .caption = {kSpeedCaption, 2491}, .kind = PageControl::List, .control = kSpeed,
         .choices = {{0, 488}, {1, 487}, {2, 486}}, .select = kSpeedSelect, .at = PLATFORM_MODE(ColorSpeed),
         .report = ReportAs::Choice, .enabledWhen = {.test = speedFree}, .reportedWhen = {.test = speedReported}},
        {.setting = "RGain", .caption = {kRedCaption, 489}, .kind = PageControl::Slider, .control = kRed,
         .range = {-kPaintRange, kPaintRange}, .select = kRedSelect, .at = PLATFORM_MODE(RGain),
         .shownWhen = {.test = redBlueShown}, .enabledWhen = {.test = colourFree}, .reportedWhen = {.test = redBlueShown}},
        {.setting = "GGain", .caption = {kGreenCaption, 490}, .kind = PageControl::Slider, .control = kGreen,
         .range = {-kGainRange, kGainRange}, .select = kGreenSelect, .at = PLATFORM_MODE(GGain),
         .shownWhen = {.test = greenShown}, .enabledWhen = {.test = greenFree}, .reportedWhen = {.test = greenShown}},
        {.setting = "BGain", .caption = {kBlueCaption, 491}, .kind = PageControl::Slider, .control = kBlue,
         .range = {-kPaintRange, kPaintRange}, .select = kBlueSelect, .at = PLATFORM_MODE(BGain),
         .shownWhen = {.test = redBlueShown}, .enabledWhen = {.test = colourFree}, .reportedWhen = {.test = redBlueShown}},
        {.setting = "Saturation", .caption = {kSaturationCaption, 492}, .kind = PageControl::Slider, .control = kSaturation,
         .range = {-15, 5}, .select = kSaturationSelect, .at = PLATFORM_MODE(Saturation), .enabledWhen = {.test = colourFree}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

bool CCameraQuarnWhiteBalance::IndoorOutdoor() const
{
    return !CalyxBinding() && Rux();
}

const std::vector<PageChoice>& CCameraQuarnWhiteBalance::ChoicesOf(const PageRow& r) const
{
    if (r.control == kBalance)
        return IndoorOutdoor() ? kIndoorOutdoorModes : kModes;
    return r.choices;
}

int CCameraQuarnWhiteBalance::balance()
{
    const std::int32_t* field = CPlatformPage::FieldOf(row(kBalance));
    return field ? *field : 0;
}

const PlatformSetting* CCameraQuarnWhiteBalance::redSetting()
{
    if (IndoorOutdoor())
        return PLATFORM_MODE(RGain);
    switch (balance()) {
    case kAtw: return PLATFORM_MODE(AutoRedPaint);
    case kAwbHold: return PLATFORM_MODE(HoldRedPaint);
    case kManual: return PLATFORM_MODE(RGain);
    default: return nullptr;
    }
}

const PlatformSetting* CCameraQuarnWhiteBalance::blueSetting()
{
    if (IndoorOutdoor())
        return PLATFORM_MODE(BGain);
    switch (balance()) {
    case kAtw: return PLATFORM_MODE(AutoBluePaint);
    case kAwbHold: return PLATFORM_MODE(HoldBluePaint);
    case kManual: return PLATFORM_MODE(BGain);
    default: return nullptr;
    }
}

std::int32_t* CCameraQuarnWhiteBalance::FieldOf(const PageRow& r)
{
    if (r.control == kRed || r.control == kBlue) {
        // Under another white balance value the sliders stand for nothing: shown as they are,
        // neither written nor stored.
        const PlatformSetting* s = r.control == kRed ? redSetting() : blueSetting();
        return s && View() ? Policy().Field(*this, *s) : nullptr;
    }
    return CPlatformPage::FieldOf(r);
}

bool CCameraQuarnWhiteBalance::UploadRow(const PageRow& r, int value)
{
    if (r.control == kRed || r.control == kBlue) {
        const PlatformSetting* s = r.control == kRed ? redSetting() : blueSetting();
        return s ? Policy().Upload(*this, *s, value) : true;
    }
    return CPlatformPage::UploadRow(r, value);
}

// ---- Showing ---------------------------------------------------------------------------------------

void CCameraQuarnWhiteBalance::BindOtherControls()
{
    if (!IndoorOutdoor())
        return;
    // The indoor/outdoor variant is set with the sliders alone.
    if (CSliderEditWrapper* s = Slider(kSaturation))
        s->SetRange(-15, 15);
    for (UINT id : {UINT(kRed), UINT(kBlue), UINT(kSaturation)})
        if (CSliderEditWrapper* s = Slider(id); s && s->Ctrl())
            s->Ctrl()->SetEditBoxEnabled(FALSE);
}

bool CCameraQuarnWhiteBalance::ColourShown() const
{
    // A monochrome mode of a platform camera has no colour to set; only the camera's own block
    // knows the mode's day/night colour.
    if (!View() || !Online() || CalyxBinding() || !Caps().platformCamera || !SettingsArea())
        return true;
    return Camera()->Mode[ModeIndex()].DayNightColor != 1;
}

void CCameraQuarnWhiteBalance::ArrangeGroups()
{
    const bool indoorOutdoor = IndoorOutdoor();
    const int value = balance();
    // Ranges first, then the positions in them.
    const int range = (indoorOutdoor || value == kManual) ? kGainRange : kPaintRange;
    for (UINT id : {UINT(kRed), UINT(kGreen), UINT(kBlue)})
        if (CSliderEditWrapper* s = Slider(id))
            s->SetRange(-range, range);
    ShowValue(row(kRed));
    ShowValue(row(kBlue));
    if (value == kManual)
        ShowValue(row(kGreen));
    else if (CSliderEditWrapper* s = Slider(kGreen); s && s->Ctrl())
        s->Ctrl()->SetPos(0);

    // A model without the speed keeps its caption disabled too.
    EnableControl(kSpeedCaption, speedFree(*this) && State(row(kSpeed)) != 0);
}

// ---- Changes ------------------------------------------------------------------------------------------

void CCameraQuarnWhiteBalance::selectAll(UINT box, std::initializer_list<const PlatformSetting*> settings)
{
    CCheckboxWrapper* w = SelectBox(box);
    if (!w)
        return;
    const BYTE selected = w->GetCheck() ? 1 : 0;
    for (const PlatformSetting* s : settings)
        if (BYTE* flag = Policy().SelectFlag(*this, *s))
            *flag = selected;
}

LRESULT CCameraQuarnWhiteBalance::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CPlatformPage::OnSettingChanged(controlId, value);
    if (!m_hWnd)
        return result;
    if (controlId == kRedSelect)
        selectAll(kRedSelect, {PLATFORM_MODE(AutoRedPaint), PLATFORM_MODE(HoldRedPaint)});
    else if (controlId == kBlueSelect)
        selectAll(kBlueSelect, {PLATFORM_MODE(AutoBluePaint), PLATFORM_MODE(HoldBluePaint)});
    return result;
}

void CCameraQuarnWhiteBalance::AfterChange(const PageRow& r, int)
{
    // Another white balance mode brings other offsets and gains: read them all.
    if (r.control == kBalance && Online())
        StartReload();
}

void CCameraQuarnWhiteBalance::download(const PlatformSetting* s)
{
    std::int32_t* field = Policy().Field(*this, *s);
    if (!field)
        return;
    int value = *field;
    Policy().Download(*this, *s, value);
    *field = value;
}

void CCameraQuarnWhiteBalance::ReadFromDevice()
{
    download(PLATFORM_MODE(WhiteBalance));
    download(PLATFORM_MODE(ColorSpeed));
    if (CalyxBinding()) {
        for (const PlatformSetting* s : {PLATFORM_MODE(RGain), PLATFORM_MODE(GGain), PLATFORM_MODE(BGain),
                                         PLATFORM_MODE(AutoRedPaint), PLATFORM_MODE(HoldRedPaint),
                                         PLATFORM_MODE(AutoBluePaint), PLATFORM_MODE(HoldBluePaint)})
            download(s);
    } else {
        download(PLATFORM_MODE(RGain));
        download(PLATFORM_MODE(BGain));
        if (!IndoorOutdoor())
            for (const PlatformSetting* s : {PLATFORM_MODE(GGain), PLATFORM_MODE(AutoRedPaint), PLATFORM_MODE(HoldRedPaint),
                                             PLATFORM_MODE(AutoBluePaint), PLATFORM_MODE(HoldBluePaint)})
                download(s);
    }
    download(PLATFORM_MODE(Saturation));
}

// ---- Report --------------------------------------------------------------------------------------------------

REGISTER_PAGE_CLASS(CCameraQuarnWhiteBalance);
