/*
 * Describes the dome's two PTZ settings pages as static row tables and supplies the period texts
 * they share. The registrations at the end join each table and its descriptor to a page class on a
 * common base. That base builds the period choices once, when a page is constructed, and hands
 * them out for list rows that bring none. Such a row stores the position in the list and not a
 * duration, so the order of the periods is part of the stored value.
 */
#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "pages/engine/TablePage.h"
#include "platform/res/Resources.h"

namespace tarnptz {
CString PeriodText(int position)
{
    // Positions 0 to 9 are seconds and 10 to 15 are minutes, which is why 3, 4, 5 and 10 appear
    // twice. Reordering the numbers would give values already stored another meaning.
    static constexpr int kNumbers[kPeriods] = {3, 4, 5, 10, 15, 20, 25, 30, 40, 50, 1, 2, 3, 4, 5, 10};
    constexpr UINT kSec = IDS_SEC, kMin = IDS_MIN;
    // Tested before the array is indexed: -1 or 16 gives an empty text instead of a read outside
    // kNumbers.
    if (position < 0 || position >= kPeriods)
        return CString();
    CString s;
    // Position 9 gives 50 with the seconds unit, position 10 gives 1 with the minutes unit. The 10
    // here must move with the first minute entry of kNumbers.
    s.Format("%d %s", kNumbers[position], LoadStringById(position < 10 ? kSec : kMin).c_str());
    return s;
}
} // namespace tarnptz

namespace {
// The PTZ pages' base: a list row without choices of its own lists the periods.
class CTarnPTZPage : public CTarnPage
{
public:
    CTarnPTZPage(CWnd* parent, const std::string& name, int resourceId) : CTarnPage(parent, name, resourceId)
    {
        // All texts are stored before the second loop takes pointers to them. In a single loop, a
        // growing vector could move its strings and leave earlier choices pointing at freed
        // characters.
        for (int p = 0; p < tarnptz::kPeriods; ++p)
            m_periodTexts.push_back(tarnptz::PeriodText(p).str());
        for (int p = 0; p < tarnptz::kPeriods; ++p)
            m_periods.push_back({p, 0, m_periodTexts[size_t(p)].c_str()});
    }
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override
    {
        // Only a List row with an empty choice table gets the periods; Inactivity, a list with
        // three choices of its own, goes to the base. Both branches give a reference, so the
        // result lives no longer than its owner.
        return row.kind == PageControl::List && row.choices.empty() ? m_periods : CTarnPage::ChoicesOf(row);
    }

private:
    // Owns the characters that m_periods points into, so it must stay unchanged once the
    // constructor has run.
    std::vector<std::string> m_periodTexts;
    std::vector<PageChoice> m_periods;
};

constexpr int kLumo = 13;
// A Lumo has no custom tour.
bool customTour(const CSettingsPage& page) { return page.DeviceType() != kLumo; }
// "Canted" only on the Holm Z41 types.
bool canted(const CSettingsPage& page) { return page.DeviceType() == 17 || page.DeviceType() == 27; }

// The periods' rows have no choices of their own: their units come from the string table.
const PageRow kPtz1Rows[] = {
    {.caption = {IDC_TARN_AUTO_PAN_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_AUTO_PAN,
     .range = {1, 60}, .select = IDC_TARN_AUTO_PAN_SELECT, .at = TARN_SETTING(AutoPanSpeed)},
    {.caption = {IDC_TARN_PTZ1_TOUR_PERIOD_CAPTION, IDS_STANDARD_TOUR_PERIOD}, .kind = PageControl::List,
     .control = IDC_TARN_PTZ1_TOUR_PERIOD, .select = IDC_TARN_PTZ1_TOUR_PERIOD_SELECT, .at = TARN_SETTING(TourPeriod),
     .report = ReportAs::Choice},
    {.caption = {IDC_TARN_FIXED_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_FIXED_SPEED,
     .range = {1, 15}, .select = IDC_TARN_FIXED_SPEED_SELECT, .at = TARN_SETTING(PTZFixedSpeed)},
    {.caption = {IDC_TARN_INACTIVITY_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_INACTIVITY,
     .choices = {{0, IDS_OFF_8}, {1, IDS_SCENE_1}, {2, IDS_PREVIOUS_AUX}}, .select = IDC_TARN_INACTIVITY_SELECT,
     .at = TARN_SETTING(Inactivity), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_INACTIVITY_PERIOD_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_INACTIVITY_PERIOD,
     .select = IDC_TARN_INACTIVITY_PERIOD_SELECT, .at = TARN_SETTING(InactivityPeriod), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_SWIVEX_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_SWIVEX_ON,
     .control2 = IDC_TARN_SWIVEX_OFF, .choices = kTarnOnOff, .select = IDC_TARN_SWIVEX_SELECT,
     .at = TARN_SETTING(Swivex), .report = ReportAs::Choice},
};

// Model differences work at two levels: shownWhen drops the whole custom tour row, while the test
// on choice 2 removes just that orientation and leaves the row in place.
const PageRow kPtz2Rows[] = {
    {.caption = {IDC_TARN_PTZ2_TOUR_PERIOD_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_PTZ2_TOUR_PERIOD,
     .select = IDC_TARN_PTZ2_TOUR_PERIOD_SELECT, .at = TARN_SETTING(CustomTourPeriod), .report = ReportAs::Choice,
     .shownWhen = {.test = customTour}},
    {.caption = {IDC_TARN_ORIENTATION_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_ORIENTATION,
     .choices = {{0, IDS_NORMAL_3}, {1, IDS_INVERTED}, {2, IDS_CANTED, nullptr, canted}},
     .select = IDC_TARN_ORIENTATION_SELECT, .at = TARN_SETTING(Orientation), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_FREEZE_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_FREEZE_ON,
     .control2 = IDC_TARN_FREEZE_OFF, .choices = kTarnOnOff, .select = IDC_TARN_FREEZE_SELECT,
     .at = TARN_SETTING(FreezeFrame), .report = ReportAs::Choice},
};
// The "PTZ" group heading stands on a line of its own.
const PageDescriptor kPtz1 = {.title = IDS_SETTING_GROUP_1_7, .group = IDS_PTZ_2, .closesColumns = true,
                              .head = ReportHead::GroupLine};
const PageDescriptor kPtz2 = {.title = IDS_SETTING_GROUP_2_7, .head = ReportHead::TitleOnly,
                              .tail = ReportTail::DetailClosed};
} // namespace

// Both pages need CTarnPTZPage as their base, because their period rows leave the choices empty
// and CTarnPage does not fill them in.
REGISTER_TABLE_PAGE(CTarnPTZ1Dlg, CTarnPTZPage, IDD_TARN_PTZ_OPTION_PAGES_299, kPtz1, kPtz1Rows);
REGISTER_TABLE_PAGE(CTarnPTZ2Dlg, CTarnPTZPage, IDD_TARN_PTZ_OPTION_PAGES_302, kPtz2, kPtz2Rows);
