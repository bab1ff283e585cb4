// The date and time spin boxes on a top-level window: refused dates, ranges, what the user's
// changes and the focus leaving report to the parent, and the year typing state.
#include "ui-klt/controls/KLTSpinDateTime.h"
#include "ui-klt/controls/KLTComboBox.h"

#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct Note
{
    UINT message;
    std::array<int, 3> values;
    bool operator==(const Note&) const = default;
};

class CParent : public CWnd
{
public:
    std::vector<Note> notes;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message >= WM_KLT_TIME_CHANGED && message <= WM_KLT_DATE_AFTER_CHANGE) {
            const auto* v = reinterpret_cast<const std::vector<int>*>(lParam);
            notes.push_back({message, {(*v)[0], (*v)[1], (*v)[2]}});
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class SpinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, nullptr, 0));
        ASSERT_TRUE(date.Create(11, CRect(10, 10, 130, 32), &parent));
        ASSERT_TRUE(time.Create(12, CRect(150, 10, 260, 32), &parent));
    }
    CParent parent;
    CKLTSpinDate date;
    CKLTSpinTime time;
};

TEST_F(SpinTest, RefusesDatesThatDoNotExistOrLieOutsideTheRange)
{
    EXPECT_FALSE(date.SetDate(31, 2, 2004));
    ASSERT_TRUE(date.SetRange(1, 1, 2000, 31, 12, 2010));
    EXPECT_FALSE(date.SetDate(1, 1, 2011));
    EXPECT_TRUE(date.SetDate(29, 2, 2004));
    EXPECT_FALSE(date.SetRange(1, 1, 2010, 1, 1, 2000));
    EXPECT_FALSE(date.SetRange(30, 2, 2000, -1, -1, -1));
    // A current date outside a new range moves to the nearer end.
    ASSERT_TRUE(date.SetRange(1, 6, 2005, -1, -1, -1));
    int d, m, y;
    date.GetDate(d, m, y);
    EXPECT_EQ((std::array<int, 3>{d, m, y}), (std::array<int, 3>{1, 6, 2005}));
    EXPECT_TRUE(parent.notes.empty()); // the program's changes are not reported
    EXPECT_EQ(::SendMessage(date.m_hWnd, WM_GETDLGCODE, 0, 0), 0x81);
}

TEST_F(SpinTest, UserChangesAndFocusLoss)
{
    ASSERT_TRUE(date.SetDate(6, 5, 2004));
    date.setDate(QDate(2004, 5, 7)); // as the user's step would
    ::SendMessage(date.m_hWnd, WM_KLT_FOCUS_LEFT_INNER, 0, 0);
    ::SendMessage(date.m_hWnd, WM_KLT_FOCUS_LEFT_INNER, 0, 0);
    const std::vector<Note> expected{{WM_KLT_DATE_CHANGED, {7, 5, 2004}},
                                     {WM_KLT_DATE_FOCUS_LEFT, {7, 5, 2004}},
                                     {WM_KLT_DATE_AFTER_CHANGE, {7, 5, 2004}},
                                     {WM_KLT_DATE_FOCUS_LEFT, {7, 5, 2004}}};
    EXPECT_EQ(parent.notes, expected);

    parent.notes.clear();
    ASSERT_TRUE(time.SetTime(8, 0, 0));
    time.setTime(QTime(8, 0, 1));
    time.setTime(QTime(8, 0, 1));
    ::SendMessage(time.m_hWnd, WM_KLT_FOCUS_LEFT_INNER, 0, 0);
    const std::vector<Note> timeNotes{{WM_KLT_TIME_CHANGED, {8, 0, 1}},
                                      {WM_KLT_TIME_FOCUS_LEFT, {8, 0, 1}},
                                      {WM_KLT_TIME_AFTER_CHANGE, {8, 0, 1}}};
    EXPECT_EQ(parent.notes, timeNotes);
}

TEST_F(SpinTest, AnInvalidDateWhileTheYearIsTypedIsNeitherReportedNorCorrected)
{
    ASSERT_TRUE(date.SetDate(29, 2, 2004));
    date.setDate(QDate(2003, 2, 28)); // the year part changed
    EXPECT_EQ(date.GetYearChangeState(), 1);
    parent.notes.clear();
    date.DateChanged(QDate()); // what the user sees is not a date yet
    EXPECT_EQ(date.GetYearChangeState(), 2);
    EXPECT_TRUE(parent.notes.empty());
    date.setDate(QDate(2005, 2, 28)); // the year is whole: reported once
    EXPECT_EQ(date.GetYearChangeState(), 0);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0], (Note{WM_KLT_DATE_CHANGED, {28, 2, 2005}}));
}

} // namespace
