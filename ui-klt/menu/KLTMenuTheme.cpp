// The menu themes' window operations and the item routines of the flat theme.
#include "ui-klt/core/UiCharSet.h"
#include "ui-klt/control/KLTDraw.h"
#include "ui-klt/core/MenuSupport.h"
#include "ui-klt/menu/KLTMenuHook.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kSysCommandFirst = 0xF000;
constexpr UINT kSysCommandLast = 0xF150;
// Bit in a record's m_flags that makes MeasureItemFlat measure the label in bold.
constexpr UINT kBoldRecordFlag = 0x20;
constexpr int kAcceleratorGap = 15;
constexpr int kMinItemHeight = 19;
constexpr int kSeparatorHeight = 3;

// The low four bits of a system command id are used by the system itself and are masked off first:
// 0xF063 is tested as 0xF060.
bool isSystemCommand(UINT id)
{
    const UINT masked = id & ~0xFu;
    return masked >= kSysCommandFirst && masked <= kSysCommandLast;
}

// The item font: the desktop's menu font at 11 pixels, in Arial and the library's character set.
LOGFONT itemFont(bool bold)
{
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONT lf = metrics.lfMenuFont;
    // A negative height asks for the character height, without the internal leading.
    lf.lfHeight = -11;
    lf.lfCharSet = UiCharSet;
    // strncpy pads with zeros after the five letters, so the name ends there whatever face the
    // desktop font had.
    std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
    if (bold)
        lf.lfWeight = FW_BOLD;
    return lf;
}

// The same two colours blended in opposite order give the text background and the image column
// their separate shades.
COLORREF flatBackground() { return KLTBlendColors(KLT_MENU_LIGHT, KLTMenuBarColor()); }
COLORREF flatColumn() { return KLTBlendColors(KLTMenuBarColor(), KLT_MENU_LIGHT); }

// A window DC has its origin at the window's corner, so a window at (100,200)-(300,500) is painted
// as (0,0)-(200,300).
CRect windowRectAtOrigin(HWND hwnd)
{
    CRect r;
    ::GetWindowRect(hwnd, &r);
    r.MoveToXY(0, 0);
    return r;
}

// The frame of a hooked menu window: the whole window filled, a 2-pixel bevel of the frame colour.
BOOL paintMenuFrame(HWND hwnd, HDC dc, COLORREF fill, COLORREF frameColor)
{
    CDC* cdc = CDC::FromHandle(dc);
    // Without a record the answer is FALSE, and MenuWindowProc leaves the message to the window's
    // old procedure.
    if (!CKLTMenuHook::FindHookData(hwnd) || !cdc)
        return FALSE;
    const CRect r = windowRectAtOrigin(hwnd);
    cdc->FillSolidRect(&r, fill);
    CKLTDrawFrame frame(2);
    frame.Create(frameColor, r, 0, FALSE, 0, FALSE);
    frame.Draw(cdc);
    return TRUE;
}

} // namespace

// ---- item routines of the flat theme ----

