// The bitmap static on a dialog: the picture follows the enabled state, keyed pixels show the
// background colour or the dialog beneath, missing bitmaps leave it blank, and clicks reach the
// dialog beneath it.
#include "ui-klt/controls/KLTBitmap.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kPicture = 401, kOther = 402;
// The fill colours of the message icons (bitmaps 200 and 201, tools/gen_msg_icons.py); the icons
// are 20 x 20 with the keying colour in their corners and the fill at (5, 10).
constexpr QRgb kInfoBlue = qRgb(0x18, 0x60, 0xD8);
constexpr QRgb kErrorRed = qRgb(0xD0, 0x20, 0x20);
constexpr QRgb kDialogGreen = qRgb(0x20, 0xA0, 0x40);
const QPoint kFill(5, 10);

DialogControlTemplate Item(int id, int x, int y, int cx, int cy)
{
    return DialogControlTemplate{"Static", "Static", id, WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy};
}

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 0x7E21;
        d.style = WS_POPUP | WS_VISIBLE;
        d.cx = 120;
        d.cy = 80;
        d.controls = {Item(kPicture, 10, 10, 30, 30), Item(kOther, 60, 10, 30, 30)};
        return d;
    }();
    return t;
}

// A dialog painted green, whose statics get no brush (they show the dialog through them), and
// which records the left clicks it receives.
class CHostDlg : public CDialog
{
public:
    CHostDlg() { m_green.CreateSolidBrush(RGB(qRed(kDialogGreen), qGreen(kDialogGreen), qBlue(kDialogGreen))); }
    ~CHostDlg() override
    {
        if (::IsWindow(m_hWnd))
            DestroyWindow();
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_CTLCOLORDLG) {
            *result = LRESULT(HBRUSH(m_green));
            return TRUE;
        }
        if (message == WM_CTLCOLORSTATIC) {
            *result = 0;
            return TRUE;
        }
        if (message == WM_LBUTTONDOWN)
            clicks.push_back(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<CPoint> clicks;

private:
    CBrush m_green;
};

class CCountingBitmap : public CKLTBitmap
{
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
            ++mouseMessages;
        return CKLTBitmap::OnWndMsg(message, wParam, lParam, result);
    }
    int mouseMessages = 0;
};

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QImage Grab(HWND h) { return GetWindowWidget(h)->grab().toImage(); }

// The control's rectangle in the dialog's client coordinates.
CRect RectIn(HWND dialog, HWND control)
{
    CRect r;
    ::GetWindowRect(control, &r);
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
    return r;
}

int CountOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

struct BitmapTest : ::testing::Test
{
    CHostDlg dlg;
    void SetUp() override
    {
        ASSERT_TRUE(dlg.CreateIndirect(&Template(), nullptr));
        // The window layer asks for the dialog's brush while painting and uses it from the next
        // paint on.
        Grab(dlg.m_hWnd);
        Pump();
    }
};

} // namespace

TEST_F(BitmapTest, ThePictureFollowsTheEnabledState)
{
    CKLTBitmap picture;
    ASSERT_TRUE(picture.AttachToPlaceholder(kPicture, &dlg));
    EXPECT_EQ(picture.m_hWnd, ::GetDlgItem(dlg.m_hWnd, kPicture));
    EXPECT_EQ(::GetWindowTextString(picture.m_hWnd), "") << "the placeholder's text is not shown";
    picture.SetEnabledBitmapID(201);
    picture.SetDisabledBitmapID(200);
    EXPECT_EQ(picture.GetEnabledBitmapID(), 201);
    EXPECT_EQ(picture.GetDisabledBitmapID(), 200);

    struct Step
    {
        BOOL enabled;
        QRgb fill, absent;
    } steps[] = {{TRUE, kErrorRed, kInfoBlue}, {FALSE, kInfoBlue, kErrorRed}, {TRUE, kErrorRed, kInfoBlue}};
    for (const Step& s : steps) {
        picture.SetEnabled(s.enabled);
        EXPECT_EQ(picture.IsWindowEnabled(), s.enabled);
        const QImage shot = Grab(picture.m_hWnd);
        EXPECT_EQ(shot.pixel(kFill) & 0xFFFFFF, s.fill & 0xFFFFFF) << "enabled " << s.enabled;
        EXPECT_EQ(CountOf(shot, s.absent), 0) << "enabled " << s.enabled;
    }
}

