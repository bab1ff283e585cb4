// Sliders, sliders with edit box and progress bars as pages bind them: the thumb's geometry and
// dragging, keys and page clicks, typing into the edit box with its notifications and refusals,
// ranges with their page sizes, value lists, and the progress bar's range, clamping and texts;
// with a screenshot of the controls.
#include "ui-klt/wrappers/SliderProgressWrappers.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : int { kSliderEdit = 300, kSecondSliderEdit, kProgress, kProgressPercent, kPlainSlider };

DialogControlTemplate Item(const char* cls, int id, DWORD style, int x, int y, int cx, int cy)
{
    return DialogControlTemplate{cls, "", id, style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy};
}

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 0x7E31;
        d.style = WS_POPUP | WS_VISIBLE;
        d.cx = 240;
        d.cy = 130;
        d.controls = {
            Item("msctls_trackbar32", kSliderEdit, WS_TABSTOP, 10, 6, 150, 16),
            Item("msctls_trackbar32", kSecondSliderEdit, WS_TABSTOP, 10, 28, 150, 16),
            Item("msctls_progress32", kProgress, 0, 10, 52, 150, 24),
            Item("msctls_progress32", kProgressPercent, 0, 10, 80, 150, 24),
        };
        return d;
    }();
    return t;
}

struct Note
{
    UINT message;
    int id;
    LPARAM value;
    bool operator==(const Note&) const = default;
};

class CPageDlg : public CDialog
{
public:
    CPageDlg() { m_back.CreateSolidBrush(0x9C6435); }
    ~CPageDlg() override
    {
        if (::IsWindow(m_hWnd))
            DestroyWindow();
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_CTLCOLORDLG) {
            *result = LRESULT(HBRUSH(m_back));
            return TRUE;
        }
        if ((message >= WM_KLTSLIDER_CHANGED && message <= WM_KLTSLIDER_TRACKING) ||
            (message >= WM_KLTSLIDEREDIT_CHANGED && message <= WM_KLTSLIDEREDIT_AFTER))
            notes.push_back({message, int(wParam), lParam});
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<Note> notes;

private:
    CBrush m_back;
};

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QImage Grab(HWND h) { return GetWindowWidget(h)->grab().toImage(); }

struct SliderProgressTest : ::testing::Test
{
    CPageDlg dlg;
    CSliderEditWrapper value, second;
    CProgressBarWrapper level, percent;

    void SetUp() override
    {
        ASSERT_TRUE(dlg.CreateIndirect(&Template(), nullptr));
        ASSERT_TRUE(value.Attach(kSliderEdit, &dlg));
        ASSERT_TRUE(second.Attach(kSecondSliderEdit, &dlg));
        ASSERT_TRUE(level.Attach(kProgress, &dlg));
        ASSERT_TRUE(percent.Attach(kProgressPercent, &dlg));
        Grab(dlg.m_hWnd);
        Pump();
    }
    std::vector<Note> Take()
    {
        auto n = dlg.notes;
        dlg.notes.clear();
        return n;
    }
    // Typing as the user does: the entry's own text changes, one whole text at a time.
    void Type(CSliderEditWrapper& w, const char* text) { static_cast<QLineEdit&>(w->EditBox()).setText(text); }
    void LeaveEntry(CSliderEditWrapper& w)
    {
        ::SendMessage(w->EditBox().m_hWnd, WM_KILLFOCUS, WPARAM(dlg.m_hWnd), 0);
    }
    CString Shown(CSliderEditWrapper& w) { return CString::FromQString(static_cast<QLineEdit&>(w->EditBox()).text()); }
};

// A horizontal slider 210 pixels wide with its channel ends 5 pixels in.
struct PlainSlider
{
    CKLTSlider slider;
    explicit PlainSlider(CWnd* parent)
    {
        EXPECT_TRUE(slider.Create(kPlainSlider, CRect(0, 0, 210, 40), parent));
        slider.SetOrientation(1);
        slider.SetChannelLeftBottomPos(5);
        slider.SetPictureThumbEnabled(CSliderEditWrapper::kThumbEnabled);
        slider.SetPictureThumbDisabled(CSliderEditWrapper::kThumbDisabled);
        slider.SetPictureThumbSelected(CSliderEditWrapper::kThumbEnabled);
        slider.SetRange(0, 100);
        slider.SetPos(50);
    }
    ~PlainSlider()
    {
        if (::IsWindow(slider.m_hWnd))
            slider.DestroyWindow();
    }
    HWND H() const { return slider.m_hWnd; }
};

} // namespace

