// CPanTiltButton: the joystick of the PTZ control panels. Pressed, it holds the mouse and the
// pointer (inside its own rectangle) and turns the pointer's offset from its centre into a pan and
// tilt speed word, sent whenever it changes; the dome stops when the button is let go, when the
// drag ends any other way (Escape, which its panel passes on; the focus or the capture lost) and
// when the panel goes.
#pragma once

#include "platform/win/Controls.h"

class IPageSession;
struct GdiIconData;

class CPanTiltButton : public CButton
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CPanTiltButton(IPageSession* session);

    // Creates the owner-drawn button with that id on the panel, sized to its picture, at its place.
    BOOL CreateOn(CWnd* panel, UINT id);

    // The speed word of a point in the button's client pixels: pan speed in bits 16-22 with its
    // direction in bit 23 (1 right), tilt speed in bits 8-14 with bit 15 (1 up); both speeds held
    // to 0-15, however far the pointer went.
    static DWORD SpeedWord(int x, int y);

    // Ends a drag: the stop sent (when a drag was on) and the pointer, capture and face let go.
    void StopDrag();
    // Lets go of pointer, capture and face without a command (the panel's every left press).
    void ReleaseSteps();
    bool Dragging() const { return m_bDragging; }

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKillFocus(CWnd* newFocus);
    void OnCaptureChanged(CWnd* newCapture);
    void OnDestroy();

private:
    void SendSpeed(DWORD word);

    GdiIconData* m_pressedCursor = nullptr;
    GdiIconData* m_savedCursor = nullptr;
    DWORD m_lastSpeedWord = 0;
    bool m_bDragging = false;
    bool m_bReleasing = false;
    bool m_bHeld = false; // the pointer shape and confinement are the joystick's
    IPageSession* m_pSession;
};
