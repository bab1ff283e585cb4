/*
 * Caches bitmaps by resource id and turns their pixels into regions. The allocator's AddBitmap
 * loads a bitmap into an entry that owns the handle; after that a keying colour may be set,
 * BuildRegion reads the pixels and keeps the runs that differ from the key, and GetRegion and
 * PtInRegion work on the result. A dirty flag in the entry ties these steps together: a new bitmap
 * or key sets it, a finished build clears it, and queries do not rebuild by themselves. Controls
 * of one thread that use the same id share the entry, its key and its region.
 */
#include "ui-klt/control/KLTBitmapCache.h"

#include "platform/res/Resources.h"
#include "ui-klt/core/KLTUtil.h"

#include <vector>

// Pixels are stored low byte first and the missing low bits become 0, so no channel reaches 255:
// the bytes FF FF give 248, 252, 248.
COLORREF KLTReadPixel565(const BYTE* buffer, int x, int y, int width)
{
    const std::size_t offset = std::size_t(y) * 2 * std::size_t(width) + std::size_t(x) * 2;
    const unsigned word = unsigned(buffer[offset]) | (unsigned(buffer[offset + 1]) << 8);
    const unsigned r = ((word >> 11) & 0x1F) << 3;
    const unsigned g = ((word >> 5) & 0x3F) << 2;
    const unsigned b = (word & 0x1F) << 3;
    return COLORREF(r | (g << 8) | (b << 16));
}

COLORREF KLTReadPixel24(const BYTE* buffer, int x, int y, int width)
{
    // For width 3 a row of 9 bytes becomes 10, so pixel (1, 1) starts at byte 13.
    std::size_t row = std::size_t(width) * 3;
    row += row & 1; // rows are padded to an even byte count
    const BYTE* p = buffer + std::size_t(y) * row + std::size_t(x) * 3;
    return COLORREF(p[2] | (p[1] << 8) | (p[0] << 16));
}

COLORREF KLTReadPixel32(const BYTE* buffer, int x, int y, int width)
{
    const BYTE* p = buffer + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return COLORREF(p[2] | (p[1] << 8) | (p[0] << 16));
}

// The key has to look exactly like what the pixel readers return, or nothing would match. At 16
// bits the default key FF00FF becomes F8, 00, F8, as KLTReadPixel565 gives it; at other depths
// only the top byte is cleared, which the readers leave 0.
COLORREF KLTReduceKeyingColor(COLORREF key, int bitsPerPixel)
{
    if (bitsPerPixel != 16)
        return key & 0xFFFFFF;
    return RGB(GetRValue(key) & 0xF8, GetGValue(key) & 0xFC, GetBValue(key) & 0xF8);
}

QRegion KLTRegionFromPixels(const BYTE* buffer, int width, int height, int bitsPerPixel, COLORREF key)
{
    if (!buffer || width <= 0 || height <= 0)
        return QRegion();
    COLORREF (*read)(const BYTE*, int, int, int) =
        bitsPerPixel == 16 ? KLTReadPixel565 : bitsPerPixel == 24 ? KLTReadPixel24 : KLTReadPixel32;
    key = KLTReduceKeyingColor(key, bitsPerPixel);
    // One rectangle per horizontal run of opaque pixels, row by row: already in the banded order
    // that QRegion::setRects takes.
    std::vector<QRect> runs;
    for (int y = 0; y < height; ++y) {
        // The first opaque column of the open run, or -1 when none is open. With K for keyed and O
        // for opaque, a row K O O K O gives a run at x = 1 of width 2, closed at x = 3, and one at
        // x = 4 of width 1, closed after the loop.
        int start = -1;
        for (int x = 0; x < width; ++x) {
            const bool keyed = read(buffer, x, y, width) == key;
            if (keyed && start >= 0) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            } else if (!keyed && start < 0) {
                start = x;
            }
        }
        if (start >= 0)
            runs.emplace_back(start, y, width - start, 1);
    }
    QRegion region;
    if (!runs.empty())
        region.setRects(runs.data(), int(runs.size()));
    return region;
}

