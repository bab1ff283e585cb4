/*
 * Sends reports through the Qt device to real output, PDF files and an image in memory, and checks
 * what arrives there. PDFs are judged in two ways: by counting page objects in the raw file, and
 * by the words the external pdftotext program finds. Where a PDF is read back, its writer lives in
 * an inner block, because the file is complete only once the writer is destroyed. The files go to
 * a temporary folder that is made anew for each test.
 */
#include "pages-zrv/report/ZRV_QtDevice.h"

#include "pages-zrv/report/ReportMarkup.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Searches the raw bytes for page objects; the lookahead leaves out /Type /Pages, the node that
// groups them. Latin-1 turns each byte into one character, so binary streams cannot upset the
// conversion. Returns -1 if the file cannot be opened, to tell that from a file without pages.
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
    // $T and $K are accepted only at the beginning of a line, which the $n(5) before them
    // provides. The first column runs from 50 to 500 and the second starts at 550.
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
        // Taken while the writer still exists. It is the height inside the margins in device
        // pixels: for A4 at 150 dpi, 277 mm or about 1635.
        pageHeight = pdf.height();
    }
    ASSERT_GT(pageHeight, 0);
    // Rows never split, so a page may hold a little less than its height; never more.
    const int height = f.GetExtent().Height();
    // The cast keeps the fraction that ceil needs. With a height of 4000 and pages of 1635 the
    // quotient is 2.45, so 3 or 4 pages are accepted.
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
    // $T after text is a markup error, so the -1 below comes from parsing and not from the PDF
    // writer.
    bad.AppendFormat("x$T(5)");
    QPdfWriter pdf(dir.filePath(QStringLiteral("bad.pdf")));
    EXPECT_EQ(ZRV_PrintReport(bad, pdf), -1);
}

TEST_F(PrintTest, QtDeviceDrawsTextAndBackgroundOnAnImage)
{
    QImage image(200, 60, QImage::Format_RGB32);
    // Starting from black, the bottom right pixel can show the background colour only if Draw
    // filled the area that far.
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
    // Glyph shapes depend on the installed font, so a region is searched instead of one fixed
    // pixel. The background's red of 213 also passes the first test; its green of 219 is what
    // rules it out.
    bool red = false;
    for (int y = 0; y < 30 && !red; ++y)
        for (int x = 0; x < 80 && !red; ++x)
            red = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 100;
    EXPECT_TRUE(red);
}

// The words pdftotext finds in a PDF, each with how often it occurs.
std::map<QString, int> PdfWordCounts(const QString& path)
{
    std::map<QString, int> counts;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Also false when pdftotext cannot be started, so the caller sees an empty map.
    if (!p.waitForFinished(30000))
        return counts;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        ++counts[word];
    return counts;
}

TEST_F(PrintTest, EveryNameAndValueOfATablePrintsExactlyOnceOnA5)
{
    // Names wrap over one to four lines, so rows of different heights meet the page ends at
    // different places for each offset.
    for (int offset : {0, 7, 19, 33, 52, 101}) {
        ZRV_Formatter f;
        f.AppendFormat("$f(Arial)$p(14)$BSettings$b$n(%d)", offset);
        f.AppendFormat("$T(100, 380, 420)$p(10)$K(2)");
        for (int i = 0; i < 40; ++i) {
            // Every word carries its row number and a letter of its own, so a lost or repeated
            // word points to its row. The expression below groups as (i % 4) * 3: row 7 gets 9
            // more words, N07b to N07j.
            f.AppendFormat("N%02da", i);
            for (int w = 0; w < i % 4 * 3; ++w)
                f.AppendFormat(" N%02d%c", i, 'b' + w);
            f.AppendFormat("$tV%02d$n", i);
        }
        f.AppendFormat("$k");
        const QString path = dir.filePath(QStringLiteral("a5_%1.pdf").arg(offset));
        int pages = 0;
        {
            QPdfWriter pdf(path);
            pdf.setResolution(150);
            pdf.setPageSize(QPageSize(QPageSize::A5));
            pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            pages = ZRV_PrintReport(f, pdf);
        }
        // With a single page there would be no page end for a row to meet.
        ASSERT_GE(pages, 2) << offset;
        const auto counts = PdfWordCounts(path);
        ASSERT_FALSE(counts.empty()) << "pdftotext (poppler-utils) is needed";
        for (int i = 0; i < 40; ++i) {
            // Pads to two digits as %02d did above, so 7 gives V07.
            const QString value = QStringLiteral("V%1").arg(i, 2, 10, QChar('0'));
            const auto v = counts.find(value);
            EXPECT_EQ(v == counts.end() ? 0 : v->second, 1) << value.toStdString() << " at offset " << offset;
            // Runs up to and including the count of added words, because w = 0 stands for the
            // first word, the one ending in a.
            for (int w = 0; w <= i % 4 * 3; ++w) {
                const QString name = QStringLiteral("N%1%2").arg(i, 2, 10, QChar('0')).arg(QChar('a' + w));
                const auto n = counts.find(name);
                EXPECT_EQ(n == counts.end() ? 0 : n->second, 1) << name.toStdString() << " at offset " << offset;
            }
        }
    }
}

} // namespace
