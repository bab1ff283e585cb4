#include "platform/gdi/Printer.h"
#include "platform/win/CommonDialogs.h"
#include "pages-zrv/richview/KLTRichView.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class CHost : public CWnd
{
public:
    BOOL CreateTop(int w = 400, int h = 300)
    {
        return CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, w, h, nullptr, 0);
    }
    int wheels = 0; // mouse-wheel messages that reached the host
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEWHEEL) {
            ++wheels;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<CString> g_boxes;
int RecordBox(LPCSTR text, LPCSTR, UINT)
{
    g_boxes.emplace_back(text ? text : "");
    return IDOK;
}

int PdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    return int(QString::fromLatin1(data).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

struct RichViewFixture : ::testing::Test
{
    CHost host;
    CKLTRichViewWnd view;
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateTop());
        ASSERT_TRUE(view.Create(1, CRect(10, 10, 310, 210), &host));
    }
    void FillRows(int rows)
    {
        view.Clear();
        for (int i = 1; i <= rows; ++i)
            view.Printf("Row %d value %d$n", i, i * 10);
    }
};

} // namespace

TEST_F(RichViewFixture, ShortTextShowsNoBars)
{
    FillRows(2);
    ASSERT_TRUE(view.Relayout());
    EXPECT_FALSE(view.IsScrollBarShown(FALSE));
    EXPECT_FALSE(view.IsScrollBarShown(TRUE));
    CRect content;
    view.GetContentRect(&content);
    EXPECT_EQ(content, CRect(2, 2, 298, 198));
}

TEST_F(RichViewFixture, LongTextScrollsWithinExtentLessClient)
{
    FillRows(80);
    ASSERT_TRUE(view.Relayout());
    Pump();
    ASSERT_TRUE(view.IsScrollBarShown(FALSE));
    EXPECT_FALSE(view.IsScrollBarShown(TRUE));
    CRect client;
    view.View().GetClientRect(&client);
    EXPECT_EQ(client.Width(), 296 - 16); // the view moved out of the vertical bar's way
    const ZRV_Rect extent = view.View().Formatter().GetExtent();
    const int max = extent.Height() - client.Height();
    ASSERT_GT(max, 0);
    EXPECT_EQ(view.GetScrollBar(FALSE).maximum(), max);
    EXPECT_EQ(view.View().VerticalScroll().page, client.Height() - 10);

    // Keys: Down is a line of 10, Page Down a page, End the maximum, Home back to 0.
    const struct
    {
        UINT key;
        int expected;
    } keys[] = {{VK_DOWN, 10},
                {VK_NEXT, 10 + client.Height() - 10},
                {VK_UP, client.Height() - 10},
                {VK_END, max},
                {VK_DOWN, max},
                {VK_HOME, 0},
                {VK_UP, 0}};
    for (const auto& k : keys) {
        view.View().SendMessage(WM_KEYDOWN, k.key, 1);
        EXPECT_EQ(view.GetScrollPos(FALSE), k.expected) << k.key;
    }

    // The bar's own notifications scroll the view.
    view.SendMessage(WM_USER + 47, 0, 0); // next line
    EXPECT_EQ(view.GetScrollPos(FALSE), 10);
    view.SendMessage(WM_USER + 41, 0, 35); // slider dragged
    EXPECT_EQ(view.GetScrollPos(FALSE), 35);
    view.SendMessage(WM_USER + 44, 0, 0); // page back
    EXPECT_EQ(view.GetScrollPos(FALSE), 0);
    // An arrow key on the bar itself moves by the view's line step, not twice.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&view.GetScrollBar(FALSE), &down);
    EXPECT_EQ(view.GetScrollPos(FALSE), 10);

    Pump();
    const QImage shot = GetWindowWidget(host.m_hWnd)->grab().toImage();
    EXPECT_TRUE(shot.save(QDir(VIMCO_TEST_OUTPUT_DIR).filePath("rich_view_scrolled.png")));
}

namespace {
// A wheel event as the window system delivers it: to the widget under the mouse, with Qt's
// propagation to the parents that ignore it.
void Wheel(QWidget* target, int delta, QPoint at = QPoint(20, 20))
{
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // From the window system, as the mouse sends it: only such an event goes on to the parents
    // (sendEvent would mark it the program's own).
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}
} // namespace

