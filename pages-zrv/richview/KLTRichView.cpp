#include "pages-zrv/richview/KLTRichView.h"

#include "pages-zrv/report/ZRV_QtDevice.h"
#include "platform/LocalTime.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/PaintDC.h"
#include "ui-klt/core/KLTUtil.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <list>

namespace {

LOGFONT ToLogFont(const ZRV_LogFont& f)
{
    LOGFONT lf;
    lf.lfHeight = f.lfHeight;
    lf.lfWidth = f.lfWidth;
    lf.lfEscapement = f.lfEscapement;
    lf.lfOrientation = f.lfOrientation;
    lf.lfWeight = f.lfWeight;
    lf.lfItalic = f.lfItalic;
    lf.lfUnderline = f.lfUnderline;
    lf.lfStrikeOut = f.lfStrikeOut;
    lf.lfCharSet = f.lfCharSet;
    lf.lfOutPrecision = f.lfOutPrecision;
    lf.lfClipPrecision = f.lfClipPrecision;
    lf.lfQuality = f.lfQuality;
    lf.lfPitchAndFamily = f.lfPitchAndFamily;
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::strncpy(lf.lfFaceName, f.lfFaceName, std::min(sizeof(lf.lfFaceName), sizeof(f.lfFaceName)) - 1);
    return lf;
}

CRect ToCRect(const ZRV_Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

QImage KeyedImage(const QImage& source, int width, int height, COLORREF key)
{
    QImage image = source.copy(0, 0, width, height).convertToFormat(QImage::Format_ARGB32);
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] & 0xFFFFFF) == (k & 0xFFFFFF))
                line[col] = 0;
    }
    return image;
}

// Draws nothing: pages a report in advance to know how many pages it takes.
class NullDevice : public ZRV_Device
{
public:
    int LogPixelsX() const override { return kScreenLogPixels; }
    int LogPixelsY() const override { return kScreenLogPixels; }
    ZRV_Size MeasureText(const ZRV_LogFont&, const CString&) override { return {}; }
    std::unique_ptr<ZRV_Bitmap> LoadBitmap(int) override { return nullptr; }
    void FillRect(const ZRV_Rect&, COLORREF) override {}
    void DrawText(const ZRV_LogFont&, const CString&, int, int, const ZRV_Rect&, int, COLORREF, COLORREF) override {}
    void DrawLine(int, int, int, int, COLORREF) override {}
    void DrawBitmap(const ZRV_Bitmap&, int, int, int, int, bool, COLORREF) override {}
    void StretchBitmap(const ZRV_Bitmap&, const ZRV_Rect&) override {}
};

constexpr int kMaxPrintPages = 10000;

} // namespace

// ---- ZRV_ExtentCache ----

namespace {

// Whether two fonts are the same font to measure with: every field ToLogFont passes on, the face
// up to its end.
bool SameFont(const ZRV_LogFont& a, const ZRV_LogFont& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, sizeof(a.lfFaceName) - 1) == 0;
}

std::string_view TextView(const CString& text) { return {text.c_str(), std::size_t(text.GetLength())}; }

} // namespace

ZRV_ExtentCache::Texts* ZRV_ExtentCache::TextsOf(const ZRV_LogFont& font, bool add)
{
    for (auto& [known, texts] : m_fonts)
        if (SameFont(known, font))
            return &texts;
    if (!add)
        return nullptr;
    m_fonts.emplace_back(font, Texts{});
    return &m_fonts.back().second;
}

const ZRV_Size* ZRV_ExtentCache::Find(const ZRV_LogFont& font, const CString& text)
{
    Texts* texts = TextsOf(font, false);
    if (!texts)
        return nullptr;
    auto it = texts->find(TextView(text));
    if (it == texts->end())
        return nullptr;
    it->second.round = m_round;
    return &it->second.size;
}

void ZRV_ExtentCache::Remember(const ZRV_LogFont& font, const CString& text, ZRV_Size size)
{
    TextsOf(font, true)->insert_or_assign(std::string(TextView(text)), Entry{size, m_round});
}

void ZRV_ExtentCache::NextRound()
{
    ++m_round;
    for (auto& [font, texts] : m_fonts)
        std::erase_if(texts, [this](const auto& item) { return item.second.round + 1 < m_round; });
    std::erase_if(m_fonts, [](const auto& item) { return item.second.empty(); });
}

