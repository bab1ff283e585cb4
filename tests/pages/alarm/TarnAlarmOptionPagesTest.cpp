// The Tarn alarm option pages against a stored data value no item stands for (from a file or
// another dome): the page and the report word it alike, as its number, wherever the page shows the
// value by a list or a pair; a value the lists hold reads as before.
#include "pages/tarn/TarnAlarmOptionDlgs.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"

#include <cstring>

using namespace pagerig;
using namespace tarnpagerig;
using In = CTarnAlarmInputOptionDlg;
using Out = CTarnAlarmOutputOptionDlg;

namespace {

class TarnOptionPages : public OfflineTarn
{
protected:
    void SetUp() override
    {
        OfflineTarn::SetUp();
        image.SetTarnGroupsForModel("DeZ_26DN");  // serves 0x60, 0x80 and 0xA0
        block() = TARN_SETTINGS_STRUCT{};
        for (int r = 0; r < tarn::kAlarmRules; ++r)
            block().AlarmRuleInputs[r] = block().AlarmRuleOutputs[r] = tarn::kAllAlarmLines;
    }
};

TEST_F(TarnOptionPages, AContactModeAndATrackingDirectionShowAndPrintAlike)
{
    struct Case
    {
        int data;
        const char* shown;     // the input's data list
        const char* reported;  // the input's data line
        int trackingOn, trackingOff;
        const char* tracking;  // the output's tracking line
    };
    const Case cases[] = {
        {2, "N.C.", "Alarm Input$tN.C.$n", 0, 0, "Tracking$t2$n"},
        {7, "7 (not a choice)", "Alarm Input$t7$n", 1, 0, "Tracking$t$r(859)$n"},
        {8, "8 (not a choice)", "Alarm Input$t8$n", 0, 1, "Tracking$t$r(860)$n"},
        {7919, "7919 (not a choice)", "Alarm Input$t7919$n", 0, 0, "Tracking$t7919$n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        block().InputAlarmType[0] = 2;  // Alarm Input 2
        block().InputAlarmData[0] = c.data;
        block().OutputAlarmType[6] = tarnalarm::outputtype::kTracking;
        block().OutputAlarmData[6] = c.data;
        In in(&host, "InputOption 1");
        // The report of a page that has no window words the value by the same list.
        EXPECT_NE(Report(in).find(c.reported), std::string::npos) << Report(in);
        ASSERT_TRUE(Show(in, In::kTemplate, host));
        EXPECT_EQ(pagetests::ListText(in, In::kData), c.shown);
        EXPECT_NE(Report(in).find(c.reported), std::string::npos) << Report(in);
        Out out(&host, "OutputOption 7");
        ASSERT_TRUE(Show(out, Out::kTemplate, host));
        EXPECT_EQ(pagetests::Checked(out, Out::kTrackingOn), c.trackingOn);
        EXPECT_EQ(pagetests::Checked(out, Out::kTrackingOff), c.trackingOff);
        EXPECT_NE(Report(out).find(c.tracking), std::string::npos) << Report(out);
        EXPECT_EQ(block().InputAlarmData[0], c.data) << "showing and reporting change nothing";
        EXPECT_EQ(block().OutputAlarmData[6], c.data);
        EXPECT_FALSE(session.IsOfflineModified());
    }
}

} // namespace
