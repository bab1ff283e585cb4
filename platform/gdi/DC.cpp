/*
 * Implements GDI-style device contexts on top of Qt's QPainter, QImage and QPrinter. CDC methods
 * work on the GdiDC behind their handle, whose DCState holds the selected objects, colours,
 * mapping mode, clip and current position. Shapes and blits turn logical coordinates into device
 * units first, while text is drawn in logical units under the mapping transform. Most drawing goes
 * through a short-lived Paint object that applies clip and raster mode, but memory bitmaps are
 * also changed pixel by pixel. A memory context needs a bitmap selected before it can be drawn on,
 * and a printer context has a painter only between StartDoc and EndDoc or AbortDoc.
 */
#include "platform/gdi/DC.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// SaveDC and RestoreDC copy this struct as a whole, so a new attribute that belongs to the saved
// state must be added here. The object handles are plain pointers and own nothing. A null pen,
// brush or font stands for the stock object that the selection and drawing code puts in its place.
struct DCState
{
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_TOP | TA_LEFT;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    CPoint windowOrg, viewportOrg;
    CSize windowExt{1, 1}, viewportExt{1, 1};
    // No value means that no clip is set and the device bounds apply. That differs from an empty
    // region, which hides everything. Since the units are device units, a later change of the
    // mapping does not move the clip.
    std::optional<QRegion> clip; // device units
    CPoint position;
    CPoint brushOrg;
};

// One 1 x 1 bitmap is shared by the new memory contexts and never freed. Its stock flag makes the
// drawing code refuse it and keeps selectedInto unset, so several contexts can hold it at once.
// The pixels are stored in RGB32 although bitsPixel says 1, because the pixel helpers read 32-bit
// pixels.
HBITMAP StockMonoBitmap()
{
    static HBITMAP b = [] {
        auto* d = new GdiBitmapData;
        d->stock = true;
        d->bitsPixel = 1;
        d->image = QImage(1, 1, QImage::Format_RGB32);
        d->image.fill(Qt::black);
        return d;
    }();
    return b;
}

} // namespace

// The kind decides which members count: borrowed for a window painter, the selected bitmap for a
// memory context, printer and printerPainter for a printer. The painter is declared after the
// printer, so it is destroyed first, as Qt requires of a painter and its device.
struct GdiDC
{
    enum Kind { Painter, Memory, Printer };
    Kind kind = Painter;
    QPainter* borrowed = nullptr;
    std::unique_ptr<QPrinter> printer;
    bool printerBorrowed = false; // the printer is someone else's (the print preview's)
    std::unique_ptr<QPainter> printerPainter;
    bool docStarted = false;
    int pageCount = 0;
    DCState s;
    std::vector<DCState> saved;
    // Made on demand by CDC::FromHandle and destroyed together with the context, so pointers to it
    // must not be kept beyond DeleteDC.
    std::unique_ptr<CDC> wrapper;

    // The surface when it can be read pixel by pixel: the selected bitmap, or a window painter's
    // image device.
    QImage* ReadableImage()
    {
        if (kind == Memory)
            return s.bitmap ? &s.bitmap->image : nullptr;
        // The device type is checked before the cast, because a QPaintDevice may just as well be a
        // widget or a printer, which have no pixels to read.
        if (kind == Painter && borrowed && borrowed->device() && borrowed->device()->devType() == QInternal::Image)
            return static_cast<QImage*>(borrowed->device());
        return nullptr;
    }
    bool Mono() const { return kind == Memory && s.bitmap && s.bitmap->bitsPixel == 1; }

