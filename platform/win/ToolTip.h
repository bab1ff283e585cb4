// The tool-tip control: texts for tools (windows, or ids within them) shown as Qt tool tips while
// the control is active. Every tool tip of the program shares one colour pair, as Qt's do.
#pragma once

#include "platform/win/Wnd.h"

#include <map>
#include <utility>

inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(std::intptr_t(-1));

class CToolTipCtrl : public CWnd
{
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* wnd, LPCTSTR text = LPSTR_TEXTCALLBACK, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id = 0);
    void Activate(BOOL activate);
    BOOL IsActive() const { return m_active; }
    void SetTipBkColor(COLORREF color);
    void SetTipTextColor(COLORREF color);
    // The control follows the mouse itself; relayed mouse messages need no handling.
    void RelayEvent(MSG*) {}
    int GetToolCount() const { return int(m_tools.size()); }
    CString GetToolText(CWnd* wnd, UINT_PTR id = 0) const;

private:
    void Apply(HWND tool) const;
    std::map<std::pair<HWND, UINT_PTR>, CString> m_tools;
    bool m_active = true;
};
