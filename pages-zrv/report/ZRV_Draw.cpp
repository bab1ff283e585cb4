// Report formatter: drawing, printing by page bands and plain text.
#include "pages-zrv/report/ZRV_Formatter.h"

#include <algorithm>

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
    const int top = m_box.top - offset;
    for (int y = top; y < top + m_thickness; ++y)
        dc->DrawLine(m_box.left, y, band.right, y, m_colour);
}

void ZRV_Formatter::CVCLine::Paint(ZRV_Device* dc, const ZRV_Rect& band, int offset) const
{
    // Only the part inside the band: on a printed page the rest belongs to the next page.
    const int top = std::max(m_box.top, band.top) - offset;
    const int bottom = std::min(m_box.bottom, band.bottom) - offset;
    for (int x = m_box.left; x < m_box.left + m_thickness; ++x)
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
    for (auto it = m_laidOut.begin(); it != m_laidOut.end(); ++it) {
        const ZRV_Rect stop = (*it)->Draw(dc, band, offset, true);
        if (stop.IsRectEmpty())
            continue;
        // The rest moves to the next band, except column lines: they span rows on both sides
        // of the cut and draw their part down to it.
        for (++it; it != m_laidOut.end(); ++it)
            if (!(*it)->KeepsWhole())
                (*it)->Draw(dc, stop, offset, true);
        return stop.Height();
    }
    return 0;
}

void ZRV_Formatter::GetPlainText(std::list<CString>& lines, const ZRV_Rect* area) const
{
    lines.clear();
    const int width = area ? area->Width() : 0;
    if (width < 1)
        ZRV_Trace("The window must have a width bigger as 0");
    CString current;
    ZRV_Rect previous;
    auto emit = [&]() {
        current.TrimRight(' ');
        current += '\n';
        lines.push_back(current);
        current.Empty();
    };
    for (const auto& node : m_laidOut) {
        const CString text = node->GetText();
        if (text.IsEmpty())
            continue;
        const ZRV_Rect& box = node->GetRect();
        if (box.top >= previous.bottom && !current.IsEmpty())
            emit();
        // Without a usable width every run starts at the line's beginning.
        int column = 0;
        if (width >= 1)
            column = static_cast<int>(static_cast<long long>(box.left) * 80 / width);
        column = std::clamp(column, 0, 204);
        current += CString(' ', column);
        current.Insert(std::min(column, current.GetLength()), text);
        previous = box;
    }
    if (!current.IsEmpty())
        emit();
}
