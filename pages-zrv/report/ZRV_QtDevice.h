// The report formatter's device over Qt: measuring and drawing through a QPainter on a window,
// an image, a printer or a PDF writer.
#pragma once

#include "pages-zrv/report/ZRV_Formatter.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

class ZRV_QtBitmap : public ZRV_Bitmap
{
public:
    explicit ZRV_QtBitmap(QImage image) : m_image(std::move(image)) {}
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

// Bitmap resources by id for "$x" pictures: whoever draws a report hands its device the loader of
// the pictures it may show. Without one no picture loads.
using ZRV_BitmapLoader = std::function<QImage(int id)>;
// The picture of the id through the loader; null without a loader or when nothing loads.
std::unique_ptr<ZRV_Bitmap> ZRV_LoadBitmap(const ZRV_BitmapLoader& loader, int id);

class ZRV_QtDevice : public ZRV_Device
{
public:
    // Draws through painter (which must be active) and measures for its paint device; pictures
    // come from the loader.
    explicit ZRV_QtDevice(QPainter* painter, ZRV_BitmapLoader loader = {});
    ~ZRV_QtDevice() override;

    int LogPixelsX() const override;
    int LogPixelsY() const override;
    ZRV_Size MeasureText(const ZRV_LogFont& font, const CString& text) override;
    std::unique_ptr<ZRV_Bitmap> LoadBitmap(int id) override;

    void BeginOffscreen(const ZRV_Rect& area) override;
    void EndOffscreen(const ZRV_Rect& area) override;
    void FillRect(const ZRV_Rect& rect, COLORREF colour) override;
    void DrawText(const ZRV_LogFont& font, const CString& text, int x, int y, const ZRV_Rect& clip,
                  int backgroundMode, COLORREF background, COLORREF colour) override;
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) override;
    void DrawBitmap(const ZRV_Bitmap& bitmap, int x, int y, int width, int height, bool keyed,
                    COLORREF keyColour) override;
    void StretchBitmap(const ZRV_Bitmap& bitmap, const ZRV_Rect& dest) override;

    static QFont MakeFont(const ZRV_LogFont& font);

private:
    QPainter* Active() const;

    QPainter* m_painter;
    QPaintDevice* m_device;
    ZRV_BitmapLoader m_loader;
    std::unique_ptr<QImage> m_offscreen;
    std::unique_ptr<QPainter> m_offscreenPainter;
};

// Lays the report out for the printer's page and prints it page by page, a row that would
// cross a page's bottom moving whole to the next page. Returns the number of pages printed, or
// -1 when the markup has an error or the printer cannot be used (nothing is printed then).
// The formatter holds the printer's layout afterwards: a view formats again for its window.
// Pictures come from the loader.
int ZRV_PrintReport(ZRV_Formatter& formatter, QPagedPaintDevice& printer, const ZRV_BitmapLoader& loader = {});

// Opens the markup error report in the desktop's text viewer; only on the user's request.
bool ZRV_OpenErrorReport();
