// Report formatter: the markup parser and the formatter's public operations.
#include "pages-zrv/report/ZRV_Formatter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Set and called on the thread that writes the report (the user-interface thread).
thread_local ZRV_TraceSink g_traceSink = nullptr;

// Characters that may stand in a parameter; any other one, such as a comma, bracket or dot, ends
// the item. The cast matters because isalnum is undefined for negative char values, which UTF-8
// bytes can be.
bool IsItemChar(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    return std::isalnum(c) || ch == ' ' || ch == '-' || ch == '_';
}

} // namespace

void ZRV_SetTraceSink(ZRV_TraceSink sink) { g_traceSink = sink; }

void ZRV_Trace(const char* text)
{
    if (g_traceSink)
        g_traceSink(text ? text : "");
}

// Works in 64 bits so the product cannot overflow, and rounds halves away from zero: 7 * 1 / 2
// gives 4, -7 * 1 / 2 gives -4. A result outside int gives -1, which callers cannot tell from a
// real -1, so they clamp their input first.
int ZRV_MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long n = static_cast<long long>(a) * b;
    long long d = c;
    // Moves the sign to the numerator, so the rounding below only has to look at n.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const long long r = n >= 0 ? (n + d / 2) / d : (n - d / 2) / d;
    if (r > INT_MAX || r < INT_MIN)
        return -1;
    return static_cast<int>(r);
}

// Clears the whole array and copies at most 31 bytes, so the name stays terminated; a longer name
// is cut and null gives an empty one.
void ZRV_LogFont::SetFaceName(const char* face)
{
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    if (face)
        std::strncpy(lfFaceName, face, sizeof lfFaceName - 1);
}

// ---------------------------------------------------------------------------------------------

ZRV_Formatter::CAttributes::CAttributes()
{
    m_backColour = 0xFFFFFF;
    m_backMode = ZRV_TRANSPARENT;
    // -1 means that no tab has been used yet; the first $t makes it 0.
    m_tabIndex = -1;
    m_alignment = ALEFT;
    m_colour = 0;
    m_font = ZRV_LogFont();
    // Negative, so it is the character height, in device units. This default is not scaled to the
    // surface; only $p converts points.
    m_font.lfHeight = -12;
    m_font.lfWeight = 400;
    // The user-interface character set; text is UTF-8 throughout, so the default set (1) stands.
    m_font.lfCharSet = 1;
    m_font.lfQuality = 4;
    m_font.SetFaceName("Arial");
}

// With keepLineSettings the tab stops, columns, wrapping and line spacing of this object stay. $S
// copies everything, while $s keeps the line settings so that a style cannot change the table it
// is used in.
void ZRV_Formatter::CAttributes::Assign(const CAttributes& source, bool keepLineSettings)
{
    m_box = source.m_box;
    m_startX = source.m_startX;
    m_backColour = source.m_backColour;
    m_backMode = source.m_backMode;
    m_tabIndex = source.m_tabIndex;
    m_alignment = source.m_alignment;
    m_text = source.m_text;
    m_colour = source.m_colour;
    m_font = source.m_font;
    if (!keepLineSettings) {
        m_tabStops = source.m_tabStops;
        m_columns = source.m_columns;
        m_wrap = source.m_wrap;
        m_lineSpacing = source.m_lineSpacing;
    }
}

// ---------------------------------------------------------------------------------------------

ZRV_Formatter::ZRV_Formatter() = default;

ZRV_Formatter::~ZRV_Formatter() { Clear(); }

// Turns "%r" and "%R" into the markup codes "$r(%d)" and "$R(%d)", so a string id can be passed as
// an ordinary int argument: "Name: %r" becomes "Name: $r(%d)". A null format counts as empty.
std::string ZRV_Formatter::RewriteStringRefs(const char* format)
{
    std::string out;
    const std::string f = format ? format : "";
    const std::size_t n = f.size();
    std::size_t i = 0;
    for (; i + 1 < n; ++i) {
        if (f[i] == '%' && (f[i + 1] == 'r' || f[i + 1] == 'R')) {
            out += '$';
            out += f[i + 1];
            out += "(%d)";
            ++i;
        } else {
            out += f[i];
        }
    }
    // The loop looks at pairs, so the last character is still to be copied, unless it was the
    // letter of a reference.
    if (i < n)
        out += f[i];
    return out;
}

