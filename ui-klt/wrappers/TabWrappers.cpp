/*
 * Appends captioned tabs to the wrapped control and sets its pictures, font and colours. Every way
 * of adding a tab ends in AddTab, which returns FALSE while no control is attached. ApplyStyle has
 * no such check: the base class calls it once the control has taken its place.
 */
#include "ui-klt/wrappers/TabWrappers.h"

#include "ui-klt/wrappers/ComboEditWrappers.h"

BOOL CTabCtrlWrapper::AddTab(const CString& text, LPARAM data)
{
    if (!m_pControl)
        return FALSE;
    // Appended (an empty control has no tab to insert before), measured to fit its caption.
    return m_pControl->InsertItem(data, text.c_str(), -1, -1);
}

BOOL CTabCtrlWrapper::AddTabId(UINT stringId, LPARAM data)
{
    return AddTab(KLTFormatResourceText(LoadStringById(stringId), nullptr), data);
}

BOOL CTabCtrlWrapper::AddTabFormatted(UINT formatId, int value)
{
    // Tabs added this way all carry data 0, so only their position or caption tells them apart.
    return AddTab(KLTFormatResourceText(LoadStringById(formatId), &value), 0);
}

BOOL CTabCtrlWrapper::AddTabsFormatted(UINT formatId, int first, int last)
{
    BOOL result = FALSE;
    // The wide counter passes the largest int without wrapping. Tabs added before a failure stay.
    for (long long v = first; v <= last; ++v) {
        result = AddTabFormatted(formatId, int(v));
        if (!result)
            break;
    }
    return result;
}

void CTabCtrlWrapper::ApplyStyle()
{
    m_pControl->SetPictureTabLeftSideEnabled(144);
    m_pControl->SetPictureTabLeftSideSelected(146);
    m_pControl->SetPictureTabLeftSideDisabled(142);
    m_pControl->SetPictureTabRightSideEnabled(148);
    m_pControl->SetPictureTabRightSideSelected(149);
    m_pControl->SetPictureTabRightSideDisabled(147);
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(16, "Arial", 800);
    m_pControl->SetUseAmbientForeColor(FALSE);
    m_pControl->SetForeColor(0xFFFFFF);
    m_pControl->SetTabSpacing(1);
}