TEST_F(RichViewFixture, TheMouseWheelScrollsOverTheTextAndOverTheBar)
{
    FillRows(80);
    ASSERT_TRUE(view.Relayout());
    Pump();
    ASSERT_TRUE(view.IsScrollBarShown(FALSE));
    const int max = view.View().VerticalScroll().max;
    const int notch = CKLTControlFrame::kWheelLines * CChildView::kLineStep;
    ASSERT_GT(max, 3 * notch);
    QWidget* text = GetWindowWidget(view.View().m_hWnd);
    ASSERT_NE(text, nullptr);
    const struct
    {
        const char* what;
        QWidget* target;
        int delta;
        int expected;
    } steps[] = {
        {"a notch towards the user over the text", text, -120, notch},
        {"two more", text, -240, 3 * notch},
        {"half a notch does nothing yet", text, -60, 3 * notch},
        {"the other half completes it", text, -60, 4 * notch},
        {"a notch away from the user", text, 120, 3 * notch},
        {"over the scroll bar", &view.GetScrollBar(FALSE), -120, 4 * notch},
        {"far past the start stops at 0", text, 120 * 100, 0},
        {"far past the end stops at the end", text, -120 * 100, max},
    };
    for (const auto& s : steps) {
        Wheel(s.target, s.delta);
        EXPECT_EQ(view.GetScrollPos(FALSE), s.expected) << s.what;
    }
    EXPECT_EQ(host.wheels, 0); // the view used every notch
}

TEST_F(RichViewFixture, WithoutABarTheWheelGoesOnToTheParent)
{
    FillRows(2);
    ASSERT_TRUE(view.Relayout());
    ASSERT_FALSE(view.IsScrollBarShown(FALSE));
    Wheel(GetWindowWidget(view.View().m_hWnd), -120);
    EXPECT_EQ(view.GetScrollPos(FALSE), 0);
    EXPECT_EQ(host.wheels, 1);
}

TEST_F(RichViewFixture, WideTextShowsTheHorizontalBar)
{
    view.Clear();
    view.Printf("$w%s$n", CString('W', 200).c_str());
    ASSERT_TRUE(view.Relayout());
    EXPECT_TRUE(view.IsScrollBarShown(TRUE));
    view.View().SendMessage(WM_KEYDOWN, VK_END, 1);
    EXPECT_EQ(view.GetScrollPos(TRUE), view.View().HorizontalScroll().max);
    EXPECT_GT(view.GetScrollPos(TRUE), 0);
    view.View().SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(view.GetScrollPos(TRUE), view.View().HorizontalScroll().max - 10);
}

TEST_F(RichViewFixture, PrintsEveryPageWithHeaderAndPageNumbers)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    SetPrintToPdfFile(pdf);
    FillRows(150);
    ASSERT_TRUE(view.Relayout());
    view.SetHeaderCenterText("Settings report");
    view.SetHeaderRightText("Model X-100");
    EXPECT_TRUE(view.Print(FALSE));
    SetPrintToPdfFile(QString());

    const auto& pages = view.View().PrintedPages();
    const int n = int(pages.size());
    EXPECT_GE(n, 2);
    EXPECT_EQ(PdfPages(pdf), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(pages[std::size_t(i)].headerCenter, CString("Settings report"));
        EXPECT_EQ(pages[std::size_t(i)].headerRight, CString("Model X-100"));
        EXPECT_EQ(pages[std::size_t(i)].pageLine, CString::FromQString(QString("Page %1 of %2").arg(i + 1).arg(n)));
    }
    // A 600 dpi page in whole inches of 96 screen pixels, plus the margins.
    const CSize page = view.View().PrintedPageSize();
    EXPECT_GT(page.cx, 80);
    EXPECT_EQ((page.cx - 80) % 96, 0);
    EXPECT_EQ(page.cy % 96, 0);
    // The screen layout is still the view's own.
    EXPECT_EQ(view.GetScrollBar(FALSE).maximum(),
              view.View().Formatter().GetExtent().Height() - [&] { CRect c; view.View().GetClientRect(&c); return c.Height(); }());
}

TEST_F(RichViewFixture, PrintingWithoutPrinterReturnsFalse)
{
    SetPrintToPdfFile(QString());
    CPrintDialog probe(FALSE);
    if (probe.GetDefaults())
        GTEST_SKIP() << "a default printer exists here";
    FillRows(3);
    view.Relayout();
    EXPECT_FALSE(view.Print(FALSE));
}

TEST_F(RichViewFixture, SavesPlainLinesAndReportsUnwritableFolders)
{
    QTemporaryDir dir;
    FillRows(3);
    ASSERT_TRUE(view.Relayout());
    const QString path = dir.filePath("log.txt");
    ASSERT_TRUE(view.SaveAsText(path.toUtf8().constData()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QString("Row %1").arg(i + 1))) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(QString("value %1").arg((i + 1) * 10)));
    }

    // A folder that cannot be written: a message box, FALSE, the old file and the text untouched.
    SetMessageBoxHook(&RecordBox);
    g_boxes.clear();
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(view.SaveAsText(dir.filePath("not-a-folder/log.txt").toUtf8().constData()));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_TRUE(g_boxes[0].ToQString().contains("not-a-folder/log.txt"));
    // The target itself cannot be replaced (it is a folder): the folder stays, nothing is lost.
    QDir(dir.path()).mkdir("taken");
    EXPECT_FALSE(view.SaveAsText(dir.filePath("taken").toUtf8().constData()));
    EXPECT_EQ(g_boxes.size(), 2u);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
    SetMessageBoxHook(nullptr);
    ASSERT_TRUE(view.SaveAsText(path.toUtf8().constData()));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(again.readAll()), text);
}

