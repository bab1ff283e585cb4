// The PTZ control panels of the main dialog: CDomePTZDlg (Zephra domes, page "Control1"),
// CTarnPTZDlg (the Tarn family, "Control3") and CTravPTZDlg (the Trav dome, "Control4"). Each holds
// the joystick for pan and tilt, press-and-hold buttons for focus, zoom and iris (the Trav panel
// also wiper and washer) and an AUX button that opens the auxiliary-command keypad or, with
// "Init"/"EnterMenu" set, the service-menu dialog. Commands are queued without waiting for a reply
// and the panels show no result. The three differ only in their layout record.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"
#include "pages/control/PanTiltButton.h"
#include "resources/ResourceIds.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class IPageSession;
class IPageContainer;

// The ids of one panel's template and how it differs from the others.
struct PTZPanelLayout
{
    UINT joystick;
    UINT focusIn, focusOut, zoomIn, zoomOut, irisOpen, irisClose;
    UINT wiper, washer; // 0: none
    UINT aux;
    UINT headings[5];   // Pan/Tilt, Focus, Zoom, Iris, Wiper/Washer (0: none)
    UINT selfTest[6];   // the buttons the self-test drives, in its order
    bool trav;          // the Trav rules: the model found again, wiper and washer, the joystick-only stop
};

class CPTZPanel : public CDialog, public ZRV_Page
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr COLORREF kPanelColour = 0x9C6435;
    static constexpr UINT_PTR kSelfTestTimer = 0;
    static constexpr UINT kSelfTestPeriod = 1000;
    static constexpr DWORD kWiperPause = 500;

    CPTZPanel(CWnd* parent, const std::string& name, int templateId, const PTZPanelLayout& layout);
    ~CPTZPanel() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnAux();
    void OnAuxClicked(UINT id);
    void OnDestroy();

    CPanTiltButton& Joystick() { return m_joystick; }
    // The lens, wiper or washer button whose press command went out and whose release has not.
    UINT HeldButton() const { return m_heldButton; }

    // What a lens, wiper or washer button sends at its press and its release.
    struct ButtonCommand
    {
        enum Kind { kLens, kWiper, kWasher };
        Kind kind;
        int pressValue; // lens: the command value; wiper and washer: the wiper action
        int part;       // lens: 1 focus, 2 zoom, 3 iris
        UINT picture;
    };
    static const ButtonCommand kCommands[8];

private:
    const ButtonCommand* CommandOf(UINT id) const;
    void Press(UINT id);
    void Release(UINT releasedOn);

    const PTZPanelLayout& m_layout;
    CButtonWrapper m_buttons[8]; // focus in/out, zoom in/out, iris open/close, wiper, washer
    CLineWrapper m_headings[5];
    CPanTiltButton m_joystick;
    CButtonWrapper m_aux;
    IPageSession* m_pSession;
    IPageContainer* m_pContainer;
    UINT m_heldButton = 0;
    // The self-test's press-then-release cycle: the phase (0 press, 1 release) and its button.
    int m_selfTestPhase = 0;
    int m_selfTestIndex = 0;
};

class CDomePTZDlg : public CPTZPanel
{
public:
    static constexpr int kTemplate = IDD_PTZ_PANELS_271;
    explicit CDomePTZDlg(CWnd* parent, const std::string& name = "Control1", int templateId = IDD_PTZ_PANELS_271);
};

class CTarnPTZDlg : public CPTZPanel
{
public:
    static constexpr int kTemplate = IDD_PTZ_PANELS_322;
    explicit CTarnPTZDlg(CWnd* parent, const std::string& name = "Control3", int templateId = IDD_PTZ_PANELS_322);
};

class CTravPTZDlg : public CPTZPanel
{
public:
    static constexpr int kTemplate = IDD_PTZ_PANELS_395;
    explicit CTravPTZDlg(CWnd* parent, const std::string& name = "Control4", int templateId = IDD_PTZ_PANELS_395);
};
