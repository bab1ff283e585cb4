// CKLTProgressBar: the owner-painted progress bar of the library: one strip holding two bars (0
// and 1, bar 1 drawn over bar 0), with optional texts: the percentage or position of bar 0 inside
// the strip, and "0%"/"100%" or bar 0's minimum and maximum under its ends. The level meters of
// the motion-detection pages and the main dialog's progress use it. Positions outside the range
// are clamped (and the setter says so). Application thread only.
#pragma once

#include "platform/win/Controls.h"
#include "ui-klt/control/KLTControl.h"

class CKLTProgressBar : public CStatic, public CKLTControl
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CKLTProgressBar(CWnd* owner = nullptr);
    ~CKLTProgressBar() override;

    // A new static window (text "KLTProgressBar", child and visible) at rect of parent.
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CStatic::Create;
    // Takes the place of the parent's "msctls_progress32" item.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;

    // bar: 0 or 1; any other index changes nothing and answers FALSE (or 0).
    BOOL SetRange(int min, int max, int bar = 0);
    int GetPos(int bar = 0) const;
    // FALSE when the position had to be clamped into the range.
    BOOL SetPos(int pos, int bar = 0);
    int OffsetPos(int delta, int bar = 0); // the previous position
    int SetStep(int step, int bar = 0);    // the previous step
    int StepIt(int bar = 0);               // the previous position

    int GetDisplayMaxMinValues() const { return m_nDisplayMaxMin; } // 0 none, 1 "0%"/"100%", 2 min/max
    void SetDisplayMaxMinValues(int mode);
    int GetDisplayProgressValue() const { return m_nDisplayValue; } // 0 none, 1 percent, 2 position
    void SetDisplayProgressValue(int mode);
    int GetBarWidth() const { return m_nBarWidth; }
    void SetBarWidth(int pixels);
    int GetOrientation() const { return m_nOrientation; } // always 1 (horizontal)
    void SetOrientation(int orientation);
    int GetBarSpace() const { return m_nBarSpace; }
    void SetBarSpace(int pixels);

    // The strip and the painted length of a bar (client pixels), as the last scale gives them.
    CRect GetBarRect();
    int BarLength(int bar) const;
    // The text shown inside the strip ("" for none).
    CString GetValueText() const;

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

    virtual void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);

protected:
    void PreSubclassWindow() override;

private:
    struct Bar
    {
        int minimum = 0;
        float unitsPerPixel = 0;
        int position = 0;
        int lower = 0;
        int upper = 0;
        int step = 0;
    };
    static bool ValidBar(int bar) { return bar == 0 || bar == 1; }
    BOOL IsWindowThere() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL ClampPos(int bar);
    void RecalcScale(int bar);

    Bar m_bars[2];
    int m_nDisplayMaxMin = 0;
    int m_nDisplayValue = 0;
    int m_nBarWidth = 20;
    int m_nOrientation = 1;
    int m_nBarSpace = 15;
};
