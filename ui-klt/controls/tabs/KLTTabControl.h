// CKLTTabControl: the in-house row of tabs, an owner-drawn button window in the place of a
// "SysTabControl32" placeholder (or created at a rectangle). Each tab is a left side picture, a
// coloured body with its centred caption and a right side picture; the selected tab is raised and
// open towards the page below; tabs that do not fit start a new row. Tabs are addressed by an
// item data value the caller chooses. When the user picks a tab (mouse, or arrow keys that stop
// at the ends) the parent gets WM_USER+90 (wParam the control id, lParam the tab's item data),
// also when the tab was already selected; SelectItem sends nothing. Deleting tabs keeps the
// selection on the same tab, or none when that tab went. Application thread only.
#pragma once

#include "platform/win/Controls.h"
#include "ui-klt/control/KLTControl.h"

#include <vector>

constexpr UINT WM_KLT_TAB_SELECT = WM_USER + 90;

class CKLTTabControl : public CButton, public CKLTControl
{
public:
    struct Tab
    {
        LPARAM data = 0;
        CString caption;
        int textWidth = -1; // -1: the caption's measured width
        int state = 1;
        CRect rect;
        CSize pictureSize;
        CSize captionSize;
    };

    CKLTTabControl();
    ~CKLTTabControl() override;

    using CKLTControl::SetFont;
    using CKLTControl::MoveWindow;
    using CKLTControl::ShowWindow;
    using CKLTControl::EnableWindow;

    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;
    // The control shows only its per-tab tips.
    void SetToolTip(const char* text) override;

    // before -1 appends; else inserts before the first tab with that item data (none: nothing).
    BOOL InsertItem(LPARAM data, const char* caption, int textWidth, LPARAM before);
    BOOL DeleteItem(LPARAM data);
    BOOL DeleteAllItems();
    BOOL SetItemText(LPARAM data, const char* caption, int textWidth);
    BOOL SetItemState(LPARAM data, int value); // data -1: every tab
    // -1 selects none.
    BOOL SelectItem(LPARAM data);
    int GetCurSel() const { return m_selected; }
    int GetItemCount() const { return int(m_tabs.size()); }
    LPARAM GetItemData(int index) const;
    void SetTabToolTips(const std::vector<CString>& tips);
    const Tab* GetTab(int index) const;

    int GetPictureTabLeftSideEnabled() const { return m_leftEnabled; }
    void SetPictureTabLeftSideEnabled(int id);
    int GetPictureTabLeftSideSelected() const { return m_leftSelected; }
    void SetPictureTabLeftSideSelected(int id);
    int GetPictureTabLeftSideDisabled() const { return m_leftDisabled; }
    void SetPictureTabLeftSideDisabled(int id);
    int GetPictureTabRightSideEnabled() const { return m_rightEnabled; }
    void SetPictureTabRightSideEnabled(int id);
    int GetPictureTabRightSideSelected() const { return m_rightSelected; }
    void SetPictureTabRightSideSelected(int id);
    int GetPictureTabRightSideDisabled() const { return m_rightDisabled; }
    void SetPictureTabRightSideDisabled(int id);
    int GetTabSpacing() const { return m_tabSpacing; }
    void SetTabSpacing(int pixels);
    int GetTextSpacing() const { return m_textSpacing; }
    void SetTextSpacing(int pixels);
    int GetDistanceBetweenRows() const { return m_rowDistance; }
    void SetDistanceBetweenRows(int pixels);

    // The tab under a client point, -1 for none.
    int TabAt(CPoint point);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void PreSubclassWindow() override;

private:
    void RecalcLayout();
    void SetUpPictures();
    void RegisterPicture(int id, BOOL region);
    BOOL HitTest(int index, CPoint point);
    int FindData(LPARAM data) const;
    void Choose(int index);
    LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);

    std::vector<Tab> m_tabs;
    std::vector<CString> m_tips;
    int m_selected = -1;
    int m_unselectedOffset = 0;
    BOOL m_clicking = FALSE;
    int m_leftEnabled = 2037;
    int m_leftSelected = 2038;
    int m_leftDisabled = 2036;
    int m_rightEnabled = 2040;
    int m_rightSelected = 2041;
    int m_rightDisabled = 2039;
    int m_tabSpacing = 0;
    int m_textSpacing = 0;
    int m_rowDistance = 2;
    int m_lastTipTab = -1;
    int m_pressedTab = -1;
    bool m_hadFocus = false;
};
