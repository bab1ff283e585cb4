// The PTZ control panels of the main dialog: one CPTZPanel, registered with the page factory as
// "CDomePTZDlg" (Zephra domes, page "Control1"), "CTarnPTZDlg" (the Tarn family, "Control3") and
// "CTravPTZDlg" (the Trav dome, "Control4"), each on its own template and layout record. A panel
// holds the joystick for pan and tilt, press-and-hold buttons for focus, zoom and iris (the Trav
// panel also wiper and washer) and an AUX button that opens the auxiliary-command keypad or, with
// "Init"/"EnterMenu" set, the service-menu dialog. Pan, tilt and lens commands are queued without
// waiting for a reply and show no result; the Trav wiper and washer wait for the camera's answer
// with the window painting (CPendingWait, also through the wiper's sweep before it is switched
// off), and one the camera did not take says so in the status log.
#pragma once

#include "pages/control/ControlPanel.h"
#include "pages/control/PanTiltButton.h"
#include "ui-klt/wrappers/LabelWrappers.h"

// The ids of one panel's template and how it differs from the others.
struct PTZPanelLayout
{
    const char* className;
    int templateId;
    UINT joystick;
    UINT buttons[8];  // focus in/out, zoom in/out, iris open/close, wiper, washer (0: none)
    UINT aux;
    UINT headings[5]; // Pan/Tilt, Focus, Zoom, Iris, Wiper/Washer (0: none)
    bool trav;        // the Trav rules: the model found again, wiper and washer, the joystick-only stop
};

class CPTZPanel : public CControlPanel
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kSelfTestTimer = 0;
    static constexpr DWORD kWiperPause = 500;

    CPTZPanel(CWnd* parent, const std::string& name, int templateId, const PTZPanelLayout& layout);

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id);
    // With "EnterMenu" set, the service-menu dialog instead of the keypad.
    void OnAux() override;
    void OnAuxClicked(UINT id);
    void OnDestroy();

    CPanTiltButton& Joystick() { return m_joystick; }
    // The lens, wiper or washer button whose press command went out and whose release has not.
    UINT HeldButton() const { return m_heldButton; }

private:
    // Escape ends a joystick drag; a left press or release drives the button under it.
    void OnPanelMessage(const MSG& msg, UINT id) override;
    // The slot of a lens, wiper or washer button in the layout (-1: none).
    int SlotOf(UINT id) const;
    void Press(UINT id);
    void Release(UINT releasedOn);

    const PTZPanelLayout& m_layout;
    CButtonWrapper m_buttons[8]; // in the order of the layout's
    CLineWrapper m_headings[5];
    CPanTiltButton m_joystick;
    UINT m_heldButton = 0;
    // The self-test's press-then-release cycle: the phase (0 press, 1 release) and its button.
    int m_selfTestPhase = 0;
    int m_selfTestIndex = 0;
};
