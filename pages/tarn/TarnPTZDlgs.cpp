#include "pages/tarn/TarnPTZDlgs.h"

#include "pages/PageFactory.h"
#include "platform/res/Resources.h"

namespace tarnptz {
CString PeriodText(int position)
{
    static constexpr int kNumbers[kPeriods] = {3, 4, 5, 10, 15, 20, 25, 30, 40, 50, 1, 2, 3, 4, 5, 10};
    constexpr UINT kSec = 881, kMin = 880;
    if (position < 0 || position >= kPeriods)
        return CString();
    CString s;
    s.Format("%d %s", kNumbers[position], LoadStringById(position < 10 ? kSec : kMin).c_str());
    return s;
}
} // namespace tarnptz

namespace {
using P1 = CTarnPTZ1Dlg;
using P2 = CTarnPTZ2Dlg;

constexpr int kLumo = 13;
// A Lumo has no custom tour.
bool customTour(const CSettingsPage& page) { return page.DeviceType() != kLumo; }
// "Canted" only on the Holm Z41 types.
bool canted(const CSettingsPage& page) { return page.DeviceType() == 17 || page.DeviceType() == 27; }

// The periods' rows have no choices of their own: their units come from the string table.
const PageRow kPtz1Rows[] = {
    {.setting = "AutoPanSpeed", .caption = {P1::kAutoPanCaption, 291}, .kind = PageControl::Slider,
     .control = P1::kAutoPan, .range = {1, 60}, .select = P1::kAutoPanSelect, .at = TARN_SETTING(AutoPanSpeed)},
    {.setting = "TourPeriod", .caption = {P1::kTourPeriodCaption, 2009}, .kind = PageControl::List,
     .control = P1::kTourPeriod, .select = P1::kTourPeriodSelect, .at = TARN_SETTING(TourPeriod),
     .report = ReportAs::Choice},
    {.setting = "PTZFixedSpeed", .caption = {P1::kFixedSpeedCaption, 293}, .kind = PageControl::Slider,
     .control = P1::kFixedSpeed, .range = {1, 15}, .select = P1::kFixedSpeedSelect, .at = TARN_SETTING(PTZFixedSpeed)},
    {.setting = "Inactivity", .caption = {P1::kInactivityCaption, 294}, .kind = PageControl::List,
     .control = P1::kInactivity, .choices = {{0, 295}, {1, 296}, {2, 297}},
     .select = P1::kInactivitySelect, .at = TARN_SETTING(Inactivity), .report = ReportAs::Choice},
    {.setting = "InactivityPeriod", .caption = {P1::kInactivityPeriodCaption, 298}, .kind = PageControl::List,
     .control = P1::kInactivityPeriod, .select = P1::kInactivityPeriodSelect, .at = TARN_SETTING(InactivityPeriod),
     .report = ReportAs::Choice},
    {.setting = "Swivex", .caption = {P1::kSwivexCaption, 299}, .kind = PageControl::Pair, .control = P1::kSwivexOn,
     .control2 = P1::kSwivexOff, .choices = kTarnOnOff,
     .select = P1::kSwivexSelect, .at = TARN_SETTING(Swivex), .report = ReportAs::Choice},
};

const PageRow kPtz2Rows[] = {
    {.setting = "CustomTourPeriod", .caption = {P2::kTourPeriodCaption, 2013}, .kind = PageControl::List,
     .control = P2::kTourPeriod, .select = P2::kTourPeriodSelect, .at = TARN_SETTING(CustomTourPeriod),
     .report = ReportAs::Choice, .shownWhen = {.test = customTour}},
    {.setting = "Orientation", .caption = {P2::kOrientationCaption, 2006}, .kind = PageControl::List,
     .control = P2::kOrientation, .choices = {{0, 2007}, {1, 2008}, {2, 2635, nullptr, canted}}, .select = P2::kOrientationSelect,
     .at = TARN_SETTING(Orientation), .report = ReportAs::Choice},
    {.setting = "FreezeFrame", .caption = {P2::kFreezeCaption, 2366}, .kind = PageControl::Pair,
     .control = P2::kFreezeOn, .control2 = P2::kFreezeOff, .choices = kTarnOnOff,
     .select = P2::kFreezeSelect, .at = TARN_SETTING(FreezeFrame), .report = ReportAs::Choice},
};
} // namespace

CTarnPTZPage::CTarnPTZPage(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    for (int p = 0; p < tarnptz::kPeriods; ++p)
        m_periodTexts.push_back(tarnptz::PeriodText(p).str());
    for (int p = 0; p < tarnptz::kPeriods; ++p)
        m_periods.push_back({p, 0, m_periodTexts[size_t(p)].c_str()});
}

const std::vector<PageChoice>& CTarnPTZPage::ChoicesOf(const PageRow& row) const
{
    return row.kind == PageControl::List && row.choices.empty() ? m_periods : CTarnPage::ChoicesOf(row);
}

CTarnPTZ1Dlg::CTarnPTZ1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPTZPage(parent, name, resourceId)
{
    // The "PTZ" group heading stands on a line of its own.
    static const PageDescriptor kPage = {.title = 127, .group = 126, .closesColumns = true,
                                         .head = ReportHead::GroupLine};
    SetRows(kPtz1Rows);
    SetDescriptor(kPage);
}

CTarnPTZ2Dlg::CTarnPTZ2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPTZPage(parent, name, resourceId)
{
    static const PageDescriptor kPage = {.title = 128, .head = ReportHead::TitleOnly, .tail = ReportTail::DetailClosed};
    SetRows(kPtz2Rows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CTarnPTZ1Dlg);
REGISTER_PAGE_CLASS(CTarnPTZ2Dlg);
