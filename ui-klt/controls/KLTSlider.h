// CKLTSlider: the owner-drawn slider of the library: a channel with optional tick marks, a thumb
// picture (keying colour left out), a position in an integer range, mouse and keyboard stepping.
// It tells its parent (SendMessage, wParam the control id, lParam the absolute position):
//   WM_USER+30  the position changed while the thumb is not dragged (key, click beside the thumb
//               on release, release after a drag),
//   WM_USER+31  the position changed while the thumb is dragged.
// Positions set by the program send nothing. CKLTSliderBackGround paints background, channel and
// ticks; CKLTSliderThumb knows where the thumb stands and turns pointer moves into steps. Client
// pixels; on a vertical slider the minimum is at the bottom. Application thread only.
#pragma once

#include "platform/win/Controls.h"
#include "ui-klt/control/KLTControl.h"

#include <vector>

constexpr UINT WM_KLTSLIDER_CHANGED = WM_USER + 30;
constexpr UINT WM_KLTSLIDER_TRACKING = WM_USER + 31;

// Drawing flags of the slider's painter and thumb.
constexpr int KLT_SLIDER_AUTOTICKS = 0x1, KLT_SLIDER_VERTICAL = 0x2, KLT_SLIDER_TICKS_NEAR = 0x10,
              KLT_SLIDER_TICKS_FAR = 0x20, KLT_SLIDER_TICKS_BOTH = 0x40, KLT_SLIDER_DISABLED = 0x1000,
              KLT_SLIDER_NO_TICKS = 0x2000;

class CKLTSliderBackGround
{
public:
    virtual ~CKLTSliderBackGround() = default;
    // background, light shade, white, dark shade, channel fill, tick and label colour.
    void SetColors(const COLORREF colors[6]);
    void SetChannelOrigin(int across, int along);
    void SetTickSpacing(float pixels) { m_tickSpacing = pixels; }
    void SetDrawFlags(int flags) { m_flags = flags; }
    void SetChannelWidth(int width) { m_channelWidth = width; }
    void SetShiftTickMarks(int pixels) { m_shiftTickMarks = pixels; }
    void SetTickLabels(const std::vector<CString>& labels) { m_labels = labels; }
    void Paint(CDC* dc, const CRect& rect);

private:
    void Stroke(CDC* dc, int x1, int y1, int x2, int y2);
    void Label(CDC* dc, const CString& text, int x, int y);

    COLORREF m_colors[6] = {};
    float m_tickSpacing = 0;
    int m_flags = 0;
    int m_height = 0;
    int m_channelWidth = 6;
    std::vector<CString> m_labels;
    int m_across = 0;
    int m_along = 0;
    int m_farTickOffset = 0;
    int m_nearTickOffset = 0;
    int m_shiftTickMarks = 10;
};

class CKLTSliderThumb
{
public:
    CKLTSliderThumb();
    virtual ~CKLTSliderThumb() = default;

    void SetChannelWidth(int width) { m_channelWidth = width; }
    void SetChannelLength(int length) { m_channelLength = length; }
    void SetChannelStart(int start) { m_channelStart = start; }
    void SetPosition(int position) { m_position = position; }
    void SetRelativeMaximum(int maximum) { m_relMax = maximum; }
    void SetRelativeMinimum(int minimum) { m_relMin = minimum; }
    void SetHeight(int height) { m_height = height; }
    void SetDrawFlags(int flags) { m_flags = flags; }
    void SetOrigin(int across, int along)
    {
        m_across = across;
        m_along = along;
    }
    void SetRegion(CRgn* region);
    int GetPosition() const { return m_position; }
    int GetDragState() const { return m_drag; }

    POINT GetCenter();
    RECT GetRect();
    BOOL HitTest(POINT point);
    BOOL Grab(POINT point);
    void Release() { m_drag = 0; }
    // While grabbed: moves the position by the whole units the pointer stands from the thumb
    // centre (within the range) and invalidates the old and new thumb; else repaints the thumb.
    void Drag(CWnd* slider, POINT point);
    void Invalidate(CWnd* slider, const RECT& old);

private:
    float PixelsPerUnit() const { return m_relMax != 0 ? float(m_channelLength) / float(m_relMax) : 0.0f; }
    int Pixels(int units) const { return int(PixelsPerUnit() * float(units) + 0.5f); }
    bool Vertical() const { return (m_flags & KLT_SLIDER_VERTICAL) != 0; }

    int m_drag = 0;
    CRgn m_region;
    int m_channelWidth = 6;
    int m_channelLength = 0;
    int m_channelStart = 0;
    int m_position = 0;
    int m_relMax = 0;
    int m_relMin = 0;
    int m_height = 0;
    int m_flags = 0;
    int m_across = 0;
    int m_along = 0;
};

