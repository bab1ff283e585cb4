/*
 * Describes an exposure page and a digital zoom page as tables of rows, and adds the exposure
 * behaviour that a table cannot express. A change of the shutter or gain mode goes through
 * AfterChange, which brings the value belonging to the new mode up to date. The times and gains in
 * use travel from the camera through ReadActualValues into the settings, where the reading rows
 * pick up their text. In the report, WriteReportHead prints the ALC lines itself, which is why
 * their rows report nothing.
 */
#include "pages/fixed/CameraRuxDlg.h"

#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"

#include <string>

namespace {
// Caption 1179 is this page's "Actual Shutter" (a row's); its Select column has caption 1185.
const PageDescriptor kExposurePage{.title = IDS_SHUTTER_AGC, .closesColumns = true,
                                   .selectCaption = IDC_FIXED_SELECT_CAPTION};
// Tested against the page each time instead of being fixed in the table, so one static table can
// serve pages online and offline.
const PageRule kOnline{.test = [](const CSettingsPage& p) { return p.Online(); }};
// The Rux cameras take these values from the sliders alone.
const PageRule kRux{.test = [](const CSettingsPage& p) { return p.Caps().rux; }};

// The shutter time lists follow the video standard; the default shutter lists the flickerless
// times under FL, the fixed shutter never.
const std::vector<PageChoice>& defaultShutters(const CSettingsPage& p)
{
    // Shutter 2 is the FL mode. The settings are checked before Mode() is read; without them the
    // list leaves out the flickerless times.
    const auto& page = static_cast<const CFixedCameraPage&>(p);
    return camtables::ShutterChoices(page.Settings() && page.Mode().Shutter == 2, page.ViewVideoType());
}
const std::vector<PageChoice>& fixedShutters(const CSettingsPage& p)
{
    return camtables::ShutterChoices(false, p.ViewVideoType());
}
const PageDescriptor kZoomPage{.title = IDS_IMAGE_ADJUSTMENT, .head = ReportHead::TitleOnly};

// The shutter time and the gain in use, read together with the shutter's row.
CString number(int value) { return CString(std::to_string(value).c_str()); }
// This read fetches the gain as well, so kActualAGC has no read of its own and shows what was
// stored here. Taking the shutter row out of the table would leave the gain without a refresh.
const PageReading kActualShutter{
    .read = [](CSettingsPage& p) { static_cast<CCameraRuxExposure&>(p).ReadActualValues(); },
    .text = [](const CSettingsPage& p) {
        // Without settings the text is empty. The stored shutter value is converted to its display
        // number first, while the gain below is printed as stored.
        const auto* s = static_cast<const CFixedCameraPage&>(p).Settings();
        return s ? number(camtables::ShutterDisplayNumber(s->ActualShutter)) : CString();
    }};
const PageReading kActualAGC{.text = [](const CSettingsPage& p) {
    const auto* s = static_cast<const CFixedCameraPage&>(p).Settings();
    return s ? number(s->ActualAGC) : CString();
}};
} // namespace

