/*
 * Builds the page from a descriptor and a table of rows handed to the page engine; each row ties
 * its controls to a Calyx record, through which CCalyxPolicy finds the field, the Select flag and
 * the steps.
 */
#include "pages/calyx/CalyxPages.h"

#include "pages/PageFactory.h"

CCalyxPlexaALCDlg::CCalyxPlexaALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    // The line tab stops come before the title too.
    static const PageDescriptor kPage{.title = 2341, .head = ReportHead::StopsFirst};
    // A choice pairs the setting's value with its text, not with its place in the list: FL is the
    // second shutter entry but stands for 2.
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 2136}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(ALCLevel)},
        // Fixed (0) and FL (2): this set has no AES (1).
        {.setting = "Shutter", .caption = {kShutterCaption, 2143}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 2144}, {2, 2146}}, .select = kShutterSelect, .at = CALYX_MODE(Shutter),
         .report = ReportAs::Choice},
        {.setting = "Gain", .caption = {kGainCaption, 2151}, .kind = PageControl::Pair, .control = kGainOn,
         .control2 = kGainOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kGainSelect, .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
        // Off, Forced, Auto.
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 2157}, {1, 2158}, {2, 2159}}, .select = kLunexSelect,
         .at = CALYX_MODE(Lunex), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
    // The name must match the row's setting text. The other rows stay visible, though disabled,
    // when the model switches them off.
    MarkOptional("Lunex");
}

REGISTER_PAGE_CLASS(CCalyxPlexaALCDlg);
