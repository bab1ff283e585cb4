#include "platform/res/DialogUnits.h"

#include "platform/gdi/DC.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>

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
    // The cell with its descenders: 10 pixels above the baseline, 3 below.
    EXPECT_EQ(base.cy, 13);
    CRect px = MapDialogRect(CRect(0, 0, 100, 50), base);
    EXPECT_EQ(px.Width(), 150);
    EXPECT_EQ(px.Height(), 81);
    // The same again gives the same (no state in between).
    EXPECT_EQ(MapDialogRect(CRect(0, 0, 100, 50), GetDialogBaseUnits(d)), px);
    EXPECT_EQ(DluToPixelX(4, base), base.cx);
    EXPECT_EQ(DluToPixelY(8, base), base.cy);
}

TEST(DialogUnits, AFontCellHoldsTheDescendersInk)
{
    // Qt rounds small fonts' descent down; the cell the drawing layer measures holds every row
    // the descenders ink, and a positive LOGFONT height is a cell no taller than asked.
    for (const char* face : {"MS Sans Serif", "Tahoma", "Arial", "Times New Roman"}) {
        for (int pixels : {9, 11, 13, 16, 20}) {
            for (int weight : {400, 700}) {
                LOGFONT lf;
                lf.lfHeight = -pixels;
                lf.lfWeight = weight;
                std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
                const QFont font = QFontFromLogFont(lf);
                const FontCell cell = FontCellOf(font);
                const QRect ink = QFontMetrics(font).tightBoundingRect(QStringLiteral("Day/Night gjpqy"));
                EXPECT_LE(ink.bottom() + 1, cell.descent) << face << " " << pixels << " " << weight;
                EXPECT_LE(-ink.top(), cell.ascent) << face << " " << pixels << " " << weight;
                lf.lfHeight = pixels;
                EXPECT_LE(FontCellOf(QFontFromLogFont(lf)).height(), pixels) << face << " cell " << pixels;
            }
        }
    }
}

} // namespace