// Only extends m_markup; nothing is parsed until Format runs, so markup errors show up there. Text
// arguments become markup too: a "$" in them is read as a code unless it was doubled with
// EscapeMarkup.
ZRV_Formatter& ZRV_Formatter::AppendFormatV(const char* format, va_list args)
{
    const std::string rewritten = RewriteStringRefs(format);
    CString piece;
    piece.FormatV(rewritten.c_str(), args);
    m_markup += piece;
    return *this;
}

ZRV_Formatter& ZRV_Formatter::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
    return *this;
}

// Drops the markup and the laid-out nodes. Styles and the background stay, so they can be used by
// the next report.
void ZRV_Formatter::Clear()
{
    m_laidOut.clear();
    m_markup.Empty();
}

// Takes ownership of the bitmap. With a null one, Draw fills the area with the colour; otherwise
// it tiles or stretches the bitmap.
void ZRV_Formatter::SetBackground(COLORREF colour, std::unique_ptr<ZRV_Bitmap> bitmap, BOOL tiled)
{
    m_background = std::move(bitmap);
    m_backColour = colour;
    m_tiled = tiled;
}

int ZRV_Formatter::HimetricTenthsToDevice(ZRV_Device* dc, int tenths)
{
    // Clamped before scaling so the result is a real length and never the scaler's -1 for overflow.
    const int himetric = static_cast<int>(std::clamp<long long>(static_cast<long long>(tenths) * 10, -kMaxPosition, kMaxPosition));
    // There are 2540 hundredths of a millimetre in an inch: 254 tenths become 2540, which is 96
    // pixels at 96 per inch.
    return std::clamp(ZRV_MulDiv(himetric, dc->LogPixelsX(), 2540), -kMaxPosition, kMaxPosition);
}

// Converts at 72 points per inch and turns the sign, because a negative font height means the
// character height: 12 points at 96 pixels per inch give -16.
int ZRV_Formatter::PointsToFontHeight(ZRV_Device* dc, int points)
{
    const int clamped = std::clamp(points, -kMaxLength, kMaxLength);
    return -std::clamp(ZRV_MulDiv(clamped, dc->LogPixelsY(), 72), -kMaxLength, kMaxLength);
}

// Moves the vertical position. The sum is made in 64 bits and clamped, so a very long report stops
// at the limit instead of overflowing.
void ZRV_Formatter::Advance(long long amount)
{
    m_y = static_cast<int>(std::clamp<long long>(static_cast<long long>(m_y) + amount, -kMaxPosition, kMaxPosition));
}

const char* ZRV_Formatter::AlignmentName(int alignment)
{
    switch (alignment) {
    case ALEFT: return "ALEFT";
    case ACENTER: return "ACENTER";
    case ARIGHT: return "ARIGHT";
    case AVERTICAL: return "AVERTICAL";
    default: return "?";
    }
}