TEST_F(SliderProgressTest, TheThumbStandsAndDragsByWholeUnits)
{
    PlainSlider s(&dlg);
    const POINT c = s.slider.GetThumbCenter();
    EXPECT_EQ(c.x, 105) << "200 pixels for 100 units: position 50 at 5 + 100";

    ::SendMessage(s.H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    EXPECT_FALSE(s.slider.IsThumbReleased());
    ::SendMessage(s.H(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x + 3, c.y));
    EXPECT_EQ(s.slider.GetPos(), 52) << "1.5 units rounded away from zero";
    ::SendMessage(s.H(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, c.y));
    EXPECT_EQ(s.slider.GetPos(), 100) << "never beyond the maximum";
    ::SendMessage(s.H(), WM_LBUTTONUP, 0, MAKELPARAM(400, c.y));
    EXPECT_TRUE(s.slider.IsThumbReleased());
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDER_TRACKING, kPlainSlider, 52},
                                         {WM_KLTSLIDER_TRACKING, kPlainSlider, 100},
                                         {WM_KLTSLIDER_CHANGED, kPlainSlider, 100}}));

    // The thumb geometry on its own: half a unit per pixel the other way round.
    CKLTSliderThumb thumb;
    CRgn region;
    region.CreateRectRgn(0, 0, 11, 19);
    thumb.SetRegion(&region);
    thumb.SetChannelLength(200);
    thumb.SetChannelStart(5);
    thumb.SetOrigin(10, 5);
    thumb.SetRelativeMaximum(100);
    thumb.SetPosition(50);
    EXPECT_TRUE(thumb.Grab(POINT{105, 13}));
    thumb.Drag(nullptr, POINT{102, 13});
    EXPECT_EQ(thumb.GetPosition(), 48);
    EXPECT_FALSE(thumb.HitTest(POINT{140, 13}));
}

TEST_F(SliderProgressTest, KeysAndPageClicksStepTheSlider)
{
    PlainSlider s(&dlg);
    // Arrows with no line size change nothing and send nothing.
    ::SendMessage(s.H(), WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_TRUE(Take().empty());
    s.slider.SetLineSize(3);
    ::SendMessage(s.H(), WM_KEYDOWN, VK_RIGHT, 1);
    ::SendMessage(s.H(), WM_KEYDOWN, VK_END, 1);
    ::SendMessage(s.H(), WM_KEYDOWN, VK_END, 1);
    ::SendMessage(s.H(), WM_KEYDOWN, VK_HOME, 1);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDER_CHANGED, kPlainSlider, 53},
                                         {WM_KLTSLIDER_CHANGED, kPlainSlider, 100},
                                         {WM_KLTSLIDER_CHANGED, kPlainSlider, 0}}));

    // A click beside the thumb moves a page at once and tells it on the release.
    s.slider.SetPageSize(1);
    const POINT c = s.slider.GetThumbCenter();
    ::SendMessage(s.H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x + 60, c.y));
    EXPECT_EQ(s.slider.GetPos(), 1);
    EXPECT_TRUE(Take().empty());
    ::SendMessage(s.H(), WM_LBUTTONUP, 0, MAKELPARAM(c.x + 60, c.y));
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDER_CHANGED, kPlainSlider, 1}}));

    // Program changes send nothing; a range below the position moves it; a reversed range is refused.
    EXPECT_FALSE(s.slider.SetPos(200));
    EXPECT_EQ(s.slider.GetPos(), 100);
    EXPECT_TRUE(s.slider.SetRange(150, 250));
    EXPECT_EQ(s.slider.GetPos(), 150);
    EXPECT_FALSE(s.slider.SetRange(10, 5));
    EXPECT_EQ(s.slider.GetRangeMin(), 150);
    EXPECT_TRUE(Take().empty());

    // A disabled slider ignores the mouse and the keys.
    s.slider.SetEnabled(FALSE);
    ::SendMessage(s.H(), WM_KEYDOWN, VK_END, 1);
    ::SendMessage(s.H(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, c.y));
    ::SendMessage(s.H(), WM_LBUTTONUP, 0, MAKELPARAM(200, c.y));
    EXPECT_EQ(s.slider.GetPos(), 150);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SliderProgressTest, TypingMovesTheSliderAndTheEntryEndsWithItsValue)
{
    value.SetRange(0, 100);
    value->SetPos(40);
    EXPECT_EQ(Shown(value), "40");
    EXPECT_TRUE(Take().empty()) << "program changes send nothing";

    Type(value, "5");
    Type(value, "55");
    EXPECT_EQ(value.GetPos(), 55);
    LeaveEntry(value);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, 5},
                                         {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, 5},
                                         {WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, 55},
                                         {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, 55},
                                         {WM_KLTSLIDEREDIT_ENTERED, kSliderEdit, 55}}));

    // 150 digit by digit: 1 and 15 are taken, 150 refused; the entry ends showing 15 again.
    value->SetPos(40);
    Type(value, "1");
    Type(value, "15");
    Type(value, "150");
    EXPECT_EQ(value.GetPos(), 15);
    LeaveEntry(value);
    EXPECT_EQ(Shown(value), "15");
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, 1},
                                         {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, 1},
                                         {WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, 15},
                                         {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, 15}}));

    // Back to the starting value: no entry notification.
    Type(value, "7");
    Type(value, "15");
    LeaveEntry(value);
    const auto notes = Take();
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes.back().message, WM_KLTSLIDEREDIT_ENTERED);

    // The slider's own moves show in the box and notify as the slider's.
    ::SendMessage(value->Slider().m_hWnd, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(Shown(value), "16");
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, 16},
                                         {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, 16}}));
}

