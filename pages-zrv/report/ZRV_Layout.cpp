// Report formatter: the nodes and the layout of one markup line into visual lines.
#include "pages-zrv/report/ZRV_Formatter.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

namespace {

bool IsBlank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// Byte index of the UTF-8 character before / after byte index i, so texts are never cut
// inside a character.
int PrevChar(const CString& s, int i)
{
    if (i <= 0)
        return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

int NextChar(const CString& s, int i)
{
    const int n = s.GetLength();
    if (i >= n)
        return n;
    ++i;
    while (i < n && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

} // namespace

// --- CBase ------------------------------------------------------------------------------------

std::unique_ptr<ZRV_Formatter::CBase> ZRV_Formatter::CBase::Clone(ZRV_Device* /*dc*/) const
{
    return std::make_unique<CBase>(*this);
}

bool ZRV_Formatter::CBase::Measure(ZRV_Device* /*dc*/) { return true; }

void ZRV_Formatter::CBase::PlaceBox(const ZRV_Rect& area, int alignment)
{
    const int w = Width();
    const int h = Height();
    switch (alignment) {
    case ALEFT:
        m_box.left = area.left;
        m_box.right = m_box.left + w;
        break;
    case ACENTER:
        m_box.left = w < area.Width() ? area.left + (area.Width() - w) / 2 : area.left;
        m_box.right = m_box.left + w;
        break;
    case ARIGHT:
        m_box.left = w < area.Width() ? area.right - w : area.left;
        m_box.right = m_box.left + w;
        break;
    case AVERTICAL:
        if (area.Height() < h)
            ZRV_Trace("Formatting error");
        m_box.top = area.top + (area.Height() - h) / 2;
        m_box.bottom = m_box.top + h;
        break;
    default:
        ZRV_Trace("\xC3\x8Fllegal Alignment");
        break;
    }
}

void ZRV_Formatter::CBase::Place(ZRV_Formatter* /*fmt*/, const ZRV_Rect& area, int alignment)
{
    PlaceBox(area, alignment);
}

// --- CLine / CVCLine --------------------------------------------------------------------------

std::unique_ptr<ZRV_Formatter::CBase> ZRV_Formatter::CLine::Clone(ZRV_Device* dc) const
{
    auto copy = std::make_unique<CLine>(*this);
    copy->Measure(dc);
    return copy;
}

bool ZRV_Formatter::CLine::Measure(ZRV_Device* /*dc*/)
{
    m_box.bottom = m_box.top + m_thickness;
    return true;
}

void ZRV_Formatter::CLine::Place(ZRV_Formatter* /*fmt*/, const ZRV_Rect& area, int alignment)
{
    if (alignment == AVERTICAL) {
        m_box.top = area.top;
        m_box.bottom = m_box.top + m_thickness;
    } else {
        m_box.left = area.left;
        m_box.right = area.right;
    }
}

std::unique_ptr<ZRV_Formatter::CBase> ZRV_Formatter::CVCLine::Clone(ZRV_Device* dc) const
{
    auto copy = std::make_unique<CVCLine>(*this);
    copy->Measure(dc);
    return copy;
}

bool ZRV_Formatter::CVCLine::Measure(ZRV_Device* /*dc*/)
{
    m_box.right = m_box.left + m_thickness;
    return true;
}

void ZRV_Formatter::CVCLine::Place(ZRV_Formatter* fmt, const ZRV_Rect& area, int alignment)
{
    if (alignment != AVERTICAL)
        return;
    m_box.top = fmt->m_blockTop;
    m_box.bottom = area.top;
    const int gapLeft = fmt->Stop(2 * m_boundary - 1);
    const int gapRight = fmt->Stop(2 * m_boundary);
    m_box.left = gapLeft + (gapRight - gapLeft - m_thickness) / 2;
    m_box.right = m_box.left + m_thickness;
}

// --- CSegment / CPicture ----------------------------------------------------------------------

void ZRV_Formatter::CSegment::Place(ZRV_Formatter* /*fmt*/, const ZRV_Rect& area, int alignment)
{
    PlaceBox(area, alignment);
}

int ZRV_Formatter::CSegment::Split(ZRV_Device* dc, NodeList& work, int firstWidth, int furtherWidth, bool wrap)
{
    if (Width() <= firstWidth) {
        work.push_back(Clone(dc));
        return 1;
    }
    if (wrap && Width() <= furtherWidth) {
        work.push_back(std::make_unique<CBase>());
        work.push_back(Clone(dc));
        return 2;
    }
    return 0;
}

ZRV_Formatter::CPicture::CPicture(const CPicture& o)
    : CSegment(o), m_bitmapId(o.m_bitmapId), m_keyColour(o.m_keyColour)
{
}

std::unique_ptr<ZRV_Formatter::CBase> ZRV_Formatter::CPicture::Clone(ZRV_Device* dc) const
{
    auto copy = std::make_unique<CPicture>(*this);
    copy->Measure(dc);
    return copy;
}

bool ZRV_Formatter::CPicture::Measure(ZRV_Device* dc)
{
    std::unique_ptr<ZRV_Bitmap> bitmap = dc->LoadBitmap(m_bitmapId & 0xFFFF);
    if (!bitmap) {
        m_bitmap.reset();
        return false;
    }
    m_bitmap = std::move(bitmap);
    m_box.right = m_box.left + m_bitmap->Width();
    m_box.bottom = m_box.top + m_bitmap->Height();
    return true;
}

// --- CText ------------------------------------------------------------------------------------

std::unique_ptr<ZRV_Formatter::CBase> ZRV_Formatter::CText::Clone(ZRV_Device* dc) const
{
    auto copy = std::make_unique<CText>(static_cast<const CText&>(*this));
    copy->Measure(dc);
    return copy;
}

bool ZRV_Formatter::CText::Measure(ZRV_Device* dc)
{
    const ZRV_Size size = dc->MeasureText(m_font, m_text);
    m_box.right = m_box.left + size.cx;
    m_box.bottom = m_box.top + size.cy;
    return true;
}

int ZRV_Formatter::CText::Split(ZRV_Device* dc, NodeList& work, int firstWidth, int furtherWidth, bool wrap)
{
    return SplitText(dc, work, firstWidth, furtherWidth, wrap);
}

int ZRV_Formatter::CText::TextWidth(ZRV_Device* dc, int bytes) const
{
    return dc->MeasureText(m_font, m_text.Left(bytes)).cx;
}

// Length in bytes of the longest prefix that fits into limit, found by halving over the character
// boundaries so a long text costs a few measurements, not one per character.
int ZRV_Formatter::CText::LongestPrefix(ZRV_Device* dc, int limit) const
{
    std::vector<int> ends;
    for (int end = NextChar(m_text, 0); !ends.empty() ? end > ends.back() : end > 0; end = NextChar(m_text, end))
        ends.push_back(end);
    // ends[lo - 1] fits (or lo == 0), ends[hi] does not (or hi == size).
    std::size_t lo = 0;
    std::size_t hi = ends.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (TextWidth(dc, ends[mid]) <= limit)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? 0 : ends[lo - 1];
}

int ZRV_Formatter::CText::SplitText(ZRV_Device* dc, NodeList& work, int firstWidth, int furtherWidth, bool wrap)
{
    // A run that fits whole is taken whole: a head of it is never wider than all of it (widths
    // only grow word by word), so the word walk below would end on the same piece after measuring
    // every head. A status line is laid out this way with one measurement instead of one a word.
    if (wrap && TextWidth(dc, m_text.GetLength()) <= firstWidth) {
        work.push_back(Clone(dc));
        return 1;
    }
    int result = 0;
    int first = firstWidth;
    for (;;) {
        const int len = m_text.GetLength();

        if (!wrap) {
            if (TextWidth(dc, len) <= first) {
                work.push_back(Clone(dc));
                return result + 1;
            }
            // Cut from the end until the text fits; a single character left counts as no fit.
            const int firstChar = NextChar(m_text, 0);
            int n = 0;
            if (firstChar < len) {
                CString whole = m_text;
                m_text = m_text.Left(PrevChar(m_text, len));
                n = LongestPrefix(dc, first);
                m_text = whole;
                if (n <= firstChar)
                    return result;
            }
            m_text = m_text.Left(n);
            work.push_back(Clone(dc));
            return result + 1;
        }

        // End of the first word, leading blanks included.
        int wordEnd = 0;
        while (wordEnd < len && IsBlank(m_text[wordEnd]))
            ++wordEnd;
        while (wordEnd < len && !IsBlank(m_text[wordEnd]))
            ++wordEnd;
        const int w1 = TextWidth(dc, wordEnd);

        int headEnd;
        if (w1 <= first) {
            // Take word after word while the head still fits; only the line's own words are
            // measured, so long paragraphs wrap in near linear time.
            headEnd = wordEnd;
            for (;;) {
                if (headEnd == len) {
                    work.push_back(Clone(dc));
                    return result + 1;
                }
                int next = headEnd;
                while (next < len && IsBlank(m_text[next]))
                    ++next;
                while (next < len && !IsBlank(m_text[next]))
                    ++next;
                if (TextWidth(dc, next) > first)
                    break;
                headEnd = next;
            }
        } else if (w1 <= furtherWidth) {
            // The first word fits on a line of its own: start a new line with it.
            work.push_back(std::make_unique<CBase>());
            ++result;
            first = furtherWidth;
            continue;
        } else {
            // A word wider than a whole line is broken between characters.
            headEnd = LongestPrefix(dc, first);
            if (headEnd == 0) {
                headEnd = LongestPrefix(dc, furtherWidth);
                if (headEnd == 0)
                    return result;
                work.push_back(std::make_unique<CBase>());
                ++result;
            }
        }

        CString tail = m_text.Mid(headEnd);
        m_text = m_text.Left(headEnd);
        work.push_back(Clone(dc));
        work.push_back(std::make_unique<CBase>());
        result += 2;

        int skip = 0;
        while (skip < tail.GetLength() && IsBlank(tail[skip]))
            ++skip;
        if (skip == tail.GetLength())
            return result;
        m_text = tail.Mid(skip);
        first = furtherWidth;
    }
}

// --- LayoutLine -------------------------------------------------------------------------------

BOOL ZRV_Formatter::LayoutLine(ZRV_Device* dc, int extra, const ZRV_Rect& area)
{
    const int columns = m_attr.m_columns;
    const bool wrap = m_attr.m_wrap;
    const int spacing = m_attr.m_lineSpacing;

    // Phase 1: break the pending segments into pieces that fit.
    NodeList work;
    int x = area.left;
    for (auto& node : m_pending) {
        CSegment* seg = node->AsSegment();
        if (!seg) {
            work.push_back(node->Clone(dc));
            continue;
        }
        int first = INT_MAX;
        int further = INT_MAX;
        int startX;
        if (columns <= 0) {
            startX = seg->m_tabIndex >= 0 ? Stop(seg->m_tabIndex) : area.left;
            x = std::max(x, startX);
        } else {
            const int c = seg->m_tabIndex;
            startX = Stop(2 * c);
            x = std::max(x, startX);
            if (c < columns - 1) {
                first = Stop(2 * c + 1) - x;
                further = Stop(2 * c + 1) - Stop(2 * c);
            }
        }
        seg->m_startX = startX;
        if (wrap) {
            first = std::min(first, area.right - x);
            further = std::min(further, area.right - startX);
        }
        const int n = seg->Split(dc, work, first, further, wrap);
        if (n < 1) {
            ZRV_Trace("View is to small, left out formatting segment");
        } else if (work.back()->IsLineBreak()) {
            x = area.left;
        } else {
            x = (n > 1 ? startX : x) + work.back()->Width();
        }
    }
    m_pending.clear();

    // Phase 2: arrange the pieces into visual lines.
    const std::size_t firstOfRow = m_laidOut.size();
    const int rowTop = m_y;
    const auto below_ = [](int top, int height, int gap) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(top) + height + gap, -kMaxPosition, kMaxPosition));
    };
    int lineTop = m_y;
    int h = 0;
    int blockHeight = 0;
    int column = -1;
    int colLeft = area.left;
    int colRight = area.right;
    int cursor = colLeft;
    int leftEnd = colLeft;
    int centreEnd = colLeft;
    NodeList centre;
    NodeList right;
    NodeList line;
    for (auto& element : work) {
        if (element->IsLineBreak()) {
            PlaceGroups(centre, right, line, colRight, leftEnd, centreEnd, lineTop, h);
            blockHeight = std::max(blockHeight, lineTop + h - m_y);
            lineTop = below_(lineTop, h, spacing);
            h = 0;
            cursor = leftEnd = centreEnd = colLeft;
            continue;
        }
        CSegment* seg = element->AsSegment();
        if (!seg)
            continue; // rules and column lines are placed below the line
        if (columns > 0 && seg->m_tabIndex != column) {
            if (column != -1) {
                PlaceGroups(centre, right, line, colRight, leftEnd, centreEnd, lineTop, h);
                blockHeight = std::max(blockHeight, lineTop + h - m_y);
                lineTop = m_y;
                h = 0;
            }
            column = seg->m_tabIndex;
            colLeft = Stop(2 * column);
            if (column < columns - 1) {
                colRight = Stop(2 * column + 1);
                if (wrap)
                    colRight = std::min(colRight, area.right);
            } else {
                // The last column has no right edge of its own: it ends at the area's right edge
                // (or where it starts, when that lies further right), so right-aligned text there
                // stays on the page and the extent stays finite.
                colRight = wrap ? area.right : std::max(area.right, colLeft);
            }
            cursor = leftEnd = centreEnd = colLeft;
        }
        cursor = std::max(cursor, seg->m_startX);
        const int w = seg->Width();
        const int pieceHeight = seg->Height();
        switch (seg->m_alignment) {
        case ALEFT:
            seg->Place(this, ZRV_Rect(cursor, 0, 0, 0), ALEFT);
            line.push_back(std::move(element));
            break;
        case ACENTER:
            centre.push_back(std::move(element));
            break;
        case ARIGHT:
            right.push_back(std::move(element));
            break;
        default:
            ZRV_Trace("Formatting error");
            continue;
        }
        cursor += w;
        m_largestX = std::max(m_largestX, cursor);
        h = std::max(h, pieceHeight);
        if (seg->m_alignment == ALEFT)
            leftEnd = cursor;
        else if (seg->m_alignment == ACENTER)
            centreEnd = cursor;
    }
    PlaceGroups(centre, right, line, colRight, leftEnd, centreEnd, lineTop, h);
    blockHeight = std::max(blockHeight, lineTop + h - m_y);
    // The cells of a table row print together; elsewhere each visual line stands alone.
    if (columns > 0)
        for (std::size_t i = firstOfRow; i < m_laidOut.size(); ++i)
            m_laidOut[i]->m_rowTop = rowTop;
    Advance(static_cast<long long>(blockHeight) + spacing);
    if (columns <= 0)
        m_blockTop = m_y;