    // The bounds start at (0, 0) on each kind of surface. For a printer they have the size of the
    // printable area, not of the sheet. The clipping methods use them as the starting region when
    // no clip is set.
    QRect DeviceBounds() const
    {
        if (kind == Memory)
            return s.bitmap ? s.bitmap->image.rect() : QRect(0, 0, 1, 1);
        if (kind == Printer && printer)
            return QRect(QPoint(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
        if (borrowed && borrowed->device())
            return QRect(0, 0, borrowed->device()->width(), borrowed->device()->height());
        return QRect();
    }

    // Dots per inch of the device: a printer's own, also when a painter on it was lent to us
    // (the print preview paints its pages that way); the fixed screen resolution otherwise.
    int Dpi() const
    {
        if (kind == Printer && printer)
            return printer->resolution();
        if (kind == Painter && borrowed && borrowed->device() && borrowed->device()->devType() == QInternal::Printer)
            return borrowed->device()->logicalDpiX();
        return kScreenLogPixels;
    }

    // Window-to-viewport scale of the mapping mode.
    void Scale(double& sx, double& sy) const
    {
        sx = sy = 1.0;
        int dpi = Dpi();
        switch (s.mapMode) {
        case MM_ANISOTROPIC:
        case MM_ISOTROPIC:
            // With a window extent of 200 and a viewport extent of 100, one logical unit becomes
            // 0.5 device units. A zero window extent would divide by zero, so it counts as scale
            // 1.
            sx = s.windowExt.cx ? double(s.viewportExt.cx) / s.windowExt.cx : 1.0;
            sy = s.windowExt.cy ? double(s.viewportExt.cy) / s.windowExt.cy : 1.0;
            if (s.mapMode == MM_ISOTROPIC) {
                // Both axes take the smaller scale, and each keeps its own sign: 0.5 and -2 become
                // 0.5 and -0.5. A flipped axis therefore stays flipped.
                double m = std::min(std::fabs(sx), std::fabs(sy));
                sx = sx < 0 ? -m : m;
                sy = sy < 0 ? -m : m;
            }
            break;
        // The fixed modes divide the dots per inch by the number of logical units in an inch, such
        // as 254 tenths of a millimetre. At 96 dpi, 254 units give 96 pixels. The y scale is
        // negative because y grows upwards in these modes.
        case MM_LOMETRIC: sx = dpi / 254.0; sy = -sx; break;
        case MM_HIMETRIC: sx = dpi / 2540.0; sy = -sx; break;
        case MM_LOENGLISH: sx = dpi / 100.0; sy = -sx; break;
        case MM_HIENGLISH: sx = dpi / 1000.0; sy = -sx; break;
        case MM_TWIPS: sx = dpi / 1440.0; sy = -sx; break;
        default: break;
        }
    }
    QTransform World() const
    {
        double sx, sy;
        Scale(sx, sy);
        // Device = (logical - window origin) * scale + viewport origin. With scale 0.5, window
        // origin 10 and viewport origin 100, logical 30 lands on 110.
        return QTransform(sx, 0, 0, sy, s.viewportOrg.x - s.windowOrg.x * sx, s.viewportOrg.y - s.windowOrg.y * sy);
    }
    QPoint ToDevice(int x, int y) const
    {
        QPointF p = World().map(QPointF(x, y));
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }
    QRect ToDevice(const RECT& r) const
    {
        // A negative scale swaps the corners, so they are put in order again. The right and bottom
        // edges lose 1 because a QRect made from two points includes both: logical 0 to 10 becomes
        // pixels 0 to 9, width 10. An empty rectangle comes out with width or height 0, which
        // isEmpty reports.
        QPoint a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    }
    QPoint ToLogical(int x, int y) const
    {
        // Goes back through the inverse of World and rounds, so a point mapped to the device and
        // back may differ slightly when several logical units share one pixel.
        QPointF p = World().inverted().map(QPointF(x, y));
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }
    int DeviceWidth(int logical) const
    {
        double sx, sy;
        Scale(sx, sy);
        // The sign of the scale is dropped, and the result is at least 1, so a scaled-down pen
        // does not vanish.
        return std::max(1, int(std::lround(std::fabs(logical * sx))));
    }

    QPainter* ActivePainter()
    {
        // Gives null for a memory context, for which Paint makes a painter of its own, and for a
        // printer context without a running document.
        if (kind == Painter)
            return borrowed;
        if (kind == Printer)
            return printerPainter && printerPainter->isActive() ? printerPainter.get() : nullptr;
        return nullptr;
    }
};

namespace {

QColor QC(COLORREF c) { return QColorFromRef(c); }

COLORREF MonoOf(COLORREF c)
{
    // A colour on a monochrome surface: the nearer of black and white.
    int lum = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
    return lum >= 12750 ? RGB(255, 255, 255) : 0;
}

// A painter with the DC's clip applied, for one drawing operation. Memory DCs get a painter of
// their own on the selected bitmap for the operation's length; window and printer painters are
// saved and restored around it.
class Paint
{
public:
    // The result may hold no painter, for example on the stock bitmap or outside a print document,
    // so callers must test it before use. Qt allows one active painter per image: on a memory
    // context, a second Paint must not be made while one is alive.
    explicit Paint(GdiDC* dc, bool logicalTransform = false) : m_dc(dc)
    {
        if (!dc)
            return;
        if (dc->kind == GdiDC::Memory) {
            if (!dc->s.bitmap || dc->s.bitmap->stock)
                return;
            m_own = std::make_unique<QPainter>(&dc->s.bitmap->image);
            m_p = m_own.get();
        } else {
            m_p = dc->ActivePainter();
            if (!m_p)
                return;
            // Matched by the restore in the destructor, so pen, clip, transform and composition
            // mode do not leak into the owner's later drawing.
            m_p->save();
        }
        m_p->setRenderHint(QPainter::Antialiasing, false);
        m_p->setRenderHint(QPainter::TextAntialiasing, true);
        // A borrowed painter keeps the transform and clip its owner set (say, a child's offset in a
        // back buffer): the DC's device units are that painter's coordinates.
        QTransform base = m_p->transform();
        // The clip is in device units, so it must be set while the base transform is active,
        // before the mapping transform is added. Intersecting with a clip the owner has set keeps
        // the drawing inside the owner's area.
        if (dc->s.clip) {
            m_p->setTransform(base);
            m_p->setClipRegion(*dc->s.clip, m_p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        // In Qt the left matrix is applied first: the mapping takes logical to device units, then
        // the owner's transform places those on its surface.
        m_p->setTransform(logicalTransform ? dc->World() * base : base);
        if (dc->s.rop2 == R2_XORPEN)
            SetComposition(QPainter::RasterOp_SourceXorDestination);
        else if (dc->s.rop2 == R2_NOT)
            SetComposition(QPainter::RasterOp_NotDestination);
    }
    ~Paint()
    {
        if (!m_p)
            return;
        if (m_own)
            m_own->end();
        else
            m_p->restore();
    }
    QPainter* operator->() { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    QPainter* get() { return m_p; }
    // Raster modes depend on the paint engine. Where it lacks them the request is ignored, and
    // drawing goes on in the mode already set.
    void SetComposition(QPainter::CompositionMode mode)
    {
        if (m_p && m_p->paintEngine() && m_p->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
            m_p->setCompositionMode(mode);
    }

private:
    GdiDC* m_dc;
    QPainter* m_p = nullptr;
    std::unique_ptr<QPainter> m_own;
};

QPen PenOf(GdiDC* dc)
{
    // A context that never had a pen selected draws with the default pen, the black one, as the
    // selection and the current-pen queries say: only a null-style pen draws no outline.
    HPEN pen = dc->s.pen ? dc->s.pen : static_cast<HPEN>(GetStockObject(BLACK_PEN));
    if (!pen || pen->style == PS_NULL)
        return Qt::NoPen;
    COLORREF c = dc->Mono() ? MonoOf(pen->color) : pen->color;
    QPen p(QC(c));
    // Widths 0 and 1 both mean one device pixel whatever the scale; wider pens grow with the
    // mapping, so width 3 at scale 2 gives 6.
    p.setWidth(pen->width <= 1 ? 1 : dc->DeviceWidth(pen->width));
    switch (pen->style) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// A null brush or a null-style brush paints nothing here. The callers that want the default white
// brush substitute it before they call. On a monochrome surface the brush colour is reduced to
// black or white first.
QBrush BrushOf(GdiDC* dc, HBRUSH brush)
{
    if (!brush || brush->style == BS_NULL)
        return Qt::NoBrush;
    COLORREF c = dc->Mono() ? MonoOf(brush->color) : brush->color;
    if (brush->style == BS_HATCHED) {
        // The position in this table is the hatch number, so the order must not change. The clamp
        // keeps a number outside 0 to 5 from reading past the table.
        static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(QC(c), styles[std::clamp(brush->hatch, 0, 5)]);
    }
    if (brush->style == BS_PATTERN && !brush->pattern.isNull()) {
        QBrush b(brush->pattern);
        b.setTransform(QTransform::fromTranslate(dc->s.brushOrg.x, dc->s.brushOrg.y));
        return b;
    }
    return QBrush(QC(c));
}

QFont FontOf(GdiDC* dc)
{
    HFONT f = dc->s.font ? dc->s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return QFontFromLogFont(f->logFont);
}

QString QS(const char* text, int count)
{
    // The count is in bytes of UTF-8, not characters. A negative count reads up to the terminating
    // zero; otherwise strnlen stops at the count or at an earlier zero.
    if (!text)
        return QString();
    if (count < 0)
        return QString::fromUtf8(text);
    return QString::fromUtf8(text, int(strnlen(text, std::size_t(count))));
}

// Pixel colour of an RGB32 image as a COLORREF.
COLORREF PixelRef(const QImage& img, int x, int y)
{
    // Reads the scan line directly as 32-bit pixels with no range check, so callers must first
    // make sure that the point lies inside the image.
    QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
void SetPixelRef(QImage& img, int x, int y, COLORREF c)
{
    // The non-const scanLine detaches an image whose pixels are shared, so other copies of it keep
    // their content.
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

bool RopUsesSource(DWORD rop)
{
    // Bits 16 to 23 of a raster operation are its truth table, indexed by pattern * 4 + source * 2
    // + destination. Entries two apart differ only in the source bit, and the mask keeps one of
    // each pair. SRCCOPY (0xCC) gives 0x33, so the source matters; PATCOPY (0xF0) gives 0.
    unsigned code = (rop >> 16) & 0xFF;
    return ((code >> 2) ^ code) & 0x33;
}
bool RopUsesDest(DWORD rop)
{
    // The same test for the destination bit, whose entries lie one apart. SRCAND (0x88) gives 0x44
    // and needs the target; SRCCOPY (0xCC) gives 0 and does not.
    unsigned code = (rop >> 16) & 0xFF;
    return ((code >> 1) ^ code) & 0x55;
}

} // namespace

COLORREF ApplyRop3(DWORD rop, COLORREF p, COLORREF s, COLORREF d)
{
    unsigned code = (rop >> 16) & 0xFF;
    COLORREF out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        // Each of the 24 colour bits looks up its own result. For SRCAND, code 0x88 has bits 3 and
        // 7 set: source 1 and destination 1 give index 3 or 7, depending on the pattern, and the
        // result is 1. The other indexes give 0.
        unsigned idx = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        out |= COLORREF((code >> idx) & 1) << bit;
    }
    return out;
}

// ---- handles ----

HDC CreatePainterDC(QPainter* painter)
{
    auto* dc = new GdiDC;
    dc->kind = GdiDC::Painter;
    dc->borrowed = painter;
    return dc;
}

HDC CreateMemoryDC(HDC)
{
    auto* dc = new GdiDC;
    dc->kind = GdiDC::Memory;
    // The stock bitmap is put in without marking selectedInto. The context passed as argument has
    // no influence on the new one.
    dc->s.bitmap = StockMonoBitmap();
    return dc;
}

HDC CreatePrinterDC(std::unique_ptr<QPrinter> printer)
{
    if (!printer)
        return nullptr;
    auto* dc = new GdiDC;
    dc->kind = GdiDC::Printer;
    dc->printer = std::move(printer);
    return dc;
}

HDC CreateBorrowedPrinterDC(QPrinter* printer)
{
    if (!printer)
        return nullptr;
    auto* dc = new GdiDC;
    dc->kind = GdiDC::Printer;
    // The owning pointer holds a printer it does not own. DeleteDC must therefore release it, as
    // printerBorrowed tells it to; destroying the GdiDC in another way would delete the lender's
    // printer.
    dc->printer.reset(printer);
    dc->printerBorrowed = true;
    return dc;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    // The bitmap outlives the context, so its link back has to be cleared, in the current state
    // and in the saved ones. Otherwise SelectObject would go on refusing it for other contexts.
    if (dc->s.bitmap && dc->s.bitmap->selectedInto == dc)
        dc->s.bitmap->selectedInto = nullptr;
    for (auto& st : dc->saved)
        if (st.bitmap && st.bitmap->selectedInto == dc)
            st.bitmap->selectedInto = nullptr;
    // A document still running is aborted when the context owns the printer. On a borrowed printer
    // only the painter ends, since the job belongs to the lender. This has to happen before the
    // borrowed pointer is released below.
    if (dc->printerPainter && dc->printerPainter->isActive()) {
        if (!dc->printerBorrowed)
            dc->printer->abort();
        dc->printerPainter->end();
    }
    if (dc->printerBorrowed)
        (void)dc->printer.release();
    if (dc->wrapper)
        dc->wrapper->m_hDC = nullptr;
    delete dc;
    return TRUE;
}

QPrinter* PrinterOfDC(HDC dc) { return dc && dc->kind == GdiDC::Printer ? dc->printer.get() : nullptr; }

// ---- CDC: handle ----

CDC::~CDC()
{
    // Attach leaves the handle with its caller, while CreateCompatibleDC sets the owner flag; only
    // in the second case does the destructor delete it.
    if (m_ownsHandle && m_hDC)
        ::DeleteDC(m_hDC);
}

BOOL CDC::Attach(HDC dc)
{
    // A handle already held is not replaced, so the caller has to Detach first.
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    m_hAttribDC = dc;
    m_ownsHandle = false;
    m_bPrinting = dc->kind == GdiDC::Printer;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_ownsHandle = false;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    if (m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = CreateMemoryDC(dc ? dc->m_hDC : nullptr);
    m_ownsHandle = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detaching first leaves this object empty, so its destructor cannot delete the handle again.
    // A handle that was merely attached is deleted too.
    HDC h = Detach();
    return ::DeleteDC(h);
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    // The wrapper is made once and kept in the context, so repeated calls return the same pointer.
    // The caller must not delete it.
    if (!dc->wrapper) {
        dc->wrapper = std::make_unique<CDC>();
        dc->wrapper->Attach(dc);
    }
    return dc->wrapper.get();
}

// ---- objects ----

CPen* CDC::SelectObject(CPen* pen)
{
    if (!m_hDC || !pen || !pen->m_hObject)
        return nullptr;
    // With nothing selected so far the stock pen is returned, so the usual pattern of selecting
    // the old object again afterwards works. The brush and font versions do the same. Null means
    // that the call failed and the selection is unchanged.
    HPEN old = m_hDC->s.pen ? m_hDC->s.pen : static_cast<HPEN>(GetStockObject(BLACK_PEN));
    m_hDC->s.pen = *pen;
    return CPen::FromHandle(old);
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!m_hDC || !brush || !brush->m_hObject)
        return nullptr;
    HBRUSH old = m_hDC->s.brush ? m_hDC->s.brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    m_hDC->s.brush = *brush;
    return CBrush::FromHandle(old);
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!m_hDC || !font || !font->m_hObject)
        return nullptr;
    HFONT old = m_hDC->s.font ? m_hDC->s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_hDC->s.font = *font;
    return CFont::FromHandle(old);
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // A bitmap can be selected into a memory context only, because it becomes the surface that is
    // drawn on.
    if (!m_hDC || m_hDC->kind != GdiDC::Memory || !bitmap || !bitmap->m_hObject)
        return nullptr;
    HBITMAP b = *bitmap;
    if (b->selectedInto && b->selectedInto != m_hDC)
        return nullptr; // a bitmap can be selected into one DC only
    HBITMAP old = m_hDC->s.bitmap;
    // The old link is cleared before the new one is set. When the same bitmap is selected again,
    // old and b are equal, and the reverse order would leave it unmarked.
    if (old && old->selectedInto == m_hDC)
        old->selectedInto = nullptr;
    m_hDC->s.bitmap = b;
    if (!b->stock)
        b->selectedInto = m_hDC;
    return CBitmap::FromHandle(old);
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    CGdiObject* w = CGdiObject::FromHandle(object);
    CGdiObject* old = nullptr;
    switch (object->kind) {
    case GdiObjectData::Pen: old = SelectObject(static_cast<CPen*>(w)); break;
    case GdiObjectData::Brush: old = SelectObject(static_cast<CBrush*>(w)); break;
    case GdiObjectData::Font: old = SelectObject(static_cast<CFont*>(w)); break;
    case GdiObjectData::Bitmap: old = SelectObject(static_cast<CBitmap*>(w)); break;
    // A region becomes the clip, and since its copy replaces no selected object, there is no old
    // object to return.
    case GdiObjectData::Region: SelectClipRgn(static_cast<CRgn*>(w)); return nullptr;
    }
    return old ? old->m_hObject : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ o = GetStockObject(index);
    HGDIOBJ old = SelectObject(o);
    return CGdiObject::FromHandle(old);
}

CPen* CDC::GetCurrentPen() const
{
    return m_hDC ? CPen::FromHandle(m_hDC->s.pen ? m_hDC->s.pen : static_cast<HPEN>(GetStockObject(BLACK_PEN))) : nullptr;
}
CBrush* CDC::GetCurrentBrush() const
{
    return m_hDC ? CBrush::FromHandle(m_hDC->s.brush ? m_hDC->s.brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))) : nullptr;
}
CFont* CDC::GetCurrentFont() const
{
    return m_hDC ? CFont::FromHandle(m_hDC->s.font ? m_hDC->s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))) : nullptr;
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return m_hDC && m_hDC->s.bitmap ? CBitmap::FromHandle(m_hDC->s.bitmap) : nullptr;
}

int CDC::SaveDC()
{
    if (!m_hDC)
        return 0;
    m_hDC->saved.push_back(m_hDC->s);
    // The returned number counts from 1 and is the level that RestoreDC accepts as a positive
    // argument.
    return int(m_hDC->saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    if (!m_hDC || m_hDC->saved.empty())
        return FALSE;
    int n = int(m_hDC->saved.size());
    // Negative numbers count back from the newest level, positive ones name a level. With three
    // levels saved, -1 gives index 2, and 1 gives index 0. Zero gives -1 and is refused.
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n)
        return FALSE;
    // The bitmap in use now is remembered, because the assignment overwrites the only pointer
    // through which its selectedInto link could be cleared.
    HBITMAP current = m_hDC->s.bitmap;
    m_hDC->s = m_hDC->saved[std::size_t(index)];
    // The restored level and those saved after it are dropped, so each can be restored once.
    m_hDC->saved.resize(std::size_t(index));
    if (current != m_hDC->s.bitmap) {
        if (current && current->selectedInto == m_hDC)
            current->selectedInto = nullptr;
        if (m_hDC->s.bitmap && !m_hDC->s.bitmap->stock)
            m_hDC->s.bitmap->selectedInto = m_hDC;
    }
    return TRUE;
}

// ---- attributes ----

#define DC_SETTER(Type, Name, field)                                                                                   \
    Type CDC::Set##Name(Type value)                                                                                    \
    {                                                                                                                  \
        if (!m_hDC)                                                                                                    \
            return Type();                                                                                             \
        Type old = m_hDC->s.field;                                                                                     \
        m_hDC->s.field = value;                                                                                        \
        return old;                                                                                                    \
    }                                                                                                                  \
    Type CDC::Get##Name() const { return m_hDC ? m_hDC->s.field : Type(); }

// Each of these lines makes a setter that returns the previous value and a getter. Values are
// stored unchecked, and a CDC without a handle returns a default-constructed value, zero for these
// types.
DC_SETTER(COLORREF, TextColor, textColor)
DC_SETTER(COLORREF, BkColor, bkColor)
DC_SETTER(int, BkMode, bkMode)
DC_SETTER(UINT, TextAlign, textAlign)
DC_SETTER(int, ROP2, rop2)
#undef DC_SETTER

int CDC::SetStretchBltMode(int mode)
{
    if (!m_hDC)
        return 0;
    int old = m_hDC->s.stretchMode;
    // StretchBlt tells only HALFTONE apart, which asks for smooth scaling; the other modes give
    // the fast kind.
    m_hDC->s.stretchMode = mode;
    return old;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    if (!m_hDC)
        return CPoint();
    CPoint old = m_hDC->s.brushOrg;
    m_hDC->s.brushOrg = CPoint(x, y);
    return old;
}

int CDC::GetDeviceCaps(int index) const
{
    if (!m_hDC)
        return 0;
    QRect b = m_hDC->DeviceBounds();
    const int dpi = m_hDC->Dpi();
    switch (index) {
    case HORZRES: return b.width();
    case VERTRES: return b.height();
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    // An inch has 25.4 mm, written as 254 over dpi * 10 to stay in whole numbers. 960 pixels at 96
    // dpi give 960 * 254 / 960 = 254 mm.
    case HORZSIZE: return MulDiv(b.width(), 254, dpi * 10);
    case VERTSIZE: return MulDiv(b.height(), 254, dpi * 10);
    case BITSPIXEL: return m_hDC->Mono() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case PHYSICALWIDTH:
        // For a printer context the physical size is the whole sheet, while HORZRES and VERTRES
        // describe the printable area. The offsets below tell where that area starts on the sheet.
        // Other contexts report equal sizes and offset 0.
        if (m_hDC->kind == GdiDC::Printer)
            return m_hDC->printer->pageLayout().fullRectPixels(dpi).width();
        return b.width();
    case PHYSICALHEIGHT:
        if (m_hDC->kind == GdiDC::Printer)
            return m_hDC->printer->pageLayout().fullRectPixels(dpi).height();
        return b.height();
    case PHYSICALOFFSETX:
        return m_hDC->kind == GdiDC::Printer ? m_hDC->printer->pageLayout().paintRectPixels(dpi).left() : 0;
    case PHYSICALOFFSETY:
        return m_hDC->kind == GdiDC::Printer ? m_hDC->printer->pageLayout().paintRectPixels(dpi).top() : 0;
    default: return 0;
    }
}

// ---- mapping modes ----

int CDC::SetMapMode(int mode)
{
    if (!m_hDC || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int old = m_hDC->s.mapMode;
    m_hDC->s.mapMode = mode;
    // Leaving the two freely scaled modes resets the extents, so old ratios do not come back when
    // one of those modes is set again. The origins stay, and they shift coordinates in the other
    // modes as well.
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
        m_hDC->s.windowExt = CSize(1, 1);
        m_hDC->s.viewportExt = CSize(1, 1);
    }
    return old;
}
int CDC::GetMapMode() const { return m_hDC ? m_hDC->s.mapMode : 0; }

namespace {

// The window and the viewport keep an origin and an extent each; both pairs follow the same rules.
CPoint ReplaceOrigin(CPoint& origin, int x, int y)
{
    const CPoint old = origin;
    origin = CPoint(x, y);
    return old;
}

// Extents only count in the scaled mapping modes, and never become zero.
CSize ReplaceExtent(CSize& extent, int mapMode, int cx, int cy)
{
    const CSize old = extent;
    if ((mapMode == MM_ISOTROPIC || mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0)
        extent = CSize(cx, cy);
    return old;
}

} // namespace

CPoint CDC::SetWindowOrg(int x, int y) { return m_hDC ? ReplaceOrigin(m_hDC->s.windowOrg, x, y) : CPoint(); }
CPoint CDC::GetWindowOrg() const { return m_hDC ? m_hDC->s.windowOrg : CPoint(); }
CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    CPoint o = GetWindowOrg();
    return SetWindowOrg(o.x + dx, o.y + dy);
}
CSize CDC::SetWindowExt(int cx, int cy)
{
    // SetMapMode has to come first: outside the isotropic and anisotropic modes the call changes
    // nothing and still returns the current extent. The viewport extent follows the same rule.
    return m_hDC ? ReplaceExtent(m_hDC->s.windowExt, m_hDC->s.mapMode, cx, cy) : CSize();
}
CSize CDC::GetWindowExt() const { return m_hDC ? m_hDC->s.windowExt : CSize(); }
CPoint CDC::SetViewportOrg(int x, int y) { return m_hDC ? ReplaceOrigin(m_hDC->s.viewportOrg, x, y) : CPoint(); }
CPoint CDC::GetViewportOrg() const { return m_hDC ? m_hDC->s.viewportOrg : CPoint(); }
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    CPoint o = GetViewportOrg();
    return SetViewportOrg(o.x + dx, o.y + dy);
}
CSize CDC::SetViewportExt(int cx, int cy)
{
    return m_hDC ? ReplaceExtent(m_hDC->s.viewportExt, m_hDC->s.mapMode, cx, cy) : CSize();
}
CSize CDC::GetViewportExt() const { return m_hDC ? m_hDC->s.viewportExt : CSize(); }

void CDC::LPtoDP(POINT* points, int count) const
{
    if (!m_hDC || !points)
        return;
    for (int i = 0; i < count; ++i) {
        QPoint p = m_hDC->ToDevice(points[i].x, points[i].y);
        points[i].x = p.x();
        points[i].y = p.y();
    }
}
// A RECT has the layout of two POINTs, so both corners go through the point version. They are not
// put in order: when the y axis is flipped, top may come out greater than bottom.
void CDC::LPtoDP(RECT* rect) const { LPtoDP(reinterpret_cast<POINT*>(rect), 2); }
void CDC::DPtoLP(POINT* points, int count) const
{
    if (!m_hDC || !points)
        return;
    for (int i = 0; i < count; ++i) {
        QPoint p = m_hDC->ToLogical(points[i].x, points[i].y);
        points[i].x = p.x();
        points[i].y = p.y();
    }
}
void CDC::DPtoLP(RECT* rect) const { DPtoLP(reinterpret_cast<POINT*>(rect), 2); }
void CDC::LPtoDP(SIZE* size) const
{
    if (!m_hDC || !size)
        return;
    double sx, sy;
    m_hDC->Scale(sx, sy);
    // A size has no position, so only the scale applies, not the origins, and the sign is dropped.
    // In MM_LOMETRIC at 96 dpi, 254 units become 96 pixels.
    size->cx = LONG(std::lround(std::fabs(size->cx * sx)));
    size->cy = LONG(std::lround(std::fabs(size->cy * sy)));
}
void CDC::DPtoLP(SIZE* size) const
{
    if (!m_hDC || !size)
        return;
    double sx, sy;
    m_hDC->Scale(sx, sy);
    // ReplaceExtent never stores a zero extent, so in the freely scaled modes the scale that
    // divides here is not zero.
    size->cx = LONG(std::lround(std::fabs(size->cx / sx)));
    size->cy = LONG(std::lround(std::fabs(size->cy / sy)));
}

// ---- clipping ----

namespace {
int TypeOf(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

int CDC::SelectClipRgn(CRgn* region)
{
    if (!m_hDC)
        return ERROR;
    if (!region || !region->m_hObject) {
        // Passing no region removes the clip altogether, which opens the whole device again.
        m_hDC->s.clip.reset();
        return SIMPLEREGION;
    }
    // The region is taken as it is, in device units, without going through the mapping.
    m_hDC->s.clip = region->Region();
    return TypeOf(*m_hDC->s.clip);
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    if (!m_hDC)
        return ERROR;
    if (mode == RGN_COPY)
        return SelectClipRgn(region);
    QRegion current = m_hDC->s.clip ? *m_hDC->s.clip : QRegion(m_hDC->DeviceBounds());
    // A null region counts as an empty one: RGN_AND then hides everything, while RGN_OR and
    // RGN_DIFF leave the area as it was. An unknown mode returns before the clip is changed.
    QRegion r = region ? region->Region() : QRegion();
    switch (mode) {
    case RGN_AND: current = current.intersected(r); break;
    case RGN_OR: current = current.united(r); break;
    case RGN_XOR: current = current.xored(r); break;
    case RGN_DIFF: current = current.subtracted(r); break;
    default: return ERROR;
    }
    m_hDC->s.clip = current;
    return TypeOf(current);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    if (!m_hDC)
        return ERROR;
    // The logical rectangle is converted at the moment of the call, so the mapping mode and
    // origins must already be set. Repeated calls can only make the visible area smaller.
    QRect r = m_hDC->ToDevice(CRect(left, top, right, bottom));
    QRegion current = m_hDC->s.clip ? *m_hDC->s.clip : QRegion(m_hDC->DeviceBounds());
    m_hDC->s.clip = current.intersected(r);
    return TypeOf(*m_hDC->s.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    if (!m_hDC)
        return ERROR;
    QRect r = m_hDC->ToDevice(CRect(left, top, right, bottom));
    QRegion current = m_hDC->s.clip ? *m_hDC->s.clip : QRegion(m_hDC->DeviceBounds());
    m_hDC->s.clip = current.subtracted(r);
    return TypeOf(*m_hDC->s.clip);
}

int CDC::GetClipBox(RECT* rect) const
{
    if (!m_hDC || !rect)
        return ERROR;
    QRegion r = m_hDC->s.clip ? *m_hDC->s.clip : QRegion(m_hDC->DeviceBounds());
    QRect b = r.boundingRect();
    // QRect::right() is the last pixel, but a RECT ends one past it, so the far edges are computed
    // from width and height.
    CRect out(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    DPtoLP(&out);
    // Mapping back through a negative scale can swap the edges; callers get an ordered rectangle
    // in logical units.
    out.NormalizeRect();
    *rect = out;
    return TypeOf(r);
}

BOOL CDC::PtVisible(int x, int y) const
{
    if (!m_hDC)
        return FALSE;
    QPoint p = m_hDC->ToDevice(x, y);
    if (m_hDC->s.clip)
        return m_hDC->s.clip->contains(p);
    return m_hDC->DeviceBounds().contains(p);
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    if (!m_hDC || !rect)
        return FALSE;
    QRect r = m_hDC->ToDevice(*rect);
    QRegion clip = m_hDC->s.clip ? *m_hDC->s.clip : QRegion(m_hDC->DeviceBounds());
    // Tests the region itself, not its bounding box, so a rectangle lying wholly in a hole of the
    // clip is not visible.
    return clip.intersects(r);
}

// ---- lines and shapes ----

CPoint CDC::MoveTo(int x, int y)
{
    if (!m_hDC)
        return CPoint();
    CPoint old = m_hDC->s.position;
    m_hDC->s.position = CPoint(x, y);
    return old;
}

CPoint CDC::GetCurrentPosition() const { return m_hDC ? m_hDC->s.position : CPoint(); }

BOOL CDC::LineTo(int x, int y)
{
    if (!m_hDC)
        return FALSE;
    QPoint a = m_hDC->ToDevice(m_hDC->s.position.x, m_hDC->s.position.y);
    QPoint b = m_hDC->ToDevice(x, y);
    // The position moves even when nothing gets drawn, so a chain of LineTo calls keeps its
    // course.
    m_hDC->s.position = CPoint(x, y);
    // Since the end point is left out, a line that starts and ends on the same pixel has nothing
    // to draw.
    if (a == b)
        return TRUE;
    Paint p(m_hDC);
    // Having no painter still counts as success, except on a memory context without a bitmap.
    if (!p)
        return m_hDC->kind != GdiDC::Memory || m_hDC->s.bitmap != nullptr;
    QPen pen = PenOf(m_hDC);
    // The last point of a line is not drawn: a cosmetic pen with flat caps leaves it out.
    if (pen.width() <= 1)
        pen.setCosmetic(true);
    p->setPen(pen);
    p->drawLine(a, b);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!m_hDC || !points || count < 2)
        return FALSE;
    // LineTo moves the current position, but a polyline must leave it as it was, so it is put back
    // after the last segment.
    CPoint saved = m_hDC->s.position;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        LineTo(points[i].x, points[i].y);
    m_hDC->s.position = saved;
    return TRUE;
}

namespace {
void SetPenAndBrush(Paint& p, GdiDC* dc)
{
    p->setPen(PenOf(dc));
    // Without a selected brush, shapes are filled white, as GetCurrentBrush reports. A shape
    // without filling needs the null brush selected.
    p->setBrush(BrushOf(dc, dc->s.brush ? dc->s.brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    p->setBrushOrigin(dc->s.brushOrg.x, dc->s.brushOrg.y);
}
// A device rectangle for a shape whose outline covers [left, right) x [top, bottom).
QRect ShapeRect(GdiDC* dc, int l, int t, int r, int b)
{
    QRect d = dc->ToDevice(CRect(l, t, r, b));
    // Qt draws a one-pixel outline from left to left + width inclusive, one pixel more than the
    // width. A logical 0 to 10 has device width 10, is passed on as 9, and so covers pixels 0 to
    // 9.
    return QRect(d.left(), d.top(), d.width() - 1, d.height() - 1);
}
} // namespace

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!m_hDC || !points || count < 2)
        return FALSE;
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    SetPenAndBrush(p, m_hDC);
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << m_hDC->ToDevice(points[i].x, points[i].y);
    // Qt joins the last point to the first by itself, so callers need not repeat it. Overlapping
    // parts are filled by Qt's default odd-even rule.
    p->drawPolygon(poly);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_hDC)
        return FALSE;
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    SetPenAndBrush(p, m_hDC);
    QRect r = ShapeRect(m_hDC, left, top, right, bottom);
    if (p->pen().style() == Qt::NoPen) {
        // Without a pen the fill covers one pixel less to the right and bottom.
        p->fillRect(QRect(r.left(), r.top(), r.width(), r.height()), p->brush());
        return TRUE;
    }
    p->drawRect(r);
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    if (!m_hDC)
        return FALSE;
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    SetPenAndBrush(p, m_hDC);
    QRect r = ShapeRect(m_hDC, left, top, right, bottom);
    // The arguments are the full width and height of the corner ellipse, while Qt expects radii,
    // hence the halving.
    p->drawRoundedRect(r, ellipseWidth / 2.0, ellipseHeight / 2.0);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_hDC)
        return FALSE;
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    SetPenAndBrush(p, m_hDC);
    p->drawEllipse(ShapeRect(m_hDC, left, top, right, bottom));
    return TRUE;
}

namespace {
double AngleOf(const QRectF& r, QPointF p)
{
    QPointF c = r.center();
    // The y difference is negated because device y grows downwards while Qt's angles run
    // counter-clockwise. Scaling it by width / height turns the ellipse into a circle: in a box
    // 100 x 50, a point 25 right of and 12.5 above the centre gives atan2(25, 25), 45 degrees. The
    // max avoids dividing by a zero height.
    double a = std::atan2(-(p.y() - c.y()) * r.width() / std::max(1.0, r.height()), p.x() - c.x());
    return a * 180.0 / M_PI;
}
} // namespace

BOOL CDC::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    if (!m_hDC)
        return FALSE;
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    SetPenAndBrush(p, m_hDC);
    QRectF r = ShapeRect(m_hDC, left, top, right, bottom);
    double a1 = AngleOf(r, m_hDC->ToDevice(x3, y3)), a2 = AngleOf(r, m_hDC->ToDevice(x4, y4));
    // The pie runs counter-clockwise from the first point to the second. From 90 to 0 degrees the
    // difference is -90, which becomes 270. Two points at the same angle give the full 360.
    double span = a2 - a1;
    if (span <= 0)
        span += 360;
    // Qt takes angles in sixteenths of a degree.
    p->drawPie(r, int(a1 * 16), int(span * 16));
    return TRUE;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    if (!m_hDC)
        return FALSE;
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    // An arc is an outline without filling, so only the pen is set, not the brush.
    p->setPen(PenOf(m_hDC));
    QRectF r = ShapeRect(m_hDC, left, top, right, bottom);
    double a1 = AngleOf(r, m_hDC->ToDevice(x3, y3)), a2 = AngleOf(r, m_hDC->ToDevice(x4, y4));
    double span = a2 - a1;
    if (span <= 0)
        span += 360;
    p->drawArc(r, int(a1 * 16), int(span * 16));
    return TRUE;
}

// ---- fills ----

namespace {
void FillDevice(GdiDC* dc, const QRect& r, const QBrush& brush)
{
    // The rectangle is already in device units, so the Paint below is made without the mapping
    // transform.
    if (r.isEmpty())
        return;
    Paint p(dc);
    if (!p)
        return;
    p->fillRect(r, brush);
}
} // namespace

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    if (!m_hDC || !rect || !brush || !brush->m_hObject)
        return;
    FillDevice(m_hDC, m_hDC->ToDevice(*rect), BrushOf(m_hDC, *brush));
}

// Draw3dRect, DrawEdge and DrawFrameControl fill through this method, so they change the
// background colour too. A caller that draws opaque text afterwards has to set its colour again.
void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    if (!m_hDC || !rect)
        return;
    COLORREF c = m_hDC->Mono() ? MonoOf(color) : color;
    FillDevice(m_hDC, m_hDC->ToDevice(*rect), QBrush(QC(c)));
    m_hDC->s.bkColor = color; // as the original, which fills through the background colour
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    CRect r(x, y, x + cx, y + cy);
    // Negative sizes are allowed and extend to the left or upwards, which Draw3dRect relies on for
    // its right and bottom lines.
    r.NormalizeRect();
    FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    if (!m_hDC || !rect || !brush || !brush->m_hObject)
        return;
    CRect r(rect);
    if (r.IsRectEmpty())
        return;
    CBrush* b = brush;
    // Four bars, one logical unit thick, lie just inside the rectangle. The frame therefore gets
    // thicker on the device when the mapping enlarges.
    FillRect(CRect(r.left, r.top, r.right, r.top + 1), b);
    FillRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), b);
    FillRect(CRect(r.left, r.top, r.left + 1, r.bottom), b);
    FillRect(CRect(r.right - 1, r.top, r.right, r.bottom), b);
}

