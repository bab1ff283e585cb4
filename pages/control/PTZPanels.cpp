#include "pages/control/PTZPanels.h"

#include "adapters/DeviceControl.h"
#include "core/Services.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/control/DomeEnterMenuDlg.h"
#include "platform/win/PendingWait.h"
#include "resources/ResourceIds.h"
#include "session/PageSessionView.h"

#include <cstdlib>

namespace {
constexpr UINT kHeadingTexts[5] = {IDS_PAN_TILT, IDS_FOCUS, IDS_ZOOM, IDS_IRIS, IDS_WIPER_WASHER_2};
// The buttons the self-test drives, by slot, in its order, one press or release a period.
constexpr int kSelfTestSlots[6] = {0, 2, 4, 1, 3, 5};
constexpr UINT kSelfTestPeriod = 1000;

constexpr PTZPanelLayout kLayouts[3] = {
    {"CDomePTZDlg", IDD_PTZ_PANELS_271, IDC_CONTROL_ZEPHRA_JOYSTICK,
     {IDC_CONTROL_ZEPHRA_FOCUS_IN, IDC_CONTROL_ZEPHRA_FOCUS_OUT, IDC_CONTROL_ZEPHRA_ZOOM_IN,
      IDC_CONTROL_ZEPHRA_ZOOM_OUT, IDC_CONTROL_ZEPHRA_IRIS_OPEN, IDC_CONTROL_ZEPHRA_IRIS_CLOSE, 0, 0},
     IDC_CONTROL_ZEPHRA_AUX,
     {IDC_CONTROL_ZEPHRA_PAN_TILT_CAPTION, IDC_CONTROL_ZEPHRA_FOCUS_CAPTION, IDC_CONTROL_ZEPHRA_ZOOM_CAPTION,
      IDC_CONTROL_ZEPHRA_IRIS_CAPTION, 0},
     false},
    {"CTarnPTZDlg", IDD_PTZ_PANELS_322, IDC_CONTROL_TARN_JOYSTICK,
     {IDC_CONTROL_TARN_FOCUS_IN, IDC_CONTROL_TARN_FOCUS_OUT, IDC_CONTROL_TARN_ZOOM_IN, IDC_CONTROL_TARN_ZOOM_OUT,
      IDC_CONTROL_TARN_IRIS_OPEN, IDC_CONTROL_TARN_IRIS_CLOSE, 0, 0},
     IDC_CONTROL_TARN_AUX,
     {IDC_CONTROL_TARN_PAN_TILT_CAPTION, IDC_CONTROL_TARN_FOCUS_CAPTION, IDC_CONTROL_TARN_ZOOM_CAPTION,
      IDC_CONTROL_TARN_IRIS_CAPTION, 0},
     false},
    {"CTravPTZDlg", IDD_PTZ_PANELS_395, IDC_CONTROL_TRAV_JOYSTICK,
     {IDC_CONTROL_TRAV_FOCUS_IN, IDC_CONTROL_TRAV_FOCUS_OUT, IDC_CONTROL_TRAV_ZOOM_IN, IDC_CONTROL_TRAV_ZOOM_OUT,
      IDC_CONTROL_TRAV_IRIS_OPEN, IDC_CONTROL_TRAV_IRIS_CLOSE, IDC_CONTROL_TRAV_WIPER, IDC_CONTROL_TRAV_WASHER},
     IDC_CONTROL_TRAV_AUX,
     {IDC_CONTROL_TRAV_PAN_TILT_CAPTION, IDC_CONTROL_TRAV_FOCUS_CAPTION, IDC_CONTROL_TRAV_ZOOM_CAPTION,
      IDC_CONTROL_TRAV_IRIS_CAPTION, IDC_CONTROL_TRAV_WIPER_CAPTION},
     true},
};

template <int I>
ZRV_AbstractPage* MakePanel(CWnd* parent, const std::string& name, int templateId)
{
    return new CPTZPanel(parent, name, templateId, kLayouts[I]);
}
// Each panel under the class name the main dialog asks for, on its own template.
REGISTER_PAGE_RECORD(PTZPanel0, kLayouts[0].className, kLayouts[0].templateId, &MakePanel<0>);
REGISTER_PAGE_RECORD(PTZPanel1, kLayouts[1].className, kLayouts[1].templateId, &MakePanel<1>);
REGISTER_PAGE_RECORD(PTZPanel2, kLayouts[2].className, kLayouts[2].templateId, &MakePanel<2>);

// What a lens, wiper or washer button sends at its press and its release, by slot.
struct ButtonCommand
{
    enum Kind { kLens, kWiper, kWasher };
    Kind kind;
    int pressValue; // lens: the command value; wiper and washer: the wiper action
    int part;       // lens: 1 focus, 2 zoom, 3 iris
    UINT picture;
};
constexpr ButtonCommand kCommands[8] = {
    {ButtonCommand::kLens, 2, 1, IDB_PTZ_FOCUS_IN_183},    // Focus In
    {ButtonCommand::kLens, 1, 1, IDB_PTZ_FOCUS_OUT_184},   // Focus Out
    {ButtonCommand::kLens, 32, 2, IDB_PTZ_ZOOM_IN_185},    // Zoom In
    {ButtonCommand::kLens, 16, 2, IDB_PTZ_ZOOM_OUT_186},   // Zoom Out
    {ButtonCommand::kLens, 2, 3, IDB_PTZ_IRIS_OPEN_206},   // Iris Open
    {ButtonCommand::kLens, 1, 3, IDB_PTZ_IRIS_CLOSE_207},  // Iris Close
    {ButtonCommand::kWiper, 4, 0, IDB_PTZ_WIPER_397},      // Wiper: on; off after a pause at the release
    {ButtonCommand::kWasher, 5, 0, IDB_PTZ_WASHER_398},    // Washer: one squirt; nothing at the release
};
} // namespace

