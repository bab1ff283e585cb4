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
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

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

    // The item of an unlisted value stands neither first nor last of a list of two or more choices,
    // where Up or Down would not leave it.
    static void expectBetweenChoices(CSettingsPage& page, const PageRow& row, const std::string& where)
    {
        const int count = pagetests::ListCount(page, row.control);
        if (count < 3)
            return;
        auto* list = pagetests::Control<CKLTComboBox>(page, row.control);
        ASSERT_NE(list, nullptr) << where;
        EXPECT_GT(list->currentIndex(), 0) << where << ": the item stands first";
        EXPECT_LT(list->currentIndex(), count - 1) << where << ": the item stands last";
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
                // Where the page has no room to widen the list, the item shows the number alone.
                const std::string shown = pagetests::ListText(page, row.control);
                EXPECT_TRUE(shown == number + " (not a choice)" || shown == number) << where << ": " << shown;
                EXPECT_EQ(pagetests::ListCount(page, row.control), int(page.ChoicesOf(row).size()) + 1) << where;
                expectBetweenChoices(page, row, where);
                // A value below every choice likewise.
                if (page.ChoicePosition(row, -kUnlisted) < 0) {
                    *field = -kUnlisted;
                    page.UpdateControlLayout();
                    const std::string below = pagetests::ListText(page, row.control);
                    EXPECT_TRUE(below == "-" + number + " (not a choice)" || below == "-" + number) << where << ": " << below;
                    expectBetweenChoices(page, row, where + " (below every choice)");
                    *field = kUnlisted;
                    page.UpdateControlLayout();
                }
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

// Up and Down on the item of a stored value no choice stands for, over values below every choice,
// among the choices and above every choice: each key leaves the item for the neighbouring choice,
// which the configuration then holds, and the item goes. (Up and Down move one item in a closed
// list and stop at its ends, so the item never stands at an end of a list of two or more choices;
// beside a single choice the key toward the end moves to the choice too.)
TEST_F(UnlistedValues, UpAndDownEachLeaveTheItemOfAValueNoChoiceStandsFor)
{
    struct Case
    {
        Config config;
        const char* pageClass;
        const char* pageName;
        UINT control;
        int stored;
        int afterUp;
        int afterDown;
        // A setting of the page that holds enabledAs for the list to be shown and enabled (an AES
        // shutter, the first physical line or a thermal alarm as an option's type).
        const char* enabledBy = nullptr;
        int enabledAs = 1;
    };
    const Config dome{1, "ZD1", "Dome", 1}, tarn{3, "Tn_26DN", "Tarn", 1}, calyx{4, "KRM147X", "Calyx", 1},
        quarn{9, "KRM0495", "Vantor QJ", 1}, holmZ17{23, "Holm_Z17_36X_E_320", "HolmZ17", 1};
    const char* const display = "CDomeDisplay1Dlg";
    const char* const displayName = "Display Setting Group 1";
    const Case cases[] = {
        // Above every choice: before the last choice.
        {dome, display, displayName, IDC_ZEPHRA_TITLE, 7, 1, 2},              // Off 0, On 1, Momentary 2
        {dome, display, displayName, IDC_ZEPHRA_LANGUAGE, 30, 22, 21},        // ... Portuguese 22, Polish 21
        {quarn, "CCameraQuarnShutter", "Mode 1 (Shutter)", IDC_PLATFORM_BOOST, 12, 9, 10, "Shutter"},  // Off 1 .. 10x
        {tarn, "CTarnAlarmInputOptionDlg", "InputOption 1", IDC_TARN_ALARM_INPUT_OPTION_DATA, 9, 3, 4,
         "AlarmType"},  // N.O. 1 .. N.O.S 4
        {tarn, "CTarnAlarmOutputOptionDlg", "OutputOption 1", IDC_TARN_ALARM_OUTPUT_OPTION_DATA, 5, 1, 2,
         "AlarmType"},  // N.O. 1, N.C. 2
        // Below every choice: after the first choice.
        {calyx, "CCalyxAGCDlg", "AGC", IDC_CALYX_SENS, -3, 1, 2, "Shutter"},  // Off 1 .. 10x
        {dome, display, displayName, IDC_ZEPHRA_TITLE, -1, 0, 1},
        {dome, display, displayName, IDC_ZEPHRA_LANGUAGE, 8, 9, 12},          // English 9, French 12, ...
        // Among the choices: before the first greater one.
        {dome, "CDomeLens1Dlg", "Lens Setting Group 1", IDC_ZEPHRA_ZOOM_SPEED, 5, 3, 7},  // Slow 1, Medium 3, Fast 7
        {dome, display, displayName, IDC_ZEPHRA_LANGUAGE, 16, 7, 22},         // ..., German 7, Portuguese 22, ...
        // A list of one choice: the item stands after it or before it by its value, and both keys
        // move to the choice (offline, a threshold no sensor measures leaves only None -4096).
        {holmZ17, "CTarnAlarmInputOptionDlg", "InputOption 1", IDC_TARN_ALARM_INPUT_OPTION_DATA, 600, -4096, -4096,
         "AlarmType", 15},  // a high temperature alarm
        {holmZ17, "CTarnAlarmInputOptionDlg", "InputOption 1", IDC_TARN_ALARM_INPUT_OPTION_DATA, -5000, -4096, -4096,
         "AlarmType", 15},
    };
    const CPageFactory classes = ProgramPageClasses();
    const char* inUse = nullptr;
    for (const Case& c : cases) {
        for (const auto& [key, expected] : {std::pair{Qt::Key_Up, c.afterUp}, std::pair{Qt::Key_Down, c.afterDown}}) {
            const std::string where = std::string(c.pageClass) + " control " + std::to_string(c.control) + " holding " +
                                      std::to_string(c.stored) + (key == Qt::Key_Up ? ", Up" : ", Down");
            if (c.config.model != inUse) {
                use(c.config);
                inUse = c.config.model;
            }
            const PageClassEntry* entry = classes.Find(c.pageClass);
            ASSERT_NE(entry, nullptr) << where;
            const auto page = MakePage<CSettingsPage>(c.pageClass, &host, c.pageName);
            ASSERT_NE(page, nullptr) << where;
            const PageRow* row = page->RowOf(c.control);
            ASSERT_NE(row, nullptr) << where;
            std::int32_t* field = page->FieldOf(*row);
            ASSERT_NE(field, nullptr) << where;
            *field = c.stored;
            if (c.enabledBy)
                *page->FieldOf(*page->RowOfSetting(c.enabledBy)) = c.enabledAs;
            ASSERT_TRUE(Show(*page, UINT(entry->templateId), host)) << where;
            ASSERT_EQ(pagetests::ListText(*page, c.control), std::to_string(c.stored) + " (not a choice)") << where;
            if (page->ChoicesOf(*row).size() == 1) {
                const int item = c.stored > page->ChoicesOf(*row)[0].value ? 1 : 0;
                EXPECT_EQ(pagetests::Control<CKLTComboBox>(*page, c.control)->currentIndex(), item)
                    << where << ": the item stands by its value";
            }
            EXPECT_EQ(*field, c.stored) << where << ": showing changes nothing";
            auto* list = pagetests::Control<CKLTComboBox>(*page, c.control);
            ASSERT_NE(list, nullptr) << where;
            ASSERT_TRUE(list->isEnabled()) << where;

            // The key reaches the list as the keyboard's focus: the page sees it first.
            list->window()->activateWindow();
            QApplication::setActiveWindow(list->window());
            list->setFocus();
            QTest::keyClick(list, key);
            EXPECT_EQ(*field, expected) << where;
            EXPECT_GE(page->ChoicePosition(*row, *field), 0) << where << ": a choice";
            EXPECT_EQ(pagetests::ListCount(*page, c.control), int(page->ChoicesOf(*row).size())) << where << ": the item goes";
            EXPECT_EQ(pagetests::ListText(*page, c.control).find("(not a choice)"), std::string::npos) << where;
        }
    }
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
