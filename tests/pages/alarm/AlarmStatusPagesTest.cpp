// The live alarm pages: the Tarn alarm overview and the Zephra dome's alarm status, each against
// its simulated device over RS-232; an alarm event the device sends shows on its row's bell and
// label at the page's next refresh (every 500 ms).
#include "pages/zephra/DomeAlarmDlg.h"
#include "pages/tarn/TarnAlarmDlg.h"
#include "tests/pages/alarm/AlarmPageRig.h"
#include "tests/pages/zephra/DomeOnlineRig.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/sim/ZephraDome.h"

using namespace pagerig;

namespace {

std::string labelText(CDialog& page, UINT id)
{
    CKLTLabel* l = pagetests::Control<CKLTLabel>(page, id);
    return l ? l->GetTextRef().str() : "<none>";
}

TEST(AlarmBellPage, RefreshesAtLeastEveryHalfSecond)
{
    EXPECT_LE(CAlarmBellPage::kRefreshMs, 500u);
}

// ---- Tarn overview --------------------------------------------------------------------------------

class TarnOverview : public alarmrig::TarnOnline
{
};

TEST_F(TarnOverview, ARuleEventShowsOnItsRowAtTheNextRefresh)
{
    CTarnAlarmDlg page(&host, "Alarm Status");
    ASSERT_TRUE(Show(page, CTarnAlarmDlg::kTemplate, host));
    const auto& bells = CTarnAlarmDlg::Bells();
    for (int row = 0; row < CTarnAlarmDlg::kRows; ++row) {
        EXPECT_EQ(labelText(page, bells[row].caption), "Alarm Rule " + std::to_string(row + 1) + ":");
        EXPECT_EQ(labelText(page, bells[row].state), "Off") << row;
        EXPECT_EQ(page.BellOf(size_t(row)), CAlarmBellPage::kIdleBell) << row;
    }

    // Register 0x24B2 of the alarm group: rule 12.
    dome.ReportAlarmRule(11, true);
    for (const sim::DeviceEvent& event : dome.TakeEvents())
        device.SendEvent(event.group, event.bytes);
    // The page's own timer shows it; the wait ends with the change.
    ASSERT_TRUE(WaitPumping([&] { return labelText(page, 1893) == "On"; })) << "row 12 did not turn on";
    EXPECT_EQ(Online().AlarmRuleState[11], 1);
    EXPECT_EQ(page.BellOf(11), CAlarmBellPage::kActiveBell);
    EXPECT_EQ(bells[11].picture, 1296u);
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(labelText(page, bells[row].state), "Off") << row;
    SaveShot(Grab(page), "tarn_alarm_overview_rule12");

    // Any non-zero state is active; rows 5 and 6 use their own picture and label ids.
    Online().AlarmRuleState[4] = 2;
    FireTimer(page, CAlarmBellPage::kRefreshTimer);
    EXPECT_EQ(page.BellOf(4), CAlarmBellPage::kActiveBell);
    EXPECT_EQ(labelText(page, 1870), "On");
    EXPECT_EQ(labelText(page, 1881), "Off");

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view), "") << "the settings report has no alarm overview";
}

// ---- Zephra alarm status ---------------------------------------------------------------------------

DWORD zephraThread(void* hwnd) { return hwnd == &domerig::g_mainWindow ? domerig::g_appThread : WindowLayerThread(hwnd); }
LRESULT zephraDispatch(const MSG& msg) { return msg.hwnd == &domerig::g_mainWindow ? 0 : WindowLayerDispatch(msg); }

class ZephraAlarmStatus : public domerig::OnlineDome
{
protected:
    // The page's timers reach it through the window layer; the rig's stand-in main window stays
    // the rig's.
    void SetUp() override
    {
        domerig::OnlineDome::SetUp();
        SetWindowMessageHooks(zephraThread, zephraDispatch);
    }
    void TearDown() override
    {
        domerig::OnlineDome::TearDown();
        SetWindowMessageHooks(WindowLayerThread, WindowLayerDispatch);
    }

    // The application thread as the program runs it: the page's timers, the dome's events.
    void PumpAll()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_APP_DEVICE_EVENTS)
                session.DispatchDeviceEvents();
            else if (msg.hwnd && msg.hwnd != &domerig::g_mainWindow)
                ::DispatchMessage(&msg);
            else if (!msg.hwnd)
                app.DispatchThreadMessage(msg);
        }
    }
};

TEST_F(ZephraAlarmStatus, AnInputEventShowsOnItsRowAtTheNextRefresh)
{
    CDomeAlarmDlg page(&host, "Status");
    ASSERT_TRUE(Show(page, CDomeAlarmDlg::kTemplate, host));
    EXPECT_EQ(labelText(page, IDC_ZEPHRA_CAPTION3), "Alarm 3:");
    EXPECT_EQ(labelText(page, IDC_ZEPHRA_OUTPUT_CAPTION), "Output:");
    EXPECT_EQ(labelText(page, IDC_ZEPHRA_STATE2), "Off");

    // Register 0x110 of the alarm group: input 2, on the second row (label 1054, not 1053).
    device.SendEvent(0xA0, sim::ZephraDome::Event(0x110, 1));
    ASSERT_TRUE(testsupport::PumpUntil([this] { PumpAll(); }, [&] { return labelText(page, 1054) == "On"; }))
        << "input 2 did not turn on";
    EXPECT_EQ(page.BellOf(1), CAlarmBellPage::kActiveBell);
    EXPECT_EQ(labelText(page, 1053), "Off");
    EXPECT_EQ(page.BellOf(2), CAlarmBellPage::kIdleBell);

    // An output state of any non-zero value is active.
    image.DomeBlock(true).AlarmOutput = 2;
    FireTimer(page, CAlarmBellPage::kRefreshTimer);
    EXPECT_EQ(labelText(page, IDC_ZEPHRA_OUTPUT_STATE), "On");
    EXPECT_EQ(page.BellOf(4), CAlarmBellPage::kActiveBell);
    SaveShot(Grab(page), "dome_alarm_status_input2");

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view), "");
}

} // namespace
