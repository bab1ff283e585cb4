/*
 * Draws rows of tabs inside an owner-drawn button and turns clicks and arrow keys into selection
 * messages for the parent. Changes to the tabs end in Refresh, where RecalcLayout stores a
 * rectangle in each Tab; DrawItem and HitTest both work from those rectangles and
 * m_unselectedOffset, so the layout has to be current before either runs. OnWndMsg hands input to
 * the handlers, which pass the tab they settle on to Choose. The selected tab, the pressed tab and
 * the last tip are kept as indexes into m_tabs, so code that adds or removes tabs must look after
 * them.
 */
#include "ui-klt/controls/tabs/KLTTabControl.h"

#include "platform/gdi/DC.h"
#include "platform/win/PaintDC.h"
#include "ui-klt/control/KLTDraw.h"
#include "ui-klt/core/KLTUtil.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr DWORD kOwnerDrawChild = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;                // 0x5000000B
constexpr DWORD kOwnerDrawTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW; // 0x5001000B

// The casts to short keep the sign: a low word of 0xFFFF becomes -1, not 65535, which matters when
// the mouse is left of or above the client area.
CPoint PointOf(LPARAM lParam) { return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))); }

} // namespace

CKLTTabControl::CKLTTabControl() : CKLTControl(this)
{
    m_ambientBackColor = 0x9C6435;
    m_ambientForeColor = 0xFEE7DE;
    // DrawItem reads these by index through GetColor: 0 and 1 are the dark and light edge lines, 2
    // and 3 the disabled and selected captions, 4, 5 and 6 the bodies of unselected, disabled and
    // selected tabs.
    SetColorTable({0xCA846A, 0xF1D1C6, 0xFEBDA4, 0xFEE7DE, 0x9C6435, 0x9C6435, 0x9C6435});
    SetUpPictures();
}

CKLTTabControl::~CKLTTabControl() = default;

// ---- window ----

BOOL CKLTTabControl::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    return CWnd::Create("BUTTON", "KLTTabControl", kOwnerDrawChild, rect, parent, id);
}

// The extra styles and the focus policy depend on a live window, not on the result, which is
// handed back as ReplacePlaceholder gave it. The existing style bits are kept and the owner-draw
// ones added.
BOOL CKLTTabControl::AttachToPlaceholder(UINT id, CWnd* parent)
{
    const BOOL result = ReplacePlaceholder(id, parent, "SysTabControl32");
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        SetStyles(GetStyle() | kOwnerDrawTabStop, GetExStyle());
        // Strong focus lets the widget take focus by Tab key as well as by click; without focus
        // the arrow keys would not reach OnKeyDown.
        if (QWidget* widget = CWnd::GetWidget())
            widget->setFocusPolicy(Qt::StrongFocus);
    }
    return result;
}

void CKLTTabControl::PreSubclassWindow()
{
    // Qt reports moves with no button held only while mouse tracking is on, and OnMouseMove needs
    // those to show tips on hover.
    if (QWidget* widget = CWnd::GetWidget())
        widget->setMouseTracking(true);
    // The constructor registered the default ids; DoPropExchange may have replaced them since
    // without registering the new ones.
    SetUpPictures();
}

void CKLTTabControl::RegisterPicture(int id, BOOL region)
{
    if (!AddBitmap(id))
        KLTTrace("");
    if (region)
        BuildBitmapRegion(id, TRUE);
}

void CKLTTabControl::SetUpPictures()
{
    // The keying colour is set before RegisterPicture builds the regions. Only the two enabled
    // pictures get regions, because HitTest uses those for tabs in every state.
    SetBitmapKeyingColor(m_leftEnabled, GetKeyingColor());
    SetBitmapKeyingColor(m_rightEnabled, GetKeyingColor());
    RegisterPicture(m_leftEnabled, TRUE);
    RegisterPicture(m_rightEnabled, TRUE);
    RegisterPicture(m_leftSelected, FALSE);
    RegisterPicture(m_rightSelected, FALSE);
    RegisterPicture(m_leftDisabled, FALSE);
    RegisterPicture(m_rightDisabled, FALSE);
}

