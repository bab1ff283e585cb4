// CKLTSliderEdit: the value control of the settings pages: a horizontal slider with a numeric edit
// box to its right, kept in step both ways; or, with a value list, a slider whose (read-only) box
// shows a text per position. It tells its parent (SendMessage, wParam the control id, lParam the
// value):
//   WM_USER+120  the value changed through the slider (click, key, thumb release) or by typing,
//   WM_USER+121  the value changed while the thumb is dragged,
//   WM_USER+123  after every WM_USER+120 and WM_USER+121,
//   WM_USER+122  a typed entry ended (the box lost the focus) with a value other than at its start,
//   WM_USER+124  a typed entry was refused (SetReportTypingOnce: outside the range).
// Values set by the program send nothing; one outside the range is shown as it is, the slider at
// its nearest end, until the user replaces it. Typed values outside the range are refused: the slider
// keeps the last accepted value and the box shows it again when the entry ends. The two child
// windows appear at the control's first size. Application thread only.
#pragma once

#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSlider.h"

#include <optional>
#include <vector>

constexpr UINT WM_KLTSLIDEREDIT_CHANGED = WM_USER + 120;
constexpr UINT WM_KLTSLIDEREDIT_TRACKING = WM_USER + 121;
constexpr UINT WM_KLTSLIDEREDIT_ENTERED = WM_USER + 122;
constexpr UINT WM_KLTSLIDEREDIT_AFTER = WM_USER + 123;
// A typed entry was refused (outside the range; lParam the typed value): the owner shows the range.
constexpr UINT WM_KLTSLIDEREDIT_REFUSED = WM_USER + 124;

class CKLTSliderEdit : public CButton, public CKLTControl
{
public:
    static constexpr UINT kEditBoxId = 1111;

    explicit CKLTSliderEdit(CWnd* owner = nullptr);
    ~CKLTSliderEdit() override;

    // An owner-drawn tab stop (text "KLTSliderEdit") at rect of parent.
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CButton::Create;
    // Takes the place of the parent's "msctls_trackbar32" item.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;

    // A position outside the range puts the slider at its nearest end and the box shows pos
    // itself (FALSE): the box shows the owner's value until the user moves the slider or enters a
    // value; a range that takes pos puts the slider there.
    BOOL SetPos(int pos);
    // Where the slider stands (within the range).
    int GetPos() const { return m_slider.GetPos(); }
    // The number the box shows: a value held outside the range, else the position.
    int ShownValue() const { return m_held ? *m_held : GetPos(); }
    BOOL SetRange(int min, int max);
    // Texts shown for the positions 0..count - 1; the range follows and the box is read-only
    // (disabled) while a list is set. An empty list gives the numeric box back.
    BOOL SetValueList(const std::vector<CString>& values);
    const std::vector<CString>& GetValueList() const { return m_values; }
    BOOL IsThumbReleased() const { return m_slider.IsThumbReleased(); }

    int GetLineSize() const { return m_slider.GetLineSize(); }
    void SetLineSize(int size) { m_slider.SetLineSize(size); }
    int GetPageSize() const { return m_slider.GetPageSize(); }
    // TRUE (the slider takes every page size).
    BOOL SetPageSize(int size);
    int GetPictureThumbEnabled() const { return m_slider.GetPictureThumbEnabled(); }
    void SetPictureThumbEnabled(int id) { m_slider.SetPictureThumbEnabled(id); }
    int GetPictureThumbDisabled() const { return m_slider.GetPictureThumbDisabled(); }
    void SetPictureThumbDisabled(int id) { m_slider.SetPictureThumbDisabled(id); }
    int GetPictureThumbSelected() const { return m_slider.GetPictureThumbSelected(); }
    void SetPictureThumbSelected(int id) { m_slider.SetPictureThumbSelected(id); }

