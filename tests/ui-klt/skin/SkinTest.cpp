// The skinned frame and the styled dialogs: geometry, caption buttons, hit testing, caption text,
// control colours, placement and the end request.
#include "SkinTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Every test registers the templates first, so each can run alone. The static flag in
// RegisterSkinTestTemplates turns all calls after the first into no-ops.
struct SkinTest : ::testing::Test
{
    void SetUp() override { RegisterSkinTestTemplates(); }
};

// Turns a rectangle measured from the frame's top-left corner into a screen point, which is what
// HitTest and the non-client messages take. With a frame at left 100, top 50 and a button at (279,
// 4, 296, 20), integer division gives 287 and 12, so the result is (387, 62).
CPoint centre(const CRect& frameRelative, const CRect& frame)
{
    return CPoint(frame.left + (frameRelative.left + frameRelative.right) / 2,
                  frame.top + (frameRelative.top + frameRelative.bottom) / 2);
}

} // namespace

TEST_F(SkinTest, CaptionButtonsSitAtTheRightOfTheCaptionByStyle)
{
    struct Case
    {
        UINT templateId;
        bool boxes;
    } cases[] = {{kPlainTemplate, false}, {kBoxesTemplate, true}};
    for (const Case& c : cases) {
        TestDialog dlg(c.templateId);
        ASSERT_TRUE(dlg.Create(c.templateId, nullptr));
        dlg.ShowWindow(SW_SHOW);
        CKLTStyleWindowHook& skin = dlg.GetSkin();
        // The caption style moved from the window into the skin.
        EXPECT_EQ(dlg.GetStyle() & WS_CAPTION, 0u);
        EXPECT_EQ(skin.GetEffectiveStyle() & WS_CAPTION, WS_CAPTION);
        // The CRect holds four margin widths here, not a rectangle: 4 left, 23 top, 4 right, 4
        // bottom. The sums below follow from it: 4 + 4 = 8 in width and 23 + 4 = 27 in height.
        const CRect in = skin.GetInsets();
        EXPECT_EQ(in, CRect(4, 23, 4, 4));
        const CRect frame = WindowRectOf(dlg.m_hWnd);
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(frame.Width(), client.Width() + 8);
        EXPECT_EQ(frame.Height(), client.Height() + 27);
        // The client area keeps the template's size; the frame grows around it.
        CRect templateRect(0, 0, 200, 90);
        ::MapDialogRect(dlg.m_hWnd, &templateRect);
        // 200 x 90 is the cx and cy of both templates in dialog units, so it has to be mapped to
        // pixels through this dialog before it can be compared with the client size.
        EXPECT_EQ(client.Size(), templateRect.Size());
        CPoint origin(0, 0);
        dlg.ClientToScreen(&origin);
        EXPECT_EQ(origin, CPoint(frame.left + 4, frame.top + 23));

        const QImage shot = ShotOfSkinnedWindow(dlg.m_hWnd); // paints, so the slots are known
        // The client area starts at (4, 23) in the picture, so (6, 25) lies two pixels inside it,
        // clear of the 10, 12 dialog unit offset of the first control.
        EXPECT_EQ(PixelRef(shot, 6, 25), KLT_DIALOG_BACK) << "the first paint already has the dialog colour";
        const int w = frame.Width();
        // Slots are 17 wide and 16 high, the first ending 4 pixels from the right edge. Each
        // further one starts 17 more to the left: w - 21, w - 38, w - 55.
        EXPECT_EQ(skin.GetCloseRect(), CRect(w - 21, 4, w - 4, 20));
        if (c.boxes) {
            EXPECT_EQ(skin.GetMaxRect(), CRect(w - 38, 4, w - 21, 20));
            EXPECT_EQ(skin.GetMinRect(), CRect(w - 55, 4, w - 38, 20));
            EXPECT_EQ(skin.HitTest(centre(skin.GetMaxRect(), frame)), HTMAXBUTTON);
            EXPECT_EQ(skin.HitTest(centre(skin.GetMinRect(), frame)), HTMINBUTTON);
            // The sizing codes are expected only for the template with WS_THICKFRAME, which is
            // also the one with the boxes; that is why one flag selects both groups of checks.
            EXPECT_EQ(skin.HitTest(CPoint(frame.left + 1, frame.top + 1)), HTTOPLEFT);
            EXPECT_EQ(skin.HitTest(CPoint(frame.right - 2, frame.bottom - 2)), HTBOTTOMRIGHT);
            EXPECT_EQ(skin.HitTest(CPoint(frame.left + 1, frame.top + 60)), HTLEFT);
            EXPECT_EQ(skin.HitTest(CPoint(frame.left + 60, frame.bottom - 1)), HTBOTTOM);
        } else {
            // All four sides at -1 mark a button that the window's style does not provide.
            EXPECT_EQ(skin.GetMaxRect(), CRect(-1, -1, -1, -1));
            EXPECT_EQ(skin.GetMinRect(), CRect(-1, -1, -1, -1));
            // No thick frame: the border is nowhere in particular.
            EXPECT_EQ(skin.HitTest(CPoint(frame.left + 1, frame.top + 60)), 0);
        }
        EXPECT_EQ(skin.HitTest(centre(skin.GetCloseRect(), frame)), HTCLOSE);
        EXPECT_EQ(skin.HitTest(CPoint(frame.left + 40, frame.top + 10)), HTCAPTION);
        // 40 is below the 23 pixel top inset, so the point is in the client area. The skin itself
        // answers 0 there, and only the window message turns that into HTCLIENT.
        EXPECT_EQ(skin.HitTest(CPoint(frame.left + 40, frame.top + 40)), 0);
        // Through the message: the client area is the default's.
        EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(frame.left + 40, frame.top + 10)), HTCAPTION);
        EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(frame.left + 40, frame.top + 40)), HTCLIENT);

        // The painted frame: caption bar colour under the title, the base colour around the client.
        EXPECT_EQ(PixelRef(shot, w - 80, 17), KLT_CAPTION_BACK);
        // Row 22 is the last one of the 23 pixel top inset, directly above the client area.
        EXPECT_EQ(PixelRef(shot, 30, 22), KLT_CAPTION_SHADE);
        EXPECT_EQ(PixelRef(shot, skin.GetCloseRect().left + 2, 6), KLT_BUTTON_FACE);
        dlg.DestroyWindow();
    }
}

