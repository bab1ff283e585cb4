// CComboGridCtrl: a grid whose cells are edited through a drop-down list of options per column
// (CInPlaceList). The option lists are made at the first AddColumnOption, one per column the grid
// has then; a column added later has no list (its editor offers no options). Cells are edited
// only while the grid is editable. Application thread only.
#pragma once

#include "ui-klt/controls/grid/GridCtrl.h"

class CComboGridCtrl : public CGridCtrl
{
public:
    CComboGridCtrl();
    ~CComboGridCtrl() override;

    // The option's index in its column's list; -1 for a column without a list.
    int AddColumnOption(int col, LPCTSTR text);
    // The options of a column (empty for a column without a list).
    const CStringArray& GetColumnOptions(int col) const;

    CWnd* CreateInPlaceEditor(const CRect& rect, DWORD style, UINT id, int row, int col, LPCTSTR initialText,
                              UINT firstChar) override;

private:
    std::vector<CStringArray> m_options;
    bool m_bListsMade = false;
};