// Stops are device positions with the area's left edge already added, as $T leaves them.
int ZRV_Formatter::Stop(int i) const
{
    // The checks keep indexes inside the stops; a bad one falls back to the area's left edge.
    if (i < 0 || i >= static_cast<int>(m_attr.m_tabStops.size()))
        return m_area.left;
    return m_attr.m_tabStops[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------------------------------------

BOOL ZRV_Formatter::Format(ZRV_Device* dc, ZRV_Rect* area)
{
    // Everything the parser and the layout change is reset, so the same markup can be formatted
    // again for another device or width. Styles are kept from earlier runs.
    m_pending.clear();
    m_laidOut.clear();
    // The parser works on a copy because $R inserts text into it; m_markup stays as it was
    // appended.
    m_work = m_markup;
    m_attr = CAttributes();
    m_area = *area;
    m_y = area->top;
    m_blockTop = area->top;
    m_index = 0;
    m_largestX = 0;
    m_lineStarted = false;
    m_alignLock = false;
    m_insertEnds.clear();
    m_lastError.Empty();

    while (m_index < m_work.GetLength()) {
        const char ch = m_work[m_index];
        if (ch != '$') {
            // Plain characters only collect here. They become a run when a code calls FlushText,
            // which is why codes that change the look flush first.
            m_attr.m_text += ch;
            m_lineStarted = true;
            m_alignLock = true;
        } else {
            if (!Check(m_index + 1 < m_work.GetLength(), "Unexpected end of line"))
                return FALSE;
            // ParseCode starts with m_index on the code letter and leaves it on the last character
            // it used; the step below moves past that one.
            ++m_index;
            if (!ParseCode(dc))
                return FALSE;
        }
        ++m_index;
        // Closes the inserted strings whose end has been reached. The innermost is last, and
        // several may end at the same place.
        while (!m_insertEnds.empty() && m_index >= m_insertEnds.back())
            m_insertEnds.pop_back();
    }

    // The last line needs no $n: its remaining text is flushed and laid out here. A failed parse
    // has returned before this, with the caller's area unchanged.
    FlushText(dc);
    LayoutLine(dc, 0, *area);
    // Rules can only get their final width now that the widest line is known: with an area ending
    // at 600 and content reaching 720, they run to 720.
    const int ruleRight = std::max(area->right, m_largestX);
    for (auto& node : m_laidOut) {
        if (dynamic_cast<CLine*>(node.get())) {
            node->m_box.left = area->left;
            node->m_box.right = ruleRight;
        }
    }
    // The caller gets back the space really used: the width the content reached and the height
    // down to the final position.
    m_extent = ZRV_Rect(area->left, area->top, m_largestX, m_y);
    *area = m_extent;
    m_work.Empty();
    return TRUE;
}

// Makes a run of the collected text with the attributes in force and measures it. It has to be
// called before an attribute changes, or the text already collected would take the new look.
// Without text it does nothing, so codes in a row make no empty runs. The run waits in m_pending
// for its line to be laid out.
void ZRV_Formatter::FlushText(ZRV_Device* dc)
{
    if (m_attr.m_text.IsEmpty())
        return;
    auto text = std::make_unique<CText>(static_cast<const CText&>(m_attr));
    text->Measure(dc);
    m_pending.push_back(std::move(text));
    m_attr.m_text.Empty();
}

// Guards codes that set up a whole line. Text, $t, $r and $x start a line, and $n ends it. A line
// that has not started has no collected text either, so $T, $K, $N and $W need no flush.
bool ZRV_Formatter::LineStart(char code)
{
    return Check(!m_lineStarted, "$%c may only be used at the beginning of a line", code);
}

// Carries out one code. On success m_index stands on the last character that belongs to the code,
// its closing bracket if it has parameters. False means that a Check failed and has stored its
// message, so callers just return.
bool ZRV_Formatter::ParseCode(ZRV_Device* dc)
{
    const char code = m_work[m_index];
    switch (code) {
    case '$':
        m_attr.m_text += '$';
        m_lineStarted = m_alignLock = true;
        return true;
    case 'B':
    case 'b':
        FlushText(dc);
        // 700 and 400 are the usual weights for bold and normal.
        m_attr.m_font.lfWeight = code == 'B' ? 700 : 400;
        return true;
    case 'I':
    case 'i':
        FlushText(dc);
        m_attr.m_font.lfItalic = code == 'I';
        return true;
    case 'U':
    case 'u':
        FlushText(dc);
        m_attr.m_font.lfUnderline = code == 'U';
        return true;
    case 'f': {
        FlushText(dc);
        std::vector<std::string> items;
        if (!ParseParameters(items, 1, false))
            return false;
        m_attr.m_font.SetFaceName(items[0].c_str());
        return true;
    }
    case 'p': {
        FlushText(dc);
        std::vector<int> v;
        if (!ParseNumbers(v, 1, false))
            return false;
        // The height depends on the device, so markup with $p must be formatted again for each
        // surface.
        m_attr.m_font.lfHeight = PointsToFontHeight(dc, v[0]);
        return true;
    }
    case 'a': {
        if (!Check(m_index + 1 < m_work.GetLength(), "Unexpected end of line"))
            return false;
        ++m_index;
        FlushText(dc);
        const char which = m_work[m_index];
        int alignment;
        if (which == 'l')
            alignment = ALEFT;
        else if (which == 'c')
            alignment = ACENTER;
        else if (which == 'r')
            alignment = ARIGHT;
        else
            return Check(false, "Illegal allignment $a%c", which);
        // Once the line or cell has content, its alignment may stay or go to a higher value, but
        // not back. $n and $t lift the lock.
        if (!Check(!m_alignLock || alignment >= m_attr.m_alignment,
                   "Alignment may only decrease from %s to %s during start of a line or column",
                   AlignmentName(m_attr.m_alignment), AlignmentName(alignment)))
            return false;
        m_attr.m_alignment = alignment;
        return true;
    }
    case 'c': {
        if (!Check(m_index + 1 < m_work.GetLength(), "Unexpected end of line"))
            return false;
        ++m_index;
        const char which = m_work[m_index];
        if (!Check(which == 'b' || which == 'f', "Unknown color $c%c", which))
            return false;
        FlushText(dc);
        if (which == 'f') {
            std::vector<int> v;
            if (!ParseNumbers(v, 1, false))
                return false;
            // The number is a decimal COLORREF with red in the lowest byte, so $cf(255) is red.
            m_attr.m_colour = static_cast<COLORREF>(v[0]);
            return true;
        }
        std::vector<std::string> items;
        if (!ParseParameters(items, 1, false))
            return false;
        // The word is accepted in any case and only switches the mode; anything else has to be a
        // number and makes the background opaque.
        if (CString(items[0]).CompareNoCase("TRANSPARENT") == 0) {
            m_attr.m_backMode = ZRV_TRANSPARENT;
            return true;
        }
        int colour = 0;
        if (!ParseNumber(items[0], colour))
            return false;
        m_attr.m_backMode = ZRV_OPAQUE;
        m_attr.m_backColour = static_cast<COLORREF>(colour);
        return true;
    }
    case 't':
        FlushText(dc);
        // Moves to the next tab cell, from -1 to 0 for the first. A new cell may choose its
        // alignment freely, so the lock is lifted.
        ++m_attr.m_tabIndex;
        m_lineStarted = true;
        m_alignLock = false;
        return CheckTabs();
    case 'T': {
        if (!LineStart(code))
            return false;
        std::vector<int> v;
        // Any number of stops is accepted; outside columns, "$T()" removes them all.
        if (!ParseNumbers(v, 0, true))
            return false;
        m_attr.m_tabStops = v;
        // Checked while the stops are still as written, in tenths of a millimetre from the left
        // edge, before scaling and the area's offset change them.
        if (!CheckTabs())
            return false;
        // To device positions: 254 at 96 pixels per inch with the area's left at 10 becomes 106.
        for (int& stop : m_attr.m_tabStops)
            stop = static_cast<int>(std::clamp<long long>(static_cast<long long>(HimetricTenthsToDevice(dc, stop)) + m_area.left,
                                                          -kMaxPosition, kMaxPosition));
        return true;
    }
    case 'K': {
        if (!LineStart(code))
            return false;
        std::vector<int> v;
        if (!ParseNumbers(v, 1, false))
            return false;
        // Column mode starts in cell 0. CheckTabs demands enough stops for the count, which also
        // keeps the loop over the columns in $k short.
        m_attr.m_columns = v[0];
        m_attr.m_tabIndex = 0;
        return CheckTabs();
    }
    case 'k': {
        FlushText(dc);
        // With a thickness, vertical lines are put between the columns: three columns get two
        // lines, at boundaries 1 and 2. Without one, column mode just ends.
        if (m_work[m_index + 1] == '(') {
            std::vector<int> v;
            if (!ParseNumbers(v, 1, false))
                return false;
            // At least one pixel, so a very thin line does not vanish when it is rounded.
            const int thickness = std::clamp(HimetricTenthsToDevice(dc, v[0]), 1, kMaxLength);
            for (int i = 1; i < m_attr.m_columns; ++i) {
                auto line = std::make_unique<CVCLine>();
                line->m_thickness = thickness;
                line->m_colour = m_attr.m_colour;
                line->m_boundary = i;
                line->Measure(dc);
                m_pending.push_back(std::move(line));
            }
            // Laid out before the column count is reset below, while the column settings the lines
            // belong to are still in force.
            LayoutLine(dc, 0, m_area);
        }
        m_attr.m_columns = 0;
        m_attr.m_tabIndex = -1;
        return true;
    }
    case 'N': {
        if (!LineStart(code))
            return false;
        std::vector<int> v;
        if (!ParseNumbers(v, 1, false))
            return false;
        // Only clamped here, not converted to device units.
        m_attr.m_lineSpacing = std::clamp(v[0], -kMaxLength, kMaxLength);
        return true;
    }
    case 'W':
    case 'w':
        if (!LineStart(code))
            return false;
        m_attr.m_wrap = code == 'W';
        return true;
    case '-': {
        if (!LineStart(code))
            return false;
        FlushText(dc);
        std::vector<int> v;
        if (!ParseNumbers(v, 1, false))
            return false;
        if (!Check(v[0] > 0, "Line thickness should be larger then 0"))
            return false;
        // The thickness is at least one pixel: 1 tenth at 96 per inch would round to 0. The
        // horizontal extent is set at the end of Format.
        auto rule = std::make_unique<CLine>();
        rule->m_thickness = std::clamp(HimetricTenthsToDevice(dc, v[0]), 1, kMaxLength);
        rule->m_colour = m_attr.m_colour;
        rule->Measure(dc);
        m_pending.push_back(std::move(rule));
        return true;
    }
    case 'n': {
        FlushText(dc);
        int extra = 0;
        // The bracket is optional; a plain $n ends the line with no extra amount.
        if (m_work[m_index + 1] == '(') {
            std::vector<int> v;
            if (!ParseNumbers(v, 1, false))
                return false;
            extra = std::clamp(v[0], -kMaxLength, kMaxLength);
        }
        LayoutLine(dc, extra, m_area);
        m_lineStarted = false;
        m_alignLock = false;
        return true;
    }
    case 'r': {
        std::vector<int> v;
        if (!ParseNumbers(v, 1, false))
            return false;
        const CString s = dc->LoadString(static_cast<UINT>(v[0]));
        if (!Check(!s.IsEmpty(), "Could not load string"))
            return false;
        // The string joins the current run as plain text, so a "$" in it is shown and not read as
        // a code. $R is the one that has its string parsed.
        m_attr.m_text += s;
        m_lineStarted = m_alignLock = true;
        return true;
    }
    case 'R': {
        FlushText(dc);
        std::vector<int> v;
        if (!ParseNumbers(v, 1, false))
            return false;
        return InsertString(dc, v[0]);
    }
    case 'x': {
        FlushText(dc);
        // Id and keying colour; further parameters are ignored.
        std::vector<std::string> items;
        if (!ParseParameters(items, 1, true))
            return false;
        std::vector<int> v;
        // An empty first parameter, as in "(,5)", fails in ParseNumber, so v[0] exists below.
        for (std::size_t i = 0; i < items.size() && i < 2; ++i) {
            int value = 0;
            if (!ParseNumber(items[i], value))
                return false;
            v.push_back(value);
        }
        auto picture = std::make_unique<CPicture>();
        picture->m_bitmapId = v[0];
        picture->m_backColour = m_attr.m_backColour;
        picture->m_alignment = m_attr.m_alignment;
        picture->m_tabIndex = m_attr.m_tabIndex;
        // For pictures the background mode says whether a colour is keyed out: 1 makes
        // CPicture::Paint leave out the pixels of m_keyColour, 2 draws all of them.
        if (v.size() >= 2) {
            picture->m_backMode = 1;
            picture->m_keyColour = static_cast<COLORREF>(v[1]);
        } else {
            picture->m_backMode = 2;
        }
        // Measure comes before the picture is queued, so one that could not be loaded ends the
        // parse and does not reach the layout.
        if (!Check(picture->Measure(dc), "Failed to load bitmap"))
            return false;
        m_pending.push_back(std::move(picture));
        m_lineStarted = m_alignLock = true;
        return true;
    }
    case 'S': {
        std::vector<std::string> items;
        if (!ParseParameters(items, 1, false))
            return false;
        const CString name(items[0]);
        // A name used again replaces the older style and is traced. Since styles outlive a Format,
        // formatting the same markup twice gets here too.
        if (m_styles.count(name))
            ZRV_Trace("Overwriting Style in ZRV_Formatter");
        CAttributes copy;
        copy.Assign(m_attr, false);
        m_styles[name] = copy;
        return true;
    }
    case 's': {
        FlushText(dc);
        std::vector<std::string> items;
        if (!ParseParameters(items, 1, false))
            return false;
        const auto it = m_styles.find(CString(items[0]));
        if (!Check(it != m_styles.end(), "Style %s does not exist", items[0].c_str()))
            return false;
        const CAttributes& style = it->second;
        if (m_lineStarted) {
            // In a started line the current alignment wins over the style's; otherwise a style
            // could get round the lock that $a checks.
            const int alignment = m_attr.m_alignment;
            m_attr.Assign(style, true);
            m_attr.m_alignment = alignment;
        } else {
            // At the start of a line the style sets the look of the line to come, its alignment
            // included; where the line stands (tab cell) and its line settings stay.
            const int tabIndex = m_attr.m_tabIndex;
            m_attr.Assign(style, true);
            m_attr.m_tabIndex = tabIndex;
        }
        // The style may have brought another alignment or tab index, so the combination with the
        // current stops is checked again.
        return CheckTabs();
    }
    default:
        return Check(false, "Format specifier $%c", code);
    }
}

// Puts a table string into the working text right after the code, so the parser reads it next,
// codes included. An unknown or empty string is an error.
bool ZRV_Formatter::InsertString(ZRV_Device* dc, int id)
{
    const CString s = dc->LoadString(static_cast<UINT>(id));
    if (!Check(!s.IsEmpty(), "Could not load string"))
        return false;
    // Ends strings that insert themselves, directly or in a circle. Only insertions still open
    // count, so strings inserted one after another do not add up.
    if (!Check(static_cast<int>(m_insertEnds.size()) < kMaxInsertDepth,
               "Inserted strings nested deeper than %d levels", kMaxInsertDepth))
        return false;
    // m_index is on the closing bracket of the parameters, so the string begins at the character
    // that is read next.
    const int at = m_index + 1;
    m_work.Insert(at, s);
    // Every insertion still being parsed encloses this one and grows with it.
    for (int& end : m_insertEnds)
        end += s.GetLength();
    // With an outer end of 15, inserting 4 characters at 12 moves it to 19 and the new end is 16.
    // A string inserted by the last code of another also counts as nested, because the outer end
    // moves before Format looks at it.
    m_insertEnds.push_back(at + s.GetLength());
    return true;
}

// Reads "(a,b,...)" after the code and leaves m_index on the closing bracket. Items keep their
// blanks: "(10, 20)" gives "10" and " 20". With atLeast, count is the minimum, otherwise the exact
// number.
bool ZRV_Formatter::ParseParameters(std::vector<std::string>& out, int count, bool atLeast)
{
    out.clear();
    const int len = m_work.GetLength();
    int pos = m_index + 1;
    // There must be room for the opening bracket and at least one more character.
    if (!Check(pos + 1 < len, "Unexpected end of text"))
        return false;
    if (!Check(m_work[pos] == '(', "Expected '(' but found '%c'", m_work[pos]))
        return false;
    ++pos;
    bool afterComma = false;
    for (;;) {
        std::string item;
        while (pos < len && IsItemChar(m_work[pos]))
            item += m_work[pos++];
        if (!Check(pos < len, "Unexpected end of text")) {
            m_index = pos - 1;
            return false;
        }
        const char ch = m_work[pos];
        if (ch == ',') {
            out.push_back(item);
            afterComma = true;
            ++pos;
            if (!Check(pos < len, "Unexpected end of text")) {
                m_index = pos - 1;
                return false;
            }
            continue;
        }
        // Moved before the checks, so the error report runs up to the character that was not
        // expected.
        m_index = pos;
        if (!Check(ch == ')', "Expected ')' but found '%c'", ch))
            return false;
        // "()" is an empty list, but "(5,)" is an error. An empty item before a comma is kept and
        // left for the caller to judge.
        if (item.empty()) {
            if (!Check(!afterComma, "Expected parameter after ','"))
                return false;
        } else {
            out.push_back(item);
        }
        break;
    }
    const int n = static_cast<int>(out.size());
    return Check(atLeast ? n >= count : n == count, "Illegal number of parameters in parameter-list");
}

// Checks the form before converting: blanks, an optional minus sign, digits, blanks. So "12 3",
// "1x" and a lone "-" are refused, where strtol alone would take the leading digits or return 0.
// The value is written only on success.
bool ZRV_Formatter::ParseNumber(const std::string& item, int& value)
{
    std::size_t i = 0;
    const std::size_t n = item.size();
    while (i < n && item[i] == ' ')
        ++i;
    if (!Check(i < n, "Empty argument string; Should be a number"))
        return false;
    if (item[i] == '-') {
        ++i;
        while (i < n && item[i] == ' ')
            ++i;
        if (!Check(i < n, "Invalid argument string %s; Should be a number", item.c_str()))
            return false;
    }
    while (i < n && std::isdigit(static_cast<unsigned char>(item[i])))
        ++i;
    while (i < n && item[i] == ' ')
        ++i;
    if (!Check(i == n, "Invalid argument string \"%s\"; Should be a number", item.c_str()))
        return false;
    // The C conversion, so "- 5" reads as 0; out-of-range values saturate.
    errno = 0;
    const long v = std::strtol(item.c_str(), nullptr, 10);
    // Where long is wider than int, the value is brought into the int range here.
    value = static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
    return true;
}

// Reads a parameter list as numbers. When it fails, out may hold the numbers before the bad one,
// so callers use it only after success.
bool ZRV_Formatter::ParseNumbers(std::vector<int>& out, int count, bool atLeast)
{
    std::vector<std::string> items;
    if (!ParseParameters(items, count, atLeast))
        return false;
    out.clear();
    for (const auto& item : items) {
        int v = 0;
        if (!ParseNumber(item, v))
            return false;
        out.push_back(v);
    }
    return true;
}

// Checks stops, columns, tab index and alignment together, because each code changes just one part
// of them. $t, $T, $K and $s call it after their change, so the layout does not meet a cell
// without a stop.
bool ZRV_Formatter::CheckTabs()
{
    const CAttributes& a = m_attr;
    const int stops = static_cast<int>(a.m_tabStops.size());
    if (!Check(a.m_columns >= 0, "Columns should be >= 0"))
        return false;
    if (stops > 0) {
        if (!Check(a.m_tabStops[0] > 0, "Tabs should be larger then zero"))
            return false;
        for (int i = 1; i < stops; ++i)
            if (!Check(a.m_tabStops[std::size_t(i)] > a.m_tabStops[std::size_t(i - 1)], "Tabs should ascending"))
                return false;
    }
    // With no tab used the index is -1, which passes even without stops; the first $t needs one
    // stop.
    if (!Check(a.m_tabIndex < stops, "Tab stop (%d) exceeded number of tabs (%d)", a.m_tabIndex, stops))
        return false;
    if (a.m_columns > 0) {
        if (!Check(a.m_tabIndex < a.m_columns, "Tab stop (%d) exceeded number of columns (%d)", a.m_tabIndex,
                   a.m_columns))
            return false;
        // One column needs one stop and each further column two more, so three need 5. Computed in
        // 64 bits, as a huge column count would overflow an int.
        const long long needed = 2LL * a.m_columns - 1;
        if (!Check(stops >= needed, "There must be at least %d tabs for %d columns; but there are only %d tabs",
                   static_cast<int>(std::min<long long>(needed, INT_MAX)), a.m_columns, stops))
            return false;
    } else if (a.m_tabIndex >= 0) {
        // Outside columns, a tab can only be combined with left alignment.
        if (!Check(a.m_alignment == ALEFT, "Can only use tabs with left-alignment; current alignment is %s",
                   AlignmentName(a.m_alignment)))
            return false;
    }
    return true;
}