BEGIN_MESSAGE_MAP(CPTZPanel, CControlPanel)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_CONTROL_RANGE(BN_CLICKED, IDC_CONTROL_ZEPHRA_AUX, IDC_CONTROL_ZEPHRA_AUX, &CPTZPanel::OnAuxClicked)
ON_CONTROL_RANGE(BN_CLICKED, IDC_CONTROL_TARN_AUX, IDC_CONTROL_TARN_AUX, &CPTZPanel::OnAuxClicked)
ON_CONTROL_RANGE(BN_CLICKED, IDC_CONTROL_TRAV_AUX, IDC_CONTROL_TRAV_AUX, &CPTZPanel::OnAuxClicked)
END_MESSAGE_MAP()

CPTZPanel::CPTZPanel(CWnd* parent, const std::string& name, int templateId, const PTZPanelLayout& layout)
    : CControlPanel(parent, name, templateId), m_layout(layout), m_joystick(m_pSession)
{
}

BOOL CPTZPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_heldButton = 0;
    if (m_layout.trav && m_pSession)
        m_pSession->FindModel(m_pSession->IsCurrentViewOnline());

    // The template's item of the joystick's id only holds its place: the joystick is made here.
    if (CWnd* placeholder = GetDlgItem(m_layout.joystick)) {
        placeholder->ShowWindow(SW_HIDE);
        placeholder->EnableWindow(FALSE);
    }
    m_joystick.CreateOn(this, m_layout.joystick);

    for (int i = 0; i < 8; ++i) {
        if (m_layout.buttons[i] == 0)
            continue;
        m_buttons[i].Attach(m_layout.buttons[i], this);
        if (m_buttons[i].Ctrl())
            m_buttons[i]->SetPictureFrame(int(kCommands[i].picture));
    }
    for (int h = 0; h < 5; ++h) {
        if (m_layout.headings[h] == 0)
            continue;
        m_headings[h].Attach(m_layout.headings[h], this);
        m_headings[h].SetText(kHeadingTexts[h]);
    }

    // The model's table may switch the wiper and washer off; without a row they stay on.
    for (int i = 6; m_layout.trav && i < 8; ++i)
        EnableByEntry(m_buttons[i], "WiperWasher");
    BindAux(m_layout.aux);

    if (m_pSession && m_pSession->Services().SettingInt("AutoTest", 0) != 0)
        SetTimer(kSelfTestTimer, kSelfTestPeriod, nullptr);
    return TRUE;
}