TEST_F(SkinTest, CloseButtonSendsOnlyWhenReleasedOverIt)
{
    TestDialog dlg(kPlainTemplate);
    ASSERT_TRUE(dlg.Create(kPlainTemplate, nullptr));
    dlg.ShowWindow(SW_SHOW);
    CKLTStyleWindowHook& skin = dlg.GetSkin();
    // The picture is thrown away; the call is needed for its paint, which fills in the close
    // rectangle read below.
    ShotOfSkinnedWindow(dlg.m_hWnd);
    const CRect frame = WindowRectOf(dlg.m_hWnd);
    const CPoint onClose = centre(skin.GetCloseRect(), frame);
    const CPoint onCaption(frame.left + 40, frame.top + 10);

    // Non-client mouse messages carry the hit-test code in wParam and a screen point in lParam, so
    // both have to be kept in step by hand here.
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_EQ(skin.GetPressedButton(), HTCLOSE);
    EXPECT_EQ(::GetCapture(), dlg.m_hWnd);
    // Dragged off and released elsewhere: nothing, the button comes up again.
    dlg.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(onCaption.x, onCaption.y));
    // The hot code follows whatever is under the pointer, even the bare caption, while the pressed
    // button is tracked separately.
    EXPECT_EQ(skin.GetHotButton(), HTCAPTION);
    dlg.SendMessage(WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(onCaption.x, onCaption.y));
    EXPECT_EQ(skin.GetPressedButton(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(dlg.cancels, 0);

    // Pressed and released over it (the release arrives as a client message under capture).
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(onClose.x, onClose.y));
    // Client messages carry client coordinates. The button lies above the client area, so y
    // becomes negative: its centre is at 12 in the frame, and 12 - 23 = -11.
    CPoint client = onClose;
    ::ScreenToClient(dlg.m_hWnd, &client);
    dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    EXPECT_EQ(dlg.cancels, 1) << "SC_CLOSE closes the dialog as Cancel";
    // TestDialog::OnCancel only counts and does not end the dialog, so the window still exists and
    // is destroyed here.
    dlg.DestroyWindow();
}