TEST_F(SliderProgressTest, RealKeysTypeAndRealMouseDrags)
{
    value.SetRange(0, 100);
    value->SetPos(40);
    QWidget* edit = value->EditBox().GetWidget();
    edit->setFocus();
    static_cast<QLineEdit*>(edit)->selectAll();
    QTest::keyClicks(edit, "55");
    ::SetFocus(dlg.m_hWnd);
    Pump();
    EXPECT_EQ(value.GetPos(), 55);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, 5},
                                         {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, 5},
                                         {WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, 55},
                                         {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, 55},
                                         {WM_KLTSLIDEREDIT_ENTERED, kSliderEdit, 55}}));

    // Dragging the thumb ten units to the right with the mouse.
    CKLTSlider& slider = value->Slider();
    QWidget* track = slider.GetWidget();
    const POINT c = slider.GetThumbCenter();
    const CRect channel = slider.GetChannelRect();
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, c.y));
    const int target = c.x + std::max(1, int(double(channel.Width()) / 100.0 * 10.0 + 0.5));
    QMouseEvent move(QEvent::MouseMove, QPointF(target, c.y), track->mapToGlobal(QPointF(target, c.y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(track, &move);
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(target, c.y));
    Pump();
    const auto notes = Take();
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes[0].message, WM_KLTSLIDEREDIT_TRACKING);
    EXPECT_EQ(notes[notes.size() - 2].message, WM_KLTSLIDEREDIT_CHANGED);
    EXPECT_EQ(notes.back().message, WM_KLTSLIDEREDIT_AFTER);
    EXPECT_GT(value.GetPos(), 55);
    EXPECT_EQ(Shown(value), CString(std::to_string(value.GetPos()).c_str()));
}

TEST_F(SliderProgressTest, RangesPageSizesAndValueLists)
{
    struct Case
    {
        int low, high, page;
    } cases[] = {{0, 255, 25}, {0, 28, 2}, {0, 9, 1}, {0, 5, 1}, {-100, 100, 20}};
    for (const Case& c : cases) {
        EXPECT_TRUE(value.SetRange(c.low, c.high)) << c.low << ".." << c.high;
        EXPECT_EQ(value->GetPageSize(), c.page) << c.low << ".." << c.high;
    }
    // A reversed range is refused and says so; the page size stays.
    EXPECT_FALSE(value.SetRange(10, 0));
    EXPECT_EQ(value->GetPageSize(), 20);
    EXPECT_EQ(value->Slider().GetRangeMin(), -100);

    EXPECT_TRUE(second.AddValue("Off"));
    EXPECT_TRUE(second.AddValue("Low"));
    EXPECT_TRUE(second.AddValue("High"));
    EXPECT_EQ(second->Slider().GetRangeMin(), 0);
    EXPECT_EQ(second->Slider().GetRangeMax(), 2);
    EXPECT_FALSE(second->EditBox().IsWindowEnabled());
    second->SetPos(1);
    EXPECT_EQ(Shown(second), "Low");
    // Enabling the control again leaves the box of a value list disabled.
    second->SetEnabled(FALSE);
    second->SetEnabled(TRUE);
    EXPECT_FALSE(second->EditBox().IsWindowEnabled());
    EXPECT_TRUE(second->Slider().IsWindowEnabled());
    EXPECT_TRUE(second.AddFormattedRange(829, 3, 1)) << "an empty range adds nothing";
    EXPECT_EQ(second.GetValues().size(), 3u);
    second.ClearValues();
    EXPECT_TRUE(second->EditBox().IsWindowEnabled());
    EXPECT_EQ(Shown(second), "1");
}