void CKLTMenu::MeasureItemFlat(MEASUREITEMSTRUCT* mis, BOOL menuBarItem)
{
    auto* record = reinterpret_cast<CKLTMenuItemData*>(mis->itemData);
    if (!record)
        return;
    // A separator sets the height alone; the width stays as the caller passed it.
    if (record->m_flags & MF_SEPARATOR) {
        mis->itemHeight = kSeparatorHeight;
        return;
    }
    CFont font;
    const LOGFONT lf = itemFont(record->m_flags & kBoldRecordFlag);
    font.CreateFontIndirect(&lf);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CFont* oldFont = screen.SelectObject(&font);
    SIZE extent{0, 0};
    screen.GetTextExtentPoint32(record->m_text.c_str(), record->m_text.GetLength(), &extent);
    screen.SelectObject(oldFont);

    UINT width = UINT(extent.cx);
    // With 16-pixel images this adds 34, just what DrawItemFlat uses up beside the text: 1 pixel
    // at each edge, a column of 24 and a margin of 4 on each side of the label. Change the two
    // together.
    if (!menuBarItem)
        width += UINT(2 * m_imageWidth + 2);
    if (record->m_text.Find('\t') >= 0)
        width += kAcceleratorGap;
    mis->itemWidth = width;
    // With the default image height of 15 this gives max(19, 23) = 23; system commands are put
    // back to 19 at the end.
    mis->itemHeight = UINT(std::max(kMinItemHeight, m_imageHeight + 8));

    if (!isSystemCommand(mis->itemID))
        return;
    // A system command is as wide as the next command item (the window menu's items line up).
    const std::size_t last = m_items.empty() ? 0 : m_items.size() - 1;
    // The last record is left out because nothing follows it, and an empty list makes no pass.
    for (std::size_t i = 0; i < last; ++i) {
        if (m_items[i] != record)
            continue;
        for (std::size_t j = i + 1; j < m_items.size(); ++j) {
            CKLTMenuItemData* next = m_items[j];
            if (!next->m_command)
                continue;
            // The same structure is reused for the next item, so the caller's id and data are
            // saved and put back. The call recurses while the next command is a system command
            // too, always further down the list, so it ends. Own widths of 60, 50 and 90 in
            // sequence all come out as 90.
            const DWORD_PTR savedData = mis->itemData;
            const UINT savedId = mis->itemID;
            const UINT ownWidth = mis->itemWidth;
            mis->itemData = reinterpret_cast<DWORD_PTR>(next);
            mis->itemID = UINT(next->m_command);
            MeasureItemFlat(mis, menuBarItem);
            mis->itemData = savedData;
            mis->itemID = savedId;
            mis->itemWidth = std::max(ownWidth, mis->itemWidth);
            break;
        }
        break;
    }
    mis->itemHeight = kMinItemHeight;
}

