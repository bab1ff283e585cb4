/*
 * Ties a Qt scroll bar to a native window so that Win32 code can drive it and hear from it. Qt's
 * signals are connected in the constructor and funnel through Notify, which sends them
 * synchronously to the parent window. Create and AttachToPlaceholder record the placement mode
 * before they call the base class, and FilterStyles reads it to decide whether the style sets the
 * direction. Style stripping can be reached from FilterStyles and from SetOrientation, so a shared
 * flag keeps it to one pass.
 */
#include "ui-klt/scrollbar/KLTScrollBar.h"

#include "ui-klt/core/KLTUtil.h"

#include <QKeyEvent>

namespace {
// Border styles a bar never carries: WS_BORDER, WS_DLGFRAME, WS_VSCROLL, WS_HSCROLL, WS_THICKFRAME
// and the edge, right-to-left and help extended styles.
constexpr DWORD kStyleKeep = 0xFF0BFFFF;
constexpr DWORD kExStyleKeep = 0xFFBDF8FF;
constexpr DWORD SBS_VERT = 0x1;
} // namespace

CKLTScrollBar::CKLTScrollBar(CWnd* owner) : CKLTQTControl(), QScrollBar(nullptr)
{
    SetOwner(owner);
    CreateWidgetWindow();
    connect(this, &QAbstractSlider::sliderMoved, this,
            [this](int pos) { Notify(WM_KLT_SCROLL_SLIDERMOVED, LPARAM(pos)); });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { Notify(WM_KLT_SCROLL_SLIDERPRESSED, 0); });
    connect(this, &QAbstractSlider::valueChanged, this,
            [this](int value) { Notify(WM_KLT_SCROLL_VALUECHANGED, LPARAM(value)); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { Notify(WM_KLT_SCROLL_SLIDERRELEASED, 0); });
    // Qt reports arrow and groove clicks (and keys) as actions, emitted before it applies its
    // own step: the parent hears of them first and may set the position itself.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderPageStepSub: Notify(WM_KLT_SCROLL_PREVPAGE, 0); break;
        case QAbstractSlider::SliderPageStepAdd: Notify(WM_KLT_SCROLL_NEXTPAGE, 0); break;
        case QAbstractSlider::SliderSingleStepSub: Notify(WM_KLT_SCROLL_PREVLINE, 0); break;
        case QAbstractSlider::SliderSingleStepAdd: Notify(WM_KLT_SCROLL_NEXTLINE, 0); break;
        default: break;
        }
    });
}

// The connections go first, so that no signal raised while the window is torn down reaches Notify.
CKLTScrollBar::~CKLTScrollBar()
{
    disconnect(this, nullptr, this, nullptr);
    DestroyWidgetWindow();
}

// SendMessage returns only after the parent has handled the message, so parent code runs inside
// the Qt signal. Without a window or a parent the notification is traced and dropped.
void CKLTScrollBar::Notify(UINT message, LPARAM lParam)
{
    if (!m_hWnd) {
        KLTTrace("");
        return;
    }
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) {
        KLTTrace("");
        return;
    }
    ::SendMessage(parent, message, WPARAM(GetDlgCtrlID()), lParam);
}

// Equal bounds are accepted. Qt pulls the current value into the new range, so this call can
// itself send a value-changed message: at value 80, SetRange(0, 50) reports 50.
BOOL CKLTScrollBar::SetRange(int min, int max)
{
    if (max < min)
        return FALSE;
    setRange(min, max);
    Refresh();
    return TRUE;
}

BOOL CKLTScrollBar::SetPos(int pos)
{
    if (pos < minimum() || pos > maximum())
        return FALSE;
    // valueChanged fires inside this call, but only for a new value, so a parent that sets the
    // same position again from its handler starts no loop.
    setValue(pos);
    Refresh();
    return TRUE;
}

int CKLTScrollBar::GetPos() { return value(); }
void CKLTScrollBar::SetLineStep(int step) { setSingleStep(step); }
void CKLTScrollBar::SetPageStep(int step) { setPageStep(step); }
BOOL CKLTScrollBar::IsHorizontal() { return orientation() == Qt::Horizontal ? TRUE : FALSE; }

void CKLTScrollBar::StripStyles()
{
    if (m_bStylesStripped || !m_hWnd)
        return;
    // The masks hold the bits to keep: 0x50800000, a visible child with a border, becomes
    // 0x50000000.
    const DWORD style = GetStyle() & kStyleKeep;
    const DWORD exStyle = GetExStyle() & kExStyleKeep;
    SetStyles(style, exStyle);
    m_bStylesStripped = TRUE;
}