TEST_F(SliderProgressTest, TheProgressBarClampsAndShowsItsTexts)
{
    EXPECT_EQ(level->GetColor(-1), 0x8A6550u);
    percent->SetRange(0, 128);
    percent->SetDisplayProgressValue(1);
    percent->SetDisplayMaxMinValues(1);
    percent->SetPos(64);
    EXPECT_EQ(percent->GetValueText(), "50%");
    percent->SetPos(127);
    EXPECT_EQ(percent->GetValueText(), "99%");
    EXPECT_FALSE(percent->SetPos(200));
    EXPECT_EQ(percent->GetPos(), 128);
    EXPECT_EQ(percent->BarLength(0), percent->GetBarRect().Width());

    level->SetRange(10, 20);
    level->SetPos(15);
    level->SetRange(10, 20);
    EXPECT_EQ(level->GetPos(), 15);
    level->SetRange(16, 30);
    EXPECT_EQ(level->GetPos(), 16);
    EXPECT_FALSE(level->SetRange(5, 1));
    level->SetOrientation(0);
    EXPECT_EQ(level->GetOrientation(), 1);
    level->SetDisplayProgressValue(2);
    level->SetDisplayMaxMinValues(2);
    level->SetDisplayProgressValue(7);
    EXPECT_EQ(level->GetDisplayProgressValue(), 2) << "an unknown mode is not stored";
    EXPECT_EQ(level->StepIt(), 16) << "no step yet";
    level->SetStep(4);
    EXPECT_EQ(level->StepIt(), 16);
    EXPECT_EQ(level->GetPos(), 20);
    EXPECT_FALSE(level->SetPos(12, 1)) << "bar 1 has no range yet";
    level->SetRange(0, 20, 1);
    EXPECT_TRUE(level->SetPos(12, 1));
    level->SetRange(5, 20, 1);
    EXPECT_EQ(level->GetPos(1), 12);
    EXPECT_EQ(level->GetPos(0), 20) << "the bars keep their own ranges";

    // The screenshot: two sliders with edit box (numbers and a value list) and two bars.
    value.SetRange(0, 100);
    value->SetPos(70);
    second.AddValue("Off");
    second.AddValue("On");
    second->SetPos(1);
    Pump();
    const QImage shot = Grab(dlg.m_hWnd);
    EXPECT_TRUE(shot.save(QDir(VIMCO_SHOT_DIR).filePath("sliders_and_progress.png")));
    // The percentage bar is full: its strip shows the bar colour right of the text.
    CRect strip = percent->GetBarRect();
    CRect at;
    ::GetWindowRect(percent->m_hWnd, &at);
    ::ScreenToClient(dlg.m_hWnd, reinterpret_cast<POINT*>(&at.left));
    EXPECT_EQ(shot.pixel(at.left + strip.right - 4, at.top + strip.top + 4) & 0xFFFFFF,
              qRgb(0x35, 0x64, 0x9C) & 0xFFFFFF);
}

TEST(SliderPainterTest, TicksFollowTheSpacingAndLabelsReplaceTheirStrokes)
{
    constexpr COLORREF kTick = 0x0000FF;
    const COLORREF colors[6] = {0x9C6435, 0xCEB29A, 0xFFFFFF, 0x4E321A, 0xBF6443, kTick};
    auto paint = [&](int flags, float spacing, const std::vector<CString>& labels) {
        CKLTSliderBackGround painter;
        painter.SetColors(colors);
        painter.SetChannelWidth(6);
        painter.SetShiftTickMarks(10);
        painter.SetChannelOrigin(20, 5);
        painter.SetDrawFlags(flags);
        painter.SetTickSpacing(spacing);
        painter.SetTickLabels(labels);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, 210, 40);
        CBitmap* old = dc.SelectObject(&bitmap);
        CFont font;
        font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
        CFont* oldFont = dc.SelectObject(&font);
        painter.Paint(&dc, CRect(0, 0, 210, 40));
        dc.SelectObject(oldFont);
        dc.SelectObject(old);
        return bitmap.Image();
    };
    auto tickPixels = [](const QImage& image, int fromX, int toX) {
        int n = 0;
        for (int x = fromX; x < toX; ++x)
            for (int y = 0; y < image.height(); ++y)
                if ((image.pixel(x, y) & 0xFFFFFF) == (qRgb(0xFF, 0, 0) & 0xFFFFFF))
                    ++n;
        return n;
    };
    // Ticks closer than a pixel apart are not drawn at all; the end ticks stay.
    QImage image = paint(KLT_SLIDER_TICKS_NEAR | KLT_SLIDER_AUTOTICKS, 0.4f, {});
    EXPECT_EQ(tickPixels(image, 6, 205), 0);
    EXPECT_EQ(tickPixels(image, 5, 6), 4) << "a 4-pixel end tick";

    // Three labels: text at both ends, plain 3-pixel strokes between them.
    image = paint(KLT_SLIDER_TICKS_NEAR | KLT_SLIDER_AUTOTICKS, 50.0f, {CString("0"), CString(), CString("100")});
    EXPECT_EQ(tickPixels(image, 105, 106), 3) << "the middle tick is a stroke";
    EXPECT_EQ(tickPixels(image, 55, 56), 3);
    // Text is smoothed: its pixels are reddish rather than the pure tick colour.
    auto textPixels = [](const QImage& image, int fromX, int toX) {
        int n = 0;
        for (int x = fromX; x < toX; ++x)
            for (int y = 0; y < 12; ++y) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) > 0x90 && qGreen(p) < 0x80)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(textPixels(image, 0, 5) + textPixels(image, 6, 12), 2) << "the text 0 at the left end";
    EXPECT_GT(textPixels(image, 190, 205), 3) << "the text 100 at the right end";
    EXPECT_EQ(textPixels(image, 45, 54) + textPixels(image, 56, 65), 0) << "no label at the middle ticks";
    // Without tick marks only the channel is drawn.
    image = paint(KLT_SLIDER_TICKS_NEAR | KLT_SLIDER_AUTOTICKS | KLT_SLIDER_NO_TICKS, 50.0f, {});
    EXPECT_EQ(tickPixels(image, 0, 210), 0);
}

