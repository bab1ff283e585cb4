// Report formatter: drawing, printing by page bands and plain text.
#include "pages-zrv/report/ZRV_Formatter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

ZRV_Rect ZRV_Formatter::CBase::Draw(ZRV_Device* dc, const ZRV_Rect& band, int offset, bool print) const
{
    if (print && KeepsWhole() && m_box.top < band.bottom && band.bottom < m_box.bottom) {
        // A node that crosses the band's bottom moves whole to the next band. One that already
        // starts at the band's top cannot move anywhere better (it is taller than a band): it is
        // printed cut, instead of being lost.
        if (m_box.top > band.top)
            return ZRV_Rect(band.left, band.top, band.right, m_box.top);
    }
    if (m_box.Intersects(band))
        Paint(dc, band, offset);
    return ZRV_Rect();
}

void ZRV_Formatter::CText::Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const
{
    const ZRV_Rect clip(m_box.left, m_box.top - offset, band.right, m_box.bottom - offset);
    dc->DrawText(m_font, m_text, m_box.left, m_box.top - offset, clip, m_backMode, m_backColour, m_colour);
}

void ZRV_Formatter::CLine::Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const
{
    // Only the rows inside the band: a thick rule costs no more than the band is high.
    const int from = std::max(m_box.top, band.top);
    const int to = std::min(m_box.top + m_thickness, band.bottom);
    for (int y = from; y < to; ++y)
        dc->DrawLine(m_box.left, y - offset, band.right, y - offset, m_colour);
}

void ZRV_Formatter::CVCLine::Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const
{
    // Only the part inside the band: on a printed page the rest belongs to the next page.
    const int top = std::max(m_box.top, band.top) - offset;
    const int bottom = std::min(m_box.bottom, band.bottom) - offset;
    const int right = std::min(m_box.left + m_thickness, band.right);
    for (int x = std::max(m_box.left, band.left); x < right; ++x)
        dc->DrawLine(x, top, x, bottom, m_colour);
}

void ZRV_Formatter::CPicture::Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const
{
    if (!m_bitmap)
        return;
    const int width = std::min(band.right, m_box.right) - m_box.left;
    dc->DrawBitmap(*m_bitmap, m_box.left, m_box.top - offset, width, Height(), m_backMode == 1, m_keyColour);
}

void ZRV_Formatter::Draw(ZRV_Device* dc, ZRV_Rect area)
{
    dc->BeginOffscreen(area);
    if (m_background && m_background->Width() > 0 && m_background->Height() > 0) {
        const int bw = m_background->Width();
        const int bh = m_background->Height();
        if (m_tiled) {
            for (int x = area.left; x < area.right; x += bw)
                for (int y = area.top; y < area.bottom; y += bh)
                    dc->DrawBitmap(*m_background, x, y, bw, bh, false, 0);
        } else {
            dc->StretchBitmap(*m_background, area);
        }
    } else {
        dc->FillRect(area, m_backColour);
    }
    for (const auto& node : m_laidOut)
        node->Draw(dc, area, 0, false);
    dc->EndOffscreen(area);
}

int ZRV_Formatter::PrintBand(ZRV_Device* dc, ZRV_Rect band, int offset)
{
    // Where the band ends: above every node that would cross its bottom, and above the whole
    // table row such a node belongs to, so the row's other cells move to the next band with it.
    // A row or node that already starts at the band's top cannot move anywhere better (it is
    // taller than a band): it is printed cut instead of being lost.
    int cut = band.bottom;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& node : m_laidOut) {
            const ZRV_Rect& box = node->GetRect();
            if (!node->KeepsWhole() || !(box.top < cut && cut < box.bottom))
                continue;
            const int to = node->RowTop() > band.top ? node->RowTop() : box.top;
            if (to > band.top && to < cut) {
                cut = to;
                moved = true;
            }
        }
    }
    const ZRV_Rect used(band.left, band.top, band.right, cut);
    for (const auto& node : m_laidOut)
        node->Draw(dc, used, offset, true);
    return cut == band.bottom ? 0 : cut - band.top;
}

namespace {

int CharCount(const CString& s)
{
    int n = 0;
    for (int i = 0; i < s.GetLength(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

void ZRV_Formatter::GetPlainText(std::list<CString>& lines, const ZRV_Rect* area) const
{
    lines.clear();
    const int width = area ? area->Width() : 0;
    if (width < 1)
        ZRV_Trace("The window must have a width bigger as 0");

    // The runs top to bottom; runs that overlap in height share a text line, so a cell next to a
    // wrapped cell stands on the wrapped cell's first line.
    std::vector<const CBase*> runs;
    for (const auto& node : m_laidOut)
        if (!node->GetText().IsEmpty())
            runs.push_back(node.get());
    std::stable_sort(runs.begin(), runs.end(),
                     [](const CBase* a, const CBase* b) { return a->GetRect().top < b->GetRect().top; });

    std::size_t i = 0;
    while (i < runs.size()) {
        int bottom = runs[i]->GetRect().bottom;
        std::size_t end = i + 1;
        while (end < runs.size() && runs[end]->GetRect().top < bottom) {
            bottom = std::max(bottom, runs[end]->GetRect().bottom);
            ++end;
        }
        std::stable_sort(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const CBase* a, const CBase* b) { return a->GetRect().left < b->GetRect().left; });
        // Each run whole at the column of its position (80 columns across the area), at least a
        // blank after the run before it; texts are only appended, never cut.
        CString current;
        int chars = 0;
        for (; i < end; ++i) {
            int column = 0;
            if (width >= 1)
                column = static_cast<int>(std::clamp<long long>(
                    static_cast<long long>(runs[i]->GetRect().left - (area ? area->left : 0)) * 80 / width, 0, 204));
            if (chars > 0)
                column = std::max(column, chars + 1);
            if (column > chars) {
                current += CString(' ', column - chars);
                chars = column;
            }
            const CString text = runs[i]->GetText();
            current += text;
            chars += CharCount(text);
        }
        current.TrimRight(' ');
        current += '\n';
        lines.push_back(current);
    }
}
