#include "pages/tarn/TarnLensDlgs.h"

#include "pages/PageFactory.h"

namespace {
using L1 = CTarnLens1Dlg;
using L2 = CTarnLens2Dlg;

// The lists store their values; the maximum zoom speed's positions 0-2 stand for 1, 4 and 7.
const PageRow kLens1Rows[] = {
    {.setting = "AutoFocus", .caption = {L1::kAutoFocusCaption, 251}, .kind = PageControl::List,
     .control = L1::kAutoFocus, .choices = {{0, 254}, {1, 252}, {2, 253}}, .select = L1::kAutoFocusSelect,
     .at = TARN_SETTING(AutoFocus), .report = ReportAs::Choice},
    {.setting = "AutoIris", .caption = {L1::kAutoIrisCaption, 255}, .kind = PageControl::List,
     .control = L1::kAutoIris, .choices = {{0, 256}, {1, 257}}, .select = L1::kAutoIrisSelect,
     .at = TARN_SETTING(AutoIris), .report = ReportAs::Choice},
    {.setting = "AutoIrisLevel", .caption = {L1::kIrisLevelCaption, 258}, .kind = PageControl::Slider,
     .control = L1::kIrisLevel, .range = {1, 15}, .select = L1::kIrisLevelSelect, .at = TARN_SETTING(AutoIrisLevel)},
    {.setting = "IrisSpeed", .caption = {L1::kIrisSpeedCaption, 259}, .kind = PageControl::Slider,
     .control = L1::kIrisSpeed, .range = {1, 10}, .select = L1::kIrisSpeedSelect, .at = TARN_SETTING(IrisSpeed)},
    {.setting = "FocusSpeed", .caption = {L1::kFocusSpeedCaption, 260}, .kind = PageControl::Slider,
     .control = L1::kFocusSpeed, .range = {1, 8}, .select = L1::kFocusSpeedSelect, .at = TARN_SETTING(FocusSpeed)},
    {.setting = "MaxZoomSpeed", .caption = {L1::kZoomSpeedCaption, 261}, .kind = PageControl::List,
     .control = L1::kZoomSpeed, .choices = {{1, 264}, {4, 263}, {7, 262}}, .select = L1::kZoomSpeedSelect,
     .at = TARN_SETTING(MaxZoomSpeed), .report = ReportAs::Choice},
};

const std::vector<PageChoice> kPolarities = {{0, 269}, {1, 270}};

const PageRow kLens2Rows[] = {
    {.setting = "DigitalZoom", .caption = {L2::kDigitalZoomCaption, 265}, .kind = PageControl::Pair,
     .control = L2::kDigitalZoomOn, .control2 = L2::kDigitalZoomOff, .choices = kTarnOnOff,
     .select = L2::kDigitalZoomSelect, .at = TARN_SETTING(DigitalZoom), .report = ReportAs::Choice},
    {.setting = "ZoomPolarity", .caption = {L2::kZoomPolarityCaption, 266}, .kind = PageControl::List,
     .control = L2::kZoomPolarity, .choices = kPolarities, .select = L2::kZoomPolaritySelect,
     .at = TARN_SETTING(ZoomPolarity), .report = ReportAs::Choice},
    {.setting = "FocusPolarity", .caption = {L2::kFocusPolarityCaption, 267}, .kind = PageControl::List,
     .control = L2::kFocusPolarity, .choices = kPolarities, .select = L2::kFocusPolaritySelect,
     .at = TARN_SETTING(FocusPolarity), .report = ReportAs::Choice},
    {.setting = "IrisPolarity", .caption = {L2::kIrisPolarityCaption, 268}, .kind = PageControl::List,
     .control = L2::kIrisPolarity, .choices = kPolarities, .select = L2::kIrisPolaritySelect,
     .at = TARN_SETTING(IrisPolarity), .report = ReportAs::Choice},
};
} // namespace

CTarnLens1Dlg::CTarnLens1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    // The "Lens" group heading stands on a line of its own.
    static const PageDescriptor kPage = {.title = 124, .group = 123, .closesColumns = true,
                                         .head = ReportHead::GroupLine};
    SetRows(kLens1Rows);
    SetDescriptor(kPage);
}

CTarnLens2Dlg::CTarnLens2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    // No group heading: the first lens page writes it.
    static const PageDescriptor kPage = {.title = 125, .head = ReportHead::TitleOnly, .tail = ReportTail::DetailClosed};
    SetRows(kLens2Rows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CTarnLens1Dlg);
REGISTER_PAGE_CLASS(CTarnLens2Dlg);
