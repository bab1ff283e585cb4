// CKLTCamState: a row of up to 16 numbered camera buttons (check-box style bitmap buttons, each
// with its number drawn above it) for picking cameras one at a time (exclusive mode) or several at
// once. A change made by the user goes to the parent as WM_USER+110 (row id, camera index).
// Arrow keys move the focus number between enabled cameras, the space bar acts on it.
// Indexes not below NumberOfCameras and counts above 16 go to KLTTrace and touch nothing.
// Application thread only.
#pragma once

#include "ui-klt/controls/KLTBitmapButton.h"

#include <array>
#include <memory>

constexpr UINT WM_KLTCAMSTATE_CHANGED = WM_USER + 110;

class CKLTCamState : public CButton, public CKLTControl
{
public:
    static constexpr int kMaxCameras = 16;

    CKLTCamState();
    ~CKLTCamState() override;

    // A new owner-drawn row (window text "KLTCamState") at rect of parent.
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;
    void SetEnabled(BOOL enabled) override;

    int GetPictureDisabled() const { return m_nPictureDisabled; }
    void SetPictureDisabled(int id);
    int GetPictureDown() const { return m_nPictureDown; }
    void SetPictureDown(int id);
    int GetPictureSelected() const { return m_nPictureSelected; }
    void SetPictureSelected(int id);
    int GetPictureUp() const { return m_nPictureUp; }
    void SetPictureUp(int id); // also refreshes: its width is the buttons' width
    int GetPictureRollover() const { return m_nPictureRollover; }
    void SetPictureRollover(int id);
    int GetPictureDisabledAndSelected() const { return m_nPictureDisabledAndSelected; }
    void SetPictureDisabledAndSelected(int id);
    int GetPictureDownAndSelected() const { return m_nPictureDownAndSelected; }
    void SetPictureDownAndSelected(int id);
    int GetPictureIntermediate() const { return m_nPictureIntermediate; }
    void SetPictureIntermediate(int id);

    int GetNumberOfCameras() const { return m_nNumberOfCameras; }
    void SetNumberOfCameras(int count);
    int GetSpaceBetweenButtons() const { return m_nSpaceBetweenButtons; }
    void SetSpaceBetweenButtons(int pixels);
    int GetSpaceBetweenTextAndButtons() const { return m_nSpaceBetweenTextAndButtons; }
    void SetSpaceBetweenTextAndButtons(int pixels);
    BOOL GetUseExclusive() const { return m_bUseExclusive; }
    void SetUseExclusive(BOOL exclusive) { m_bUseExclusive = exclusive; }
    void SetToolTips(const std::vector<CString>& texts);

    int GetCameraCheck(int index);
    void SetCameraCheck(int index, int state); // 0 unchecked, 1 checked, 2 intermediate
    // Bit i set for every camera i that is checked (state 1).
    DWORD GetCheckedMask();
    void EnableCamera(int index, BOOL enable);
    BOOL IsCameraEnabled(int index);

    int GetFocusIndex() const { return m_nFocusIndex; }
    CKLTBitmapButton* GetCameraButton(int index);
    CRect GetButtonRect(int index) const;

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
    bool CheckIndex(int index) const;
    void ForEachButton(void (CKLTBitmapButton::*setter)(int), int id);
    void RedrawNow();
    void Notify(int index);
    void OnKeyDown(WPARAM key);
    void OnButtonCheck(int index, int state);

    int m_nFocusIndex = -1;
    std::vector<CString> m_toolTips;
    BOOL m_bUseExclusive = FALSE;
    int m_nPictureDisabled = 0;
    int m_nPictureDown = 0;
    int m_nPictureSelected = 0;
    int m_nPictureUp = 2017;
    int m_nPictureRollover = 0;
    int m_nPictureDisabledAndSelected = 0;
    int m_nPictureDownAndSelected = 0;
    int m_nPictureIntermediate = 0;
    int m_nNumberOfCameras = 16;
    int m_nSpaceBetweenButtons = 2;
    int m_nSpaceBetweenTextAndButtons = 3;
    std::array<std::unique_ptr<CKLTBitmapButton>, kMaxCameras> m_buttons;
    std::array<CRect, kMaxCameras> m_buttonRects;
};