int CPTZPanel::SlotOf(UINT id) const
{
    for (int i = 0; id != 0 && i < 8; ++i)
        if (m_layout.buttons[i] == id)
            return i;
    return -1;
}

void CPTZPanel::Press(UINT id)
{
    const int slot = SlotOf(id);
    if (slot < 0 || !m_pSession)
        return;
    // A press whose release never came is ended before the next one starts.
    if (m_heldButton != 0 && m_heldButton != id)
        Release(m_heldButton);
    const ButtonCommand& c = kCommands[slot];
    const CPendingWait pending(m_hWnd);
    if (c.kind == ButtonCommand::kLens) {
        m_pSession->Control().SendLensCommand(c.pressValue, c.part);
    } else if (!m_pSession->Control().SendWiperCommand(1, c.pressValue)) {
        const UINT what = c.kind == ButtonCommand::kWiper ? IDS_WIPER_DID_NOT_START : IDS_WASHER_DID_NOT_START;
        m_pSession->PostStatusLine(DeviceRequestFailedLine(LoadStringById(what)), false);
    }
    m_heldButton = id;
}

void CPTZPanel::Release(UINT releasedOn)
{
    if (!m_pSession)
        return;
    CDeviceControl& control = m_pSession->Control();
    CPendingWait pending(m_hWnd);
    if (m_heldButton != 0) {
        // The release ends what the press started, wherever the pointer came up: a focus press
        // let go over the zoom buttons stops the focus, not the zoom.
        const int slot = SlotOf(m_heldButton);
        m_heldButton = 0;
        if (slot < 0)
            return;
        if (kCommands[slot].kind == ButtonCommand::kLens) {
            control.SendLensCommand(0, kCommands[slot].part);
        } else if (kCommands[slot].kind == ButtonCommand::kWiper) {
            // The wiper makes its sweep before it is switched off; the window paints meanwhile.
            pending.Pause(kWiperPause);
            if (!control.SendWiperCommand(0, 6))
                m_pSession->PostStatusLine(DeviceRequestFailedLine(LoadStringById(IDS_WIPER_DID_NOT_STOP)), false);
        }
        return;
    }
    if (!m_layout.trav || releasedOn == m_layout.joystick)
        control.SendMotionCommand(0);
}

void CPTZPanel::OnPanelMessage(const MSG& msg, UINT id)
{
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        m_joystick.StopDrag();
    } else if (msg.message == WM_LBUTTONDOWN) {
        m_joystick.ReleaseSteps();
        Press(id);
    } else if (msg.message == WM_LBUTTONUP) {
        Release(id);
    }
}

void CPTZPanel::OnTimer(UINT_PTR id)
{
    if (id == kSelfTestTimer) {
        if (m_selfTestPhase == 0)
            m_selfTestIndex = std::rand() % 6;
        if (HWND target = ::GetDlgItem(m_hWnd, int(m_layout.buttons[kSelfTestSlots[m_selfTestIndex]])))
            ::PostMessage(target, m_selfTestPhase == 0 ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, 0);
        m_selfTestPhase = 1 - m_selfTestPhase;
    }
    CDialog::OnTimer(id);
}

void CPTZPanel::OnAuxClicked(UINT id)
{
    if (id == m_layout.aux)
        OnAux();
}

void CPTZPanel::OnAux()
{
    if (m_pSession && m_pSession->Services().SettingInt("EnterMenu", 0) != 0) {
        CDomeEnterMenuDlg dialog(m_pSession);
        dialog.DoModal();
        return;
    }
    CControlPanel::OnAux();
}

void CPTZPanel::OnDestroy()
{
    // Nothing the panel started keeps running once it is gone: a lens part the self-test pressed,
    // a button held while the page closes, a joystick drag.
    KillTimer(kSelfTestTimer);
    if (m_heldButton != 0)
        Release(m_heldButton);
    m_joystick.StopDrag();
    if (IMainDialogPageLink* main = PageMainDialog(m_pContainer))
        main->SetLeftButtonDown(false);
    CDialog::OnDestroy();
}
