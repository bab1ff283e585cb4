// The flat menu theme: item sizes, the colours of an item, separators, accelerator texts, check
// marks and the system glyphs, and the theme registry.
#include "MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

const CRect kItem(0, 0, 160, 23);
// The image column (1 .. 1 + 16 + 8) and the text area right of it.
const CRect kColumn(1, 0, 25, 23);
const CRect kCheckBox(2, 1, 24, 22); // the column less one pixel

bool samePixels(const MenuSurface& a, const MenuSurface& b, const CRect& r) { return a.Pixels(r) == b.Pixels(r); }

} // namespace

TEST(KltMenuTheme, TheFlatThemeIsCurrentAndAllThreeAreRegistered)
{
    ASSERT_NE(CKLTMenuHook::CurrentTheme(), nullptr);
    EXPECT_EQ(CKLTMenuHook::CurrentTheme()->m_id, 2);
    EXPECT_NE(dynamic_cast<CKLTMenuThemeXP*>(CKLTMenuHook::CurrentTheme()), nullptr);
    EXPECT_NE(CKLTMenuHook::FindTheme(0), nullptr);
    EXPECT_NE(CKLTMenuHook::FindTheme(4), nullptr);
    EXPECT_EQ(CKLTMenuHook::FindTheme(1), nullptr);
    EXPECT_FALSE(CKLTMenuHook::AddTheme(CKLTMenuHook::FindTheme(4))); // already listed
}

TEST(KltMenuTheme, ItemHeightsAndWidths)
{
    ScopedOsKind os(1);
    auto menu = MakeKltPopup({{0xF120, "&Restore"}, {0, nullptr}, {0xF060, "&Close\tAlt+F4"}, {5, "&Open"},
                              {6, "&Open\tCtrl+O"}, {0xF020, "Mi&nimize"}});
    menu->PreparePopup();
    const MEASUREITEMSTRUCT restore = MeasureMenuItem(*menu, 0);
    const MEASUREITEMSTRUCT separator = MeasureMenuItem(*menu, 1, 77);
    const MEASUREITEMSTRUCT close = MeasureMenuItem(*menu, 2);
    const MEASUREITEMSTRUCT open = MeasureMenuItem(*menu, 3);
    const MEASUREITEMSTRUCT openTab = MeasureMenuItem(*menu, 4);
    const MEASUREITEMSTRUCT minimize = MeasureMenuItem(*menu, 5);

    EXPECT_EQ(separator.itemHeight, 3u);
    EXPECT_EQ(separator.itemWidth, 77u); // left as it was
    EXPECT_EQ(open.itemHeight, 23u);     // image height 15 + 8
    EXPECT_EQ(openTab.itemHeight, 23u);
    EXPECT_EQ(restore.itemHeight, 19u);
    EXPECT_EQ(close.itemHeight, 19u);
    EXPECT_EQ(minimize.itemHeight, 19u);

    // Width: text + two image widths + 2, and 15 more with an accelerator (the tab's own advance
    // is part of the text extent).
    EXPECT_GT(open.itemWidth, 2u * 16 + 2);
    EXPECT_GE(openTab.itemWidth, open.itemWidth + 15);

    // A system command is as wide as the next command item after it; Close is not last and
    // looks ahead to "&Open" (shorter); Restore looks past the separator to Close.
    EXPECT_EQ(restore.itemWidth, std::max(restore.itemWidth, close.itemWidth));
    EXPECT_GE(restore.itemWidth, close.itemWidth);
    // The last item has no look-ahead: only its own width.
    auto alone = MakeKltPopup({{0xF020, "Mi&nimize"}});
    alone->PreparePopup();
    EXPECT_EQ(minimize.itemWidth, MeasureMenuItem(*alone, 0).itemWidth);
    // Not last: at least as wide as what follows.
    auto pair = MakeKltPopup({{0xF020, "Mi&nimize"}, {9, "A much longer item text"}});
    pair->PreparePopup();
    EXPECT_EQ(MeasureMenuItem(*pair, 0).itemWidth, MeasureMenuItem(*pair, 1).itemWidth);
    EXPECT_EQ(MeasureMenuItem(*pair, 0).itemHeight, 19u);
}