void CKLTTabControl::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    auto exchange = [px](const char* name, int& value) {
        // PX_Long works on a long, so the value goes through a temporary. The current member value
        // is passed as the default, so a property missing from the stored set keeps it.
        long v = value;
        if (!PX_Long(px, name, v, value))
            KLTTrace("");
        value = int(v);
    };
    exchange("PictureTabLeftSideEnabled", m_leftEnabled);
    exchange("PictureTabLeftSideSelected", m_leftSelected);
    exchange("PictureTabLeftSideDisabled", m_leftDisabled);
    exchange("PictureTabRightSideEnabled", m_rightEnabled);
    exchange("PictureTabRightSideSelected", m_rightSelected);
    exchange("PictureTabRightSideDisabled", m_rightDisabled);
    exchange("TabSpacing", m_tabSpacing);
    exchange("TextSpacing", m_textSpacing);
    exchange("DistanceBetweenRows", m_rowDistance);
}

void CKLTTabControl::Refresh()
{
    // Setters may run before the window exists; then only the base class is refreshed. With a
    // window, the layout must come before the repaint, since DrawItem reads the rectangles it
    // stores.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        RecalcLayout();
        Invalidate(FALSE);
        UpdateWindow();
    }
    CKLTControl::Refresh();
}

void CKLTTabControl::SetToolTip(const char*) {}

// ---- tabs ----

int CKLTTabControl::FindData(LPARAM data) const
{
    // The first match wins, so a later tab with the same data cannot be reached by value. The
    // value -1 is best not used as item data: SelectItem, SetItemState and InsertItem's before
    // argument give it a meaning of their own.
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].data == data)
            return int(i);
    return -1;
}

BOOL CKLTTabControl::InsertItem(LPARAM data, const char* caption, int textWidth, LPARAM before)
{
    Tab tab;
    tab.data = data;
    tab.caption = caption ? caption : "";
    tab.textWidth = textWidth;
    // A duplicate is traced but still inserted.
    for (const Tab& t : m_tabs)
        if (t.data == data)
            KLTTrace("\"Item data already exists\"");
    BOOL inserted = FALSE;
    if (before == -1) {
        m_tabs.push_back(tab);
        inserted = TRUE;
    } else if (const int at = FindData(before); at >= 0) {
        // Inserting at the selected index also pushes the selected tab right: with tab 1 selected,
        // an insert at 1 makes the selection 2.
        m_tabs.insert(m_tabs.begin() + at, tab);
        // The selected tab keeps its selection.
        if (m_selected >= at)
            ++m_selected;
        inserted = TRUE;
    }
    Refresh();
    return inserted;
}

// The parent gets no selection message, even when the selected tab is the one deleted. With tab 3
// selected, deleting tab 1 makes the selection 2.
BOOL CKLTTabControl::DeleteItem(LPARAM data)
{
    const int at = FindData(data);
    if (at >= 0) {
        m_tabs.erase(m_tabs.begin() + at);
        // The selection stays on its tab, or goes when its tab went.
        if (m_selected == at)
            m_selected = -1;
        else if (m_selected > at)
            --m_selected;
        if (m_pressedTab >= int(m_tabs.size()))
            m_pressedTab = -1;
        // Later tabs have moved down one index, so the remembered one may now mean another tab;
        // forgetting it lets the next hover set its tip.
        m_lastTipTab = -1;
    }
    Refresh();
    return at >= 0;
}

BOOL CKLTTabControl::DeleteAllItems()
{
    m_tabs.clear();
    m_selected = -1;
    m_pressedTab = -1;
    m_lastTipTab = -1;
    Refresh();
    return TRUE;
}

BOOL CKLTTabControl::SetItemText(LPARAM data, const char* caption, int textWidth)
{
    const int at = FindData(data);
    if (at >= 0) {
        // Text and width are replaced together, so pass -1 again to keep using the measured width.
        // A null caption becomes an empty one.
        m_tabs[size_t(at)].caption = caption ? caption : "";
        m_tabs[size_t(at)].textWidth = textWidth;
    }
    Refresh();
    return at >= 0;
}

BOOL CKLTTabControl::SetItemState(LPARAM data, int value)
{
    // With data -1 the loop marks each tab and does not stop early; on an empty control the answer
    // is still FALSE.
    BOOL found = FALSE;
    for (Tab& t : m_tabs)
        if (data == -1 || t.data == data) {
            t.state = value;
            found = TRUE;
            if (data != -1)
                break;
        }
    Refresh();
    return found;
}

