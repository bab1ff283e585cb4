/*
 * Lays out the enhance page as a table of four rows and passes it, with a descriptor holding only
 * the title, to the base class. No row carries an enabling or reporting rule, so none of these
 * settings decides when another can be edited or reported.
 */
#include "pages/calyx/CalyxPages.h"

#include "pages/PageFactory.h"

CCalyxEnhanceDlg::CCalyxEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 2344};
    // Built once, at the first construction, and shared by later instances. The sharpness row
    // names no conversion functions, so its range, -15 to 15, is that of the setting itself.
    static const PageRow kRows[] = {
        {.setting = "AutoBlack", .caption = {kAutoBlackCaption, 2184}, .kind = PageControl::Pair,
         .control = kAutoBlackOn, .control2 = kAutoBlackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kAutoBlackSelect, .at = CALYX_MODE(AutoBlack), .report = ReportAs::Choice},
        {.setting = "ContourLevel", .caption = {kSharpnessCaption, 2189}, .kind = PageControl::Slider,
         .control = kSharpness, .range = {-15, 15}, .select = kSharpnessSelect, .at = CALYX_MODE(ContourLevel)},
        {.setting = "DynamicNoiseReduction", .caption = {kNoiseCaption, 2190}, .kind = PageControl::Pair,
         .control = kNoiseAuto, .control2 = kNoiseOff, .choices = {{1, 2191}, {0, 2192}},
         .select = kNoiseSelect, .at = CALYX_MODE(DynamicNoiseReduction), .report = ReportAs::Choice},
        // Off, Low, Medium, High.
        {.setting = "DynamicRange", .caption = {kRangeCaption, 2193}, .kind = PageControl::List, .control = kRange,
         .choices = {{0, 2194}, {1, 2195}, {2, 2196}, {3, 2197}}, .select = kRangeSelect,
         .at = CALYX_MODE(DynamicRange), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxEnhanceDlg);
