#include "pages/control/PanTiltButton.h"

#include "adapters/DeviceControl.h"
#include "pages/engine/SettingsPage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/res/Resources.h"
#include "platform/win/PendingWait.h"
#include "platform/win/Window.h"
#include "resources/ResourceIds.h"
#include "session/PageSessionView.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The joystick's pictures (65 x 65 pixels) and the pointer shape shown while it is held.
constexpr UINT kPictureUp = IDB_PTZ_JOYSTICK_209, kPictureDown = IDB_PTZ_JOYSTICK_DOWN_210,
               kPictureDisabled = IDB_PTZ_JOYSTICK_DISABLED_211;
constexpr UINT kPressedCursor = IDC_PTZ_JOYSTICK_212;
// Where the panels place it (client pixels) and its geometry.
constexpr int kLeft = 173, kTop = 75;
constexpr int kCentre = 30, kScale = 30, kMaxSpeed = 15;
} // namespace

BEGIN_MESSAGE_MAP(CPanTiltButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
ON_WM_CAPTURECHANGED()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPanTiltButton::CPanTiltButton(IPageSession* session)
    : m_pressedCursor(LoadCursor(nullptr, kPressedCursor)), m_pSession(session)
{
}

BOOL CPanTiltButton::CreateOn(CWnd* panel, UINT id)
{
    if (!panel || !Create("", WS_CHILD | BS_OWNERDRAW, CRect(2, 2, 16, 16), panel, id))
        return FALSE;
    CBitmap picture;
    CSize size(2 * kCentre + 5, 2 * kCentre + 5);
    if (picture.LoadBitmap(kPictureUp)) {
        BITMAP info{};
        if (picture.GetBitmap(&info))
            size = CSize(info.bmWidth, info.bmHeight);
    }
    SetWindowPos(nullptr, kLeft, kTop, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EnableWindow(TRUE);
    return TRUE;
}

DWORD CPanTiltButton::SpeedWord(int x, int y)
{
    // Past the held rectangle (a desktop that does not hold the pointer) the speed stays at its
    // top: a larger number would run into the direction bit. No speed, no direction.
    const int tilt = std::min(std::abs(y - kCentre) * kMaxSpeed / kScale, kMaxSpeed);
    const int pan = std::min(std::abs(x - kCentre) * kMaxSpeed / kScale, kMaxSpeed);
    const bool up = tilt != 0 && y <= kCentre;
    const bool right = pan != 0 && x > kCentre;
    return DWORD(right) << 23 | DWORD(pan) << 16 | DWORD(up) << 15 | DWORD(tilt) << 8;
}

void CPanTiltButton::SendSpeed(DWORD word)
{
    // Queued without a reply; a slow line's wait for it keeps the window painting.
    const CPendingWait pending(m_hWnd);
    if (m_pSession)
        m_pSession->Control().SendPanTiltSpeed(int(word));
}

void CPanTiltButton::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    SetState(TRUE);
    SetFocus();
    if (!m_bHeld)
        m_savedCursor = ::SetCursor(m_pressedCursor);
    m_bHeld = true;
    m_bDragging = true;
    if (std::abs(point.x - kCentre) < 3 && std::abs(point.y - kCentre) < 3) {
        // A press next to the centre is taken as the centre itself, and the pointer put there, so
        // the dome does not creep.
        CPoint centre(kCentre, kCentre);
        ClientToScreen(&centre);
        ::SetCursorPos(centre.x, centre.y);
        point = CPoint(kCentre, kCentre);
    }
    CRect held;
    GetWindowRect(&held);
    held.right -= 5;
    held.bottom -= 5;
    ::ClipCursor(&held);
    m_lastSpeedWord = SpeedWord(point.x, point.y);
    SendSpeed(m_lastSpeedWord);
}

void CPanTiltButton::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return;
    const DWORD word = SpeedWord(point.x, point.y);
    if (word == m_lastSpeedWord)
        return;
    m_lastSpeedWord = word;
    SendSpeed(word);
}

void CPanTiltButton::OnLButtonUp(UINT, CPoint)
{
    if (!m_bDragging && ::GetCapture() != m_hWnd)
        return;
    StopDrag();
}

void CPanTiltButton::StopDrag()
{
    if (m_bDragging) {
        m_bDragging = false;
        // Twice: a dome that missed the first still stops.
        SendSpeed(0);
        SendSpeed(0);
        m_lastSpeedWord = 0;
    }
    ReleaseSteps();
}

void CPanTiltButton::ReleaseSteps()
{
    if (m_bReleasing)
        return;
    m_bReleasing = true;
    if (m_bHeld) {
        m_bHeld = false;
        ::SetCursor(m_savedCursor);
        ::ClipCursor(nullptr);
    }
    if (m_hWnd)
        SetState(FALSE);
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bReleasing = false;
}

void CPanTiltButton::OnKillFocus(CWnd* newFocus)
{
    CButton::OnKillFocus(newFocus);
    StopDrag();
}

void CPanTiltButton::OnCaptureChanged(CWnd* newCapture)
{
    CButton::OnCaptureChanged(newCapture);
    // The capture taken away mid-drag (another window, the desktop): the dome must not keep
    // panning with nobody holding the joystick.
    if (m_bDragging && !m_bReleasing && (!newCapture || newCapture->m_hWnd != m_hWnd))
        StopDrag();
}

void CPanTiltButton::OnDestroy()
{
    StopDrag();
    CButton::OnDestroy();
}

void CPanTiltButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = dis ? CDC::FromHandle(dis->hDC) : nullptr;
    if (!dc)
        return;
    const UINT id = (dis->itemState & ODS_DISABLED) ? kPictureDisabled
                    : (dis->itemState & ODS_SELECTED) ? kPictureDown
                                                       : kPictureUp;
    CBitmap picture;
    CDC memory;
    if (!picture.LoadBitmap(id) || !memory.CreateCompatibleDC(dc))
        return;
    BITMAP info{};
    picture.GetBitmap(&info);
    // The panel's colour around the picture, should the window be larger than it.
    dc->FillSolidRect(&dis->rcItem, kPageDialogColour);
    CBitmap* old = memory.SelectObject(&picture);
    dc->BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