void CDC::InvertRect(const RECT* rect)
{
    if (!rect)
        return;
    CRect r(rect);
    // Inverting the same area twice gives back the original pixels.
    PatBlt(r.left, r.top, r.Width(), r.Height(), DSTINVERT);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (!rect)
        return;
    CRect r(rect);
    Draw3dRect(r.left, r.top, r.Width(), r.Height(), topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // The width of -1 reaches back from the far edge: with x = 0 and cx = 10 it covers 9 to 10,
    // the last column. The top and left lines stop one short, so the two shared corners get the
    // bottomRight colour.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::DrawFocusRect(const RECT* rect)
{
    if (!m_hDC || !rect)
        return;
    CRect r(rect);
    if (r.IsRectEmpty())
        return;
    // Every second pixel of the border, inverted, so drawing it twice removes it.
    QRect d = m_hDC->ToDevice(r);
    QImage* img = m_hDC->ReadableImage();
    std::vector<QPoint> points;
    for (int x = d.left(); x <= d.right(); x += 2) {
        points.emplace_back(x, d.top());
        points.emplace_back(x, d.bottom());
    }
    // The vertical sides start below the top row and stop above the bottom row, so the corners are
    // not listed a second time; a pixel inverted twice would show no change.
    for (int y = d.top() + 1; y < d.bottom(); y += 2) {
        points.emplace_back(d.left(), y);
        points.emplace_back(d.right(), y);
    }
    // On a memory bitmap the pixels are flipped directly, so the bounds and the clip, which a
    // painter would apply, have to be checked by hand.
    if (img && m_hDC->kind == GdiDC::Memory) {
        for (const QPoint& p : points)
            if (img->rect().contains(p) && (!m_hDC->s.clip || m_hDC->s.clip->contains(p)))
                SetPixelRef(*img, p.x(), p.y(), ~PixelRef(*img, p.x(), p.y()) & 0xFFFFFF);
        return;
    }
    Paint p(m_hDC);
    if (!p)
        return;
    // XOR with white flips each colour bit, the same effect as the direct complement used for
    // memory bitmaps.
    p.SetComposition(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(Qt::white, 1));
    for (const QPoint& pt : points)
        p->drawPoint(pt);
}

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags)
{
    if (!m_hDC || !rect)
        return FALSE;
    CRect r(rect);
    // Draws a one-pixel ring along r for the sides named in flags. It sees r by reference, so
    // shrinking r between two calls puts the second ring inside the first. Bottom and right come
    // last and take the corners they share.
    auto side = [&](UINT bf, COLORREF tl, COLORREF br) {
        if ((flags & BF_TOP) && bf) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
        if ((flags & BF_LEFT) && bf) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
        if ((flags & BF_BOTTOM) && bf) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
        if ((flags & BF_RIGHT) && bf) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    };
    COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    if (flags & BF_FLAT) {
        // Bits 0x3 name the outer ring and 0xC the inner one. The flat style draws a single ring
        // in the shadow colour, and only when an outer bit is set.
        side(edge & 0x3, shadow, shadow);
        r.DeflateRect(1, 1);
    } else {
        if (edge & BDR_RAISEDOUTER) side(1, light, dark);
        else if (edge & BDR_SUNKENOUTER) side(1, shadow, hilight);
        if (edge & 0x3) r.DeflateRect(1, 1);
        if (edge & BDR_RAISEDINNER) side(1, hilight, shadow);
        else if (edge & BDR_SUNKENINNER) side(1, dark, light);
        if (edge & 0xC) r.DeflateRect(1, 1);
    }
    if (flags & BF_MIDDLE)
        FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
    // The caller gets back what is left inside the rings, so the content can be placed without
    // knowing the edge's thickness.
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL CDC::DrawFrameControl(RECT* rect, UINT type, UINT state)
{
    if (!m_hDC || !rect || type != DFC_BUTTON)
        return FALSE;
    CRect r(rect);
    if ((state & 0xFF) == DFCS_BUTTONPUSH) {
        DrawEdge(r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
        return TRUE;
    }
    // Check box or radio button: a sunken white box, a mark when checked.
    int size = std::min(r.Width(), r.Height());
    // The box is a square at the left edge, centred vertically. In an area 100 wide and 13 high it
    // fills the height; in one 13 wide and 20 high it starts (20 - 13) / 2 = 3 below the top.
    CRect box(r.left, r.top + (r.Height() - size) / 2, r.left + size, r.top + (r.Height() - size) / 2 + size);
    CRect inner = box;
    // BF_ADJUST shrinks inner by the edge just drawn, two units a side when sunken and one when
    // flat, so the fill below leaves the edge visible.
    DrawEdge(inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
    FillSolidRect(&inner, (state & DFCS_INACTIVE) ? GetSysColor(COLOR_3DFACE) : RGB(255, 255, 255));
    if (state & DFCS_CHECKED) {
        // The Paint is made only now, after the edge and the fill, because those use painters of
        // their own on the same surface.
        Paint p(m_hDC);
        if (p) {
            QRect d = m_hDC->ToDevice(inner).adjusted(2, 2, -2, -2);
            COLORREF c = (state & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT) : 0;
            if ((state & 0xFF) == DFCS_BUTTONRADIO) {
                p->setPen(Qt::NoPen);
                p->setBrush(QC(c));
                p->drawEllipse(d);
            } else {
                p->setPen(QPen(QC(c), 2));
                // The tick is two strokes that meet at the bottom, just left of the centre: a
                // short one down from the left side and a long one up to the top right.
                p->drawLine(d.left(), d.center().y(), d.center().x() - 1, d.bottom());
                p->drawLine(d.center().x() - 1, d.bottom(), d.right(), d.top());
            }
        }
    }
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (!m_hDC || !region || !region->m_hObject || !brush || !brush->m_hObject)
        return FALSE;
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    QBrush b = BrushOf(m_hDC, *brush);
    // A region is held in device units, so its rectangles are filled as they are, without the
    // mapping.
    for (const QRect& r : region->Region())
        p->fillRect(r, b);
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    if (!m_hDC || !region || !region->m_hObject || !brush || !brush->m_hObject)
        return FALSE;
    QRegion r = region->Region();
    // A pixel is inside when the region also covers the places width to its left and right and
    // height above and below. For columns 0 to 9 and width 1, the shifted copies share columns 1
    // to 8, so the frame keeps columns 0 and 9.
    QRegion inner = r.translated(width, 0).intersected(r.translated(-width, 0))
                        .intersected(r.translated(0, height)).intersected(r.translated(0, -height));
    QRegion frame = r.subtracted(inner);
    Paint p(m_hDC);
    if (!p)
        return FALSE;
    QBrush b = BrushOf(m_hDC, *brush);
    for (const QRect& rc : frame)
        p->fillRect(rc, b);
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* region)
{
    if (!m_hDC)
        return FALSE;
    CBrush* b = GetCurrentBrush();
    return FillRgn(region, b);
}

// ---- pixels and blits ----

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    if (!m_hDC)
        return CLR_INVALID;
    QPoint d = m_hDC->ToDevice(x, y);
    // The returned value is the colour actually used, which on a monochrome surface is black or
    // white.
    COLORREF c = m_hDC->Mono() ? MonoOf(color) : (color & 0xFFFFFF);
    if (m_hDC->kind == GdiDC::Memory) {
        QImage* img = m_hDC->ReadableImage();
        // On a memory context, a point outside the bitmap or the clip returns CLR_INVALID. On a
        // window or printer the painter does the clipping, and the colour is returned even when
        // the point was cut off.
        if (!img || m_hDC->s.bitmap->stock || !img->rect().contains(d))
            return CLR_INVALID;
        if (m_hDC->s.clip && !m_hDC->s.clip->contains(d))
            return CLR_INVALID;
        SetPixelRef(*img, d.x(), d.y(), c);
        return c;
    }
    Paint p(m_hDC);
    if (!p)
        return CLR_INVALID;
    p->setPen(QPen(QC(c), 1));
    p->drawPoint(d);
    return c;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_hDC)
        return CLR_INVALID;
    // Reading works on a memory bitmap or a painter that draws on an image. Other windows and
    // printers give CLR_INVALID.
    QImage* img = m_hDC->ReadableImage();
    QPoint d = m_hDC->ToDevice(x, y);
    if (!img || !img->rect().contains(d))
        return CLR_INVALID;
    if (m_hDC->s.clip && !m_hDC->s.clip->contains(d))
        return CLR_INVALID;
    return PixelRef(*img, d.x(), d.y());
}

namespace {

// The source pixels of a blit as the target sees them (monochrome conversions applied).
QImage SourceTile(GdiDC* src, const QRect& srcRect, GdiDC* dst)
{
    QImage* img = src->ReadableImage();
    QImage tile(srcRect.size(), QImage::Format_RGB32);
    tile.fill(Qt::black);
    if (!img)
        return tile;
    QImage part = img->copy(srcRect).convertToFormat(QImage::Format_RGB32); // outside: black
    bool srcMono = src->Mono(), dstMono = dst->Mono();
    // Surfaces of the same depth need no colour conversion, so the copied part can be returned as
    // it is.
    if (srcMono == dstMono)
        return part;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            // From colour to monochrome, a pixel equal to the source's background colour turns
            // white and the rest black. With the source background set to a key colour, the copy
            // yields a mask of that colour.
            COLORREF c = PixelRef(part, x, y);
            if (srcMono && !dstMono)
                c = c ? dst->s.bkColor : dst->s.textColor; // 1 (white) -> background, 0 -> text
            else if (!srcMono && dstMono)
                c = c == (src->s.bkColor & 0xFFFFFF) ? RGB(255, 255, 255) : 0;
            SetPixelRef(tile, x, y, c);
        }
    }
    return tile;
}

COLORREF PatternColor(GdiDC* dst)
{
    HBRUSH b = dst->s.brush ? dst->s.brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // Raster operations see the brush as this single colour.
    COLORREF c = b->color;
    return dst->Mono() ? MonoOf(c) : c;
}

// Puts a blit's result on the target: pixel by pixel when the target can be read, else through
// the painter's composition modes for the operations that have one.
BOOL Blit(GdiDC* dst, const QRect& dstRect, const QImage* source, DWORD rop)
{
    if (dstRect.isEmpty())
        return TRUE;
    COLORREF pattern = PatternColor(dst);
    QImage* target = dst->ReadableImage();
    if (dst->kind == GdiDC::Memory) {
        if (!target || dst->s.bitmap->stock)
            return FALSE;
        // SRCCOPY needs neither the old target nor the pattern, so the loop over single pixels can
        // be skipped.
        if (rop == SRCCOPY && source) {
            // The common copy: one image draw, clipped by the painter.
            Paint p(dst);
            // Replaces the mode that Paint may have set from the drawing mode, which must not
            // influence a blit.
            p->setCompositionMode(QPainter::CompositionMode_Source);
            p->drawImage(dstRect.topLeft(), *source);
            return TRUE;
        }
        // The loop reads and writes pixels without range checks, so the area is first cut to the
        // bitmap and the clip.
        QRegion area = QRegion(dstRect).intersected(target->rect());
        if (dst->s.clip)
            area = area.intersected(*dst->s.clip);
        for (const QRect& r : area) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    // The source is indexed from the corner of dstRect, so it must have the size
                    // of dstRect; StretchBlt scales it beforehand.
                    COLORREF s = source ? PixelRef(*source, x - dstRect.left(), y - dstRect.top()) : 0;
                    COLORREF d = PixelRef(*target, x, y);
                    SetPixelRef(*target, x, y, ApplyRop3(rop, pattern, s, d));
                }
            }
        }
        return TRUE;
    }
    Paint p(dst);
    if (!p)
        return FALSE;
    if (target && RopUsesDest(rop)) {
        // A window painter on an image: compute against what is there, then copy.
        QImage result(dstRect.size(), QImage::Format_RGB32);
        for (int y = 0; y < dstRect.height(); ++y)
            for (int x = 0; x < dstRect.width(); ++x) {
                QPoint d(dstRect.left() + x, dstRect.top() + y);
                // Places outside the image count as black, which keeps the read within bounds.
                COLORREF dc = target->rect().contains(d) ? PixelRef(*target, d.x(), d.y()) : 0;
                COLORREF s = source ? PixelRef(*source, x, y) : 0;
                SetPixelRef(result, x, y, ApplyRop3(rop, pattern, s, dc));
            }
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(dstRect.topLeft(), result);
        return TRUE;
    }
    switch (rop) {
    case SRCCOPY:
        if (source) {
            p->setCompositionMode(QPainter::CompositionMode_Source);
            p->drawImage(dstRect.topLeft(), *source);
        }
        return TRUE;
    case BLACKNESS: p->fillRect(dstRect, Qt::black); return TRUE;
    case WHITENESS: p->fillRect(dstRect, Qt::white); return TRUE;
    case PATCOPY: p->fillRect(dstRect, QC(pattern)); return TRUE;
    case NOTSRCCOPY:
        if (source) {
            QImage inv = *source;
            inv.invertPixels();
            p->drawImage(dstRect.topLeft(), inv);
        }
        return TRUE;
    case 0x00B8074A: // pattern where the source is 0, target elsewhere
    case 0x00E20746: // pattern where the source is 1, target elsewhere
        if (source) {
            QImage over(source->size(), QImage::Format_ARGB32);
            bool whereOne = rop == 0x00E20746;
            for (int y = 0; y < source->height(); ++y)
                for (int x = 0; x < source->width(); ++x) {
                    bool one = (PixelRef(*source, x, y) & 0xFFFFFF) != 0;
                    // The pixels that should keep the target are left transparent, so the
                    // operation works without reading the target.
                    over.setPixel(x, y, one == whereOne ? QC(pattern).rgb() : qRgba(0, 0, 0, 0));
                }
            p->drawImage(dstRect.topLeft(), over);
        }
        return TRUE;
    default: break;
    }
    QPainter::CompositionMode mode;
    switch (rop) {
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case DSTINVERT: mode = QPainter::RasterOp_NotDestination; break;
    default: return FALSE;
    }
    // An engine without raster modes makes the call fail instead of painting a plain copy.
    if (!p->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        return FALSE;
    p->setCompositionMode(mode);
    // Without a source, the one mode that gets here is the inversion of the target, for which the
    // colour of the fill has no influence.
    if (source)
        p->drawImage(dstRect.topLeft(), *source);
    else
        p->fillRect(dstRect, Qt::white);
    return TRUE;
}

} // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // Both sizes are equal in logical units, yet the pixels are still scaled when the two contexts
    // have different mappings.
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    if (!m_hDC)
        return FALSE;
    // Operations such as PATCOPY or DSTINVERT ignore the source, so for them src may be null.
    bool needSource = RopUsesSource(rop);
    if (needSource && (!src || !src->m_hDC))
        return FALSE;
    // A negative extent mirrors: the pixels run from x + width + 1 up to x.
    CRect dstLogical(width < 0 ? x + width + 1 : x, height < 0 ? y + height + 1 : y,
                     width < 0 ? x + 1 : x + width, height < 0 ? y + 1 : y + height);
    QRect dstRect = m_hDC->ToDevice(dstLogical);
    // The image is mirrored when exactly one of the two extents is negative; two negative ones
    // cancel out. With x = 9 and width = -10 the target covers 0 to 10, the same area as x = 0 and
    // width = 10.
    bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    std::optional<QImage> tile;
    if (needSource) {
        GdiDC* s = src->m_hDC;
        CRect srcLogical(srcWidth < 0 ? xSrc + srcWidth + 1 : xSrc, srcHeight < 0 ? ySrc + srcHeight + 1 : ySrc,
                         srcWidth < 0 ? xSrc + 1 : xSrc + srcWidth, srcHeight < 0 ? ySrc + 1 : ySrc + srcHeight);
        QRect srcRect = s->ToDevice(srcLogical);
        if (srcRect.isEmpty())
            return FALSE;
        if (!s->ReadableImage()) {
            // A source that cannot be read (a window or a printer) gives nothing to copy.
            return FALSE;
        }
        // The monochrome conversion comes before the scaling. It compares exact colours, and
        // smooth scaling would first blend the background colour with its neighbours.
        tile = SourceTile(s, srcRect, m_hDC);
        if (mirrorX || mirrorY)
            *tile = tile->mirrored(mirrorX, mirrorY);
        if (tile->size() != dstRect.size())
            *tile = tile->scaled(dstRect.size(), Qt::IgnoreAspectRatio,
                                 m_hDC->s.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    return Blit(m_hDC, dstRect, tile ? &*tile : nullptr, rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (!m_hDC || RopUsesSource(rop))
        return FALSE;
    // A negative width or height is allowed here, because ToDevice puts the corners in order: x =
    // 10 and width = -5 cover 5 to 10.
    return Blit(m_hDC, m_hDC->ToDevice(CRect(x, y, x + width, y + height)), nullptr, rop);
}

void CDC::DrawImage(int x, int y, const QImage& image)
{
    if (!m_hDC || image.isNull())
        return;
    Paint p(m_hDC);
    if (!p)
        return;
    // The pixel size of the image is taken as logical units, so the mapping enlarges or shrinks it
    // on the device.
    QRect r = m_hDC->ToDevice(CRect(x, y, x + image.width(), y + image.height()));
    p->drawImage(r, image);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    if (!icon)
        return FALSE;
    DrawImage(x, y, icon->image);
    return TRUE;
}

BOOL CDC::DrawIconEx(int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT)
{
    if (!m_hDC || !icon || icon->image.isNull())
        return FALSE;
    QImage img = icon->image;
    // A zero or negative width or height keeps the icon's own size. The flags and the brush are
    // accepted but have no effect.
    if (width > 0 && height > 0 && img.size() != QSize(width, height))
        img = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    DrawImage(x, y, img);
    return TRUE;
}

// ---- text ----

namespace {

int QtFlags(UINT format)
{
    int f = 0;
    if (format & DT_CENTER)
        f |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        f |= Qt::AlignRight;
    else
        f |= Qt::AlignLeft;
    // Vertical centring and bottom alignment count for single-line text only; other text starts at
    // the top.
    if (format & DT_SINGLELINE) {
        f |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            f |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            f |= Qt::AlignBottom;
        else
            f |= Qt::AlignTop;
    } else {
        f |= Qt::AlignTop;
    }
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
        f |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        f |= Qt::TextExpandTabs;
    // Unless DT_NOPREFIX is set, an ampersand marks the next letter as a shortcut. It is
    // underlined, or with DT_HIDEPREFIX just left out.
    if (!(format & DT_NOPREFIX))
        f |= (format & DT_HIDEPREFIX) ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    return f;
}

// The text a single-line ellipsis format leaves of a text in a width.
QString Elide(const QFontMetrics& fm, const QString& text, UINT format, int width)
{
    if (format & DT_END_ELLIPSIS)
        return fm.elidedText(text, Qt::ElideRight, width);
    if (format & DT_PATH_ELLIPSIS)
        return fm.elidedText(text, Qt::ElideMiddle, width);
    if (format & DT_WORD_ELLIPSIS)
        return fm.elidedText(text, Qt::ElideRight, width);
    return text;
}

} // namespace

int CDC::DrawText(const char* text, int count, RECT* rect, UINT format)
{
    if (!m_hDC || !rect)
        return 0;
    QString s = QS(text, count);
    QFont font = FontOf(m_hDC);
    QFontMetrics fm(font);
    CRect r(rect);
    int flags = QtFlags(format);
    // The text is shortened before it is measured, so the size reported and the text drawn agree.
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        s = Elide(fm, s, format, r.Width());
    QRect logical(r.left, r.top, r.Width(), r.Height());
    // Measured from the top left with the alignment flags removed, so centring does not distort
    // the size. With word wrap the width of the rectangle is the limit; otherwise it is a very
    // large one, so lines do not break.
    QRect bound = fm.boundingRect(QRect(r.left, r.top, std::max(r.Width(), (format & DT_WORDBREAK) ? r.Width() : 1 << 20), 1 << 20),
                                  (flags & ~(Qt::AlignVCenter | Qt::AlignBottom | Qt::AlignHCenter | Qt::AlignRight)) | Qt::AlignLeft | Qt::AlignTop, s);
    const int lineHeight = FontCellOf(font).height();
    int height = s.isEmpty() ? ((format & DT_SINGLELINE) ? lineHeight : 0) : bound.height();
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
        // Without word wrap a line is as wide as its advance, as GetTextExtent measures it.
        QString shown = s;
        if (!(format & DT_NOPREFIX)) {
            shown.clear();
            for (int i = 0; i < s.size(); ++i) {
                // Strips the shortcut marks that are not drawn: "&File" counts as "File", "a&&b"
                // as "a&b", and a single ampersand at the end is dropped.
                if (s[i] == QLatin1Char('&') && i + 1 < s.size())
                    ++i;
                else if (s[i] == QLatin1Char('&'))
                    continue;
                shown += s[i];
            }
        }
        const QStringList lines = (format & DT_SINGLELINE) ? QStringList{shown} : shown.split(QLatin1Char('\n'));
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        bound.setWidth(w);
        if (!s.isEmpty())
            height = lineHeight * int(lines.size());
    }
    // In this mode nothing is drawn. Only the right and bottom edges are changed, so the rectangle
    // keeps its top-left corner.
    if (format & DT_CALCRECT) {
        int w = s.isEmpty() ? 0 : bound.width();
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            rect->right = rect->left + std::max(w, 0);
        else
            rect->right = rect->left + w;
        rect->bottom = rect->top + height;
        return height;
    }
    if (s.isEmpty())
        return height;
    // The mapping transform goes on the painter, so the rectangle stays in logical units and the
    // font scales with the mapping.
    Paint p(m_hDC, true);
    if (!p)
        return height;
    p->setFont(font);
    if (!(format & DT_NOCLIP))
        p->setClipRect(logical, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // In opaque mode only the box of the text is filled, not the whole rectangle, and the fill
    // must come before the text.
    QRect drawn = p->boundingRect(logical, flags, s);
    if (m_hDC->s.bkMode == OPAQUE)
        p->fillRect(drawn, QC(m_hDC->s.bkColor));
    p->setPen(QC(m_hDC->Mono() ? MonoOf(m_hDC->s.textColor) : m_hDC->s.textColor));
    p->drawText(logical, flags, s);
    return height;
}

namespace {
// Draws a text run whose cell's top-left (or the aligned reference point) is (x, y).
QPoint TextOrigin(GdiDC* dc, const QFontMetrics& fm, int x, int y, int width)
{
    UINT a = dc->s.textAlign;
    // Qt places text by its baseline, while the default reference point is the top of the cell, so
    // the ascent is added: y = 100 with ascent 12 gives baseline 112.
    int bx = x, by = y + fm.ascent();
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The wider value
    // has to be compared in full and tested first, or centred text would be taken for
    // right-aligned.
    if ((a & TA_CENTER) == TA_CENTER)
        bx = x - width / 2;
    else if (a & TA_RIGHT)
        bx = x - width;
    if ((a & TA_BASELINE) == TA_BASELINE)
        by = y;
    else if (a & TA_BOTTOM)
        by = y - fm.descent();
    return QPoint(bx, by);
}
} // namespace

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    if (!m_hDC)
        return FALSE;
    return ExtTextOut(x, y, 0, nullptr, text, count < 0 ? UINT(text ? std::strlen(text) : 0) : UINT(count), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx)
{
    if (!m_hDC)
        return FALSE;
    QString s = QS(text, int(count));
    QFont font = FontOf(m_hDC);
    QFontMetrics fm(font);
    bool updateCp = m_hDC->s.textAlign & TA_UPDATECP;
    // With TA_UPDATECP the arguments x and y are ignored, and the text starts at the current
    // position.
    if (updateCp) {
        x = m_hDC->s.position.x;
        y = m_hDC->s.position.y;
    }
    int width = 0;
    if (dx) {
        // The array dx is read once per element of the decoded string, so it must have at least
        // that many entries.
        for (int i = 0; i < s.size(); ++i)
            width += dx[i];
    } else if (updateCp || (m_hDC->s.textAlign & TA_RIGHT) || (m_hDC->s.bkMode == OPAQUE && !s.isEmpty())) {
        // Measured only where it is used (a centred or right-aligned origin, the opaque cells, the
        // current position): measuring shapes the text a second time.
        width = fm.horizontalAdvance(s);
    }
    Paint p(m_hDC, true);
    if (!p)
        return m_hDC->kind != GdiDC::Memory;
    p->setFont(font);
    CRect clipRect(rect);
    // The rectangle is filled even when the text is empty, and before the clip to the same
    // rectangle is set.
    if (rect && (options & ETO_OPAQUE))
        p->fillRect(QRect(clipRect.left, clipRect.top, clipRect.Width(), clipRect.Height()), QC(m_hDC->s.bkColor));
    if (rect && (options & ETO_CLIPPED))
        p->setClipRect(QRect(clipRect.left, clipRect.top, clipRect.Width(), clipRect.Height()),
                       p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    QPoint origin = TextOrigin(m_hDC, fm, x, y, width);
    if (m_hDC->s.bkMode == OPAQUE && !s.isEmpty())
        p->fillRect(QRect(origin.x(), origin.y() - fm.ascent(), width, fm.height()), QC(m_hDC->s.bkColor));
    p->setPen(QC(m_hDC->Mono() ? MonoOf(m_hDC->s.textColor) : m_hDC->s.textColor));
    if (dx) {
        int cx = origin.x();
        // With given distances each character is drawn alone, so the spacing comes from dx and not
        // from the font.
        for (int i = 0; i < s.size(); ++i) {
            p->drawText(QPoint(cx, origin.y()), QString(s[i]));
            cx += dx[i];
        }
    } else {
        p->drawText(origin, s);
    }
    // The position moves by the width of the run, so the next call continues where this one ended.
    if (updateCp)
        m_hDC->s.position.x += width;
    return TRUE;
}

CSize CDC::TabbedTextOut(int x, int y, const CString& text, int tabCount, const int* tabStops, int tabOrigin)
{
    if (!m_hDC)
        return CSize();
    QFontMetrics fm(FontOf(m_hDC));
    QStringList parts = QString::fromUtf8(text.c_str()).split(QLatin1Char('\t'));
    int cx = x;
    int defaultTab = fm.averageCharWidth() * 8;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            int next = -1;
            // Takes the first stop beyond the current place, so the stops must be in ascending
            // order.
            for (int t = 0; t < tabCount && tabStops; ++t)
                if (tabOrigin + tabStops[t] > cx) { next = tabOrigin + tabStops[t]; break; }
            if (next < 0) {
                // A single stop is repeated as an interval. Past the last of several stops, or
                // without stops, a tab is eight average characters wide.
                int step = (tabCount == 1 && tabStops) ? tabStops[0] : defaultTab;
                step = std::max(step, 1);
                // The next multiple of the step after cx: with origin 0, step 50 and cx = 120 it
                // is (2 + 1) * 50 = 150. Forcing the step to at least 1 avoids a division by zero.
                next = tabOrigin + ((cx - tabOrigin) / step + 1) * step;
            }
            cx = next;
        }
        QByteArray bytes = parts[i].toUtf8();
        TextOut(cx, y, bytes.constData(), int(bytes.size()));
        cx += fm.horizontalAdvance(parts[i]);
    }
    return CSize(cx - x, FontCellOf(FontOf(m_hDC)).height());
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    if (!m_hDC)
        return CSize();
    const QFont font = FontOf(m_hDC);
    QFontMetrics fm(font);
    // The height is that of the font cell, the same for each text, even an empty one. Ampersands
    // are counted as they stand, unlike in DrawText.
    return CSize(fm.horizontalAdvance(QS(text, count)), FontCellOf(font).height());
}

BOOL CDC::GetTextExtentPoint32(const char* text, int count, SIZE* size) const
{
    if (!m_hDC || !size)
        return FALSE;
    *size = GetTextExtent(text, count);
    return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!m_hDC || !tm)
        return FALSE;
    QFont font = FontOf(m_hDC);
    QFontMetrics fm(font);
    TEXTMETRIC t;
    const FontCell cell = FontCellOf(font);
    t.tmAscent = cell.ascent;
    t.tmDescent = cell.descent;
    t.tmHeight = cell.height();
    // The leading values are kept from going below zero.
    t.tmInternalLeading = std::max(0, cell.height() - font.pixelSize());
    t.tmExternalLeading = std::max(0, fm.leading());
    t.tmAveCharWidth = fm.averageCharWidth();
    t.tmMaxCharWidth = fm.maxWidth();
    t.tmWeight = font.weight();
    t.tmItalic = font.italic();
    t.tmUnderlined = font.underline();
    t.tmStruckOut = font.strikeOut();
    *tm = t;
    return TRUE;
}