BOOL CKLTTabControl::SelectItem(LPARAM data)
{
    // Unknown item data leaves the present selection alone and returns FALSE; clearing with -1
    // succeeds even when nothing was selected.
    BOOL answer = TRUE;
    if (data == -1) {
        m_selected = -1;
    } else if (const int at = FindData(data); at >= 0) {
        m_selected = at;
    } else {
        answer = FALSE;
    }
    Refresh();
    return answer;
}

LPARAM CKLTTabControl::GetItemData(int index) const
{
    // The 0 returned for a bad index can also be a real tab's data, so callers should check the
    // index against GetItemCount.
    if (index < 0 || index >= int(m_tabs.size())) {
        KLTTrace("");
        return 0;
    }
    return m_tabs[size_t(index)].data;
}

const CKLTTabControl::Tab* CKLTTabControl::GetTab(int index) const
{
    // The pointer leads into the vector: inserting or deleting tabs can leave it dangling, so it
    // should not be kept.
    return index >= 0 && index < int(m_tabs.size()) ? &m_tabs[size_t(index)] : nullptr;
}

void CKLTTabControl::SetTabToolTips(const std::vector<CString>& tips)
{
    // Tips are matched to tabs by index, not by item data. The list may be shorter than the row,
    // as OnMouseMove checks its size.
    m_tips = tips;
    Refresh();
}

// ---- properties ----

#define KLT_TAB_PICTURE_SETTER(Name, member, region)                                                                   \
    void CKLTTabControl::Set##Name(int id)                                                                             \
    {                                                                                                                  \
        member = id;                                                                                                   \
        RegisterPicture(id, region);                                                                                   \
        Refresh();                                                                                                     \
    }
// The third argument asks for a hit region, needed just for the enabled pair that HitTest
// consults.
KLT_TAB_PICTURE_SETTER(PictureTabLeftSideEnabled, m_leftEnabled, TRUE)
KLT_TAB_PICTURE_SETTER(PictureTabLeftSideSelected, m_leftSelected, FALSE)
KLT_TAB_PICTURE_SETTER(PictureTabLeftSideDisabled, m_leftDisabled, FALSE)
KLT_TAB_PICTURE_SETTER(PictureTabRightSideEnabled, m_rightEnabled, TRUE)
KLT_TAB_PICTURE_SETTER(PictureTabRightSideSelected, m_rightSelected, FALSE)
KLT_TAB_PICTURE_SETTER(PictureTabRightSideDisabled, m_rightDisabled, FALSE)
#undef KLT_TAB_PICTURE_SETTER

void CKLTTabControl::SetTabSpacing(int pixels)
{
    m_tabSpacing = pixels;
    Refresh();
}

void CKLTTabControl::SetTextSpacing(int pixels)
{
    m_textSpacing = pixels;
    Refresh();
}

void CKLTTabControl::SetDistanceBetweenRows(int pixels)
{
    m_rowDistance = pixels;
    Refresh();
}

// ---- layout and drawing ----

void CKLTTabControl::RecalcLayout()
{
    CClientDC dc(this);
    LOGFONT lf;
    CFont font;
    font.CreateFontIndirect(GetLogFont(&lf));
    // Captions are measured in the font DrawItem draws with; a different one here would give
    // widths that do not fit the text.
    CFont* oldFont = dc.SelectObject(&font);
    CRect client;
    CKLTControl::GetClientRect(&client);
    CSize enabled, selected;
    GetBitmapSize(m_leftEnabled, &enabled);
    GetBitmapSize(m_leftSelected, &selected);
    // How far unselected tabs sit below the selected one. With an enabled picture 20 high and a
    // selected one 24, the offset is 4; it is 0 when the enabled picture is as high or higher.
    m_unselectedOffset = enabled.cy < selected.cy ? selected.cy - enabled.cy : 0;
    int x = client.left;
    int y = client.top;
    for (Tab& tab : m_tabs) {
        const CSize extent = dc.GetTextExtent(tab.caption);
        const int textWidth = tab.textWidth == -1 ? extent.cx : tab.textWidth;
        // Both sides are counted with the selected picture's width, so selecting a tab does not
        // shift its neighbours. Text 40, picture 6 and text spacing 3 give 40 + 12 + 6 = 58.
        const int width = textWidth + 2 * selected.cx + 2 * m_textSpacing;
        // A tab that would exactly reach the right edge also wraps: at x 142 with width 58 and a
        // right edge of 200 it starts the next row. With pictures 24 high and a row distance of 2,
        // that row is 26 lower.
        if (x + width >= client.right) {
            x = client.left;
            y += selected.cy + m_rowDistance;
        }
        tab.rect = CRect(x, y, x + width, y + selected.cy);
        tab.pictureSize = selected;
        tab.captionSize = CSize(textWidth, extent.cy);
        x = tab.rect.right + m_tabSpacing;
    }
    // The font is a local object and must be out of the device context before it is destroyed.
    dc.SelectObject(oldFont);
}

