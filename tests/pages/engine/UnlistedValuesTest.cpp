// Every family's pages against a stored value no item stands for (a value from a file or another
// device): for every list and pair row of every registered page of the family, offline, the page
// shows the value as its number (a list: one more item, marked as no choice of the device; a pair:
// neither button), the report prints the same number wherever it words the row's value, and
// neither showing nor reporting changes what the configuration holds.
#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "pages/calyx/CalyxAGCDlg.h"
#include "pages/calyx/CalyxPage.h"
#include "pages/zephra/DomePage.h"
#include "pages/engine/SettingsPage.h"
#include "pages/fixed/FixedCameraPage.h"
#include "pages/camplatform/CameraQuarnShutter.h"
#include "pages/camplatform/PlatformPage.h"
#include "pages/tarn/TarnPolicy.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <memory>
#include <string>

using namespace pagerig;

namespace {

// No list of any page holds it: not a code, a time, a rate or a position of any of them.
constexpr int kUnlisted = 7919;

void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

enum class Family
{
    Dome,
    Tarn,
    Calyx,
    Platform,
    Fixed,
};

bool ofFamily(CSettingsPage& page, Family family)
{
    switch (family) {
    case Family::Dome: return dynamic_cast<CDomePage*>(&page) != nullptr;
    case Family::Tarn: return dynamic_cast<CTarnPage*>(&page) != nullptr;
    case Family::Calyx: return dynamic_cast<CCalyxPage*>(&page) != nullptr;
    case Family::Platform: return dynamic_cast<CPlatformPage*>(&page) != nullptr;
    case Family::Fixed: return dynamic_cast<CFixedCameraPage*>(&page) != nullptr;
    }
    return false;
}

// One offline configuration of a family: device type, model and its product in the model table.
struct Config
{
    int type;
    const char* model;
    const char* product;
    int videoType;
};

class UnlistedValues : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        SetMissingControlHandler(failOnMissingControl);
    }
    void TearDown() override
    {
        SetMissingControlHandler(nullptr);
        OfflineRig::TearDown();
    }

    void use(const Config& s)
    {
        UseModelRows((std::string("INSERT INTO Model VALUES ('u', '") + s.product + "', '" + s.model +
                      "', '', 'TCam', 0, 1);")
                         .c_str());
        SetOffline(s.type, s.model, s.videoType);
    }

    std::string report(CSettingsPage& page)
    {
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view, true));
        return Markup(view);
    }

    // The report with the row holding value.
    std::string reportWith(CSettingsPage& page, std::int32_t& field, int value)
    {
        field = value;
        return report(page);
    }

    // Checks every list and pair row of every page of the family under one configuration; returns
    // how many rows were checked.
    int checkFamily(Family family, const Config& setup)
    {
        use(setup);
        int rows = 0;
        for (const PageClassEntry& entry : ProgramPageClasses().Classes()) {
            std::unique_ptr<ZRV_AbstractPage> made(entry.create(&host, "Mode 1 (Page)", entry.templateId));
            auto* page = dynamic_cast<CSettingsPage*>(made.get());
            if (!page || !ofFamily(*page, family))
                continue;
            if (!Show(*page, UINT(entry.templateId), host)) {
                ADD_FAILURE() << entry.className << " has no window";
                continue;
            }
            for (const PageRow& row : page->Rows())
                if (checkRow(*page, entry.className, row))
                    ++rows;
        }
        return rows;
    }

    bool checkRow(CSettingsPage& page, const std::string& className, const PageRow& row)
    {
        if (row.kind != PageControl::List && row.kind != PageControl::Pair)
            return false;
        std::int32_t* field = page.FieldOf(row);
        const std::vector<PageChoice> choices = page.ChoicesOf(row);
        if (!field || choices.empty() || page.ChoicePosition(row, kUnlisted) >= 0)
            return false;
        const std::string where = className + " row " + (row.setting ? row.setting : "?") + " (control " +
                                  std::to_string(row.control) + ")";
        const int stored = *field;
        const std::string number = std::to_string(kUnlisted);

        // The report words the row's value when two choices give two reports.
        const std::string first = reportWith(page, *field, choices[0].value);
        const std::string second = choices.size() > 1 ? reportWith(page, *field, choices[1].value) : first;
        *field = kUnlisted;
        const std::string unlisted = report(page);
        if (first != second)
            EXPECT_NE(unlisted.find("$t" + number + "$n"), std::string::npos)
                << where << ": the report words the value, so it prints the number\n" << unlisted;
        EXPECT_EQ(page.ChoiceText(row, kUnlisted), CString(number.c_str())) << where;

        page.UpdateControlLayout();
        if (IsShown(page, row.control)) {
            if (row.kind == PageControl::List) {
                EXPECT_EQ(pagetests::ListText(page, row.control), number + " (not a choice)") << where;
                EXPECT_EQ(pagetests::ListCount(page, row.control), int(page.ChoicesOf(row).size()) + 1) << where;
            } else {
                EXPECT_EQ(pagetests::Checked(page, row.control), 0) << where;
                EXPECT_EQ(pagetests::Checked(page, row.control2), 0) << where;
            }
        }
        EXPECT_EQ(*field, kUnlisted) << where << ": showing and reporting change nothing";
        EXPECT_FALSE(session.IsOfflineModified()) << where;

        // A choice replaces the value and the extra item goes.
        *field = choices[0].value;
        page.UpdateControlLayout();
        if (row.kind == PageControl::List && IsShown(page, row.control))
            EXPECT_EQ(pagetests::ListCount(page, row.control), int(page.ChoicesOf(row).size())) << where;
        *field = stored;
        page.UpdateControlLayout();
        return true;
    }
};