// ---- ZRV_CDCDevice ----

int ZRV_CDCDevice::LogPixelsX() const { return m_dc ? m_dc->GetDeviceCaps(LOGPIXELSX) : kScreenLogPixels; }
int ZRV_CDCDevice::LogPixelsY() const { return m_dc ? m_dc->GetDeviceCaps(LOGPIXELSY) : kScreenLogPixels; }

ZRV_Size ZRV_CDCDevice::MeasureText(const ZRV_LogFont& font, const CString& text)
{
    if (!m_dc)
        return {};
    if (m_extents)
        if (const ZRV_Size* known = m_extents->Find(font, text))
            return *known;
    const LOGFONT lf = ToLogFont(font);
    CFont f;
    f.CreateFontIndirect(&lf);
    CFont* old = m_dc->SelectObject(&f);
    CSize size = m_dc->GetTextExtent(text);
    if (text.IsEmpty()) {
        TEXTMETRIC tm{};
        m_dc->GetTextMetrics(&tm);
        size.cy = tm.tmHeight;
    }
    m_dc->SelectObject(old);
    const ZRV_Size result{size.cx, size.cy};
    if (m_extents)
        m_extents->Remember(font, text, result);
    return result;
}

std::unique_ptr<ZRV_Bitmap> ZRV_CDCDevice::LoadBitmap(int id) { return ZRV_LoadBitmap(m_loader, id); }

void ZRV_CDCDevice::FillRect(const ZRV_Rect& rect, COLORREF colour)
{
    if (m_dc && !rect.IsRectEmpty()) {
        const CRect r = ToCRect(rect);
        m_dc->FillSolidRect(&r, colour);
    }
}

void ZRV_CDCDevice::DrawText(const ZRV_LogFont& font, const CString& text, int x, int y, const ZRV_Rect& clip,
                             int backgroundMode, COLORREF background, COLORREF colour)
{
    if (!m_dc)
        return;
    const LOGFONT lf = ToLogFont(font);
    CFont f;
    f.CreateFontIndirect(&lf);
    CFont* old = m_dc->SelectObject(&f);
    const int oldMode = m_dc->SetBkMode(backgroundMode == ZRV_OPAQUE ? OPAQUE : TRANSPARENT);
    const COLORREF oldBack = m_dc->SetBkColor(background);
    const COLORREF oldText = m_dc->SetTextColor(colour);
    const UINT oldAlign = m_dc->SetTextAlign(TA_LEFT | TA_TOP);
    // The rectangle starts at the run's own top-left corner and ends at the band's right edge: it
    // only ever cuts a run at its right or bottom. Where the page is drawn scaled down (the print
    // preview) a clip is rounded to whole pixels, and an edge on the first letter would cut it:
    // a run that fits is drawn unclipped, one that does not is cut at the right and bottom only.
    const CRect r = ToCRect(clip);
    // The extent of a non-empty run is the one its layout measured with the same font.
    CSize extent;
    const ZRV_Size* known = m_extents && !text.IsEmpty() ? m_extents->Find(font, text) : nullptr;
    if (known) {
        extent = CSize(known->cx, known->cy);
    } else {
        extent = m_dc->GetTextExtent(text);
        if (m_extents && !text.IsEmpty())
            m_extents->Remember(font, text, ZRV_Size{extent.cx, extent.cy});
    }
    if (x >= r.left && y >= r.top && x + extent.cx <= r.right && y + extent.cy <= r.bottom) {
        m_dc->ExtTextOut(x, y, 0, nullptr, text, nullptr);
    } else {
        CRect cut = r;
        cut.left = std::min(r.left, x - std::max(extent.cy, LONG(1)));
        m_dc->ExtTextOut(x, y, ETO_CLIPPED, &cut, text, nullptr);
    }
    m_dc->SetTextAlign(oldAlign);
    m_dc->SetTextColor(oldText);
    m_dc->SetBkColor(oldBack);
    m_dc->SetBkMode(oldMode);
    m_dc->SelectObject(old);
}

