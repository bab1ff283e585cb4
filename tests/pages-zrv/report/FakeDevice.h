// A fixed measurer for the report formatter: every character is |height| * 10 / 12 wide (10 at the
// default size), a line is |height| + 4 high (16 by default); 254 pixels per inch across, so a tenth
// of a millimetre is one pixel, and 72 down, so a point is one pixel. Drawing is recorded.
#pragma once

#include "pages-zrv/report/ZRV_Formatter.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

class FakeBitmap : public ZRV_Bitmap
{
public:
    FakeBitmap(int w, int h) : m_w(w), m_h(h) {}
    int Width() const override { return m_w; }
    int Height() const override { return m_h; }

private:
    int m_w;
    int m_h;
};

struct DrawCall
{
    std::string kind;
    std::string text;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

class FakeDevice : public ZRV_Device
{
public:
    std::map<UINT, CString> strings;
    std::map<int, std::pair<int, int>> bitmaps;
    std::vector<DrawCall> calls;
    long long measuredChars = 0; // characters measured so far: the cost of a layout

    int LogPixelsX() const override { return 254; }
    int LogPixelsY() const override { return 72; }
    ZRV_Size MeasureText(const ZRV_LogFont& font, const CString& text) override
    {
        const int h = std::abs(static_cast<int>(font.lfHeight));
        int chars = 0;
        for (int i = 0; i < text.GetLength(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                ++chars;
        measuredChars += chars;
        return ZRV_Size{chars * h * 10 / 12, h + 4};
    }
    std::unique_ptr<ZRV_Bitmap> LoadBitmap(int id) override
    {
        const auto it = bitmaps.find(id);
        if (it == bitmaps.end())
            return nullptr;
        return std::make_unique<FakeBitmap>(it->second.first, it->second.second);
    }
    CString LoadString(UINT id) override
    {
        const auto it = strings.find(id);
        return it == strings.end() ? CString() : it->second;
    }
    void FillRect(const ZRV_Rect& r, COLORREF) override { calls.push_back({"fill", "", r.left, r.top, r.Width(), r.Height()}); }
    void DrawText(const ZRV_LogFont&, const CString& text, int x, int y, const ZRV_Rect&, int, COLORREF, COLORREF) override
    {
        calls.push_back({"text", text.str(), x, y, 0, 0});
    }
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF) override { calls.push_back({"line", "", x1, y1, x2 - x1, y2 - y1}); }
    void DrawBitmap(const ZRV_Bitmap&, int x, int y, int w, int h, bool, COLORREF) override
    {
        calls.push_back({"bitmap", "", x, y, w, h});
    }
    void StretchBitmap(const ZRV_Bitmap&, const ZRV_Rect& r) override
    {
        calls.push_back({"stretch", "", r.left, r.top, r.Width(), r.Height()});
    }

    std::vector<DrawCall> Texts() const
    {
        std::vector<DrawCall> out;
        for (const auto& c : calls)
            if (c.kind == "text")
                out.push_back(c);
        return out;
    }
};

// Laid-out text runs of a formatter, in order.
struct TextNode
{
    std::string text;
    ZRV_Rect box;
};

inline std::vector<TextNode> TextNodes(const ZRV_Formatter& f)
{
    std::vector<TextNode> out;
    for (const auto& n : f.GetNodes())
        if (auto* t = dynamic_cast<const ZRV_Formatter::CText*>(n.get()))
            out.push_back({t->m_text.str(), t->GetRect()});
    return out;
}

inline BOOL FormatMarkup(ZRV_Formatter& f, FakeDevice& dev, const char* markup, ZRV_Rect area = ZRV_Rect(0, 0, 200, 1000))
{
    f.Clear();
    f.AppendFormat("%s", markup);
    return f.Format(&dev, &area);
}
