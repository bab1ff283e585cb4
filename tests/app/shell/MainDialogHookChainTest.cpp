// The main dialog's window hook chain: every message of the dialog runs through each hook of the
// chain, one call deeper each, so the chain must not grow while the user walks the pages, nor with
// the number of controls a dialog holds.
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SettingsDlg.h"
#include "platform/res/Resources.h"
#include "session/DeviceSession.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/support/PumpMessages.h"
#include "ui-klt/core/MsgHook.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

void pump() { testsupport::PumpMessages(); }

// The hooks a dialog carries however many controls it holds: its skin and the one host of its
// control wrappers.
constexpr size_t kMostHooksOfADialog = 2;

// The views whose settings trees the walk shows: each family once, offline and online.
struct View
{
    int deviceType;
    const char* model;
    bool online;
};
constexpr View kViews[] = {
    {1, "KRM071X", false},           // Zephra dome
    {4, "KRM145X", true},            // Tarn dome
    {5, "KPX-3D10W", true},          // fixed camera
    {8, "Calyx WDR KHS 498", false}, // Calyx platform
};

class MainDialogHookChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureProgramResources();
        app.m_pDeviceSession = &session;
    }
    void TearDown() override { testsupport::CloseMainDialog(dlg); }

    void ChooseView(const View& view)
    {
        if (view.online) {
            session.SetOnlineDeviceType(view.deviceType);
            session.SetOnlineModel(view.model);
        } else {
            session.SetOfflineDeviceType(view.deviceType);
            session.SetOfflineModel(view.model);
        }
        session.SetCurrentViewOnline(view.online);
    }

    // Shows every page of the main dialog, and in the settings navigator every page of the view's
    // tree; each page's chain depth is checked against what the same page had before (by name).
    void ShowEveryPage(const View& view, std::map<std::string, size_t>& pageDepths)
    {
        for (int index = 0; index < dlg->GetPageCount(); ++index) {
            if (index == 2)
                session.SetPageState(2);
            ASSERT_TRUE(dlg->SelectPageAt(index)) << index;
            pump();
            ZRV_AbstractPage* page = dlg->GetPage(index);
            ASSERT_NE(page, nullptr);
            Expect(pageDepths, page, std::string());
            auto* nav = dynamic_cast<CSettingsDlg*>(page);
            if (!nav)
                continue;
            ASSERT_GT(nav->GetPageCount(), 0) << view.model;
            for (int leaf = 0; leaf < nav->GetPageCount(); ++leaf) {
                ASSERT_TRUE(nav->SelectPageAt(leaf)) << view.model << " page " << leaf;
                pump();
                Expect(pageDepths, nav->GetPage(leaf), view.model);
            }
        }
    }

    void Expect(std::map<std::string, size_t>& pageDepths, ZRV_AbstractPage* page, const std::string& view)
    {
        ASSERT_TRUE(page->HasWindow()) << view << " " << page->GetName();
        const size_t depth = HookChainDepth(page->GetWindow()->m_hWnd);
        EXPECT_LE(depth, kMostHooksOfADialog) << view << " " << page->GetName();
        const std::string key = view + "/" + page->GetName();
        auto [it, first] = pageDepths.emplace(key, depth);
        if (!first) {
            EXPECT_EQ(depth, it->second) << key << " is deeper when shown again";
        }
        EXPECT_EQ(HookChainDepth(dlg->m_hWnd), atStart) << "main dialog after showing " << key;
    }

    CZentaQVApp app;
    CDeviceSession session;
    CQVDlg* dlg = nullptr;
    size_t atStart = 0;
};

} // namespace

TEST_F(MainDialogHookChain, ShowingEveryPageTwiceLeavesTheChainAsDeepAsAtStart)
{
    testsupport::OpenMainDialog(dlg);
    ASSERT_NE(dlg, nullptr);
    atStart = HookChainDepth(dlg->m_hWnd);
    EXPECT_GE(atStart, 1u) << "the dialog's control wrappers watch it";
    EXPECT_LE(atStart, kMostHooksOfADialog) << "one hook per control wrapper";

    std::map<std::string, size_t> pageDepths;
    for (int round = 0; round < 2; ++round)
        for (const View& view : kViews) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << view.model);
            ChooseView(view);
            ShowEveryPage(view, pageDepths);
        }
    dlg->SelectPageAt(1);
    pump();
    EXPECT_EQ(HookChainDepth(dlg->m_hWnd), atStart);
}