TEST(KltMenuTheme, PopupItemColoursPlainAndSelected)
{
    ScopedOsKind os(1);
    auto menu = MakeKltPopup({{5, "&Open"}});
    menu->PreparePopup();
    MenuSurface plain(kItem.Width() + 2, kItem.Height());
    DrawMenuItem(*menu, 0, plain, kItem);
    EXPECT_EQ(plain.At(0, 5), 0x00FF00u); // the item's outermost column is left alone
    EXPECT_EQ(plain.At(2, 1), kColumnColor);
    EXPECT_EQ(plain.At(24, 21), kColumnColor);
    EXPECT_EQ(plain.At(25, 1), kBackColor);
    EXPECT_EQ(plain.At(158, 21), kBackColor);
    EXPECT_EQ(plain.At(159, 5), 0x00FF00u);
    EXPECT_TRUE(plain.Contains(CRect(29, 2, 60, 21), KLT_MENU_TEXT)); // the label

    MenuSurface selected(kItem.Width() + 2, kItem.Height());
    DrawMenuItem(*menu, 0, selected, kItem, ODS_SELECTED);
    EXPECT_EQ(selected.At(25, 0), KLT_MENU_OUTLINE); // the selection's outline
    EXPECT_EQ(selected.At(158, 22), KLT_MENU_OUTLINE);
    EXPECT_EQ(selected.At(26, 1), KLT_MENU_SELECTION);
    EXPECT_EQ(selected.At(157, 21), KLT_MENU_SELECTION);
    EXPECT_EQ(selected.At(2, 1), kColumnColor);

    MenuSurface grayed(kItem.Width() + 2, kItem.Height());
    DrawMenuItem(*menu, 0, grayed, kItem, ODS_GRAYED);
    EXPECT_TRUE(grayed.Contains(CRect(29, 2, 60, 21), KLT_MENU_DISABLED_TEXT));
    EXPECT_FALSE(grayed.Contains(CRect(29, 2, 60, 21), KLT_MENU_TEXT));

    // The XP kind's bar colour.
    ScopedOsKind xp(7);
    MenuSurface onXp(kItem.Width() + 2, kItem.Height());
    DrawMenuItem(*menu, 0, onXp, kItem);
    EXPECT_EQ(onXp.At(2, 1), KLTBlendColors(0x9C6435, KLT_MENU_LIGHT));
    EXPECT_EQ(onXp.At(25, 1), 0xDBCABEu);
}

TEST(KltMenuTheme, SeparatorIsOneLineFromTheTextStartToPastTheRightEdge)
{
    ScopedOsKind os(1);
    auto menu = MakeKltPopup({{5, "&Open"}, {0, nullptr}});
    menu->PreparePopup();
    const CRect item(0, 0, 160, 3);
    MenuSurface s(item.Width() + 4, item.Height());
    DrawMenuItem(*menu, 1, s, item);
    const int y = 1;
    EXPECT_EQ(s.At(28, y), kBackColor); // left of the text start (25 + 4)
    for (int x = 29; x <= 160; ++x)
        ASSERT_EQ(s.At(x, y), KLT_MENU_TEXT) << x;
    EXPECT_EQ(s.At(161, y), 0x00FF00u);
    EXPECT_EQ(s.At(60, 0), kBackColor);
    EXPECT_EQ(s.At(60, 2), kBackColor);
    EXPECT_EQ(s.At(2, 1), kColumnColor);
}

TEST(KltMenuTheme, TabsSplitLabelAndAccelerator)
{
    ScopedOsKind os(1);
    auto menu = MakeKltPopup({{1, "Open"}, {2, "Open\tCtrl+O"}, {3, "Open\tjunk\tCtrl+O"}, {4, "Open\t"}});
    menu->PreparePopup();
    const CRect right(100, 0, 159, 23); // where a right-aligned accelerator ends up
    MenuSurface noTab(170, 23), oneTab(170, 23), twoTabs(170, 23), emptyAccel(170, 23);
    DrawMenuItem(*menu, 0, noTab, kItem);
    DrawMenuItem(*menu, 1, oneTab, kItem);
    DrawMenuItem(*menu, 2, twoTabs, kItem);
    DrawMenuItem(*menu, 3, emptyAccel, kItem);
    EXPECT_FALSE(noTab.Contains(right, KLT_MENU_TEXT));
    EXPECT_TRUE(oneTab.Contains(right, KLT_MENU_TEXT));
    // Label up to the first tab, accelerator after the last one: the same picture.
    EXPECT_TRUE(samePixels(oneTab, twoTabs, kItem));
    EXPECT_TRUE(samePixels(noTab, emptyAccel, kItem));
}

