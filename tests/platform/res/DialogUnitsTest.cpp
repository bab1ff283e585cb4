#include "platform/res/DialogUnits.h"

#include "platform/gdi/DC.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(DialogUnits, FontSubstitutesArePinned)
{
    struct Case
    {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"MS Shell Dlg", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}, {"Tahoma", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QFontInfo(DialogFont(c.face, 8)).family().toStdString(), c.family) << c.face;
    // 8 points at the fixed 96 dots per inch are 11 pixels, whatever the screen says.
    EXPECT_EQ(DialogFont("MS Shell Dlg", 8).pixelSize(), 11);
}

TEST(DialogUnits, OffscreenLogicalResolutionIsFixed)
{
    // Fonts made by point size (Qt's own widgets) get the same pixels as the dialog fonts.
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), kScreenLogPixels);
    EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), kScreenLogPixels);
}

TEST(DialogUnits, HundredByFiftyDluHasAFixedPixelSize)
{
    DialogTemplate d;
    d.fontName = "MS Shell Dlg";
    d.fontPointSize = 8;
    DialogBaseUnits base = GetDialogBaseUnits(d);
    EXPECT_EQ(base.cx, 6);
    EXPECT_EQ(base.cy, 12);
    CRect px = MapDialogRect(CRect(0, 0, 100, 50), base);
    EXPECT_EQ(px.Width(), 150);
    EXPECT_EQ(px.Height(), 75);
    // The same again gives the same (no state in between).
    EXPECT_EQ(MapDialogRect(CRect(0, 0, 100, 50), GetDialogBaseUnits(d)), px);
    EXPECT_EQ(DluToPixelX(4, base), base.cx);
    EXPECT_EQ(DluToPixelY(8, base), base.cy);
}

} // namespace
