/*
 * Implements the two editors a grid opens over a cell: an edit box and a drop-down list. The
 * constructors create the window, fill it from the first typed character or the old text, and take
 * the focus last. Keys, focus loss and list choices then lead to EndEdit, which reads the text,
 * hides the window and hands text and verdict to the grid. The flag m_bEnded lets that report
 * happen once, whichever event comes first.
 */
#include "ui-klt/controls/grid/InPlaceEditors.h"

#include "ui-klt/controls/grid/GridCtrl.h"
#include "ui-klt/core/KLTUtil.h"

#include <QString>

CString GridCharText(UINT ch)
{
    // The character goes through UTF-32, so a code point above U+FFFF, such as U+1F600, becomes a
    // full surrogate pair in the QString instead of being cut.
    const char32_t c = char32_t(ch);
    return CString::FromQString(QString::fromUcs4(&c, 1));
}

namespace {
BOOL KeyEndsEdit(UINT message, WPARAM key, BOOL& accept)
{
    // The accept flag is written only when the result is TRUE; for other keys and messages the
    // caller's value stays as it was.
    if (message != WM_KEYDOWN)
        return FALSE;
    if (key == VK_RETURN)
        accept = TRUE;
    else if (key == VK_ESCAPE)
        accept = FALSE;
    else
        return FALSE;
    return TRUE;
}

// Return and Escape end the edit (the grid takes the focus back when the editor had it), and the
// editor wants every key: Return and Escape are its own, not the dialog's default and cancel
// buttons. True when the message was one of those.
template <class Editor>
bool HandleEditorKeys(Editor& editor, CGridCtrl* grid, UINT message, WPARAM key, LRESULT* result)
{
    BOOL accept = FALSE;
    if (KeyEndsEdit(message, key, accept)) {
        // The focus is checked before EndEdit, because EndEdit hides the editor and the answer
        // would then be lost. After EndEdit only the grid is used, not the editor.
        const bool hadFocus = ::GetFocus() == editor.m_hWnd;
        editor.EndEdit(accept);
        if (hadFocus && grid && grid->m_hWnd)
            grid->SetFocus();
        if (result)
            *result = 0;
        return true;
    }
    if (message == WM_GETDLGCODE) {
        if (result)
            *result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        return true;
    }
    return false;
}
} // namespace

// ---- CInPlaceEdit ----

CInPlaceEdit::CInPlaceEdit(CGridCtrl* grid, const CRect& rect, DWORD style, UINT id, int row, int col,
                           const CString& initialText, UINT firstChar)
    : m_pGrid(grid), m_row(row), m_col(col)
{
    // On failure the object exists without a window, so a creator has to test m_hWnd.
    if (!grid || !Create(style | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, grid, id)) {
        KLTTrace("");
        return;
    }
    if (CFont* font = grid->GetEditorFont())
        SetFont(font, FALSE);
    // A typed character replaces the old text and the caret goes behind it, so typing continues;
    // with 0 the old text is selected whole and the next key replaces it.
    if (firstChar) {
        const CString typed = GridCharText(firstChar);
        SetWindowText(typed);
        SetSel(typed.GetLength(), typed.GetLength());
    } else {
        SetWindowText(initialText);
        SetSel(0, -1);
    }
    SetFocus();
}

CInPlaceEdit::~CInPlaceEdit()
{
    // Marks the edit as ended first, so that a focus loss during DestroyWindow reports nothing to
    // the grid.
    m_bEnded = true;
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CInPlaceEdit::EndEdit(BOOL accept)
{
    if (m_bEnded)
        return;
    // Set before the window is hidden: hiding the focused editor can bring WM_KILLFOCUS, which
    // calls EndEdit(TRUE) again. Without the flag, an edit dropped with Escape would then also be
    // reported as accepted.
    m_bEnded = true;
    CString text;
    GetWindowText(text);
    ShowWindow(SW_HIDE);
    if (m_pGrid)
        m_pGrid->OnEndInPlaceEdit(m_row, m_col, text, accept);
}

BOOL CInPlaceEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (HandleEditorKeys(*this, m_pGrid, message, wParam, result))
        return TRUE;
    if (message == WM_KILLFOCUS)
        EndEdit(TRUE);
    // The base class still handles the message after EndEdit, so the editor object has to outlive
    // the grid's OnEndInPlaceEdit call.
    return CEdit::OnWndMsg(message, wParam, lParam, result);
}

// ---- CInPlaceList ----

CInPlaceList::CInPlaceList(CGridCtrl* grid, const CRect& rect, DWORD style, UINT id, int row, int col,
                           const CStringArray& options, const CString& initialText, UINT firstChar)
    : m_pGrid(grid), m_row(row), m_col(col)
{
    // The style asked for only chooses the kind of list: this one is a drop-down with an edit field.
    (void)style;
    if (!grid || !Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWN, rect, grid, id)) {
        KLTTrace("");
        return;
    }
    if (CFont* font = grid->GetEditorFont())
        SetFont(font, FALSE);
    for (const CString& option : options)
        AddString(option);
    const CString text = firstChar ? GridCharText(firstChar) : initialText;
    const int match = FindStringExact(-1, text);
    if (match >= 0)
        SetCurSel(match);
    // Written after SetCurSel, so the field holds exactly this text whether or not an option
    // matched it.
    SetWindowText(text);
    if (firstChar)
        SetEditSel(text.GetLength(), text.GetLength());
    else
        SetEditSel(0, text.GetLength());
    SetFocus();
}

CInPlaceList::~CInPlaceList()
{
    m_bEnded = true;
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CInPlaceList::EndEdit(BOOL accept)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    CString text;
    GetWindowText(text);
    if (GetDroppedState())
        ShowDropDown(FALSE);
    ShowWindow(SW_HIDE);
    if (m_pGrid)
        m_pGrid->OnEndInPlaceEdit(m_row, m_col, text, accept);
}

BOOL CInPlaceList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (HandleEditorKeys(*this, m_pGrid, message, wParam, result))
        return TRUE;
    // The open list holds the focus while the user chooses: that is no end of the edit.
    if (message == WM_KILLFOCUS && !GetDroppedState())
        EndEdit(TRUE);
    return CComboBox::OnWndMsg(message, wParam, lParam, result);
}

BOOL CInPlaceList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK) {
        const int index = GetCurSel();
        // The chosen option is copied into the edit field because EndEdit reads the window text.
        // With no selection, the text already there is kept.
        if (index >= 0) {
            CString chosen;
            GetLBText(index, chosen);
            SetWindowText(chosen);
        }
        EndEdit(TRUE);
        if (m_pGrid && m_pGrid->m_hWnd)
            m_pGrid->SetFocus();
        if (result)
            *result = 0;
        return TRUE;
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}
