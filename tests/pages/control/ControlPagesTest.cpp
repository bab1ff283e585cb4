// The camera navigation page and the auxiliary-command keypad: what they put on the wire through
// the session's command facade, the pad's held key, the keypad's entry rules and its one-at-a-time
// rule.
#include "adapters/CalyxAdapter.h"
#include "adapters/CameraAdapter.h"
#include "adapters/DeviceEventSink.h"
#include "tests/support/TestServices.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/control/AuxDlg.h"
#include "pages/control/CameraNavDlg.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"
#include "tests/pages/control/ControlPageRig.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/sim/RegisterResponder.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using sim::Bytes;

// Takes every request; commands get no answer, like the cameras' key and auxiliary commands.
class SilentDevice : public sim::RegisterResponder
{
public:
    bool Handle(int, const std::uint8_t*, int, Bytes&) override { return false; }
};

constexpr UINT kHostTemplate = 64101;

class ControlPages : public ::testing::Test
{
protected:
    ControlPages() : scope(clock), queue(*session.GetMessageQueue())
    {
        controlrig::RegisterHostTemplate(kHostTemplate);

        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(queue, device);
        clock.Attach(pump.get());
        session.GetCameraAdapter()->SetEventSink(&sinks);
        session.GetCalyxAdapter()->SetEventSink(&dialogSink);
        hostDlg.mainDialog = &mainDialog;
        hostDlg.session = &session;
        session.SetConnectionState(1);
        session.SetOnlineDeviceType(2);
        hostDlg.Create(kHostTemplate, nullptr);
        hostDlg.ShowWindow(SW_SHOW);
    }
    ~ControlPages() override
    {
        if (nav && nav->m_hWnd)
            nav->DestroyWindow();
        nav.reset();
        hostDlg.DestroyWindow();
        hostDlg.mainDialog = nullptr;
        hostDlg.session = nullptr;
        wintest::Pump();
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
    }

    void OpenNav()
    {
        nav = std::make_unique<CCameraNavDlg>(&hostDlg);
        ASSERT_TRUE(nav->Create(IDD_CAMERA_NAV_RUX_PAGES_197, &hostDlg));
        nav->ShowWindow(SW_SHOW);
        wintest::Pump();
    }

    // Commands await no reply: waits until the device has taken what was queued.
    std::vector<sim::WireRecord> Sent(std::size_t expected)
    {
        platform::PollUntil([&] { return pump->Sent().size() >= expected; }, 10, expected ? 100 : 5);
        pump->WaitIdle();
        return pump->Sent();
    }

    QWidget* Widget(UINT id) { return GetWindowWidget(::GetDlgItem(nav->m_hWnd, int(id))); }

    void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButtons buttons)
    {
        const QPointF at(15, 15);
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    CDeviceSession session{app.Services()};
    CMessageQueue& queue;
    SilentDevice device;
    std::unique_ptr<sim::ResponderPump> pump;
    controlrig::Sinks sinks;
    controlrig::DialogSink dialogSink;
    controlrig::MainDialogStub mainDialog;
    controlrig::HostDialog hostDlg;
    std::unique_ptr<CCameraNavDlg> nav;
};

struct KeyRequest
{
    int group, reg, action, key;
    bool operator==(const KeyRequest&) const = default;
};

std::vector<KeyRequest> Keys(const std::vector<sim::WireRecord>& sent)
{
    std::vector<KeyRequest> keys;
    for (const auto& r : sent)
        if (r.bytes.size() >= 5)
            keys.push_back({r.group, r.Register(), r.Type(), (r.bytes[3] << 8) | r.bytes[4]});
    return keys;
}

} // namespace

