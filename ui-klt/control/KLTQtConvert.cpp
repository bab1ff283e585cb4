/*
 * Converts GDI colours, fonts and bitmaps to Qt objects and manages the holders that own the
 * results. BitmapToPixmap and BitmapToMask each return a holder with a new Qt object and the
 * buffer behind it. Copying or assigning a holder goes through Take, which empties the source
 * unless it is marked shared; a shared holder's destructor frees nothing. QPixmapWithMask pairs
 * the two holders, and SetMask applies the mask to the picture already held, so the picture has to
 * be set first. Failed conversions leave a trace and return an empty holder, a default font or
 * null.
 */
#include "ui-klt/control/KLTQtConvert.h"

#include "ui-klt/control/KLTBitmapCache.h"
#include "ui-klt/core/KLTUtil.h"

#include <QImage>

#include <cstring>
#include <vector>

// ---- holders ----

QPixmapData::~QPixmapData()
{
    if (!m_bShared)
        Delete();
}

// Clearing the pointers lets Reset be followed by the destructor, or by another Delete, without
// freeing anything twice.
void QPixmapData::Delete()
{
    delete m_pPixmap;
    delete[] m_pBits;
    m_pPixmap = nullptr;
    m_pBits = nullptr;
}

// Overwrites this holder's pointers without freeing them, so whatever it owned must be deleted
// beforehand, as operator= does. The shared flag travels along: a copy of a shared holder is
// shared too and does not free the picture either.
void QPixmapData::Take(QPixmapData& other)
{
    m_pPixmap = other.m_pPixmap;
    m_pBits = other.m_pBits;
    m_bShared = other.m_bShared;
    if (!other.m_bShared) {
        other.m_pPixmap = nullptr;
        other.m_pBits = nullptr;
    }
}

QPixmapData& QPixmapData::operator=(QPixmapData& other)
{
    // Self-assignment must leave before Delete, which would free the very picture that is to be
    // kept.
    if (&other == this) {
        m_bShared = other.m_bShared;
        return *this;
    }
    // A picture this holder owns would otherwise be lost.
    if (!m_bShared)
        Delete();
    Take(other);
    return *this;
}

QBitmapData::~QBitmapData()
{
    if (!m_bShared)
        Delete();
}

void QBitmapData::Delete()
{
    delete m_pBitmap;
    delete[] m_pBits;
    m_pBitmap = nullptr;
    m_pBits = nullptr;
}

void QBitmapData::Take(QBitmapData& other)
{
    m_pBitmap = other.m_pBitmap;
    m_pBits = other.m_pBits;
    m_bShared = other.m_bShared;
    if (!other.m_bShared) {
        other.m_pBitmap = nullptr;
        other.m_pBits = nullptr;
    }
}

QBitmapData& QBitmapData::operator=(QBitmapData& other)
{
    if (&other == this) {
        m_bShared = other.m_bShared;
        return *this;
    }
    if (!m_bShared)
        Delete();
    Take(other);
    return *this;
}

// Members go in reverse order: the mask before the picture it belongs to.
QPixmapWithMask::~QPixmapWithMask() = default;

QPixmapWithMask& QPixmapWithMask::operator=(QPixmapWithMask& other)
{
    if (&other != this) {
        m_pixmap = other.m_pixmap;
        m_mask = other.m_mask;
    }
    return *this;
}

void QPixmapWithMask::SetMask(QBitmapData& mask)
{
    m_mask = mask;
    // The mask is taken over even when there is no picture to apply it to; a picture assigned
    // later does not get it by itself.
    if (!m_pixmap.m_pPixmap || !m_mask.m_pBitmap) {
        KLTTrace("");
        return;
    }
    m_pixmap.m_pPixmap->setMask(*m_mask.m_pBitmap);
}

BOOL QPixmapWithMask::IsNull() const
{
    return (!m_pixmap.m_pPixmap || !m_pixmap.m_pBits || m_pixmap.m_pPixmap->isNull()) ? TRUE : FALSE;
}

void QPixmapWithMask::Reset()
{
    m_pixmap.Delete();
    m_mask.Delete();
}

void QPixmapWithMask::MarkShared()
{
    m_pixmap.m_bShared = TRUE;
    m_mask.m_bShared = TRUE;
}

// An absent picture sorts before a present one, and two absent ones compare as equal. Sizes
// compare by width, then height: 16x32 comes before 24x8.
bool QPixmapWithMask::operator<(const QPixmapWithMask& other) const
{
    const QPixmap* a = m_pixmap.m_pPixmap;
    const QPixmap* b = other.m_pixmap.m_pPixmap;
    if (!a || !b)
        return !a && b;
    const auto key = [](const QPixmap* p) { return std::pair(p->width(), p->height()); };
    if (key(a) != key(b))
        return key(a) < key(b);
    // One common format and the equal size checked above give both images the same byte count, so
    // a single length serves memcmp.
    const QImage ia = a->toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage ib = b->toImage().convertToFormat(QImage::Format_ARGB32);
    return std::memcmp(ia.constBits(), ib.constBits(), std::size_t(ia.sizeInBytes())) < 0;
}

