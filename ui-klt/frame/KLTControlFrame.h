// CKLTControlWnd: the plain in-house control window (a CWnd with the control interface) that
// remembers whether its creator asked for scroll bars; it never gets the window system's own bars.
// CKLTControlFrame: the host of scrolling content. It paints a sunken two-pixel frame, owns a
// vertical (control id 0) and a horizontal (control id 1) CKLTScrollBar along the right and
// bottom edges, keeps them in its background colour, and hands their notifications
// (WM_USER+40..47, wParam = 0 vertical / 1 horizontal) to eight virtual handlers that content
// classes override. Application thread only.
#pragma once

#include "ui-klt/scrollbar/KLTScrollBar.h"

class CKLTControlWnd : public CWnd, public CKLTControl
{
public:
    CKLTControlWnd();
    ~CKLTControlWnd() override;

    // Records WS_VSCROLL/WS_HSCROLL as the bars wanted and creates the window without them.
    virtual BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    // The control interface's creation makes nothing here (TRUE).
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;

    BOOL IsVerticalBarWanted() const { return m_bVerticalWanted; }
    BOOL IsHorizontalBarWanted() const { return m_bHorizontalWanted; }

    using CKLTControl::MoveWindow;
    using CKLTControl::GetClientRect;
    using CKLTControl::GetWindowRect;
    using CKLTControl::ShowWindow;
    using CKLTControl::EnableWindow;
    using CKLTControl::SetFont;
    using CKLTControl::SetFocus;
    using CKLTControl::GetFont;

    void OnPaint();

    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_bVerticalWanted = FALSE;
    BOOL m_bHorizontalWanted = FALSE;
};

class CKLTControlFrame : public CKLTControlWnd
{
public:
    CKLTControlFrame();
    ~CKLTControlFrame() override;

    virtual void GetContentRect(CRect* rect);
    virtual void SetFrameWidth(int width) { m_frameWidth = width; }
    virtual int GetFrameWidth() { return m_frameWidth; }
    virtual void SetScrollBarSize(int size) { m_scrollBarSize = size; }
    virtual int GetScrollBarSize() { return m_scrollBarSize; }
    // Shows or hides one bar; TRUE (and a new layout) when its visibility changed.
    virtual BOOL ShowScrollBar(BOOL horizontal, BOOL show);
    virtual void SetFrameBackColor(COLORREF color);
    virtual LRESULT OnScrollValueChanged(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScrollSliderMoved(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScrollSliderPressed(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScrollSliderReleased(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScrollPrevPage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScrollNextPage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScrollPrevLine(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScrollNextLine(WPARAM wParam, LPARAM lParam);
    // The mouse wheel scrolls the shown bar (the vertical one first) by kWheelLines lines a notch;
    // without a bar the wheel goes on to the parent.
    LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
    static constexpr int kWheelLines = 3;

    void SetScrollLineStep(BOOL horizontal, int step);
    void SetScrollPageStep(BOOL horizontal, int step);
    BOOL SetScrollRange(BOOL horizontal, int min, int max);
    BOOL SetScrollPos(BOOL horizontal, int pos);
    int GetScrollPos(BOOL horizontal);
    void Layout();
    void SyncScrollBarColors();

    CKLTScrollBar& GetScrollBar(BOOL horizontal) { return horizontal ? m_horizontalBar : m_verticalBar; }
    BOOL IsScrollBarShown(BOOL horizontal) const { return horizontal ? m_bHorizontalShown : m_bVerticalShown; }

    void SetUseAmbientBackColor(BOOL use) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    // Inner rectangle and the two bar strips of the client area.
    void Strips(CRect& inner, CRect& horizontal, CRect& vertical);

    CKLTScrollBar m_verticalBar;
    CKLTScrollBar m_horizontalBar;
    BOOL m_bHorizontalShown = FALSE;
    BOOL m_bVerticalShown = FALSE;
    int m_frameWidth = 2;
    int m_scrollBarSize = 16;
    BOOL m_bVerticalApplied = FALSE;
    BOOL m_bHorizontalApplied = FALSE;
    int m_wheelDelta = 0; // wheel movement short of a notch
};