TEST_F(ControlPages, APadClickSendsThePressOnButtonDownAndTheReleaseOnButtonUp)
{
    OpenNav();
    ASSERT_TRUE(Sent(0).empty()) << "no camera menu was open";
    struct Case
    {
        UINT id;
        int key;
    } cases[] = {{1032, 3}, {1033, 4}, {1034, 1}, {1035, 2}, {1012, 5}};
    for (const Case& c : cases) {
        pump->ClearSent();
        QWidget* button = Widget(c.id);
        ASSERT_NE(button, nullptr);
        Mouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
        EXPECT_TRUE(mainDialog.leftDown);
        EXPECT_EQ(Keys(Sent(1)), (std::vector<KeyRequest>{{0x20, 0x191, 0x80, c.key}})) << c.id;
        EXPECT_EQ(nav->HeldKeyButton(), c.id);
        Mouse(button, QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_FALSE(mainDialog.leftDown);
        EXPECT_EQ(Keys(Sent(2)), (std::vector<KeyRequest>{{0x20, 0x191, 0x80, c.key}, {0x20, 0x191, 0x81, c.key}})) << c.id;
        EXPECT_EQ(nav->HeldKeyButton(), 0u);
    }
}

TEST_F(ControlPages, TheMainDialogMakesThePageThroughTheFactory)
{
    std::unique_ptr<ZRV_AbstractPage> page(ProgramPageClasses().Create("CCameraNavDlg", IDD_CAMERA_NAV_RUX_PAGES_197, &hostDlg, "Control2"));
    EXPECT_NE(dynamic_cast<CCameraNavDlg*>(page.get()), nullptr);
    EXPECT_EQ(page->GetName(), "Control2");
}

TEST_F(ControlPages, TheKeyGoesThroughTheAdapterOfTheConnectedFamily)
{
    // The Calyx cameras take the same key request through their own adapter.
    session.SetOnlineDeviceType(8);
    OpenNav();
    nav->SendPadKeyPress(1032);
    nav->SendPadKeyRelease(1032);
    EXPECT_EQ(Keys(Sent(2)), (std::vector<KeyRequest>{{0x20, 0x191, 0x80, 3}, {0x20, 0x191, 0x81, 3}}));
}

TEST_F(ControlPages, AKeyHeldWhenThePageGoesOrTheButtonComesUpElsewhereIsReleased)
{
    OpenNav();
    // Pressed on the centre button, released over the page (not the button).
    Mouse(Widget(1012), QEvent::MouseButtonPress, Qt::LeftButton);
    MSG up{};
    up.hwnd = nav->m_hWnd;
    up.message = WM_LBUTTONUP;
    nav->PreTranslateMessage(&up);
    EXPECT_EQ(Keys(Sent(2)), (std::vector<KeyRequest>{{0x20, 0x191, 0x80, 5}, {0x20, 0x191, 0x81, 5}}));
    ::ReleaseCapture();  // the button's capture ends where the page did not see it

    // Pressed, then the capture is lost: the next move without the button lets the key go.
    pump->ClearSent();
    Mouse(Widget(1032), QEvent::MouseButtonPress, Qt::LeftButton);
    MSG move{};
    move.hwnd = nav->m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.wParam = 0;
    nav->PreTranslateMessage(&move);
    EXPECT_EQ(Keys(Sent(2)), (std::vector<KeyRequest>{{0x20, 0x191, 0x80, 3}, {0x20, 0x191, 0x81, 3}}));
    ::ReleaseCapture();

    // Pressed, then the page goes away.
    pump->ClearSent();
    nav->SendPadKeyPress(1035);
    nav->DestroyWindow();
    EXPECT_EQ(Keys(Sent(2)), (std::vector<KeyRequest>{{0x20, 0x191, 0x80, 2}, {0x20, 0x191, 0x81, 2}}));
}

TEST_F(ControlPages, OpeningThePageClosesACameraMenuLeftOpenAndSwallowsEnterAndEscape)
{
    session.SetCameraPageValue(1);
    OpenNav();
    EXPECT_EQ(Keys(Sent(4)), (std::vector<KeyRequest>{{0x20, 0x191, 0x80, 5}, {0x20, 0x191, 0x81, 5},
                                                     {0x20, 0x191, 0x80, 5}, {0x20, 0x191, 0x81, 5}}));
    EXPECT_EQ(session.CameraPageValue(), 0);
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        MSG msg{};
        msg.hwnd = nav->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(nav->PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(::IsWindow(nav->m_hWnd));

    wintest::Pump();
    QWidget* w = GetWindowWidget(nav->m_hWnd);
    ASSERT_NE(w, nullptr);
    w->grab().toImage().save(QString(VIMCO_TEST_ARTIFACT_DIR) + "/camera_navigation.png");
}

// ---- The auxiliary-command keypad ------------------------------------------------------------

namespace {

struct AuxRequest
{
    int function, number;
    bool operator==(const AuxRequest&) const = default;
};

// The dome and Calyx auxiliary code: 0x70000 | function << 8 | (number >> 7) << 12 | number & 0x7F.
std::vector<AuxRequest> AuxCommands(const std::vector<sim::WireRecord>& sent)
{
    std::vector<AuxRequest> out;
    for (const auto& r : sent) {
        if (r.bytes.size() < 6)
            continue;
        const int code = (r.bytes[3] << 16) | (r.bytes[4] << 8) | r.bytes[5];
        out.push_back({(code >> 8) & 0x0F, ((code >> 12) & 0x0F) << 7 | (code & 0x7F)});
    }
    return out;
}

void Click(CWnd* dlg, UINT id)
{
    ::SendMessage(dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg->m_hWnd, int(id))));
}

void Char(CWnd* dlg, char c)
{
    MSG msg{};
    msg.hwnd = ::GetDlgItem(dlg->m_hWnd, 1093);
    msg.message = WM_CHAR;
    msg.wParam = WPARAM(c);
    EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
}

} // namespace

