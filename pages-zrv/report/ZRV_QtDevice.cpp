/*
 * Measures and draws report content with Qt, either straight on the caller's painter or in an
 * image held in memory. BeginOffscreen sets up a second painter on that image, and the drawing
 * calls pick it up through Active() without knowing which one is in use. EndOffscreen has to
 * follow with the same area, since only then does the image reach the caller's painter.
 * ZRV_PrintReport runs such a device on a printer: it lays the report out once, then draws one
 * band per page until the extent's bottom is reached.
 */
#include "pages-zrv/report/ZRV_QtDevice.h"

#include <QColor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A negative width or height is cut to 0, so the rectangle comes out empty rather than inverted.
QRect ToQRect(const ZRV_Rect& r) { return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())); }

} // namespace

std::unique_ptr<ZRV_Bitmap> ZRV_LoadBitmap(const ZRV_BitmapLoader& loader, int id)
{
    if (!loader)
        return nullptr;
    QImage image = loader(id);
    if (image.isNull())
        return nullptr;
    return std::make_unique<ZRV_QtBitmap>(std::move(image));
}

// The paint device is read once, here: an inactive painter has none, and measuring would then fall
// back to 96 dpi and default metrics.
ZRV_QtDevice::ZRV_QtDevice(QPainter* painter, ZRV_BitmapLoader loader)
    : m_painter(painter), m_device(painter ? painter->device() : nullptr), m_loader(std::move(loader))
{
}

ZRV_QtDevice::~ZRV_QtDevice() = default;

QPainter* ZRV_QtDevice::Active() const { return m_offscreenPainter ? m_offscreenPainter.get() : m_painter; }

int ZRV_QtDevice::LogPixelsX() const { return m_device ? m_device->logicalDpiX() : 96; }

int ZRV_QtDevice::LogPixelsY() const { return m_device ? m_device->logicalDpiY() : 96; }

QFont ZRV_QtDevice::MakeFont(const ZRV_LogFont& lf)
{
    QFont font(QString::fromUtf8(lf.lfFaceName));
    // Either sign gives the same pixel size: -16 and 16 both become 16, and 0 becomes 12.
    const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    font.setPixelSize(height > 0 ? height : 12);
    // Zero or less means normal weight, 400; other values are held to 100..900, so 50 becomes 100.
    const int weight = lf.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(lf.lfWeight), 100, 900);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfQuality == 3)
        font.setStyleStrategy(QFont::NoAntialias);
    else if (lf.lfQuality == 4)
        font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

ZRV_Size ZRV_QtDevice::MeasureText(const ZRV_LogFont& font, const CString& text)
{
    const QFontMetrics fm = m_device ? QFontMetrics(MakeFont(font), m_device) : QFontMetrics(MakeFont(font));
    return ZRV_Size{fm.horizontalAdvance(text.ToQString()), fm.height()};
}

std::unique_ptr<ZRV_Bitmap> ZRV_QtDevice::LoadBitmap(int id) { return ZRV_LoadBitmap(m_loader, id); }

void ZRV_QtDevice::BeginOffscreen(const ZRV_Rect& area)
{
    if (!m_painter || area.IsRectEmpty())
        return;
    m_offscreen = std::make_unique<QImage>(area.Width(), area.Height(), QImage::Format_ARGB32_Premultiplied);
    m_offscreen->fill(Qt::white);
    m_offscreenPainter = std::make_unique<QPainter>(m_offscreen.get());
    // Callers keep using report coordinates: for an area starting at (10, 20), that point lands on
    // the image's pixel (0, 0).
    m_offscreenPainter->translate(-area.left, -area.top);
}

void ZRV_QtDevice::EndOffscreen(const ZRV_Rect& area)
{
    if (!m_offscreenPainter)
        return;
    // The painter must be finished and released before the image it paints on is drawn and freed.
    m_offscreenPainter->end();
    m_offscreenPainter.reset();
    m_painter->drawImage(QPoint(area.left, area.top), *m_offscreen);
    m_offscreen.reset();
}

void ZRV_QtDevice::FillRect(const ZRV_Rect& rect, COLORREF colour)
{
    if (QPainter* p = Active())
        p->fillRect(ToQRect(rect), ToQColor(colour));
}

