// The editors a grid opens over a cell: CInPlaceEdit (a one-line edit box) and CInPlaceList (a
// drop-down list with an edit field, CBS_DROPDOWN, filled with a column's options). Each is a
// child of the grid placed on the cell; Return or losing the focus ends the edit keeping the
// text, Escape ends it dropping the text, and choosing an option of the list keeps that option.
// The end is told to the grid once (CGridCtrl::OnEndInPlaceEdit); the grid then disposes of the
// editor. Application thread only.
#pragma once

#include "platform/win/Controls.h"

class CGridCtrl;

class CInPlaceEdit : public CEdit
{
public:
    CInPlaceEdit(CGridCtrl* grid, const CRect& rect, DWORD style, UINT id, int row, int col, const CString& initialText,
                 UINT firstChar);
    ~CInPlaceEdit() override;

    void EndEdit(BOOL accept);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CGridCtrl* m_pGrid;
    int m_row;
    int m_col;
    bool m_bEnded = false;
};

class CInPlaceList : public CComboBox
{
public:
    CInPlaceList(CGridCtrl* grid, const CRect& rect, DWORD style, UINT id, int row, int col, const CStringArray& options,
                 const CString& initialText, UINT firstChar);
    ~CInPlaceList() override;

    void EndEdit(BOOL accept);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CGridCtrl* m_pGrid;
    int m_row;
    int m_col;
    bool m_bEnded = false;
};

// The text of a typed character (a Unicode code point) in the program's encoding.
CString GridCharText(UINT ch);