TEST(KltMenuTheme, CheckMarksAndTheirColours)
{
    ScopedOsKind os(1);
    auto menu = MakeKltPopup({{5, "&Open"}, {6, "&Bullet"}});
    ::CheckMenuItem(menu->m_hMenu, 5, MF_CHECKED);
    ::CheckMenuItem(menu->m_hMenu, 6, MF_CHECKED);
    CBitmap checkedImage;
    checkedImage.CreateCompatibleBitmap(nullptr, 13, 13);
    ::SetMenuItemBitmaps(menu->m_hMenu, 6, MF_BYCOMMAND, nullptr, static_cast<HBITMAP>(checkedImage.GetSafeHandle()));
    menu->PreparePopup();

    MenuSurface check(170, 23), bullet(170, 23), grayed(170, 23);
    DrawMenuItem(*menu, 0, check, kItem, ODS_CHECKED);
    DrawMenuItem(*menu, 1, bullet, kItem, ODS_CHECKED);
    DrawMenuItem(*menu, 0, grayed, kItem, ODS_CHECKED | ODS_GRAYED);
    // The box: the darkened background with the outline.
    EXPECT_EQ(check.At(2, 1), KLT_MENU_OUTLINE);
    EXPECT_EQ(check.At(3, 2), KLTDarkenColorBlue(kBackColor));
    EXPECT_EQ(check.At(1, 0), kColumnColor);

    // Which glyph: the same box with the glyph drawn directly.
    auto reference = [&](char glyph, UINT state) {
        auto surface = std::make_unique<MenuSurface>(170, 23);
        DrawMenuItem(*menu, 0, *surface, kItem, state);
        CRect inner = kCheckBox;
        inner.DeflateRect(1, 1);
        surface->dc.FillSolidRect(&inner, KLTDarkenColorBlue(kBackColor));
        CKLTMenu::DrawCheckGlyph(&surface->dc, &inner, glyph, state);
        return surface;
    };
    EXPECT_TRUE(samePixels(check, *reference('b', ODS_CHECKED), kColumn));
    EXPECT_FALSE(samePixels(check, *reference('i', ODS_CHECKED), kColumn));
    EXPECT_FALSE(samePixels(bullet, check, kColumn));
    // The item with a checked-state bitmap: its column against the box drawn with "i".
    {
        MenuSurface ref(170, 23);
        DrawMenuItem(*menu, 1, ref, kItem, 0);
        CRect box = kCheckBox;
        ref.dc.FillSolidRect(&box, KLTDarkenColorBlue(kBackColor));
        CPen pen(PS_SOLID, 0, KLT_MENU_OUTLINE);
        CPen* old = ref.dc.SelectObject(&pen);
        ref.dc.SelectStockObject(HOLLOW_BRUSH);
        ref.dc.Rectangle(&box);
        ref.dc.SelectObject(old);
        box.DeflateRect(1, 1);
        CKLTMenu::DrawCheckGlyph(&ref.dc, &box, 'i', ODS_CHECKED);
        EXPECT_TRUE(samePixels(bullet, ref, kColumn));
    }
    // Enabled: black glyph; disabled: the text colour.
    EXPECT_TRUE(check.Contains(kCheckBox, 0x000000));
    EXPECT_FALSE(check.Contains(kCheckBox, KLT_MENU_TEXT));
    EXPECT_TRUE(grayed.Contains(kCheckBox, KLT_MENU_TEXT));
    EXPECT_FALSE(grayed.Contains(kCheckBox, 0x000000));
}