BOOL CKLTTabControl::HitTest(int index, CPoint point)
{
    const Tab& tab = m_tabs[size_t(index)];
    const BOOL enabled = GetEnabled();
    // Same rule as in DrawItem: only the selected tab of an enabled control is raised, so the
    // clickable body matches the painted one.
    const int top = (enabled && index == m_selected) ? tab.rect.top : tab.rect.top + m_unselectedOffset;
    const CRect body(tab.rect.left + tab.pictureSize.cx, top, tab.rect.right - tab.pictureSize.cx, tab.rect.bottom);
    if (body.PtInRect(point))
        return TRUE;
    // The regions are moved by the tab's distance from the first tab, so m_tabs must not be empty;
    // TabAt ensures that by calling only for existing indexes.
    const CPoint origin = m_tabs.front().rect.TopLeft();
    const int dx = tab.rect.left - origin.x;
    const int dy = tab.rect.top - origin.y + m_unselectedOffset;
    CRgn left, right;
    // When no region is available this side is skipped and the tab answers to its body and the
    // other side.
    if (GetBitmapRegion(m_leftEnabled, &left) != 0) {
        left.OffsetRgn(dx, dy);
        if (left.PtInRegion(point))
            return TRUE;
    }
    if (GetBitmapRegion(m_rightEnabled, &right) != 0) {
        right.OffsetRgn(body.right - origin.x, dy);
        if (right.PtInRegion(point))
            return TRUE;
    }
    return FALSE;
}

int CKLTTabControl::TabAt(CPoint point)
{
    // Where neighbouring tabs overlap, the lower index wins.
    for (int i = 0; i < int(m_tabs.size()); ++i)
        if (HitTest(i, point))
            return i;
    return -1;
}