// ---- CKLTBitmapEntry ----

CKLTBitmapEntry::CKLTBitmapEntry() = default;

CKLTBitmapEntry::~CKLTBitmapEntry() { ReleaseBitmaps(); }

void CKLTBitmapEntry::SetBitmaps(CBitmap* bitmap, CBitmap* second, BOOL owns)
{
    // Must come first: it deletes the old handles by the old ownership flag, which is overwritten
    // below.
    ReleaseBitmaps();
    if (!bitmap) {
        KLTTrace("");
        return;
    }
    m_bOwnsBitmaps = owns;
    if (owns) {
        m_hBitmap = static_cast<HBITMAP>(bitmap->Detach());
        m_hSecondBitmap = second ? static_cast<HBITMAP>(second->Detach()) : nullptr;
    } else {
        m_hBitmap = *bitmap;
        m_hSecondBitmap = second ? static_cast<HBITMAP>(*second) : nullptr;
    }
}

void CKLTBitmapEntry::SetBitmapHandles(HBITMAP bitmap, HBITMAP second, BOOL owns)
{
    ReleaseBitmaps();
    m_bOwnsBitmaps = owns;
    m_hBitmap = bitmap;
    m_hSecondBitmap = second;
}

void CKLTBitmapEntry::ReleaseBitmaps()
{
    if (m_bOwnsBitmaps) {
        if (m_hBitmap && !::DeleteObject(m_hBitmap))
            KLTTrace("");
        if (m_hSecondBitmap && !::DeleteObject(m_hSecondBitmap))
            KLTTrace("");
    }
    // Cleared even when a delete failed or the handles were not owned, so a second release does
    // nothing. m_region keeps its old shape; only the flag tells that it no longer belongs to a
    // bitmap.
    m_hBitmap = nullptr;
    m_hSecondBitmap = nullptr;
    m_bRegionDirty = TRUE;
}

CBitmap* CKLTBitmapEntry::GetBitmap() const { return m_hBitmap ? CBitmap::FromHandle(m_hBitmap) : nullptr; }

BOOL CKLTBitmapEntry::GetSize(CSize* size) const
{
    if (!m_hBitmap || !size) {
        KLTTrace("");
        return FALSE;
    }
    *size = GetBitmapHandleSize(m_hBitmap);
    return TRUE;
}

void CKLTBitmapEntry::SetKeyingColor(COLORREF color)
{
    if (color != m_keyingColor)
        m_bRegionDirty = TRUE;
    m_keyingColor = color;
}

int CKLTBitmapEntry::GetRegion(CRgn* target) const
{
    if (!target)
        return 0;
    if (!m_region.GetSafeHandle())
        KLTTrace("");
    // CombineRgn writes into an existing region, so a target without one gets one first.
    if (!target->GetSafeHandle())
        target->CreateRectRgn(0, 0, 0, 0);
    CRgn* source = const_cast<CRgn*>(&m_region);
    if (!source->GetSafeHandle()) {
        // Nothing to copy: the target keeps the empty region.
        target->SetRectRgn(0, 0, 0, 0);
        return NULLREGION;
    }
    return target->CombineRgn(source, nullptr, RGN_COPY);
}

BOOL CKLTBitmapEntry::PtInRegion(POINT point) const
{
    // An out-of-date region is reported but still used for the test; BuildRegion has to run first
    // for a current answer.
    if (!m_region.GetSafeHandle() || m_bRegionDirty)
        KLTTrace("");
    return m_region.GetSafeHandle() ? m_region.PtInRegion(point) : FALSE;
}

