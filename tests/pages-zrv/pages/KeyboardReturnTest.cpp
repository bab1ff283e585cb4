// Every window that takes the keyboard over a dialog (a message box, a file dialog, the print
// preview in both its ways, the program's message dialog) gives it back, when it closes, to the
// dialog's control that had it: that control has the toolkit's focus in the active window and
// takes the next key. No window manager runs here (the offscreen platform), so nothing but the
// program puts the keyboard back. An Error box under the Exit question gets it back from the
// question the same way; when the Error box closes first, the question gives it to the owner's
// control.
#include "pages-zrv/pages/CViewPrintPreview.h"
#include "platform/WinApp.h"
#include "platform/res/DialogTemplate.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include "tests/support/DialogControls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr UINT kOwnerTemplate = 9301;
constexpr int kEdit = 10, kFirst = 11, kSecond = 12, kThird = 13;

// Every control of the owner takes the keyboard by Tab.
DialogControlTemplate Control(const char* cls, const char* text, int id, DWORD style, int x, int y, int cx, int cy)
{
    return testsupport::Control(cls, text, id, style | WS_TABSTOP, x, y, cx, cy);
}

void RegisterOwnerTemplate()
{
    DialogTemplate t;
    t.id = kOwnerTemplate;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 200;
    t.cy = 80;
    t.caption = "Owner";
    t.controls = {
        Control("Edit", "", kEdit, WS_BORDER, 5, 5, 80, 12),
        Control("Button", "First", kFirst, BS_PUSHBUTTON, 5, 25, 50, 14),
        Control("Button", "Second", kSecond, BS_PUSHBUTTON, 60, 25, 50, 14),
        Control("Button", "Third", kThird, BS_PUSHBUTTON, 115, 25, 50, 14),
    };
    RegisterDialogTemplate(t);
}

// The dialog the keyboard goes back to; it counts its buttons' clicks.
class OwnerDlg : public CDialog, public CMessageDialogOwner
{
public:
    OwnerDlg() : CDialog(kOwnerTemplate) {}
    BOOL OnCommand(WPARAM w, LPARAM l) override
    {
        if (HIWORD(w) == BN_CLICKED)
            lastClicked = int(LOWORD(w));
        return CDialog::OnCommand(w, l);
    }
    int lastClicked = 0;
};

bool PumpUntil(const std::function<bool()>& cond)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!cond() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bool busy = false;
        if (CWinApp* app = AfxGetApp())
            busy = app->PumpPending();
        if (!busy && !cond())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return cond();
}

// Lets what is due now happen (posted messages, the toolkit's events).
void Pump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (CWinApp* app = AfxGetApp())
            while (app->PumpPending()) {
            }
    }
}

// A key as the toolkit delivers it to the widget that has its focus.
void KeyToFocus(int key, const QString& text = {})
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the keyboard";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    Pump();
}

// Closes the toolkit's modal dialog once it is open and has the keyboard.
void CloseModalWhenOpen()
{
    QTimer::singleShot(0, [] {
        PumpUntil([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->isVisible(); });
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

// Shows the owner and gives its second button the keyboard.
void ShowWithFocusOnSecond(OwnerDlg& owner, HWND& second)
{
    ASSERT_TRUE(owner.Create(kOwnerTemplate));
    owner.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == GetWindowOuterWidget(owner.m_hWnd); }));
    second = ::GetDlgItem(owner.m_hWnd, kSecond);
    ::SetFocus(second);
    ASSERT_EQ(::GetFocus(), second);
}

// The Error box and over it the Exit question, a chain of two message dialogs over the owner.
struct ErrorThenExit
{
    CMsgDlg* error = nullptr;
    HWND errorWindow = nullptr;
    HWND errorButton = nullptr;  // the Error box's control that had the keyboard
    CMsgDlg* exit = nullptr;
    HWND exitWindow = nullptr;
};

// Opens the chain, each dialog with the keyboard once it shows.
void OpenErrorThenExitQuestion(OwnerDlg& owner, ErrorThenExit& chain)
{
    chain.error = KLTCreateMessageDialog(&owner, 2, 0, 829, CString("Error"), 1);
    ASSERT_NE(chain.error, nullptr);
    chain.errorWindow = chain.error->m_hWnd;
    ASSERT_TRUE(PumpUntil([&] { return ::IsChild(chain.errorWindow, ::GetFocus()); }));
    chain.errorButton = ::GetFocus();
    chain.exit = KLTCreateMessageDialog(&owner, 1, 4, 829, CString("Exit?"), 2);
    ASSERT_NE(chain.exit, nullptr);
    chain.exitWindow = chain.exit->m_hWnd;
    ASSERT_TRUE(PumpUntil([&] { return ::IsChild(chain.exitWindow, ::GetFocus()); }));
}

struct KeyboardReturnCase
{
    const char* what;
    std::function<void(OwnerDlg&)> openAndClose;
};