// Paints from back to front: column and background, menu-bar shadow, selection, label, then check
// mark or system glyph. The changes to state stay local, and the objects, text colour and
// background mode set here are put back before the DC is returned.
void CKLTMenu::DrawItemFlat(DRAWITEMSTRUCT* dis, BOOL menuBarItem)
{
    CDC* dc = dis->hDC ? CDC::FromHandle(dis->hDC) : nullptr;
    if (!dc)
        return;
    auto* record = reinterpret_cast<CKLTMenuItemData*>(dis->itemData);
    UINT state = dis->itemState;

    const COLORREF L = KLT_MENU_LIGHT;
    const COLORREF B = KLTMenuBarColor();
    COLORREF G = flatBackground();
    COLORREF C = flatColumn();
    COLORREF S = KLT_MENU_SELECTION;
    const COLORREF T = KLT_MENU_TEXT;
    const COLORREF D = KLT_MENU_DISABLED_TEXT;
    // A display that cannot tell the two blends apart gets the plain colours.
    if (dc->GetNearestColor(G) == dc->GetNearestColor(C)) {
        G = L;
        C = B;
    }
    CPen outlinePen(PS_SOLID, 0, KLT_MENU_OUTLINE);
    CPen shadowPen;
    CPen* pen = &outlinePen;

    if (menuBarItem) {
        // With no popup open, a selected bar item counts as hot. It keeps the selection colour and
        // gets no shadow, whereas an item whose popup is open takes the column colour and the
        // shadow.
        if (m_openPopups == 0 && (state & ODS_SELECTED))
            state = (state & ~ODS_SELECTED) | ODS_HOTLIGHT;
        if (!(state & ODS_HOTLIGHT))
            S = C;
        G = B;
    }

    CRect item(dis->rcItem);
    item.left += 1;
    item.right -= 1;
    CRect text = item, selection = item, column = item;
    if (menuBarItem) {
        selection.right -= 2;
        selection.bottom -= 2;
    } else {
        // For an item starting at 0 with 16-pixel images the column spans 1 to 25 and the label
        // starts at 29, after the margin added below.
        column.right = item.left + m_imageWidth + 8;
        text.left = selection.left = column.right;
        dc->FillSolidRect(&column, C);
    }
    dc->FillSolidRect(&text, G);
    // The margins are taken off after the fill, so they too get the background colour.
    if (!menuBarItem) {
        text.left += 4;
        text.right -= 4;
    }
    // From here ODS_SELECTED covers hot items as well. Inactive items get it too, but the
    // selection painting below leaves them out.
    if (state & (ODS_HOTLIGHT | ODS_INACTIVE))
        state |= ODS_SELECTED;

    if (menuBarItem && (state & ODS_SELECTED) && !(state & ODS_INACTIVE)) {
        // Remembered for JoinMenuBarItem, which opens the popup's frame where it touches this
        // rectangle.
        StoreMenuBarItemRect(dis->hDC, &selection);
        if (!(state & ODS_HOTLIGHT)) {
            // The item whose popup is open casts a shadow to its right.
            shadowPen.CreatePen(PS_SOLID, 0, KLTScaleColor(128, B));
            pen = &shadowPen;
            const int height = text.Height();
            // Here i counts columns in from the right edge. Rows 0 to 3 stay in the bar colour,
            // rows 4 to 7 ramp up and the rest are even: for i = 4 the amounts are 12, 24, 36, 48
            // and then 60, for i = 1 they are 3, 6, 9, 12 and then 15. The selection painted later
            // covers the two inner columns except in the bottom two rows.
            for (int i = 1; i <= 4; ++i) {
                const int x = text.right - i;
                for (int j = 0; j < height; ++j) {
                    COLORREF c = B;
                    if (j >= 4 && j <= 7)
                        c = KLTScaleColor(3 * i * (j - 3), B);
                    else if (j >= 8)
                        c = KLTScaleColor(15 * i, B);
                    dc->SetPixel(x, text.top + j, c);
                }
            }
        }
    }

    // Returns before the selection is painted, so a separator shows no highlight. An item from 0
    // to 3 gets its line in the middle row, 1.
    if (record && (record->m_flags & MF_SEPARATOR)) {
        const int y = (text.top + text.bottom) / 2;
        CRect line(text.left, y, dis->rcItem.right + 1, y + 1);
        dc->FillSolidRect(&line, T);
        return;
    }

    if ((state & ODS_SELECTED) && !(state & ODS_INACTIVE)) {
        dc->FillSolidRect(&selection, S);
        CPen* oldPen = dc->SelectObject(pen);
        // The hollow brush makes Rectangle draw the outline alone and keep the fill just painted.
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Rectangle(&selection);
        dc->SelectObject(oldPen);
        if (oldBrush)
            dc->SelectObject(oldBrush->GetSafeHandle());
    }

    const CString& label = record ? record->m_text : CString();
    if (!label.IsEmpty()) {
        // The caption ends at the first tab and the accelerator begins after the last one, so text
        // between two tabs is not drawn. Without a tab the whole label is the caption.
        const int firstTab = label.Find('\t');
        const int lastTab = label.ReverseFind('\t');
        const CString caption = firstTab >= 0 ? label.Left(firstTab) : label;
        const CString accelerator = lastTab >= 0 ? label.Mid(lastTab + 1) : CString();
        CFont font;
        const LOGFONT lf = itemFont(state & ODS_DEFAULT);
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc->SelectObject(&font);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const bool dim = (state & ODS_GRAYED) || (menuBarItem && (state & ODS_INACTIVE));
        const COLORREF oldColor = dc->SetTextColor(dim ? D : T);
        if (menuBarItem) {
            CRect r = selection;
            dc->DrawText(caption, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else {
            CRect r = text;
            dc->DrawText(caption, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (lastTab >= 0) {
                r = text;
                dc->DrawText(accelerator, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            }
        }
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
    }

    if (menuBarItem)
        return;
    if (state & ODS_CHECKED) {
        MENUITEMINFO info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_CHECKMARKS;
        // The result is kept because info holds no usable bitmap handle when the query fails; the
        // glyph then falls back to 'b'.
        const BOOL known = ::GetMenuItemInfo(KLTMenuFromItemHandle(dis->hwndItem), dis->itemID, FALSE, &info);
        CRect box = column;
        box.DeflateRect(1, 1);
        dc->FillSolidRect(&box, KLTDarkenColorBlue((state & ODS_SELECTED) ? S : G));
        CPen* oldPen = dc->SelectObject(&outlinePen);
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Rectangle(&box);
        dc->SelectObject(oldPen);
        if (oldBrush)
            dc->SelectObject(oldBrush->GetSafeHandle());
        box.DeflateRect(1, 1);
        DrawCheckGlyph(dc, &box, known && info.hbmpChecked ? 'i' : 'b', state);
    } else if (dis->itemID >= kSysCommandFirst && dis->itemID <= kSysCommandLast) {
        DrawSystemGlyph(dc, &column, dis->itemID, state);
    }
}

void CKLTMenu::DrawSystemGlyph(CDC* dc, const RECT* rect, UINT itemId, UINT itemState)
{
    char glyph = 0;
    switch (itemId & ~0xFu) {
    case 0xF060: glyph = 'r'; break;
    case 0xF020: glyph = '0'; break;
    case 0xF030: glyph = '1'; break;
    case 0xF120: glyph = '2'; break;
    // Leaves before the text colour is touched, so ids without a glyph draw nothing and need no
    // restoring.
    default: return;
    }
    const BOOL bold = (itemState & ODS_DEFAULT) ? TRUE : FALSE;
    const COLORREF old = dc->GetTextColor();
    // Tested before the selected state, so a disabled command under the cursor stays flat.
    if (itemState & (ODS_GRAYED | ODS_INACTIVE)) {
        dc->SetTextColor(KLTBlendColors(0xBF6443, 0xE69173));
        KLTDrawMarlettGlyph(dc, rect, glyph, bold);
    } else if (itemState & ODS_SELECTED) {
        // A light copy under the glyph, one pixel down and right: the glyph looks raised.
        dc->SetTextColor(KLT_MENU_GLYPH_SHADOW);
        KLTDrawMarlettGlyph(dc, rect, glyph, bold);
        dc->SetTextColor(KLT_MENU_GLYPH);
        CRect moved(*rect);
        moved.OffsetRect(-1, -1);
        KLTDrawMarlettGlyph(dc, &moved, glyph, bold);
    } else {
        dc->SetTextColor(KLT_MENU_GLYPH);
        KLTDrawMarlettGlyph(dc, rect, glyph, bold);
    }
    dc->SetTextColor(old);
}

void CKLTMenu::DrawCheckGlyph(CDC* dc, const RECT* rect, char glyph, UINT itemState)
{
    const COLORREF old = dc->SetTextColor((itemState & (ODS_GRAYED | ODS_INACTIVE)) ? KLT_MENU_TEXT : 0x000000);
    KLTDrawMarlettGlyph(dc, rect, glyph, (itemState & ODS_DEFAULT) ? TRUE : FALSE);
    dc->SetTextColor(old);
}

// ---- window operations ----

CKLTMenuTheme::CKLTMenuTheme(int id, KLTMeasureRoutine measure, KLTDrawRoutine draw, int)
    : m_id(id), m_measure(measure), m_draw(draw)
{
}

// Works from the saved styles rather than the current ones, so a repeated call gives the same
// result. The state bit tells RestoreWindow that there are styles to put back.
BOOL CKLTMenuTheme::PrepareWindow(HWND hwnd)
{
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(hwnd);
    if (!data)
        return TRUE;
    data->m_state |= CKLTMenuHook::kStylesChanged;
    ::SetWindowLong(hwnd, GWL_STYLE, data->m_savedStyle & ~LONG_PTR(WS_BORDER));
    ::SetWindowLong(hwnd, GWL_EXSTYLE, data->m_savedExStyle & ~LONG_PTR(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
    return TRUE;
}

BOOL CKLTMenuTheme::RestoreWindow(HWND hwnd)
{
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(hwnd);
    if (!data)
        return TRUE;
    // The popup's menu is finished first, while the record still supplies its handle; the styles
    // follow.
    if (CKLTMenu* menu = CKLTMenu::FromHandleKLT(data->m_menu))
        menu->FinishPopup(::GetParent(hwnd));
    if (data->m_state & CKLTMenuHook::kStylesChanged) {
        LONG_PTR style = data->m_savedStyle;
        // A record made on the size message adds the visible bit, so writing the style back leaves
        // it set whatever the saved style held.
        if (data->m_state & CKLTMenuHook::kMadeOnSize)
            style |= WS_VISIBLE;
        ::SetLastError(0);
        ::SetWindowLong(hwnd, GWL_STYLE, style);
        // The error code is cleared before each style call, so the code read here belongs to that
        // call and not to an earlier failure.
        KLTReportLastError();
        ::SetLastError(0);
        ::SetWindowLong(hwnd, GWL_EXSTYLE, data->m_savedExStyle);
        KLTReportLastError();
    }
    return TRUE;
}

BOOL CKLTMenuTheme::PaintFrame(HWND hwnd, HDC dc) { return paintMenuFrame(hwnd, dc, KLT_MENU_LIGHT, KLT_MENU_LIGHT); }

BOOL CKLTMenuTheme::PaintBackground(HWND hwnd, HDC dc)
{
    CDC* cdc = CDC::FromHandle(dc);
    if (!cdc)
        return FALSE;
    CRect r;
    ::GetClientRect(hwnd, &r);
    // The rightmost client column is left unpainted: a client 200 wide is filled from column 0 to
    // 198. The copy in printClient stops at the same column.
    r.right -= 1;
    cdc->FillSolidRect(&r, KLT_MENU_LIGHT);
    return TRUE;
}

BOOL CKLTMenuTheme::AdjustClientRect(HWND, RECT* proposed)
{
    if (proposed) {
        proposed->top += m_topBorder;
        proposed->left += m_leftBorder;
        proposed->bottom -= m_bottomBorder;
        proposed->right -= m_rightBorder;
    }
    // FALSE lets the old procedure run as well, on the rectangle already shrunk: (0,0)-(200,300)
    // reaches it as (2,2)-(198,298).
    return FALSE;
}

BOOL CKLTMenuTheme::AdjustWindowPos(HWND, WINDOWPOS* pos)
{
    // Edits the structure in place while the change is still pending, so the system applies the
    // new values: 204 by 304 at y = 50 becomes 202 by 302 at y = 49.
    if (pos) {
        pos->cx -= 2;
        pos->cy -= 2;
        pos->y -= 1;
    }
    return TRUE;
}

BOOL CKLTMenuThemeXP::PaintFrame(HWND hwnd, HDC dc)
{
    if (!paintMenuFrame(hwnd, dc, flatBackground(), KLTMenuBarColor()))
        return FALSE;
    // Has to follow the frame, because it paints over part of it.
    JoinMenuBarItem(hwnd, dc);
    return TRUE;
}

BOOL CKLTMenuThemeXP::PaintBackground(HWND hwnd, HDC dc)
{
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(hwnd);
    // A window whose menu is not known gets the base theme's light background instead of the bar
    // colour.
    if (!data || !data->m_menu)
        return CKLTMenuTheme::PaintBackground(hwnd, dc);
    CDC* cdc = CDC::FromHandle(dc);
    if (!cdc)
        return FALSE;
    CRect r;
    ::GetClientRect(hwnd, &r);
    r.right -= 1;
    cdc->FillSolidRect(&r, KLTMenuBarColor());
    return TRUE;
}

// Fills the overlap of popup and bar item with the bar colour, so the frame line between them
// vanishes. Both rectangles must be in screen coordinates for this. A 200 by 300 popup at (100,40)
// and an item at (100,20)-(150,42) overlap in (100,40)-(150,42); shortened by a pixel at each end
// and moved back to window coordinates, that is (1,0)-(49,2).
void CKLTMenuThemeXP::JoinMenuBarItem(HWND hwnd, HDC dc)
{
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(hwnd);
    if (!data || !data->m_menu)
        return;
    CKLTMenu* menu = CKLTMenu::FromHandleKLT(data->m_menu);
    if (!menu || !menu->GetParentMenu())
        return;
    CKLTMenu* parent = CKLTMenu::FromHandleKLT(menu->GetParentMenu());
    // A submenu opened from another popup has no bar item to join and keeps its closed frame.
    if (!parent || parent->IsPopup())
        return;
    CRect r = windowRectAtOrigin(hwnd);
    r.OffsetRect(data->m_position.x, data->m_position.y);
    CRect joined;
    const CRect item = parent->GetMenuBarItemRect();
    if (!joined.IntersectRect(&r, &item) || joined.IsRectEmpty())
        return;
    // Shortened along the longer side, so the frame's corner pixels stay: a wide overlap loses its
    // left and right ends, a tall one its top and bottom.
    if (joined.Width() > joined.Height())
        joined.DeflateRect(1, 0);
    else
        joined.DeflateRect(0, 1);
    joined.OffsetRect(-data->m_position.x, -data->m_position.y);
    if (CDC* cdc = CDC::FromHandle(dc))
        cdc->FillSolidRect(&joined, KLTMenuBarColor());
}
