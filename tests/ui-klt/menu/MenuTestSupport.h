// Helpers of the menu tests: popup menus built item by item, a CKLTMenu over one, items drawn into
// an image, and the OS kind set for one test.
#pragma once

#include "ui-klt/core/MenuSupport.h"
#include "ui-klt/menu/KLTMenu.h"
#include "ui-klt/menu/KLTMenuHook.h"

#include <QImage>

#include <initializer_list>
#include <memory>

struct MenuItemDef
{
    UINT id;          // 0: separator
    const char* text; // null with id 0
};

// A popup menu with the items, attached (plainly, as the system menu is) to a CKLTMenu.
inline std::unique_ptr<CKLTMenu> MakeKltPopup(std::initializer_list<MenuItemDef> items)
{
    HMENU h = ::CreatePopupMenu();
    for (const MenuItemDef& i : items)
        ::AppendMenu(h, i.id ? MF_STRING : MF_SEPARATOR, i.id, i.text);
    auto menu = std::make_unique<CKLTMenu>();
    menu->Attach(h);
    return menu;
}

inline DWORD_PTR ItemDataAt(HMENU menu, int position)
{
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    return ::GetMenuItemInfo(menu, UINT(position), TRUE, &info) ? info.dwItemData : 0;
}

// Sets the OS kind for a scope.
struct ScopedOsKind
{
    explicit ScopedOsKind(int kind) : saved(KLTGetOsKind()) { KLTSetOsKind(kind); }
    ~ScopedOsKind() { KLTSetOsKind(saved); }
    int saved;
};

// A memory DC over an image of one colour.
struct MenuSurface
{
    MenuSurface(int w, int h, COLORREF fill = 0x00FF00)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(qRgb(GetRValue(fill), GetGValue(fill), GetBValue(fill)));
        bitmap.CreateFromImage(image);
        dc.CreateCompatibleDC(nullptr);
        old = dc.SelectObject(&bitmap);
    }
    ~MenuSurface() { dc.SelectObject(old); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Every pixel of the rectangle, row by row.
    std::vector<COLORREF> Pixels(const CRect& r) const
    {
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(At(x, y));
        return out;
    }
    bool Contains(const CRect& r, COLORREF c) const
    {
        for (COLORREF p : Pixels(r))
            if (p == c)
                return true;
        return false;
    }
    // A pixel within a few steps of the colour per channel (glyph strokes are smoothed).
    bool ContainsNear(const CRect& r, COLORREF c, int tolerance = 16) const
    {
        auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
        for (COLORREF p : Pixels(r))
            if (near(GetRValue(p), GetRValue(c)) && near(GetGValue(p), GetGValue(c)) && near(GetBValue(p), GetBValue(c)))
                return true;
        return false;
    }
    CBitmap bitmap;
    CDC dc;
    CBitmap* old = nullptr;
};

// Draws the item at a position of a converted menu into the surface, in rcItem.
inline void DrawMenuItem(CKLTMenu& menu, int position, MenuSurface& surface, const CRect& rcItem, UINT state = 0)
{
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = ::GetMenuItemID(menu.m_hMenu, position);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = KLTItemHandleFromMenu(menu.m_hMenu);
    dis.hDC = surface.dc.GetSafeHdc();
    dis.rcItem = rcItem;
    dis.itemData = ItemDataAt(menu.m_hMenu, position);
    menu.DrawItem(&dis);
}

// Measures the item at a position of a converted menu.
inline MEASUREITEMSTRUCT MeasureMenuItem(CKLTMenu& menu, int position, UINT presetWidth = 0)
{
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_MENU;
    mis.itemID = ::GetMenuItemID(menu.m_hMenu, position);
    mis.itemData = ItemDataAt(menu.m_hMenu, position);
    mis.itemWidth = presetWidth;
    menu.MeasureItem(&mis);
    return mis;
}

// Flat colours for OS kinds other than XP.
inline constexpr COLORREF kBarColor = 0x8A6550;
inline constexpr COLORREF kBackColor = 0xD8CAC2;   // 86 % light, 14 % bar
inline constexpr COLORREF kColumnColor = 0x977663; // 86 % bar, 14 % light
