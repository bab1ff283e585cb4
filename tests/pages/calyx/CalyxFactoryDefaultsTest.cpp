// A new configuration of every Calyx model, in both video standards, shows only the device's
// choices on every page of its set: no list holds the extra item of a value no choice stands for,
// and every pair has one button checked. (The basic models' defaults hold 0 for fields such as the
// sensitivity boost and the default shutter; their Plexa set has no row for them.)
#include "tests/pages/calyx/CalyxRigs.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

using namespace pagerig;
using namespace pagetests;
using calyxrig::OfflineCalyx;

namespace {

class CalyxFactoryDefaults : public OfflineCalyx
{
protected:
    // The page of a registered class, made as the navigator makes it.
    void expectOnlyChoices(const char* className, const char* name)
    {
        SCOPED_TRACE(name);
        const auto made = MakePage(className, &host, name);
        CSettingsPage& page = *made;
        ASSERT_TRUE(Show(page, ProgramPageClasses().Find(className)->templateId, host));
        for (const PageRow& row : page.Rows()) {
            if (!IsShown(page, row.control))
                continue;
            if (row.kind == PageControl::List)
                EXPECT_EQ(ListCount(page, row.control), int(page.ChoicesOf(row).size()))
                    << row.control << " shows " << ListText(page, row.control);
            else if (row.kind == PageControl::Pair)
                EXPECT_EQ(Checked(page, row.control) + Checked(page, row.control2), 1) << row.control;
        }
    }
};

TEST_F(CalyxFactoryDefaults, EveryPageOfEveryModelShowsOnlyChoices)
{
    struct Model
    {
        const char* name;
        bool firstSeries;
    };
    const Model models[] = {{"KRM146X", false}, {"KRM147X", false}, {"KRM148X", false},
                            {"KRM134X", true},  {"KRM144X", true}};
    for (const Model& m : models) {
        for (int videoType : {0, 1}) {
            SCOPED_TRACE(std::string(m.name) + (videoType ? " PAL" : " NTSC"));
            SetOffline(m.name, videoType);
            ASSERT_TRUE(image.SetDefaults(false));
            if (m.firstSeries) {
                expectOnlyChoices("CCalyxPlexaALCDlg", "ALC");
                expectOnlyChoices("CCalyxPlexaEnhanceDlg", "Enhance");
                expectOnlyChoices("CCalyxPlexaColorDlg", "Color");
                expectOnlyChoices("CCalyxPlexaLockingDlg", "Locking");
                expectOnlyChoices("CCalyxPlexaMiscDlg", "Miscellaneous");
                continue;
            }
            expectOnlyChoices("CCalyxALCDlg", "ALC");
            expectOnlyChoices("CCalyxAGCDlg", "AGC");
            expectOnlyChoices("CCalyxDayNightDlg", "DayNight");
            expectOnlyChoices("CCalyxEnhanceDlg", "Enhance");
            expectOnlyChoices("CCalyxColorDlg", "Color");
            expectOnlyChoices("CCalyxBLCDlg", "BLC");
            expectOnlyChoices("CCalyxVMDDlg", "VMD");
            expectOnlyChoices("CCalyxCameraIDDlg", "Camera ID");
            expectOnlyChoices("CCalyxLockingDlg", "Locking");
            expectOnlyChoices("CCalyxMiscDlg", "Miscellaneous");
        }
    }
}

} // namespace