namespace {
CString Num(int v)
{
    CString s;
    s.Format("%d", v);
    return s;
}
} // namespace

// A value set outside the range (a configuration holds one no slider offers) is shown as it is,
// the slider at its nearest end; nothing is sent, and only the user's own move or entry replaces
// it. An entry that ends on it, or is refused, leaves it shown.
TEST_F(SliderProgressTest, AValueOutsideTheRangeIsShownAsItIsUntilTheUserReplacesIt)
{
    struct Case
    {
        const char* what;
        int held;
        int end;  // where the slider stands
    } cases[] = {{"below", 0, 1}, {"far below", -7, 1}, {"above", 16, 15}, {"far above", 300, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        value.SetRange(1, 15);
        value->SetPos(8);
        Take();
        EXPECT_FALSE(value->SetPos(c.held));
        EXPECT_EQ(Shown(value), Num(c.held)) << "the box shows the value held";
        EXPECT_EQ(value.GetPos(), c.end);
        EXPECT_EQ(value->ShownValue(), c.held);
        EXPECT_TRUE(Take().empty()) << "program changes send nothing";

        // An entry that ends where it began changes nothing; one refused goes back to the value.
        Type(value, "99");
        Type(value, Num(c.held).c_str());
        LeaveEntry(value);
        EXPECT_EQ(Shown(value), Num(c.held));
        for (const Note& n : Take())
            EXPECT_NE(n.message, WM_KLTSLIDEREDIT_ENTERED);
        Type(value, "40");
        LeaveEntry(value);
        EXPECT_EQ(Shown(value), Num(c.held)) << "a refused entry shows the value held again";
        EXPECT_TRUE(Take().empty());

        // A range that holds the value puts the slider on it.
        value.SetRange(-10, 400);
        EXPECT_EQ(value.GetPos(), c.held);
        EXPECT_EQ(Shown(value), Num(c.held));
        value.SetRange(1, 15);
        EXPECT_EQ(Shown(value), Num(c.end)) << "now the value is the slider's, clamped by the range";

        // The user's move replaces the value: the box follows the slider.
        value->SetPos(c.held);
        ::SendMessage(value->Slider().m_hWnd, WM_KEYDOWN, c.end == 1 ? VK_RIGHT : VK_LEFT, 1);
        const int moved = c.end == 1 ? 2 : 14;
        EXPECT_EQ(Shown(value), Num(moved));
        EXPECT_EQ(value->ShownValue(), moved);
        EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTSLIDEREDIT_CHANGED, kSliderEdit, moved},
                                             {WM_KLTSLIDEREDIT_AFTER, kSliderEdit, moved}}));

        // A typed value within the range replaces it too.
        value->SetPos(c.held);
        Type(value, "9");
        LeaveEntry(value);
        EXPECT_EQ(value.GetPos(), 9);
        EXPECT_EQ(Shown(value), "9");
        const auto notes = Take();
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back().message, WM_KLTSLIDEREDIT_ENTERED);
        EXPECT_EQ(notes.back().value, 9);
    }
}
