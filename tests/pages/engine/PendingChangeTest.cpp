// A page change that waits for a slow camera (RS-232 at 9600 baud, the camera needing 150 ms or
// more for each reply): every change is written, the window paints with the busy cursor while it
// waits, a change that reaches the page meanwhile is held and only the newest goes out after the
// pending one is answered, and a write the camera never answers fails after the reply limit.
#include "pages/fixed/CameraALCDlg.h"
#include "tests/pages/fixed/PageRig.h"

#include "adapters/AppAdapter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <vector>

using namespace pagerig;

namespace {

using Page = CCameraALCDlg;

// Paint events of a widget, with the program's time of each.
class PaintWatch : public QObject
{
public:
    std::vector<DWORD> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back(GetTickCount());
        return QObject::eventFilter(watched, event);
    }
};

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
