/*
 * Checks that escaping doubles dollar signs, the character that starts markup such as $n in
 * Printf, and that an attached view paints the expected background inside a real host window.
 */
#include "pages-zrv/richview/RichViewWrapper.h"

#include "platform/win/Window.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class CHost : public CWnd
{
public:
    BOOL CreateTop() { return CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0); }
};

} // namespace

TEST(RichViewWrapper, EscapeMarkupDoublesEveryDollar)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"Camera 1", "Camera 1"}, {"$$", "$$$$"}, {"a$b", "a$$b"}};
    for (const auto& c : cases)
        EXPECT_EQ(CRichViewWrapper::EscapeMarkup(c.in), CString(c.out)) << c.in;
}

TEST(RichViewWrapper, BoundViewShowsTheWrapperBackground)
{
    CHost host;
    ASSERT_TRUE(host.CreateTop());
    CRichViewWrapper wrapper;
    ASSERT_TRUE(wrapper.AttachAt(5, CRect(10, 10, 310, 210), &host));
    wrapper->Printf("Line$n");
    // Events posted while earlier ones run need further passes before the picture is taken.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The grab covers the host, so (200, 180) is in host coordinates and falls within the view's
    // 10..310 by 10..210 area.
    const QImage shot = GetWindowWidget(host.m_hWnd)->grab().toImage();
    // A point well inside the view, below the one line of text.
    const QColor inside = shot.pixelColor(200, 180);
    EXPECT_EQ(inside, QColor(0xD5, 0xDB, 0xE5));
}
