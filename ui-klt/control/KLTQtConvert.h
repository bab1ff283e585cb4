// Windows values to Qt values for the Qt-hosted controls: COLORREF -> QColor, a GDI font ->
// QFont, a bitmap -> QPixmap and a monochrome mask -> QBitmap. Converted pictures live in holders
// that own the Qt object together with the pixel buffer it was made from; copying a holder moves
// its content, so exactly one holder deletes a picture. Application thread only.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <QBitmap>
#include <QPixmap>

class QPixmapData
{
public:
    QPixmapData() = default;
    QPixmapData(QPixmap* pixmap, BYTE* bits) : m_pPixmap(pixmap), m_pBits(bits) {}
    virtual ~QPixmapData();
    // Construction and assignment move the content (the source forgets it unless shared).
    QPixmapData(QPixmapData& other) { Take(other); }
    QPixmapData(QPixmapData&& other) { Take(other); }
    QPixmapData& operator=(QPixmapData& other);
    QPixmapData& operator=(QPixmapData&& other) { return *this = other; }

    QPixmap* m_pPixmap = nullptr;
    BYTE* m_pBits = nullptr;
    BOOL m_bShared = FALSE;

    void Delete(); // frees pixmap and buffer whatever the shared flag

private:
    void Take(QPixmapData& other);
};

class QBitmapData
{
public:
    QBitmapData() = default;
    QBitmapData(QBitmap* bitmap, BYTE* bits) : m_pBitmap(bitmap), m_pBits(bits) {}
    virtual ~QBitmapData();
    QBitmapData(QBitmapData& other) { Take(other); }
    QBitmapData(QBitmapData&& other) { Take(other); }
    QBitmapData& operator=(QBitmapData& other);
    QBitmapData& operator=(QBitmapData&& other) { return *this = other; }

    QBitmap* m_pBitmap = nullptr;
    BYTE* m_pBits = nullptr;
    BOOL m_bShared = FALSE;

    void Delete();

private:
    void Take(QBitmapData& other);
};

// A picture with its mask (the list items' pictures).
class QPixmapWithMask
{
public:
    QPixmapWithMask() = default;
    virtual ~QPixmapWithMask();
    QPixmapWithMask(QPixmapWithMask& other) : m_pixmap(other.m_pixmap), m_mask(other.m_mask) {}
    QPixmapWithMask& operator=(QPixmapWithMask& other);

    // Takes over the mask holder's content and applies it to the picture.
    void SetMask(QBitmapData& mask);
    BOOL IsNull() const;
    void Reset();
    void MarkShared();
    // Ordered by size, then by content.
    bool operator<(const QPixmapWithMask& other) const;

    QPixmapData m_pixmap;
    QBitmapData m_mask;
};

QColor ToQColor(COLORREF color);
// Face name, size (a negative height is the character height in pixels, a positive one is taken
// as points), weight 300/400/600/700/900 -> Light/Normal/DemiBold/Bold/Black, else Normal; never
// italic.
QFont FontToQFont(CFont* font);
QFont LogFontToQFont(const LOGFONT& logFont);
QPixmapData BitmapToPixmap(HBITMAP bitmap);
QBitmapData BitmapToMask(HBITMAP bitmap);

// Expands rows of 16-bit (5-6-5) or 24-bit (even-padded) pixels to 32-bit pixels (bytes blue,
// green, red, 0) in a new buffer of width x height x 4 bytes (delete[] by the caller).
BYTE* KLTExpandTo32(const BYTE* bits, int width, int height, int bitsPerPixel);
// A Qt mask from the rows of a Windows monochrome mask (1 = transparent there, 1 = visible in
// Qt), bytesPerRow as the bitmap's rows are padded.
QBitmap KLTMaskFromWindowsBits(const BYTE* bits, int width, int height, int bytesPerRow);
