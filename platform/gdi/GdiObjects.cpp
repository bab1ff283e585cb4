/*
 * Creates, shares and destroys the pens, brushes, fonts, bitmaps and regions that drawing code
 * selects into a DC. Each object is a heap record behind a handle, and the wrapper classes either
 * own such a handle or are temporary views cached in the record itself. Create methods fill only
 * an empty wrapper, and its destructor then deletes the handle through the free DeleteObject.
 * Stock objects and system colour brushes are built on first use, shared, and survive deletion.
 * Font requests are kept as LOGFONT data and become a QFont through face substitution and a height
 * fit that uses cached cell measurements.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/DC.h"
#include "platform/res/Resources.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <cstring>
#include <mutex>

// Destroying a record also destroys the wrapper cached in its temporary member, so a pointer
// obtained from FromHandle must not outlive the handle.
GdiObjectData::~GdiObjectData() = default;

COLORREF GetSysColor(int index)
{
    // The classic desktop scheme, fixed so that drawings do not depend on the desktop theme.
    static const std::array<COLORREF, 25> colours = {
        RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106),   RGB(128, 128, 128),
        RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
        RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
        RGB(255, 255, 225)};
    // An index outside the 25 entries gives 0, which is black.
    if (index < 0 || index >= int(colours.size()))
        return 0;
    return colours[std::size_t(index)];
}

// ---- handles ----

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object || object->stock)
        return object != nullptr;
    if (object->kind == GdiObjectData::Bitmap) {
        auto* bitmap = static_cast<HBITMAP>(object);
        if (bitmap->selectedInto)
            return FALSE; // still selected into a DC
    }
    delete object;
    return TRUE;
}

namespace {
// Builds one shared object. The stock mark is what makes DeleteObject leave it alone, so it must
// be set on anything handed out to several callers.
template <class D> D* MakeStock(std::function<void(D&)> init)
{
    auto* d = new D;
    d->stock = true;
    init(*d);
    return d;
}
} // namespace

// Returns the shared object for an index. The whole table is filled once, under call_once, so
// concurrent first callers see it complete. Slots with no assignment below stay null, as does the
// result for an index outside 0 to 19; callers must allow for null.
HGDIOBJ GetStockObject(int index)
{
    static std::once_flag once;
    static std::array<HGDIOBJ, 20> stock{};
    std::call_once(once, [] {
        auto brush = [](int style, COLORREF c) {
            return MakeStock<GdiBrushData>([=](GdiBrushData& b) { b.style = style; b.color = c; });
        };
        auto pen = [](int style, COLORREF c) {
            return MakeStock<GdiPenData>([=](GdiPenData& p) { p.style = style; p.color = c; });
        };
        auto font = [](const char* face, int height, int weight) {
            return MakeStock<GdiFontData>([=](GdiFontData& f) {
                // Copying at most LF_FACESIZE - 1 characters leaves the last byte of the name for
                // the terminator.
                std::strncpy(f.logFont.lfFaceName, face, LF_FACESIZE - 1);
                f.logFont.lfHeight = height;
                f.logFont.lfWeight = weight;
            });
        };
        stock[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        stock[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        stock[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        stock[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        stock[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        stock[NULL_BRUSH] = brush(BS_NULL, 0);
        stock[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        stock[BLACK_PEN] = pen(PS_SOLID, 0);
        stock[NULL_PEN] = pen(PS_NULL, 0);
        stock[ANSI_VAR_FONT] = font("MS Sans Serif", -11, FW_NORMAL);
        stock[SYSTEM_FONT] = font("System", -13, FW_BOLD);
        stock[DEVICE_DEFAULT_FONT] = font("System", -13, FW_BOLD);
        stock[DEFAULT_GUI_FONT] = font("MS Shell Dlg", -11, FW_NORMAL);
    });
    if (index < 0 || index >= int(stock.size()))
        return nullptr;
    return stock[std::size_t(index)];
}

// Creates each brush when it is first asked for and returns the same pointer from then on. The
// lock keeps two threads from both finding the slot empty and creating two brushes for it.
HBRUSH GetSysColorBrush(int index)
{
    static std::mutex mutex;
    static std::array<HBRUSH, 25> brushes{};
    if (index < 0 || index >= int(brushes.size()))
        return nullptr;
    std::lock_guard lock(mutex);
    auto& b = brushes[std::size_t(index)];
    if (!b) {
        b = new GdiBrushData;
        // Callers may pass this brush to DeleteObject as they would their own; the mark keeps the
        // cached pointer valid.
        b->stock = true;
        b->color = GetSysColor(index);
    }
    return b;
}

// Copies out a description of a bitmap or font and returns the bytes written. Other kinds, null
// arguments and a buffer smaller than the structure give 0 and leave the buffer untouched.
int GetObject(HGDIOBJ object, int size, void* out)
{
    if (!object || !out)
        return 0;
    if (object->kind == GdiObjectData::Bitmap && size >= int(sizeof(BITMAP))) {
        auto* b = static_cast<HBITMAP>(object);
        BITMAP bm;
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        bm.bmBitsPixel = WORD(b->bitsPixel);
        // Monochrome rows are counted in whole 16-bit words: a width of 17 gives (17 + 15) / 16 =
        // 2 words, so 4 bytes. Other bitmaps take 4 bytes a pixel.
        bm.bmWidthBytes = b->bitsPixel == 1 ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
        *static_cast<BITMAP*>(out) = bm;
        return sizeof(BITMAP);
    }
    if (object->kind == GdiObjectData::Font && size >= int(sizeof(LOGFONT))) {
        *static_cast<LOGFONT*>(out) = static_cast<HFONT>(object)->logFont;
        return sizeof(LOGFONT);
    }
    return 0;
}

// Returns a new region that the caller must delete. Corners may come in either order: left 10 and
// right 2 become left 2 with width 8. An empty rectangle still yields a valid handle, holding an
// empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto* r = new GdiRegionData;
    CRect rc(left, top, right, bottom);
    rc.NormalizeRect();
    if (!rc.IsRectEmpty())
        r->region = QRegion(rc.left, rc.top, rc.Width(), rc.Height());
    return r;
}

namespace {
int RegionType(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

// Stores the combination in dest, which must already exist, and returns the type of the result.
// src2 may be null only for RGN_COPY. On ERROR dest keeps its former area.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    if (!dest || !src1 || (mode != RGN_COPY && !src2))
        return ERROR;
    // The result is built apart from dest, so dest may also be one of the sources.
    QRegion result;
    switch (mode) {
    case RGN_AND: result = src1->region.intersected(src2->region); break;
    case RGN_OR: result = src1->region.united(src2->region); break;
    case RGN_XOR: result = src1->region.xored(src2->region); break;
    case RGN_DIFF: result = src1->region.subtracted(src2->region); break;
    case RGN_COPY: result = src1->region; break;
    default: return ERROR;
    }
    dest->region = result;
    return RegionType(result);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    return region && region->region.contains(QPoint(x, y));
}

HBITMAP CreateBitmapHandle(const QImage& image)
{
    auto* b = new GdiBitmapData;
    // GetBitmapBits copies 4 bytes a pixel, so whatever format comes in is brought to 32 bits
    // here.
    b->image = image.convertToFormat(QImage::Format_RGB32);
    return b;
}

// Copies rows from the top, 4 bytes a pixel, until the image or the buffer ends, and returns the
// bytes copied. For a 10 by 2 image and a byteCount of 50, the first row gives 40 bytes, the
// second is cut to 10, and the result is 50.
LONG GetBitmapBits(HBITMAP bitmap, LONG byteCount, void* bits)
{
    if (!bitmap || !bits || byteCount <= 0)
        return 0;
    const QImage& img = bitmap->image;
    LONG total = LONG(img.width()) * img.height() * 4;
    LONG n = std::min(total, byteCount);
    auto* out = static_cast<unsigned char*>(bits);
    LONG done = 0;
    for (int y = 0; y < img.height() && done < n; ++y) {
        LONG row = std::min<LONG>(img.width() * 4, n - done);
        std::memcpy(out + done, img.constScanLine(y), std::size_t(row));
        done += row;
    }
    return done;
}

// ---- CGdiObject ----

CGdiObject::~CGdiObject()
{
    // A temporary wrapper is destroyed by the record it points to, so it must not try to delete
    // that record again.
    if (!m_temporary)
        DeleteObject();
}

// Takes over a handle, first deleting the one this wrapper owned. Null is refused and changes
// nothing.
BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    if (m_hObject && !m_temporary)
        DeleteObject();
    m_hObject = object;
    return TRUE;
}

// Gives up the handle without deleting it; the caller now has to delete it or attach it elsewhere.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

// Deletes the owned handle and leaves the wrapper empty, so one of the Create methods can fill it
// again.
BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    HGDIOBJ h = m_hObject;
    if (h->temporary.get() == this) // a temporary wrapper never deletes its handle
        return FALSE;
    m_hObject = nullptr;
    return ::DeleteObject(h);
}

// Returns the wrapper cached in the record, creating it on first use, so repeated lookups of one
// handle give the same pointer. W must match the record's kind, because the cached wrapper is cast
// to W unchecked; FromHandle ensures this by switching on kind.
template <class W> W* CGdiObject::TemporaryFor(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    if (!object->temporary) {
        auto w = std::make_unique<W>();
        w->m_hObject = object;
        w->m_temporary = true;
        object->temporary = std::move(w);
    }
    return static_cast<W*>(object->temporary.get());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    switch (object->kind) {
    case GdiObjectData::Pen: return TemporaryFor<CPen>(object);
    case GdiObjectData::Brush: return TemporaryFor<CBrush>(object);
    case GdiObjectData::Font: return TemporaryFor<CFont>(object);
    case GdiObjectData::Bitmap: return TemporaryFor<CBitmap>(object);
    case GdiObjectData::Region: return TemporaryFor<CRgn>(object);
    }
    return nullptr;
}

// The downcasts in these five functions hold because CGdiObject::FromHandle picks the wrapper
// class from the record's kind. A null handle gives a null wrapper.
CPen* CPen::FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
CFont* CFont::FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
CRgn* CRgn::FromHandle(HRGN region) { return static_cast<CRgn*>(CGdiObject::FromHandle(region)); }

// ---- CPen / CBrush ----

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    // A wrapper that already holds a pen is refused rather than overwritten, which would lose the
    // old handle. The other Create methods follow the same rule.
    if (m_hObject)
        return FALSE;
    auto* p = new GdiPenData;
    p->style = style;
    p->width = width;
    // The mask keeps the three colour bytes and drops whatever the caller had in the top one.
    p->color = color & 0xFFFFFF;
    m_hObject = p;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    if (m_hObject)
        return FALSE;
    auto* b = new GdiBrushData;
    b->color = color & 0xFFFFFF;
    m_hObject = b;
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    if (m_hObject)
        return FALSE;
    auto* b = new GdiBrushData;
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color & 0xFFFFFF;
    m_hObject = b;
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    if (m_hObject || !bitmap || !bitmap->m_hObject)
        return FALSE;
    auto* b = new GdiBrushData;
    b->style = BS_PATTERN;
    // Image() returns the QImage by value, so the brush keeps the pixels as they are now, even if
    // the bitmap is later drawn on or deleted.
    b->pattern = bitmap->Image();
    m_hObject = b;
    return TRUE;
}

// ---- fonts ----

QString FontSubstitute(const QString& face)
{
    static const std::pair<const char*, const char*> table[] = {
        {"MS Shell Dlg", "Liberation Sans"},   {"MS Shell Dlg 2", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},  {"Microsoft Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},          {"Helvetica", "Liberation Sans"},
        {"System", "Liberation Sans"},         {"Small Fonts", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
        {"MS Serif", "Liberation Serif"},      {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},        {"Fixedsys", "Liberation Mono"},
        {"Lucida Console", "DejaVu Sans Mono"}, {"Tahoma", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},            {"Segoe UI", "DejaVu Sans"},
    };
    for (const auto& [from, to] : table)
        if (face.compare(QLatin1String(from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(to);
    if (face.isEmpty())
        return QStringLiteral("Liberation Sans");
    return face;
}

// Registers the substitutes with Qt as well, so that a QFont built directly from one of these
// names resolves to the same face as one made by QFontFromLogFont. Repeated calls do nothing.
void InstallFontSubstitutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* face : {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Microsoft Sans Serif",
                                 "Arial", "Times New Roman", "Courier New", "Tahoma", "Verdana", "System"})
            QFont::insertSubstitution(QString::fromLatin1(face), FontSubstitute(QString::fromLatin1(face)));
    });
}

// Measures the whole-pixel ascent and descent of a font, cached by its key because the height fit
// in QFontFromLogFont asks for many sizes. The lock is not held while measuring; two threads may
// measure the same font, and the second insert just replaces an equal value.
FontCell FontCellOf(const QFont& font)
{
    static std::mutex mutex;
    static QHash<QString, FontCell> cache;
    const QString key = font.key();
    {
        std::lock_guard lock(mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    QFontMetrics fm(font);
    QFontMetricsF exact(font);
    FontCell cell;
    // The larger of Qt's rounded ascent and the exact one rounded up is taken. Subtracting 0.01
    // stops a tiny fraction from costing a row: 12.005 stays 12, while 12.3 becomes 13.
    cell.ascent = std::max(fm.ascent(), int(std::ceil(exact.ascent() - 0.01)));
    // Rows below the baseline that the descenders ink: the baseline row is row 0.
    const QRect ink = fm.tightBoundingRect(QStringLiteral("gjpqy\u00e7|_"));
    // QRect's bottom is inclusive, so ink reaching row 2 covers rows 0 to 2 and needs a descent of
    // 3.
    cell.descent = std::max({fm.descent(), int(std::ceil(exact.descent() - 0.01)), ink.bottom() + 1});
    std::lock_guard lock(mutex);
    cache.insert(key, cell);
    return cell;
}

// Turns a stored font request into a QFont. Only face, height, weight, italic, underline and
// strikeout are read.
QFont QFontFromLogFont(const LOGFONT& lf)
{
    InstallFontSubstitutes();
    // The bounded length keeps the read inside the array even when the name fills it without a
    // terminator.
    QString face = FontSubstitute(QString::fromUtf8(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE))));
    QFont font(face);
    // NoFontMerging stops Qt from borrowing glyphs from other fonts when this one lacks a
    // character.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    // Weight and slant first: they change the cell a positive height has to hold.
    int weight = lf.lfWeight == 0 ? FW_NORMAL : int(lf.lfWeight);
    // A weight of 0 means the caller has no preference and has become FW_NORMAL; clamping keeps
    // other values within the 1 to 1000 that QFont accepts.
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    int height = lf.lfHeight;
    // Zero asks for a default size, taken here as a character height of 11 pixels.
    if (height == 0)
        height = -11;
    // A negative height is the character height without the cell's extra space, so -16 becomes a
    // pixel size of 16 directly.
    if (height < 0) {
        font.setPixelSize(std::max(1, int(-height)));
    } else {
        // A positive height is the cell height (ascent + descent): the largest em whose cell,
        // descenders included, is no taller than it.
        int pixels = height;
        font.setPixelSize(pixels);
        // For a height of 16 the search starts at 16 pixels; if that cell measures 19, the size
        // drops a pixel at a time until the cell is 16 or less. It stops at 1 pixel even if the
        // cell is still taller.
        while (pixels > 1 && FontCellOf(font).height() > height)
            font.setPixelSize(--pixels);
    }
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setKerning(false);
    return font;
}

// Keeps a copy of the request; no QFont is made here.
BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (m_hObject || !logFont)
        return FALSE;
    auto* f = new GdiFontData;
    f->logFont = *logFont;
    // The caller's structure may have no terminator in its name, so the stored copy gets one.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    m_hObject = f;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Passes the tenths of a point through lfHeight unconverted; CreatePointFontIndirect does the one
// conversion to pixels.
BOOL CFont::CreatePointFont(int pointSizeTenths, const char* faceName)
{
    LOGFONT lf;
    lf.lfHeight = pointSizeTenths;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    // Works on a copy because the height is replaced and the caller's structure is const.
    LOGFONT lf = *logFont;
    // lfHeight holds tenths of a point: the character height at the screen's resolution.
    lf.lfHeight = -MulDiv(lf.lfHeight, kScreenLogPixels, 720);
    return CreateFontIndirect(&lf);
}

// ---- CBitmap ----

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    if (m_hObject)
        return FALSE;
    HBITMAP b = ::LoadBitmap(nullptr, resourceId);
    if (!b)
        return FALSE;
    // From here on the wrapper owns the loaded handle and deletes it with itself.
    m_hObject = b;
    return TRUE;
}

// Makes a bitmap and optionally fills it from raw rows. Negative sizes are refused. Bits are read
// only for depths 1 and 32; with another depth, or with null bits, the bitmap starts black.
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (m_hObject || width < 0 || height < 0)
        return FALSE;
    auto* b = new GdiBitmapData;
    // A QImage with a zero side would be null and could not be painted on, so each side is at
    // least 1.
    b->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    b->image.fill(Qt::black);
    // The image always has 32-bit pixels; bitsPixel only records whether the bitmap counts as
    // monochrome.
    b->bitsPixel = bitsPerPixel == 1 ? 1 : 32;
    if (bits && bitsPerPixel == 1) {
        // Rows of bits, most significant first, padded to 16 bits.
        auto* p = static_cast<const unsigned char*>(bits);
        // At width 20 a row takes 4 bytes. Pixel 10 is then in byte 1 under the mask 0x80 >> 2.
        // Set bits turn white and clear ones keep the black fill.
        int stride = ((width + 15) / 16) * 2;
        // The loops use the requested size, not the enlarged one, so a zero width or height reads
        // nothing from the caller's buffer.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (p[y * stride + x / 8] & (0x80 >> (x % 8)))
                    b->image.setPixel(x, y, 0xFFFFFFFFu);
    } else if (bits && bitsPerPixel == 32) {
        // These rows are packed without padding, width * 4 bytes each.
        auto* p = static_cast<const unsigned char*>(bits);
        for (int y = 0; y < height; ++y)
            std::memcpy(b->image.scanLine(y), p + std::size_t(y) * width * 4, std::size_t(width) * 4);
    }
    m_hObject = b;
    return TRUE;
}

// Makes a black bitmap of the depth the DC draws in. A null or unattached DC leaves the record's
// default depth, and a zero side becomes 1 as in CreateBitmap.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    if (m_hObject || width < 0 || height < 0)
        return FALSE;
    auto* b = new GdiBitmapData;
    b->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    b->image.fill(Qt::black);
    // A memory DC without a bitmap of its own is monochrome, as is a bitmap compatible with it.
    if (dc && dc->m_hDC) {
        CBitmap* current = dc->GetCurrentBitmap();
        if (current && current->m_hObject && static_cast<HBITMAP>(current->m_hObject)->bitsPixel == 1)
            b->bitsPixel = 1;
    }
    m_hObject = b;
    return TRUE;
}

BOOL CBitmap::CreateFromImage(const QImage& image)
{
    if (m_hObject || image.isNull())
        return FALSE;
    m_hObject = CreateBitmapHandle(image);
    return TRUE;
}

// Reports the size of the stored image, so a bitmap created with zero sides gives 1 by 1, and an
// empty wrapper gives 0 by 0.
CSize CBitmap::GetBitmapDimension() const
{
    QImage img = Image();
    return CSize(img.width(), img.height());
}

// The returned QImage shares its pixels until one side is changed, so callers cannot alter the
// bitmap through it.
QImage CBitmap::Image() const
{
    return m_hObject ? static_cast<HBITMAP>(m_hObject)->image : QImage();
}

// ---- CRgn ----

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    if (m_hObject)
        return FALSE;
    m_hObject = ::CreateRectRgn(left, top, right, bottom);
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect)
{
    return rect && CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Corners may come in either order, and an empty box gives a valid but empty region, as with
// CreateRectRgn.
BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    if (m_hObject)
        return FALSE;
    auto* r = new GdiRegionData;
    CRect rc(left, top, right, bottom);
    rc.NormalizeRect();
    if (!rc.IsRectEmpty())
        r->region = QRegion(rc.left, rc.top, rc.Width(), rc.Height(), QRegion::Ellipse);
    m_hObject = r;
    return TRUE;
}

// The outline closes itself from the last point to the first. WINDING fills overlapping parts too;
// any other mode alternates between filled and empty. Fewer than three points enclose no area and
// are refused.
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (m_hObject || !points || count < 3)
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    auto* r = new GdiRegionData;
    r->region = QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    m_hObject = r;
    return TRUE;
}

// This region receives the result and must already have been created, for example as an empty
// rectangle. src2 may be null only with RGN_COPY.
int CRgn::CombineRgn(CRgn* src1, CRgn* src2, int mode)
{
    if (!m_hObject || !src1)
        return ERROR;
    return ::CombineRgn(*this, *src1, src2 ? static_cast<HRGN>(*src2) : nullptr, mode);
}

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }

BOOL CRgn::RectInRegion(const RECT* rect) const
{
    if (!m_hObject || !rect)
        return FALSE;
    CRect rc(rect);
    return Region().intersects(QRect(rc.left, rc.top, rc.Width(), rc.Height()));
}

// Moves the region in place, so other holders of the same handle see it move too.
int CRgn::OffsetRgn(int dx, int dy)
{
    if (!m_hObject)
        return ERROR;
    auto* r = static_cast<HRGN>(m_hObject);
    r->region.translate(dx, dy);
    return RegionType(r->region);
}

int CRgn::GetRgnBox(RECT* out) const
{
    if (!m_hObject || !out)
        return ERROR;
    // The right and bottom edges are computed as left + width and top + height because a RECT
    // excludes them, while QRect::right() would be one less. An empty region gives an all-zero
    // rectangle and NULLREGION.
    QRect b = Region().boundingRect();
    *out = b.isEmpty() ? CRect() : CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    return RegionType(Region());
}

// Compares the areas covered, not the handles. If either wrapper is empty the answer is FALSE,
// even when both are.
BOOL CRgn::EqualRgn(const CRgn* other) const
{
    return m_hObject && other && other->m_hObject && Region() == other->Region();
}

// Replaces the area but keeps the handle, so other holders of it stay valid. Going through a
// temporary region reuses CreateRectRgn's handling of swapped corners and empty rectangles.
void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    if (!m_hObject)
        return;
    HRGN tmp = ::CreateRectRgn(left, top, right, bottom);
    static_cast<HRGN>(m_hObject)->region = tmp->region;
    ::DeleteObject(tmp);
}

// An empty wrapper yields an empty region, so callers that must tell the two apart check m_hObject
// first.
QRegion CRgn::Region() const
{
    return m_hObject ? static_cast<HRGN>(m_hObject)->region : QRegion();
}
