// CKLTTreeView: the list box with tree lines at the root and child items, in the place of a
// "SysTreeView32" placeholder. Beside the list box's notifications it tells its parent
// (SendMessage, wParam the control id):
//   WM_USER+130 the user closed an item (lParam the item)
//   WM_USER+131 the user opened an item (lParam the item)
//   WM_USER+143 the focus went to a window outside the control (lParam 0)
// The per-column indent and the selection walk cover every level. Application thread only.
#pragma once

#include "ui-klt/controls/lists/KLTListBox.h"

class CKLTTreeView : public CKLTListBox
{
    Q_OBJECT
public:
    explicit CKLTTreeView(CWnd* owner = nullptr);
    ~CKLTTreeView() override;

    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void SetIndent(int pixels, int column) override;
    LRESULT OnCollapsed(CKLTListItem* item) override;
    LRESULT OnExpanded(CKLTListItem* item) override;
    void CollectSelected(CKLTListItem* item, std::vector<CKLTListItem*>& out) override;

    // The item's number of children; for null the number of top-level items.
    virtual int GetChildCount(CKLTListItem* item);
    virtual BOOL IsExpanded(CKLTListItem* item);
    // parent null: a top-level item (CreateItem). Else under parent, directly after `after` or
    // as its first child.
    virtual CKLTListItem* CreateChildItem(CKLTListItem* parent, CKLTListItem* after);
    virtual void Expand(CKLTListItem* item, BOOL open);
    virtual CKLTListItem* GetParentItem(CKLTListItem* item);
    virtual CKLTListItem* GetChildItem(CKLTListItem* item);
    virtual CKLTListItem* GetNextSiblingItem(CKLTListItem* item);
    virtual CKLTListItem* GetChildAt(CKLTListItem* parent, int index);
    virtual BOOL SwapChildren(CKLTListItem* parent, int a, int b);
    // For every descendant of parent, in pre-order.
    virtual void PrefixChildTexts(CKLTListItem* parent, const QString& prefix, int column);
    virtual void StripChildTexts(CKLTListItem* parent, int n, int column);
};
