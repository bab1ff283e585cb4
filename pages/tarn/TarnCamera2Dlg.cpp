#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

namespace {
// Items an 18x colour model's shutter list leaves out (the slow shutters).
constexpr int kSlowShutterPositions = 6;
// The shutters of a video row (0: 60 Hz, 1: 50 Hz) in list order: the value is the denominator of
// the exposure time; the first six are slow shutters, exposures of several field times.
const std::vector<PageChoice> kShutters[2] = {
    {{1, 0, "60x"}, {2, 0, "30x"}, {4, 0, "15x"}, {8, 0, "7.5x"}, {15, 0, "4x"}, {30, 0, "2x"}, {60, 0, "1/60"},
     {90, 0, "1/90"}, {100, 0, "1/100"}, {125, 0, "1/125"}, {180, 0, "1/180"}, {250, 0, "1/250"},
     {350, 0, "1/350"}, {500, 0, "1/500"}, {1000, 0, "1/1000"}, {1500, 0, "1/1500"}, {2000, 0, "1/2000"},
     {3000, 0, "1/3000"}, {4000, 0, "1/4000"}, {6000, 0, "1/6000"}, {10000, 0, "1/10000"}},
    {{1, 0, "50x"}, {2, 0, "25x"}, {3, 0, "16.7x"}, {6, 0, "8.3x"}, {12, 0, "4x"}, {25, 0, "2x"}, {50, 0, "1/50"},
     {75, 0, "1/75"}, {100, 0, "1/100"}, {120, 0, "1/120"}, {150, 0, "1/150"}, {215, 0, "1/215"},
     {300, 0, "1/300"}, {425, 0, "1/425"}, {1000, 0, "1/1000"}, {1250, 0, "1/1250"}, {1750, 0, "1/1750"},
     {2500, 0, "1/2500"}, {3500, 0, "1/3500"}, {6000, 0, "1/6000"}, {10000, 0, "1/10000"}},
};
// An 18x colour model has none of the slow shutters.
const std::vector<PageChoice> kFastShutters[2] = {
    {kShutters[0].begin() + kSlowShutterPositions, kShutters[0].end()},
    {kShutters[1].begin() + kSlowShutterPositions, kShutters[1].end()},
};
// The slowest automatic shutter offers the four shortest slow shutters, shortest first.
const std::vector<PageChoice> kSlowest[2] = {
    {{30, 0, "2x"}, {15, 0, "4x"}, {8, 0, "7.5x"}, {4, 0, "15x"}},
    {{25, 0, "2x"}, {12, 0, "4x"}, {6, 0, "8.3x"}, {3, 0, "16.7x"}},
};
// The lists of the video standard the open window was shown with (the report: the view's standard
// of now).
const std::vector<PageChoice>& shutters(const CSettingsPage& page)
{
    const int row = static_cast<const CTarnCamera2Dlg&>(page).ListRow();
    return page.Caps().tarnColor18x ? kFastShutters[row] : kShutters[row];
}
const std::vector<PageChoice>& slowest(const CSettingsPage& page)
{
    return kSlowest[static_cast<const CTarnCamera2Dlg&>(page).ListRow()];
}

constexpr int kDelayStep = 2;  // a fixed camera's line-lock delay moves in steps of 2
constexpr int kDelayPositions = 180;

int delayOfPosition(const CSettingsPage& page, int position)
{
    return TarnFixedCamera(page) ? kDelayStep * position : position;
}
int positionOfDelay(const CSettingsPage& page, int value) { return TarnFixedCamera(page) ? value / kDelayStep : value; }

// Rows in report order.
const PageRow kRows[] = {
    // "Line Lock" (0) comes first, though its text id is the higher one. The entry enables the
    // caption too.
    {.caption = {IDC_TARN_SYNC_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_SYNC,
     .choices = {{0, IDS_LINE_LOCK_3}, {1, IDS_INTERNAL_2}}, .select = IDC_TARN_SYNC_SELECT,
     .at = TARN_SETTING(SyncMode), .report = ReportAs::Choice, .extras = {IDC_TARN_SYNC_CAPTION}},
    {.caption = {IDC_TARN_DELAY_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_DELAY, .range = {0, 359},
     .select = IDC_TARN_DELAY_SELECT, .at = TARN_SETTING(LineLockDelay), .valueOfPosition = delayOfPosition,
     .positionOfValue = positionOfDelay, .extras = {IDC_TARN_DELAY_CAPTION}},
    {.caption = {IDC_TARN_SHUTTER_MODE_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_SHUTTER_MODE,
     .choices = {{3, IDS_AUTO_SENSUP}, {0, kOffTextId}}, .select = IDC_TARN_SHUTTER_MODE_SELECT,
     .at = TARN_SETTING(ShutterMode), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_SHUTTER_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_SHUTTER,
     .select = IDC_TARN_SHUTTER_SELECT, .at = TARN_SETTING(Shutter), .report = ReportAs::Choice, .choicesOf = shutters},
    {.caption = {IDC_TARN_SLOW_SHUTTER_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_SLOW_SHUTTER,
     .select = IDC_TARN_SLOW_SHUTTER_SELECT, .at = TARN_SETTING(AutoSlowShutterMin), .report = ReportAs::Choice,
     .choicesOf = slowest},
    {.caption = {IDC_TARN_CAMERA2_BACKLIGHT_CAPTION}, .kind = PageControl::Pair,
     .control = IDC_TARN_CAMERA2_BACKLIGHT_ON, .control2 = IDC_TARN_CAMERA2_BACKLIGHT_OFF, .choices = kTarnOnOff,
     .select = IDC_TARN_CAMERA2_BACKLIGHT_SELECT, .at = TARN_SETTING(BackLightComp), .report = ReportAs::Choice},
};
// No group heading: the first camera page writes it.
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_2, .closesColumns = true, .head = ReportHead::TitleOnly,
                              .tail = ReportTail::DetailClosed};
} // namespace

CTarnCamera2Dlg::CTarnCamera2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId, kRows, kPage)
{
}

BOOL CTarnCamera2Dlg::OnInitDialog()
{
    // The lists of this window hold the standard of now; a change of standard while it is shown
    // reaches them at the next showing.
    m_nVideoRow = VideoRow();
    return CTarnPage::OnInitDialog();
}

void CTarnCamera2Dlg::BindOtherControls()
{
    if (!FixedCamera())
        return;
    if (CSliderEditWrapper* w = Slider(IDC_TARN_DELAY); w && w->Ctrl()) {
        w->SetRange(0, kDelayPositions - 1);
        NumberSlider(IDC_TARN_DELAY, kDelayPositions, delayOfPosition);
    }
}

REGISTER_PAGE_CLASS(CTarnCamera2Dlg);