void ZRV_CDCDevice::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour)
{
    if (!m_dc)
        return;
    if (y1 == y2) {
        m_dc->FillSolidRect(std::min(x1, x2), y1, std::abs(x2 - x1), 1, colour);
    } else if (x1 == x2) {
        m_dc->FillSolidRect(x1, std::min(y1, y2), 1, std::abs(y2 - y1), colour);
    } else {
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = m_dc->SelectObject(&pen);
        m_dc->MoveTo(x1, y1);
        m_dc->LineTo(x2, y2);
        m_dc->SelectObject(old);
    }
}

void ZRV_CDCDevice::DrawBitmap(const ZRV_Bitmap& bitmap, int x, int y, int width, int height, bool keyed,
                               COLORREF keyColour)
{
    const auto* qb = dynamic_cast<const ZRV_QtBitmap*>(&bitmap);
    if (!m_dc || !qb || width <= 0 || height <= 0)
        return;
    if (keyed)
        m_dc->DrawImage(x, y, KeyedImage(qb->Image(), width, height, keyColour));
    else
        m_dc->DrawImage(x, y, qb->Image().copy(0, 0, width, height));
}

void ZRV_CDCDevice::StretchBitmap(const ZRV_Bitmap& bitmap, const ZRV_Rect& dest)
{
    const auto* qb = dynamic_cast<const ZRV_QtBitmap*>(&bitmap);
    if (!m_dc || !qb || dest.IsRectEmpty())
        return;
    m_dc->DrawImage(dest.left, dest.top,
                    qb->Image().scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// ---- CChildView ----

BEGIN_MESSAGE_MAP(CChildView, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_KEYDOWN()
ON_WM_SIZE()
END_MESSAGE_MAP()

CChildView::CChildView() = default;

CChildView::~CChildView()
{
    if (m_background)
        ::DeleteObject(m_background);
}

BOOL CChildView::Create(const RECT& rect, CKLTRichViewWnd* frame, UINT id, DWORD style)
{
    m_pFrame = frame;
    // No border; the frame draws it.
    if (!CWnd::Create(nullptr, "Rich View Window", style & ~WS_BORDER, rect, frame, id))
        return FALSE;
    // Every paint fills the whole window (the report's background first), so nothing under it
    // needs painting: a new status line repaints the log alone, not the frame and dialog beneath.
    if (QWidget* widget = CWnd::GetWidget())
        widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
    return TRUE;
}

void CChildView::SetBackground(COLORREF colour, HBITMAP bitmap, BOOL tile)
{
    if (m_background && m_background != bitmap)
        ::DeleteObject(m_background);
    m_background = bitmap;
    std::unique_ptr<ZRV_Bitmap> picture;
    if (bitmap && !bitmap->image.isNull())
        picture = std::make_unique<ZRV_QtBitmap>(bitmap->image);
    m_formatter.SetBackground(colour, std::move(picture), tile);
}

void CChildView::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pFrame)
        return;
    const int h = m_pFrame->GetScrollPos(TRUE);
    const int v = m_pFrame->GetScrollPos(FALSE);
    dc.SetViewportOrg(-h, -v);
    CRect client;
    GetClientRect(&client);
    client.right += h;
    client.bottom += v;
    ZRV_CDCDevice device(&dc, m_bitmapLoader, &m_screenExtents);
    m_formatter.Draw(&device, ZRV_Rect(client.left, client.top, client.right, client.bottom));
}

BOOL CChildView::OnEraseBkgnd(CDC*) { return TRUE; }

void CChildView::OnVScroll(UINT code, UINT pos, CScrollBar*) { ScrollVertical(code, int(pos)); }
void CChildView::OnHScroll(UINT code, UINT pos, CScrollBar*) { ScrollHorizontal(code, int(pos)); }

void CChildView::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_PRIOR: ScrollVertical(SB_PAGEUP, 0); break;
    case VK_NEXT: ScrollVertical(SB_PAGEDOWN, 0); break;
    case VK_HOME:
        ScrollHorizontal(SB_TOP, 0);
        ScrollVertical(SB_TOP, 0);
        break;
    case VK_END:
        ScrollHorizontal(SB_BOTTOM, 0);
        ScrollVertical(SB_BOTTOM, 0);
        break;
    case VK_UP: ScrollVertical(SB_LINEUP, 0); break;
    case VK_DOWN: ScrollVertical(SB_LINEDOWN, 0); break;
    case VK_LEFT: ScrollHorizontal(SB_LINEUP, 0); break;
    case VK_RIGHT: ScrollHorizontal(SB_LINEDOWN, 0); break;
    default: Default(); break;
    }
}

void CChildView::OnSize(UINT, int, int) { UpdateScrollBars(); }

BOOL CChildView::Layout()
{
    BOOL ok = FALSE;
    int laidOutWidth = -1;
    m_screenExtents.NextRound();
    for (int pass = 0; pass < 3; ++pass) {
        CRect client;
        GetClientRect(&client);
        if (client.Width() == laidOutWidth)
            break;
        laidOutWidth = client.Width();
        CClientDC dc(this);
        ZRV_CDCDevice device(&dc, m_bitmapLoader, &m_screenExtents);
        ZRV_Rect area(client.left, client.top, client.right, client.bottom);
        ok = m_formatter.Format(&device, &area);
        UpdateScrollBars();
    }
    return ok;
}

void CChildView::UpdateScrollBars()
{
    // Showing or hiding a bar resizes this window, which asks for another update: the loop here
    // runs until the bars stop changing, each pass from the current client size.
    if (m_updatingBars || !m_pFrame || !m_hWnd)
        return;
    m_updatingBars = true;
    const int oldH = m_pFrame->GetScrollPos(TRUE);
    const int oldV = m_pFrame->GetScrollPos(FALSE);
    for (int pass = 0; pass < 4; ++pass) {
        CRect client;
        GetClientRect(&client);
        if (client.IsRectEmpty())
            break;
        const ZRV_Rect e = m_formatter.GetExtent();
        m_hScroll.min = 0;
        m_hScroll.max = e.Width() - client.Width();
        m_hScroll.page = client.Width() - 10;
        m_vScroll.min = 0;
        m_vScroll.max = e.Height() - client.Height();
        m_vScroll.page = client.Height() - 10;
        for (BOOL horizontal : {TRUE, FALSE}) {
            const ScrollRecord& s = horizontal ? m_hScroll : m_vScroll;
            // A bar that is not needed keeps an empty range (the window layer needs max >= min).
            m_pFrame->SetScrollRange(horizontal, s.min, std::max(s.min, s.max));
            m_pFrame->SetScrollLineStep(horizontal, m_lineStep);
            m_pFrame->SetScrollPageStep(horizontal, std::max(1, s.page));
        }
        BOOL changed = m_pFrame->ShowScrollBar(TRUE, m_hScroll.max > 0);
        changed |= m_pFrame->ShowScrollBar(FALSE, m_vScroll.max > 0);
        if (!changed)
            break;
    }
    m_updatingBars = false;
    if (m_pFrame->GetScrollPos(TRUE) != oldH || m_pFrame->GetScrollPos(FALSE) != oldV)
        Invalidate(FALSE);
}

void CChildView::ScrollVertical(UINT code, int pos) { Scroll(FALSE, code, pos); }
void CChildView::ScrollHorizontal(UINT code, int pos) { Scroll(TRUE, code, pos); }

void CChildView::Scroll(BOOL horizontal, UINT code, int pos)
{
    if (!m_pFrame)
        return;
    const ScrollRecord& s = horizontal ? m_hScroll : m_vScroll;
    const int p = m_pFrame->GetScrollPos(horizontal);
    int next = p;
    switch (code) {
    case SB_LINEUP: next = p - m_lineStep; break;
    case SB_LINEDOWN: next = p + m_lineStep; break;
    case SB_PAGEUP: next = p - s.page; break;
    case SB_PAGEDOWN: next = p + s.page; break;
    case SB_THUMBTRACK: next = pos; break;
    case SB_TOP: next = s.min; break;
    case SB_BOTTOM: next = s.max; break;
    default: break;
    }
    next = std::clamp(next, s.min, std::max(s.min, s.max));
    if (next != p && m_pFrame->SetScrollPos(horizontal, next))
        Invalidate(FALSE);
}

// ---- printing ----

int CChildView::CountPages()
{
    NullDevice none;
    const int bottom = m_formatter.GetExtent().bottom;
    const int width = m_pageSize.cx - 80;
    int printed = 0;
    int pages = 0;
    do {
        ++pages;
        const int used = m_formatter.PrintBand(&none, ZRV_Rect(0, printed, width, printed + m_bandHeight), printed);
        printed += used > 0 ? used : m_bandHeight;
    } while (printed < bottom && pages < kMaxPrintPages);
    return pages;
}

void CChildView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    m_printedHeight = 0;
    m_printFont.DeleteObject();
    m_printFont.CreateFont(-m_printFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET,
                           OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           "Times New Roman");
    m_charUnit = CSize(10, 20);
    m_printerPage = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    const int printerX = dc->GetDeviceCaps(LOGPIXELSX);
    const int printerY = dc->GetDeviceCaps(LOGPIXELSY);
    if (printerX > 0 && printerY > 0) {
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        const int screenX = screen.GetDeviceCaps(LOGPIXELSX);
        const int screenY = screen.GetDeviceCaps(LOGPIXELSY);
        // Whole inches of the page in screen pixels.
        m_pageSize = CSize(m_printerPage.cx / printerX * screenX + 80, m_printerPage.cy / printerY * screenY);
        m_bandHeight = m_pageSize.cy - 120;
        // The printout is laid out for the page's width, not the window's: wider text would be
        // cut at the page's right edge, narrower would waste it. The screen layout comes back
        // when printing ends.
        if (m_pageSize.cx > 80 && m_bandHeight > 0) {
            CDC measure;
            measure.CreateCompatibleDC(nullptr);
            ZRV_CDCDevice device(&measure, m_bitmapLoader);
            ZRV_Rect area(0, 0, m_pageSize.cx - 80, m_bandHeight);
            m_formatter.Format(&device, &area);
            m_laidOutForPrint = true;
        }
        // The page count comes from paging the report in advance, so that every footer names the
        // real total (an estimate from the height would miss the rows moved to the next page).
        const int pages = m_bandHeight > 0 ? CountPages() : 1;
        info->SetMaxPage(UINT(pages));
        info->m_nCurPage = 1;
    }
}

void CChildView::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_printedHeight = 0;
    m_printFont.DeleteObject();
    if (m_laidOutForPrint) {
        m_laidOutForPrint = false;
        Layout();
    }
}

void CChildView::PrintHeader(CDC* dc, const CRect& rect)
{
    LOGFONT lf;
    m_printFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&bold);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect r = rect;
    dc->DrawText(m_headerRight, &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    r = rect;
    dc->DrawText(m_headerCenter, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    if (oldPen)
        dc->SelectObject(static_cast<CPen*>(oldPen));
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

void CChildView::PrintFooter(CDC* dc, const CRect& rect, CPrintInfo* info)
{
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    if (oldPen)
        dc->SelectObject(static_cast<CPen*>(oldPen));
    LOGFONT lf;
    m_printFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&bold);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect r = rect;
    r.OffsetRect(0, 4);
    CString page;
    page.Format("Page %d of %d", int(info->m_nCurPage), int(info->GetMaxPage()));
    CRect left = r;
    dc->DrawText(page, &left, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[128] = {};
    std::strftime(stamp, sizeof(stamp), "%c", &local);
    CRect right = r;
    dc->DrawText(stamp, -1, &right, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_RIGHT);
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
    m_printedPages.push_back({m_headerCenter, m_headerRight, page});
}

void CChildView::OnPrint(CDC* dc, CPrintInfo* info)
{
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_pageSize);
    dc->SetViewportExt(m_printerPage);
    CFont* old = dc->SelectObject(&m_printFont);
    const int width = m_pageSize.cx - 80;
    dc->SetWindowOrg(-40, 0);
    PrintHeader(dc, CRect(0, 0, width, 40));
    dc->SetWindowOrg(-40, -60);
    const int saved = dc->SaveDC();
    // The band ends the page's text above and below; at the sides the margins hold nothing, and a
    // clip on the text's own left edge would cut the first letters wherever the page is drawn
    // scaled down (the print preview rounds a clip to whole pixels).
    dc->IntersectClipRect(-40, 0, width + 40, m_bandHeight);
    ZRV_CDCDevice device(dc, m_bitmapLoader);
    const int used = m_formatter.PrintBand(&device, ZRV_Rect(0, m_printedHeight, width, m_printedHeight + m_bandHeight),
                                           m_printedHeight);
    dc->RestoreDC(saved);
    m_printedHeight += used > 0 ? used : m_bandHeight;
    // More of the report than paged in advance: one more page.
    if (info->m_nCurPage == info->GetMaxPage() && m_printedHeight < m_formatter.GetExtent().bottom &&
        info->GetMaxPage() < UINT(kMaxPrintPages))
        info->SetMaxPage(info->GetMaxPage() + 1);
    dc->SetWindowOrg(-40, 40 - m_pageSize.cy);
    PrintFooter(dc, CRect(0, 0, width, 40), info);
    dc->SetWindowOrg(0, 0);
    dc->SelectObject(old);
}

bool CChildView::PrintJob(HDC handle)
{
    // Takes the printer DC and frees it: every page of the report, or the job aborted.
    CDC dc;
    dc.Attach(handle);
    dc.m_bPrinting = TRUE;
    m_printedPages.clear();
    DOCINFO doc;
    bool good = dc.StartDoc(&doc) > 0;
    CPrintInfo info;
    if (good) {
        OnBeginPrinting(&dc, &info);
        for (UINT page = 1; page <= info.GetMaxPage() && good; ++page) {
            dc.StartPage();
            info.m_nCurPage = page;
            OnPrint(&dc, &info);
            good = dc.EndPage() > 0;
        }
        OnEndPrinting(&dc, &info);
    }
    if (good)
        dc.EndDoc();
    else
        dc.AbortDoc();
    dc.Detach();
    ::DeleteDC(handle);
    return good;
}

bool CChildView::RenderPages(QPrinter* printer)
{
    // The same steps as printing, on the preview's printer.
    HDC handle = CreateBorrowedPrinterDC(printer);
    return handle && PrintJob(handle);
}

CChildView::PreviewResult CChildView::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    CWnd* top = GetTopLevelParent();
    // No Qt parent: its keys (Escape closes it) are its own, not the program window's; the modal
    // run keeps it over that window.
    QPrintPreviewDialog preview(&printer, nullptr);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [this](QPrinter* p) { RenderPages(p); });
    // The preview's Print goes to the program's own print path (the system's printers and a PDF
    // file, the failure message), not to a second copy of it inside the toolkit.
    bool print = false;
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() != printText)
            continue;
        QObject::disconnect(action, nullptr, &preview, nullptr);
        action->setShortcut(QKeySequence::Print);
        QObject::connect(action, &QAction::triggered, &preview, [&] {
            print = true;
            preview.accept();
        });
    }
    RunQtDialogModal(preview, top ? top->m_hWnd : nullptr);
    if (!print)
        return kPreviewClosed;
    return Print(TRUE) ? kPreviewPrinted : kPreviewPrintFailed;
}

BOOL CChildView::Print(BOOL withDialog)
{
    CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE, this);
    dialog.SetPdfFileName(m_pdfFileName.ToQString());
    if (withDialog) {
        if (dialog.DoModal() != IDOK)
            return FALSE;
    } else if (!dialog.GetDefaults()) {
        return FALSE;
    }
    HDC printer = dialog.GetPrinterDC();
    if (!printer)
        return FALSE;
    // A job that failed is not reported as printed.
    return PrintJob(printer) ? TRUE : FALSE;
}

// ---- saving ----

BOOL CChildView::SaveAsText(const char* path)
{
    HWND owner = m_hWnd;
    CString target = path ? path : "";
    QSaveFile file(target.ToQString());
    // Written beside the target and put in its place at the end: a failed save leaves an
    // existing file as it was.
    if (target.IsEmpty() || !file.open(QIODevice::WriteOnly)) {
        CString text;
        text.Format("Unable to create the file %s.\n%s", target.c_str(),
                    CString::FromQString(file.errorString()).c_str());
        ::MessageBox(owner, text.c_str(), "Error", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    std::list<CString> lines;
    CRect content;
    if (m_pFrame)
        m_pFrame->GetContentRect(&content);
    const ZRV_Rect area(content.left, content.top, content.right, content.bottom);
    m_formatter.GetPlainText(lines, &area);
    bool ok = true;
    for (const CString& line : lines) {
        // Text mode: line ends as CR LF, as the program's other text files.
        QByteArray bytes(line.c_str(), line.GetLength());
        bytes.replace("\n", "\r\n");
        ok = ok && file.write(bytes) == bytes.size();
    }
    if (!ok || !file.commit()) {
        file.cancelWriting();
        ::MessageBox(owner, "Unable to save the text", "", MB_OK);
        return FALSE;
    }
    return TRUE;
}

void CChildView::SaveAsTextWithDialog()
{
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       "Text Files (*.txt)|*.txt||", this);
    if (dialog.DoModal() == IDOK)
        SaveAsText(dialog.GetPathName().c_str());
}

// ---- CKLTRichViewWnd ----

IMPLEMENT_DYNAMIC(CKLTRichViewWnd, CWnd)

CKLTRichViewWnd::CKLTRichViewWnd() = default;

CKLTRichViewWnd::~CKLTRichViewWnd()
{
    if (m_view.m_hWnd)
        m_view.DestroyWindow();
}

BOOL CKLTRichViewWnd::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!CKLTControlFrame::Create("Viz RichView Frame", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect,
                                  parent, id))
        KLTTrace("");
    CRect content;
    GetContentRect(&content);
    if (m_hWnd && !m_view.Create(content, this, 0, WS_CHILD | WS_VISIBLE))
        KLTTrace("");
    return TRUE;
}

BOOL CKLTRichViewWnd::AttachToPlaceholder(UINT id, CWnd* parent) { return ReplacePlaceholder(id, parent, "Static"); }

void CKLTRichViewWnd::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_view.Formatter().AppendFormatV(format, args);
    va_end(args);
}

void CKLTRichViewWnd::Clear() { m_view.Formatter().Clear(); }

BOOL CKLTRichViewWnd::Relayout()
{
    if (!m_view.m_hWnd)
        return FALSE;
    const BOOL ok = m_view.Layout();
    // Only the text changed: the frame's border does not, and its bars and corner repaint
    // themselves when their range or place changes. Painting the frame again for every line of
    // the status log would also paint both bars and the dialog under them every time.
    m_view.Invalidate(FALSE);
    return ok;
}

void CKLTRichViewWnd::SetBackground(COLORREF colour, HBITMAP bitmap, BOOL tile) { m_view.SetBackground(colour, bitmap, tile); }
BOOL CKLTRichViewWnd::Print(BOOL withDialog) { return m_view.Print(withDialog); }
void CKLTRichViewWnd::SetHeaderCenterText(const CString& text) { m_view.SetHeaderCenterText(text); }
void CKLTRichViewWnd::SetHeaderRightText(const CString& text) { m_view.SetHeaderRightText(text); }
BOOL CKLTRichViewWnd::SaveAsText(const char* path) { return m_view.SaveAsText(path); }

BOOL CKLTRichViewWnd::ShowScrollBar(BOOL horizontal, BOOL show)
{
    const BOOL changed = CKLTControlFrame::ShowScrollBar(horizontal, show);
    if (changed && m_view.m_hWnd) {
        CRect content;
        GetContentRect(&content);
        m_view.MoveWindow(&content, TRUE);
    }
    return changed;
}

LRESULT CKLTRichViewWnd::OnScrollSliderMoved(WPARAM wParam, LPARAM lParam)
{
    wParam ? m_view.ScrollHorizontal(SB_THUMBTRACK, int(lParam)) : m_view.ScrollVertical(SB_THUMBTRACK, int(lParam));
    return 0;
}
LRESULT CKLTRichViewWnd::OnScrollPrevPage(WPARAM wParam, LPARAM lParam)
{
    wParam ? m_view.ScrollHorizontal(SB_PAGEUP, int(lParam)) : m_view.ScrollVertical(SB_PAGEUP, int(lParam));
    return 0;
}
LRESULT CKLTRichViewWnd::OnScrollNextPage(WPARAM wParam, LPARAM lParam)
{
    wParam ? m_view.ScrollHorizontal(SB_PAGEDOWN, int(lParam)) : m_view.ScrollVertical(SB_PAGEDOWN, int(lParam));
    return 0;
}
LRESULT CKLTRichViewWnd::OnScrollPrevLine(WPARAM wParam, LPARAM lParam)
{
    wParam ? m_view.ScrollHorizontal(SB_LINEUP, int(lParam)) : m_view.ScrollVertical(SB_LINEUP, int(lParam));
    return 0;
}
LRESULT CKLTRichViewWnd::OnScrollNextLine(WPARAM wParam, LPARAM lParam)
{
    wParam ? m_view.ScrollHorizontal(SB_LINEDOWN, int(lParam)) : m_view.ScrollVertical(SB_LINEDOWN, int(lParam));
    return 0;
}
