// Owner-drawn menus: records kept in step with the items over repeated openings, equal ids, the
// system commands shifted on the XP kind, mnemonics and the measure requests that no menu claims.
#include "MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<CString> recordTexts(const CKLTMenu& menu)
{
    std::vector<CString> out;
    for (const CKLTMenuItemData* r : menu.GetItemDataList())
        out.push_back(r->m_text);
    return out;
}

// Every item is owner-drawn and carries its own record as item data.
void expectOwnerDrawnWithRecords(const CKLTMenu& menu)
{
    const auto& records = menu.GetItemDataList();
    ASSERT_EQ(records.size(), std::size_t(::GetMenuItemCount(menu.m_hMenu)));
    for (int p = 0; p < ::GetMenuItemCount(menu.m_hMenu); ++p) {
        EXPECT_TRUE(::GetMenuState(menu.m_hMenu, UINT(p), MF_BYPOSITION) & MF_OWNERDRAW) << p;
        EXPECT_EQ(ItemDataAt(menu.m_hMenu, p), reinterpret_cast<DWORD_PTR>(records[std::size_t(p)])) << p;
        EXPECT_TRUE(records[std::size_t(p)]->m_flags & (MF_OWNERDRAW | MF_BYPOSITION)) << p;
    }
}

} // namespace

TEST(KltMenuConvert, OpeningTwiceKeepsOneRecordPerItemAndFollowsPlainChanges)
{
    auto menu = MakeKltPopup({{0xF120, "&Restore"}, {0xF010, "&Move"}, {0, nullptr}, {0xF060, "&Close\tAlt+F4"}});
    menu->PreparePopup();
    expectOwnerDrawnWithRecords(*menu);
    const auto first = menu->GetItemDataList();
    EXPECT_EQ(recordTexts(*menu), (std::vector<CString>{"&Restore", "&Move", "", "&Close\tAlt+F4"}));
    EXPECT_EQ(first[2]->m_command, 0u);
    EXPECT_TRUE(first[2]->m_flags & MF_SEPARATOR);

    // The second opening reuses every record.
    menu->PreparePopup();
    EXPECT_EQ(menu->GetItemDataList(), first);
    expectOwnerDrawnWithRecords(*menu);

    // Items added, removed and renamed with plain menu calls in between.
    ::AppendMenu(menu->m_hMenu, MF_STRING, 0x0010, "&About...");
    ::RemoveMenu(menu->m_hMenu, 0xF010, MF_BYCOMMAND);
    ::ModifyMenu(menu->m_hMenu, 0, MF_BYPOSITION | MF_STRING, 0xF120, "Re&store");
    menu->PreparePopup();
    expectOwnerDrawnWithRecords(*menu);
    const auto third = menu->GetItemDataList();
    ASSERT_EQ(third.size(), 4u);
    EXPECT_EQ(third[0], first[0]); // same record, new text
    EXPECT_EQ(third[1], first[2]);
    EXPECT_EQ(third[2], first[3]);
    EXPECT_EQ(third[3]->m_command, 0x0010u);
    EXPECT_EQ(recordTexts(*menu), (std::vector<CString>{"Re&store", "", "&Close\tAlt+F4", "&About..."}));
}

TEST(KltMenuConvert, EqualCommandIdsKeepTheirOwnRecordsInMenuOrder)
{
    auto menu = MakeKltPopup({{7, "First"}, {7, "Second"}, {8, "Other"}});
    menu->PreparePopup();
    const auto first = menu->GetItemDataList();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0], first[1]);
    ::ModifyMenu(menu->m_hMenu, 1, MF_BYPOSITION | MF_STRING, 7, "Second again");
    menu->PreparePopup();
    EXPECT_EQ(menu->GetItemDataList(), first);
    EXPECT_EQ(recordTexts(*menu), (std::vector<CString>{"First", "Second again", "Other"}));
    // Removing the first of the two: records are matched in menu order, so the remaining item
    // takes the first record and the second one is deleted.
    ::DeleteMenu(menu->m_hMenu, 0, MF_BYPOSITION);
    menu->PreparePopup();
    ASSERT_EQ(menu->GetItemDataList().size(), 2u);
    EXPECT_EQ(menu->GetItemDataList()[0], first[0]);
    EXPECT_EQ(menu->GetItemDataList()[1], first[2]);
}

