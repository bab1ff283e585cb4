// The tab-control wrapper and the check-list box wrapper. The tab-control wrapper: binds a "SysTabControl32" placeholder to the in-house tab control,
// gives it the program's tab pictures and look, and adds tabs with string-table captions. Every
// tab is appended and as wide as its caption.
#pragma once

#include "ui-klt/controls/checklist/CheckListBox.h"
#include "ui-klt/controls/tabs/KLTTabControl.h"
#include "ui-klt/wrappers/WrapperBase.h"

class CTabCtrlWrapper : public CWrapperBaseTemplate<CKLTTabControl>
{
public:
    BOOL AddTab(const CString& text, LPARAM data);
    BOOL AddTabId(UINT stringId, LPARAM data);
    BOOL AddTabFormatted(UINT formatId, int value);
    // Every value from first to last; stops after the first failure; FALSE when first > last.
    BOOL AddTabsFormatted(UINT formatId, int first, int last);
    void ApplyStyle() override;
};

// Binds a "Static" placeholder to the check-list box and loads its four state pictures.
class CKLTVizListBoxWrapper : public CWrapperBaseTemplate<CKLTVizListBoxWnd>
{
public:
    virtual CString GetWrapperName() { return "CKLTVizListBoxWrapper"; }
    void ApplyStyle() override { m_pControl->LoadBitmaps(350, 352, 354, 351); }
};
