// Wrappers of the Qt-hosted list controls: the list box ("ListBox" placeholder) with navigation
// by top-level items, the position of the selection and item pictures; the report list
// ("SysListView32") with string-table column titles; the tree view ("SysTreeView32"), which only
// gets its look. Positions count the top-level items from 0.
#pragma once

#include "ui-klt/controls/lists/KLTListView.h"
#include "ui-klt/wrappers/WrapperBase.h"

class CListBoxWrapper : public CWrapperBaseTemplate<CKLTListBox>
{
public:
    // The first top-level item whose item data equals data; null for none.
    virtual CKLTListItem* FindItemByData(LPARAM data);
    virtual CKLTListItem* GetLastItem();
    // The item's position among the top-level items; -1 when it is not one of them.
    virtual int GetItemIndex(CKLTListItem* item);
    virtual int GetCurSel();
    // The item shows picture (with mask) whether open or closed. Always true.
    virtual bool SetItemBitmaps(CKLTListItem* item, CBitmap* picture, CBitmap* mask);
    // The item shown directly above the selected one; the selected item itself when it is the
    // first; null without a selection.
    virtual CKLTListItem* GetItemAboveSelection();
    void ApplyStyle() override;
};

class CListCtrlWrapper : public CWrapperBaseTemplate<CKLTListView>
{
public:
    virtual CString GetWrapperName() { return "CListCtrlWrapper"; }
    // Appends a column titled by string stringId (empty when the string is missing).
    void AddColumn(UINT stringId, int width);
    BOOL LoadText(CString& out, UINT stringId);
    CKLTListItem* GetLastItem();
    int GetItemIndex(CKLTListItem* item);
    int GetCurSel();
    void SelectItem(CKLTListItem* item, BOOL select);
    int GetSelectedCount();
    void ApplyStyle() override;
};

class CListCtrlWrapperCC : public CListCtrlWrapper
{
public:
    CString GetWrapperName() override { return "CListCtrlWrapperCC"; }
    void ApplyStyle() override;
};

class CTreeCtrlWrapper : public CWrapperBaseTemplate<CKLTTreeView>
{
public:
    void ApplyStyle() override;
};