TEST(KltMenuConvert, SystemCommandsShiftOnlyOnTheXpKindWhileThePopupIsOpen)
{
    struct Case
    {
        int osKind;
        bool shifted;
    } cases[] = {{1, false}, {6, false}, {7, true}};
    for (const Case& c : cases) {
        ScopedOsKind os(c.osKind);
        auto menu = MakeKltPopup({{0xF120, "&Restore"}, {0xF020, "Mi&nimize"}, {0xF030, "Ma&ximize"}, {0, nullptr},
                                  {0xF060, "&Close"}});
        menu->PreparePopup();
        const UINT d = c.shifted ? 1 : 0;
        EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 0), 0xF120 + d) << c.osKind;
        EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 1), 0xF020 + d) << c.osKind;
        EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 2), 0xF030u) << c.osKind; // maximise never shifts
        EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 4), 0xF060 + d) << c.osKind;
        EXPECT_EQ(menu->GetItemDataList()[4]->m_command, 0xF060 + d) << c.osKind;
        // The records still match the items at the next opening.
        const auto records = menu->GetItemDataList();
        menu->PreparePopup();
        EXPECT_EQ(menu->GetItemDataList(), records) << c.osKind;
        menu->FinishPopup(nullptr);
        EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 0), 0xF120u) << c.osKind;
        EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 1), 0xF020u) << c.osKind;
        EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 4), 0xF060u) << c.osKind;
    }
}

TEST(KltMenuConvert, CommandLookupsThatFindNothingChangeNothing)
{
    auto menu = MakeKltPopup({{5, "Five"}});
    // Not converted yet: no record can take the new command.
    EXPECT_FALSE(menu->ChangeItemCommand(5, 6));
    EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 0), 5u);
    menu->PreparePopup();
    int position = 0;
    EXPECT_EQ(menu->FindCommandMenu(99, position), nullptr);
    EXPECT_EQ(position, -1);
    EXPECT_FALSE(menu->ChangeItemCommand(99, 100));
    CString text;
    EXPECT_FALSE(menu->GetItemText(1, text, MF_BYPOSITION)); // one past the last record
    EXPECT_FALSE(menu->GetItemText(99, text, MF_BYCOMMAND));
    EXPECT_TRUE(menu->GetItemText(5, text, MF_BYCOMMAND));
    EXPECT_EQ(text, "Five");
    EXPECT_TRUE(menu->ChangeItemCommand(5, 6));
    EXPECT_EQ(::GetMenuItemID(menu->m_hMenu, 0), 6u);
    EXPECT_EQ(menu->GetItemDataList()[0]->m_command, 6u);
}

