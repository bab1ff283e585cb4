/*
 * Turns template statics into white captions. Binding a label sets its font, text and alignment
 * and records its id; when the dialog later passes on its colour request, that record decides
 * which controls are drawn white.
 */
#include "app/shell/ShellLabels.h"

#include "ui-klt/dialogs/KLTDialog.h"

#include <QLabel>

CFont& CShellLabels::FontFor(CWnd* dialog, bool bold)
{
    CFont& font = bold ? m_bold : m_regular;
    // Each weight is created once, from the font of the first dialog that asks, and shared by all
    // labels bound later through this object.
    if (!font.GetSafeHandle()) {
        LOGFONT lf{};
        if (CFont* own = dialog->GetFont())
            own->GetLogFont(&lf);
        else
            lf.lfHeight = -11;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        font.CreateFontIndirect(&lf);
    }
    return font;
}

void CShellLabels::Set(CWnd* dialog, int id, const CString& text, bool bold, bool centred)
{
    HWND label = ::GetDlgItem(dialog->m_hWnd, id);
    if (!label)
        return;
    ::SendMessage(label, WM_SETFONT, WPARAM(FontFor(dialog, bold).GetSafeHandle()), FALSE);
    ::SetWindowText(label, text.c_str());
    if (auto* widget = qobject_cast<QLabel*>(GetWindowWidget(label))) {
        widget->setWordWrap(true);
        widget->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    }
    m_ids[id] = bold;
    ::InvalidateRect(label, nullptr, TRUE);
}

void CShellLabels::SetId(CWnd* dialog, int id, UINT textId, bool bold, bool centred)
{
    Set(dialog, id, LoadStringById(textId), bold, centred);
}

HBRUSH CShellLabels::CtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The styled colours come first, so that the white set below is what remains for a bound
    // label.
    HBRUSH brush = KLTStyleCtlColor(dc, ctlColor);
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (dc && m_ids.count(id))
        dc->SetTextColor(0xFFFFFF);
    return brush;
}