CCameraRuxExposure::CCameraRuxExposure(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kExposurePage);
    UseLivePoll("ActualShutterAGCDelay", 1000, 500);
    // The report prints the ALC rows in its head (WriteReportHead), the others by their rules.
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {IDC_FIXED_RUX_EXPOSURE_LEVEL_CAPTION, IDS_ALC_LEVEL},
         .kind = PageControl::Slider, .control = IDC_FIXED_RUX_EXPOSURE_LEVEL, .range = {-15, 15},
         .select = IDC_FIXED_RUX_EXPOSURE_LEVEL_SELECT, .at = CAMERA_SETTING(ALCLevel), .report = ReportAs::Nothing,
         .dragOnlyWhen = kRux},
        {.setting = "ALCSpeed", .caption = {IDC_FIXED_RUX_EXPOSURE_SPEED_CAPTION, IDS_ALC_SPEED},
         .kind = PageControl::List, .control = IDC_FIXED_RUX_EXPOSURE_SPEED, .choices = camtables::kALCSpeeds,
         .select = IDC_FIXED_RUX_EXPOSURE_SPEED_SELECT, .at = CAMERA_SETTING(ALCSpeed), .report = ReportAs::Nothing},
        {.setting = "Shutter", .caption = {IDC_FIXED_RUX_EXPOSURE_SHUTTER_CAPTION, IDS_SHUTTER},
         .kind = PageControl::List, .control = IDC_FIXED_RUX_EXPOSURE_SHUTTER, .choices = camtables::kShutterModes,
         .select = IDC_FIXED_RUX_EXPOSURE_SHUTTER_SELECT, .at = CAMERA_SETTING(Shutter), .report = ReportAs::Choice,
         .reportCaption = IDS_SHUTTER_2},
        // The fixed time takes the default's place under Fixed.
        {.setting = "DefaultShutter", .caption = {IDC_FIXED_RUX_EXPOSURE_DEFAULT_CAPTION, IDS_DEFAULT_SHUTTER},
         .kind = PageControl::List, .control = IDC_FIXED_RUX_EXPOSURE_DEFAULT,
         .select = IDC_FIXED_DEFAULT_SELECT, .at = CAMERA_SETTING(DefaultShutter), .report = ReportAs::Choice,
         .shownWhen = {"Shutter", {0}, true}, .reportedWhen = {"Shutter", {1}}, .choicesOf = defaultShutters},
        {.setting = "FixedShutter", .caption = {IDC_FIXED_RUX_EXPOSURE_FIXED_CAPTION, IDS_FIXED_SHUTTER},
         .kind = PageControl::List, .control = IDC_FIXED_RUX_EXPOSURE_FIXED,
         .select = IDC_FIXED_RUX_EXPOSURE_FIXED_SELECT, .at = CAMERA_SETTING(FixedShutter), .report = ReportAs::Choice,
         .shownWhen = {"Shutter", {0}}, .reportedWhen = {"Shutter", {0}},
         .sharesPlaceWith = IDC_FIXED_RUX_EXPOSURE_DEFAULT, .choicesOf = fixedShutters},
        // Online, the shutter time and the gain in use (polled); offline the rows below move up.
        {.caption = {IDC_FIXED_ACTUAL_SHUTTER_CAPTION, IDS_ACTUAL_SHUTTER}, .kind = PageControl::Reading,
         .control = IDC_FIXED_ACTUAL_SHUTTER, .report = ReportAs::Nothing, .shownWhen = kOnline,
         .reading = kActualShutter},
        {.setting = "SensitivityUp", .caption = {IDC_FIXED_SENS_CAPTION, IDS_SENS_UP_DYNAMIC},
         .kind = PageControl::List, .control = IDC_FIXED_SENS, .choices = camtables::kSensitivityUp,
         .select = IDC_FIXED_SENS_SELECT, .at = CAMERA_SETTING(SensitivityUp), .report = ReportAs::Choice,
         .reportCaption = IDS_SENSITIVITY_UP, .enabledWhen = {"Shutter", {1}}, .reportedWhen = {"Shutter", {1}}},
        {.setting = "Gain", .caption = {IDC_FIXED_RUX_EXPOSURE_GAIN_CAPTION, IDS_GAIN_CONTROL},
         .kind = PageControl::Pair, .control = IDC_FIXED_AGC, .control2 = IDC_FIXED_FIXED_GAIN_BUTTON,
         .choices = {{1, IDS_AGC}, {0, IDS_FIXED}}, .select = IDC_FIXED_RUX_EXPOSURE_GAIN_SELECT,
         .at = CAMERA_SETTING(Gain), .report = ReportAs::Choice, .reportCaption = IDS_GAIN},
        {.setting = "MaxGain", .caption = {IDC_FIXED_MAX_CAPTION, IDS_MAX_AGC}, .kind = PageControl::Slider,
         .control = IDC_FIXED_MAX, .range = {0, 40}, .select = IDC_FIXED_MAX_SELECT, .at = CAMERA_SETTING(MaxGain),
         .reportCaption = IDS_MAX_GAIN, .shownWhen = {"Gain", {0}, true}, .reportedWhen = {"Gain", {1}},
         .dragOnlyWhen = kRux},
        {.setting = "FixedGain", .caption = {IDC_FIXED_RUX_EXPOSURE_FIXED_GAIN_CAPTION, IDS_FIXED_GAIN},
         .kind = PageControl::Slider, .control = IDC_FIXED_RUX_EXPOSURE_FIXED_GAIN,
         .range = {0, 40}, .select = IDC_FIXED_RUX_EXPOSURE_FIXED_GAIN_SELECT, .at = CAMERA_SETTING(FixedGain),
         .shownWhen = {"Gain", {0}}, .reportedWhen = {"Gain", {0}},
         .sharesPlaceWith = IDC_FIXED_MAX, .dragOnlyWhen = kRux},
        {.caption = {IDC_FIXED_ACTUAL_AGC_CAPTION, IDS_ACTUAL_AGC}, .kind = PageControl::Reading,
         .control = IDC_FIXED_ACTUAL_AGC, .report = ReportAs::Nothing, .shownWhen = kOnline, .reading = kActualAGC},
    };
    // The table is built once and shared by later pages of this class, so its functions receive
    // the page as an argument and must not keep one. Its rules work together by shutter mode: with
    // Shutter 1 the default time is shown and reported, with 2 it is shown but not reported, and
    // with 0 the fixed time is shown in its place and reported. MaxGain and FixedGain share a
    // place in the same way, by the value of Gain.
    SetRows(kRows);
}

