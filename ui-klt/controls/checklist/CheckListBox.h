// The check-list box: a tree of items shown as an always expanded, indented list in which every
// item has a four-state check box (0 unchecked, 1 checked, 2 partly checked, 3 disabled) drawn
// from four pictures. Clicking a check box toggles it, gives the new state to every descendant
// and derives each ancestor from its children (checked, unchecked or partly). Rows are the items
// in pre-order; every index is a pre-order position. Each click posts WM_USER+171 to the parent
// (wParam the control id, lParam the clicked row, which may lie past the last item).
//
// CKLTVizListBoxWnd is the control a dialog places (a control frame with two scroll bars); it
// holds the list window CCheckList, which holds the scrolling surface CCheckControl. Clearing or
// removing items keeps the selection pointing at a live item or clears it. Application thread only.
#pragma once

#include "ui-klt/frame/KLTControlFrame.h"

#include <memory>
#include <vector>

constexpr UINT WM_KLT_CHECKLISTBOX_CLICK = WM_USER + 171;

class CCheckList;
class CKLTVizListBoxWnd;

struct CCheckListItem
{
    CCheckListItem* parent = nullptr;
    int state = 0;
    int extent = 0;
    int textWidth = 0;
    int level = 1;
    bool selected = false;
    int data = 0;
    CString text;
    std::vector<std::unique_ptr<CCheckListItem>> children;
};

class CCheckControl : public CWnd
{
public:
    BOOL Create(const CRect& rect, CCheckList* list, UINT id, CKLTVizListBoxWnd* host);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void UpdateScrollBars();
    void OnVScrollCode(int code, int position);
    void OnHScrollCode(int code, int position);
    void UpdateParentState(CCheckListItem* item);
    void RedrawRow(int row);
    void OnResize();
    void Click(CPoint point);

    int m_selectedRow = -1;
    int m_visibleRows = 0;
    int m_topRow = 0;
    int m_hOffset = 0;
    bool m_selectionEnabled = true;
    CCheckListItem* m_selected = nullptr;
    int m_textOffset = -2;

private:
    void Paint(CDC* dc);
    void DrawRow(CDC* dc, CCheckListItem* item, int visibleRow);
    int ClientWidth();
    int MaxTop();

    CCheckList* m_list = nullptr;
    CKLTVizListBoxWnd* m_host = nullptr;
};

class CCheckList : public CWnd
{
public:
    CCheckList();
    ~CCheckList() override;

    BOOL Create(const CRect& rect, CKLTVizListBoxWnd* host, UINT id);
    BOOL LoadBitmaps(UINT checked, UINT unchecked, UINT middle, UINT disabled);
    CCheckListItem* AddItem(const char* text, CCheckListItem* parent, int state, int data);
    int RemoveItem(int index);
    void ResetContent();
    int GetChildCount(CCheckListItem* item);
    CCheckListItem* GetItem(int index);
    CCheckListItem* FindItemByData(int data);
    int GetItemData(int index);
    int SetItemData(int index, int data);
    int GetItemText(int index, CString& out);
    int GetItemTextLength(int index);
    int GetCheck(int index);
    int SetCheck(int index, int state);
    int GetCurSel();
    int SetCurSel(int index);
    int EnableSelection(bool enable);
    int GetTopIndex();
    int SetTopIndex(int index);
    void SetTextOffset(int pixels);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Pre-order position of an item, -1 when it is not in the list.
    int IndexOf(const CCheckListItem* item);
    CCheckControl* Surface() { return m_inner.get(); }
    CBitmap* StateBitmap(int state);
    void RecomputeWidth();

    int m_rowHeight = 0;
    int m_maxItemWidth = 0;
    int m_itemCount = 0;
    int m_checkCellWidth = 0;
    int m_checkCellHeight = 0;
    std::vector<std::unique_ptr<CCheckListItem>> m_items;
    CKLTVizListBoxWnd* m_host = nullptr;

private:
    int TextWidth(const CString& text);
    std::unique_ptr<CBitmap> m_bitmaps[4]; // checked, unchecked, middle, disabled
    std::unique_ptr<CCheckControl> m_inner;
};

class CKLTVizListBoxWnd : public CKLTControlFrame
{
public:
    CKLTVizListBoxWnd();
    ~CKLTVizListBoxWnd() override;

    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    BOOL LoadBitmaps(UINT checked, UINT unchecked, UINT middle, UINT disabled);
    BOOL ShowScrollBar(BOOL horizontal, BOOL show) override;
    LRESULT OnScrollSliderMoved(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollPrevPage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollNextPage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollPrevLine(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollNextLine(WPARAM wParam, LPARAM lParam) override;

    CCheckList& List() { return m_list; }
    CCheckListItem* AddItem(const char* text, CCheckListItem* parent, int state, int data)
    {
        return m_list.AddItem(text, parent, state, data);
    }
    int RemoveItem(int index) { return m_list.RemoveItem(index); }
    void ResetContent() { m_list.ResetContent(); }
    int GetChildCount(CCheckListItem* item) { return m_list.GetChildCount(item); }
    CCheckListItem* GetItem(int index) { return m_list.GetItem(index); }
    int GetCheck(int index) { return m_list.GetCheck(index); }
    int SetCheck(int index, int state) { return m_list.SetCheck(index, state); }
    int GetCurSel() { return m_list.GetCurSel(); }
    int SetCurSel(int index) { return m_list.SetCurSel(index); }
    int GetTopIndex() { return m_list.GetTopIndex(); }
    int SetTopIndex(int index) { return m_list.SetTopIndex(index); }

private:
    void Scroll(WPARAM bar, int code, int position);
    CCheckList m_list;
};
