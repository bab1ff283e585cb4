// The page interface and the leaf page.
//
// A page is one node of a tree of dialog pages shown inside a host window, addressed by a dotted
// path of page names from the root (the root's own name is not part of any path). A concrete page
// is one object that is both a dialog and a page: it derives from CDialog first and from a page
// base second, and hands its own dialog object to the page base as the owner. The page's window
// exists only while the page is shown; its container creates the dialog from the page's template
// when it shows the page and destroys it again when it hides it.
//
// A page class that also derives from CDialog sees two GetParent and GetWindow members; inside
// such a class write CWnd::GetParent() or ZRV_AbstractPage::GetParent() as meant.
#pragma once

#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Dialog.h"

#include <string>

class ZRV_AbstractPage;
class ZRV_MultiPage;

// Callbacks of ForEachPage: the page and a value of the caller's; the result is not looked at.
using ZRV_PageCallback = BOOL (*)(ZRV_AbstractPage* page, DWORD data);
using ZRV_ConstPageCallback = BOOL (*)(const ZRV_AbstractPage* page, DWORD data);

// The text before the first "." (all of it when there is none) and the text after it (empty when
// there is none).
std::string ZRV_FirstPathComponent(const std::string& path);
std::string ZRV_RestOfPath(const std::string& path);

class ZRV_AbstractPage
{
public:
    ZRV_AbstractPage(CDialog* owner, const std::string& name, int resourceId);
    virtual ~ZRV_AbstractPage();

    ZRV_AbstractPage(const ZRV_AbstractPage&) = delete;
    ZRV_AbstractPage& operator=(const ZRV_AbstractPage&) = delete;

    // Destroys the page window; the page object stays.
    virtual BOOL Close();
    // Stores where the window goes (client coordinates of the parent page's window) and moves a
    // live window there; an all-zero rectangle leaves the window where its template puts it.
    virtual void SetRect(const CRect& rect);
    virtual BOOL AddPage(ZRV_AbstractPage* page, int index) = 0;
    virtual BOOL RemovePage(int index) = 0;
    virtual BOOL RemoveAllPages() = 0;
    virtual BOOL SelectNextPage(BOOL acrossLevels);
    virtual BOOL HasNextPage(BOOL acrossLevels);
    virtual BOOL SelectPreviousPage(BOOL acrossLevels);
    virtual BOOL HasPreviousPage(BOOL acrossLevels);
    // History lives at the root container; every other page forwards to it.
    virtual BOOL GoBack();
    virtual int GetBackCount();
    virtual BOOL GoForward();
    virtual int GetForwardCount();
    virtual void ClearHistory();
    virtual BOOL SelectPage(const std::string& path) = 0;
    virtual BOOL SelectPageAt(int index) = 0;
    // Selects this page from the root.
    virtual BOOL Activate();
    virtual std::string GetCurrentPath() const;
    virtual std::string GetActiveLeafPath() const;
    virtual std::string GetFullName() const;
    virtual int GetCurrentIndex() const = 0;
    virtual int GetIndexInParent() const;
    virtual BOOL IsMultiPage() const = 0;
    virtual int GetPageCount() const = 0;
    virtual int GetTotalPageCount() const = 0;
    virtual int IndexOf(const std::string& path) const = 0;
    virtual const ZRV_AbstractPage* GetCurrentPage() const = 0;
    virtual ZRV_AbstractPage* GetCurrentPage() = 0;
    virtual const ZRV_AbstractPage* GetPage(int index) const = 0;
    virtual ZRV_AbstractPage* GetPage(int index) = 0;
    virtual const ZRV_MultiPage* GetParent() const;
    virtual ZRV_MultiPage* GetParent();
    virtual BOOL IsRoot() const;
    virtual const ZRV_AbstractPage* GetRoot() const;
    virtual ZRV_AbstractPage* GetRoot();
    virtual const ZRV_AbstractPage* GetActiveLeaf() const;
    virtual ZRV_AbstractPage* GetActiveLeaf();
    virtual const ZRV_AbstractPage* FindPage(const std::string& path) const = 0;
    virtual ZRV_AbstractPage* FindPage(const std::string& path) = 0;
    virtual void ForEachPage(ZRV_ConstPageCallback callback, DWORD data) const = 0;
    virtual void ForEachPage(ZRV_PageCallback callback, DWORD data) = 0;
    virtual BOOL IsValidIndex(int index) const = 0;
    // Creates the owner dialog modelessly from the page's template inside the parent page's
    // window; FALSE for a page without owner or parent.
    virtual BOOL CreatePageWindow();
    virtual BOOL DestroyPageWindow();
    // Hooks called just before the page window is shown or hidden.
    virtual void OnShowPage();
    virtual void OnHidePage();
    // Makes a container's selector control (tabs, tree) show its current page.
    virtual void SyncSelector() = 0;
    virtual ZRV_AbstractPage* FindNeighbour(BOOL forward, BOOL acrossLevels);
    virtual void RecordHistory();
    virtual void EnableHistory(BOOL enable);
    virtual BOOL ShowCurrentPage(BOOL show, BOOL recursive) = 0;

    std::string GetName() const { return m_name; }
    int GetResourceId() const { return m_nResourceId; }
    const CRect& GetRect() const { return m_rect; }
    // The owner dialog object, also before its window exists.
    CDialog* GetWindow() const { return m_pOwner; }
    BOOL HasWindow() const;
    // The part of a root path below this page; empty when the path does not pass through it.
    std::string GetRelativePath(const std::string& pathFromRoot) const;
    // Letters, digits, "-" and "_" only (names in use hold blanks and parentheses too; only "."
    // would break a path).
    static BOOL IsValidName(const std::string& name);

protected:
    friend class ZRV_MultiPage;

    ZRV_MultiPage* m_pParent = nullptr;
    CDialog* m_pOwner = nullptr;
    std::string m_name;
    int m_nResourceId = 0;
    CRect m_rect;
};

// A page without children: every container operation gives its leaf answer.
class ZRV_Page : public ZRV_AbstractPage
{
public:
    ZRV_Page(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_Page() override;

    BOOL AddPage(ZRV_AbstractPage* page, int index) override;
    BOOL RemovePage(int index) override;
    BOOL RemoveAllPages() override;
    BOOL SelectPage(const std::string& path) override;
    BOOL SelectPageAt(int index) override;
    int GetCurrentIndex() const override;
    BOOL IsMultiPage() const override;
    int GetPageCount() const override;
    int GetTotalPageCount() const override;
    int IndexOf(const std::string& path) const override;
    const ZRV_AbstractPage* GetCurrentPage() const override;
    ZRV_AbstractPage* GetCurrentPage() override;
    const ZRV_AbstractPage* GetPage(int index) const override;
    ZRV_AbstractPage* GetPage(int index) override;
    const ZRV_AbstractPage* FindPage(const std::string& path) const override;
    ZRV_AbstractPage* FindPage(const std::string& path) override;
    void ForEachPage(ZRV_ConstPageCallback callback, DWORD data) const override;
    void ForEachPage(ZRV_PageCallback callback, DWORD data) override;
    BOOL IsValidIndex(int index) const override;
    void SyncSelector() override;
    BOOL ShowCurrentPage(BOOL show, BOOL recursive) override;
};