TEST_F(ControlPages, TheKeypadTakesFourDigitsAndEnterSendsTheCheckedCommand)
{
    session.SetOnlineDeviceType(8);
    CAuxDlg* aux = OpenAuxDialog(&session, &hostDlg);
    ASSERT_NE(aux, nullptr);
    EXPECT_TRUE(AuxDialogOpen(&session));
    EXPECT_EQ(OpenAuxDialog(&session, &hostDlg), nullptr) << "only one keypad at a time";

    // A fixed camera: "AUX On" preselected, the shot kinds disabled.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(aux->m_hWnd, 1077)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(aux->m_hWnd, 1078)));

    for (UINT id : {1082u, 1083u, 1084u, 1085u, 1086u})
        Click(aux, id);
    wintest::Pump();
    if (QWidget* w = GetWindowWidget(aux->m_hWnd))
        w->grab().toImage().save(QString(VIMCO_TEST_ARTIFACT_DIR) + "/aux_keypad.png");
    EXPECT_EQ(aux->EnteredNumber(), CString("1234")) << "a fifth digit is ignored";
    Click(aux, 1095);
    EXPECT_EQ(aux->EnteredNumber(), CString("123"));
    Click(aux, 1092);
    EXPECT_EQ(aux->EnteredNumber(), CString("")) << "Enter clears";
    EXPECT_EQ(AuxCommands(Sent(1)), (std::vector<AuxRequest>{{CAuxDlg::kAuxOn, 123}}));

    // Typed digits count, letters are swallowed; "AUX Off" chosen by its button.
    pump->ClearSent();
    ::SendMessage(aux->m_hWnd, WM_KLTBUTTON_CHECK, 1080, 1);
    Char(aux, '7');
    Char(aux, 'x');
    Char(aux, '5');
    EXPECT_EQ(aux->EnteredNumber(), CString("75"));
    Click(aux, 1092);
    EXPECT_EQ(AuxCommands(Sent(1)), (std::vector<AuxRequest>{{CAuxDlg::kAuxOff, 75}}));

    // Enter with nothing entered sends nothing.
    pump->ClearSent();
    Click(aux, 1092);
    EXPECT_TRUE(Sent(0).empty());

    // The close box ends the keypad, so a new one can be opened.
    ::SendMessage(aux->m_hWnd, WM_CLOSE, 0, 0);
    wintest::Pump();
    EXPECT_FALSE(AuxDialogOpen(&session));
    CAuxDlg* again = OpenAuxDialog(&session, &hostDlg);
    ASSERT_NE(again, nullptr);
    MSG escape{};
    escape.hwnd = again->m_hWnd;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    EXPECT_TRUE(again->PreTranslateMessage(&escape));
    wintest::Pump();
    EXPECT_FALSE(AuxDialogOpen(&session));
}

