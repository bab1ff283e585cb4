// The PTZ control panels and the service-menu dialog: what the joystick, the lens, wiper and
// washer buttons and the service menu put on the wire through the session's command facade,
// against the simulated Tarn dome at the message queue.
#include "adapters/CameraAdapter.h"
#include "adapters/DeviceEventSink.h"
#include "adapters/TarnAdapter.h"
#include "tests/support/TestServices.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/control/AuxDlg.h"
#include "pages/control/DomeEnterMenuDlg.h"
#include "pages/control/PTZPanels.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "resources/ResourceIds.h"
#include "session/DeviceSession.h"
#include "tests/pages/control/ControlPageRig.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/TarnDevice.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTLabel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

using sim::Bytes;

constexpr UINT kHostTemplate = 64102;

// One request as the dome saw it: group, register, request type and the value bytes.
struct Request
{
    int group, reg, type;
    Bytes payload;
    bool operator==(const Request&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Request& r)
{
    out << std::hex << "{0x" << r.group << ", 0x" << r.reg << ", 0x" << r.type << ",";
    for (auto b : r.payload)
        out << " " << int(b);
    return out << "}";
}

class PTZPanels : public ::testing::Test
{
protected:
    PTZPanels() : scope(clock), queue(*session.GetMessageQueue())
    {
        controlrig::RegisterHostTemplate(kHostTemplate);

        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(queue, dome);
        clock.Attach(pump.get());
        session.GetCameraAdapter()->SetEventSink(&sinks);
        session.GetTarnAdapter()->SetEventSink(&dialogSink);
        hostDlg.mainDialog = &mainDialog;
        hostDlg.session = &session;
        session.SetConnectionState(1);
        session.SetOnlineDeviceType(3);
        platform::WriteProfileInt("Init", "AutoTest", 0);
        platform::WriteProfileInt("Init", "EnterMenu", 0);
        hostDlg.Create(kHostTemplate, nullptr);
        hostDlg.ShowWindow(SW_SHOW);
    }
    ~PTZPanels() override
    {
        if (panel && panel->m_hWnd)
            panel->DestroyWindow();
        panel.reset();
        hostDlg.DestroyWindow();
        hostDlg.mainDialog = nullptr;
        hostDlg.session = nullptr;
        wintest::Pump();
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
    }

    // A panel as the main dialog makes it, through the factory.
    CPTZPanel* Open(const char* className, UINT templateId)
    {
        const char* name = templateId == IDD_PTZ_PANELS_271 ? "Control1" : templateId == IDD_PTZ_PANELS_322 ? "Control3" : "Control4";
        auto* p = dynamic_cast<CPTZPanel*>(ProgramPageClasses().Create(className, int(templateId), &hostDlg, name));
        panel.reset(p);
        EXPECT_NE(p, nullptr) << className;
        EXPECT_TRUE(p->Create(templateId, &hostDlg));
        p->ShowWindow(SW_SHOW);
        wintest::Pump();
        return p;
    }

    // Commands await no reply: waits until the dome has taken as many as expected.
    std::vector<Request> Sent(std::size_t expected)
    {
        platform::PollUntil([&] { return pump->Sent().size() >= expected; }, 10, expected ? 100 : 5);
        pump->WaitIdle();
        std::vector<Request> out;
        for (const auto& r : pump->Sent())
            out.push_back({r.group, r.Register(), r.Type(), Bytes(r.bytes.begin() + std::min<std::size_t>(3, r.bytes.size()), r.bytes.end())});
        return out;
    }

    QWidget* Widget(UINT id) { return GetWindowWidget(::GetDlgItem(panel->m_hWnd, int(id))); }

    void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    void Press(QWidget* w, QPoint at = QPoint(10, 10)) { Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void Move(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, at, Qt::LeftButton); }
    void Release(QWidget* w, QPoint at = QPoint(10, 10)) { Mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }

    void Shot(const char* name)
    {
        wintest::Pump();
        if (QWidget* w = GetWindowWidget(panel->m_hWnd))
            w->grab().toImage().save(QString(VIMCO_TEST_ARTIFACT_DIR) + "/" + name);
    }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    CDeviceSession session{app.Services()};
    CMessageQueue& queue;
    sim::TarnDevice dome;
    std::unique_ptr<sim::ResponderPump> pump;
    controlrig::Sinks sinks;
    controlrig::DialogSink dialogSink;
    controlrig::MainDialogStub mainDialog;
    controlrig::HostDialog hostDlg;
    std::unique_ptr<CPTZPanel> panel;
};

Request Speed(DWORD word) { return {0x60, 0x110, 0x85, {Bytes::value_type(word >> 16), Bytes::value_type(word >> 8), Bytes::value_type(word)}}; }
Request Lens(int group, int reg, int value) { return {group, reg, 0x82, {Bytes::value_type(value >> 8), Bytes::value_type(value)}}; }
const Request kMotionStop = Lens(0x60, 0x110, 0);

} // namespace

TEST(PanTiltSpeedWord, FollowsTheOffsetFromTheCentreAndStaysWithinFifteen)
{
    struct Case
    {
        int x, y;
        DWORD word;
    } cases[] = {
        {27, 27, 0x00018100},  // pan 1 left, tilt 1 up
        {31, 29, 0},           // next to the centre: no speed
        {59, 0, 0x008E8F00},   // pan 14 right, tilt 15 up
        {0, 30, 0x000F0000},   // pan 15 left; no tilt, so no up flag
        {31, 59, 0x00000E00},  // tilt 14 down
        {30, 31, 0},
        {300, 30, 0x008F0000}, // far past the button: still 15, the direction bit untouched
        {-270, 330, 0x000F0F00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPanTiltButton::SpeedWord(c.x, c.y), c.word) << c.x << "," << c.y;
}

TEST_F(PTZPanels, TheJoystickSendsTheSpeedWhileHeldAndStopsTwiceAtTheRelease)
{
    Open("CTarnPTZDlg", IDD_PTZ_PANELS_322);
    // The template's item of that id is a hidden placeholder; the joystick is a window of its own.
    QWidget* joystick = GetWindowWidget(panel->Joystick().m_hWnd);
    ASSERT_NE(joystick, nullptr);
    CRect client;
    ::GetClientRect(panel->Joystick().m_hWnd, &client);
    EXPECT_EQ(client.Width(), 65);
    EXPECT_EQ(client.Height(), 65);

    Press(joystick, QPoint(59, 0));
    EXPECT_TRUE(mainDialog.leftDown);
    EXPECT_EQ(Sent(1), (std::vector<Request>{Speed(0x008E8F00)}));
    Move(joystick, QPoint(58, 0));  // the same word: nothing new
    Move(joystick, QPoint(0, 30));
    EXPECT_EQ(Sent(2), (std::vector<Request>{Speed(0x008E8F00), Speed(0x000F0000)}));

    pump->ClearSent();
    Release(joystick, QPoint(0, 30));
    EXPECT_FALSE(mainDialog.leftDown);
    const auto sent = Sent(3);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Speed(0)), 2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kMotionStop), 1) << "the panel's stop of a release";
    EXPECT_FALSE(panel->Joystick().Dragging());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(::GetClipCursor(nullptr));
}

TEST_F(PTZPanels, APressNextToTheCentreIsTheCentreItself)
{
    Open("CTarnPTZDlg", IDD_PTZ_PANELS_322);
    QWidget* joystick = GetWindowWidget(panel->Joystick().m_hWnd);
    Press(joystick, QPoint(31, 29));
    EXPECT_EQ(Sent(1), (std::vector<Request>{Speed(0)}));
    Move(joystick, QPoint(27, 27));
    EXPECT_EQ(Sent(2), (std::vector<Request>{Speed(0), Speed(0x00018100)}));
    RECT held{};
    ASSERT_TRUE(::GetClipCursor(&held)) << "the pointer is held while the joystick is";
    EXPECT_EQ(held.right - held.left, 60);
    EXPECT_EQ(held.bottom - held.top, 60);
    Release(joystick, QPoint(27, 27));
}