TEST_F(BitmapTest, KeyedPixelsShowTheBackColourOrTheDialogBeneath)
{
    CKLTBitmap picture;
    ASSERT_TRUE(picture.AttachToPlaceholder(kPicture, &dlg));
    picture.SetEnabledBitmapID(200);
    picture.SetUseAmbientBackColor(FALSE);
    picture.SetBackColor(RGB(0xFF, 0xFF, 0x00));
    Pump();
    const CRect at = RectIn(dlg.m_hWnd, picture.m_hWnd);
    ASSERT_GT(at.Width(), 22) << "the placeholder is wider than the icon";

    // Erasing: the bitmap's rectangle shows the back colour where the key was, the rest of the
    // window the dialog.
    QImage shot = Grab(dlg.m_hWnd);
    EXPECT_EQ(shot.pixel(at.left, at.top) & 0xFFFFFF, qRgb(0xFF, 0xFF, 0x00) & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(at.left + 19, at.top + 19) & 0xFFFFFF, qRgb(0xFF, 0xFF, 0x00) & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(at.left + 21, at.top + 21) & 0xFFFFFF, kDialogGreen & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(at.left + kFill.x(), at.top + kFill.y()) & 0xFFFFFF, kInfoBlue & 0xFFFFFF);
    EXPECT_EQ(CountOf(shot, qRgb(0xFF, 0x00, 0xFF)), 0) << "no keying colour reaches the screen";

    // Without erasing the dialog shows through the keyed pixels.
    picture.SetEraseBackGround(FALSE);
    EXPECT_FALSE(picture.GetEraseBackGround());
    shot = Grab(dlg.m_hWnd);
    EXPECT_EQ(shot.pixel(at.left, at.top) & 0xFFFFFF, kDialogGreen & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(at.left + kFill.x(), at.top + kFill.y()) & 0xFFFFFF, kInfoBlue & 0xFFFFFF);
    EXPECT_EQ(CountOf(shot, qRgb(0xFF, 0x00, 0xFF)), 0);
    EXPECT_EQ(CountOf(shot, qRgb(0xFF, 0xFF, 0x00)), 0);
}

TEST_F(BitmapTest, MissingBitmapsLeaveTheControlBlank)
{
    CKLTBitmap picture;
    EXPECT_EQ(picture.GetEnabledBitmapID(), CKLTBitmap::kDefaultEnabledBitmapId);
    EXPECT_EQ(picture.GetDisabledBitmapID(), CKLTBitmap::kDefaultDisabledBitmapId);
    EXPECT_TRUE(picture.GetEraseBackGround());
    ASSERT_TRUE(picture.AttachToPlaceholder(kPicture, &dlg));
    // The default ids are ordinary resource ids that the program may hold (2002 is the main
    // dialog's Print picture): ids that do not load stand for them here.
    picture.SetEnabledBitmapID(54320);
    picture.SetDisabledBitmapID(54321);
    const CRect at = RectIn(dlg.m_hWnd, picture.m_hWnd);
    for (BOOL enabled : {TRUE, FALSE}) {
        picture.SetEnabled(enabled);
        const QImage shot = Grab(dlg.m_hWnd).copy(at.left, at.top, at.Width(), at.Height());
        EXPECT_EQ(CountOf(shot, kDialogGreen), shot.width() * shot.height()) << "enabled " << enabled;
    }
    // An id that does not load, set later, leaves it blank too.
    picture.SetEnabled(TRUE);
    picture.SetEnabledBitmapID(54321);
    const QImage shot = Grab(dlg.m_hWnd).copy(at.left, at.top, at.Width(), at.Height());
    EXPECT_EQ(CountOf(shot, kDialogGreen), shot.width() * shot.height());
}

TEST_F(BitmapTest, CreateMakesAnEmptyStaticAndNeedsAParent)
{
    CKLTBitmap picture;
    ASSERT_TRUE(picture.Create(77, CRect(100, 5, 130, 35), &dlg));
    EXPECT_EQ(::GetDlgCtrlID(picture.m_hWnd), 77);
    EXPECT_EQ(::GetWindowClassName(picture.m_hWnd).CompareNoCase("Static"), 0);
    EXPECT_EQ(::GetWindowTextString(picture.m_hWnd), "");
    EXPECT_TRUE(picture.IsWindowVisible());
    picture.SetEnabledBitmapID(201);
    EXPECT_EQ(Grab(picture.m_hWnd).pixel(kFill) & 0xFFFFFF, kErrorRed & 0xFFFFFF);
    picture.DestroyWindow();

    CKLTBitmap orphan;
    EXPECT_FALSE(orphan.Create(78, CRect(0, 0, 10, 10), nullptr));
    orphan.SetEnabledBitmapID(200); // no window: stored only
    orphan.Refresh();
    EXPECT_EQ(orphan.GetEnabledBitmapID(), 200);
}

TEST_F(BitmapTest, ClicksOnThePictureReachTheDialogBeneath)
{
    CCountingBitmap picture;
    ASSERT_TRUE(picture.AttachToPlaceholder(kPicture, &dlg));
    picture.SetEnabledBitmapID(200);
    EXPECT_EQ(::SendMessage(picture.m_hWnd, WM_NCHITTEST, 0, 0), CKLTBitmap::kHitTransparent);
    Pump();
    QWidget* dialogWidget = GetWindowWidget(dlg.m_hWnd);
    QWindow* window = dialogWidget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const CRect at = RectIn(dlg.m_hWnd, picture.m_hWnd);
    const QPoint inDialog(at.left + kFill.x(), at.top + kFill.y());
    const QPointF inWindow = dialogWidget->mapTo(dialogWidget->window(), inDialog);
    // As the window system delivers it: to the window, which picks the widget under the mouse.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, inWindow, window->mapToGlobal(inWindow), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    }
    EXPECT_EQ(picture.mouseMessages, 0);
    ASSERT_EQ(dlg.clicks.size(), 1u);
    EXPECT_EQ(dlg.clicks[0], CPoint(inDialog.x(), inDialog.y()));
}
