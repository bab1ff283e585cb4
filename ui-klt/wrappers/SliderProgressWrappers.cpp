/*
 * Fills and styles a slider whose positions can stand for texts. The text-adding calls all end in
 * AddValue, which keeps the whole list in m_values, hands it to the control and fits the range to
 * it. Without a control, the calls return 0 or FALSE, except ApplyStyle, which needs one.
 */
#include "ui-klt/wrappers/SliderProgressWrappers.h"

#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"

int CSliderEditWrapper::GetPos() { return m_pControl ? m_pControl->GetPos() : 0; }

int CSliderEditWrapper::SetRange(int low, int high)
{
    if (!m_pControl || !m_pControl->SetRange(low, high))
        return FALSE;
    // A range of 0 to 24 gives a page of 2; 0 to 5 gives 0, which is raised to 1.
    int page = int((long long)high - low) / 10;
    if (page == 0)
        page = 1;
    return SetPageSize(page);
}

int CSliderEditWrapper::SetPageSize(int size) { return m_pControl ? m_pControl->SetPageSize(size) : FALSE; }

void CSliderEditWrapper::ClearValues()
{
    m_values.clear();
    if (m_pControl)
        m_pControl->SetValueList(m_values);
}

BOOL CSliderEditWrapper::AddValue(const CString& text)
{
    // Kept even without a control, so the next call that has one passes this text along too.
    m_values.push_back(text);
    if (!m_pControl)
        return FALSE;
    const BOOL result = m_pControl->SetValueList(m_values);
    // Three texts give positions 0 to 2. This also replaces a page size set earlier.
    SetRange(0, int(m_values.size()) - 1);
    return result;
}

BOOL CSliderEditWrapper::AddValueId(UINT stringId) { return AddValue(KLTLoadResourceText(stringId)); }

BOOL CSliderEditWrapper::AddFormattedValue(UINT formatId, int value)
{
    return AddValue(KLTFormatResourceText(LoadStringById(formatId), &value));
}

BOOL CSliderEditWrapper::AddFormattedRange(UINT formatId, int first, int last)
{
    BOOL result = TRUE;
    // The wide counter lets the loop end when last is the largest int.
    for (long long v = first; v <= last; ++v) {
        result = AddFormattedValue(formatId, int(v));
        if (!result)
            break;
    }
    return result;
}

void CSliderEditWrapper::ApplyStyle()
{
    m_pControl->SetPictureThumbEnabled(kThumbEnabled);
    m_pControl->SetPictureThumbDisabled(kThumbDisabled);
    m_pControl->SetPictureThumbSelected(kThumbEnabled);
    m_pControl->SetKeyingColor(0xFF00FF);
    m_pControl->SetDistanceBetweenSliderAndEditBox(0);
    m_pControl->SetDecreaseEditBoxHeight(5);
    m_pControl->SetFont(8, "Tahoma", 400);
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetEditBoxWidth(30);
    m_pControl->SetLineSize(1);
    // Holds until the next successful SetRange, which works out its own page.
    m_pControl->SetPageSize(1);
}

void CProgressBarWrapper::ApplyStyle()
{
    m_pControl->SetUseAmbientBackColor(FALSE);
    m_pControl->SetBackColor(0x8A6550);
}
