// CKLTLabel: the static text of the library: captions, value texts and section headings. It shows
// the control text (never the window text) in its colours and font, optionally with an etched
// line beside the text (headings) or a one-pixel frame, and can format numbers, dates and times
// into its text. The mouse passes through it to the window beneath. Application thread only;
// failed checks and out-of-range property values go to KLTTrace (and the value is kept).
#pragma once

#include "platform/win/Controls.h"
#include "ui-klt/control/KLTControl.h"

class CKLTLabel : public CStatic, public CKLTControl
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr LRESULT kHitTransparent = -1;

    // owner: the window the control interface acts on; none (the usual case) is the label itself.
    explicit CKLTLabel(CWnd* owner = nullptr);
    ~CKLTLabel() override;

    // A new static window (text "KLTLabel", child and visible) at rect of parent.
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CStatic::Create;
    // Takes over the parent's "Static" item of that id.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;
    // Stores the decimal digits of formatted numbers (negative: the locale's count).
    void SetDigits(int digits) override;

    BOOL GetUseDigitSeparator() const { return m_bUseDigitSeparator; }
    void SetUseDigitSeparator(BOOL use);
    BOOL GetUseShortDate() const { return m_bUseShortDate; }
    void SetUseShortDate(BOOL use);
    BOOL GetUseLine() const { return m_bUseLine; }
    void SetUseLine(BOOL use);
    BOOL GetUseSunkenFrame() const { return m_bUseSunkenFrame; }
    void SetUseSunkenFrame(BOOL use);
    BOOL GetUseLocale() const { return m_bUseLocale; }
    void SetUseLocale(BOOL use);
    BOOL GetUse24HourStyle() const { return m_bUse24HourStyle; }
    void SetUse24HourStyle(BOOL use);
    int GetLineIndent() const { return m_nLineIndent; }
    void SetLineIndent(int pixels);
    int GetLineSpacing() const { return m_nLineSpacing; }
    void SetLineSpacing(int pixels);
    int GetHorAlignment() const { return m_nHorAlignment; } // 0 left, 1 centre, 2 right
    void SetHorAlignment(int alignment);
    int GetVerAlignment() const { return m_nVerAlignment; } // 0 top, 1 centre, 2 bottom
    void SetVerAlignment(int alignment);
    int GetTruncateStyle() const { return m_nTruncateStyle; } // 1: a cut text ends with "..."
    void SetTruncateStyle(int style);
    int GetTimeStyle() const { return m_nTimeStyle; } // 0 h, 1 h:m, 2 h:m:s
    void SetTimeStyle(int style);
    int GetSignificantDigits() const { return m_nSignificantDigits; }
    void SetSignificantDigits(int digits) { SetDigits(digits); }
    int GetDateStyle() const { return m_nDateStyle; } // 0 M-D-Y, 1 D-M-Y, 2 Y-M-D
    void SetDateStyle(int style);

    void SetNumber(long value);
    void SetNumber(double value);
    // An invalid date or time gives an empty text.
    void SetDate(unsigned short day, unsigned short month, unsigned short year);
    void SetTime(unsigned short hour, unsigned short minute, unsigned short second);
    // The height the text needs at the label's width when that is more than the label has, else 0.
    int GetTextHeight(const CString& text);
    DWORD GetCreateStyle();

    using CKLTControl::MoveWindow;
    using CKLTControl::GetClientRect;
    using CKLTControl::GetWindowRect;
    using CKLTControl::ShowWindow;
    using CKLTControl::EnableWindow;
    using CKLTControl::SetFont;
    using CKLTControl::SetFocus;
    using CKLTControl::GetFont;
    using CKLTControl::SetText;
    using CKLTControl::GetText;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnNcHitTest(CPoint point);

protected:
    void PreSubclassWindow() override;

private:
    BOOL IsWindowThere() const { return m_hWnd && ::IsWindow(m_hWnd); }
    void DrawLine(CDC* dc, const CRect& client, const CString& text);
    // The number text formatted with the control's number format (and digit grouping).
    CString FormatNumber(const CString& number);

    BOOL m_bUseDigitSeparator = TRUE;
    BOOL m_bUseShortDate = TRUE;
    BOOL m_bUseLine = FALSE;
    BOOL m_bUseSunkenFrame = FALSE;
    BOOL m_bUseLocale = TRUE;
    BOOL m_bUse24HourStyle = TRUE;
    int m_nLineIndent = 0;
    int m_nLineSpacing = 0;
    int m_nHorAlignment = 0;
    int m_nVerAlignment = 0;
    int m_nTruncateStyle = 0;
    int m_nTimeStyle = 2;
    int m_nSignificantDigits = 2;
    int m_nDateStyle = 0;
};

// A number text ("-1234.5") laid out with a number format: rounded to its digits, the integer
// part grouped (grouping 0 none, 3 threes, 32 a three then twos), its separators and negative order.
CString KLTApplyNumberFormat(const CString& number, const NUMBERFMT& format);
