#include "pages/tarn/HolmThermalDlgs.h"

#include "binding/tarn/TarnSteps.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

namespace {
// Only the 320 sensor has the spot meter; "Red Hot" and "Green Hot", the last two palettes, are not
// on it.
bool thermal320(const CSettingsPage& page) { return static_cast<const CHolmZ17Camera5Dlg&>(page).Thermal320(); }
bool not320(const CSettingsPage& page) { return !thermal320(page); }
} // namespace

// ---- Thermal setting group 1 ---------------------------------------------------------------------------

CHolmZ17Camera5Dlg::CHolmZ17Camera5Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "ThermalImage", .caption = {kImageCaption, 2648}, .kind = PageControl::List, .control = kImage,
         .choices = {{0, 2649}, {1, 2650}, {2, 2651}, {3, 2652}, {4, 2653}, {5, 2654}, {6, 2655}, {7, 2656},
                     {8, 2657}, {9, 2658}, {10, 2659}, {11, 2660}, {12, 2661, nullptr, not320},
                     {13, 2662, nullptr, not320}},
         .select = kImageSelect, .at = TARN_SETTING(ThermalImage), .report = ReportAs::Choice},
        {.setting = "SpotMeterDisplay", .caption = {kSpotCaption, 2668}, .kind = PageControl::List, .control = kSpot,
         .choices = {{0, 2669}, {1, 2670}, {2, 2671}}, .select = kSpotSelect, .at = TARN_SETTING(SpotMeterDisplay),
         .report = ReportAs::Choice, .enabledWhen = {.test = thermal320}},
        {.setting = "DisplayTestPattern", .caption = {kPatternCaption, 2672}, .kind = PageControl::Pair,
         .control = kPatternOff, .control2 = kPatternBars, .choices = {{0, kOffTextId}, {1, 2673}},
         .select = kPatternSelect, .at = TARN_SETTING(DisplayTestPattern), .report = ReportAs::Choice},
        {.setting = "AGC Type", .caption = {kAgcCaption, 2683}, .kind = PageControl::List, .control = kAgc,
         .choices = {{0, 214}, {1, 213}, {2, 2684}}, .select = kAgcSelect, .at = TARN_SETTING(AGCType),
         .report = ReportAs::Choice},
    };
    static const PageDescriptor kPage = {.title = 2647, .group = 2667, .closesColumns = true};
    SetRows(kRows);
    SetDescriptor(kPage);
}

bool CHolmZ17Camera5Dlg::Thermal320() const { return Caps().holmZ17ThermalKind == 1; }

bool CHolmZ17Camera5Dlg::correctionAvailable() const { return Available("PerformFFC"); }

void CHolmZ17Camera5Dlg::BindOtherControls()
{
    AddCaption(kFfcCaption, 2663);
    CButtonWrapper& button = AddPushButton(kFfc, 2664);
    if (button.Ctrl()) {
        button.Ctrl()->SetUseAmbientBackColor(FALSE);
        button.Ctrl()->SetBackColor(kPageDialogColour);
    }
    // A command to the dome: not while the worker holds the line.
    WatchBusy(kFfc);
}

void CHolmZ17Camera5Dlg::ArrangeGroups()
{
    EnableControl(kFfc, Online() && !BusyDisabled() && correctionAvailable());
}

void CHolmZ17Camera5Dlg::OnOtherTimer(UINT_PTR timerId)
{
    // The worker watch enables its buttons again when the worker is done; the correction button
    // stays a command of the connected dome only.
    if (timerId == kPageWorkerTimer)
        ArrangeGroups();
}

bool CHolmZ17Camera5Dlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    if (controlId != kFfc)
        return false;
    // The step posts the status line ("Flat Field Correction"); nothing is stored.
    if (Online() && View() && View()->IsCurrentViewOnline() && correctionAvailable())
        CTarnSteps(Image()).UploadTarnPerformFFC();
    return true;
}

REGISTER_PAGE_CLASS(CHolmZ17Camera5Dlg);

// ---- Thermal setting group 2 ---------------------------------------------------------------------------

CHolmZ17Thermal2Dlg::CHolmZ17Thermal2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "Secondary Video Channel", .caption = {kChannelCaption, 2678}, .kind = PageControl::List,
         .control = kChannel, .choices = {{0, 2679}, {1, 2680}}, .select = kChannelSelect,
         .at = TARN_SETTING(SecondaryVideoChannel), .report = ReportAs::Choice},
    };
    // The second page of the folder: its title only.
    static const PageDescriptor kPage = {.title = 2681, .head = ReportHead::TitleOnly,
                                         .tail = ReportTail::DetailClosed};
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CHolmZ17Thermal2Dlg);
