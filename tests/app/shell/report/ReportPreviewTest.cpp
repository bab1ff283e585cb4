// The print preview of the settings report shows every text whole at the zooms it opens with (the
// page fitted to the window: 38.8 % and 62.3 % on the usual screens): one offline configuration of
// each family, every page of its report drawn by the real preview, compared with the same page
// drawn by the preview at a large zoom and scaled down to the same size. Where that page has the
// ink of a letter, the small one has it too; a letter cut at a text's left edge leaves paper.
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/app/shell/report/Configurations.h"
#include "tests/app/shell/report/OfflineConfigurationTest.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpMessages.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace reportgoldens {
void PrintTo(const Configuration& c, std::ostream* os) { *os << c.name; }
} // namespace reportgoldens

namespace {

using reportgoldens::Configuration;
using reportgoldens::kConfigurations;

// The zooms the preview opens with, and the one the reference page is drawn at.
constexpr double kOpeningZooms[] = {0.388, 0.623};
constexpr double kReferenceZoom = 2.5;

// One configuration of each family.
const char* const kFamilies[] = {"vantor-krm0465", "calyx", "calyx-plexa", "quarn-khs-ntsc", "quarn-rux",
                                 "zephra", "tarn-dome", "holm-z17", "holm-z41-tessel"};

std::vector<Configuration> FamilyConfigurations()
{
    std::vector<Configuration> out;
    for (const char* name : kFamilies)
        for (const Configuration& c : kConfigurations)
            if (std::strcmp(c.name, name) == 0)
                out.push_back(c);
    return out;
}

int Grey(QRgb p) { return qGray(p); }

// The pixel at (x, y) of an image in QImage::Format_RGB32 (as QImage::pixel gives it).
inline QRgb At(const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; }

// The paper of the page in the middle of the view: the block of rows and columns around the
// centre in which paper white is found (the view's background and the page's shadow hold none).
QRect PaperRect(const QImage& view)
{
    constexpr QRgb kPaper = qRgb(255, 255, 255);
    auto whiteInRow = [&](int y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(view.constScanLine(y));
        return std::find(line, line + view.width(), kPaper) != line + view.width();
    };
    auto whiteInColumn = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            if (At(view, x, y) == kPaper)
                return true;
        return false;
    };
    const int cy = view.height() / 2;
    if (!whiteInRow(cy))
        return {};
    int top = cy, bottom = cy;
    while (top > 0 && whiteInRow(top - 1))
        --top;
    while (bottom + 1 < view.height() && whiteInRow(bottom + 1))
        ++bottom;
    const int cx = view.width() / 2;
    int left = cx, right = cx;
    while (left > 0 && whiteInColumn(left - 1, top, bottom))
        --left;
    while (right + 1 < view.width() && whiteInColumn(right + 1, top, bottom))
        ++right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

struct PageShot
{
    QImage paper;  // the paper's part of the canvas it was drawn on, not a copy
    bool ok = false;
};

// The page at the zoom, drawn as the preview's view draws it: the page's item of the view's scene
// at the view's scale for that zoom. It is drawn on the canvas, which is kept for the next page
// at the same zoom (a new picture of the size of a page at the reference zoom each time is
// mostly the kernel handing out fresh memory); the shot is valid until the canvas is drawn on
// again.
PageShot Shoot(QPrintPreviewWidget* widget, int page, double zoom, QImage& canvas)
{
    widget->setZoomFactor(zoom);
    QApplication::processEvents();
    PageShot shot;
    auto* view = widget->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return shot;
    std::vector<QGraphicsItem*> items;
    for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem() && item->boundingRect().height() > 100)
            items.push_back(item);
    std::sort(items.begin(), items.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
    });
    if (page < 1 || page > int(items.size()))
        return shot;
    const double scale = view->transform().m11();
    const QRectF source = items[std::size_t(page - 1)]->sceneBoundingRect();
    const QSize size = (source.size() * scale).toSize();
    if (canvas.size() != size || canvas.format() != QImage::Format_RGB32)
        canvas = QImage(size, QImage::Format_RGB32);
    canvas.fill(qRgb(128, 128, 128));
    {
        QPainter painter(&canvas);
        view->scene()->render(&painter, QRectF(canvas.rect()), source);
    }
    const QRect paper = PaperRect(canvas);
    if (paper.isEmpty())
        return shot;
    const QImage& drawn = canvas;
    shot.paper = QImage(drawn.constScanLine(paper.top()) + paper.left() * 4, paper.width(), paper.height(),
                        drawn.bytesPerLine(), QImage::Format_RGB32);
    shot.ok = true;
    return shot;
}

