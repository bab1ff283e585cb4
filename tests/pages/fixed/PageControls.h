// What the tests read from a page's controls beyond the shared rig.
#pragma once

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"
#include "ui-klt/controls/KLTBitmapButton.h"

#include <QLineEdit>

#include <string>

namespace pagetests {

template <class T> T* Control(CDialog& page, UINT id)
{
    return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, int(id))));
}

// The list's selected entry (its item data, the position), -1 for none.
inline int ListPosition(CDialog& page, UINT id)
{
    CKLTComboBox* c = Control<CKLTComboBox>(page, id);
    return c && c->GetCurSel() >= 0 ? int(c->GetCurSelItemData()) : -1;
}

inline std::string ListText(CDialog& page, UINT id)
{
    CKLTComboBox* c = Control<CKLTComboBox>(page, id);
    return c ? CString::FromQString(c->currentText()).str() : std::string("<none>");
}

inline int ListCount(CDialog& page, UINT id)
{
    CKLTComboBox* c = Control<CKLTComboBox>(page, id);
    return c ? c->count() : -1;
}

inline bool SliderEditEnabled(CDialog& page, UINT id)
{
    CKLTSliderEdit* s = Control<CKLTSliderEdit>(page, id);
    return s && static_cast<QLineEdit&>(s->EditBox()).isEnabled();
}

// A slider with edit box is enabled through its slider.
inline bool SliderEnabled(CDialog& page, UINT id)
{
    CKLTSliderEdit* s = Control<CKLTSliderEdit>(page, id);
    return s && s->GetEnabled();
}

inline std::string EditText(CDialog& page, UINT id)
{
    CKLTEditBox* e = Control<CKLTEditBox>(page, id);
    return e ? CString::FromQString(e->text()).str() : std::string("<none>");
}

inline int Checked(CDialog& page, UINT id)
{
    CKLTBitmapButton* b = Control<CKLTBitmapButton>(page, id);
    return b ? b->GetCheck() : -1;
}

// A finished entry: the box takes the text, then tells the page as it does when the focus leaves.
inline void EnterText(CDialog& page, UINT id, const char* text)
{
    if (CKLTEditBox* e = Control<CKLTEditBox>(page, id))
        e->SetText(text);
    ::SendMessage(page.m_hWnd, WM_KLT_EDIT_DONE, id, 0);
}

} // namespace pagetests
