// A styled dialog's system menu end to end: taken over at creation and initialisation, opened
// through the menu layer, measured and drawn flat in a re-framed menu window, ids shifted on the
// XP kind while it is open, mnemonics and the command-UI pass of other popups.
#include "MenuTestSupport.h"

#include "platform/res/DialogTemplate.h"
#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "ui-klt/dialogs/KLTDialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

constexpr UINT kMenuTemplate = 9731;

void registerTemplate()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    DialogTemplate t;
    t.id = kMenuTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER | DS_MODALFRAME | DS_SETFONT | WS_MINIMIZEBOX |
              WS_MAXIMIZEBOX;
    t.cx = 200;
    t.cy = 90;
    t.caption = "Menu dialog";
    t.fontName = "MS Sans Serif";
    DialogControlTemplate ok{"Button", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 1, 0, 70, 60, 60, 16};
    t.controls = {ok};
    RegisterDialogTemplate(t);
}

constexpr UINT kCmdEnabled = 501;
constexpr UINT kCmdUnhandled = 502;
constexpr UINT kCmdChecked = 503;

// A styled dialog that looks at its open menu while the menu loop idles, then acts.
class MenuDialog : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    MenuDialog() : CKLTDialog(kMenuTemplate) {}
    LRESULT OnEnterIdle(WPARAM wParam, LPARAM lParam)
    {
        if (wParam == MSGF_MENU && onIdle && !idleSeen) {
            idleSeen = true;
            onIdle(reinterpret_cast<HWND>(lParam));
        }
        return Default();
    }
    LRESULT OnSysCommandSeen(WPARAM wParam, LPARAM)
    {
        sysCommands.push_back(UINT(wParam));
        return Default();
    }
    void OnCancel() override { ++cancels; }
    void OnEnabled() {}
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }

    std::function<void(HWND)> onIdle;
    bool idleSeen = false;
    std::vector<UINT> sysCommands;
    int cancels = 0;
};

BEGIN_MESSAGE_MAP(MenuDialog, CKLTDialog)
ON_MESSAGE(WM_ENTERIDLE, &MenuDialog::OnEnterIdle)
ON_MESSAGE(WM_SYSCOMMAND, &MenuDialog::OnSysCommandSeen)
ON_COMMAND(kCmdEnabled, &MenuDialog::OnEnabled)
ON_UPDATE_COMMAND_UI(kCmdChecked, &MenuDialog::OnUpdateChecked)
END_MESSAGE_MAP()