// ---- conversions ----

QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

QFont LogFontToQFont(const LOGFONT& lf)
{
    InstallFontSubstitutes();
    QFont font(QString::fromUtf8(lf.lfFaceName));
    // A height of -13 gives 13 pixels, 10 gives 10 points, and 0 keeps Qt's default size.
    if (lf.lfHeight < 0)
        font.setPixelSize(int(-lf.lfHeight));
    else if (lf.lfHeight > 0)
        font.setPointSize(int(lf.lfHeight));
    // The weights match exactly, not by range: 500 becomes Normal, not DemiBold.
    switch (lf.lfWeight) {
    case 300: font.setWeight(QFont::Light); break;
    case 600: font.setWeight(QFont::DemiBold); break;
    case 700: font.setWeight(QFont::Bold); break;
    case 900: font.setWeight(QFont::Black); break;
    default: font.setWeight(QFont::Normal); break;
    }
    font.setItalic(false);
    return font;
}

QFont FontToQFont(CFont* font)
{
    LOGFONT lf;
    if (!font || !font->GetLogFont(&lf)) {
        KLTTrace("");
        return QFont();
    }
    return LogFontToQFont(lf);
}

BYTE* KLTExpandTo32(const BYTE* bits, int width, int height, int bitsPerPixel)
{
    if (!bits || width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 24)) {
        KLTTrace("");
        return nullptr;
    }
    auto* out = new BYTE[std::size_t(width) * std::size_t(height) * 4];
    BYTE* p = out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = bitsPerPixel == 16 ? KLTReadPixel565(bits, x, y, width) : KLTReadPixel24(bits, x, y, width);
            *p++ = GetBValue(c);
            *p++ = GetGValue(c);
            *p++ = GetRValue(c);
            *p++ = 0;
        }
    return out;
}

QBitmap KLTMaskFromWindowsBits(const BYTE* bits, int width, int height, int bytesPerRow)
{
    // The row check also guarantees that the repacking below stays inside each source row: width
    // 17 needs 3 bytes, and a word-padded row has 4.
    if (!bits || width <= 0 || height <= 0 || bytesPerRow * 8 < width)
        return QBitmap();
    // Qt's rows are padded to whole bytes, the original's to 16-bit words: repack, inverted.
    const int qtRow = (width + 7) / 8;
    std::vector<BYTE> packed(std::size_t(qtRow) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < qtRow; ++i)
            packed[std::size_t(y * qtRow + i)] = BYTE(~bits[std::size_t(y) * std::size_t(bytesPerRow) + std::size_t(i)]);
    return QBitmap::fromData(QSize(width, height), packed.data(), QImage::Format_Mono);
}

QPixmapData BitmapToPixmap(HBITMAP bitmap)
{
    BITMAP bm;
    if (!bitmap || !::GetObject(bitmap, sizeof(bm), &bm)) {
        KLTTrace("");
        return QPixmapData();
    }
    // The bitmaps of this platform hand out 32-bit rows (bytes blue, green, red, unused).
    const std::size_t size = std::size_t(bm.bmWidth) * std::size_t(bm.bmHeight) * 4;
    auto* bits = new BYTE[size ? size : 1];
    if (size && !::GetBitmapBits(bitmap, LONG(size), bits))
        KLTTrace("");
    // This QImage wraps the buffer without copying it, so the buffer has to outlive the image; the
    // holder then keeps it together with the pixmap.
    const QImage image(bits, bm.bmWidth, bm.bmHeight, bm.bmWidth * 4, QImage::Format_RGB32);
    return QPixmapData(new QPixmap(QPixmap::fromImage(image)), bits);
}

QBitmapData BitmapToMask(HBITMAP bitmap)
{
    BITMAP bm;
    if (!bitmap || !::GetObject(bitmap, sizeof(bm), &bm)) {
        KLTTrace("");
        return QBitmapData();
    }
    // Rows of a Windows mask: one bit per pixel, white (1) transparent, padded to 16 bits.
    const int row = ((bm.bmWidth + 15) / 16) * 2;
    const QImage image = CBitmap::FromHandle(bitmap)->Image();
    // Zeroed, because the loop sets bits for white pixels and leaves the others at 0. The pixel at
    // x = 10 is bit 0x20 of byte 1 in its row.
    auto* bits = new BYTE[std::size_t(row) * std::size_t(bm.bmHeight) + 1]();
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                bits[y * row + x / 8] |= BYTE(0x80 >> (x % 8));
    return QBitmapData(new QBitmap(KLTMaskFromWindowsBits(bits, bm.bmWidth, bm.bmHeight, row)), bits);
}
