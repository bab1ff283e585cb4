// The date and time handler on a window, with the test clock standing in for the wall clock: a
// countdown and a running clock, the pause while the user edits, the hour conversions, merging
// records and the text parser.
#include "pages-zrv/pages/ZRV_DateTimeHandler.h"

#include "platform/Clock.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what the handler would display instead of filling controls. The tests clear the lists
// before the ticks they count, because earlier calls may already have shown something.
class Shown : public ZRV_DateTimeHandler
{
public:
    using ZRV_DateTimeHandler::ZRV_DateTimeHandler;
    std::vector<std::int64_t> spans; // seconds
    std::vector<COleDateTime> times;
    // The division drops the fraction: 299800 ms is recorded as 299 seconds.
    void ShowSpan(const COleDateTimeSpan& span) override { spans.push_back(span.GetTotalMilliseconds() / 1000); }
    void ShowDateTime(const COleDateTime& value) override { times.push_back(value); }
};

class DateTimeHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        // Read after the test clock is installed, as the zero point for the wall time below.
        start = clock.TickCount();
        // Wall time 12:00:00 plus what the test clock has advanced since.
        COleDateTime::SetCurrentTimeSource([this] {
            return COleDateTime(2010, 3, 4, 12, 0, 0) +
                   COleDateTimeSpan::FromMilliseconds(std::int64_t(clock.TickCount() - start));
        });
        window.CreateEx(0, nullptr, "dialog", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0);
        edit.Create("Edit", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30), &window, 5);
    }
    // The time source and the clock both refer to this fixture, so they are reset before its
    // members go. A test may have destroyed the window already.
    void TearDown() override
    {
        COleDateTime::SetCurrentTimeSource(nullptr);
        platform::SetClock(nullptr);
        if (::IsWindow(window.m_hWnd))
            window.DestroyWindow();
    }
    void Tick(DWORD ms)
    {
        // The clock moves first, so the handler sees the new time when the message arrives.
        // Sending WM_TIMER directly avoids waiting for a real timer.
        clock.Advance(ms);
        window.SendMessage(WM_TIMER, ZRV_DATETIME_TIMER_ID, 0);
    }

    platform::TestClock clock;
    DWORD start = 0;
    CWnd window;
    CWnd edit;
};

TEST_F(DateTimeHandlerTest, CountdownRunsDownWithTheClock)
{
    Shown handler(&window, TRUE);
    ASSERT_TRUE(handler.Start());
    EXPECT_EQ(handler.GetTimerId(), ZRV_DATETIME_TIMER_ID);
    handler.SetSpan(COleDateTimeSpan(0, 0, 10, 0));
    clock.Advance(5 * 60 * 1000);
    EXPECT_EQ(handler.GetSpan(), COleDateTimeSpan(0, 0, 5, 0));
    handler.spans.clear();
    Tick(200);
    ASSERT_EQ(handler.spans.size(), 1u);
    // Five minutes less 200 ms is 299.8 seconds, recorded as 299.
    EXPECT_EQ(handler.spans.back(), 5 * 60 - 1);
    clock.Advance(6 * 60 * 1000);
    // The countdown does not stop at zero: after six more minutes it stands at about minus one
    // minute.
    EXPECT_LT(handler.GetSpan().GetTotalMilliseconds(), 0);
}

TEST_F(DateTimeHandlerTest, ClockAdvancesFromTheSetMoment)
{
    Shown handler(&window, FALSE);
    handler.SetDateTime(COleDateTime(2004, 5, 6, 8, 0, 0));
    clock.Advance(30 * 60 * 1000);
    // The wall clock says 2010, but the handler counts on from the moment it was given: 8:00 plus
    // the 30 minutes elapsed.
    EXPECT_EQ(handler.GetDateTime(), COleDateTime(2004, 5, 6, 8, 30, 0));
}