struct StyledMenuTest : ::testing::Test
{
    void SetUp() override
    {
        registerTemplate();
        ASSERT_TRUE(dlg.Create(kMenuTemplate, nullptr));
        dlg.CWnd::ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    // Opens the system menu as the caption's icon would and runs the check while it is open.
    UINT openSystemMenu(std::function<void(HWND)> whileOpen, UINT flags = TPM_RETURNCMD)
    {
        // A menu that a failing check left open ends after a while instead of hanging the test.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { ::EndMenu(); });
        guard.start(5000);
        dlg.idleSeen = false;
        dlg.onIdle = std::move(whileOpen);
        CRect r;
        dlg.GetWindowRect(&r);
        return UINT(::TrackPopupMenu(::GetSystemMenu(dlg.m_hWnd, FALSE), flags | TPM_LEFTALIGN, r.left + 4,
                                     r.top + 23, 0, dlg.m_hWnd, nullptr));
    }
    MenuDialog dlg;
};

COLORREF pixelOf(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

int positionOf(HMENU menu, UINT id)
{
    for (int p = 0; p < ::GetMenuItemCount(menu); ++p)
        if (::GetMenuItemID(menu, p) == id)
            return p;
    return -1;
}

} // namespace

TEST_F(StyledMenuTest, TheSystemMenuIsTakenOverAtInitialisation)
{
    HMENU sys = ::GetSystemMenu(dlg.m_hWnd, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(dlg.GetSystemMenuMenu().m_hMenu, sys);
    EXPECT_EQ(CMenu::FromHandlePermanent(sys), &dlg.GetSystemMenuMenu());
    EXPECT_EQ(dlg.GetMenuBarMenu().m_hMenu, nullptr); // dialogs have no menu bar
    // Converted at the first opening only.
    EXPECT_TRUE(dlg.GetSystemMenuMenu().GetItemDataList().empty());
}

TEST_F(StyledMenuTest, TheOpenSystemMenuIsMeasuredAndDrawnFlat)
{
    ScopedOsKind os(1);
    HMENU sys = ::GetSystemMenu(dlg.m_hWnd, FALSE);
    bool looked = false;
    const UINT chosen = openSystemMenu([&](HWND menuWindow) {
        looked = true;
        ASSERT_NE(menuWindow, nullptr);
        CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menuWindow);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_menu, sys);
        const auto& records = dlg.GetSystemMenuMenu().GetItemDataList();
        ASSERT_EQ(records.size(), std::size_t(::GetMenuItemCount(sys)));
        const int close = positionOf(sys, SC_CLOSE);
        ASSERT_GE(close, 0);
        CRect item;
        ASSERT_TRUE(::GetMenuItemRect(dlg.m_hWnd, sys, UINT(close), &item));
        EXPECT_EQ(item.Height(), 19); // a system command
        CRect window;
        ::GetWindowRect(menuWindow, &window);
        // The themed window holds its items with the theme's 2-pixel border around them.
        EXPECT_EQ(window.right - item.right, 2);
        EXPECT_EQ(window.bottom - item.bottom, 2);
        QWidget* outer = GetWindowOuterWidget(menuWindow);
        ASSERT_NE(outer, nullptr);
        const QImage shot = outer->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        // Column, text area and the label of Close, in window coordinates.
        const int x0 = item.left - window.left;
        const int y0 = item.top - window.top;
        EXPECT_EQ(pixelOf(shot, x0 + 3, y0 + 1), kColumnColor);
        EXPECT_EQ(pixelOf(shot, x0 + 40, y0 + 1), kBackColor);
        bool text = false, glyph = false;
        for (int y = y0; y < std::min(y0 + item.Height(), shot.height()); ++y)
            for (int x = x0; x < std::min(x0 + item.Width(), shot.width()); ++x) {
                text = text || pixelOf(shot, x, y) == KLT_MENU_TEXT;
                glyph = glyph || pixelOf(shot, x, y) == KLT_MENU_GLYPH;
            }
        EXPECT_TRUE(text);
        EXPECT_TRUE(glyph);
        // The frame: the bar colour at the outer edge of the window.
        EXPECT_NE(pixelOf(shot, 0, shot.height() / 2), pixelOf(shot, x0 + 40, y0 + 1));
        shot.save(QStringLiteral(VIMCO_SHOT_DIR "/flat_system_menu.png"));
        ::EndMenu();
    });
    EXPECT_TRUE(looked);
    EXPECT_EQ(chosen, 0u);
    // The menu window was given back and the records stay for the next opening.
    EXPECT_EQ(CKLTMenuHook::HookDataCount(), 0);
    const auto records = dlg.GetSystemMenuMenu().GetItemDataList();
    EXPECT_FALSE(records.empty());
    openSystemMenu([](HWND) { ::EndMenu(); });
    EXPECT_EQ(dlg.GetSystemMenuMenu().GetItemDataList(), records);
}

TEST_F(StyledMenuTest, OnTheXpKindTheCloseIdIsShiftedWhileOpenAndStillCloses)
{
    ScopedOsKind os(7);
    HMENU sys = ::GetSystemMenu(dlg.m_hWnd, FALSE);
    UINT idWhileOpen = 0;
    openSystemMenu(
        [&](HWND) {
            const int close = positionOf(sys, 0xF061);
            idWhileOpen = close >= 0 ? 0xF061 : 0;
            // Choose it through its mnemonic: the owner's WM_MENUCHAR answers with the item.
            QTest::keyClick(GetWindowOuterWidget(::GetOpenMenuWindow()), Qt::Key_C, Qt::NoModifier);
        },
        0);
    EXPECT_EQ(idWhileOpen, 0xF061u);
    EXPECT_GE(positionOf(sys, SC_CLOSE), 0); // restored after the popup
    // The command arrives shifted; the system still treats it as Close.
    for (int i = 0; i < 50 && dlg.sysCommands.empty(); ++i) {
        MSG msg;
        if (::PeekMessage(&msg, PM_NOREMOVE))
            PumpOneMessage();
        else
            QCoreApplication::processEvents();
    }
    ASSERT_FALSE(dlg.sysCommands.empty());
    EXPECT_EQ(dlg.sysCommands.front(), 0xF061u);
    EXPECT_EQ(dlg.cancels, 1);
}

