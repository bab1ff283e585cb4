// CKLTBitmapButton: the owner-drawn button of the library: push buttons, toggle buttons,
// press-and-hold buttons, check boxes and On/Off buttons. It paints itself either from one bitmap
// per visual state (bitmap mode) or as a bevelled frame with an optional centred picture (frame
// mode), writes its text, keeps a check state for the check styles and reports to its parent:
//
//   WM_USER+20 (id, 0)      a push button (style 0) was clicked
//   WM_USER+21 (id, 1 / 0)  a press-and-hold button (style 2) was pressed / let go
//   WM_USER+22 (id, state)  a check style (1, 3, 4) toggled; WM_USER+23 the same to the notify window
//
// Mouse and keys also get the standard button processing, so the parent receives BN_CLICKED too.
// In bitmap mode the mouse answers only over the opaque pixels of the current picture (and the
// text of a check box). Application thread only; failed checks go to KLTTrace.
#pragma once

#include "platform/win/Controls.h"
#include "ui-klt/control/KLTControl.h"
#include "ui-klt/control/KLTDraw.h"

constexpr UINT WM_KLTBUTTON_CLICK = WM_USER + 20;
constexpr UINT WM_KLTBUTTON_PRESS = WM_USER + 21;
constexpr UINT WM_KLTBUTTON_CHECK = WM_USER + 22;
constexpr UINT WM_KLTBUTTON_CHECK_NOTIFY = WM_USER + 23;

class CKLTBitmapButton : public CButton, public CKLTControl
{
public:
    // Button styles.
    static constexpr int kPush = 0, kToggle = 1, kPressHold = 2, kCheckBox = 3, kOnOff = 4;
    // Picture state indices (GetPictureId, the hit-test state).
    enum PictureIndex { kUp = 0, kDown, kSelected, kRollover, kDisabled, kDisabledSelected, kDownSelected, kIntermediate };

    // owner: the window the control interface acts on; none (the usual case) is the button itself.
    explicit CKLTBitmapButton(CWnd* owner = nullptr);
    ~CKLTBitmapButton() override;

    // A new owner-drawn button (window text "KLTBitmapButton") at rect of parent; it keeps that size.
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Takes over the parent's "Button" item of that id and makes it an owner-drawn tab stop.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;

    BOOL GetUseAllButtonRegions() const { return m_bUseAllButtonRegions; }
    void SetUseAllButtonRegions(BOOL use);
    BOOL GetUseDrawFrame() const { return m_bUseDrawFrame; }
    void SetUseDrawFrame(BOOL use);
    int GetButtonStyle() const { return m_nButtonStyle; }
    void SetButtonStyle(int style);
    int GetPictureUp() const { return m_nPictureUp; }
    void SetPictureUp(int id);
    int GetPictureDown() const { return m_nPictureDown; }
    void SetPictureDown(int id);
    int GetPictureSelected() const { return m_nPictureSelected; }
    void SetPictureSelected(int id);
    int GetPictureRollover() const { return m_nPictureRollover; }
    void SetPictureRollover(int id);
    int GetPictureDisabled() const { return m_nPictureDisabled; }
    void SetPictureDisabled(int id);
    int GetPictureDisabledAndSelected() const { return m_nPictureDisabledAndSelected; }
    void SetPictureDisabledAndSelected(int id);
    int GetPictureDownAndSelected() const { return m_nPictureDownAndSelected; }
    void SetPictureDownAndSelected(int id);
    int GetPictureIntermediate() const { return m_nPictureIntermediate; }
    void SetPictureIntermediate(int id);
    int GetPictureFrame() const { return m_nPictureFrame; }
    void SetPictureFrame(int id);
    int GetShiftText() const { return m_nShiftText; }
    void SetShiftText(int pixels);

    // 0 unchecked, 1 checked, 2 intermediate; any value is stored (others draw as unchecked).
    void SetCheck(int state);
    int GetCheck();
    // Style 2: the latched press state; other styles: pressed at this moment.
    BOOL GetPressed();
    void SetNotifyWindow(HWND window);
    HWND GetCheckWindow();
    void ReloadPictures();
    int GetPictureId(int index);
    // Where a check box's text was last drawn (client coordinates; empty for the other layouts).
    CRect GetTextRect() const { return m_textRect; }
    int GetHitTestState() const { return m_nHitTestState; }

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
    using CKLTControl::HasFocus;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    void PreSubclassWindow() override;

private:
    BOOL IsWindowThere() const { return m_hWnd && ::IsWindow(m_hWnd); }
    bool IsCheckStyle() const { return m_nButtonStyle == kToggle || m_nButtonStyle == kCheckBox || m_nButtonStyle == kOnOff; }
    bool IsPushStyle() const { return m_nButtonStyle == kPush || m_nButtonStyle == kPressHold; }
    bool HasSideText() const { return m_nButtonStyle == kCheckBox || m_nButtonStyle == kOnOff; }
    BOOL IsPressed() const { return (m_bMouseDown && m_bHovered) || m_bSpaceDown; }
    BOOL IsChecked() const { return IsCheckStyle() && m_nCheck == 1; }
    void RedrawNow();
    void UpdateLayout();
    void SizeWindow(int cx, int cy);
    void DrawButtonFace(CDC* dc, CRect rect);
    void DrawPicture(CDC* dc, const CRect& rect);
    void DrawFrameFace(CDC* dc, const CRect& rect);
    void DrawFocusFrame(CDC* dc, const CRect& rect);
    void LoadPicture(int index);
    void BuildRegion(int id, int index);
    void BuildRegions();
    void SetPicturesKeyingColor(COLORREF color);
    BOOL HitTest(CPoint point);
    void CaptureMouse();
    void ReleaseMouse();
    void ToggleCheck();
    void SetPressState(int code);
    void NotifyClick();
    void NotifyCheck();
    void SendToParent(UINT message, LPARAM value);
    // Message handlers: each ends with the standard processing unless it says otherwise.
    LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);

    HWND m_hNotify = nullptr;
    CKLTDrawFrame m_frameNormal{3};
    CKLTDrawFrame m_frameChecked{2};
    CKLTDrawFrame m_frameDisabled{0};
    CKLTDrawFrame m_framePressed{1};
    CKLTDrawFrame m_frameDisabledChecked{0};
    int m_nCheck = 0;
    CRect m_textRect;
    CRect m_recordedSize;
    BOOL m_bMouseDown = FALSE;
    BOOL m_bHovered = FALSE;
    BOOL m_bSpaceDown = FALSE;
    BOOL m_bPressState = FALSE;
    BOOL m_bUseAllButtonRegions = FALSE;
    BOOL m_bUseDrawFrame = TRUE;
    BOOL m_bCreatedByCreate = FALSE;
    int m_nButtonStyle = kPush;
    int m_nPictureDisabled = 2006;
    int m_nPictureDown = 0;
    int m_nPictureDownAndSelected = 0;
    int m_nPictureIntermediate = 0;
    int m_nPictureSelected = 2009;
    int m_nPictureDisabledAndSelected = 2012;
    int m_nPictureUp = 2010;
    int m_nPictureRollover = 0;
    int m_nPictureFrame = 0;
    int m_nShiftText = 5;
    int m_nHitTestState = 0;
    bool m_bInSize = false; // a size change in progress (sizing again must not recurse)
    bool m_bHadFocus = false; // the focus state of the last drawing
};