TEST_F(UnlistedValues, DomePagesShowAndReportTheNumber)
{
    EXPECT_GT(checkFamily(Family::Dome, {1, "ZD1", "Dome", 1}), 10);
}

TEST_F(UnlistedValues, TarnPagesShowAndReportTheNumber)
{
    for (const Config& s : {Config{3, "Tn_26DN", "Tarn", 1}, Config{3, "Tn_500_FIXED_DN", "Tarn", 0},
                           Config{23, "Holm_Z17_36X_E_320", "HolmZ17", 1}})
        EXPECT_GT(checkFamily(Family::Tarn, s), 10) << s.model;
}

TEST_F(UnlistedValues, CalyxPagesShowAndReportTheNumber)
{
    for (const Config& s : {Config{4, "KRM147X", "Calyx", 1}, Config{4, "KRM134X", "Calyx", 0}})
        EXPECT_GT(checkFamily(Family::Calyx, s), 10) << s.model;
}

TEST_F(UnlistedValues, PlatformPagesShowAndReportTheNumber)
{
    for (const Config& s : {Config{9, "KRM0495", "Vantor QJ", 1}, Config{9, "RUX-5086", "Vantor QJ", 1},
                           Config{8, "KRM0600", "Calyx PX", 1}})
        EXPECT_GT(checkFamily(Family::Platform, s), 10) << s.model;
}

TEST_F(UnlistedValues, FixedCameraPagesShowAndReportTheNumber)
{
    for (const Config& s : {Config{2, "KRM0495", "Vantor QJ", 1}, Config{9, "RUX-5085", "Vantor QJ", 0}})
        EXPECT_GT(checkFamily(Family::Fixed, s), 10) << s.model;
}

// The two shutter pages built from one text show one text for one stored time: a time of the
// standard as "1/N", a time of the other standard (a PAL camera holding 1/60) as its number.
TEST_F(UnlistedValues, PlatformAndCalyxShutterPagesShowTheSameTextForAStoredTime)
{
    struct Case
    {
        int videoType;
        int time;
        const char* shown;
    };
    for (const Case c : {Case{1, 60, "60 (not a choice)"}, Case{1, 50, "1/50"}, Case{0, 60, "1/60"},
                         Case{0, 50, "50 (not a choice)"}, Case{1, 250, "1/250"}}) {
        use({4, "KRM147X", "Calyx", c.videoType});
        image.SettingsArea(false).CalyxFamily.Calyx.DefaultShutter = c.time;
        image.SettingsArea(false).CalyxFamily.Calyx.Shutter = 1;
        CCalyxAGCDlg calyx(&host, "Exposure");
        ASSERT_TRUE(Show(calyx, CCalyxAGCDlg::kTemplate, host));
        const std::string calyxShown = pagetests::ListText(calyx, IDC_CALYX_DEFAULT);

        use({9, "KRM0495", "Vantor QJ", c.videoType});
        CCameraQuarnShutter platform(&host, "Mode 1 (Shutter)");
        const int mode = platform.ModeIndex();
        image.SettingsArea(false).Camera.Mode[mode].DefaultShutter = c.time;
        image.SettingsArea(false).Camera.Mode[mode].Shutter = 1;
        ASSERT_TRUE(Show(platform, CCameraQuarnShutter::kTemplate, host));
        const std::string platformShown = pagetests::ListText(platform, IDC_PLATFORM_DEFAULT);

        EXPECT_EQ(calyxShown, c.shown) << c.time << " on standard " << c.videoType;
        EXPECT_EQ(platformShown, calyxShown) << c.time << " on standard " << c.videoType;
        // Both reports print what their page shows: the item's text or the number.
        const std::string printed = calyxShown.rfind("1/", 0) == 0 ? calyxShown : std::to_string(c.time);
        EXPECT_NE(report(platform).find("$r(425)$t" + printed + "$n"), std::string::npos) << report(platform);
        EXPECT_NE(report(calyx).find("$r(2147)$t" + printed + "$n"), std::string::npos) << report(calyx);
    }
}

} // namespace