TEST_F(StyledMenuTest, OtherPopupsGetTheCommandUiPass)
{
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, kCmdEnabled, "&Enabled");
    popup.AppendMenu(MF_STRING, kCmdUnhandled, "&Unhandled");
    popup.AppendMenu(MF_STRING, kCmdChecked, "&Checked");
    popup.AppendMenu(MF_SEPARATOR, 0, nullptr);
    popup.AppendMenu(MF_STRING, SC_CLOSE, "C&lose"); // a system command is never disabled
    dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), MAKELPARAM(0, FALSE));
    EXPECT_EQ(popup.GetMenuState(kCmdEnabled, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(popup.GetMenuState(kCmdUnhandled, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(popup.GetMenuState(kCmdChecked, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(popup.GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The pending popup menu is the one just prepared (a plain menu: not converted).
    EXPECT_EQ(CKLTMenuHook::PendingPopupMenu(), popup.m_hMenu);
    EXPECT_EQ(popup.GetMenuState(kCmdEnabled, MF_BYCOMMAND) & MF_OWNERDRAW, 0u);
    CKLTMenuHook::SetPendingPopupMenu(nullptr);

    // The system menu is not updated but converted.
    HMENU sys = ::GetSystemMenu(dlg.m_hWnd, FALSE);
    dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sys), MAKELPARAM(0, TRUE));
    EXPECT_FALSE(dlg.GetSystemMenuMenu().GetItemDataList().empty());
    EXPECT_EQ(CKLTMenuHook::PendingPopupMenu(), sys);
    CKLTMenuHook::SetPendingPopupMenu(nullptr);
}

TEST_F(StyledMenuTest, DestroyingTheWindowLetsGoOfItsMenusWithoutDestroyingThemTwice)
{
    HMENU sys = ::GetSystemMenu(dlg.m_hWnd, FALSE);
    dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sys), MAKELPARAM(0, TRUE));
    CKLTMenuHook::SetPendingPopupMenu(nullptr);
    ASSERT_FALSE(dlg.GetSystemMenuMenu().GetItemDataList().empty());
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetSystemMenuMenu().m_hMenu, nullptr);
    EXPECT_TRUE(dlg.GetSystemMenuMenu().GetItemDataList().empty());
    EXPECT_FALSE(::IsMenu(sys)); // the window destroyed it with itself

    // A styled dialog object that goes while its window lives leaves the window a valid menu
    // until the window itself goes.
    auto* other = new MenuDialog;
    ASSERT_TRUE(other->Create(kMenuTemplate, nullptr));
    HWND hwnd = other->m_hWnd;
    HMENU otherSys = ::GetSystemMenu(hwnd, FALSE);
    other->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(otherSys), MAKELPARAM(0, TRUE));
    CKLTMenuHook::SetPendingPopupMenu(nullptr);
    delete other;
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(::IsMenu(otherSys));
}

TEST_F(StyledMenuTest, TheKeyboardOpensTheSystemMenuThroughTheWindowsOwnLoop)
{
    ScopedOsKind os(1);
    HMENU sys = ::GetSystemMenu(dlg.m_hWnd, FALSE);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { ::EndMenu(); });
    guard.start(5000);
    bool looked = false;
    dlg.idleSeen = false;
    dlg.onIdle = [&](HWND menuWindow) {
        looked = true;
        CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menuWindow);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_menu, sys);
        EXPECT_EQ(dlg.GetSystemMenuMenu().GetItemDataList().size(), std::size_t(::GetMenuItemCount(sys)));
        ::EndMenu();
    };
    // Alt+Space: the default processing of the system command opens the window menu.
    dlg.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
    EXPECT_TRUE(looked);
    EXPECT_EQ(CKLTMenuHook::HookDataCount(), 0);
}

TEST_F(StyledMenuTest, AContextMenuWithASubmenuIsMeasuredByItsOwnMenuObjects)
{
    ScopedOsKind os(1);
    HMENU top = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, 601, "&Inner");
    ::AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    ::AppendMenu(top, MF_STRING, 602, "&Plain\tCtrl+P");
    CKLTMenu context;
    ASSERT_TRUE(context.AttachMenu(top));
    CRect popupItem, plainItem;
    bool looked = false;
    dlg.idleSeen = false;
    dlg.onIdle = [&](HWND menuWindow) {
        looked = true;
        CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menuWindow);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_menu, top);
        EXPECT_TRUE(context.IsPopup()); // prepared as a popup, though attached as a tree
        ::GetMenuItemRect(dlg.m_hWnd, top, 0, &popupItem);
        ::GetMenuItemRect(dlg.m_hWnd, top, 1, &plainItem);
        ::EndMenu();
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { ::EndMenu(); });
    guard.start(5000);
    CRect r;
    dlg.GetWindowRect(&r);
    ::TrackPopupMenu(top, TPM_RETURNCMD, r.left + 30, r.top + 30, 0, dlg.m_hWnd, nullptr);
    EXPECT_TRUE(looked);
    // Both measured as popup items (image height 15 + 8); the popup item by the submenu's object.
    EXPECT_EQ(popupItem.Height(), 23);
    EXPECT_EQ(plainItem.Height(), 23);
    CKLTMenu* inner = CKLTMenu::FromHandleKLT(sub);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParentMenu(), top);
}