void CKLTTabControl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = dis ? CDC::FromHandle(dis->hDC) : nullptr;
    if (!dc) {
        KLTTrace("");
        return;
    }
    CRect client;
    CKLTControl::GetClientRect(&client);
    // Everything is painted into a memory bitmap and copied to the screen in one go, so no
    // half-drawn state shows.
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height()))
        KLTTrace("");
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    const COLORREF back = GetColor(-1);
    memory.FillSolidRect(&client, back);
    LOGFONT lf;
    CFont font;
    font.CreateFontIndirect(GetLogFont(&lf));
    CFont* oldFont = memory.SelectObject(&font);
    memory.SetBkMode(TRANSPARENT);

    const BOOL enabled = GetEnabled();
    const COLORREF key = GetKeyingColor();
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        const Tab& tab = m_tabs[size_t(i)];
        COLORREF body, caption;
        int left, right, offset;
        // Selected colours and pictures need an enabled control; in a disabled one the selected
        // tab is drawn lowered like the rest.
        if (enabled && i == m_selected) {
            body = GetColor(6), caption = GetColor(3), left = m_leftSelected, right = m_rightSelected, offset = 0;
        } else if (enabled) {
            body = GetColor(4), caption = GetColor(-2), left = m_leftEnabled, right = m_rightEnabled,
            offset = m_unselectedOffset;
        } else {
            body = GetColor(5), caption = GetColor(2), left = m_leftDisabled, right = m_rightDisabled,
            offset = m_unselectedOffset;
        }
        CSize size;
        GetBitmapSize(left, &size);
        const int top = tab.rect.top + offset;
        if (CBitmap* picture = GetBitmap(left))
            DrawTransparentBitmap(&memory, tab.rect.left, top, size.cx, std::max(0, size.cy - offset), HBITMAP(picture->m_hObject),
                                  0, 0, &key, nullptr, nullptr, nullptr, FALSE);
        CSize rightSize;
        GetBitmapSize(right, &rightSize);
        if (CBitmap* picture = GetBitmap(right))
            DrawTransparentBitmap(&memory, tab.rect.right - rightSize.cx, top, rightSize.cx, std::max(0, rightSize.cy - offset),
                                  HBITMAP(picture->m_hObject), 0, 0, &key, nullptr, nullptr, nullptr, FALSE);
        const CRect bodyRect(tab.rect.left + tab.pictureSize.cx, top, tab.rect.right - tab.pictureSize.cx, tab.rect.bottom);
        memory.FillSolidRect(&bodyRect, body);
        CRect textRect = tab.rect;
        // The caption area starts 2 pixels below the visible top, so the text of an unselected tab
        // moves down with it.
        textRect.top += 2 + offset;
        memory.SetTextColor(caption);
        DrawTextLines(tab.caption, &memory, textRect, 1, 1, TRUE, FALSE, TRUE, caption);
    }

    int itemAction = dis ? int(dis->itemAction) : int(ODA_DRAWENTIRE);
    const bool focused = dis && (dis->itemState & ODS_FOCUS) != 0;
    // A focus state that differs from the last paint is treated as a focus change, whatever action
    // the system reported. m_hadFocus is therefore updated on each paint.
    if (focused != m_hadFocus)
        itemAction = int(ODA_FOCUS);
    m_hadFocus = focused;
    if (enabled && m_selected >= 0 && m_selected < int(m_tabs.size()) && ShouldShowFocus(itemAction, m_clicking)) {
        const Tab& tab = m_tabs[size_t(m_selected)];
        const CPoint centre = tab.rect.CenterPoint();
        // The focus mark is centred on the tab and sized by the caption: a 40 wide caption centred
        // at 100 gives 80 to 120, then 79 to 122 after the margins below.
        CRect mark(centre.x - tab.captionSize.cx / 2, centre.y - tab.captionSize.cy / 2,
                   centre.x + tab.captionSize.cx / 2, centre.y + tab.captionSize.cy / 2);
        mark.left -= 1;
        mark.right += 2;
        mark.bottom += 2;
        mark.top += 1;
        DrawDottedRect(&memory, mark, TRUE, GetColor(-2));
    }

    // Tab tops and the row baselines: a dark line and a light one below it.
    for (int pass = 0; pass < 2; ++pass) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, GetColor(pass));
        CPen* oldPen = memory.SelectObject(&pen);
        for (int i = 0; i < int(m_tabs.size()); ++i) {
            const Tab& tab = m_tabs[size_t(i)];
            const int top = (enabled && i == m_selected ? tab.rect.top : tab.rect.top + m_unselectedOffset) + pass;
            memory.MoveTo(tab.rect.left + tab.pictureSize.cx, top);
            memory.LineTo(tab.rect.right - tab.pictureSize.cx, top);
            memory.MoveTo(tab.rect.left, tab.rect.bottom - 1 + pass);
            // The baseline runs on to the client's right edge, so it also covers the space after
            // the last tab of a row.
            memory.LineTo(client.right, tab.rect.bottom - 1 + pass);
        }
        memory.SelectObject(oldPen);
    }
    // The selected tab opens towards the page.
    if (m_selected >= 0 && m_selected < int(m_tabs.size())) {
        const Tab& tab = m_tabs[size_t(m_selected)];
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, back);
        CPen* oldPen = memory.SelectObject(&pen);
        // Painted in the background colour over both baselines, so this must come after the passes
        // above. The upper line is opened one pixel less at each end.
        memory.MoveTo(tab.rect.left + 1, tab.rect.bottom);
        memory.LineTo(tab.rect.right - 1, tab.rect.bottom);
        memory.MoveTo(tab.rect.left + 2, tab.rect.bottom - 1);
        memory.LineTo(tab.rect.right - 2, tab.rect.bottom - 1);
        memory.SelectObject(oldPen);
    }
    dc->BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The font and bitmap are destroyed before the memory context, so the old objects go back in
    // first; a GDI object should not be deleted while still selected.
    memory.SelectObject(oldFont);
    memory.SelectObject(oldBitmap);
}