TEST_F(ControlPages, AShotNumberAboveElevenBitsIsRefused)
{
    session.SetOnlineDeviceType(8);
    CAuxDlg* aux = OpenAuxDialog(&session, &hostDlg);
    ASSERT_NE(aux, nullptr);
    // "Set Shot" (offered for domes; the number rule is the keypad's whatever the device).
    ::SendMessage(aux->m_hWnd, WM_KLTBUTTON_CHECK, 1078, 1);
    auto* box = dynamic_cast<CKLTEditBox*>(CWnd::FromHandle(::GetDlgItem(aux->m_hWnd, 1093)));
    ASSERT_NE(box, nullptr);
    auto told = [&] {
        const auto lines = app.StatusLines();
        return std::any_of(lines.begin(), lines.end(), [](const CString& l) { return l.Find(CAuxDlg::RangeText()) >= 0; });
    };
    for (const char* number : {"2049", "2047"}) {
        for (const char* c = number; *c; ++c)
            Char(aux, *c);
        Click(aux, 1092);
        wintest::Pump();
        if (std::string(number) == "2049") {
            // Refused with the range, beside the entry and in the status log.
            EXPECT_EQ(box->GetRefusalText(), CAuxDlg::RangeText());
            EXPECT_EQ(CAuxDlg::RangeText(), CString("Numbers run from 0 to 2047."));
            EXPECT_TRUE(told());
            app.ClearStatusLines();
        }
    }
    EXPECT_FALSE(told()) << "2047 is taken";
    EXPECT_EQ(AuxCommands(Sent(1)), (std::vector<AuxRequest>{{CAuxDlg::kSetShot, 2047}}));
    aux->DestroyWindow();
    wintest::Pump();
}

TEST_F(ControlPages, TheKeypadIsDisabledWhileTheMainDialogShowsAModalDialog)
{
    CAuxDlg* aux = OpenAuxDialog(&session, &hostDlg);
    ASSERT_NE(aux, nullptr);
    mainDialog.modal = true;
    ::SendMessage(aux->m_hWnd, WM_TIMER, 0, 0);
    EXPECT_FALSE(::IsWindowEnabled(aux->m_hWnd));
    mainDialog.modal = false;
    ::SendMessage(aux->m_hWnd, WM_TIMER, 0, 0);
    EXPECT_TRUE(::IsWindowEnabled(aux->m_hWnd));
    aux->DestroyWindow();
    wintest::Pump();
}

// The keypad has no owner: it stays when the window that opened it goes, and then follows no
// main dialog (it must not reach the container that is gone).
TEST_F(ControlPages, AKeypadThatOutlivesItsOpenerFollowsNoMainDialog)
{
    auto opener = std::make_unique<controlrig::HostDialog>();
    opener->mainDialog = &mainDialog;
    opener->session = &session;
    ASSERT_TRUE(opener->Create(kHostTemplate, nullptr));
    CAuxDlg* aux = OpenAuxDialog(&session, opener.get());
    ASSERT_NE(aux, nullptr);
    mainDialog.modal = true;
    ::SendMessage(aux->m_hWnd, WM_TIMER, 0, 0);
    EXPECT_FALSE(::IsWindowEnabled(aux->m_hWnd)) << "it follows the opener's main dialog";

    opener->DestroyWindow();
    opener.reset();
    ::SendMessage(aux->m_hWnd, WM_TIMER, 0, 0);
    EXPECT_TRUE(::IsWindowEnabled(aux->m_hWnd)) << "no main dialog to follow any more";
    aux->DestroyWindow();
    wintest::Pump();
}
