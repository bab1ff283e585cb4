// A page change that waits for a slow camera (RS-232 at 9600 baud, the camera needing 150 ms or
// more for each reply): every change is written, the window paints with the busy cursor while it
// waits, a change that reaches the page meanwhile is held and only the newest goes out after the
// pending one is answered, and a write the camera never answers fails after the reply limit. The
// key pad's menu opening waits the same way, and a radio pair shows the value the configuration
// holds while its write waits.
#include "tests/support/PaintWatch.h"
#include "pages/fixed/CameraALCDlg.h"
#include "pages/fixed/CameraBLCDlg.h"
#include "tests/pages/fixed/PageRig.h"

#include "adapters/AppAdapter.h"
#include "ui-klt/controls/KLTBitmapButton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <vector>

using namespace pagerig;

namespace {

using Page = CCameraALCDlg;

using testsupport::PaintWatch;

class SlowCameraPage : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        device.SetLineRate(9600);
    }

    // The values the camera was written for the ALC level, in the order it took them.
    std::vector<int> LevelWrites() const
    {
        std::vector<int> values;
        for (const auto& r : device.Executed())
            if (r.group == 0x40 && r.message.size() >= 5 && r.message[0] == 0x01 && r.message[1] == 0x00 &&
                r.message[2] == 0x02)
                values.push_back(int(std::int16_t((r.message[3] << 8) | r.message[4])));
        return values;
    }

    void ShowPage(Page& page)
    {
        ASSERT_TRUE(Show(page, Page::kTemplate, host));
        FireTimer(page, kPageReloadTimer);
        ASSERT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 0);
    }
};

} // namespace

TEST_F(SlowCameraPage, ASliderMovedAcrossTenValuesIsWrittenEveryTimeAndEndsOnTheLast)
{
    camera.SetValue(0x40, 0x100, 0, 0);
    ASSERT_TRUE(device.InjectFault("delay-replies", 150));
    Page page(&host, "Mode 0 (ALC)");
    ShowPage(page);
    lines.clear();
    const std::vector<int> values = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2};
    for (const int v : values) {
        MoveSlider(page, IDC_FIXED_ALC_LEVEL, v);
        Pump();
        EXPECT_EQ(camera.Value(0x40, 0x100, 0), v);
    }
    EXPECT_EQ(LevelWrites(), values) << "each written once, in order, none taken for another";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 2);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 2);
    EXPECT_EQ(FailedLines(), "");
    EXPECT_TRUE(RecordedMessageDialogs().empty()) << "no failure box";
}

TEST_F(SlowCameraPage, ChangesDuringAPendingWriteAreHeldAndOnlyTheNewestGoesOutAfterIt)
{
    camera.SetValue(0x40, 0x100, 0, 0);
    ASSERT_TRUE(device.InjectFault("delay-replies", 600));
    Page page(&host, "Mode 0 (ALC)");
    ShowPage(page);
    // The user moves on while the first write waits: the page's painting loop runs this.
    std::atomic<bool> movedWhilePending{false};
    QTimer::singleShot(0, [&] {
        MoveSlider(page, IDC_FIXED_ALC_LEVEL, 2);
        MoveSlider(page, IDC_FIXED_ALC_LEVEL, 3);
        MoveSlider(page, IDC_FIXED_ALC_LEVEL, 5);
        // The first write has not been answered (the camera takes a request when its reply goes
        // out); the moves went nowhere yet.
        movedWhilePending = LevelWrites().empty() && image.CameraBlock(true).Mode[0].ALCLevel == 0;
    });
    lines.clear();
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, 1);
    Pump();
    EXPECT_TRUE(movedWhilePending) << "the moves came while the first write waited for its reply";
    EXPECT_EQ(LevelWrites(), (std::vector<int>{1, 5}));
    EXPECT_EQ(camera.Value(0x40, 0x100, 0), 5);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 5);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 5);
    EXPECT_EQ(FailedLines(), "");
}

