#include "pages/control/PTZPanels.h"

#include "adapters/DeviceControl.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/control/AuxDlg.h"
#include "pages/control/DomeEnterMenuDlg.h"
#include "platform/Clock.h"
#include "platform/win/PaintDC.h"
#include "resources/ResourceIds.h"
#include "core/Services.h"
#include "session/PageSessionView.h"

#include <cstdlib>

namespace {
constexpr UINT kHeadingTexts[5] = {701, 702, 703, 704, 2385}; // Pan/Tilt, Focus, Zoom, Iris, Wiper/Washer

constexpr PTZPanelLayout kDomeLayout{1045, 1012, 1013, 1014, 1015, 1016, 1017, 0, 0, 1095,
                                     {1004, 1003, 1007, 1029, 0}, {1012, 1014, 1016, 1013, 1015, 1017}, false};
constexpr PTZPanelLayout kTarnLayout{1552, 1555, 1556, 1558, 1559, 1561, 1562, 0, 0, 1553,
                                     {1551, 1554, 1557, 1560, 0}, {1555, 1558, 1561, 1556, 1559, 1562}, false};
constexpr PTZPanelLayout kTravLayout{2173, 2175, 2176, 2178, 2179, 2185, 2181, 2182, 2183, 2174,
                                     {2172, 2184, 2177, 2180, 1555}, {2175, 2178, 2185, 2176, 2179, 2181}, true};

UINT ButtonId(const PTZPanelLayout& l, int slot)
{
    const UINT ids[8] = {l.focusIn, l.focusOut, l.zoomIn, l.zoomOut, l.irisOpen, l.irisClose, l.wiper, l.washer};
    return ids[slot];
}
} // namespace

// In the order of CPTZPanel::m_buttons.
const CPTZPanel::ButtonCommand CPTZPanel::kCommands[8] = {
    {ButtonCommand::kLens, 2, 1, IDB_PTZ_FOCUS_IN_183},    // Focus In
    {ButtonCommand::kLens, 1, 1, IDB_PTZ_FOCUS_OUT_184},   // Focus Out
    {ButtonCommand::kLens, 32, 2, IDB_PTZ_ZOOM_IN_185},    // Zoom In
    {ButtonCommand::kLens, 16, 2, IDB_PTZ_ZOOM_OUT_186},   // Zoom Out
    {ButtonCommand::kLens, 2, 3, IDB_PTZ_IRIS_OPEN_206},   // Iris Open
    {ButtonCommand::kLens, 1, 3, IDB_PTZ_IRIS_CLOSE_207},  // Iris Close
    {ButtonCommand::kWiper, 4, 0, IDB_PTZ_WIPER_397},      // Wiper: on; off after a pause at the release
    {ButtonCommand::kWasher, 5, 0, IDB_PTZ_WASHER_398},    // Washer: one squirt; nothing at the release
};

BEGIN_MESSAGE_MAP(CPTZPanel, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_CONTROL_RANGE(BN_CLICKED, 1095, 1095, &CPTZPanel::OnAuxClicked)
ON_CONTROL_RANGE(BN_CLICKED, 1553, 1553, &CPTZPanel::OnAuxClicked)
ON_CONTROL_RANGE(BN_CLICKED, 2174, 2174, &CPTZPanel::OnAuxClicked)
END_MESSAGE_MAP()

CPTZPanel::CPTZPanel(CWnd* parent, const std::string& name, int templateId, const PTZPanelLayout& layout)
    : CDialog(UINT(templateId), parent), ZRV_Page(this, name, templateId), m_layout(layout),
      m_joystick(PageViewFor(parent)), m_pSession(PageViewFor(parent)), m_pContainer(PageContainerFor(parent))
{
}

CPTZPanel::~CPTZPanel() = default;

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
        const UINT id = ButtonId(m_layout, i);
        if (id == 0)
            continue;
        m_buttons[i].Attach(id, this);
        if (m_buttons[i].Ctrl())
            m_buttons[i]->SetPictureFrame(int(kCommands[i].picture));
    }
    for (int h = 0; h < 5; ++h) {
        if (m_layout.headings[h] == 0)
            continue;
        m_headings[h].Attach(m_layout.headings[h], this);
        m_headings[h].SetText(kHeadingTexts[h]);
    }

    if (m_layout.trav && m_pSession) {
        // The model's table may switch the wiper and washer off; without a row they stay on.
        ConfigEntry entry;
        if (m_pSession->GetConfigEntry("WiperWasher", entry))
            for (int i = 6; i < 8; ++i)
                m_buttons[i].Enable(entry.State != 0 ? TRUE : FALSE);
    }

    m_aux.Attach(m_layout.aux, this);
    if (m_aux.Ctrl())
        m_aux->SetText("AUX");

    if (m_pSession && m_pSession->Services().SettingInt("AutoTest", 0) != 0)
        SetTimer(kSelfTestTimer, kSelfTestPeriod, nullptr);
    return TRUE;
}

