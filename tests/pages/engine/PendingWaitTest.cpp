// The pending wait of a step that is no page's change (a firmware or service-pack step of the main
// dialog or the start-up): a pause of the application thread inside it keeps the window painting
// under the busy cursor, and a dialog the step shows in between is put up without it.
#include "platform/win/PendingWait.h"

#include "adapters/AppAdapter.h"
#include "platform/Clock.h"
#include "tests/support/PaintWatch.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::PaintWatch;

int OverrideShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

class PendingWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget.resize(200, 100);
        widget.show();
        QCoreApplication::processEvents();
        widget.installEventFilter(&watch);
    }
    void TearDown() override { widget.removeEventFilter(&watch); }

    platform::TestClock clock{1000, 0};
    platform::ScopedClock scope{clock};
    QWidget widget;
    PaintWatch watch;
};

} // namespace

TEST_F(PendingWaitTest, APauseInsideItPaintsUnderTheBusyCursor)
{
    // Something to paint before the pause; what the screen shows meanwhile is looked at from
    // inside the window's event handling.
    widget.update();
    int shapeWhilePaused = -2;
    QTimer::singleShot(0, [&] { shapeWhilePaused = OverrideShape(); });

    const DWORD start = GetTickCount();
    DWORD end = 0;
    {
        const CPendingWait waiting;
        CAppAdapter::PauseKeepingAlive(1000);
        end = GetTickCount();
    }
    EXPECT_GE(end - start, 1000u);
    bool painted = false;
    for (DWORD t : watch.paints)
        painted |= t >= start + CPendingWait::kBusyCursorMs && t <= end;
    EXPECT_TRUE(painted) << watch.paints.size() << " paints";
    EXPECT_EQ(shapeWhilePaused, int(Qt::WaitCursor));
    EXPECT_EQ(OverrideShape(), -1) << "the busy cursor stayed after the wait";
}

TEST_F(PendingWaitTest, AShortPauseShowsNoBusyCursorAndADialogInBetweenNone)
{
    int shapeInShortPause = -2;
    {
        const CPendingWait waiting;
        CAppAdapter::PauseKeepingAlive(CPendingWait::kBusyCursorMs / 2);
        shapeInShortPause = OverrideShape();
        CAppAdapter::PauseKeepingAlive(CPendingWait::kBusyCursorMs * 2);
        EXPECT_EQ(OverrideShape(), int(Qt::WaitCursor));
        {
            const CPendingWait::Suspend asking;
            EXPECT_EQ(OverrideShape(), -1) << "a dialog of the step is shown under the busy cursor";
        }
        // The time after the dialog counts from its end.
        CAppAdapter::PauseKeepingAlive(CPendingWait::kBusyCursorMs / 2);
        EXPECT_EQ(OverrideShape(), -1);
    }
    EXPECT_EQ(shapeInShortPause, -1);
    EXPECT_EQ(OverrideShape(), -1);

    // Without a pending wait a pause is a plain sleep.
    const unsigned long long calls = clock.SleepCalls();
    CAppAdapter::PauseKeepingAlive(500);
    EXPECT_EQ(clock.SleepCalls(), calls + 1);
}
