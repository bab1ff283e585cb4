// Wrappers that bind a dialog template's "Button" items to the in-house bitmap button, each with
// one of the program's button looks: the command button (CButtonWrapper), the picture button
// whose shape follows its bitmaps (CNonRectangularButton), the check box (CCheckboxWrapper) and
// the On/Off button (CRadioButtonWrapper). Clicks and check changes reach the dialog as the
// button's own notifications (WM_USER+20, +21, +22); the wrappers handle no messages.
//
// The check box pictures: 141 an empty box (unchecked), 140 the box with a tick (checked), 204 and
// 203 the same two disabled. The On/Off pictures: 160 off, 161 on, 162 and 163 the same disabled.
#pragma once

#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/wrappers/WrapperBase.h"

class CButtonWrapper : public CWrapperBaseTemplate<CKLTBitmapButton>
{
public:
    // Captions and tips by string id; a missing id gives an empty text.
    void SetText(UINT stringId);
    void SetToolTip(UINT stringId);
    void ApplyStyle() override;
};

class CNonRectangularButton : public CButtonWrapper
{
public:
    // Bitmap resource ids of the released and the pressed button.
    void SetPictures(UINT up, UINT down);
    void ApplyStyle() override;
};

class CCheckboxWrapper : public CWrapperBaseTemplate<CKLTBitmapButton>
{
public:
    static constexpr int kPictureChecked = 140, kPictureUnchecked = 141;
    static constexpr int kPictureDisabledChecked = 203, kPictureDisabledUnchecked = 204;

    void SetText(UINT stringId);
    // Any non-zero low byte checks; only the low byte counts (0x100 unchecks).
    void SetCheck(BOOL check);
    // TRUE only for the checked state (the intermediate state reads as FALSE).
    BOOL GetCheck();
    void ApplyStyle() override;
};

class CRadioButtonWrapper : public CWrapperBaseTemplate<CKLTBitmapButton>
{
public:
    static constexpr int kPictureOff = 160, kPictureOn = 161, kPictureDisabledOff = 162, kPictureDisabledOn = 163;

    void SetText(UINT stringId);
    void SetCheck(BOOL check);
    BOOL GetCheck();
    void ApplyStyle() override;
};

// A string-table text loaded with no arguments ("%%" gives "%"; a missing id gives "").
CString KLTLoadResourceText(UINT stringId);
