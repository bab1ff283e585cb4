#include "pages/tarn/TarnCamera2Dlg.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <string>

namespace {
// The value is the denominator of the exposure time; the first six are slow shutters, exposures
// of several field times.
constexpr int k60Hz[CTarnCamera2Dlg::kShutterPositions] = {1,   2,   4,   8,   15,   30,   60,   90,   100,  125,  180,
                                                           250, 350, 500, 1000, 1500, 2000, 3000, 4000, 6000, 10000, 0};
constexpr int k50Hz[CTarnCamera2Dlg::kShutterPositions] = {1,   2,   3,   6,    12,   25,   50,   75,   100,  120,  150,
                                                           215, 300, 425, 1000, 1250, 1750, 2500, 3500, 6000, 10000, 0};
constexpr const char* k60HzSlow[CTarnCamera2Dlg::kSlowShutterPositions] = {"60x", "30x", "15x", "7.5x", "4x", "2x"};
constexpr const char* k50HzSlow[CTarnCamera2Dlg::kSlowShutterPositions] = {"50x", "25x", "16.7x", "8.3x", "4x", "2x"};
// The slowest automatic shutter offers the four shortest slow shutters, shortest first.
constexpr int kSlowestChoices = 4;

constexpr int kDelayStep = 2;  // a fixed camera's line-lock delay moves in steps of 2
constexpr int kDelayPositions = 180;

bool fixedCamera(const CSettingsPage& page) { return static_cast<const CTarnPage&>(page).FixedCamera(); }
int delayOfPosition(const CSettingsPage& page, int position) { return fixedCamera(page) ? kDelayStep * position : position; }
int positionOfDelay(const CSettingsPage& page, int value) { return fixedCamera(page) ? value / kDelayStep : value; }

// Rows in report order.
const PageRow kRows[] = {
    // "Line Lock" (0) comes first, though its text id is the higher one. The entry enables the
    // caption too.
    {.setting = "SyncMode", .caption = {CTarnCamera2Dlg::kSyncCaption, 220}, .kind = PageControl::List,
     .control = CTarnCamera2Dlg::kSync, .choices = {{0, 222}, {1, 221}},
     .select = CTarnCamera2Dlg::kSyncSelect, .at = TARN_SETTING(SyncMode), .report = ReportAs::Choice,
     .extras = {CTarnCamera2Dlg::kSyncCaption}},
    {.setting = "LineLockDelay", .caption = {CTarnCamera2Dlg::kDelayCaption, 223}, .kind = PageControl::Slider,
     .control = CTarnCamera2Dlg::kDelay, .range = {0, 359}, .select = CTarnCamera2Dlg::kDelaySelect,
     .at = TARN_SETTING(LineLockDelay), .valueOfPosition = delayOfPosition, .positionOfValue = positionOfDelay,
     .extras = {CTarnCamera2Dlg::kDelayCaption}},
    {.setting = "ShutterMode", .caption = {CTarnCamera2Dlg::kShutterModeCaption, 2386}, .kind = PageControl::List,
     .control = CTarnCamera2Dlg::kShutterMode, .choices = {{3, 2387}, {0, kOffTextId}},
     .select = CTarnCamera2Dlg::kShutterModeSelect, .at = TARN_SETTING(ShutterMode), .report = ReportAs::Choice},
    // The items come from ChoicesOf (by video standard).
    {.setting = "Shutter", .caption = {CTarnCamera2Dlg::kShutterCaption, 224}, .kind = PageControl::List,
     .control = CTarnCamera2Dlg::kShutter, .select = CTarnCamera2Dlg::kShutterSelect, .at = TARN_SETTING(Shutter),
     .report = ReportAs::Choice},
    {.setting = "AutoSlowShutterMin", .caption = {CTarnCamera2Dlg::kSlowShutterCaption, 2367},
     .kind = PageControl::List, .control = CTarnCamera2Dlg::kSlowShutter,
     .select = CTarnCamera2Dlg::kSlowShutterSelect, .at = TARN_SETTING(AutoSlowShutterMin),
     .report = ReportAs::Choice},
    {.setting = "BackLightComp", .caption = {CTarnCamera2Dlg::kBacklightCaption, 233}, .kind = PageControl::Pair,
     .control = CTarnCamera2Dlg::kBacklightOn, .control2 = CTarnCamera2Dlg::kBacklightOff,
     .choices = kTarnOnOff, .select = CTarnCamera2Dlg::kBacklightSelect,
     .at = TARN_SETTING(BackLightComp), .report = ReportAs::Choice},
};
// No group heading: the first camera page writes it.
const PageDescriptor kPage = {.title = 122, .closesColumns = true, .head = ReportHead::TitleOnly,
                              .tail = ReportTail::DetailClosed};
} // namespace

const int (&CTarnCamera2Dlg::ShutterTable(int videoRow))[kShutterPositions] { return videoRow == 0 ? k60Hz : k50Hz; }

CTarnCamera2Dlg::CTarnCamera2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    SetRows(kRows);
    SetDescriptor(kPage);
}

BOOL CTarnCamera2Dlg::OnInitDialog()
{
    // The lists of this window hold the standard of now; a change of standard while it is shown
    // reaches them at the next showing.
    m_nVideoRow = VideoRow();
    return CTarnPage::OnInitDialog();
}

const std::vector<PageChoice>& CTarnCamera2Dlg::ChoicesOf(const PageRow& row) const
{
    if (row.control != kShutter && row.control != kSlowShutter)
        return row.choices;
    const int videoRow = listRow();
    if (m_nBuiltRow != videoRow) {
        m_nBuiltRow = videoRow;
        const int(&table)[kShutterPositions] = ShutterTable(videoRow);
        const char* const* slow = videoRow == 0 ? k60HzSlow : k50HzSlow;
        const bool color18x = Session() && Session()->IsTarnColor18x();
        m_shutter.clear();
        for (int p = color18x ? kSlowShutterPositions : 0; p < kShutterPositions - 1; ++p) {
            PageChoice c{table[p], 0, p < kSlowShutterPositions ? slow[p] : nullptr};
            m_shutter.push_back(c);
        }
        // "1/N" texts live as long as the page: the choices keep pointers to them.
        static std::vector<std::string> fractions[2];
        if (fractions[videoRow].empty())
            for (int p = kSlowShutterPositions; p < kShutterPositions - 1; ++p)
                fractions[videoRow].push_back("1/" + std::to_string(table[p]));
        for (PageChoice& c : m_shutter)
            if (!c.text)
                for (int p = kSlowShutterPositions; p < kShutterPositions - 1; ++p)
                    if (table[p] == c.value)
                        c.text = fractions[videoRow][size_t(p - kSlowShutterPositions)].c_str();
        m_slowShutter.clear();
        for (int p = kSlowShutterPositions - 1; p >= kSlowShutterPositions - kSlowestChoices; --p)
            m_slowShutter.push_back({table[p], 0, slow[p]});
    }
    return row.control == kShutter ? m_shutter : m_slowShutter;
}

void CTarnCamera2Dlg::BindOtherControls()
{
    if (!FixedCamera())
        return;
    if (CSliderEditWrapper* w = Slider(kDelay); w && w->Ctrl()) {
        w->SetRange(0, kDelayPositions - 1);
        NumberSlider(kDelay, kDelayPositions, delayOfPosition);
    }
}

REGISTER_PAGE_CLASS(CTarnCamera2Dlg);