// Puts the default time for shutterMode into the record: mode 0 owns FixedShutter, the other modes
// share DefaultShutter. The default depends on the video type and the mode index too.
void CCameraRuxExposure::resetShutterValue(int shutterMode)
{
    if (!Settings())
        return;
    int value = 0;
    // Where the tables have no default for this combination, the stored time stays.
    if (!camtables::ShutterDefault(shutterMode, ViewVideoType(), ModeIndex(), value))
        return;
    // A reference, so the assignment at the end writes straight into the mode record.
    std::int32_t& field = shutterMode == 0 ? Mode().FixedShutter : Mode().DefaultShutter;
    // An equal time ends here, so the configuration is not marked as modified and the camera is
    // not written without need.
    if (field == value)
        return;
    // The user's change of the shutter mode brings the time with it: offline it counts as a
    // change, online the camera gets it (when it refuses, the stored time stays).
    if (Online()) {
        const bool ok = shutterMode == 0 ? Camera().UploadCameraFixedShutter(ModeIndex(), value)
                                         : Camera().UploadCameraDefaultShutter(ModeIndex(), value);
        if (!ok)
            return;
    } else {
        MarkModified();
    }
    // Reached only offline or after the camera accepted the upload, so the stored time does not
    // run ahead of the camera's.
    field = value;
}

// Gives the position of a time in the list of the stored shutter mode, or -1 without settings;
// AfterChange takes a negative result as "not in the list". The list follows Mode().Shutter and
// not an argument, so the record must already hold the new mode when this is called.
int CCameraRuxExposure::findShutterIndex(int shutterTime)
{
    if (!Settings())
        return -1;
    const int mode = Mode().Shutter;
    return camtables::ShutterIndex(camtables::ShutterList(mode == 2, ViewVideoType()), shutterTime);
}

