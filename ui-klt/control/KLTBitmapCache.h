// The bitmap cache of the user-interface library: each bitmap resource id is loaded once per
// thread and shared by every control of that thread that shows it, together with the region of its
// opaque pixels (all pixels that differ from the keying colour), which shaped controls use as their
// window region and for hit testing. Each thread has its own (the application thread's is the one
// the program uses).
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <map>
#include <memory>

// The 16-bit (5-6-5) and 24-bit pixel readers: the colour of pixel (x, y) of a buffer of rows as
// COLORREF. 24-bit rows are 3 x width bytes padded to an even count, bytes blue, green, red.
COLORREF KLTReadPixel565(const BYTE* buffer, int x, int y, int width);
COLORREF KLTReadPixel24(const BYTE* buffer, int x, int y, int width);
// A 32-bit pixel of RGB32 rows (bytes blue, green, red, unused).
COLORREF KLTReadPixel32(const BYTE* buffer, int x, int y, int width);
// The keying colour as a pixel of that depth can hold it (5-6-5 keeps 5, 6 and 5 bits).
COLORREF KLTReduceKeyingColor(COLORREF key, int bitsPerPixel);
// The region of the pixels that differ from the key, one rectangle per horizontal run, from a
// buffer of rows of 16, 24 or 32 bits per pixel. Empty when every pixel is keyed.
QRegion KLTRegionFromPixels(const BYTE* buffer, int width, int height, int bitsPerPixel, COLORREF key);

// One bitmap with the region built from it.
class CKLTBitmapEntry
{
public:
    CKLTBitmapEntry();
    virtual ~CKLTBitmapEntry();
    CKLTBitmapEntry(const CKLTBitmapEntry&) = delete;
    CKLTBitmapEntry& operator=(const CKLTBitmapEntry&) = delete;

    // Takes the handles of the bitmap objects (second may be null); when owning, the objects no
    // longer own them.
    void SetBitmaps(CBitmap* bitmap, CBitmap* second, BOOL owns);
    void SetBitmapHandles(HBITMAP bitmap, HBITMAP second, BOOL owns);
    void ReleaseBitmaps();
    // A temporary bitmap object of the handle (never deleted by the caller), or null.
    CBitmap* GetBitmap() const;
    HBITMAP GetBitmapHandle() const { return m_hBitmap; }
    BOOL GetSize(CSize* size) const;
    void SetKeyingColor(COLORREF color);
    COLORREF GetKeyingColor() const { return m_keyingColor; }
    BOOL IsRegionBuilt() const { return !m_bRegionDirty; }
    BOOL HasBitmap() const { return m_hBitmap != nullptr; }
    // Copies the region into target (giving it an empty region first when it has none); answers
    // the region type (0 error, 1 empty, 2 simple, 3 complex).
    int GetRegion(CRgn* target) const;
    BOOL PtInRegion(POINT point) const;
    // Builds the region when it is out of date (or always with force). The first build starts
    // from a 50 x 50 square, which a fully keyed bitmap leaves in place.
    void BuildRegion(BOOL force);

private:
    BOOL m_bRegionDirty = TRUE;
    CRgn m_region;
    COLORREF m_keyingColor = 0xFF00FF;
    BOOL m_bOwnsBitmaps = TRUE;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hSecondBitmap = nullptr;
};

// Map from bitmap resource id to its entry. Operations on an id without an entry report to
// KLTTrace and answer FALSE, 0 or null.
class CKLTBitmapAllocator
{
public:
    CKLTBitmapAllocator() = default;
    virtual ~CKLTBitmapAllocator();

    // Enters the id (also when nothing could be loaded; a failed load is not retried) and, with
    // load, loads the bitmap through the resource chain. site: the container window whose
    // module is asked first (unused here: every module is on the chain). TRUE when a bitmap was
    // loaded; FALSE for an id already cached (left unchanged).
    BOOL AddBitmap(int id, BOOL load, void* site = nullptr);
    CKLTBitmapEntry* Find(int id) const;
    CBitmap* GetBitmap(int id) const;
    BOOL GetBitmapSize(int id, CSize* size) const;
    void SetKeyingColor(int id, COLORREF color);
    BOOL HasBitmap(int id) const;
    BOOL PtInRegion(int id, POINT point) const;
    void BuildRegion(int id, BOOL force);
    int GetRegion(int id, CRgn* target) const;
    void RemoveAll();

private:
    CKLTBitmapEntry* FindOrReport(int id) const;
    std::map<int, std::unique_ptr<CKLTBitmapEntry>> m_entries;
};

// The calling thread's cache.
CKLTBitmapAllocator& KLTBitmapAllocator();