TEST_F(PTZPanels, ADragEndedWithoutAReleaseStillStopsTheDome)
{
    Open("CTarnPTZDlg", IDD_PTZ_PANELS_322);
    QWidget* joystick = GetWindowWidget(panel->Joystick().m_hWnd);
    struct Case
    {
        const char* how;
        std::function<void()> end;
    } cases[] = {
        {"Escape", [&] {
             MSG msg{};
             msg.hwnd = panel->Joystick().m_hWnd;
             msg.message = WM_KEYDOWN;
             msg.wParam = VK_ESCAPE;
             EXPECT_TRUE(panel->PreTranslateMessage(&msg)) << "the page stays";
         }},
        // The focus change as the window layer reports it (its focus hook is the first Qt
        // application's, and each test case has an application of its own).
        {"focus lost", [&] { ::SendMessage(panel->Joystick().m_hWnd, WM_KILLFOCUS, WPARAM(hostDlg.m_hWnd), 0); }},
        {"capture lost", [&] { ::SetCapture(hostDlg.m_hWnd); ::ReleaseCapture(); }},
        {"panel closed", [&] { panel->DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        if (!panel->m_hWnd) {
            Open("CTarnPTZDlg", IDD_PTZ_PANELS_322);
            joystick = GetWindowWidget(panel->Joystick().m_hWnd);
        }
        pump->ClearSent();
        Press(joystick, QPoint(59, 30));
        ASSERT_TRUE(panel->Joystick().Dragging()) << c.how;
        c.end();
        const auto sent = Sent(3);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), Speed(0)), 2) << c.how;
        EXPECT_FALSE(panel->Joystick().Dragging()) << c.how;
        EXPECT_FALSE(::GetClipCursor(nullptr)) << c.how;
    }
}

TEST_F(PTZPanels, LensButtonsDriveWhileHeldAndTheReleaseStopsWhatThePressStarted)
{
    Open("CTarnPTZDlg", IDD_PTZ_PANELS_322);
    Press(Widget(1558));  // Zoom In
    Release(Widget(1558));
    EXPECT_EQ(Sent(2), (std::vector<Request>{Lens(0x60, 0x110, 0x20), Lens(0x60, 0x110, 0)}));

    // Focus In pressed, the release reported over Zoom In: the focus stops, not the zoom; the
    // button's own release after it finds no lens press on and stops the motion.
    pump->ClearSent();
    Press(Widget(1555));
    MSG up{};
    up.hwnd = ::GetDlgItem(panel->m_hWnd, 1558);
    up.message = WM_LBUTTONUP;
    panel->PreTranslateMessage(&up);
    Release(Widget(1555));
    EXPECT_EQ(Sent(3), (std::vector<Request>{Lens(0x40, 0x1F0, 2), Lens(0x40, 0x1F0, 0), kMotionStop}));

    // Iris Close held while the page closes: stopped.
    pump->ClearSent();
    Press(Widget(1562));
    panel->DestroyWindow();
    EXPECT_EQ(Sent(2), (std::vector<Request>{Lens(0x40, 0x1B0, 1), Lens(0x40, 0x1B0, 0)}));
}

TEST_F(PTZPanels, TheTravWiperGoesOffAfterItsPauseAndTheWasherNeedsNoRelease)
{
    session.SetOnlineDeviceType(5);
    Open("CTravPTZDlg", IDD_PTZ_PANELS_395);
    Shot("ptz_trav.png");
    Press(Widget(2182));
    const DWORD pressed = platform::CurrentClock().TickCount();
    Release(Widget(2182));
    const auto wiper = Sent(2);
    ASSERT_EQ(wiper.size(), 2u);
    EXPECT_EQ(wiper[0], (Request{0x40, 0x241, 0x02, {0, 1}}));
    EXPECT_EQ(wiper[1], (Request{0x40, 0x241, 0x02, {0, 0}}));
    EXPECT_GE(platform::CurrentClock().TickCount() - pressed, CPTZPanel::kWiperPause);

    pump->ClearSent();
    Press(Widget(2183));
    Release(Widget(2183));
    EXPECT_EQ(Sent(1), (std::vector<Request>{{0x40, 0x240, 0x02, {0, 1}}})) << "the washer's release sends nothing";

    // On the Trav panel only a release on the joystick stops the motion.
    pump->ClearSent();
    MSG up{};
    up.hwnd = panel->m_hWnd;
    up.message = WM_LBUTTONUP;
    panel->PreTranslateMessage(&up);
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(PTZPanels, TheSelfTestPressesAndReleasesOneLensButtonASecondEach)
{
    platform::WriteProfileInt("Init", "AutoTest", 1);
    Open("CDomePTZDlg", IDD_PTZ_PANELS_271);
    session.SetOnlineDeviceType(3);  // the Tarn route puts it on the wire
    panel->OnTimer(CPTZPanel::kSelfTestTimer);
    wintest::Pump();
    ASSERT_NE(panel->HeldButton(), 0u);
    panel->OnTimer(CPTZPanel::kSelfTestTimer);
    wintest::Pump();
    EXPECT_EQ(panel->HeldButton(), 0u);
    const auto sent = Sent(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].reg, sent[1].reg);
    EXPECT_EQ(sent[1].payload, (Bytes{0, 0}));

    // Closed between the press and the release: the lens part is stopped.
    pump->ClearSent();
    panel->OnTimer(CPTZPanel::kSelfTestTimer);
    wintest::Pump();
    ASSERT_NE(panel->HeldButton(), 0u);
    panel->DestroyWindow();
    const auto closed = Sent(2);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1].payload, (Bytes{0, 0}));
    EXPECT_EQ(closed[0].reg, closed[1].reg);
    panel.reset();
    Open("CDomePTZDlg", IDD_PTZ_PANELS_271);  // a new panel starts a cycle of its own
    panel->OnTimer(CPTZPanel::kSelfTestTimer);
}