// The breadth is the side across the bar: a rectangle 16 wide and 200 high gives 16 when vertical
// and 200 when horizontal. An unknown code leaves orientation and breadth alone, yet the styles
// are still stripped and an existing window is shown.
void CKLTScrollBar::SetOrientation(int code)
{
    if (code == 0) {
        setOrientation(Qt::Vertical);
        m_breadth = m_rect.Width();
    } else if (code == 1) {
        setOrientation(Qt::Horizontal);
        m_breadth = m_rect.Height();
    } else {
        KLTTrace("");
    }
    StripStyles();
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_SHOW);
}

void CKLTScrollBar::SetRect(int left, int top, int right, int bottom)
{
    m_rect = CRect(left, top, right, bottom);
    m_breadth = IsHorizontal() ? m_rect.Height() : m_rect.Width();
    MoveWindow(m_rect);
}

BOOL CKLTScrollBar::Create(UINT id, const RECT& rect, CWnd* parent)
{
    m_rect = CRect(&rect);
    m_placementMode = 0;
    return CKLTQTControl::Create(id, rect, parent);
}

BOOL CKLTScrollBar::AttachToPlaceholder(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(int(id)) : nullptr;
    if (item) {
        // Measured before the placeholder is replaced, and turned from screen into parent client
        // coordinates, the form MoveWindow takes for a child.
        item->GetWindowRect(&m_rect);
        parent->ScreenToClient(&m_rect);
    }
    m_placementMode = 1;
    return ReplacePlaceholder(id, parent, "ScrollBar");
}

BOOL CKLTScrollBar::FilterStyles(DWORD& style, DWORD& exStyle)
{
    if (m_rect.left == 0 && m_rect.top == 0 && m_rect.right == 0 && m_rect.bottom == 0)
        KLTTrace("");
    BOOL result = TRUE;
    // Only a bar over a placeholder takes its direction from the style. SBS_HORZ is 0, so a clear
    // SBS_VERT bit means horizontal.
    if (m_placementMode == 1)
        SetOrientation((style & SBS_VERT) ? 0 : 1);
    if (!m_bStylesStripped) {
        style &= kStyleKeep;
        exStyle &= kExStyleKeep;
        result = SetStyles(style, exStyle);
        m_bStylesStripped = TRUE;
    }
    return result;
}

void CKLTScrollBar::FillBarGroup(QPalette::ColorGroup group, const std::vector<QColor>& v)
{
    auto set = [&](QPalette::ColorRole role, std::size_t index) {
        // A short colour list is allowed: with 8 entries, indexes 8 to 12 are passed over and
        // those roles keep their colours.
        if (index < v.size())
            m_palette.setColor(group, role, v[index]);
    };
    set(QPalette::Base, 0);
    set(QPalette::Window, 0);
    set(QPalette::WindowText, 1);
    set(QPalette::Text, 1);
    set(QPalette::Highlight, 11);
    set(QPalette::HighlightedText, 12);
    set(QPalette::Light, 6);
    set(QPalette::Midlight, 7);
    set(QPalette::Dark, 8);
    set(QPalette::Mid, 1);
    set(QPalette::Shadow, 10);
    set(QPalette::Button, 0);
    set(QPalette::ButtonText, 1);
}

void CKLTScrollBar::BuildActiveGroup(const std::vector<QColor>& v) { FillBarGroup(QPalette::Active, v); }
void CKLTScrollBar::BuildInactiveGroup(const std::vector<QColor>& v) { FillBarGroup(QPalette::Inactive, v); }

void CKLTScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys along the bar step a line, Page Up and Page Down a page; arrows across the bar
    // and other keys do nothing here.
    const bool horizontal = IsHorizontal() != FALSE;
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left: action = horizontal ? SliderSingleStepSub : SliderNoAction; break;
    case Qt::Key_Right: action = horizontal ? SliderSingleStepAdd : SliderNoAction; break;
    case Qt::Key_Up: action = horizontal ? SliderNoAction : SliderSingleStepSub; break;
    case Qt::Key_Down: action = horizontal ? SliderNoAction : SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    default: break;
    }
    if (action == SliderNoAction) {
        event->ignore();
        return;
    }
    triggerAction(action);
    event->accept();
}