// Acts on two rows only, the shutter mode and the gain mode; a change of another row passes
// through without effect. The value is the row's new choice.
void CCameraRuxExposure::AfterChange(const PageRow& r, int value)
{
    if (!Settings())
        return;
    if (r.control == IDC_FIXED_RUX_EXPOSURE_SHUTTER) {
        // The new shutter mode's time: the camera's online; offline the mode's default where the
        // list lacks the stored time.
        std::int32_t& field = value == 0 ? Mode().FixedShutter : Mode().DefaultShutter;
        if (Online()) {
            // The download goes into a copy that starts as the stored time, so a failed read
            // leaves the record unchanged.
            int time = field;
            if (value == 0 ? Camera().DownloadCameraFixedShutter(ModeIndex(), time)
                           : Camera().DownloadCameraDefaultShutter(ModeIndex(), time))
                field = time;
        } else if (findShutterIndex(field) < 0) {
            // For example, choosing Fixed (0) with a FixedShutter that the current video
            // standard's list lacks stores the default fixed time and marks the configuration as
            // modified. A time found in the list is kept.
            resetShutterValue(value);
        }
    } else if (r.control == IDC_FIXED_AGC && Online()) {
        // Gain 1 is AGC and goes with MaxGain, 0 is the fixed gain and goes with FixedGain. Only
        // the one now in use is read, and it is stored only when the camera answers. Offline the
        // stored gains stay as they are.
        int limit = value == 1 ? Mode().MaxGain : Mode().FixedGain;
        if (value == 1 ? Camera().DownloadCameraMaxGain(ModeIndex(), limit)
                       : Camera().DownloadCameraFixedGain(ModeIndex(), limit))
            (value == 1 ? Mode().MaxGain : Mode().FixedGain) = limit;
    }
}

void CCameraRuxExposure::ReadActualValues()
{
    if (!Settings())
        return;
    // Both copies start from the stored values and the two reads are independent: when one fails,
    // its last value remains on show while the other is still updated.
    int shutter = Settings()->ActualShutter, agc = Settings()->ActualAGC;
    if (Camera().DownloadCameraActualShutter(shutter))
        Settings()->ActualShutter = shutter;
    if (Camera().DownloadCameraActualAGC(agc))
        Settings()->ActualAGC = agc;
}

void CCameraRuxExposure::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    // The ALC lines come before the title, under the tab stops of the section before.
    if (LineRule("ALCLevel"))
        Print(context, "%r$t%d$n", IDS_ALC_LEVEL, Mode().ALCLevel);
    // The text for the speed comes from the row's choices, so that row must stay in the table
    // under this control id.
    if (LineRule("ALCSpeed"))
        PrintChoice(context, IDS_ALC_SPEED, *RowOf(IDC_FIXED_RUX_EXPOSURE_SPEED), Mode().ALCSpeed);
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), IDS_SHUTTER_AGC, context.pageHeadingEnd.c_str());
    // Sent after the heading, so that these tab stops apply to the rows that follow and not to the
    // ALC lines above.
    Print(context, "%s%s", context.settingTabStops.c_str(), context.detailTabStops.c_str());
}

// ---- Digital zoom ----------------------------------------------------------------------------------

namespace {
// The report lists the stabilisation first. While the image is stabilised the zoom rate stays as it is.
const PageRow kZoomRows[] = {
    {.setting = "ZoomStabilization", .caption = {IDC_FIXED_DIS_CAPTION, IDS_DIS}, .kind = PageControl::Pair,
     .control = IDC_FIXED_DIS_ON, .control2 = IDC_FIXED_DIS_OFF, .choices = camtables::kOnOff,
     .select = IDC_FIXED_DIS_SELECT, .at = CAMERA_SETTING(ZoomStabilization), .report = ReportAs::Choice},
    {.setting = "DigitalRate", .caption = {IDC_FIXED_ZOOM_CAPTION, IDS_DIGITAL_ZOOM}, .kind = PageControl::List,
     .control = IDC_FIXED_RATE, .choices = camtables::kDigitalRates, .select = IDC_FIXED_RATE_SELECT,
     .at = CAMERA_SETTING(DigitalRate), .report = ReportAs::Choice, .enabledWhen = {"ZoomStabilization", {1}, true}},
};
} // namespace

// Registered as a class because its constructor sets its own descriptor and rows; the zoom page
// needs no code beyond its table and sits directly on CFixedCameraPage.
REGISTER_PAGE_CLASS(CCameraRuxExposure);
REGISTER_TABLE_PAGE(CDigitalZoomDlg, CFixedCameraPage, IDD_CAMERA_NAV_RUX_PAGES_2812, kZoomPage, kZoomRows);