TEST_F(PTZPanels, TheMainDialogMakesEachPanelThroughTheFactoryWithItsHeadings)
{
    struct Case
    {
        const char* className;
        int templateId;
        const char* name;
        const char* shot;
    } cases[] = {
        {"CDomePTZDlg", IDD_PTZ_PANELS_271, "Control1", "ptz_zephra.png"},
        {"CTarnPTZDlg", IDD_PTZ_PANELS_322, "Control3", "ptz_tarn.png"},
        {"CTravPTZDlg", IDD_PTZ_PANELS_395, "Control4", "ptz_trav_factory.png"},
    };
    for (const Case& c : cases) {
        ZRV_AbstractPage* page = ProgramPageClasses().Create(c.className, c.templateId, &hostDlg, c.name);
        auto* p = dynamic_cast<CPTZPanel*>(page);
        ASSERT_NE(p, nullptr) << c.className;
        EXPECT_EQ(page->GetName(), c.name);
        panel.reset(p);
        ASSERT_TRUE(p->Create(UINT(c.templateId), &hostDlg));
        p->ShowWindow(SW_SHOW);
        Shot(c.shot);
        auto* heading = dynamic_cast<CKLTLabel*>(CWnd::FromHandle(
            ::GetDlgItem(p->m_hWnd, c.templateId == IDD_PTZ_PANELS_271 ? 1003 : c.templateId == IDD_PTZ_PANELS_322 ? 1554 : 2184)));
        ASSERT_NE(heading, nullptr) << c.className;
        EXPECT_EQ(heading->GetTextRef(), CString("Focus")) << c.className;
        p->DestroyWindow();
    }
}

TEST_F(PTZPanels, AuxOpensOneKeypadOrTheServiceMenu)
{
    Open("CTarnPTZDlg", IDD_PTZ_PANELS_322);
    panel->OnAuxClicked(1553);
    EXPECT_TRUE(AuxDialogOpen(&session));
    panel->OnAuxClicked(1553);  // one keypad at a time: nothing happens
    EXPECT_TRUE(AuxDialogOpen(&session));
    // Close the keypad: the next click opens a new one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "AUX Commands")
            w->close();
    wintest::PumpUntil([&] { return !AuxDialogOpen(&session); });
    EXPECT_FALSE(AuxDialogOpen(&session));
}

// ---- The service-menu dialog -------------------------------------------------------------------