TEST_F(SlowCameraPage, AWriteTheCameraNeverAnswersFailsAfterTheLimitWhileTheWindowPaints)
{
    camera.SetValue(0x40, 0x100, 4, 0);
    std::atomic<bool> swallow{false};
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        if (swallow && group == 0x40 && reg == 0x100 && message[2] == 0x02) {
            reply.clear();  // taken, never answered
            return true;
        }
        return false;
    });
    Page page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);
    host.ShowWindow(SW_SHOW);
    QWidget* widget = page.GetWidget();
    ASSERT_NE(widget, nullptr);
    PaintWatch watch;
    widget->installEventFilter(&watch);

    swallow = true;
    lines.clear();
    std::atomic<int> cursorWhileWaiting{-1};
    DWORD askedAt = 0;
    QTimer::singleShot(0, [&] {
        const QCursor* c = QGuiApplication::overrideCursor();
        cursorWhileWaiting = c ? int(c->shape()) : -2;
        askedAt = GetTickCount();
        widget->update();  // something to paint while the write waits
    });
    const DWORD before = GetTickCount();
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, 9);
    const DWORD after = GetTickCount();
    widget->removeEventFilter(&watch);
    Pump();

    EXPECT_GE(after - before, CAppAdapter::kReplyLimitMs) << "the write waited the whole reply limit";
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NoReply);
    EXPECT_TRUE(AnyLineContains("ALC Level(0) upload failed."));
    EXPECT_FALSE(AnyLineContains("ALC Level(0) is uploaded."));
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4) << "the configuration keeps what the camera held";
    // The window painted while the write waited, under the busy cursor, which is gone after it.
    EXPECT_EQ(cursorWhileWaiting, int(Qt::WaitCursor));
    ASSERT_GT(askedAt, before);
    bool paintedWhileWaiting = false;
    for (DWORD t : watch.paints)
        paintedWhileWaiting |= t >= askedAt && t < after;
    EXPECT_TRUE(paintedWhileWaiting) << watch.paints.size() << " paints";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The failure re-reads the page: it shows the value the camera and the configuration hold.
    swallow = false;
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);
    EXPECT_EQ(camera.Value(0x40, 0x100, 0), 4);
}

namespace {

// What a wait for the camera looked like from inside: the cursor, and whether the window painted
// after something asked it to.
struct InsideTheWait
{
    std::atomic<int> cursor{-1};
    DWORD askedAt = 0;
    bool ran = false;
};

// Arms a look from inside the next wait of the application thread: the first event the wait's
// painting loop handles records the cursor, grows the window and asks it to paint.
void LookInsideTheNextWait(InsideTheWait& look, QWidget* widget, Host& host)
{
    QTimer::singleShot(0, [&look, widget, &host] {
        const QCursor* c = QGuiApplication::overrideCursor();
        look.cursor = c ? int(c->shape()) : -2;
        look.askedAt = GetTickCount();
        look.ran = true;
        // A window grown while the camera is awaited paints its new part.
        if (QWidget* top = host.GetWidget())
            top->resize(top->width() + 40, top->height() + 40);
        widget->update();
    });
}

bool PaintedBetween(const PaintWatch& watch, DWORD from, DWORD to)
{
    for (DWORD t : watch.paints)
        if (t >= from && t < to)
            return true;
    return false;
}

void PressPad(CDialog& page, UINT id)
{
    MSG msg{};
    msg.hwnd = ::GetDlgItem(page.m_hWnd, int(id));
    msg.message = WM_LBUTTONDOWN;
    page.PreTranslateMessage(&msg);
}

bool Checked(CDialog& page, UINT id)
{
    auto* b = dynamic_cast<CKLTBitmapButton*>(CWnd::FromHandle(::GetDlgItem(page.m_hWnd, int(id))));
    return b && b->GetCheck() == 1;
}

} // namespace