struct KeyboardReturnTest : ::testing::Test
{
    static void SetUpTestSuite() { RegisterOwnerTemplate(); }
    void SetUp() override { app.InitApplicationThread(); }
    void TearDown() override
    {
        MSG m;
        while (::PeekMessage(&m, PM_REMOVE)) {
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CWinApp app;
};

} // namespace

TEST_F(KeyboardReturnTest, TheOwnersControlHasTheKeyboardAgainAfterEveryWindowThatTookIt)
{
    const KeyboardReturnCase cases[] = {
        {"message box",
         [](OwnerDlg& owner) {
             CloseModalWhenOpen();
             MessageBox(owner.m_hWnd, "Text", "Caption", MB_OKCANCEL);
         }},
        {"file dialog",
         [](OwnerDlg& owner) {
             CloseModalWhenOpen();
             CFileDialog dialog(TRUE, "qv", nullptr, OFN_HIDEREADONLY, "Configuration Files (*.qv)|*.qv||", &owner);
             EXPECT_EQ(dialog.DoModal(), IDCANCEL);
         }},
        {"print preview of the report",
         [](OwnerDlg& owner) {
             QPrinter printer;
             QPrintPreviewDialog preview(&printer, nullptr);
             CloseModalWhenOpen();
             RunQtDialogModal(preview, owner.m_hWnd);
         }},
        {"print preview of a printing object",
         [](OwnerDlg&) {
             struct Nothing : CPreviewPrinter
             {
                 void OnBeginPrinting(CDC*, CPrintInfo*) override {}
                 void OnPrint(CDC*, CPrintInfo*) override {}
                 void OnEndPrinting(CDC*, CPrintInfo*) override {}
             } printer;
             CViewPrintPreview view;
             view.m_pPrinter = &printer;
             ASSERT_TRUE(view.PrintPreview());
             ASSERT_TRUE(PumpUntil([&] { return view.GetPreviewWindow()->isVisible(); }));
             ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() && view.GetPreviewWindow()->isAncestorOf(QApplication::focusWidget()); }))
                 << "the preview never took the keyboard";
             view.GetPreviewWindow()->reject();
         }},
        {"message dialog",
         [](OwnerDlg& owner) {
             CMsgDlg* dialog = KLTCreateMessageDialog(&owner, 0, 1, 829, CString("Question"), 1);
             ASSERT_NE(dialog, nullptr);
             const HWND window = dialog->m_hWnd;
             ASSERT_TRUE(PumpUntil([&] { return !owner.IsWindowEnabled(); }));
             ASSERT_TRUE(::IsChild(window, ::GetFocus()));
             dialog->EndWithResult(IDCANCEL);
             ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(window); }));
         }},
    };
    for (const KeyboardReturnCase& c : cases) {
        OwnerDlg owner;
        HWND second = nullptr;
        ASSERT_NO_FATAL_FAILURE(ShowWithFocusOnSecond(owner, second));

        c.openAndClose(owner);
        ASSERT_TRUE(PumpUntil([&] { return owner.IsWindowEnabled(); })) << c.what;
        Pump();

        EXPECT_EQ(::GetFocus(), second) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), GetWindowWidget(second)) << c.what;
        EXPECT_EQ(QApplication::activeWindow(), GetWindowOuterWidget(owner.m_hWnd)) << c.what;
        // The next key goes on from there: Space presses that button, Tab moves to the next one.
        KeyToFocus(Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(owner.lastClicked, kSecond) << c.what << ": Space did not reach the button";
        KeyToFocus(Qt::Key_Tab);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kThird) << c.what << ": Tab did not go on from the button";
        owner.DestroyWindow();
    }
}

// The Exit question over an Error box: when the question closes, the Error box's button has the
// keyboard again and answers Return; then the owner's control has it.
TEST_F(KeyboardReturnTest, AnErrorBoxUnderTheExitQuestionTakesKeysAgainWhenTheQuestionCloses)
{
    OwnerDlg owner;
    HWND second = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusOnSecond(owner, second));

    ErrorThenExit chain;
    ASSERT_NO_FATAL_FAILURE(OpenErrorThenExitQuestion(owner, chain));
    CMsgDlg* exit = chain.exit;
    const HWND errorWindow = chain.errorWindow, errorButton = chain.errorButton, exitWindow = chain.exitWindow;
    exit->EndWithResult(IDNO);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(exitWindow); }));
    Pump();

    EXPECT_EQ(::GetFocus(), errorButton);
    EXPECT_EQ(QApplication::focusWidget(), GetWindowWidget(errorButton));
    EXPECT_FALSE(owner.IsWindowEnabled()) << "the Error box still holds its owner";
    KeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(errorWindow); })) << "the Error box took no key";
    ASSERT_TRUE(PumpUntil([&] { return owner.IsWindowEnabled(); }));
    Pump();
    EXPECT_EQ(::GetFocus(), second);
    EXPECT_EQ(QApplication::focusWidget(), GetWindowWidget(second));
    owner.DestroyWindow();
}

// A chain closed out of order: the Exit question opens while the keyboard is in an Error box, the
// Error box closes first (by a click), then the question: the keyboard goes back to the owner's
// control that had it before the Error box, not to the Error box's button, which is gone.
TEST_F(KeyboardReturnTest, AChainClosedOutOfOrderGivesTheKeyboardBackToTheControlBeforeItsFirstWindow)
{
    OwnerDlg owner;
    HWND second = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusOnSecond(owner, second));

    ErrorThenExit chain;
    ASSERT_NO_FATAL_FAILURE(OpenErrorThenExitQuestion(owner, chain));
    CMsgDlg* error = chain.error;
    CMsgDlg* exit = chain.exit;
    const HWND errorWindow = chain.errorWindow, exitWindow = chain.exitWindow;

    error->EndWithResult(IDOK);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(errorWindow); }));
    Pump();
    EXPECT_TRUE(::IsChild(exitWindow, ::GetFocus())) << "the question lost the keyboard";
    exit->EndWithResult(IDNO);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(exitWindow); }));
    ASSERT_TRUE(PumpUntil([&] { return owner.IsWindowEnabled(); }));
    Pump();
    EXPECT_EQ(::GetFocus(), second);
    EXPECT_EQ(QApplication::focusWidget(), GetWindowWidget(second));
    KeyToFocus(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(owner.lastClicked, kSecond) << "Space did not reach the button";
    owner.DestroyWindow();
}