TEST(EnterMenuCode, HexadecimalAfterBlanksUpToTheFirstOtherCharacterAndSixteenBitsAtMost)
{
    struct Case
    {
        const char* text;
        int code;
    } cases[] = {
        {"1A", 0x1A}, {"  ff", 0xFF}, {"12zz", 0x12}, {"FFFF", 0xFFFF}, {"0", 0},
        {"xyz", -1},  {"", -1},       {"1001A", -1}, {"FFFFFFFFFFFFFFFFFFFF", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDomeEnterMenuDlg::ParseCode(c.text), c.code) << c.text;
}

TEST_F(PTZPanels, TheServiceMenuSendsAValidCodeToTheDomeAndEmptiesTheField)
{
    struct Case
    {
        int type;
        const char* text;
        bool sent;
        const char* left;
    } cases[] = {
        {3, "1A", true, ""},
        {3, "xyz", false, "xyz"},
        {3, "0", false, "0"},
        {3, "1001A", false, "1001A"},
        {5, "1A", false, ""},
    };
    for (const Case& c : cases) {
        session.SetOnlineDeviceType(c.type);
        CDomeEnterMenuDlg dlg(&session);
        ASSERT_TRUE(dlg.Create(IDD_PTZ_PANELS_286, nullptr));
        auto* box = dynamic_cast<CKLTEditBox*>(CWnd::FromHandle(::GetDlgItem(dlg.m_hWnd, IDC_CONTROL_MENU_CODE)));
        ASSERT_NE(box, nullptr);
        box->SetText(c.text);
        pump->ClearSent();
        dlg.OnSend();
        const auto sent = Sent(c.sent ? 1 : 0);
        if (c.sent)
            EXPECT_EQ(sent, (std::vector<Request>{{0x20, 0x190, 0x80, {0x00, 0x1A}}})) << c.text;
        else
            EXPECT_TRUE(sent.empty()) << c.text << " on " << c.type;
        EXPECT_EQ(box->GetTextRef(), CString(c.left)) << c.text << " on " << c.type;
        dlg.DestroyWindow();
    }
}

// Return in the code field is the template's default button, Send: the code goes to the dome and
// the dialog stays; a code the dome cannot take is refused with the range, beside the field and in
// the status log.
TEST_F(PTZPanels, ReturnInTheServiceMenuSendsTheCodeAndARefusedCodeIsToldTheRange)
{
    struct Case
    {
        const char* text;
        bool sent;
        bool told;
    } cases[] = {
        {"1A", true, false},
        {"10000", false, true},
        {"xyz", false, true},
        {"0", false, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        CDomeEnterMenuDlg dlg(&session);
        ASSERT_TRUE(dlg.Create(IDD_PTZ_PANELS_286, nullptr));
        dlg.ShowWindow(SW_SHOW);
        ASSERT_TRUE(wintest::Activate(dlg.m_hWnd));
        auto* box = dynamic_cast<CKLTEditBox*>(CWnd::FromHandle(::GetDlgItem(dlg.m_hWnd, IDC_CONTROL_MENU_CODE)));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, c.text);
        pump->ClearSent();
        app.ClearStatusLines();
        QTest::keyClick(box, Qt::Key_Return);
        wintest::Pump();
        const auto sent = Sent(c.sent ? 1 : 0);
        if (c.sent)
            EXPECT_EQ(sent, (std::vector<Request>{{0x20, 0x190, 0x80, {0x00, 0x1A}}})) << c.text;
        else
            EXPECT_TRUE(sent.empty()) << c.text;
        EXPECT_TRUE(::IsWindow(dlg.m_hWnd) && ::IsWindowVisible(dlg.m_hWnd)) << "Return keeps the dialog: " << c.text;
        EXPECT_EQ(box->GetRefusalText(), c.told ? CDomeEnterMenuDlg::RangeText() : CString()) << c.text;
        const auto lines = app.StatusLines();
        const bool logged = std::any_of(lines.begin(), lines.end(), [](const CString& l) {
            return l.Find(CDomeEnterMenuDlg::RangeText()) >= 0;
        });
        EXPECT_EQ(logged, c.told) << c.text;
        dlg.DestroyWindow();
    }
}

namespace {

// The dome of the rig, which also plays the Trav camera's wiper and washer registers (read and
// write: a write is answered with its value, which a read then gives), with some requests taken
// and never answered, or refused.
class SilencedDome : public sim::RegisterResponder
{
public:
    explicit SilencedDome(sim::TarnDevice& dome) : m_dome(dome) {}
    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override
    {
        const int reg = length >= 2 ? (request[0] << 8) | request[1] : -1;
        if (group == silentGroup && reg == silentRegister) {
            if (!refuse)
                return false;  // taken, never answered
            reply = sim::ErrorReply(reg, 0x0003);
            return true;
        }
        if (group == 0x40 && (reg == 0x240 || reg == 0x241) && length >= 3) {
            int& held = reg == 0x240 ? m_washer : m_wiper;
            if (request[2] == 0x02 && length >= 5)
                held = (request[3] << 8) | request[4];
            reply = sim::WordReply(reg, held);
            return true;
        }
        return m_dome.Handle(group, request, length, reply);
    }
    int silentGroup = 0, silentRegister = -1;
    bool refuse = false;

private:
    sim::TarnDevice& m_dome;
    int m_washer = 0, m_wiper = 0;
};

bool AnyLine(const std::vector<CString>& lines, const CString& text)
{
    // (Each line carries the blank the main dialog's list adds.)
    return std::any_of(lines.begin(), lines.end(), [&](const CString& l) { return l.Find(text) == 0; });
}

} // namespace

// The commands of a panel that the device answers (the Trav wiper and washer, the service menu)
// wait for it with the window painting under the busy cursor; one the device does not take says
// what did not happen, and how, in the status log.
TEST_F(PTZPanels, ACommandTheDeviceDoesNotTakeIsAwaitedWithTheWindowPaintingAndSaysSo)
{
    SilencedDome silenced(dome);
    clock.Attach(nullptr);
    pump = std::make_unique<sim::ResponderPump>(queue, silenced);
    clock.Attach(pump.get());

    // Sends service menu 1A from the service-menu dialog; what the code field holds afterwards.
    const auto sendMenuCode = [&] {
        CDomeEnterMenuDlg dlg(&session);
        CString left("(no dialog)");
        if (!dlg.Create(IDD_PTZ_PANELS_286, nullptr)) {
            ADD_FAILURE() << "the service-menu dialog did not open";
            return left;
        }
        auto* box = dynamic_cast<CKLTEditBox*>(CWnd::FromHandle(::GetDlgItem(dlg.m_hWnd, IDC_CONTROL_MENU_CODE)));
        if (box) {
            box->SetText("1A");
            dlg.OnSend();
            left = box->GetTextRef();
        } else {
            ADD_FAILURE() << "no code field";
        }
        dlg.DestroyWindow();
        return left;
    };

    struct Case
    {
        int type;
        int group, reg;
        bool refuse;
        std::function<void()> act;
        std::vector<const char*> said;
    } cases[] = {
        {5, 0x40, 0x241, false,
         [&] {
             Press(Widget(2182));
             Release(Widget(2182));
         },
         {"The wiper did not start: no answer from the device.", "The wiper did not stop: no answer from the device."}},
        {5, 0x40, 0x240, true,
         [&] {
             Press(Widget(2183));
             Release(Widget(2183));
         },
         {"The washer did not start: refused by the device."}},
        {3, 0x20, 0x190, true, [&] { sendMenuCode(); }, {"Service menu 1A did not open: refused by the device."}},
        {3, 0x20, 0x190, false,
         [&] {
             const CString left = sendMenuCode();
             EXPECT_EQ(left, CString("")) << "a code that went out leaves the field";
         },
         {"Service menu 1A did not open: no answer from the device."}},
    };
    // (The refusal goes first: a reply still owed to an unanswered opening would be taken for it.)
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.group << ":" << c.reg << (c.refuse ? " refused" : " silent"));
        session.SetOnlineDeviceType(c.type);
        if (!panel || !panel->m_hWnd)
            Open("CTravPTZDlg", IDD_PTZ_PANELS_395);
        silenced.silentGroup = c.group;
        silenced.silentRegister = c.reg;
        silenced.refuse = c.refuse;
        app.ClearStatusLines();
        // The first thing the wait's painting loop handles looks at the cursor.
        std::atomic<int> cursor{-1};
        if (!c.refuse)
            QTimer::singleShot(0, [&] {
                const QCursor* shape = QGuiApplication::overrideCursor();
                cursor = shape ? int(shape->shape()) : -2;
            });
        c.act();
        wintest::Pump();
        const auto lines = app.StatusLines();
        std::string all;
        for (const CString& l : lines)
            all += std::string(l.c_str()) + "\n";
        for (const char* said : c.said)
            EXPECT_TRUE(AnyLine(lines, said)) << said << " not among:\n" << all;
        if (!c.refuse)
            EXPECT_EQ(cursor, int(Qt::WaitCursor)) << "the window painted under the busy cursor while it waited";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // A command the device takes says nothing.
    silenced.silentRegister = -1;
    session.SetOnlineDeviceType(5);
    app.ClearStatusLines();
    Press(Widget(2182));
    Release(Widget(2182));
    wintest::Pump();
    EXPECT_TRUE(app.StatusLines().empty());
}