// The key pad's centre press opens the camera's menu and waits for the camera's answer: on a
// camera that takes the opening and never answers, the window paints under the busy cursor for
// the whole reply limit, the status log says the menu did not open, and the menu counts as
// closed: the next press tries to open it again.
TEST_F(SlowCameraPage, ACentrePressTheCameraNeverAnswersKeepsTheWindowPaintingAndSaysTheMenuDidNotOpen)
{
    std::atomic<bool> swallow{false};
    std::atomic<int> openings{0};
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        if (swallow && group == 0x20 && reg == 0x190) {
            ++openings;
            reply.clear();  // taken, never answered
            return true;
        }
        return false;
    });
    CCameraBLCDlg page(&host, "Mode 0 (BLC)");
    ASSERT_TRUE(Show(page, CCameraBLCDlg::kTemplate, host));
    host.ShowWindow(SW_SHOW);
    QWidget* widget = page.GetWidget();
    ASSERT_NE(widget, nullptr);
    PaintWatch watch;
    widget->installEventFilter(&watch);
    Pump();
    lines.clear();

    swallow = true;
    InsideTheWait look;
    LookInsideTheNextWait(look, widget, host);
    const DWORD before = GetTickCount();
    PressPad(page, IDC_FIXED_BLC_CENTRE);
    const DWORD after = GetTickCount();
    widget->removeEventFilter(&watch);
    Pump();

    EXPECT_GE(after - before, CAppAdapter::kReplyLimitMs) << "the opening waited the whole reply limit";
    ASSERT_TRUE(look.ran) << "nothing ran inside the wait";
    EXPECT_EQ(look.cursor, int(Qt::WaitCursor));
    EXPECT_TRUE(PaintedBetween(watch, look.askedAt, after)) << watch.paints.size() << " paints";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(AnyLineContains("The camera's menu did not open: no answer from the device."));
    EXPECT_EQ(session.CameraPageValue(), 0) << "a menu that did not open is no step";
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_BLC_UP)) << "the centre enables the arrows all the same";

    // The next centre press tries to open the menu again (no centre stroke into a menu that did
    // not open).
    PressPad(page, IDC_FIXED_BLC_CENTRE);
    Pump();
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(device.ExecutedCount(0x20, 0x191), 0);
}

// A radio pair clicked while the camera takes its time: the click checks the clicked button
// alone (both would show checked, or neither when the checked one is clicked); while the write
// waits the pair shows the value the configuration holds, and then the value written.
TEST_F(SlowCameraPage, ARadioPairShowsTheHeldValueWhileItsWriteWaits)
{
    struct Case
    {
        int held;
        UINT clicked;
        int written;
    } cases[] = {
        {1, IDC_FIXED_BLC_MODE_OFF, 0},
        {0, IDC_FIXED_BLC_MODE_ON, 1},
        {1, IDC_FIXED_BLC_MODE_ON, 1},
        {0, IDC_FIXED_BLC_MODE_OFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << ", clicked " << c.clicked);
        camera.SetValue(0x40, 0x150, c.held, 0);
        CCameraBLCDlg page(&host, "Mode 0 (BLC)");
        ASSERT_TRUE(Show(page, CCameraBLCDlg::kTemplate, host));
        FireTimer(page, kPageReloadTimer);
        ASSERT_EQ(Checked(page, IDC_FIXED_BLC_MODE_ON), c.held == 1);
        ASSERT_EQ(Checked(page, IDC_FIXED_BLC_MODE_OFF), c.held == 0);
        ASSERT_TRUE(device.InjectFault("delay-replies", 600));

        std::atomic<int> onWhileWaiting{-1}, offWhileWaiting{-1};
        QTimer::singleShot(0, [&] {
            onWhileWaiting = Checked(page, IDC_FIXED_BLC_MODE_ON);
            offWhileWaiting = Checked(page, IDC_FIXED_BLC_MODE_OFF);
        });
        PressButton(page, c.clicked);
        device.ClearFaults();
        Pump();

        EXPECT_EQ(onWhileWaiting, c.held == 1 ? 1 : 0);
        EXPECT_EQ(offWhileWaiting, c.held == 0 ? 1 : 0);
        EXPECT_EQ(camera.Value(0x40, 0x150, 0), c.written);
        EXPECT_EQ(Checked(page, IDC_FIXED_BLC_MODE_ON), c.written == 1);
        EXPECT_EQ(Checked(page, IDC_FIXED_BLC_MODE_OFF), c.written == 0);
        page.DestroyWindow();
    }
}
