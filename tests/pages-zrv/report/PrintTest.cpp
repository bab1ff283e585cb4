#include "pages-zrv/report/ZRV_QtDevice.h"

#include "pages-zrv/report/ReportMarkup.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

int CountPdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A settings report as the pages write it: a title, a rule, and rows of two columns.
void WriteSampleReport(ZRV_Formatter& f, int rows)
{
    f.AppendFormat("$f(Arial)$p(14)$BCamera settings$b$n");
    f.AppendFormat("$-(2)$n(5)");
    f.AppendFormat("$T(50, 500, 550)$p(9)$f(MS Sans Serif)$K(2)");
    for (int i = 0; i < rows; ++i)
        f.AppendFormat("Setting %d of %s$t%d$n", i, EscapeMarkup("Cam$1").c_str(), i * 7);
    f.AppendFormat("$k");
}

class PrintTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(PrintTest, SampleSettingsReportPrintsToPdfPages)
{
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ZRV_Formatter f;
    WriteSampleReport(f, 200);
    int pages = 0;
    int pageHeight = 0;
    {
        QPdfWriter pdf(path);
        pdf.setResolution(150);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        pages = ZRV_PrintReport(f, pdf);
        pageHeight = pdf.height();
    }
    ASSERT_GT(pageHeight, 0);
    // Rows never split, so a page may hold a little less than its height; never more.
    const int height = f.GetExtent().Height();
    const int atLeast = static_cast<int>(std::ceil(double(height) / pageHeight));
    EXPECT_GE(atLeast, 3);
    EXPECT_GE(pages, atLeast);
    EXPECT_LE(pages, atLeast + 1);
    EXPECT_EQ(CountPdfPages(path), pages);
}

TEST_F(PrintTest, ShortReportIsOnePageAndBadMarkupPrintsNothing)
{
    const QString path = dir.filePath(QStringLiteral("short.pdf"));
    ZRV_Formatter f;
    WriteSampleReport(f, 3);
    {
        QPdfWriter pdf(path);
        EXPECT_EQ(ZRV_PrintReport(f, pdf), 1);
    }
    EXPECT_EQ(CountPdfPages(path), 1);

    ZRV_Formatter bad;
    bad.AppendFormat("x$T(5)");
    QPdfWriter pdf(dir.filePath(QStringLiteral("bad.pdf")));
    EXPECT_EQ(ZRV_PrintReport(bad, pdf), -1);
}

TEST_F(PrintTest, QtDeviceDrawsTextAndBackgroundOnAnImage)
{
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    ZRV_Formatter f;
    f.SetBackground(0xE5DBD5, nullptr, TRUE);
    f.AppendFormat("$p(12)$cf(255)WWWW$n");
    {
        QPainter painter(&image);
        ZRV_QtDevice dev(&painter);
        ZRV_Rect area(0, 0, 200, 60);
        ASSERT_TRUE(f.Format(&dev, &area));
        EXPECT_GT(area.right, 0);
        f.Draw(&dev, ZRV_Rect(0, 0, 200, 60));
    }
    // Background 0xE5DBD5 is RGB (0xD5, 0xDB, 0xE5); the text is red.
    EXPECT_EQ(image.pixel(199, 59), qRgb(0xD5, 0xDB, 0xE5));
    bool red = false;
    for (int y = 0; y < 30 && !red; ++y)
        for (int x = 0; x < 80 && !red; ++x)
            red = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 100;
    EXPECT_TRUE(red);
}

} // namespace
