// The tab-control wrapper: binds a "SysTabControl32" placeholder to the in-house tab control,
// gives it the program's tab pictures and look, and adds tabs with string-table captions. Every
// tab is appended and as wide as its caption.
#pragma once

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
