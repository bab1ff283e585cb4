/*
 * Keeps a text per window and id, and gives each window's Qt widget the one that applies. A change
 * to the map or the active flag is followed by Apply, which works the tip out afresh from m_tools.
 * Colours bypass the map and go to the palette shared by all Qt tool tips.
 */
#include "platform/win/ToolTip.h"

#include <QPalette>
#include <QToolTip>
#include <QWidget>

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return CreateEx(0, "tooltips_class32", "", WS_POPUP | style, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT, UINT_PTR id)
{
    if (!wnd || !::IsWindow(wnd->m_hWnd))
        return FALSE;
    // The callback marker is no readable address, so it is compared before a CString is built.
    // Such a tool is stored with an empty text.
    m_tools[{wnd->m_hWnd, id}] = (text && text != LPSTR_TEXTCALLBACK) ? CString(text) : CString();
    Apply(wnd->m_hWnd);
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    if (!wnd)
        return;
    m_tools.erase({wnd->m_hWnd, id});
    // Another id's text on the same window may now take over.
    Apply(wnd->m_hWnd);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id)
{
    if (!wnd)
        return;
    auto it = m_tools.find({wnd->m_hWnd, id});
    if (it == m_tools.end())
        return;
    it->second = text ? text : "";
    Apply(wnd->m_hWnd);
}

void CToolTipCtrl::Activate(BOOL activate)
{
    m_active = activate != FALSE;
    for (const auto& [key, text] : m_tools)
        Apply(key.first);
}

CString CToolTipCtrl::GetToolText(CWnd* wnd, UINT_PTR id) const
{
    auto it = wnd ? m_tools.find({wnd->m_hWnd, id}) : m_tools.end();
    return it == m_tools.end() ? CString() : it->second;
}

void CToolTipCtrl::Apply(HWND tool) const
{
    QWidget* w = ::GetWindowWidget(tool);
    if (!w)
        return;
    CString text;
    // A widget has one tip, so the first non-empty text in key order wins: id 1 before id 2. While
    // inactive, the empty text clears it.
    if (m_active)
        for (const auto& [key, t] : m_tools)
            if (key.first == tool && !t.IsEmpty()) {
                text = t;
                break;
            }
    w->setToolTip(text.ToQString());
}

namespace {
void setTipColor(QPalette::ColorRole role, COLORREF color)
{
    // Starting from the current palette keeps the other colour role.
    QPalette p = QToolTip::palette();
    p.setColor(role, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    QToolTip::setPalette(p);
}
} // namespace

void CToolTipCtrl::SetTipBkColor(COLORREF color) { setTipColor(QPalette::ToolTipBase, color); }
void CToolTipCtrl::SetTipTextColor(COLORREF color) { setTipColor(QPalette::ToolTipText, color); }