TEST(KltMenuTheme, SystemCommandsShowTheirGlyphsAlsoWhenShifted)
{
    ScopedOsKind os(1);
    auto menu = MakeKltPopup({{0xF060, "&Close"}, {0xF061, "&Close"}, {0xF020, "&Close"}, {0xF021, "&Close"},
                              {0xF030, "&Close"}, {0xF120, "&Close"}, {0xF121, "&Close"}, {0xF010, "&Close"}});
    menu->PreparePopup();
    std::vector<std::unique_ptr<MenuSurface>> shots;
    for (int p = 0; p < 8; ++p) {
        shots.push_back(std::make_unique<MenuSurface>(170, 23));
        DrawMenuItem(*menu, p, *shots.back(), kItem);
    }
    for (int p = 0; p < 7; ++p)
        EXPECT_TRUE(shots[std::size_t(p)]->ContainsNear(kColumn, KLT_MENU_GLYPH)) << p;
    EXPECT_EQ(shots[7]->Pixels(kColumn), std::vector<COLORREF>(std::size_t(kColumn.Width() * kColumn.Height()), kColumnColor)); // Move: no glyph
    EXPECT_TRUE(samePixels(*shots[0], *shots[1], kColumn));    // close
    EXPECT_TRUE(samePixels(*shots[2], *shots[3], kColumn));    // minimise
    EXPECT_TRUE(samePixels(*shots[5], *shots[6], kColumn));    // restore
    EXPECT_FALSE(samePixels(*shots[0], *shots[2], kColumn));
    EXPECT_FALSE(samePixels(*shots[2], *shots[4], kColumn));
    EXPECT_FALSE(samePixels(*shots[4], *shots[5], kColumn));

    // Selected: the raised look (light copy and dark glyph); grayed: one dimmed glyph.
    MenuSurface selected(170, 23), grayed(170, 23);
    DrawMenuItem(*menu, 0, selected, kItem, ODS_SELECTED);
    DrawMenuItem(*menu, 0, grayed, kItem, ODS_GRAYED);
    EXPECT_TRUE(selected.ContainsNear(kColumn, KLT_MENU_GLYPH));
    EXPECT_TRUE(selected.ContainsNear(kColumn, KLT_MENU_GLYPH_SHADOW));
    EXPECT_TRUE(grayed.ContainsNear(kColumn, KLTBlendColors(0xBF6443, 0xE69173)));
    EXPECT_FALSE(grayed.ContainsNear(kColumn, KLT_MENU_GLYPH));
}

TEST(KltMenuTheme, MenuBarItemsHotAndWithTheirPopupOpen)
{
    ScopedOsKind os(1);
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, 10, "&New");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    CKLTMenu menu;
    ASSERT_TRUE(menu.AttachMenu(bar));
    const CRect item(0, 0, 60, 20);
    // Selected without an open popup: drawn hot (white with the light outline) on the bar colour.
    MenuSurface hot(64, 22);
    DrawMenuItem(menu, 0, hot, item, ODS_SELECTED);
    EXPECT_EQ(hot.At(1, 5), KLT_MENU_OUTLINE);
    EXPECT_EQ(hot.At(3, 2), KLT_MENU_SELECTION);
    EXPECT_EQ(hot.At(58, 5), kBarColor);
    // Normal: the bar colour only.
    MenuSurface normal(64, 22);
    DrawMenuItem(menu, 0, normal, item, 0);
    EXPECT_EQ(normal.At(3, 2), kBarColor);
    EXPECT_EQ(normal.At(58, 19), kBarColor);

    // With its popup open: the column colour, a dark outline and a shadow at the right.
    CKLTMenu* child = CKLTMenu::FromHandleKLT(file);
    ASSERT_NE(child, nullptr);
    CKLTMenu::OnInitMenuPopup(nullptr, child, 0, FALSE);
    CKLTMenuHook::SetPendingPopupMenu(nullptr);
    ASSERT_EQ(menu.GetOpenPopups(), 1);
    MenuSurface open(64, 22);
    DrawMenuItem(menu, 0, open, item, ODS_SELECTED);
    EXPECT_EQ(open.At(1, 5), KLTScaleColor(128, kBarColor));
    EXPECT_EQ(open.At(3, 2), kColumnColor);
    EXPECT_EQ(open.At(58, 2), kBarColor);                      // shadow rows 0..3: bar colour
    EXPECT_EQ(open.At(58, 5), KLTScaleColor(3 * 1 * 2, kBarColor)); // rows 4..7 fade in
    EXPECT_EQ(open.At(58, 10), KLTScaleColor(15, kBarColor));  // then 15 per column
    EXPECT_EQ(open.At(57, 10), KLTScaleColor(30, kBarColor));
    // A memory DC belongs to no window: no menu-bar item rectangle is stored.
    EXPECT_TRUE(menu.GetMenuBarItemRect().IsRectEmpty());
    child->FinishPopup(nullptr);
    EXPECT_EQ(menu.GetOpenPopups(), 0);
}
