// The device context: CDC draws through a QPainter onto a window (the window layer hands us its
// painter), onto a bitmap selected into a memory DC (a QImage), or onto a printer page (QPrinter,
// PDF included). The DC keeps the state its callers set (selected objects, colours, background
// mode, mapping mode, clip region) and applies it to each drawing call.
//
// Raster operations: SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, DSTINVERT, NOTSRCCOPY, BLACKNESS,
// WHITENESS, PATCOPY and every other ternary code are evaluated per pixel on memory DCs and
// printers' images; on a window painter the common ones go through Qt's composition modes.
// Monochrome bitmaps convert as usual: colour -> mono gives white for the source DC's background
// colour, mono -> colour gives the target's text colour for 0 and its background colour for 1.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <QTransform>

class QPainter;
class QPaintDevice;
class QPrinter;
struct GdiDC;
using HDC = GdiDC*;

// DC handles. A painter DC borrows the painter (the window layer begins and ends it); a memory DC
// paints into the bitmap selected into it; a printer DC owns its QPrinter.
HDC CreatePainterDC(QPainter* painter);
HDC CreateMemoryDC(HDC compatible); // compatible may be null (the screen)
HDC CreatePrinterDC(std::unique_ptr<QPrinter> printer);
// A printer DC over a printer it does not own (the print preview's pages); the owner outlives it.
HDC CreateBorrowedPrinterDC(QPrinter* printer);
BOOL DeleteDC(HDC dc);
QPrinter* PrinterOfDC(HDC dc); // null unless a printer DC

struct DOCINFO
{
    int cbSize = sizeof(DOCINFO);
    const char* lpszDocName = nullptr;
    const char* lpszOutput = nullptr;
    const char* lpszDatatype = nullptr;
    DWORD fwType = 0;
};

class CDC
{
public:
    CDC() = default;
    virtual ~CDC(); // deletes a DC it created (CreateCompatibleDC); an attached one is detached
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc); // null: compatible with the screen
    BOOL DeleteDC();
    static CDC* FromHandle(HDC dc); // a wrapper that lives as long as the handle
    BOOL IsPrinting() const { return m_bPrinting; }

    // ---- objects ----
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region); // selects a copy as clip region; returns the region type
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    int SaveDC();
    BOOL RestoreDC(int saved); // -1: the last saved state

    // ---- attributes ----
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetROP2(int mode);
    int GetROP2() const;
    int SetStretchBltMode(int mode);
    CPoint SetBrushOrg(int x, int y);
    int GetDeviceCaps(int index) const;
    COLORREF GetNearestColor(COLORREF color) const { return color & 0xFFFFFF; }

    // ---- mapping modes ----
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void LPtoDP(SIZE* size) const;
    void DPtoLP(SIZE* size) const;

    // ---- clipping (regions in device units) ----
    int SelectClipRgn(CRgn* region); // null: no clipping
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom); // logical units
    int IntersectClipRect(const RECT* rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int GetClipBox(RECT* rect) const; // logical units
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(const RECT* rect) const;

    // ---- lines and shapes ----
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y); // the end point itself is not drawn
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    BOOL Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);

    // ---- fills ----
    void FillRect(const RECT* rect, CBrush* brush);
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const RECT* rect);
    BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);
    BOOL DrawFrameControl(RECT* rect, UINT type, UINT state);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL PaintRgn(CRgn* region);

    // ---- pixels and blits ----
    COLORREF SetPixel(int x, int y, COLORREF color); // returns the colour set
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }
    COLORREF GetPixel(int x, int y) const; // CLR_INVALID outside the surface or on a window
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIconEx(int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags);
    // Draws an image at a logical point (for the window layer and tests).
    void DrawImage(int x, int y, const QImage& image);

    // ---- text ----
    // Returns the height of the text drawn (or measured with DT_CALCRECT, which also sets the
    // rectangle's right and bottom).
    int DrawText(const char* text, int count, RECT* rect, UINT format);
    int DrawText(const CString& text, RECT* rect, UINT format) { return DrawText(text.c_str(), -1, rect, format); }
    BOOL TextOut(int x, int y, const char* text, int count);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.c_str(), -1); }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, const int* dx)
    {
        return ExtTextOut(x, y, options, rect, text.c_str(), UINT(text.GetLength()), dx);
    }
    CSize TabbedTextOut(int x, int y, const CString& text, int tabCount, const int* tabStops, int tabOrigin);
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.c_str(), text.GetLength()); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextExtentPoint32(const char* text, int count, SIZE* size) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    int GetTextFace(int count, char* face) const;
    CString GetTextFace() const;

    // ---- printing (printer DCs; others answer as the original does for a screen: SP_ERROR) ----
    int StartDoc(DOCINFO* docInfo);
    int StartDoc(const char* docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    int GetPageCount() const; // pages started in this document

protected:
    bool m_ownsHandle = false;
};
constexpr int SP_ERROR = -1;

// The screen's logical resolution, fixed so that layouts are the same on every machine.
constexpr int kScreenLogPixels = 96;

// Evaluates a ternary raster operation on 24-bit colour values (pattern, source, destination).
COLORREF ApplyRop3(DWORD rop, COLORREF pattern, COLORREF source, COLORREF destination);