TEST(KltMenuConvert, MnemonicsAreFoundInTheRecordTexts)
{
    auto menu = MakeKltPopup({{1, "&Open"}, {2, "Save && &Close"}, {3, "E&xit\tAlt+X"}});
    menu->PreparePopup();
    struct Case
    {
        UINT character;
        LRESULT expected;
    } cases[] = {
        {'o', MAKELRESULT(0, MNC_EXECUTE)},
        {'O', MAKELRESULT(0, MNC_EXECUTE)}, // lower-cased on both sides
        {'c', MAKELRESULT(1, MNC_EXECUTE)},
        {'x', MAKELRESULT(2, MNC_EXECUTE)},
        {'&', MAKELRESULT(1, MNC_EXECUTE)}, // "&&": the literal ampersand
        {'q', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKLTMenu::OnMenuChar(c.character, MF_POPUP, menu.get()), c.expected) << char(c.character);
    EXPECT_EQ(MAKELRESULT(2, MNC_EXECUTE), 0x20002);

    // An item added behind the menu's back is converted before the search.
    ::AppendMenu(menu->m_hMenu, MF_STRING, 4, "&Quit");
    EXPECT_EQ(CKLTMenu::OnMenuChar('q', MF_POPUP, menu.get()), MAKELRESULT(3, MNC_EXECUTE));
    EXPECT_EQ(menu->GetItemDataList().size(), 4u);

    // A plain menu is not searched.
    CMenu plain;
    plain.CreatePopupMenu();
    plain.AppendMenu(MF_STRING, 1, "&Open");
    EXPECT_EQ(CKLTMenu::OnMenuChar('o', MF_POPUP, &plain), 0);
}

TEST(KltMenuConvert, MeasureRequestsNoMenuClaimsFallBack)
{
    auto menu = MakeKltPopup({{1, "&Open"}});
    menu->PreparePopup();
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_MENU;
    MSG msg;
    msg.message = WM_MEASUREITEM;
    msg.lParam = reinterpret_cast<LPARAM>(&mis);

    // An item of the window's system menu that opens a submenu without a permanent menu object:
    // not claimed; with a library menu attached to the submenu: measured by it.
    HWND window = ::CreateWindowEx(0, "#32770", "", WS_POPUP | WS_SYSMENU, 0, 0, 50, 50, nullptr, 0);
    ASSERT_NE(window, nullptr);
    msg.hwnd = window;
    HMENU sys = ::GetSystemMenu(window, FALSE);
    HMENU orphan = ::CreatePopupMenu();
    ::AppendMenu(orphan, MF_STRING, 77, "Inner");
    ::AppendMenu(sys, MF_POPUP, reinterpret_cast<UINT_PTR>(orphan), "&Sub");
    mis.itemID = UINT(reinterpret_cast<std::uintptr_t>(orphan));
    EXPECT_FALSE(CKLTMenu::OnMeasureItem(&msg));
    {
        CKLTMenu attached;
        attached.Attach(orphan);
        auto record = std::make_unique<CKLTMenuItemData>();
        record->m_text = "&Sub";
        record->m_flags = MF_POPUP | MF_OWNERDRAW | MF_BYPOSITION;
        mis.itemData = reinterpret_cast<DWORD_PTR>(record.get());
        EXPECT_TRUE(CKLTMenu::OnMeasureItem(&msg));
        EXPECT_EQ(mis.itemHeight, 23u);
        attached.Detach();
    }
    ::DestroyWindow(window);
    msg.hwnd = nullptr;
    mis.itemData = 0;

    // Not a menu item, or another message.
    mis.CtlType = ODT_LISTBOX;
    EXPECT_FALSE(CKLTMenu::OnMeasureItem(&msg));
    mis.CtlType = ODT_MENU;
    msg.message = WM_DRAWITEM;
    EXPECT_FALSE(CKLTMenu::OnMeasureItem(&msg));

    // A command item of no menu of the window.
    msg.message = WM_MEASUREITEM;
    mis.itemID = 1;
    mis.itemData = ItemDataAt(menu->m_hMenu, 0);
    EXPECT_FALSE(CKLTMenu::OnMeasureItem(&msg));
    EXPECT_EQ(CKLTMenu::FindMenuItem(menu->m_hMenu, 1, mis.itemData), menu.get());
    EXPECT_EQ(CKLTMenu::FindMenuItem(menu->m_hMenu, 1, mis.itemData + 1), nullptr);
}

TEST(KltMenuConvert, AMenuBarTakesItsWholeTreeOver)
{
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, 10, "&New\tCtrl+N");
    ::AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(file, MF_STRING, 11, "E&xit");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ::AppendMenu(bar, MF_STRING, 20, "&Help");
    {
        CKLTMenu menu;
        EXPECT_FALSE(menu.AttachMenu(nullptr));
        EXPECT_EQ(menu.m_hMenu, nullptr);
        ASSERT_TRUE(menu.AttachMenu(bar));
        EXPECT_FALSE(menu.IsPopup());
        ASSERT_EQ(menu.GetSubmenuList().size(), 1u);
        EXPECT_EQ(menu.GetSubmenuList()[0], file);
        CKLTMenu* child = CKLTMenu::FromHandleKLT(file);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsPopup());
        EXPECT_EQ(child->GetParentMenu(), bar);
        EXPECT_EQ(child->GetItemDataList().size(), 3u);
        EXPECT_EQ(menu.GetItemDataList().size(), 2u);
        EXPECT_EQ(menu.GetItemDataList()[0]->m_command, reinterpret_cast<UINT_PTR>(file));
        EXPECT_EQ(menu.GetItemDataList()[0]->m_text, "&File");
        // Commands are found in the submenus first.
        int position = -1;
        EXPECT_EQ(menu.FindCommandMenu(11, position), child);
        EXPECT_EQ(position, 2);
        CString text;
        EXPECT_TRUE(menu.GetItemText(10, text, MF_BYCOMMAND));
        EXPECT_EQ(text, "&New\tCtrl+N");
        // Opening the popup from the bar counts it; finishing it clears the count.
        CKLTMenu::OnInitMenuPopup(nullptr, child, 0, FALSE);
        EXPECT_EQ(menu.GetOpenPopups(), 1);
        EXPECT_EQ(CKLTMenuHook::PendingPopupMenu(), file);
        CKLTMenuHook::SetPendingPopupMenu(nullptr);
        EXPECT_TRUE(child->FinishPopup(nullptr));
        EXPECT_EQ(menu.GetOpenPopups(), 0);
        // A measure request of the popup item goes to the submenu's own menu object.
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_MENU;
        mis.itemID = UINT(reinterpret_cast<std::uintptr_t>(file));
        mis.itemData = ItemDataAt(bar, 0);
        child->MeasureItem(&mis);
        EXPECT_EQ(mis.itemHeight, 23u);
    }
    // The menu object destroyed the bar and its tree.
    EXPECT_FALSE(::IsMenu(bar));
    EXPECT_FALSE(::IsMenu(file));
}
