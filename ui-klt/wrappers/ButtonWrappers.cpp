/*
 * Gives the in-house bitmap button its four looks and passes captions, tips, pictures and check
 * states on to it. Captions and tips come from the string table through KLTLoadResourceText, which
 * expands them without a value. Nothing is cached here: a check state is read back from the
 * control each time. The text, picture and check methods tolerate a null m_pControl, but the
 * ApplyStyle methods use it directly, so the control must be bound before a look is applied.
 */
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/WrapperLooks.h"
#include "ui-klt/controls/KLTChoiceMark.h"
#include "platform/win/Window.h"

// Ties the wrappers' picture ids to the ones in the looks table, so changing just one side stops
// the build.
static_assert(CCheckboxWrapper::kPictureUnchecked == looks::kCheckBoxPicture);
static_assert(CRadioButtonWrapper::kPictureOff == looks::kOnOffPicture);

#include "ui-klt/wrappers/ComboEditWrappers.h"

// With a null value no conversion is filled in: "50%%" becomes "50%", while a "%d" in the text
// stays "%d".
CString KLTLoadResourceText(UINT stringId) { return KLTFormatResourceText(LoadStringById(stringId), nullptr); }

namespace {
// Reduces the argument to 0 or 1 before the control sees it, so -1 (low byte 0xFF) arrives as 1.
void setCheckLowByte(CKLTBitmapButton* button, BOOL check)
{
    if (button)
        button->SetCheck((check & 0xFF) != 0 ? 1 : 0);
}
// An unbound control reads as FALSE, which a caller can't tell from an unchecked one.
BOOL checked(CKLTBitmapButton* button) { return (button && button->GetCheck() == 1) ? TRUE : FALSE; }
} // namespace

// ---- command button ----

void CButtonWrapper::SetText(UINT stringId)
{
    if (m_pControl)
        m_pControl->SetText(KLTLoadResourceText(stringId).c_str());
}

void CButtonWrapper::SetToolTip(UINT stringId)
{
    if (m_pControl)
        m_pControl->SetToolTip(KLTLoadResourceText(stringId).c_str());
}

void CButtonWrapper::ApplyStyle()
{
    m_pControl->SetUseDrawFrame(TRUE);
    m_pControl->SetUseAmbientForeColor(FALSE);
    m_pControl->SetForeColor(0xFFFFFF);
    // The button keeps following the ambient background, which becomes the buttons' colour.
    m_pControl->SetAmbientBackColor(0x8A6550);
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(looks::kButton.height, looks::kButton.face, looks::kButton.weight);
}

// ---- picture button ----

void CNonRectangularButton::SetPictures(UINT up, UINT down)
{
    if (!m_pControl)
        return;
    m_pControl->SetPictureUp(int(up));
    m_pControl->SetPictureDown(int(down));
}

// The command button look has to go first: it turns the drawn frame on and leaves the ambient
// background in use, and the lines after it reverse both. In the other order the frame would come
// back.
void CNonRectangularButton::ApplyStyle()
{
    CButtonWrapper::ApplyStyle();
    m_pControl->SetUseDrawFrame(FALSE);
    m_pControl->SetUseAllButtonRegions(TRUE);
    m_pControl->SetUseAmbientBackColor(FALSE);
    m_pControl->SetBackColor(0x8A6550);
}

// ---- check box ----

void CCheckboxWrapper::SetText(UINT stringId)
{
    if (m_pControl)
        m_pControl->SetText(KLTLoadResourceText(stringId).c_str());
}

void CCheckboxWrapper::SetCheck(BOOL check) { setCheckLowByte(m_pControl, check); }

BOOL CCheckboxWrapper::GetCheck() { return checked(m_pControl); }

void CCheckboxWrapper::ApplyStyle()
{
    m_pControl->SetButtonStyle(CKLTBitmapButton::kCheckBox);
    m_pControl->SetPictureUp(kPictureUnchecked);
    m_pControl->SetPictureSelected(kPictureChecked);
    m_pControl->SetPictureDisabledAndSelected(kPictureDisabledChecked);
    m_pControl->SetPictureDisabled(kPictureDisabledUnchecked);
    m_pControl->SetUseDrawFrame(FALSE);
    m_pControl->SetUseAmbientForeColor(FALSE);
    m_pControl->SetForeColor(0xFFFFFF);
    m_pControl->SetUseAmbientBackColor(FALSE);
    m_pControl->SetBackColor(0x9C6435);
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(looks::kSideText.height, looks::kSideText.face, looks::kSideText.weight);
}

// ---- On/Off button ----

void CRadioButtonWrapper::SetText(UINT stringId)
{
    if (m_pControl)
        m_pControl->SetText(KLTLoadResourceText(stringId).c_str());
}

void CRadioButtonWrapper::SetCheck(BOOL check) { setCheckLowByte(m_pControl, check); }

BOOL CRadioButtonWrapper::GetCheck() { return checked(m_pControl); }

// The choice property is stored on the control's window, so that window has to exist by now;
// without it the property is skipped and the rest of the look is still applied. Its value is the
// control's own pointer, good only while the control lives.
void CRadioButtonWrapper::ApplyStyle()
{
    m_pControl->SetButtonStyle(CKLTBitmapButton::kOnOff);
    // One of a group of choices: the dialog's arrow keys move the choice, not only the focus.
    if (m_pControl->m_hWnd)
        ::SetProp(m_pControl->m_hWnd, kKLTChoiceButtonProp, m_pControl);
    m_pControl->SetPictureUp(kPictureOff);
    m_pControl->SetPictureSelected(kPictureOn);
    m_pControl->SetPictureDisabledAndSelected(kPictureDisabledOn);
    m_pControl->SetPictureDisabled(kPictureDisabledOff);
    m_pControl->SetUseDrawFrame(FALSE);
    m_pControl->SetBackColor(0x8A6550);
    m_pControl->SetUseAmbientBackColor(FALSE);
    m_pControl->SetUseAmbientForeColor(FALSE);
    m_pControl->SetForeColor(0xFFFFFF);
    m_pControl->SetUseAmbientFont(FALSE);
    m_pControl->SetFont(looks::kSideText.height, looks::kSideText.face, looks::kSideText.weight);
}
