// A change the page did not make is said in the status log, once: a write the simulated camera
// refuses (its step's line, no second one from the page), a write refused before any step under
// every write rule (the page's line), and a change made while the worker transfers (why it was
// not made). The page shows what the configuration holds in every case.
#include "pages/engine/SettingsPage.h"
#include "pages/fixed/CameraALCDlg.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <map>
#include <string>

using namespace pagerig;
using namespace pagetests;

namespace {

// The rig's captions, and the page engine's own texts as the program's resources hold them.
std::map<UINT, CString> g_engineTexts;
bool lookup(UINT id, CString& out)
{
    if (rig::lookupString(id, out))
        return true;
    const auto it = g_engineTexts.find(id);
    if (it == g_engineTexts.end())
        return false;
    out = it->second;
    return true;
}

class RefusedChange : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        for (UINT id : {kNotTakenTextId, kBusyRowTextId, kBusyTextId})
            g_engineTexts[id] = LoadStringText(id);  // from the program's resources
        ASSERT_FALSE(g_engineTexts[kNotTakenTextId].IsEmpty());
        SetStringTableLookup(&lookup);
    }
    int LinesWith(const std::string& text)
    {
        Pump();
        int n = 0;
        for (const CString& line : lines)
            n += std::string(line.c_str()).find(text) != std::string::npos;
        return n;
    }
    std::string NotTaken(const char* caption) { return std::string(caption) + ": " + g_engineTexts[kNotTakenTextId].c_str(); }
};

TEST_F(RefusedChange, ARefusalOfTheCameraIsSaidOnceAndThePageShowsWhatTheConfigurationHolds)
{
    camera.SetValue(0x40, 0x100, 4, 0);
    CCameraALCDlg page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, CCameraALCDlg::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);

    camera.RefuseRegister(0x40, 0x100, 0);
    lines.clear();
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, 9);
    EXPECT_EQ(LinesWith("ALC Level(0) upload failed."), 1) << "the step's line";
    EXPECT_EQ(LinesWith(NotTaken("ALC Level")), 0) << "not said twice";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);
}

// ---- A write refused before any step, under each write rule -------------------------------------------

struct SlotSetting : PageSetting
{
};
const SlotSetting kSlot;
std::int32_t g_value = 0;
bool g_stepReports = false;

class RefusingPolicy : public CPagePolicy
{
public:
    explicit RefusingPolicy(WriteRule rule) : m_rule(rule) {}
    std::int32_t* Field(CSettingsPage&, const PageSetting&) const override { return &g_value; }
    BYTE* SelectFlag(CSettingsPage&, const PageSetting&) const override { return nullptr; }
    bool Upload(CSettingsPage& page, const PageSetting&, int) const override
    {
        // A step that says its own failure, or a refusal that says nothing.
        if (g_stepReports)
            page.Image().ReportStepResult(2, 401, StepUploadFailed, -1);
        return false;
    }
    bool Download(CSettingsPage&, const PageSetting&, int&) const override { return true; }
    WriteRule Rule() const override { return m_rule; }
    bool RereadsOnShow() const override { return false; }

private:
    WriteRule m_rule;
};

const PageRow kRows[] = {
    {.setting = "ALCSpeed", .caption = {IDC_FIXED_ALC_SPEED_CAPTION, 401}, .kind = PageControl::List,
     .control = IDC_FIXED_ALC_SPEED, .choices = {{0, 0, "slow"}, {1, 0, "fast"}, {2, 0, "fastest"}}, .at = &kSlot},
};
const PageDescriptor kPage{.title = 136};

class RefusingPage : public CSettingsPage
{
public:
    RefusingPage(CWnd* parent, const CPagePolicy& policy) : CSettingsPage(parent, "Page", CCameraALCDlg::kTemplate, policy)
    {
        SetDescriptor(kPage);
        SetRows(kRows);
    }
};

TEST_F(RefusedChange, AWriteRefusedBeforeAnyStepIsSaidByThePageUnderEveryWriteRule)
{
    struct Case
    {
        const char* name;
        WriteRule rule;
        int stored;  // what the configuration holds after 2 was refused over 1
    };
    for (const Case c : {Case{"write then store", WriteRule::WriteThenStore, 1},
                         Case{"store then write", WriteRule::StoreThenWrite, 2},
                         Case{"store, write, restore", WriteRule::StoreThenWriteRestoring, 1}}) {
        for (const bool stepReports : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stepReports ? ", the step reports" : ""));
            g_value = 1;
            g_stepReports = stepReports;
            const RefusingPolicy policy(c.rule);
            RefusingPage page(&host, policy);
            ASSERT_TRUE(Show(page, CCameraALCDlg::kTemplate, host));
            lines.clear();
            ChooseListItem(page, IDC_FIXED_ALC_SPEED, 2);
            EXPECT_EQ(LinesWith(NotTaken("ALC Level")), stepReports ? 0 : 1);
            EXPECT_EQ(LinesWith("ALC Level upload failed."), stepReports ? 1 : 0);
            EXPECT_EQ(g_value, c.stored);
            FireTimer(page, kPageReloadTimer);
            EXPECT_EQ(ListPosition(page, IDC_FIXED_ALC_SPEED),
                c.stored) << "the page shows what the configuration holds";
        }
    }
}

// ---- A change while the worker transfers ------------------------------------------------------------

TEST_F(RefusedChange, AChangeWhileTheWorkerTransfersSaysWhyItWasNotMade)
{
    camera.SetValue(0x40, 0x100, 4, 0);
    CCameraALCDlg page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, CCameraALCDlg::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    const std::string busy = std::string("ALC Level: ") + g_engineTexts[kBusyRowTextId].c_str();
    const auto before = device.Executed().size();
    session.SetWorkerBusy(true);
    lines.clear();
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, -7);
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, -6);
    EXPECT_EQ(LinesWith(busy), 1) << "said once for the control while the transfer lasts";
    EXPECT_EQ(device.Executed().size(), before) << "nothing was sent";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4) << "the page shows the configuration again";

    session.SetWorkerBusy(false);
    FireTimer(page, kPageWorkerTimer);  // the transfer is over: the page re-reads
    FireTimer(page, kPageReloadTimer);
    session.SetWorkerBusy(true);
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, -5);
    EXPECT_EQ(LinesWith(busy), 2) << "a new transfer says it again";
    session.SetWorkerBusy(false);
}

} // namespace