void CKLTBitmapEntry::BuildRegion(BOOL force)
{
    // Done before the early return, so that even an entry without a bitmap has a region after this
    // call. The dirty flag then stays set, and the next call after a bitmap arrives builds.
    if (!m_region.GetSafeHandle())
        m_region.CreateRectRgn(0, 0, 50, 50);
    if ((!m_bRegionDirty && !force) || !m_hBitmap)
        return;
    BITMAP bm;
    if (!::GetObject(m_hBitmap, sizeof(bm), &bm)) {
        KLTTrace("");
        return;
    }
    // The bitmaps of this platform are 32 bits per pixel (bytes blue, green, red, unused).
    std::vector<BYTE> bits(std::size_t(bm.bmWidth) * std::size_t(bm.bmHeight) * 4);
    if (!bits.empty() && !::GetBitmapBits(m_hBitmap, LONG(bits.size()), bits.data()))
        KLTTrace("");
    const QRegion built = KLTRegionFromPixels(bits.data(), bm.bmWidth, bm.bmHeight, 32, m_keyingColor);
    if (!built.isEmpty())
        static_cast<HRGN>(m_region.GetSafeHandle())->region = built;
    m_bRegionDirty = FALSE;
}

// ---- CKLTBitmapAllocator ----

CKLTBitmapAllocator::~CKLTBitmapAllocator() { RemoveAll(); }

BOOL CKLTBitmapAllocator::AddBitmap(int id, BOOL load, void* /*site*/)
{
    if (m_entries.count(id))
        return FALSE;
    HBITMAP loaded = nullptr;
    // With load off, or for id 0, an empty entry is made and the answer is FALSE.
    if (load && id != 0) {
        // Every module (the program's and a language library's) is on the resource chain, so the
        // container site's module needs no separate look-up.
        HINSTANCE module = AfxFindResourceHandle(unsigned(id), RT_BITMAP);
        loaded = ::LoadBitmap(module, UINT(id));
        if (!loaded)
            KLTTrace("");
    }
    auto entry = std::make_unique<CKLTBitmapEntry>();
    if (loaded)
        entry->SetBitmapHandles(loaded, nullptr, TRUE);
    m_entries.emplace(id, std::move(entry));
    return loaded ? TRUE : FALSE;
}

// The map owns the entry: the pointer stays valid while others are added and ends with RemoveAll
// or the cache.
CKLTBitmapEntry* CKLTBitmapAllocator::Find(int id) const
{
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.get();
}

CKLTBitmapEntry* CKLTBitmapAllocator::FindOrReport(int id) const
{
    CKLTBitmapEntry* e = Find(id);
    if (!e)
        KLTTrace("\"There is no region for this bitmap, call first SetControlBitmap\"");
    return e;
}

CBitmap* CKLTBitmapAllocator::GetBitmap(int id) const
{
    // Uses Find, so an unknown id gives null without a trace, unlike the operations that go
    // through FindOrReport.
    CKLTBitmapEntry* e = Find(id);
    return e ? e->GetBitmap() : nullptr;
}

BOOL CKLTBitmapAllocator::GetBitmapSize(int id, CSize* size) const
{
    CKLTBitmapEntry* e = FindOrReport(id);
    return e ? e->GetSize(size) : FALSE;
}

void CKLTBitmapAllocator::SetKeyingColor(int id, COLORREF color)
{
    if (CKLTBitmapEntry* e = FindOrReport(id))
        e->SetKeyingColor(color);
}

BOOL CKLTBitmapAllocator::HasBitmap(int id) const
{
    CKLTBitmapEntry* e = FindOrReport(id);
    return e ? e->HasBitmap() : FALSE;
}

BOOL CKLTBitmapAllocator::PtInRegion(int id, POINT point) const
{
    CKLTBitmapEntry* e = FindOrReport(id);
    return e ? e->PtInRegion(point) : FALSE;
}

void CKLTBitmapAllocator::BuildRegion(int id, BOOL force)
{
    if (CKLTBitmapEntry* e = FindOrReport(id))
        e->BuildRegion(force);
}

int CKLTBitmapAllocator::GetRegion(int id, CRgn* target) const
{
    CKLTBitmapEntry* e = FindOrReport(id);
    return e ? e->GetRegion(target) : 0;
}

void CKLTBitmapAllocator::RemoveAll() { m_entries.clear(); }

CKLTBitmapAllocator& KLTBitmapAllocator()
{
    // The thread's own, as the windows that show the pictures are: built on first use and
    // destroyed when the thread ends; the bitmaps it holds are plain images.
    static thread_local CKLTBitmapAllocator cache;
    return cache;
}
