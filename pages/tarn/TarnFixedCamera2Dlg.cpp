#include "pages/tarn/TarnFixedCamera2Dlg.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "session/ConfigImage.h"

CTarnFixedCamera2Dlg::CTarnFixedCamera2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnGroupPage(parent, name, resourceId)
{
    // The shutter mode's list is the camera's "Shutter" setting: its entry is the one its step
    // looks up, so the row is enabled exactly when the step writes.
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kAlcCaption, 2136}, .kind = PageControl::Slider, .control = kAlc,
         .range = {-15, 15}, .select = kAlcSelect, .at = TARN_CAMERA(ALCLevel, ALCLevel)},
        {.setting = "Shutter", .caption = {kModeCaption, 2143}, .kind = PageControl::List, .control = kMode,
         .choices = {{0, 2144}, {1, 2145}, {2, 2146}}, .select = kModeSelect,
         .at = TARN_CAMERA(Shutter, ShutterMode), .report = ReportAs::Choice},
        // The nine times of the video standard (ChoicesOf).
        {.setting = "FixedShutter", .caption = {kFixedCaption, 2148}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = TARN_CAMERA_FLAG(FixedShutter, Shutter, Shutter), .report = ReportAs::Choice},
        {.setting = "SensitivityUp", .caption = {kSensCaption, 2149}, .kind = PageControl::List, .control = kSens,
         .choices = {{1, 2150}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .select = kSensSelect, .at = TARN_CAMERA(SensitivityUp, SensitivityUp), .report = ReportAs::Choice},
        {.setting = "BackLightComp", .caption = {kBacklightCaption, 233}, .kind = PageControl::Pair,
         .control = kBacklightOn, .control2 = kBacklightOff, .choices = kTarnOnOff,
         .select = kBacklightSelect, .at = TARN_SETTING(BackLightComp),
         .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CTarnFixedCamera2Dlg::ChoicesOf(const PageRow& row) const
{
    // The video row is 0 for 60 Hz, as the shutter lists' video type 0 (NTSC).
    return row.control == kFixed ? shuttertimes::Choices(VideoRow()) : row.choices;
}

void CTarnFixedCamera2Dlg::updateShutterControls(int mode)
{
    // The mode decides which list can be used; a setting the model switches off stays off.
    for (const PageRow& row : Rows()) {
        if (row.control == kFixed)
            EnableByRule(row, mode == kModeFixed);
        else if (row.control == kSens)
            EnableByRule(row, mode == kModeAes);
    }
}

void CTarnFixedCamera2Dlg::ArrangeGroups()
{
    if (SettingsArea())
        updateShutterControls(SettingsArea()->Tarn.ShutterMode);
}

void CTarnFixedCamera2Dlg::AfterChange(const PageRow& row, int value)
{
    if (row.control == kMode)
        updateShutterControls(value);
}

bool CTarnFixedCamera2Dlg::ReportLineApplies(const PageRow& row)
{
    const int mode = SettingsArea() ? SettingsArea()->Tarn.ShutterMode : 0;
    if (row.control == kFixed)
        return mode == kModeFixed;
    if (row.control == kSens)
        return mode == kModeAes;
    return true;
}

REGISTER_PAGE_CLASS(CTarnFixedCamera2Dlg);