TEST_F(SkinTest, SetWindowTextUpdatesThePaintedCaptionAndGetWindowTextTruncates)
{
    TestDialog dlg(kPlainTemplate);
    ASSERT_TRUE(dlg.Create(kPlainTemplate, nullptr));
    dlg.ShowWindow(SW_SHOW);
    const QImage before = ShotOfSkinnedWindow(dlg.m_hWnd);
    ::SetWindowText(dlg.m_hWnd, "Camera settings of dome 12");
    CString title;
    dlg.GetSkin().GetTitle(title);
    EXPECT_EQ(title, "Camera settings of dome 12");
    // Room for six characters and the terminating null, so the copy stops after "Camera" while the
    // length query still reports all 26.
    char buffer[7];
    EXPECT_EQ(::GetWindowText(dlg.m_hWnd, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "Camera");
    EXPECT_EQ(::GetWindowTextLength(dlg.m_hWnd), 26);
    const QImage after = ShotOfSkinnedWindow(dlg.m_hWnd);
    // Only rows 4 to 19, the height of the caption buttons, are compared, so a change in the
    // client area cannot satisfy the check.
    EXPECT_NE(before.copy(0, 4, before.width(), 16), after.copy(0, 4, after.width(), 16));
    // A right-hand text that leaves too little room clips the title, the right text stays whole.
    dlg.SetCaptionRightText("Online");
    CString right;
    dlg.GetCaptionRightText(right);
    EXPECT_EQ(right, "Online");
    char small[3];
    // The return value is the full length of "Online", 6, although the buffer has only 3 bytes; a
    // caller can tell from it that the text was cut.
    EXPECT_EQ(dlg.ReadCaptionRightText(small, sizeof small), 6);
    const QImage shot = ShotOfSkinnedWindow(dlg.m_hWnd);
    EXPECT_TRUE(shot.save(QDir(VIMCO_SHOT_DIR).filePath("styled_dialog.png")));
    dlg.DestroyWindow();
}

TEST_F(SkinTest, ControlColoursByKind)
{
    struct Case
    {
        UINT kind;
        COLORREF brush;
        COLORREF text; // CLR_INVALID: left alone
    } cases[] = {
        {CTLCOLOR_EDIT, KLT_EDIT_BACK, CLR_INVALID},     {CTLCOLOR_MSGBOX, KLT_EDIT_BACK, CLR_INVALID},
        {CTLCOLOR_LISTBOX, KLT_LIST_BACK, CLR_INVALID},  {CTLCOLOR_SCROLLBAR, KLT_LIST_BACK, CLR_INVALID},
        {CTLCOLOR_BTN, KLT_DIALOG_BACK, 0xFFFFFF},       {CTLCOLOR_STATIC, KLT_DIALOG_BACK, KLT_STATIC_TEXT},
        {CTLCOLOR_DLG, KLT_DIALOG_BACK, KLT_STATIC_TEXT},
    };
    for (const Case& c : cases) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // A marker colour set beforehand: for the kinds listed with CLR_INVALID it must still be
        // there after the call.
        dc.SetTextColor(0x123456);
        HBRUSH brush = KLTStyleCtlColor(&dc, c.kind);
        ASSERT_TRUE(brush) << c.kind;
        EXPECT_EQ(brush->color, c.brush) << c.kind;
        EXPECT_EQ(dc.GetTextColor(), c.text == CLR_INVALID ? COLORREF(0x123456) : c.text) << c.kind;
    }
}