void ZRV_QtDevice::DrawText(const ZRV_LogFont& lf, const CString& text, int x, int y, const ZRV_Rect& clip,
                            int backgroundMode, COLORREF background, COLORREF colour)
{
    QPainter* p = Active();
    if (!p)
        return;
    const QFont font = MakeFont(lf);
    const QFontMetrics fm(font, p->device());
    const QString s = text.ToQString();
    p->save();
    // Intersecting keeps a clip already set, such as the page clip in ZRV_PrintReport.
    p->setClipRect(ToQRect(clip), Qt::IntersectClip);
    if (backgroundMode == ZRV_OPAQUE)
        p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(background));
    p->setFont(font);
    p->setPen(ToQColor(colour));
    // Qt places text by its baseline while y is the top of the text: y 100 with an ascent of 12
    // draws at 112.
    p->drawText(QPoint(x, y + fm.ascent()), s);
    p->restore();
}

void ZRV_QtDevice::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour)
{
    QPainter* p = Active();
    if (!p)
        return;
    // Straight lines are filled one unit thick and leave out the far end: x from 10 to 15 covers
    // 10 to 14, and equal ends draw nothing.
    if (y1 == y2)
        p->fillRect(QRect(std::min(x1, x2), y1, std::abs(x2 - x1), 1), ToQColor(colour));
    else if (x1 == x2)
        p->fillRect(QRect(x1, std::min(y1, y2), 1, std::abs(y2 - y1)), ToQColor(colour));
    else {
        p->save();
        p->setPen(QPen(ToQColor(colour), 1));
        p->drawLine(x1, y1, x2, y2);
        p->restore();
    }
}

void ZRV_QtDevice::DrawBitmap(const ZRV_Bitmap& bitmap, int x, int y, int width, int height, bool keyed,
                              COLORREF keyColour)
{
    QPainter* p = Active();
    const auto* qb = dynamic_cast<const ZRV_QtBitmap*>(&bitmap);
    if (!p || !qb || width <= 0 || height <= 0)
        return;
    if (!keyed) {
        p->drawImage(QPoint(x, y), qb->Image(), QRect(0, 0, width, height));
        return;
    }
    // Works on a copy, so the bitmap keeps its pixels; this format gives the 32-bit pixels with
    // alpha that the loop below rewrites.
    QImage image = qb->Image().copy(0, 0, width, height).convertToFormat(QImage::Format_ARGB32);
    // COLORREF keeps red in the low byte and QRgb in the third, so the key is rebuilt; the
    // comparison ignores alpha.
    const QRgb key = qRgb(GetRValue(keyColour), GetGValue(keyColour), GetBValue(keyColour));
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[col] = 0;
    }
    p->drawImage(QPoint(x, y), image);
}

void ZRV_QtDevice::StretchBitmap(const ZRV_Bitmap& bitmap, const ZRV_Rect& dest)
{
    QPainter* p = Active();
    const auto* qb = dynamic_cast<const ZRV_QtBitmap*>(&bitmap);
    if (p && qb)
        p->drawImage(ToQRect(dest), qb->Image());
}

int ZRV_PrintReport(ZRV_Formatter& formatter, QPagedPaintDevice& printer, const ZRV_BitmapLoader& loader)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    ZRV_QtDevice device(&painter, loader);
    const int pageWidth = printer.width();
    const int pageHeight = printer.height();
    ZRV_Rect area(0, 0, pageWidth, pageHeight);
    if (pageWidth <= 0 || pageHeight <= 0 || !formatter.Format(&device, &area)) {
        painter.end();
        return -1;
    }
    const int bottom = formatter.GetExtent().bottom;
    int top = 0;
    int pages = 0;
    // The body runs before the test, so an empty report still yields one page.
    do {
        // begin() already opened the first page; if a later one fails, the count covers the pages
        // drawn so far.
        if (pages > 0 && !printer.newPage())
            break;
        ++pages;
        painter.save();
        painter.setClipRect(QRect(0, 0, pageWidth, pageHeight));
        const int used = formatter.PrintBand(&device, ZRV_Rect(0, top, pageWidth, top + pageHeight), top);
        painter.restore();
        // The next band starts where this one stopped: with a page height of 1000 and 940 used, it
        // starts at 940. When nothing was used, a whole page is skipped so that the loop still
        // ends.
        top += used > 0 ? used : pageHeight;
    } while (top < bottom);
    painter.end();
    return pages;
}

bool ZRV_OpenErrorReport()
{
    const CString path = ZRV_ErrorReportPath();
    if (path.IsEmpty() || !QFileInfo::exists(path.ToQString()))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path.ToQString()));
}
