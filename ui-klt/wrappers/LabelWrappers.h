// Wrappers that bind a dialog template's "Static" items to the in-house label. CLabelWrapper shows
// plain texts with the look the dialog gives it; its four colour subclasses give the program's
// fixed label looks (white text; "White" on the lighter 0x9C6435, "Black" on the darker 0x8A6550;
// "Bold" Arial 16/800, "Regular" Arial 15/400). CLineWrapper shows the section headings of the
// settings pages: a bold text with an etched line beside it.
#pragma once

#include "ui-klt/controls/KLTLabel.h"
#include "ui-klt/wrappers/WrapperBase.h"

class CLabelWrapper : public CWrapperBaseTemplate<CKLTLabel>
{
public:
    // centre: centre the text first (FALSE leaves the alignment as it is).
    void SetText(const CString& text, BOOL centre);
    void SetTextId(UINT stringId, BOOL centre);
    void SetFormatted(UINT formatId, int value);
    CString GetLabelText();
    // Makes the label exactly as high as its text needs; the change of height in pixels (0 when
    // the label needs no height).
    int FitHeightToText(CWnd* parent);
    // The fixed label look: Arial by style (0 15/400, 1 16/800, 2 11/800, other 8/400) in the
    // given colours.
    void ApplyLook(int style, const COLORREF* text, const COLORREF* background);
    // A plain label keeps the label's own look.
    void ApplyStyle() override {}

protected:
    int m_nStyle = 0;
    COLORREF m_textColor = 0xFFFFFF;
    COLORREF m_backColor = 0x9C6435;
};

class CLabelColored : public CLabelWrapper
{
public:
    CLabelColored(int style, COLORREF background)
    {
        m_nStyle = style;
        m_textColor = 0xFFFFFF;
        m_backColor = background;
    }
    void ApplyStyle() override { ApplyLook(m_nStyle, &m_textColor, &m_backColor); }
};

class CLabelWhiteRegular : public CLabelColored
{
public:
    CLabelWhiteRegular() : CLabelColored(0, 0x9C6435) {}
};

class CLabelWhiteBold : public CLabelColored
{
public:
    CLabelWhiteBold() : CLabelColored(1, 0x9C6435) {}
};

class CLabelBlackRegular : public CLabelColored
{
public:
    CLabelBlackRegular() : CLabelColored(0, 0x8A6550) {}
};

class CLabelBlackBold : public CLabelColored
{
public:
    CLabelBlackBold() : CLabelColored(1, 0x8A6550) {}
};

class CLineWrapper : public CWrapperBaseTemplate<CKLTLabel>
{
public:
    void SetText(UINT stringId);
    void SetFormatted(UINT formatId, int value);
    void ApplyStyle() override;
};