TEST_F(SkinTest, ChildDialogsCascadeOverStyledParentsAndStayOnTheDesktop)
{
    TestDialog parent(kPlainTemplate);
    ASSERT_TRUE(parent.Create(kPlainTemplate, nullptr));
    parent.ShowWindow(SW_SHOW);
    ::SetWindowPos(parent.m_hWnd, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    TestDialog child(kPlainTemplate, &parent);
    ASSERT_TRUE(child.Create(kPlainTemplate, &parent));
    const CRect p = WindowRectOf(parent.m_hWnd), c = WindowRectOf(child.m_hWnd);
    // The offset is taken from the parent's real position: a parent at (200, 150) puts the child
    // at (230, 180).
    EXPECT_EQ(c.left, p.left + 30);
    EXPECT_EQ(c.top, p.top + 30);

    // Near the right and bottom edges of the desktop: moved back inside.
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    ::SetWindowPos(parent.m_hWnd, nullptr, desk.right() - 50, desk.bottom() - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    TestDialog second(kPlainTemplate, &parent);
    ASSERT_TRUE(second.Create(kPlainTemplate, &parent));
    const CRect s = WindowRectOf(second.m_hWnd);
    // QRect::right() is the last pixel inside, while CRect::right is one past it. On a desktop
    // 1920 wide starting at 0 they are 1919 and 1920, hence the + 1.
    EXPECT_EQ(s.right, desk.right() + 1);
    EXPECT_EQ(s.bottom, desk.bottom() + 1);
    second.DestroyWindow();
    child.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(SkinTest, EndRequestEndsAStyledDialogWith6002)
{
    // The third argument makes OnInitDialog post WM_KLT_END_DIALOG to the dialog itself. Without
    // it DoModal would not return, as nobody presses a button here.
    TestDialog dlg(kPlainTemplate, nullptr, true);
    EXPECT_EQ(dlg.DoModal(), KLT_END_DIALOG_RESULT);
}

TEST_F(SkinTest, GradientHelpers)
{
    // A COLORREF keeps red in the low byte, so this mixes red and blue. One part of each over 2
    // gives 255 / 2 = 127, or 0x7F, in both channels.
    EXPECT_EQ(BlendColors(0x0000FF, 1, 0xFF0000, 1, 2), COLORREF(0x7F007F));
    // The weights add up to 4 over a divisor of 2, which would give 510 per channel; the result
    // stops at 255.
    EXPECT_EQ(BlendColors(0xFFFFFF, 2, 0xFFFFFF, 2, 2), COLORREF(0xFFFFFF)) << "clamped";
    QImage image(10, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read, and the DC made on it is
        // deleted while the painter still exists.
        QPainter painter(&image);
        HDC h = CreatePainterDC(&painter);
        DrawGradientLines(CDC::FromHandle(h), 0x0000FF, 0x00FF00, CRect(0, 0, 10, 4), 0x000000, FALSE);
        DeleteDC(h);
    }
    EXPECT_EQ(PixelRef(image, 0, 0), COLORREF(0x0000FF));
    EXPECT_EQ(PixelRef(image, 9, 3), COLORREF(0x00FF00));
    // The colour changes from row to row: over 4 rows there are 3 steps, so row 1 has two parts of
    // the first colour and one of the second, red 170 and green 85.
    EXPECT_EQ(PixelRef(image, 5, 1), BlendColors(0x0000FF, 2, 0x00FF00, 1, 3));
}

TEST_F(SkinTest, PlainStyledWindowsGetTheSystemLogoDialogsShowNoIcon)
{
    // A styled window that is not a dialog and has no icon: the skin gives it the system logo.
    CKLTWindowStyle<CWnd> plain;
    ASSERT_TRUE(plain.CreateEx(0, "AfxWnd", "Plain window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER, 50, 50,
                               300, 200, nullptr, 0));
    plain.ShowWindow(SW_SHOW);
    // Asked before the picture is taken. The same query afterwards returns a handle, so moving
    // this line below the shot would make it fail.
    EXPECT_EQ(plain.SendMessage(WM_GETICON, ICON_SMALL, 0), 0);
    const QImage shot = ShotOfSkinnedWindow(plain.m_hWnd);
    const auto icon = reinterpret_cast<HICON>(plain.SendMessage(WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(plain.SendMessage(WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_EQ(GetWindowOuterWidget(plain.m_hWnd)->windowIcon().isNull(), false) << "the desktop shows it too";
    // Drawn at 16 x 16 at (6, 4): its top-left pane is the logo's, not the caption colour.
    EXPECT_NE(PixelRef(shot, 8, 6), KLT_CAPTION_BACK);
    // The icon covers columns 6 to 21, so column 24 is already past it.
    EXPECT_EQ(PixelRef(shot, 24, 10), KLT_CAPTION_BACK) << "between the icon and the title";
    const CRect w = WindowRectOf(plain.m_hWnd);
    EXPECT_EQ(plain.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 10, w.top + 10)), HTSYSMENU);
    plain.DestroyWindow();

    // A dialog without an icon shows none and has no system-menu spot on its caption.
    TestDialog dlg(kPlainTemplate);
    ASSERT_TRUE(dlg.Create(kPlainTemplate, nullptr));
    dlg.ShowWindow(SW_SHOW);
    const QImage dialogShot = ShotOfSkinnedWindow(dlg.m_hWnd);
    // Queried after the paint, the point at which the plain window above had received its icon.
    EXPECT_EQ(dlg.SendMessage(WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(PixelRef(dialogShot, 8, 6), KLT_CAPTION_BACK);
    const CRect d = WindowRectOf(dlg.m_hWnd);
    // The same spot, (10, 10), that answered HTSYSMENU on the window with an icon is ordinary
    // caption here.
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(d.left + 10, d.top + 10)), HTCAPTION);
    dlg.DestroyWindow();
}