class CKLTSlider : public CButton, public CKLTControl
{
public:
    explicit CKLTSlider(CWnd* owner = nullptr);
    ~CKLTSlider() override;

    // An owner-drawn button window (text "KLTSlider") at rect of parent.
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CButton::Create;
    // Takes the place of the parent's "msctls_trackbar32" item.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void DoPropExchange(CPropExchange* px) override;
    void Refresh() override;

    // FALSE (nothing changed) when max < min; the position keeps its value within the new range.
    BOOL SetRange(int min, int max);
    // FALSE when the position had to be clamped into the range. No notification.
    BOOL SetPos(int pos);
    int GetPos() const { return m_nMinimum + m_nPosition; }
    int GetRangeMin() const { return m_nMinimum; }
    int GetRangeMax() const { return m_nMinimum + m_nRelMax; }
    BOOL IsThumbReleased() const { return m_thumb.GetDragState() == 0; }
    void SetTickLabels(const std::vector<CString>& labels);

    int GetLineSize() const { return m_nLineSize; }
    void SetLineSize(int size);
    int GetOrientation() const { return m_nOrientation; } // 0 vertical, 1 horizontal
    void SetOrientation(int orientation);
    int GetPageSize() const { return m_nPageSize; }
    void SetPageSize(int size);
    int GetUseTickMarks() const { return m_bUseTickMarks; }
    void SetUseTickMarks(int use);
    int GetUseAutoTicks() const { return m_bUseAutoTicks; }
    void SetUseAutoTicks(int use);
    int GetTickFrequency() const { return m_nTickFrequency; }
    void SetTickFrequency(int units);
    int GetPictureThumbEnabled() const { return m_nPictureThumbEnabled; }
    void SetPictureThumbEnabled(int id);
    int GetPictureThumbDisabled() const { return m_nPictureThumbDisabled; }
    void SetPictureThumbDisabled(int id);
    int GetPictureThumbSelected() const { return m_nPictureThumbSelected; }
    void SetPictureThumbSelected(int id);
    int GetChannelWidth() const { return m_nChannelWidth; }
    void SetChannelWidth(int width);
    int GetShiftChannel() const { return m_nShiftChannel; }
    void SetShiftChannel(int pixels);
    int GetTickMarkStyle() const { return m_nTickMarkStyle; } // 0 top/left, 1 bottom/right, 2 both
    void SetTickMarkStyle(int style);
    int GetShiftTickMarks() const { return m_nShiftTickMarks; }
    void SetShiftTickMarks(int pixels);
    int GetChannelLeftBottomPos() const { return m_nChannelLeftBottomPos; }
    void SetChannelLeftBottomPos(int pixels);

    // The thumb centre (client pixels) and the channel rectangle, as the last layout placed them.
    POINT GetThumbCenter() { return m_thumb.GetCenter(); }
    CRect GetChannelRect();
    // Registers the three pictures again and builds the enabled one's region.
    void UpdatePictures();
    // Lays out and refreshes.
    void Relayout();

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
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    virtual UINT GetDlgCodeValue() { return DLGC_WANTARROWS; }

protected:
    void PreSubclassWindow() override;

private:
    BOOL IsWindowThere() const { return m_hWnd && ::IsWindow(m_hWnd); }
    int GetDrawFlags();
    void Layout();
    void LoadPicture(int id);
    void Notify(UINT message);
    // Moves the position by delta within the range; TRUE when it changed.
    BOOL Step(int delta);
    void OnButtonDown(CPoint point);
    void OnMove(CPoint point);
    void OnButtonUp();
    void OnKey(UINT key);

    COLORREF m_colors[6] = {};
    int m_nMinimum = 0;
    CKLTSliderBackGround m_painter;
    CKLTSliderThumb m_thumb;
    BOOL m_bNotifyOnRelease = FALSE;
    BOOL m_bPressed = FALSE;
    float m_unitsPerPixel = 0;
    int m_nPosition = 40;
    int m_nPositionAtPress = 0;
    int m_nRelMin = 0;
    int m_nRelMax = 100;
    int m_bUseTickMarks = FALSE;
    int m_bUseAutoTicks = FALSE;
    int m_nLineSize = 0;
    int m_nChannelWidth = 6;
    int m_nChannelLeftBottomPos = 25;
    int m_nOrientation = 0;
    int m_nTickMarkStyle = 0;
    int m_nShiftChannel = 0;
    int m_nShiftTickMarks = 10;
    int m_nPageSize = 0;
    int m_nTickFrequency = 0;
    int m_nPictureThumbEnabled = 2026;
    int m_nPictureThumbDisabled = 2027;
    int m_nPictureThumbSelected = 2028;
    bool m_bHadFocus = false;
};