struct Loss
{
    int pixels = 0;
    QPoint first{-1, -1};
};

// The ink of the reference (scaled to the small page's size) that the small page lacks: a pixel
// clearly inked there with nothing but paper around the same place in the small page.
Loss LostInk(const QImage& small, const QImage& reference)
{
    const QImage ref =
        reference.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    // The rules under headings and around the page are lines, not letters: a line thinner than a
    // pixel may go at a small zoom. A run of ink longer than any word is a rule.
    constexpr int kRule = 40;
    std::vector<std::vector<bool>> rule(std::size_t(ref.height()), std::vector<bool>(std::size_t(ref.width())));
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width();) {
            int end = x;
            while (end < ref.width() && Grey(At(ref, end, y)) <= 200)
                ++end;
            for (int k = x; end - x >= kRule && k < end; ++k)
                rule[std::size_t(y)][std::size_t(k)] = true;
            x = end == x ? x + 1 : end;
        }
    Loss loss;
    for (int y = 1; y + 1 < small.height(); ++y)
        for (int x = 1; x + 1 < small.width(); ++x) {
            if (Grey(At(ref, x, y)) > 150 || rule[std::size_t(y)][std::size_t(x)] || rule[std::size_t(y - 1)][std::size_t(x)] ||
                rule[std::size_t(y + 1)][std::size_t(x)])
                continue;
            int darkest = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    darkest = std::min(darkest, Grey(At(small, x + dx, y + dy)));
            if (darkest < 235)
                continue;
            if (loss.pixels++ == 0)
                loss.first = QPoint(x, y);
        }
    return loss;
}

using ReportPreview = reportgoldens::OfflineDefaultsTest;

} // namespace

TEST_P(ReportPreview, EveryTextIsWholeAtTheZoomsThePreviewOpensWith)
{
    ASSERT_NE(OpenNavigator(), nullptr);

    const std::string name = GetParam().name;
    bool seen = false;
    int pages = 0;
    std::vector<std::string> failures;
    std::function<void()> answer = [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        auto* widget = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!widget || widget->pageCount() == 0) {
            QTimer::singleShot(20, answer);
            return;
        }
        seen = true;
        widget->setViewMode(QPrintPreviewWidget::SinglePageView);
        QApplication::processEvents();
        pages = widget->pageCount();
        QImage canvases[1 + std::size(kOpeningZooms)];
        for (int page = 1; page <= pages; ++page) {
            const PageShot reference = Shoot(widget, page, kReferenceZoom, canvases[0]);
            if (!reference.ok) {
                failures.push_back("page " + std::to_string(page) + ": no paper found at the reference zoom");
                continue;
            }
            for (std::size_t z = 0; z < std::size(kOpeningZooms); ++z) {
                const double zoom = kOpeningZooms[z];
                const PageShot small = Shoot(widget, page, zoom, canvases[1 + z]);
                const std::string where = "page " + std::to_string(page) + " at " + std::to_string(zoom);
                if (!small.ok) {
                    failures.push_back(where + ": no paper found");
                    continue;
                }
                const Loss loss = LostInk(small.paper, reference.paper);
                if (loss.pixels > 0) {
                    const QString stem = QStringLiteral(VIMCO_SHOT_DIR "/report_preview_%1_p%2_%3")
                                             .arg(QString::fromStdString(name))
                                             .arg(page)
                                             .arg(int(zoom * 1000));
                    reportgoldens::SaveShot(small.paper, stem + ".png");
                    reportgoldens::SaveShot(reference.paper, stem + "_reference.png");
                    failures.push_back(where + ": " + std::to_string(loss.pixels) + " pixels of letters missing, the first at (" +
                                       std::to_string(loss.first.x()) + ", " + std::to_string(loss.first.y()) + ")");
                }
                if (page == 1)
                    reportgoldens::SaveShot(small.paper, QStringLiteral(VIMCO_SHOT_DIR "/report_preview_%1_%2.png")
                                                             .arg(QString::fromStdString(name))
                                                             .arg(int(zoom * 1000)));
            }
        }
        preview->reject();
    };
    QTimer::singleShot(20, answer);
    dlg->OnPrint();
    EXPECT_TRUE(seen) << "no preview opened";
    EXPECT_GE(pages, 1);
    for (const std::string& f : failures)
        ADD_FAILURE() << name << ", " << f;
}

INSTANTIATE_TEST_SUITE_P(OneOfEachFamily, ReportPreview, ::testing::ValuesIn(FamilyConfigurations()),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });
