// The rich text view: report markup (the report formatter's) laid out, shown with the in-house
// scroll bars, printed with a header and footer on every page, and saved as plain text.
// CKLTRichViewWnd is the control a dialog places (a CKLTControlFrame with both bars); CChildView
// is the content window inside the frame that owns the formatter, paints the layout at the
// scroll position, scrolls, prints and saves. Application thread only.
//
// Usual use: Clear(), Printf(...) many times, Relayout(). Printing: SetHeaderCenterText,
// SetHeaderRightText, Print(withDialog). Saving: SaveAsText(path).
#pragma once

#include "pages-zrv/report/ZRV_Formatter.h"
#include "pages-zrv/report/ZRV_QtDevice.h"
#include "platform/gdi/Printer.h"
#include "ui-klt/frame/KLTControlFrame.h"

#include <cstdarg>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CKLTRichViewWnd;
class QPrinter;
class CDC;

// Text extents a window's layouts measured, kept from one layout to the next: a view whose text
// changes a line at a time (the status log, laid out again for every line) shapes only the new
// runs instead of every run of every line. Each layout is a round; what a round did not use is
// forgotten after the next one, so the store holds about one layout's runs.
class ZRV_ExtentCache
{
public:
    // The extent remembered for the font and text, or none.
    const ZRV_Size* Find(const ZRV_LogFont& font, const CString& text);
    void Remember(const ZRV_LogFont& font, const CString& text, ZRV_Size size);
    void NextRound();

private:
    struct Entry
    {
        ZRV_Size size;
        unsigned round = 0; // the last round that used it
    };
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Texts = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;
    // A view uses a handful of fonts: one table of texts for each.
    Texts* TextsOf(const ZRV_LogFont& font, bool add);

    std::vector<std::pair<ZRV_LogFont, Texts>> m_fonts;
    unsigned m_round = 0;
};

// The report formatter's device over a device context: the layout measures with it, the view
// paints and the printer prints through it (the DC's mapping mode applies); pictures come from the
// loader. With an extent cache (a window's own screen DCs only) a text measured before is not
// measured again.
class ZRV_CDCDevice : public ZRV_Device
{
public:
    explicit ZRV_CDCDevice(CDC* dc, const ZRV_BitmapLoader& loader = {}, ZRV_ExtentCache* extents = nullptr)
        : m_dc(dc), m_loader(loader), m_extents(extents)
    {
    }
    int LogPixelsX() const override;
    int LogPixelsY() const override;
    ZRV_Size MeasureText(const ZRV_LogFont& font, const CString& text) override;
    std::unique_ptr<ZRV_Bitmap> LoadBitmap(int id) override;
    void FillRect(const ZRV_Rect& rect, COLORREF colour) override;
    void DrawText(const ZRV_LogFont& font, const CString& text, int x, int y, const ZRV_Rect& clip,
                  int backgroundMode, COLORREF background, COLORREF colour) override;
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) override;
    void DrawBitmap(const ZRV_Bitmap& bitmap, int x, int y, int width, int height, bool keyed,
                    COLORREF keyColour) override;
    void StretchBitmap(const ZRV_Bitmap& bitmap, const ZRV_Rect& dest) override;

private:
    CDC* m_dc;
    ZRV_BitmapLoader m_loader;
    ZRV_ExtentCache* m_extents;
};

class CChildView : public CWnd
{
public:
    CChildView();
    ~CChildView() override;

    BOOL Create(const RECT& rect, CKLTRichViewWnd* frame, UINT id, DWORD style);
    using CWnd::Create;

    ZRV_Formatter& Formatter() { return m_formatter; }
    void UpdateScrollBars();
    // Lays the report out for the client width and fits the scroll bars; when a bar that came or
    // went changed the width, lays it out again, so no text runs under a bar.
    BOOL Layout();
    void ScrollVertical(UINT code, int pos);
    void ScrollHorizontal(UINT code, int pos);
    BOOL Print(BOOL withDialog);
    // The report in the toolkit's print preview, in the pages it prints on. The preview's Print
    // (Ctrl+P) closes it and prints through the print dialog; Escape or its close box close it.
    enum PreviewResult { kPreviewClosed = 0, kPreviewPrinted = 1, kPreviewPrintFailed = -1 };
    PreviewResult PrintPreview();
    // The PDF file the print dialog offers.
    void SetPdfFileName(const CString& path) { m_pdfFileName = path; }
    BOOL SaveAsText(const char* path);
    void SaveAsTextWithDialog();
    void SetHeaderCenterText(const CString& text) { m_headerCenter = text; }
    void SetHeaderRightText(const CString& text) { m_headerRight = text; }
    // The background bitmap (owned from here on; the previous one is deleted).
    void SetBackground(COLORREF colour, HBITMAP bitmap, BOOL tile);
    // Where the report's "$x" pictures come from (none: no picture shows).
    void SetBitmapLoader(ZRV_BitmapLoader loader) { m_bitmapLoader = std::move(loader); }

    struct ScrollRecord
    {
        int min = 0;
        int max = 0;
        int page = 0;
    };
    const ScrollRecord& HorizontalScroll() const { return m_hScroll; }
    const ScrollRecord& VerticalScroll() const { return m_vScroll; }
    static constexpr int kLineStep = 10;
    // What the last print job put in each page's header and footer (centre text, right text,
    // page line), for diagnostics: the PDF's own text is compressed.
    struct PrintedPage
    {
        CString headerCenter;
        CString headerRight;
        CString pageLine;
    };
    const std::vector<PrintedPage>& PrintedPages() const { return m_printedPages; }
    // The page of the last print job in page units (screen pixels, 80 of them margins).
    CSize PrintedPageSize() const { return m_pageSize; }

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void Scroll(BOOL horizontal, UINT code, int pos);
    void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    void OnPrint(CDC* dc, CPrintInfo* info);
    void OnEndPrinting(CDC* dc, CPrintInfo* info);
    void PrintHeader(CDC* dc, const CRect& rect);
    void PrintFooter(CDC* dc, const CRect& rect, CPrintInfo* info);
    int CountPages();
    // Begin, every page, end: onto a printer (or the preview's) through a painter on it.
    bool RenderPages(QPrinter* printer);
    bool PrintJob(HDC handle);

    CFont m_printFont;
    CSize m_charUnit;
    int m_bandHeight = 0;
    bool m_laidOutForPrint = false; // the report is laid out for the page until printing ends
    CSize m_pageSize;
    CSize m_printerPage;
    CKLTRichViewWnd* m_pFrame = nullptr;
    ZRV_Formatter m_formatter;
    ScrollRecord m_hScroll;
    ScrollRecord m_vScroll;
    int m_lineStep = kLineStep;
    int m_printFontHeight = 14;
    CString m_headerCenter;
    CString m_headerRight;
    int m_printedHeight = 0;
    HBITMAP m_background = nullptr;
    bool m_updatingBars = false;
    std::vector<PrintedPage> m_printedPages;
    CString m_pdfFileName;
    ZRV_BitmapLoader m_bitmapLoader;
    ZRV_ExtentCache m_screenExtents;
};

class CKLTRichViewWnd : public CKLTControlFrame
{
    DECLARE_DYNAMIC(CKLTRichViewWnd)
public:
    CKLTRichViewWnd();
    ~CKLTRichViewWnd() override;

    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CKLTControlFrame::Create;
    // Binds the view to a dialog placeholder ("Static") of that id.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;

    void Printf(const char* format, ...);
    void Clear();
    BOOL Relayout();
    void SetBackground(COLORREF colour, HBITMAP bitmap, BOOL tile);
    BOOL Print(BOOL withDialog);
    CChildView::PreviewResult PrintPreview() { return m_view.PrintPreview(); }
    void SetPdfFileName(const CString& path) { m_view.SetPdfFileName(path); }
    void SetHeaderCenterText(const CString& text);
    void SetHeaderRightText(const CString& text);
    BOOL SaveAsText(const char* path);
    BOOL ShowScrollBar(BOOL horizontal, BOOL show) override;

    LRESULT OnScrollSliderMoved(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollPrevPage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollNextPage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollPrevLine(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollNextLine(WPARAM wParam, LPARAM lParam) override;

    CChildView& View() { return m_view; }

private:
    CChildView m_view;
};