    int GetEditBoxWidth() const { return m_nEditBoxWidth; }
    void SetEditBoxWidth(int pixels);
    int GetDistanceBetweenSliderAndEditBox() const { return m_nDistance; }
    void SetDistanceBetweenSliderAndEditBox(int pixels);
    int GetDecreaseEditBoxHeight() const { return m_nDecreaseEditBoxHeight; }
    void SetDecreaseEditBoxHeight(int pixels);
    int GetShiftChannel() const { return m_nShiftChannel; }
    void SetShiftChannel(int pixels);
    BOOL GetEditBoxEnabled() const { return m_bEditBoxEnabled; }
    void SetEditBoxEnabled(BOOL enabled);
    int GetHorAlignment() const { return m_edit.GetAlignment(); }
    void SetHorAlignment(int alignment);

    // The control interface, spread over the two children.
    BOOL GetUseAmbientFont() override;
    void SetUseAmbientFont(BOOL use) override;
    BOOL GetEnabled() override;
    void SetEnabled(BOOL enabled) override;
    COLORREF GetKeyingColor() override;
    void SetKeyingColor(COLORREF color) override;
    int GetUseFocus() override;
    void SetUseFocus(int mode) override;
    BSTR GetToolTip() override;
    void SetToolTip(const char* text) override;
    BOOL GetUsePalette() override;
    void SetUsePalette(BOOL use) override;
    BOOL GetBuildInactiveFromActivePalette() override;
    void SetBuildInactiveFromActivePalette(BOOL build) override;
    BOOL GetBuildDisabledFromActivePalette() override;
    void SetBuildDisabledFromActivePalette(BOOL build) override;
    BOOL GetRedrawControl() override;
    void SetRedrawControl(BOOL redraw) override;
    // Palette group and colours c0..c5: slider background c0 and colour c1, the box's 14 colours.
    void SetColors(int group, const std::vector<COLORREF>& colors);

    CKLTSlider& Slider() { return m_slider; }
    CKLTEditBox& EditBox() { return m_edit; }

    // Typed values reported once, when the entry ends (Return, focus change): typing moves the
    // slider as a drag does (WM_USER+121) and the end of the entry sends WM_USER+122 only. A typed
    // value outside the range is refused when the entry ends: the box and the slider go back to
    // the value at the entry's start and the range is shown (RefusalText).
    void SetReportTypingOnce(BOOL once) { m_bTypingOnce = once; }
    // The text shown for the last refused entry ("-15 ... 15"); empty when none was refused.
    const CString& RefusalText() const { return m_refusal; }
    // Drops the entry in hand (Escape): nothing typed so far is reported, not even when the focus
    // leaves; the owner shows the value it holds (SetPos).
    void CancelEntry()
    {
        m_bEntryStart = TRUE;
        m_edit.TakeTextChanged();
    }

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

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DrawItem(LPDRAWITEMSTRUCT) override {}

private:
    BOOL IsWindowThere() const { return m_hWnd && ::IsWindow(m_hWnd); }
    void Layout();
    void ShowValue(int value);
    void NotifyValue(int value);
    void Send(UINT message, int value);
    int ReadEditValue();
    void OnSliderMoved(int position);
    void OnTyped();
    void OnEntryFinished();
    void ApplyEditBoxEnabled();

    CKLTSlider m_slider;
    CKLTEditBox m_edit;
    BOOL m_bEditCreated = FALSE;
    BOOL m_bFromEdit = FALSE;
    BOOL m_bEntryStart = TRUE;
    BOOL m_bTypingOnce = FALSE;
    CString m_refusal;
    int m_nValueAtEntryStart = 0;
    // The value SetPos gave that lies outside the range, shown until the user replaces it.
    std::optional<int> m_held;
    std::vector<CString> m_values;
    int m_nEditBoxWidth = 70;
    int m_nDistance = 3;
    int m_nDecreaseEditBoxHeight = 0;
    int m_nShiftChannel = 0;
    BOOL m_bEditBoxEnabled = TRUE;
    BOOL m_bEditBoxApplied = TRUE;
    int m_nHorAlignment = 2;
};
