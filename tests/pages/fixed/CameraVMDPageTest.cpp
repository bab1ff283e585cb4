// The motion detection page: Select boxes that stand for all four areas, the offline area group
// in the set-up group's room, the live motion level that rests while the worker is busy, the area
// editor opened for the chosen area, the report of all four areas.
#include "pages/fixed/CameraVMDDlg.h"
#include "tests/pages/fixed/PageRig.h"

#include "platform/Profile.h"

using namespace pagerig;

namespace {

using Page = CCameraVMDDlg;

TEST_F(OfflineRig, VMDBoxesStandForAllFourAreas)
{
    // The flags of record 2 start at byte 2 * 65 = 130. The states of the four areas are bytes 49
    // to 52 of that run, 179 to 182 overall, and the sizes are bytes 57 to 60.
    BYTE* select = image.SelectFlags(false);
    Page page(&host, "Mode 2 (VMD)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_VMD_CENTRE));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_VMD_MOTION));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_VMD_SIZE_SELECT));
    CRect state, size;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_STATE_SELECT), &state);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_VMD_SIZE_SELECT), &size);
    EXPECT_EQ(size.top - state.top, Page::kAreaShift) << "the area group moves into the set-up group's room";
    SaveShot(Grab(page), "vmd_offline");

    PressButton(page, IDC_FIXED_STATE_SELECT);
    for (int byte = 49; byte <= 52; ++byte)
        EXPECT_EQ(select[2 * 65 + byte], 1) << byte;
    // The state box must leave the size flags alone; they are set only by their own box just
    // below.
    EXPECT_EQ(select[2 * 65 + 57], 0);
    PressButton(page, IDC_FIXED_VMD_SIZE_SELECT);
    for (int byte = 57; byte <= 60; ++byte)
        EXPECT_EQ(select[2 * 65 + byte], 1) << byte;
    EXPECT_TRUE(session.IsOfflineModified());

    ChooseListItem(page, IDC_FIXED_AREA_LIST, 2);
    EXPECT_EQ(page.AreaIndex(), 2);
    PressButton(page, IDC_FIXED_STATE_ON);
    // Unlike the Select boxes, the state button acts on the chosen area alone: index 2 changes and
    // index 0 stays 0.
    EXPECT_EQ(image.CameraBlock(false).Mode[2].VMDAreaState[2], 1);
    EXPECT_EQ(image.CameraBlock(false).Mode[2].VMDAreaState[0], 0);
}

TEST(VMDPollPeriod, ComesFromTheProfileAndIsAtLeast500)
{
    testsupport::CTestServices app;
    // The session uses the services object, so app is declared first and is destroyed last.
    CDeviceSession session{app.Services()};
    platform::WriteProfileInt("Init", "VMDDelay", 200);
    EXPECT_EQ(CCameraVMDDlg::PollPeriodFromProfile(&session), 500);
    platform::WriteProfileInt("Init", "VMDDelay", 1500);
    EXPECT_EQ(CCameraVMDDlg::PollPeriodFromProfile(&session), 1500);
}

TEST_F(OnlineRig, MotionLevelIsPolledAndRestsWhileTheWorkerIsBusy)
{
    platform::WriteProfileInt("Init", "VMDDelay", 200);
    Page page(&host, "Mode 0 (VMD)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(page.StoredLivePollPeriod(), 500);
    FireTimer(page, kPageReloadTimer);
    ChooseListItem(page, IDC_FIXED_AREA_LIST, 1);
    // Showing and reloading the page may already have read this register, so the test counts from
    // here. 0x210 is area 2's level, 0x10 above area 1's.
    const int before = Requests(0x80, 0x210);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(Requests(0x80, 0x210), before + 1) << "the level of area 2";

    session.SetWorkerBusy(true);
    FireTimer(page, kPageLiveTimer);
    // The timer fired, but the count stands still: a busy worker makes the poll skip its turn. The
    // next firing after the worker is free reads again.
    EXPECT_EQ(Requests(0x80, 0x210), before + 1);
    session.SetWorkerBusy(false);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(Requests(0x80, 0x210), before + 2);
}

TEST_F(OnlineRig, CentreOpensTheEditorOfTheChosenArea)
{
    Page page(&host, "Mode 0 (VMD)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    ChooseListItem(page, IDC_FIXED_AREA_LIST, 3);
    page.Pad().ButtonDown(IDC_FIXED_VMD_CENTRE);
    ASSERT_TRUE(device.WaitUntil([&] { return Requests(0x20, 0x190) >= 1; }));
    bool sawEditor = false;
    // The editor's number is 2001 plus the area index, so index 3 must give 2004. The last
    // matching request decides the result.
    for (const auto& r : device.Executed())
        if (r.group == 0x20 && r.message.size() >= 5 && r.message[0] == 0x01 && r.message[1] == 0x90)
            sawEditor = ((r.message[3] << 8) | r.message[4]) == 2004;
    EXPECT_TRUE(sawEditor);
}

TEST_F(OfflineRig, VMDReportListsEveryArea)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.VMDMode = 7;
    m.VMDAreaState[1] = 1;
    m.VMDAreaState[3] = 5;
    Page page(&host, "Mode 1 (VMD)");
    CKLTRichViewWnd view;
    // The report is written without showing the page, so it has to come from the stored record and
    // not from controls.
    page.WriteReport(MakeContext(view));
    // State 0 is reported with text 860 and state 1 with 859. Mode 7 and area 4's state 5 have no
    // text and appear as numbers.
    EXPECT_EQ(Markup(view),
              "$K(2)$n$n$U$r(141)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(531)$t7$n"
              "$U$r(535)$al$u$t$U$r(536)$al$u$n1$t$r(860)$n2$t$r(859)$n3$t$r(860)$n4$t5$n"
              "$T(50, 540, 550)$k");
}

} // namespace