CString CDC::GetTextFace() const
{
    if (!m_hDC)
        return CString();
    HFONT f = m_hDC->s.font ? m_hDC->s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return CString(f->logFont.lfFaceName);
}

int CDC::GetTextFace(int count, char* face) const
{
    CString f = GetTextFace();
    // Without a buffer the result is the size needed, with the terminating zero included.
    if (!face || count <= 0)
        return f.GetLength() + 1;
    // One byte is kept for the zero. With count 5, "Arial" is cut to "Aria" and 4 is returned.
    int n = std::min(count - 1, f.GetLength());
    std::memcpy(face, f.c_str(), std::size_t(n));
    face[n] = 0;
    return n;
}

// ---- printing ----

int CDC::StartDoc(DOCINFO* docInfo) { return StartDoc(docInfo ? docInfo->lpszDocName : nullptr); }

int CDC::StartDoc(const char* docName)
{
    // Works on a printer context only, and one document has to end before the next can start.
    if (!m_hDC || m_hDC->kind != GdiDC::Printer || m_hDC->docStarted)
        return SP_ERROR;
    if (docName)
        m_hDC->printer->setDocName(QString::fromUtf8(docName));
    m_hDC->printerPainter = std::make_unique<QPainter>();
    if (!m_hDC->printerPainter->begin(m_hDC->printer.get())) {
        // A painter that failed to begin is dropped, so the context looks as it did before the
        // call.
        m_hDC->printerPainter.reset();
        return SP_ERROR;
    }
    m_hDC->docStarted = true;
    m_hDC->pageCount = 0;
    return 1;
}