namespace {

// The words of a printed PDF with their right edges, in PDF points, and the page width.
struct PdfWords
{
    std::vector<std::pair<QString, double>> words;
    double pageWidth = 0;
};

PdfWords WordsOf(const QString& pdf)
{
    PdfWords out;
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    if (!p.waitForFinished(30000))
        return out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression page("<page width=\"([0-9.]+)\"");
    if (const auto m = page.match(html); m.hasMatch())
        out.pageWidth = m.captured(1).toDouble();
    const QRegularExpression word("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.words.emplace_back(m.captured(2), m.captured(1).toDouble());
    }
    return out;
}

} // namespace

TEST_F(RichViewFixture, TextIsLaidOutBesideTheScrollBarNotUnderIt)
{
    view.Clear();
    // Enough wrapped words to need the vertical bar; short words fill each line to within a
    // word of the width, more than the bar takes away.
    for (int i = 0; i < 3000; ++i)
        view.Printf("x ");
    view.Printf("$n");
    ASSERT_TRUE(view.Relayout());
    ASSERT_TRUE(view.IsScrollBarShown(FALSE));
    CRect client;
    view.View().GetClientRect(&client);
    int right = 0;
    for (const auto& node : view.View().Formatter().GetNodes())
        right = std::max(right, node->GetRect().right);
    EXPECT_LE(right, client.right);
    EXPECT_GT(right, client.right - 80) << "the lines still use the width there is";
}

TEST_F(RichViewFixture, APrintoutIsLaidOutForThePageNotTheWindow)
{
    CHost wide;
    ASSERT_TRUE(wide.CreateTop(1500, 400));
    CKLTRichViewWnd wideView;
    ASSERT_TRUE(wideView.Create(2, CRect(0, 0, 1450, 300), &wide));
    for (int i = 0; i < 300; ++i)
        wideView.Printf("w%03d ", i);
    wideView.Printf("$n");
    ASSERT_TRUE(wideView.Relayout());
    const int screenExtent = wideView.View().Formatter().GetExtent().Width();
    ASSERT_GT(screenExtent, 1000);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("wide.pdf");
    SetPrintToPdfFile(pdf);
    EXPECT_TRUE(wideView.Print(FALSE));
    SetPrintToPdfFile(QString());
    const PdfWords printed = WordsOf(pdf);
    ASSERT_GT(printed.pageWidth, 0) << "pdftotext (poppler-utils) is needed";
    std::map<QString, int> seen;
    for (const auto& [word, right] : printed.words) {
        ++seen[word];
        EXPECT_LE(right, printed.pageWidth) << word.toStdString();
    }
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(seen[QString("w%1").arg(i, 3, 10, QChar('0'))], 1) << i;
    // The window gets its own layout back.
    EXPECT_EQ(wideView.View().Formatter().GetExtent().Width(), screenExtent);
}

// The status log lays its lines out again for every new one (newest first) and keeps what it
// measured from one layout to the next: what it shows then is what a view that laid the same text
// out once shows, lines that wrap and bold runs included.
TEST_F(RichViewFixture, ALogLaidOutForEveryNewLineShowsWhatOneLayoutShows)
{
    std::vector<CString> lines;
    const auto add = [&lines](const CString& line) {
        lines.insert(lines.begin(), line);
        if (lines.size() > 50)
            lines.pop_back();
    };
    for (int i = 0; i < 60; ++i) {
        CString line;
        line.Format("Reading item %d of 60", i);
        add(line);
        // Now and then the text of an earlier line again in bold, with more words than fit.
        if (i % 7 == 3) {
            line.Format("$BReading item %d of 60$b and a longer remark that runs past the width of the view", i - 1);
            add(line);
        }
        view.Clear();
        for (const CString& l : lines)
            view.Printf("%s$n", l.c_str());
        ASSERT_TRUE(view.Relayout());
        Pump(1);
    }
    Pump();

    CHost otherHost;
    ASSERT_TRUE(otherHost.CreateTop());
    CKLTRichViewWnd once;
    ASSERT_TRUE(once.Create(1, CRect(10, 10, 310, 210), &otherHost));
    for (const CString& l : lines)
        once.Printf("%s$n", l.c_str());
    ASSERT_TRUE(once.Relayout());
    Pump();

    const auto& nodes = view.View().Formatter().GetNodes();
    const auto& onceNodes = once.View().Formatter().GetNodes();
    ASSERT_EQ(nodes.size(), onceNodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->GetRect(), onceNodes[i]->GetRect()) << i;
    const QImage shown = GetWindowWidget(view.m_hWnd)->grab().toImage();
    const QImage shownOnce = GetWindowWidget(once.m_hWnd)->grab().toImage();
    EXPECT_TRUE(shown == shownOnce);
}
