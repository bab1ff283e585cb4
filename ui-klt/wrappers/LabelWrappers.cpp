/*
 * Puts texts into labels and section headings, fits a label's height to its text and applies the
 * fixed looks. Plain string ids go through KLTLoadResourceText, formatted ones through
 * KLTFormatResourceText with one integer. The text and height methods do nothing without a
 * control, whereas ApplyLook and the heading's ApplyStyle need it bound.
 */
#include "ui-klt/wrappers/LabelWrappers.h"
#include "ui-klt/wrappers/WrapperLooks.h"

#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"

#include <memory>

void CLabelWrapper::SetText(const CString& text, BOOL centre)
{
    if (!m_pControl)
        return;
    // Only the low byte counts, and nothing here undoes centring, so a later call with FALSE
    // leaves a centred label centred.
    if ((centre & 0xFF) != 0)
        m_pControl->SetHorAlignment(1);
    m_pControl->SetText(text.c_str());
}

void CLabelWrapper::SetTextId(UINT stringId, BOOL centre) { SetText(KLTLoadResourceText(stringId), centre); }

void CLabelWrapper::SetFormatted(UINT formatId, int value)
{
    if (m_pControl)
        m_pControl->SetText(KLTFormatResourceText(LoadStringById(formatId), &value).c_str());
}

CString CLabelWrapper::GetLabelText()
{
    if (!m_pControl)
        return CString();
    const std::unique_ptr<OLECHAR, void (*)(BSTR)> wide(m_pControl->GetText(), SysFreeString);
    return KLTFromSysString(wide.get());
}

int CLabelWrapper::FitHeightToText(CWnd* parent)
{
    if (!m_pControl)
        return 0;
    const int needed = m_pControl->GetTextHeight(GetLabelText());
    if (needed <= 0)
        return 0;
    CRect rect;
    m_pControl->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but a child window is moved in its parent's client
    // coordinates.
    if (parent)
        parent->ScreenToClient(&rect);
    // Taken before the bottom edge moves, or the difference would be lost. A label 26 high that
    // needs 40 returns 14; a shrinking one returns a negative number.
    const int change = needed - rect.Height();
    rect.bottom = rect.top + needed;
    m_pControl->MoveWindow(rect);
    return change;
}

// A null colour pointer leaves that colour as it is, yet the ambient text colour and font are
// switched off in either case.
void CLabelWrapper::ApplyLook(int style, const COLORREF* text, const COLORREF* background)
{
    m_pControl->SetUseAmbientForeColor(FALSE);
    if (background) {
        m_pControl->SetBackColor(*background);
        m_pControl->SetAmbientBackColor(*background);
    }
    if (text)
        m_pControl->SetForeColor(*text);
    m_pControl->SetUseAmbientFont(FALSE);
    switch (style) {
    case 0: m_pControl->SetFont(15, "Arial", 400); break;
    case 1: m_pControl->SetFont(16, "Arial", 800); break;
    case 2: m_pControl->SetFont(11, "Arial", 800); break;
    default: m_pControl->SetFont(8, "Arial", 400); break;
    }
}

void CLineWrapper::SetText(UINT stringId)
{
    if (m_pControl)
        m_pControl->SetText(KLTLoadResourceText(stringId).c_str());
}

void CLineWrapper::SetFormatted(UINT formatId, int value)
{
    if (m_pControl)
        m_pControl->SetText(KLTFormatResourceText(LoadStringById(formatId), &value).c_str());
}

void CLineWrapper::ApplyStyle()
{
    m_pControl->SetUseAmbientBackColor(FALSE);
    m_pControl->SetBackColor(0x9C6435);
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(looks::kCaption.height, looks::kCaption.face, looks::kCaption.weight);
    m_pControl->SetUseLine(TRUE);
    m_pControl->SetLineIndent(looks::kLineIndent);
    m_pControl->SetLineSpacing(looks::kLineSpacing);
}
