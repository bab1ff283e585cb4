// Owner-drawn menus of the styled windows. A CKLTMenu is attached to a menu handle (a menu bar
// with its whole tree, or a window's system menu); every opening converts its items to owner-drawn
// items whose item data is a CKLTMenuItemData record kept by the menu, and the current menu theme
// measures and draws them. The menu windows the popups open in are re-framed by the menu window
// hook (KLTMenuHook.h). Application thread only.
#pragma once

#include "platform/Object.h"
#include "platform/win/Menu.h"
#include "platform/win/Wnd.h"

#include <memory>
#include <vector>

// Owner-draw state of an item that belongs to an inactive window (menu bars).
constexpr UINT ODS_INACTIVE = 0x0080;

// One menu item as the menu remembers it; its address is the item's owner-draw data.
class CKLTMenuItemData : public CObject
{
    DECLARE_DYNAMIC(CKLTMenuItemData)
public:
    CString m_text;     // the label; a tab separates the accelerator text shown at the right
    UINT m_flags = 0;   // MF_ flags of the last modification (MF_OWNERDRAW | MF_BYPOSITION once converted)
    UINT_PTR m_command = 0; // command id; the submenu's handle for a popup item; 0 for a separator
    int m_taken = 0;    // set while ConvertItems matches records to items
    // Item images are not used by this system; the fields keep their "none" values.
    int m_imageIndex = -1;
    int m_imageSource = -1;
    DWORD m_userValue = 0;

    // Diagnostic text: "MenuItem: " and the text.
    CString Dump() const;
};

class CKLTMenu;
// The menu's item measure and draw routines, chosen by the current theme.
using KLTMeasureRoutine = void (CKLTMenu::*)(MEASUREITEMSTRUCT*, BOOL menuBarItem);
using KLTDrawRoutine = void (CKLTMenu::*)(DRAWITEMSTRUCT*, BOOL menuBarItem);

// The menu of an ODT_MENU item's DRAWITEMSTRUCT::hwndItem, and the other way round.
HMENU KLTMenuFromItemHandle(HWND itemHandle);
HWND KLTItemHandleFromMenu(HMENU menu);

// The item last drawn hot on a menu bar by DrawMenuBarItem (null when none).
CKLTMenuItemData* KLTHotMenuBarItem();
void KLTSetHotMenuBarItem(CKLTMenuItemData* item);

class CKLTMenu : public CMenu
{
    DECLARE_DYNAMIC(CKLTMenu)
public:
    explicit CKLTMenu(HMENU parent = nullptr);
    ~CKLTMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    virtual BOOL LoadFromResourceId(UINT id);
    virtual BOOL LoadFromResourceName(LPCTSTR name);
    // Takes over a menu bar and its whole tree, converted at once. FALSE (object untouched) for a
    // handle that is no menu.
    virtual BOOL AttachMenu(HMENU menu);
    // Frees records and child menus and destroys the handle.
    virtual BOOL ReleaseMenu();
    virtual BOOL EraseBackground(HWND hwnd, HDC dc);
    // Before a popup opens: converts the items (and on the XP kind shifts the system commands).
    virtual BOOL PreparePopup();
    // After the popup's window went away.
    virtual BOOL FinishPopup(HWND window);

    // Frees records and child menus and lets go of the handle without destroying it: for a menu
    // that its window owns and destroys itself.
    HMENU DetachMenuTree();

    // Synchronises the records with the items and makes every item owner-drawn.
    void ConvertItems();
    BOOL GetItemText(UINT item, CString& text, UINT flags) const;
    CKLTMenu* FindCommandMenu(UINT command, int& position);
    BOOL ChangeItemCommand(UINT oldCommand, UINT newCommand);

    HMENU GetParentMenu() const { return m_parentMenu; }
    BOOL IsPopup() const { return m_bPopup; }
    CRect GetMenuBarItemRect() const { return m_menuBarItemRect; }
    void StoreMenuBarItemRect(HDC dc, const RECT* item);
    int GetOpenPopups() const { return m_openPopups; }
    const std::vector<CKLTMenuItemData*>& GetItemDataList() const { return m_items; }
    const std::vector<HMENU>& GetSubmenuList() const { return m_submenus; }
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }

    // Services of the window-style template.
    static BOOL OnMeasureItem(const MSG* current);
    static void OnInitMenuPopup(HWND window, CMenu* popup, UINT index, BOOL systemMenu);
    static LRESULT OnMenuChar(UINT character, UINT flags, CMenu* menu);
    static BOOL DrawMenuBarItem(CWnd* window, CMenu* menuBar, int position, UINT itemState);
    // The menu object (permanently attached) of the menu tree below the handle that holds the item.
    static CMenu* FindMenuItem(HMENU menu, UINT itemId, DWORD_PTR itemData);
    // The CKLTMenu permanently attached to a handle, or null.
    static CKLTMenu* FromHandleKLT(HMENU menu);

    // Item routines of the flat theme and the glyphs they draw.
    void MeasureItemFlat(MEASUREITEMSTRUCT* mis, BOOL menuBarItem);
    void DrawItemFlat(DRAWITEMSTRUCT* dis, BOOL menuBarItem);
    static void DrawSystemGlyph(CDC* dc, const RECT* rect, UINT itemId, UINT itemState);
    static void DrawCheckGlyph(CDC* dc, const RECT* rect, char glyph, UINT itemState);

protected:
    CKLTMenuItemData* TakeItemData(UINT_PTR command);
    CKLTMenuItemData* ReplaceItem(UINT position, UINT flags, UINT_PTR command, const CString& text);
    void DeleteUntakenItemData();
    BOOL IsMenuBarItem(UINT itemId) const;
    // Records and child menus freed.
    void FreeContents();
    void DeleteRecord(CKLTMenuItemData* record);

    std::vector<CKLTMenuItemData*> m_items;
    std::vector<HMENU> m_submenus;
    // The child menus made for the handles of m_submenus (same order), owned here rather than found
    // again through the handle, which the owner may have destroyed meanwhile.
    std::vector<std::unique_ptr<CKLTMenu>> m_children;
    int m_imageWidth = 16;
    int m_imageHeight = 15;
    COLORREF m_bitmapBackground = 0xFF000000;
    int m_checkedImageId = -1;
    int m_uncheckedImageId = -1;
    BOOL m_bLoadImagesAsIcons = FALSE;
    HMENU m_parentMenu = nullptr;
    BOOL m_bPopup = TRUE;
    CRect m_menuBarItemRect;
    int m_openPopups = 0;
};
