/*
 * Gives each grid column its own list of choices: AddColumnOption fills the lists, and
 * CreateInPlaceEditor, which the base class calls from EditCell, opens a drop-down editor on the
 * list of the edited column.
 */
#include "ui-klt/controls/grid/ComboGridCtrl.h"

#include "ui-klt/controls/grid/InPlaceEditors.h"
#include "ui-klt/core/KLTUtil.h"

CComboGridCtrl::CComboGridCtrl() : CGridCtrl(0, 0, 0, 0) {}

CComboGridCtrl::~CComboGridCtrl()
{
    // The editor refers to the options: it goes before them.
    m_editCell = CCellID();
    m_pEditor.reset();
    m_options.clear();
}

int CComboGridCtrl::AddColumnOption(int col, LPCTSTR text)
{
    if (!m_bListsMade) {
        m_options.assign(size_t(GetColumnCount()), CStringArray());
        m_bListsMade = true;
    }
    // Lists exist only for the columns present at the first call.
    if (col < 0 || col >= int(m_options.size())) {
        KLTTrace("");
        return -1;
    }
    CStringArray& list = m_options[size_t(col)];
    list.push_back(text ? CString(text) : CString());
    // Options are appended, so the index is the old length: the first one gets 0. Equal texts are
    // kept as separate entries.
    return int(list.size()) - 1;
}

const CStringArray& CComboGridCtrl::GetColumnOptions(int col) const
{
    // The result is a reference, so the empty list must outlive the call.
    static const CStringArray none;
    return (col >= 0 && col < int(m_options.size())) ? m_options[size_t(col)] : none;
}

CWnd* CComboGridCtrl::CreateInPlaceEditor(const CRect& rect, DWORD style, UINT id, int row, int col,
                                          LPCTSTR initialText, UINT firstChar)
{
    const CStringArray options = GetColumnOptions(col);
    m_pEditor = std::make_unique<CInPlaceList>(this, rect, style, id, row, col, options,
                                               CString(initialText ? initialText : ""), firstChar);
    return m_pEditor.get();
}