const CPTZPanel::ButtonCommand* CPTZPanel::CommandOf(UINT id) const
{
    if (id == 0)
        return nullptr;
    for (int i = 0; i < 8; ++i)
        if (ButtonId(m_layout, i) == id)
            return &kCommands[i];
    return nullptr;
}

void CPTZPanel::Press(UINT id)
{
    const ButtonCommand* c = CommandOf(id);
    if (!c || !m_pSession)
        return;
    // A press whose release never came is ended before the next one starts.
    if (m_heldButton != 0 && m_heldButton != id)
        Release(m_heldButton);
    CDeviceControl& control = m_pSession->Control();
    if (c->kind == ButtonCommand::kLens)
        control.SendLensCommand(c->pressValue, c->part);
    else
        control.SendWiperCommand(1, c->pressValue);
    m_heldButton = id;
}

void CPTZPanel::Release(UINT releasedOn)
{
    if (!m_pSession)
        return;
    CDeviceControl& control = m_pSession->Control();
    if (m_heldButton != 0) {
        // The release ends what the press started, wherever the pointer came up: a focus press
        // let go over the zoom buttons stops the focus, not the zoom.
        const ButtonCommand* c = CommandOf(m_heldButton);
        m_heldButton = 0;
        if (!c)
            return;
        if (c->kind == ButtonCommand::kLens) {
            control.SendLensCommand(0, c->part);
        } else if (c->kind == ButtonCommand::kWiper) {
            // The wiper makes its sweep before it is switched off.
            platform::CurrentClock().SleepFor(kWiperPause);
            control.SendWiperCommand(0, 6);
        }
        return;
    }
    if (!m_layout.trav || releasedOn == m_layout.joystick)
        control.SendMotionCommand(0);
}

BOOL CPTZPanel::PreTranslateMessage(MSG* msg)
{
    const UINT id = msg->hwnd ? UINT(::GetDlgCtrlID(static_cast<HWND>(msg->hwnd))) : 0;
    FollowLeftButton(PageMainDialog(m_pContainer), msg->message);
    switch (msg->message) {
    case WM_KEYDOWN:
        // The page stays: Return and Escape do not close it.
        if (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) {
            if (msg->wParam == VK_ESCAPE)
                m_joystick.StopDrag();
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        m_joystick.ReleaseSteps();
        if (CommandOf(id))
            Press(id);
        break;
    case WM_LBUTTONUP:
        Release(id);
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CPTZPanel::OnTimer(UINT_PTR id)
{
    if (id == kSelfTestTimer) {
        if (m_selfTestPhase == 0)
            m_selfTestIndex = std::rand() % 6;
        if (HWND target = ::GetDlgItem(m_hWnd, int(m_layout.selfTest[m_selfTestIndex])))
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
    if (AuxDialogOpen(m_pSession))
        return;
    OpenAuxDialog(m_pSession, m_pContainer);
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

void CPTZPanel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kPanelColour);
}

CDomePTZDlg::CDomePTZDlg(CWnd* parent, const std::string& name, int templateId)
    : CPTZPanel(parent, name, templateId, kDomeLayout)
{
}

CTarnPTZDlg::CTarnPTZDlg(CWnd* parent, const std::string& name, int templateId)
    : CPTZPanel(parent, name, templateId, kTarnLayout)
{
}

CTravPTZDlg::CTravPTZDlg(CWnd* parent, const std::string& name, int templateId)
    : CPTZPanel(parent, name, templateId, kTravLayout)
{
}

REGISTER_PAGE_CLASS(CDomePTZDlg);
REGISTER_PAGE_CLASS(CTarnPTZDlg);
REGISTER_PAGE_CLASS(CTravPTZDlg);