int CDC::StartPage()
{
    if (!m_hDC || !m_hDC->docStarted)
        return SP_ERROR;
    // The painter opened the first page with the document; later pages are new pages.
    if (m_hDC->pageCount > 0 && !m_hDC->printer->newPage())
        return SP_ERROR;
    // Counts pages begun, not finished. The number stays readable after the document ends, until
    // the next StartDoc sets it back to 0.
    ++m_hDC->pageCount;
    return 1;
}

// Nothing is sent here: the page is completed by the next StartPage or by the end of the document.
int CDC::EndPage() { return m_hDC && m_hDC->docStarted ? 1 : SP_ERROR; }

int CDC::EndDoc()
{
    if (!m_hDC || !m_hDC->docStarted)
        return SP_ERROR;
    m_hDC->docStarted = false;
    // Ending the painter finishes the print job, so its result decides whether the document
    // succeeded. Afterwards the context has no painter, and drawing on it has no effect until the
    // next StartDoc.
    bool ok = m_hDC->printerPainter->end();
    m_hDC->printerPainter.reset();
    return ok ? 1 : SP_ERROR;
}

int CDC::AbortDoc()
{
    if (!m_hDC || !m_hDC->docStarted)
        return SP_ERROR;
    m_hDC->docStarted = false;
    // The job is aborted while the painter is still active; ending the painter first would
    // complete the document instead.
    m_hDC->printer->abort();
    m_hDC->printerPainter->end();
    m_hDC->printerPainter.reset();
    return 1;
}

int CDC::GetPageCount() const { return m_hDC ? m_hDC->pageCount : 0; }
