#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kNtsc[CDomeCamera2Dlg::kShutterPositions] = {0,   1,   2,   4,    8,    15,   30,   60,   90,   100,  125,
                                                           180, 250, 350, 500,  1000, 1500, 2000, 3000, 4000, 6000, 10000};
constexpr int kPal[CDomeCamera2Dlg::kShutterPositions] = {0,   1,   2,   3,   6,    12,   25,   50,   75,   100,  120,
                                                          150, 215, 300, 425, 1000, 1250, 1750, 2500, 3500, 6000, 10000};
constexpr UINT kAutoText = IDS_AUTO_9;

// The shutter list of the view's video standard: "Auto" (0), then "1/N" for N.
const std::vector<PageChoice>& shutters(const CSettingsPage& page)
{
    static thread_local const std::array<std::vector<PageChoice>, 2> lists = [] {
        // The thread's own lists (the pages' thread), built at its first use; the texts are complete
        // before the choices point into them.
        static thread_local std::array<std::vector<std::string>, 2> texts;
        std::array<std::vector<PageChoice>, 2> out;
        for (int pal = 0; pal < 2; ++pal) {
            const int(&times)[CDomeCamera2Dlg::kShutterPositions] = pal ? kPal : kNtsc;
            for (int p = 1; p < CDomeCamera2Dlg::kShutterPositions; ++p)
                texts[pal].push_back("1/" + std::to_string(times[p]));
            out[pal].push_back({0, kAutoText});
            for (int p = 1; p < CDomeCamera2Dlg::kShutterPositions; ++p)
                out[pal].push_back({times[p], 0, texts[pal][size_t(p - 1)].c_str()});
        }
        return out;
    }();
    return lists[static_cast<const CDomeCamera2Dlg&>(page).Pal() ? 1 : 0];
}

// The threshold slider: position p stands for 15 + 5p IRE; a threshold below 15 shows at 0.
constexpr int kThresholdBase = 15, kThresholdStep = 5, kThresholdPositions = 9;
int thresholdOfPosition(const CSettingsPage&, int position) { return kThresholdBase + kThresholdStep * position; }
int positionOfThreshold(const CSettingsPage&, int value)
{
    return value < kThresholdBase ? 0 : std::min((value - kThresholdBase) / kThresholdStep, kThresholdPositions - 1);
}

// No group heading: the first camera page writes it.
const PageDescriptor kPage{.title = IDS_SETTING_GROUP_2_2, .closesColumns = true, .head = ReportHead::TitleOnly,
                           .tail = ReportTail::DetailClosed};

} // namespace

const int (&CDomeCamera2Dlg::ShutterTable(bool pal))[kShutterPositions] { return pal ? kPal : kNtsc; }

CDomeCamera2Dlg::CDomeCamera2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_SHUTTER_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_SHUTTER,
         .select = IDC_ZEPHRA_SHUTTER_SELECT, .at = DOME_SETTING(Shutter), .report = ReportAs::Choice,
         .choicesOf = shutters},
        DOME_LIST(NIGHT_MODE, NightMode, {0, IDS_OFF_7}, {1, IDS_ON_2}, {2, IDS_AUTO_3}),
        DOME_SLIDER(THRESHOLD, NightModeThreshold, 0, kThresholdPositions - 1, .valueOfPosition = thresholdOfPosition,
                    .positionOfValue = positionOfThreshold, .boxNumber = thresholdOfPosition),
        DOME_PAIR(COLOR, NightModeColor),
        DOME_PAIR(STABILIZATION, Stabilization),
        DOME_PAIR(BACKLIGHT, BackLightComp),
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}


bool CDomeCamera2Dlg::coupleShutter()
{
    const PageRow* shutter = RowOfRecord(zephra::Key::Shutter);
    std::int32_t* field = shutter ? FieldOf(*shutter) : nullptr;
    if (!field)
        return true;
    const int value = ShutterTable(Pal())[kBacklightShutterPosition];
    if (ChoiceIndex(*shutter, *field) == kBacklightShutterPosition)
        return true;
    const int previous = *field;
    *field = value;
    ShowValue(*shutter);
    if (Online() && !Policy().Upload(*this, *shutter->at, value)) {
        *field = previous;
        ShowValue(*shutter);
        return false;
    }
    return true;
}

bool CDomeCamera2Dlg::UploadRow(const PageRow& row, int value)
{
    // Online the shutter goes first, then the backlight compensation, whatever the dome says to
    // the shutter.
    if (IsRowOf(row, zephra::Key::BackLightComp) && value != 0)
        coupleShutter();
    return CSettingsPage::UploadRow(row, value);
}

void CDomeCamera2Dlg::AfterChange(const PageRow& row, int value)
{
    // Offline the coupling changes only the configuration (online UploadRow did it).
    if (!Online() && IsRowOf(row, zephra::Key::BackLightComp) && value != 0)
        coupleShutter();
}

REGISTER_PAGE_CLASS(CDomeCamera2Dlg);