TEST_F(DateTimeHandlerTest, NothingIsShownWhileTheUserEditsAndForOneSecondAfter)
{
    Shown handler(&window, FALSE);
    ASSERT_TRUE(handler.Start());
    // 5 is the id of the edit control from SetUp. Focus in a control added this way counts as
    // editing.
    handler.AddControl(5);
    handler.times.clear();

    ::SetFocus(edit.m_hWnd);
    if (::GetFocus() == edit.m_hWnd) { // the offscreen platform may not give focus
        Tick(2000);
        EXPECT_TRUE(handler.times.empty());
    }
    ::SetFocus(window.m_hWnd);

    // The user's change sets a new moment and starts the one-second pause. The four ticks below
    // reach only 800 ms, so nothing may be shown yet.
    handler.OnUserDateTime(COleDateTime(2001, 1, 1, 0, 0, 0));
    Tick(200);
    Tick(200);
    Tick(200);
    Tick(200);
    EXPECT_TRUE(handler.times.empty());
    Tick(300); // 1100 ms after the change
    ASSERT_EQ(handler.times.size(), 1u);
    // Only the display pauses, not the clock: the first value shown is the user's midnight plus
    // the full 1100 ms.
    EXPECT_EQ(handler.times.back(), COleDateTime(2001, 1, 1, 0, 0, 1) + COleDateTimeSpan::FromMilliseconds(100));
    Tick(200); // and on every tick from then on
    EXPECT_EQ(handler.times.size(), 2u);

    // The handler outlives its window here and must give up its timer, leaving the id at 0.
    window.DestroyWindow();
    EXPECT_EQ(handler.GetTimerId(), 0u);
}

TEST(DateTimeValue, HourConversionsAndMerge)
{
    // Mode 1 reads a morning hour (12 becomes 0) and mode 2 an afternoon hour (7 becomes 19, 12
    // stays 12). Mode 0 goes the other way, from 24 to 12 hours: 0 becomes 12 and 15 becomes 3.
    const struct { int hour, mode, expected; } cases[] = {{12, 1, 0}, {7, 2, 19}, {12, 2, 12}, {0, 0, 12}, {15, 0, 3}, {7, 1, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(ZRV_ConvertHour(c.hour, c.mode), c.expected) << c.hour << " mode " << c.mode;

    ZRV_DateTimeValue receiving(10, 0, 0, 2);
    // Merging fills in the date that receiving lacks and keeps its time.
    receiving.Merge(ZRV_DateTimeValue(2004, 5, 6));
    EXPECT_EQ(receiving, ZRV_DateTimeValue(2004, 5, 6, 10, 0, 0, 2));

    const ZRV_DateTimeValue pm = ZRV_ValueFromDateTime(COleDateTime(2004, 5, 6, 15, 4, 5), FALSE);
    // 15:04:05 becomes 3:04:05 with a final 2 for the afternoon, which is what lets the way back
    // reach 15 again.
    EXPECT_EQ(pm, ZRV_DateTimeValue(2004, 5, 6, 3, 4, 5, 2));
    COleDateTime back(2000, 1, 1, 0, 0, 0);
    ASSERT_TRUE(ZRV_DateTimeFromValue(back, pm));
    EXPECT_EQ(back, COleDateTime(2004, 5, 6, 15, 4, 5));
    COleDateTime unchanged = back;
    // 31 February does not exist, so the conversion fails and leaves the target as it was.
    EXPECT_FALSE(ZRV_DateTimeFromValue(unchanged, ZRV_DateTimeValue(2004, 2, 31)));
    EXPECT_EQ(unchanged, back);
}

TEST(DateTimeValue, ParsesWholeDatesAndTimes)
{
    // Spaces around the parts are accepted, missing seconds count as 0 and a missing time as
    // midnight. Other separators, an hour without minutes, trailing characters and impossible
    // dates are refused.
    const struct { const char* text; bool ok; COleDateTime expected; } cases[] = {
        {"2004-05-06 08:30:15", true, COleDateTime(2004, 5, 6, 8, 30, 15)},
        {" 2004 - 05 - 06  08 : 30 ", true, COleDateTime(2004, 5, 6, 8, 30, 0)},
        {"2004-05-06", true, COleDateTime(2004, 5, 6, 0, 0, 0)},
        {"2004-02-30", false, {}},
        {"2004/05/06", false, {}},
        {"2004-05-06 08", false, {}},
        {"2004-05-06 08:30x", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // The preset date lets the failing rows show that a refused text leaves the value alone.
        COleDateTime value(2000, 1, 1, 0, 0, 0);
        EXPECT_EQ(bool(ZRV_ParseDateTime(value, c.text)), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value, c.expected) << c.text;
        else
            EXPECT_EQ(value, COleDateTime(2000, 1, 1, 0, 0, 0)) << c.text;
    }
}

} // namespace