    // Phase 3: rules and column lines below the line.
    int below = 0;
    for (auto& element : work) {
        if (!element || element->IsLineBreak() || element->AsSegment())
            continue;
        element->Place(this, ZRV_Rect(0, m_y, 0, 0), AVERTICAL);
        below = std::max(below, element->GetRect().bottom - m_y);
        m_laidOut.push_back(std::move(element));
    }
    if (below > 0)
        Advance(static_cast<long long>(below) + spacing);
    Advance(extra);
    m_attr.m_tabIndex = columns > 0 ? 0 : -1;
    return TRUE;
}

void ZRV_Formatter::PlaceGroups(NodeList& centre, NodeList& right, NodeList& line, int rightLimit, int leftEnd,
                                int centreEnd, int lineTop, int lineHeight)
{
    int x = rightLimit;
    if (!right.empty()) {
        m_largestX = std::max(m_largestX, rightLimit);
        for (auto it = right.rbegin(); it != right.rend(); ++it) {
            CBase& piece = **it;
            x = std::max(x - piece.Width(), piece.m_startX);
            piece.Place(this, ZRV_Rect(x, 0, 0, 0), ALEFT);
        }
    }
    if (!centre.empty()) {
        int s = leftEnd + (x - centreEnd) / 2;
        for (auto& piece : centre) {
            s = std::max(s, piece->m_startX);
            piece->Place(this, ZRV_Rect(s, 0, 0, 0), ALEFT);
            s += piece->Width();
        }
        m_largestX = std::max(m_largestX, s);
    }
    for (auto& piece : centre)
        line.push_back(std::move(piece));
    for (auto& piece : right)
        line.push_back(std::move(piece));
    centre.clear();
    right.clear();
    bool beyond = false;
    for (auto& piece : line) {
        piece->Place(this, ZRV_Rect(0, lineTop, 0, lineTop + lineHeight), AVERTICAL);
        beyond = beyond || (piece->Width() > 0 && piece->GetRect().left >= m_area.right);
        m_laidOut.push_back(std::move(piece));
    }
    if (beyond)
        ZRV_Trace("Text starts beyond the right edge of the view and is not shown");
    line.clear();
}
