#include "pages/fixed/CameraAGCDlg.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "pages/fixed/CameraValueTables.h"

namespace {
const PageDescriptor kPage{.title = 137, .closesColumns = true};
} // namespace

CCameraAGCDlg::CCameraAGCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "Shutter", .caption = {kShutterCaption, 421}, .kind = PageControl::List, .control = kShutter,
         .choices = camtables::kShutterModes, .select = kShutterSelect, .at = CAMERA_SETTING(Shutter),
         .report = ReportAs::Choice},
        // The speeds follow the video standard (ChoicesOf). AES and FL show the default speed, Fixed
        // its fixed speed in the same place; FL keeps its default.
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 425}, .kind = PageControl::List, .control = kDefault,
         .select = kDefaultSelect, .at = CAMERA_SETTING(DefaultShutter), .report = ReportAs::Choice,
         .shownWhen = {"Shutter", {0}, true}, .enabledWhen = {"Shutter", {2}, true}, .reportedWhen = {"Shutter", {1}}},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 426}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = CAMERA_SETTING(FixedShutter), .report = ReportAs::Choice,
         .shownWhen = {"Shutter", {0}}, .reportedWhen = {"Shutter", {0}}, .sharesPlaceWith = kDefault},
        {.setting = "SensitivityUp", .caption = {kBoostCaption, 427}, .kind = PageControl::List, .control = kBoost,
         .choices = camtables::kSensitivityUp, .select = kBoostSelect, .at = CAMERA_SETTING(SensitivityUp),
         .report = ReportAs::Choice, .enabledWhen = {"Shutter", {1}}, .reportedWhen = {"Shutter", {1}}},
        // AGC, Fixed.
        {.setting = "Gain", .caption = {kGainCaption, 429}, .kind = PageControl::Pair, .control = kGainAGC,
         .control2 = kGainFixed, .choices = {{1, 430}, {0, 431}}, .select = kGainSelect, .at = CAMERA_SETTING(Gain),
         .report = ReportAs::Choice},
        {.setting = "MaxGain", .caption = {kMaxGainCaption, 432}, .kind = PageControl::Slider, .control = kMaxGain,
         .range = {0, 28}, .select = kMaxGainSelect, .at = CAMERA_SETTING(MaxGain), .shownWhen = {"Gain", {0}, true},
         .reportedWhen = {"Gain", {0}, true}},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 433}, .kind = PageControl::Slider, .control = kFixedGain,
         .range = {0, 28}, .select = kFixedGainSelect, .at = CAMERA_SETTING(FixedGain), .shownWhen = {"Gain", {0}},
         .reportedWhen = {"Gain", {0}}, .sharesPlaceWith = kMaxGain},
        // Shown where the model's table has it; it takes effect under AGC only.
        {.setting = "Lunex", .caption = {kLunexCaption, 434}, .kind = PageControl::List, .control = kLunex,
         .choices = camtables::kLunexModes, .select = kLunexSelect, .at = CAMERA_SETTING(Lunex),
         .report = ReportAs::Choice,
         .shownWhen = {.test = [](const CSettingsPage& p) { return p.State(*p.RowOf(kLunex)) != 0; }},
         .enabledWhen = {"Gain", {1}}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

const std::vector<PageChoice>& CCameraAGCDlg::ChoicesOf(const PageRow& row) const
{
    if (row.control != kDefault && row.control != kFixed)
        return row.choices;
    return shuttertimes::Choices(VideoStandard());
}

// The platform cameras (and on the Trav dome its KPX-2D10 family) have no Lunex.
bool CCameraAGCDlg::RowApplies(const PageRow& row) const { return row.control != kLunex || !PlatformModel(*this, Online()); }

REGISTER_PAGE_CLASS(CCameraAGCDlg);
