// Report formatter: turns report markup (text with "$" codes) into positioned text runs,
// pictures and rules, and draws, prints and flattens the result. The rich text view owns one and
// is its only caller. Markup codes:
//   $$ dollar   $B/$b bold   $I/$i italic   $U/$u underline   $f(face)   $p(points)
//   $cf(colour) $cb(colour|TRANSPARENT)   $al/$ac/$ar alignment   $t next tab or column
//   $T(t1,...) tab stops   $K(n) columns   $k / $k(t) end columns   $N(n) line spacing
//   $W/$w wrap   $-(t) rule   $n / $n(e) line end   $r(id) string   $R(id) string as markup
//   $x(id[,key]) picture   $S(name) store style   $s(name) apply style
// Tab stops and thicknesses are tenths of a millimetre, sizes points, spacing device units,
// colours COLORREF values in decimal.
#pragma once

#include "pages-zrv/report/ZRV_Device.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZRV_Formatter
{
public:
    enum { ALEFT = 0, ACENTER = 1, ARIGHT = 2, AVERTICAL = 3 };

    // "$R" may insert texts that insert texts again; deeper nesting than this is refused as a
    // markup error so a string that inserts itself cannot grow the markup without end.
    static constexpr int kMaxInsertDepth = 16;
    // Longest length a markup number may ask for (line spacing, extra space, thickness, font
    // height), in device units: more than any page holds, small enough that positions summed from
    // many of them stay far from overflow.
    static constexpr int kMaxLength = 32767;
    // Largest position a tab stop or the running line position may reach.
    static constexpr int kMaxPosition = 1 << 28;

    class CBase;
    class CSegment;
    using NodeList = std::vector<std::unique_ptr<CBase>>;

    class CBase
    {
    public:
        CBase() = default;
        CBase(const CBase&) = default;
        virtual ~CBase() = default;
        virtual std::unique_ptr<CBase> Clone(ZRV_Device* dc) const;
        virtual void Place(ZRV_Formatter* fmt, const ZRV_Rect& area, int alignment);
        virtual bool Measure(ZRV_Device* dc);
        virtual ZRV_Rect Draw(ZRV_Device* dc, const ZRV_Rect& band, int offset, bool print) const;
        virtual CString GetText() const { return CString(); }
        const ZRV_Rect& GetRect() const { return m_box; }
        virtual bool IsLineBreak() const { return true; }
        virtual CSegment* AsSegment() { return nullptr; }
        // Whether a node crossing a printed band's bottom moves whole to the next band.
        virtual bool KeepsWhole() const { return true; }

        int Width() const { return m_box.Width(); }
        int Height() const { return m_box.Height(); }

        ZRV_Rect m_box;
        int m_startX = 0;
        // Top of the row (one markup line with all its columns) the node belongs to; a printed
        // band ends above a row that does not fit, so a row is never split over two pages.
        int m_rowTop = INT_MIN;
        int RowTop() const { return m_rowTop == INT_MIN ? m_box.top : std::min(m_rowTop, m_box.top); }

    protected:
        // The node's own painting, already known to lie in the band.
        virtual void Paint(ZRV_Device* /*dc*/, const ZRV_Rect& /*band*/, int /*offset*/) const {}
        void PlaceBox(const ZRV_Rect& area, int alignment);
    };

    // Horizontal rule.
    class CLine : public CBase
    {
    public:
        CLine() { m_box = ZRV_Rect(0, 0, INT_MAX_WIDTH, 0); }
        std::unique_ptr<CBase> Clone(ZRV_Device* dc) const override;
        void Place(ZRV_Formatter* fmt, const ZRV_Rect& area, int alignment) override;
        bool Measure(ZRV_Device* dc) override;
        CString GetText() const override { return CString('-', 76); }
        bool IsLineBreak() const override { return false; }

        int m_thickness = 1;
        COLORREF m_colour = 0;

    protected:
        void Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const override;
    };

    // Vertical line between two columns.
    class CVCLine : public CBase
    {
    public:
        std::unique_ptr<CBase> Clone(ZRV_Device* dc) const override;
        void Place(ZRV_Formatter* fmt, const ZRV_Rect& area, int alignment) override;
        bool Measure(ZRV_Device* dc) override;
        bool IsLineBreak() const override { return false; }
        // A column line spans the rows of its block, which may run over several pages.
        bool KeepsWhole() const override { return false; }

        int m_thickness = 1;
        COLORREF m_colour = 0;
        int m_boundary = 1;

    protected:
        void Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const override;
    };

    class CSegment : public CBase
    {
    public:
        bool IsLineBreak() const override { return false; }
        CSegment* AsSegment() override { return this; }
        void Place(ZRV_Formatter* fmt, const ZRV_Rect& area, int alignment) override;
        // Breaks the segment into pieces for the work list; returns how many elements it added.
        virtual int Split(ZRV_Device* dc, NodeList& work, int firstWidth, int furtherWidth, bool wrap);

        COLORREF m_backColour = 0xFFFFFF;
        int m_backMode = ZRV_TRANSPARENT;
        int m_tabIndex = -1;
        int m_alignment = ALEFT;
    };

    class CPicture : public CSegment
    {
    public:
        CPicture() = default;
        CPicture(const CPicture& o);
        std::unique_ptr<CBase> Clone(ZRV_Device* dc) const override;
        bool Measure(ZRV_Device* dc) override;

        int m_bitmapId = 0;
        std::shared_ptr<ZRV_Bitmap> m_bitmap;
        COLORREF m_keyColour = 0;

    protected:
        void Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const override;
    };

    class CText : public CSegment
    {
    public:
        std::unique_ptr<CBase> Clone(ZRV_Device* dc) const override;
        bool Measure(ZRV_Device* dc) override;
        CString GetText() const override { return m_text; }
        int Split(ZRV_Device* dc, NodeList& work, int firstWidth, int furtherWidth, bool wrap) override;

        CString m_text;
        COLORREF m_colour = 0;
        ZRV_LogFont m_font;

    protected:
        void Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const override;

    private:
        int SplitText(ZRV_Device* dc, NodeList& work, int firstWidth, int furtherWidth, bool wrap);
        int TextWidth(ZRV_Device* dc, int bytes) const;
        int LongestPrefix(ZRV_Device* dc, int limit) const;
    };

    // The current attributes: a text node plus the settings of the line.
    class CAttributes : public CText
    {
    public:
        CAttributes();
        void Assign(const CAttributes& source, bool keepLineSettings);

        std::vector<int> m_tabStops;
        int m_columns = 0;
        bool m_wrap = true;
        int m_lineSpacing = 3;
    };

    ZRV_Formatter();
    ~ZRV_Formatter();
    ZRV_Formatter(const ZRV_Formatter&) = delete;
    ZRV_Formatter& operator=(const ZRV_Formatter&) = delete;

    // Appends printf-formatted markup; "%r" and "%R" take a string-table id.
    ZRV_Formatter& AppendFormatV(const char* format, va_list args);
    ZRV_Formatter& AppendFormat(const char* format, ...);
    // The format with every "%r"/"%R" turned into "$r(%d)"/"$R(%d)".
    static std::string RewriteStringRefs(const char* format);

    void Clear();
    void SetBackground(COLORREF colour, std::unique_ptr<ZRV_Bitmap> bitmap, BOOL tiled);
    void SetLineSpacing(int spacing) { m_attr.m_lineSpacing = spacing; }
    void ResetAttributes() { m_attr = CAttributes(); }

    BOOL Format(ZRV_Device* dc, ZRV_Rect* area);
    ZRV_Rect GetExtent() const { return m_extent; }

    void Draw(ZRV_Device* dc, ZRV_Rect area);
    int PrintBand(ZRV_Device* dc, ZRV_Rect band, int offset);
    void GetPlainText(std::list<CString>& lines, const ZRV_Rect* area) const;

    const CString& GetMarkup() const { return m_markup; }
    const NodeList& GetNodes() const { return m_laidOut; }
    // Message of the last markup error, empty when the last Format succeeded.
    const CString& GetLastError() const { return m_lastError; }

    // Markup errors (the error report).
    static std::string FormatString(const char* format, va_list args);
    bool Check(bool condition, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    // The report text for the current working text and parse index.
    std::string DebugReport(const std::string& message) const;

    // Units.
    static int HimetricTenthsToDevice(ZRV_Device* dc, int tenths);
    static int PointsToFontHeight(ZRV_Device* dc, int points);

    static constexpr int INT_MAX_WIDTH = 0x7FFFFFFF;

private:
    friend class CVCLine;

    bool ParseCode(ZRV_Device* dc);
    bool ParseParameters(std::vector<std::string>& out, int count, bool atLeast);
    bool ParseNumber(const std::string& item, int& value);
    bool ParseNumbers(std::vector<int>& out, int count, bool atLeast);
    bool LineStart(char code);
    bool CheckTabs();
    void FlushText(ZRV_Device* dc);
    // Moves the line position down by amount, saturating far below any page.
    void Advance(long long amount);
    BOOL LayoutLine(ZRV_Device* dc, int extra, const ZRV_Rect& area);
    void PlaceGroups(NodeList& centre, NodeList& right, NodeList& line, int rightLimit, int leftEnd,
                     int centreEnd, int lineTop, int lineHeight);
    int Stop(int i) const;
    bool InsertString(ZRV_Device* dc, int id);

    static const char* AlignmentName(int alignment);

    NodeList m_laidOut;
    CString m_markup;
    std::shared_ptr<ZRV_Bitmap> m_background;
    COLORREF m_backColour = 0xFFFFFF;
    BOOL m_tiled = FALSE;
    CString m_work;
    CAttributes m_attr;
    std::map<CString, CAttributes> m_styles;
    int m_index = 0;
    NodeList m_pending;
    int m_y = 0;
    int m_blockTop = 0;
    int m_largestX = 0;
    ZRV_Rect m_extent;

    // Parser state of one Format run.
    bool m_lineStarted = false;
    bool m_alignLock = false;
    ZRV_Rect m_area;
    std::vector<int> m_insertEnds; // end index of every "$R" insertion being parsed
    CString m_lastError;
};

// Where the markup error report is written ("ZRV_Formatter.txt" in the state folder).
CString ZRV_ErrorReportPath();
// Told after every markup error, with the report's path and the message; the view may offer
// the user to open the report. Nothing is told by default.
using ZRV_ErrorReportHandler = void (*)(const CString& reportPath, const CString& message);
void ZRV_SetErrorReportHandler(ZRV_ErrorReportHandler handler);