// ---- input ----

void CKLTTabControl::Choose(int index)
{
    // The index must be valid. The new selection is stored and painted before the parent hears of
    // it, so its handler already sees it in GetCurSel. SendMessage returns only after that handler
    // ran, and the handler may change the tabs, so the index should not be used afterwards.
    m_selected = index;
    Invalidate(FALSE);
    UpdateWindow();
    if (CWnd* parent = CWnd::GetParent())
        parent->SendMessage(WM_KLT_TAB_SELECT, WPARAM(GetDlgCtrlID()), m_tabs[size_t(index)].data);
    else
        KLTTrace("");
}

LRESULT CKLTTabControl::OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stays set through Choose and the default handling, so a paint or mouse move arriving
    // meanwhile knows that a click is in progress.
    m_clicking = TRUE;
    const int hit = TabAt(PointOf(lParam));
    if (hit >= 0) {
        CKLTControl::SetToolTip("");
        // Remembering the pressed tab keeps its tip from coming back while the mouse rests on it;
        // OnMouseMove clears this once the mouse is elsewhere.
        m_pressedTab = hit;
        Choose(hit);
    }
    const LRESULT r = DefWindowProc(message, wParam, lParam);
    m_clicking = FALSE;
    return r;
}

LRESULT CKLTTabControl::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    if (m_clicking) {
        CKLTControl::SetToolTip("");
    } else {
        const int hit = TabAt(PointOf(lParam));
        if (hit != m_pressedTab)
            m_pressedTab = -1;
        if (hit < 0) {
            CKLTControl::SetToolTip("");
        } else if (size_t(hit) < m_tips.size() && !m_tips[size_t(hit)].IsEmpty() && hit != m_lastTipTab &&
                   hit != m_pressedTab) {
            // Stored so that further moves over the same tab do not set the same tip again.
            m_lastTipTab = hit;
            CKLTControl::SetToolTip(m_tips[size_t(hit)].c_str());
        }
    }
    return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CKLTTabControl::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    // With nothing selected the arrow keys choose nothing. At an end the index is clamped: with
    // three tabs and tab 2 selected, Right gives min(2, 3) = 2, so no message is sent.
    if (m_selected >= 0) {
        int next = m_selected;
        if (wParam == VK_LEFT || wParam == VK_UP)
            next = std::max(0, m_selected - 1);
        else if (wParam == VK_RIGHT || wParam == VK_DOWN)
            next = std::min(int(m_tabs.size()) - 1, m_selected + 1);
        if (next != m_selected && next >= 0) {
            CKLTControl::SetToolTip("");
            Choose(next);
        }
    }
    return DefWindowProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT CKLTTabControl::OnSize(WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = DefWindowProc(WM_SIZE, wParam, lParam);
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // The control sits in the top-left corner of its parent (a tab container's page area).
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_SHOWWINDOW);
        SetUpPictures();
        // Where the rows break depends on the client width, so a new size needs a new layout.
        Refresh();
    }
    return r;
}

BOOL CKLTTabControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Done before the switch, so the tool tip also sees the mouse messages that are fully handled
    // here.
    RelayToolTipEvent(message, wParam, lParam, result);
    LRESULT r = 0;
    switch (message) {
    case WM_LBUTTONDOWN:
    // Windows sends this instead of a second button-down when clicks come fast; treating both
    // alike keeps quick clicks from being lost.
    case WM_LBUTTONDBLCLK: r = OnLButtonDown(message, wParam, lParam); break;
    case WM_MOUSEMOVE: r = OnMouseMove(wParam, lParam); break;
    case WM_KEYDOWN: r = OnKeyDown(wParam, lParam); break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Default handling goes first, then the repaint shows or removes the focus mark.
        r = DefWindowProc(message, wParam, lParam);
        Refresh();
        break;
    case WM_SIZE: r = OnSize(wParam, lParam); break;
    // Reports the background as erased, since DrawItem fills the whole client area; a separate
    // erase would flicker.
    case WM_ERASEBKGND: r = TRUE; break;
    // Without this answer a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: r = DLGC_WANTARROWS; break;
    default: return CButton::OnWndMsg(message, wParam, lParam, result);
    }
    // The caller may pass no result pointer.
    if (result)
        *result = r;
    return TRUE;
}
